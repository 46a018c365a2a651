#pragma once
#include <QMainWindow>
#include <memory>
#include <string>

class QAction;
class QCloseEvent;
class TPanelDocument;
class TPanelView;
class TProject;
class TBiboPanel;
class TSList;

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
  TPanelView& PanelView() { return *panelView_; }
  // The file menu's history entries (index 0..3) and the separator after them.
  QAction* HistoryAction(int i) const { return history_[i]; }
  QAction* HistorySeparator() const { return historySep_; }

  // ---- component library and parts list ----------------------------------------------------
  TBiboPanel& Bibo() { return *bibo_; }
  TSList& SList() { return *slist_; }
  // The parts list of the shown board into the parts list window, which is shown.
  void SB_SListClick();
  // Hidden developer commands: a component of a class placed like a library click; the shown
  // board written as a library file; a library file read as a circuit.
  bool CreateByName(const std::string& className);
  bool SaveBibo(const std::string& path);
  bool LoadBibo(const std::string& path);

 protected:
  // The save question; a cancelled one keeps the window open.
  void closeEvent(QCloseEvent* e) override;

 private:
  void BuildFileMenu();
  void UpdateHistoryMenu();
  void BuildLibrary();

  bool compiledMode_;
  // Freed in reverse order: the project's boards first, then the panel that holds their
  // elements, then the window that shows the panel.
  std::unique_ptr<TPanelView> panelView_;
  std::unique_ptr<TPanelDocument> panel_;
  std::unique_ptr<TProject> project_;
  QAction* history_[4] = {};
  QAction* historySep_ = nullptr;
  TBiboPanel* bibo_ = nullptr;  // owned by its dock
  TSList* slist_ = nullptr;     // owned by the window
};

// The rule for compiled mode: the executable's lower-case file name is not the designer's.
bool IsCompiledModeName(const std::string& executableName);
