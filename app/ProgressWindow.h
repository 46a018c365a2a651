#pragma once
// The progress window of long board operations (reading a circuit, preparing a run): a small
// tool window without border icons, centred on the screen, holding one progress bar; its
// caption names the current activity.
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

#include "core/Schaltung.h"
#include "hardware/Io_helpers.h"

class TProgressWindowForm : public QWidget, public TProgressWindow, public TDeviceProgress {
 public:
  explicit TProgressWindowForm(QWidget* parent = nullptr);
  void SetCaption(const std::string& caption) override;
  void SetPosition(int percent) override;
  void Show() override;
  void Close() override;
  void SetCancelable(bool on) override;
  bool Cancelled() override { return cancelled_; }
  QProgressBar* Progress() const { return bar_; }
  QPushButton* CancelButton() const { return cancel_; }

 private:
  QProgressBar* bar_;
  QPushButton* cancel_;
  bool cancelled_ = false;
};
