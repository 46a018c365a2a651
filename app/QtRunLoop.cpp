#include "app/QtRunLoop.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QThread>
#include <chrono>

#include "core/SimStopRequest.h"

void QtRunPlatform::ProcessMessages(bool excludeUserInput) {
  QCoreApplication::processEvents(excludeUserInput ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
}

void QtRunPlatform::FastLoopPass() {
  // Even an empty pass polls the display connection and the timers, a system call each.
  constexpr auto kGap = std::chrono::milliseconds(1);
  const auto now = std::chrono::steady_clock::now();
  if (now - lastFastPass_ < kGap) return;
  lastFastPass_ = now;
  ProcessMessages(false);
}

bool QtRunPlatform::ProcessPendingMessages() {
  QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
  return d && d->processEvents(QEventLoop::AllEvents);
}

void QtRunPlatform::Sleep(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

QtRunTimer::QtRunTimer(int intervalMs, std::function<void()> handler) : handler_(std::move(handler)) {
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(intervalMs);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    if (handler_) handler_();
  });
}

void QtRunTimer::SetEnabled(bool on) {
  if (on && !timer_.isActive())
    timer_.start();
  else if (!on)
    timer_.stop();
}

bool QtRunTimer::Enabled() const { return timer_.isActive(); }

QtRunLoop::QtRunLoop(TPlatine& mainBoard, TRunHost& host)
    : tick_(50, [this] { controller_->TickTimerTimer(); }), sim_(1, [this] { controller_->SimTimerTimer(); }) {
  controller_ = std::make_unique<TRunController>(mainBoard, tick_, sim_, host);
  SetRunPlatform(&platform_);
  // A stop asked for inside a step runs from the message queue, after that step. In a compiled
  // program it ends the program, as closing its main window does.
  SetSimStopPoster([this, &host] {
    QMetaObject::invokeMethod(
        &stopContext_,
        [this, &host] {
          if (!TakeSimStopRequest()) return;
          controller_->StopSimulation();
          if (host.CompiledMode())
            for (QWidget* w : QApplication::topLevelWidgets())
              if (qobject_cast<QMainWindow*>(w)) w->close();
        },
        Qt::QueuedConnection);
  });
}

QtRunLoop::~QtRunLoop() {
  SetSimStopPoster(nullptr);
  TakeSimStopRequest();
  tick_.SetEnabled(false);
  sim_.SetEnabled(false);
  SetRunPlatform(nullptr);
}
