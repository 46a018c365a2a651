#pragma once
#include <QMainWindow>
#include <memory>
#include <string>

class QAction;
class QCloseEvent;
class TPanelDocument;
class TFrontplatte;
class TProject;

// The designer's main window (TForm1). Started under a file name other than "kelvanto40"
// the program runs in compiled mode: only the project's front panel.
class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  explicit TForm1(bool compiledMode, QWidget* parent = nullptr);
  ~TForm1() override;
  bool CompiledMode() const { return compiledMode_; }

  TProject& Project() { return *project_; }
  TPanelDocument& Panel() { return *panel_; }
  TFrontplatte& PanelView() { return *panelView_; }
  // The file menu's history entries (index 0..3) and the separator after them.
  QAction* HistoryAction(int i) const { return history_[i]; }
  QAction* HistorySeparator() const { return historySep_; }

 protected:
  // The save question; a cancelled one keeps the window open.
  void closeEvent(QCloseEvent* e) override;

 private:
  void BuildFileMenu();
  void UpdateHistoryMenu();

  bool compiledMode_;
  // Freed in reverse order: the project's boards first, then the panel that holds their
  // elements, then the window that shows the panel.
  std::unique_ptr<TFrontplatte> panelView_;
  std::unique_ptr<TPanelDocument> panel_;
  std::unique_ptr<TProject> project_;
  QAction* history_[4] = {};
  QAction* historySep_ = nullptr;
};

// The rule for compiled mode: the executable's lower-case file name is not the designer's.
bool IsCompiledModeName(const std::string& executableName);
