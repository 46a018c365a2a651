#pragma once
// The run on Qt's event loop: the message queue the run serves (QCoreApplication's event
// processing), the two run timers as precise QTimers, and the controller that uses them.
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

#include "core/RunControl.h"
#include "core/RunSeams.h"

class QtRunPlatform : public TRunPlatform {
 public:
  // One pass over the pending events, timers included; user input stays queued when asked.
  void ProcessMessages(bool excludeUserInput) override;
  bool ProcessPendingMessages() override;
  void FastLoopPass() override;
  void Sleep(int ms) override;

 private:
  std::chrono::steady_clock::time_point lastFastPass_{};
};

// A repeating timer whose events reach the handler in the GUI thread.
class QtRunTimer : public TRunTimer {
 public:
  QtRunTimer(int intervalMs, std::function<void()> handler);
  void SetEnabled(bool on) override;
  bool Enabled() const override;

 private:
  QTimer timer_;
  std::function<void()> handler_;
};

// The main window's run machinery: the controller, its 50 ms and 1 ms timers, and the message
// queue installed for the run while this object lives.
class QtRunLoop {
 public:
  QtRunLoop(TPlatine& mainBoard, TRunHost& host);
  ~QtRunLoop();
  QtRunLoop(const QtRunLoop&) = delete;
  QtRunLoop& operator=(const QtRunLoop&) = delete;

  TRunController& Controller() { return *controller_; }
  QtRunTimer& TickTimer() { return tick_; }
  QtRunTimer& SimTimer() { return sim_; }

 private:
  QtRunPlatform platform_;
  std::unique_ptr<TRunController> controller_;
  // Owns the queued stop that a simulation stop component asks for, so that a stop still
  // queued when this object goes is dropped with it.
  QObject stopContext_;
  QtRunTimer tick_;
  QtRunTimer sim_;
};
