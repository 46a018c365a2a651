#pragma once
#include "platform/FtpClient.h"
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "core/MainSettings.h"

class QAction;
class QActionGroup;
class QCloseEvent;
class QComboBox;
class QLabel;
class QMenu;
class QScrollArea;
class QTabBar;
class QToolBar;
class QToolButton;
class QtRunLoop;
class TBauteilPin;
class TInfoDlg;
class TSupportedHardwareDlg;
class TMainRunHost;
class TPanelDocument;
class TFrontplatte;
class TPlatine;
class TPreviewDlg;
class TWebServerLink;
class TProject;
class TBiboPanel;
class TSList;
class TBoardView;
class Canvas;

// The command line: every parameter joined with blanks names the project; a parameter "/RUN"
// of its own (any case, after the first parameter) starts the run and is taken out.
struct TCommandLine {
  std::string Project;
  bool RunOnStart = false;
};
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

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
  QtRunLoop& RunLoop() { return *runLoop_; }
  // The board shown in the central scroll box; it offers the board commands.
  TBoardView& BoardView() { return *boardView_; }
  // The file menu's history entries (index 0..3) and the separator after them.
  QAction* HistoryAction(int i) const { return history_[i]; }
  QAction* HistorySeparator() const { return historySep_; }
  QAction* Action(const std::string& name) const;
  QMenu* Menu(const std::string& name) const;
  QToolButton* Button(const std::string& name) const;
  QLabel* Status() const { return status_; }
  QComboBox* SpeedBox() const { return cbSpeed_; }

  // ---- seams of the parts that plug in ---------------------------------------------------
  // The board area: the board view goes into this scroll area, the macro tabs sit above it.
  QScrollArea* ScrollBox1() const { return scrollBox_; }
  QTabBar* TabSet() const { return tabSet_; }
  // The library strip's place left of the board area and its drop-down menu.
  QWidget* LibraryHost() const { return libraryHost_; }
  QMenu* LibraryMenu() const { return libraryMenu_; }
  // Commands whose dialogs and views belong to other windows; a command without its handler
  // stays disabled.
  struct THooks {
    std::function<void()> PanelProperties, AddPanel, DeletePanel, PrintPanel, CopyPanel;
    std::function<void()> ConfigTree, Hardware, PartsList;
    // Board view: zoom commands, the text mode, the editing mode (0 zoom, 1 select, 2 wire).
    std::function<void(const std::string&)> Zoom;
    std::function<void(int)> SetMode;
    std::function<void()> TextMode;
    // During a run: the driving pin under a point of ScrollBox1's viewport, or nullptr.
    std::function<TBauteilPin*(const QPoint&)> HoverPin;
  };
  THooks Hooks;

  // ---- front panel window ------------------------------------------------------------------
  void ShowFrontPanel();
  void HideFrontPanel();
  bool FrontPanelVisible() const;
  // Where the panel window may lie: the screen's free area below the designer's menu.
  QRect FrontPanelArea() const;
  // Moves (and if need be shrinks) the panel window into that area, title bar included.
  void KeepFrontPanelInView();

  // ---- start-up and settings ---------------------------------------------------------------
  // Showing: options and bounds applied (maximized by default), the front panel shown, the
  // command line's project opened and, with "/RUN", the run started; a note when another copy
  // of the designer runs with the same settings.
  void StartUp(const TCommandLine& cmd);
  const TMainSettings& Settings() const { return settings_; }
  // Gathers the options and bounds and writes them (not in compiled mode).
  void WriteSettings();
  std::string SettingsPath() const;

  // ---- commands ----------------------------------------------------------------------------
  TCommandState CommandState() const;
  // Every action and tool button enabled by its rule.
  void UpdateCommands();
  // The window's texts in the current language.
  void Localize();
  // The language chosen in the program: remembered for the next start and applied at once to
  // this window and to Qt's own dialogs.
  void SetLanguage(int index);
  bool Raster() const { return settings_.Raster; }
  // "Bauteilhinweise anzeigen": the board shows component hints under the mouse.
  bool ComponentHints() const { return settings_.ComponentHint; }
  // Where the hardware dialog and the board exchange the hardware settings: a file in the
  // process's private temporary folder, never a shared one.
  static std::string HardwareHandOverFile();

  // ---- run control ---------------------------------------------------------------------------
  // F9, the start button, the panel's start, "/RUN". A project without a file has no folder: a
  // program start naming a file relative to it does not run; the user is told why and may save
  // the project first.
  void FPStart();
  void FPStop();
  void SetFastMode(bool fast);
  // True disables, false enables the editing tools.
  void EnableEditing(bool running);
  bool CloseTimerEnabled() const { return closeTimer_.isActive(); }
  QLabel* HintBox() const { return hintBox_; }

  // ---- printing and help ---------------------------------------------------------------------
  // The print preview with the shown board's print settings; with the print result the board
  // goes to the printer. The preview may be given (tests answer it); else the program's own.
  void PrintBoard();
  TPreviewDlg& PreviewDlg() { return *preview_; }
  // The board drawn for printing: on the preview's paint box (preview true) or a printer page.
  void DrawForPrint(Canvas& c, int width, int height, bool preview, bool blackWhite);
  void ShowHelp();
  void ShowInfo();
  // The compiler dialog for the current project (modal).
  void CompilierenClick();
  // The updater, shown with its automatic-notification box; the box's state is kept.
  void InternetUpdate1Click();
  // At start when automatic notification is on: the updater shows itself only for a newer
  // version.
  void CheckUpdateAtStart();
  // The update server of the settings.
  net::FtpServer UpdateServer() const;
  // Compiled program at close: "comp.mod" back when the panel keeps its last settings, and the
  // hardware settings anew.
  void SaveCompiledState();
  // The component popup of the board view, at a global position.
  void PlatinePopupRequest(const QPoint& globalPos);
  QMenu* BauteilMenu() const;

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
  // The save question; a cancelled one keeps the window open; a run is stopped first.
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  // No right-click menu over the tool bars: it would offer to hide them under their internal
  // names, with no command that brings them back.
  QMenu* createPopupMenu() override { return nullptr; }

 private:
  // False when the project has no file and a start names a file relative to its folder, unless
  // the user saves it now.
  bool RelativeStartsHaveAFolder();
  friend class TMainRunHost;
  // The supported-hardware window while it is open (one at a time, reused).
  QPointer<TSupportedHardwareDlg> supportedHardware_;
  void BuildMenus();
  void BuildToolBars();
  void Trigger(const std::string& name);
  void UpdateHistoryMenu();
  void UpdateTabs();
  void BuildLibrary();
  void InstallBoardView();
  void BindFrontPanel();
  int RunPanelPreview(TFrontplatte& f);
  void StartWhenPanelShown(int tries);
  // Another copy of the designer runs with the same settings folder: a note says so.
  void NoteOtherCopy();

  bool compiledMode_;
  TMainSettings settings_;
  // Freed in reverse order: the run first, then the project's boards, then the panel that
  // holds their elements, then the window that shows the panel.
  std::unique_ptr<TFrontplatte> panelView_;
  std::unique_ptr<TPanelDocument> panel_;
  std::unique_ptr<TProject> project_;
  std::unique_ptr<TMainRunHost> runHost_;
  std::unique_ptr<QtRunLoop> runLoop_;
  std::unique_ptr<TWebServerLink> webLink_;
  QTimer webTimer_;
  std::map<std::string, QAction*> actions_;
  std::map<std::string, QMenu*> menus_;
  std::map<std::string, QToolButton*> buttons_;
  QAction* history_[4] = {};
  QAction* historySep_ = nullptr;
  QToolBar* toolBar1_ = nullptr;
  QToolBar* runBar_ = nullptr;
  QComboBox* cbSpeed_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* hintBox_ = nullptr;
  QScrollArea* scrollBox_ = nullptr;
  QTabBar* tabSet_ = nullptr;
  QWidget* libraryHost_ = nullptr;
  QWidget* panel4_ = nullptr;
  QMenu* libraryMenu_ = nullptr;
  QActionGroup* languageGroup_ = nullptr;
  TPreviewDlg* preview_ = nullptr;
  QTimer closeTimer_;
  bool startRequested_ = false;
  bool updatingTabs_ = false;
  TBiboPanel* bibo_ = nullptr;  // owned by the library host
  TSList* slist_ = nullptr;     // owned by the window
  TBoardView* boardView_ = nullptr;  // owned by the scroll box
};

// The rule for compiled mode: the executable's lower-case file name is not the designer's.
bool IsCompiledModeName(const std::string& executableName);
