#pragma once
// The progress window of long board operations (reading a circuit, preparing a run): a small
// tool window without border icons, centred on the screen, holding one progress bar; its
// caption names the current activity.
#include <QProgressBar>
#include <QWidget>

#include "core/Schaltung.h"

class TProgressWindowForm : public QWidget, public TProgressWindow {
 public:
  explicit TProgressWindowForm(QWidget* parent = nullptr);
  void SetCaption(const std::string& caption) override;
  void SetPosition(int percent) override;
  void Show() override;
  void Close() override;
  QProgressBar* Progress() const { return bar_; }

 private:
  QProgressBar* bar_;
};
