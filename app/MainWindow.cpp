#include "app/MainWindow.h"
#include "app/WebAddress.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QCheckBox>
#include <QStatusBar>
#include <QMenu>
#include <QMessageBox>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QScrollArea>
#include <QSplitter>
#include <QScreen>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <cerrno>
#include <cctype>
#include <cmath>

#include "app/Artwork.h"
#include "app/BiboView.h"
#include "app/ActionCaptions.h"
#include "app/BoardView.h"
#include "app/DeviceNotesWindow.h"
#include "app/SList.h"
#include "app/InfoDlg.h"
#include "panel/Frontplatte.h"
#include "panel/web/WebLink.h"
#include "app/QtRunLoop.h"
#include "app/QtTranslations.h"
#include "hardware/midi/Io_midi.h"
#include "hardware/DeviceAdvice.h"
#include "hardware/IO_srial.h"
#include "hardware/vendor/VendorFamilies.h"
#include "hardware/net/NetPools.h"
#include "hardware/net/ValueLink.h"
#include "platform/devices/Hid.h"
#include "platform/devices/SerialPortList.h"
#include "core/BT_Makro.h"
#include "core/Bibo.h"
#include "core/ComponentTitle.h"
#include "core/Trust.h"
#include "core/TrustNames.h"
#include "components/strings/SystemComponents.h"
#include "platform/ProgramStart.h"
#include "core/Gradient.h"
#include "core/HelpSection.h"
#include "core/Iobt.h"
#include "core/RunControl.h"
#include "core/MainFlags.h"
#include "core/Project.h"
#include "core/Publics.h"
#include "core/Schaltung.h"
#include "core/Shipped.h"
#include "core/Translator.h"
#include "panel/FP_Designer.h"
#include "panel/inputs/FP_Setliste.h"
#include "panel/PanelDocument.h"
#include "panel/ProjectRunHost.h"
#include "app/dialogs/Dlg_SupportedHardware.h"
#include "panel/dialogs/PanelDlg.h"
#include "panel/dialogs/PreviewDlg.h"
#include "app/Compiler.h"
#include "app/InternetUpdater.h"
#include "core/HardwareSettings.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"
#include "hardware/Dlg_Hersteller40.h"
#include "platform/Files.h"
#include "platform/FilesBelow.h"
#include "platform/NumberLanguage.h"
#include "platform/UiServices.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtStrings.h"
#include "platform/qt/QtUiServices.h"
#include "platform/qt/SBEx.h"
#include "platform/ShownNames.h"

bool IsCompiledModeName(const std::string& executableName) {
  std::string n = executableName;
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
  return n != "kelvanto40" && n != "kelvanto40.exe";
}

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  TCommandLine cmd;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.empty()) break;
    // Only a parameter of its own starts the run: " /run" inside a file name is part of the name.
    std::string upper = a;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (i > 0 && upper == "/RUN") {
      cmd.RunOnStart = true;
      continue;
    }
    cmd.Project += (cmd.Project.empty() ? "" : " ") + a;
  }
  return cmd;
}

namespace {

// Objects ask the main window to repaint them on the board shown (selected components for
// their pin stubs, wires for themselves); the window that answers is the one alive.
TProject* g_repaintProject = nullptr;
void RepaintOnShownBoard(TBauteil& obj) {
  if (g_repaintProject && g_repaintProject->AktPlatine()) g_repaintProject->AktPlatine()->InvalidateObject(obj);
}

}  // namespace

// What the main window shows around a run; the project and panel side is the base's.
class TMainRunHost : public TProjectRunHost {
 public:
  TMainRunHost(TForm1& w, TProject& project, TPanelDocument& panel) : TProjectRunHost(project, panel), w_(w) {}
  std::string UnsavedFolder() const override { return files::UserDir(); }
  void ClearStartRequest() override { w_.startRequested_ = false; }
  void ShowStatus(const std::string& text) override {
    w_.status_->setText(ShownQ(files::Readable(text)));
    w_.status_->repaint();
  }
  void SetBusyCursor(bool busy) override {
    if (busy)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  }
  void EnableEditing(bool running) override { w_.EnableEditing(running); }
  void EnterRunMode() override {
    TProjectRunHost::EnterRunMode();
    w_.scrollBox_->viewport()->setCursor(ScreenCursor(1));
    w_.ShowFrontPanel();
    // The start button was off only while the run was prepared; the run shows it down, as it
    // shows after any later look at the commands.
    // The run is on already (the controller moves its state first): the commands go off here
    // and stay off, a fast run's start returning only at its end.
    w_.UpdateCommands();
  }
  // The board view is a child of the scroll box's viewport: an update of the viewport alone
  // leaves the view's own backing unchanged, and the run background would show only after the
  // next repaint of the view that something else asks for.
  void RepaintBoard() override {
    w_.scrollBox_->viewport()->update();
    if (w_.boardView_) {
      w_.boardView_->ForgetLiveDisplays();
      w_.boardView_->update();
    }
  }
  void ShowPanel() override { w_.ShowFrontPanel(); }
  void AfterRunTools() override {
    w_.scrollBox_->viewport()->unsetCursor();
    w_.UpdateCommands();
  }
  void PanelToFront() override {
    if (w_.FrontPanelVisible()) TProjectRunHost::PanelToFront();
    w_.UpdateCommands();
  }
  bool CloseTimerEnabled() const override { return w_.CloseTimerEnabled(); }
  void ShowHoverHint(const std::string& text) override {
    w_.hintBox_->setText(ToQ(text));
    w_.hintBox_->adjustSize();
    w_.hintBox_->show();
    w_.hintBox_->raise();
  }
  void HideHoverHint() override { w_.hintBox_->hide(); }
  void ShowError(const std::string& text) override {
    ui::Ui().MessageBox("Kelvanto 4.0", text, ui::Buttons::OK, ui::Icon::Error);
  }

 private:
  TForm1& w_;
};

namespace {
std::unique_ptr<TMidiAdministrator> g_midiAdministrator;
const TForm1* g_midiAdministratorOwner = nullptr;
}  // namespace

TForm1::TForm1(bool compiledMode, QWidget* parent) : QMainWindow(parent), compiledMode_(compiledMode) {
  setObjectName("TForm1");
  ::CompiledMode = compiledMode;  // read by the options dialogs of components
  GradientSwitch = true;
  FreeComPortTable();
  // The MIDI devices shared by the MIDI interfaces, for the window's life.
  if (!TMidiAdministrator::Instance()) {
    g_midiAdministrator = std::make_unique<TMidiAdministrator>();
    g_midiAdministratorOwner = this;
  }
  // The TCP pools live as long as the window; each run fills and empties them.
  CreateRawNetPools();
  CreateValueLinkPools();
  setWindowTitle("Kelvanto 4.0");
  resize(1024, 700);
  // The devices' manufacturer links, kept for the whole life of the window.
  OpenHardwareLinks(files::SettingsDir() + "HardwareLinks.ini");

  panelView_ = std::make_unique<TFrontplatte>();
  // The designer's panel window belongs to the main window: it stays in front of it, however
  // often the board is clicked. A compiled program's panel is the program's only window.
  if (!compiledMode) panelView_->setParent(this, (panelView_->windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);
  panel_ = std::make_unique<TPanelDocument>(panelView_->Host());
  panelView_->Attach(*panel_);
  BindSettingsLoad(*panel_);  // the set list loads its settings files into this panel
  project_ = std::make_unique<TProject>(panel_.get());
  project_->CompiledMode = compiledMode;
  BindFrontPanel();
  project_->OnCaptionChanged = [this] { setWindowTitle(ShownQ(files::Readable(project_->Caption()))); };
  project_->OnProjectReplaced = [] { TDeviceNotesWindow::Outdated(); };
  project_->OnHistoryChanged = [this] { UpdateHistoryMenu(); };
  project_->OnBoardsChanged = [this] {
    UpdateTabs();
    UpdateCommands();
  };
  project_->OnAktTools = [this](TPlatine&) { UpdateCommands(); };
  g_repaintProject = project_.get();
  SetRepaintObjectHandler(&RepaintOnShownBoard);
  runHost_ = std::make_unique<TMainRunHost>(*this, *project_, *panel_);
  runHost_->Window = panelView_.get();
  runLoop_ = std::make_unique<QtRunLoop>(project_->MainPlatine(), *runHost_);
  // The web server link follows the panel's publish mode: read with the project, applied at
  // every start and stop of a run, and checked every 10 seconds.
  webLink_ = std::make_unique<TWebServerLink>(*panel_);
  runHost_->WebLink = webLink_.get();
  auto optionsRead = panel_->OnOptionsRead;
  panel_->OnOptionsRead = [this, optionsRead] {
    if (optionsRead) optionsRead();
    webLink_->SetWebPublishMode(panel_->Options.WebPublishMode);
  };
  webTimer_.setInterval(10000);
  connect(&webTimer_, &QTimer::timeout, this, [this] { webLink_->PeriodicCheck(); });
  webTimer_.start();

  // The library strip's host on the left, the board area (macro tabs above the scroll box
  // that holds the board view) beside it, a splitter between them.
  auto* central = new QSplitter(Qt::Horizontal, this);
  central->setObjectName("Splitter1");
  central->setChildrenCollapsible(false);
  libraryHost_ = new QWidget(central);
  libraryHost_->setObjectName("BiboHost");
  libraryHost_->setLayout(new QVBoxLayout());
  libraryHost_->layout()->setContentsMargins(0, 0, 0, 0);
  central->addWidget(libraryHost_);
  panel4_ = new QWidget(central);
  panel4_->setObjectName("Panel4");
  auto* pv = new QVBoxLayout(panel4_);
  pv->setContentsMargins(0, 0, 0, 0);
  pv->setSpacing(0);
  tabSet_ = new QTabBar(panel4_);
  tabSet_->setObjectName("TabSet");
  tabSet_->setExpanding(false);
  tabSet_->setShape(QTabBar::RoundedNorth);
  pv->addWidget(tabSet_);
  scrollBox_ = new TScrollBoxEx(panel4_);
  scrollBox_->setObjectName("PlatineScrollbox");
  scrollBox_->setBackgroundRole(QPalette::Base);
  scrollBox_->viewport()->installEventFilter(this);
  scrollBox_->viewport()->setMouseTracking(true);
  pv->addWidget(scrollBox_, 1);
  central->addWidget(panel4_);
  central->setStretchFactor(0, 0);
  central->setStretchFactor(1, 1);
  setCentralWidget(central);
  hintBox_ = new QLabel(panel4_);
  hintBox_->setObjectName("HintBox");
  hintBox_->setStyleSheet("background: #ffffe1; border: 1px solid black; padding: 1px;");
  hintBox_->hide();
  connect(tabSet_, &QTabBar::currentChanged, this, [this](int i) {
    if (updatingTabs_ || i < 0) return;
    project_->SwitchBoard(i);
  });

  BuildMenus();
  BuildToolBars();
  BuildLibrary();
  InstallBoardView();
  preview_ = new TPreviewDlg(this);

  qApp->installEventFilter(this);
  closeTimer_.setInterval(1000);
  // The close that waited for the run: the run has stopped now, so the save question comes
  // as at any other close and unsaved changes are not lost.
  connect(&closeTimer_, &QTimer::timeout, this, [this] {
    closeTimer_.stop();
    close();
  });

  // Settings: the window's own bounds stand in for missing keys.
  TMainSettings defaults;
  defaults.X = x();
  defaults.Y = y();
  defaults.W = width();
  defaults.H = height();
  defaults.Macros = DefaultMakroFolder(ProgramFolder);
  defaults.Projects = ProjectFolder;
  settings_ = TMainSettings::Read(SettingsPath(), defaults);
  project_->MakroFolder = settings_.Macros;
  ProjectFolder = settings_.Projects;
  FastMode = ReadFastModeSetting();
  cbSpeed_->setCurrentIndex(FastMode ? 0 : 1);
  // The board shows the grid and the component hints as the settings say.
  boardView_->SetGrid(settings_.Raster);
  boardView_->SetComponentHints(settings_.ComponentHint);

  Localize();
  project_->ReadHistory();
  UpdateTabs();
  UpdateCommands();
}

// The board view in the central scroll box: it shows the project's board of the shown tab and
// does the editing; the window's keys, buttons and hooks call it.
void TForm1::InstallBoardView() {
  boardView_ = new TBoardView(*project_, scrollBox_);
  boardView_->OnClipboardKnown = [this] { UpdateCommands(); };
  auto previous = project_->OnBoardsChanged;
  project_->OnBoardsChanged = [this, previous] {
    boardView_->SetBoard(project_->AktPlatine());
    if (previous) previous();
  };
  auto previousZoom = project_->OnZoomToObjects;
  project_->OnZoomToObjects = [this, previousZoom](TPlatine& b) {
    if (&b == boardView_->Board()) boardView_->ZoomObjects();
    if (previousZoom) previousZoom(b);
  };
  // A library click pasted the component in paste mode: it follows the mouse over the view and
  // the click that drops it ends the placing (the board calls LibraryDropEnded).
  project_->OnPlaceAtMouse = [this](TPlatine& b) {
    if (&b != boardView_->Board()) return;
    boardView_->setFocus();
    boardView_->update();
  };
  connect(boardView_, &TBoardView::ToolsChanged, this, [this] { UpdateCommands(); });
  connect(boardView_, &TBoardView::ModeChanged, this, [this](int mode) {
    const char* name = mode == TPlatine::kModeZoom ? "ZoomBtn" : mode == TPlatine::kModeWire ? "LineBtn"
                       : mode == TPlatine::kModeSelect ? "StandardBtn" : nullptr;
    if (name) Button(name)->setChecked(true);
  });
  Hooks.SetMode = [this](int mode) { boardView_->SpeedBtnClick(mode == 0 ? 2 : mode == 2 ? 3 : 1); };
  Hooks.TextMode = [this] { boardView_->SB_TextClick(); };
  Hooks.Zoom = [this](const std::string& name) {
    if (name == "tb_ZoomPlus") boardView_->ZoomIn();
    else if (name == "tb_ZoomMinus") boardView_->ZoomOut();
    else if (name == "tb_ZoomAll") boardView_->ZoomAll();
    else if (name == "tb_ZoomObjects") boardView_->ZoomObjects();
    else if (name == "tb_ZoomMarked") boardView_->ZoomMarked();
  };
  Hooks.ConfigTree = [this] { boardView_->ShowObjectTree(); };
  Hooks.HoverPin = [this](const QPoint& viewportPt) -> TBauteilPin* {
    TPlatine* b = boardView_->Board();
    if (!b) return nullptr;
    const QPoint p = boardView_->mapFrom(scrollBox_->viewport(), viewportPt);
    QImage img(1, 1, QImage::Format_RGB32);
    QPainter painter(&img);
    QtCanvas c(&painter);
    b->SetMapping(c);
    return TRunController::FindHoverPin(*b, {p.x(), p.y()}, c);
  };
  boardView_->SetBoard(project_->AktPlatine());
}

TForm1::~TForm1() {
  SetNumberLanguage(-1);
  CloseHardwareLinks();
  if (g_midiAdministratorOwner == this) {
    g_midiAdministrator.reset();
    g_midiAdministratorOwner = nullptr;
  }
  LoadSettingsCallback = nullptr;
  UndoSnapshotHook = nullptr;
  TFrontplatte::PreviewRunner = nullptr;
  boardView_->SetBoard(nullptr);
  project_->OnBoardsChanged = nullptr;
  project_->OnZoomToObjects = nullptr;
  project_->OnPlaceAtMouse = nullptr;
  if (g_repaintProject == project_.get()) {
    SetRepaintObjectHandler(nullptr);
    g_repaintProject = nullptr;
  }
  webTimer_.stop();
  runHost_->WebLink = nullptr;
  webLink_.reset();
  runLoop_.reset();
  runHost_.reset();
  project_.reset();
  // The TCP pools go in their order: value-link clients, raw clients, value-link servers, raw servers.
  FreeValueLinkClientPool();
  FreeRawClientPool();
  FreeValueLinkServerPool();
  FreeRawServerPool();
  panel_.reset();
  panelView_.reset();
  // The makers' libraries that end with the program, in their fixed order (the IO-Warrior's
  // closes its devices first), once no device is left.
  UnloadVendorLibrariesAtProgramEnd();
  // The project and its HID devices are gone: the HID library is released with the window.
  hid::Shutdown();
}

std::string TForm1::HardwareHandOverFile() { return files::TempDir() + "TEMP.INI"; }

std::string TForm1::SettingsPath() const { return project_->SettingsIniPath; }

QAction* TForm1::Action(const std::string& name) const {
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

QMenu* TForm1::Menu(const std::string& name) const {
  auto it = menus_.find(name);
  return it == menus_.end() ? nullptr : it->second;
}

QToolButton* TForm1::Button(const std::string& name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : it->second;
}

// ---- menus and tool bars --------------------------------------------------------------------

void TForm1::BuildMenus() {
  for (const TMenuDef& m : MainMenus()) {
    QMenu* menu = menuBar()->addMenu(QString());
    menu->setObjectName(m.Name);
    menu->menuAction()->setObjectName(m.Name);
    menus_[m.Name] = menu;
    // The enabling follows the state when the menu opens.
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });
  }
  int sep = 0;
  for (const TCommandDef& c : MenuCommands()) {
    QMenu* menu = menus_.at(c.Menu);
    if (std::string(c.Name) == "-") {
      menu->addSeparator()->setObjectName(QString("N%1").arg(++sep));
      if (std::string(c.Menu) == "Datei1" && !historySep_) {
        // The history entries follow the first separator's group.
        for (int i = 0; i < 4; ++i) {
          QAction* h = menu->addAction(QString());
          h->setObjectName(QString("History%1").arg(i + 1));
          connect(h, &QAction::triggered, this, [this, i] {
            // The project refuses itself during a run; the entry asks it as every road does.
            const std::string before = project_->ProjectFile();
            project_->OpenHistory(i + 1);
            if (project_->ProjectFile() != before) ShowFrontPanel();
          });
          history_[i] = h;
        }
        historySep_ = menu->addSeparator();
        historySep_->setObjectName("HistoryTrenner");
      }
      continue;
    }
    QAction* a;
    if (std::string(c.Name) == "Sprache1") {
      QMenu* langs = menu->addMenu(QString());
      langs->setObjectName("SpracheMenu");
      menus_["SpracheMenu"] = langs;
      a = langs->menuAction();
      languageGroup_ = new QActionGroup(this);
      const char* names[3] = {"Deutsch", "English", "Français"};
      for (int i = 0; i < 3; ++i) {
        QAction* l = langs->addAction(QString::fromUtf8(names[i]));
        l->setObjectName(QString("SpracheWahl%1").arg(i));
        l->setCheckable(true);
        languageGroup_->addAction(l);
        actions_[l->objectName().toStdString()] = l;
        connect(l, &QAction::triggered, this, [this, i] { SetLanguage(i); });
      }
    } else {
      a = menu->addAction(QString());
    }
    a->setObjectName(c.Name);
    if (*c.Key) a->setShortcut(QKeySequence(QString::fromUtf8(c.Key)));
    // A held key acts once per press.
    a->setAutoRepeat(false);
    if (*c.Icon) a->setIcon(ToolIcon(c.Icon));
    a->setCheckable(c.Checkable);
    actions_[c.Name] = a;
    const std::string name = c.Name;
    connect(a, &QAction::triggered, this, [this, name] { Trigger(name); });
  }
  // Keys the window handles itself (no menu item carries them).
  struct K {
    const char* name;
    const char* key;
  };
  for (K k : {K{"KeyStart", "F9"}, K{"KeyStop", "Esc"}, K{"KeyHelp", "F1"}}) {
    auto* a = new QAction(this);
    a->setObjectName(k.name);
    a->setShortcut(QKeySequence(k.key));
    a->setAutoRepeat(false);
    addAction(a);
    actions_[k.name] = a;
    const std::string name = k.name;
    connect(a, &QAction::triggered, this, [this, name] { Trigger(name); });
  }
  Action("Compilieren")->setVisible(!compiledMode_);
  Action("InternetUpdate1")->setVisible(!compiledMode_);
  UpdateHistoryMenu();
}

void TForm1::BuildToolBars() {
  toolBar1_ = addToolBar("ToolBar1");
  toolBar1_->setObjectName("ToolBar1");
  toolBar1_->setIconSize(QSize(18, 18));
  for (const TCommandDef& c : ToolCommands()) {
    if (std::string(c.Name) == "-") {
      toolBar1_->addSeparator();
      continue;
    }
    auto* b = new QToolButton(toolBar1_);
    b->setObjectName(c.Name);
    b->setIcon(ToolIcon(c.Icon));
    b->setAutoRaise(true);
    b->setCheckable(c.Checkable);
    toolBar1_->addWidget(b);
    buttons_[c.Name] = b;
    const std::string twin = c.Menu, name = c.Name;
    connect(b, &QToolButton::clicked, this, [this, twin, name] { Trigger(twin.empty() ? name : twin); });
  }

  addToolBarBreak();
  runBar_ = addToolBar("RunBar");
  runBar_->setObjectName("RunBar");
  runBar_->setIconSize(QSize(18, 18));
  auto add = [&](const char* name, const char* icon, bool checkable) {
    auto* b = new QToolButton(runBar_);
    b->setObjectName(name);
    b->setIcon(ToolIcon(icon));
    b->setCheckable(checkable);
    b->setAutoRaise(true);
    runBar_->addWidget(b);
    buttons_[name] = b;
    return b;
  };
  QToolButton* start = add("SB_Start", "START", true);
  QToolButton* stop = add("SB_Stop", "STOP", true);
  auto* runGroup = new QButtonGroup(this);
  runGroup->addButton(start);
  runGroup->addButton(stop);
  stop->setChecked(true);
  // A click only asks for the start; the mouse movement that follows starts the run, so the
  // run's loop does not begin inside the click.
  connect(start, &QToolButton::clicked, this, [this] { startRequested_ = true; });
  start->installEventFilter(this);
  start->setMouseTracking(true);
  connect(stop, &QToolButton::clicked, this, [this] { runLoop_->Controller().StopSimulation(); });
  // A start that waits (a peer that does not answer its connect) can be given up: Stop and Esc
  // get through the preparation's passes, the rest of the input waits for its end.
  runLoop_->Platform().Gate().LetThrough(stop, [this] { FPStop(); });
  cbSpeed_ = new QComboBox(runBar_);
  cbSpeed_->setObjectName("cbSpeed");
  cbSpeed_->addItems({"Fast", "Slow"});
  cbSpeed_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  cbSpeed_->setMinimumContentsLength(7);
  runBar_->addWidget(cbSpeed_);
  connect(cbSpeed_, &QComboBox::activated, this, [this](int i) { SetFastMode(i == 0); });
  status_ = new QLabel("---", runBar_);
  status_->setObjectName("Status");
  status_->setMinimumWidth(90);
  status_->setAlignment(Qt::AlignCenter);
  runBar_->addWidget(status_);
  runBar_->addSeparator();
  QToolButton* hilo = add("SB_HILO", "HILO", true);
  connect(hilo, &QToolButton::toggled, this, [this](bool on) {
    project_->MainPlatine().LineDisplay = on;
    if (Running) {
      project_->MainPlatine().SetLineDisplay(on);
      if (FrontPanelVisible()) panelView_->raise();
    }
  });
  QToolButton* st = add("SB_Status", "STATUS", true);
  connect(st, &QToolButton::toggled, this, [this](bool on) {
    project_->MainPlatine().StatusDisplay = on;
    project_->MainPlatine().SetStatusDisplay(on);
    if (FrontPanelVisible()) panelView_->raise();
  });
  runBar_->addSeparator();
  QToolButton* standard = add("StandardBtn", "STANDARD", true);
  QToolButton* line = add("LineBtn", "LINE", true);
  QToolButton* zoom = add("ZoomBtn", "ZOOM", true);
  auto* modeGroup = new QButtonGroup(this);
  int tag = 1;
  for (QToolButton* b : {standard, zoom, line}) {
    modeGroup->addButton(b);
    const int mode = tag == 1 ? 1 : tag == 2 ? 0 : 2;
    ++tag;
    connect(b, &QToolButton::clicked, this, [this, mode] {
      if (Hooks.SetMode) Hooks.SetMode(mode);
    });
  }
  standard->setChecked(true);
  runBar_->addSeparator();
  QToolButton* front = add("SB_Front", "FPL", false);
  connect(front, &QToolButton::clicked, this, [this] { ShowFrontPanel(); });
  QToolButton* hint = add("HintBtn", "HINT", true);
  connect(hint, &QToolButton::toggled, this, [this](bool on) {
    settings_.ComponentHint = on;
    boardView_->SetComponentHints(on);
  });
  auto* closeBibo = new QToolButton(runBar_);
  closeBibo->setObjectName("CloseBibo");
  closeBibo->setText("<<<");
  runBar_->addWidget(closeBibo);
  buttons_["CloseBibo"] = closeBibo;
  connect(closeBibo, &QToolButton::clicked, this, [this, closeBibo] {
    libraryHost_->setVisible(!libraryHost_->isVisible());
    closeBibo->setText(libraryHost_->isVisible() ? "<<<" : ">>>");
  });
}

void TForm1::PlatinePopupRequest(const QPoint& globalPos) { boardView_->ShowPopup(globalPos); }

QMenu* TForm1::BauteilMenu() const { return boardView_->PopupMenu(); }

void TForm1::Localize() {
  const int lang = LanguageIndex;
  // Every number shown from now on is written the language's way.
  SetNumberLanguage(lang);
  for (const TMenuDef& m : MainMenus()) menus_.at(m.Name)->setTitle(CommandText(m.De, m.En, m.Fr, lang));
  for (const TCommandDef& c : MenuCommands())
    if (QAction* a = Action(c.Name)) a->setText(CommandText(c.De, c.En, c.Fr, lang));
  for (const TCommandDef& c : ToolCommands())
    if (QToolButton* b = Button(c.Name)) b->setToolTip(CommandText(c.De, c.En, c.Fr, lang));
  // The five texts built from the dictionary.
  const QString konf = ToQ(Translate("Konfiguration"));
  Button("tb_Config")->setToolTip(konf + ": " + ToQ(Translate("Anwendung")) + "...");
  Button("tb_ConfigHW")->setToolTip(konf + ": " + ToQ(Translate("Hardware")) + "...");
  Button("tb_Frontplatte")->setToolTip(konf + ": " + ToQ(Translate("Frontplatte")) + "...");
  Action("Hardware2")->setText("&" + ToQ(Translate("Hardware")) + "...");
  Action("Anwendung1")->setText("&" + ToQ(Translate("Anwendung")) + "...");
  for (QAction* a : findChildren<QAction*>())
    if (const QStringList captions = a->property(kCaptionsProperty).toStringList(); captions.size() == 3)
      a->setText(captions[lang <= 2 ? lang : 0]);

  struct H {
    const char* name;
    const char* de;
    const char* en;
    const char* fr;
  };
  for (H h : {H{"SB_Start", "Start (F9)", "Start (F9)", "Début (F9)"},
              H{"SB_Stop", "Stop (ESC)", "Stop (ESC)", "Fin (ESC)"},
              H{"SB_HILO", "Leitungszustand anzeigen", "Show wire status", "Montrer état du fil"},
              H{"SB_Status", "Bauteilzustand anzeigen", "Show pin status", "Montrer état de la broche"},
              H{"StandardBtn", "Standard", "Edit", "Editer"}, H{"LineBtn", "Verbindungen", "Connect", "Connecter"},
              H{"ZoomBtn", "Zoom", "Zoom", "Zoom"},
              H{"SB_Front", "Frontplatte anzeigen (F12)", "Show front panel", "Montrer panneau de contrôle"},
              H{"HintBtn", "Bauteilhinweise anzeigen", "Show component hints", "Montrer commentaire composant"},
              H{"CloseBibo", "Bibliothek ein-/ausblenden", "Hide/show library", "Fermer/ouvrir la librairie"}})
    Button(h.name)->setToolTip(CommandText(h.de, h.en, h.fr, lang));
  cbSpeed_->setItemText(0, lang == 2 ? QString("Rapide") : QString("Fast"));
  cbSpeed_->setItemText(1, lang == 2 ? QString("Lente") : QString("Slow"));
  if (languageGroup_ && lang <= 2) Action("SpracheWahl" + std::to_string(lang))->setChecked(true);
  if (bibo_) bibo_->Localize();
  UpdateTabs();
}

void TForm1::SetLanguage(int index) {
  if (index < 0 || index > 2) return;
  WriteLanguageSetting(index);
  LanguageIndex = static_cast<std::uint8_t>(index);
  InstallQtTranslations(index);
  // A panel under a default title shows the new language's (TPanelOptions::ShownTitle, set
  // again by the ShowDesign below) while the project keeps the title it holds: the switch is no
  // change of the user's.
  Localize();
  // Every other window sets its texts again at once, not only when Qt's own translation
  // changed (English has none to install).
  QEvent change(QEvent::LanguageChange);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != this) QCoreApplication::sendEvent(w, &change);
  panelView_->ShowDesign(panel_->ActiveDesign());
}

void TForm1::UpdateHistoryMenu() {
  if (!historySep_) return;
  for (int i = 0; i < 4; ++i) {
    std::string caption = project_->HistoryCaption(i + 1);
    history_[i]->setText(ShownQ(files::Readable(caption)));
    history_[i]->setVisible(!caption.empty());
  }
  historySep_->setVisible(history_[0]->isVisible());
}

void TForm1::UpdateTabs() {
  if (!tabSet_ || !project_) return;
  updatingTabs_ = true;
  const int n = static_cast<int>(project_->PlatineList().size());
  while (tabSet_->count() > n) tabSet_->removeTab(tabSet_->count() - 1);
  for (int i = 0; i < n; ++i) {
    if (i >= tabSet_->count()) tabSet_->addTab(QString());
    tabSet_->setTabText(i, ToQ(project_->TabCaption(i)));
  }
  tabSet_->setCurrentIndex(project_->TabIndex());
  updatingTabs_ = false;
}

TCommandState TForm1::CommandState() const {
  TCommandState s;
  TPlatine& b = *project_->AktPlatine();
  // One state: the controller's phase, moved before any window hears of the run.
  s.Preparing = RunPhase() == TRunPhase::Preparing || runLoop_->Controller().Preparing();
  s.Running = RunIsOn() && !s.Preparing;
  s.HasObjects = b.Count() > 0;
  s.AnySelected = b.AnySelected();
  // Paste is off during a run anyway; outside one the view knows without asking the clipboard,
  // whose owner may be a program that never answers.
  s.CanPaste = !s.Running && !s.Preparing && boardView_->CanPaste();
  s.TabIndex = project_->TabIndex();
  s.BoardCount = static_cast<int>(project_->PlatineList().size());
  s.PanelShowsMain = !panel_->ShowsMakroDesign();
  s.PanelCount = panel_->PanelCount();
  s.CompiledMode = compiledMode_;
  return s;
}

void TForm1::UpdateCommands() {
  if (!runLoop_) return;
  const TCommandState s = CommandState();
  // Commands whose window is not part of the program yet stay off.
  auto hooked = [this](const std::string& name) -> bool {
    if (name == "Eigenschaften1" || name == "tb_Frontplatte") return bool(Hooks.PanelProperties);
    if (name == "NeueFrontplatteerzeugen1") return bool(Hooks.AddPanel);
    if (name == "Lschen3") return bool(Hooks.DeletePanel);
    if (name == "Drucken2") return bool(Hooks.PrintPanel);
    if (name == "Zwischenablage1") return bool(Hooks.CopyPanel);
    if (name == "Anwendung1" || name == "tb_Config") return bool(Hooks.ConfigTree);
    if (name == "Hardware2" || name == "tb_ConfigHW") return bool(Hooks.Hardware);
    if (name == "Stueckliste" || name == "ToolButton17") return bool(Hooks.PartsList);
    if (name == "UntersttzeHardware1") return true;
    if (name.rfind("tb_Zoom", 0) == 0) return bool(Hooks.Zoom);
    if (name == "ToolButton15") return bool(Hooks.TextMode);
    return true;
  };
  for (const TCommandDef& c : MenuCommands())
    if (QAction* a = Action(c.Name)) a->setEnabled(CommandEnabled(c.Rule, s) && hooked(c.Name));
  for (const TCommandDef& c : ToolCommands())
    if (QToolButton* b = Button(c.Name)) b->setEnabled(CommandEnabled(c.Rule, s) && hooked(c.Name));
  // Every top-level menu is off during a run; the keys that show windows still act, and so
  // does the window menu, which brings the panel window back.
  const bool runOn = s.Running || s.Preparing;
  for (auto& [name, m] : menus_)
    if (name != "SpracheMenu" && name != "Fenster1") m->menuAction()->setEnabled(!runOn);
  // What the table does not hold (the recent projects, the vendor folder, commands other parts
  // of the program add) is off during a run: none of it is on the list of what a run allows,
  // and a menu's own switch alone would leave its keys and a menu opened before the start.
  for (auto& [name, m] : menus_)
    for (QAction* a : m->actions())
      if (!a->isSeparator() && !a->menu() && !FindCommand(a->objectName().toStdString())) a->setEnabled(!runOn);
  Action("Raster")->setChecked(settings_.Raster);
  Button("SB_Raster")->setChecked(settings_.Raster);
  Action("Hinweistexte")->setChecked(settings_.Hint);
  Button("HintBtn")->setChecked(settings_.ComponentHint);
  for (const char* n : {"StandardBtn", "LineBtn", "ZoomBtn"}) Button(n)->setEnabled(!s.Running && !s.Preparing);
  Button("SB_Start")->setEnabled(!s.Preparing);
}

void TForm1::EnableEditing(bool running) {
  // The library strip takes no input during a run; the board view stays enabled: the board
  // itself knows the run (the controller locks it), refuses every edit and only zooms, and a
  // mouse move over it shows the driving pin's value.
  bibo_->SetRunning(running);
  libraryMenu_->menuAction()->setEnabled(!running);
  // A component hint left from editing would stand over the running board.
  if (running && boardView_->HintBox()) boardView_->HintBox()->hide();
  UpdateCommands();
  if (!running) startRequested_ = false;
}

// ---- commands -----------------------------------------------------------------------------

void TForm1::Trigger(const std::string& name) {
  // Nothing is edited or started while a run is being prepared.
  if (runLoop_->Controller().Preparing() && name != "KeyStop") return;
  const TCommandState s = CommandState();
  if (const TCommandDef* c = FindCommand(name); c && !CommandEnabled(c->Rule, s)) return;
  TPlatine& b = *project_->AktPlatine();
  auto call = [](const std::function<void()>& f) {
    if (f) f();
  };
  if (name == "DateiNeuBtn") project_->New();
  else if (name == "ffnen2") {
    if (project_->Open()) ShowFrontPanel();
  }
  else if (name == "Speichern1") project_->Save();
  else if (name == "Speichernals1") project_->SaveAs();
  else if (name == "Beispiele1") {
    if (project_->Examples()) ShowFrontPanel();
  }
  else if (name == "Makroimportieren1") project_->ImportMacro();
  else if (name == "MakroSpeichern1") project_->SaveAsMacro();
  else if (name == "Drucken1") PrintBoard();
  else if (name == "Beenden1") close();
  else if (name == "Ausschneiden1") boardView_->Cut();
  else if (name == "Kopieren1") boardView_->Copy();
  else if (name == "Einfgen1") boardView_->Paste();
  else if (name == "Duplizieren1") {
    boardView_->Duplicate();
    b.SetStatusDisplay(Button("SB_Status")->isChecked());
  } else if (name == "Allesauswhlen1") boardView_->SelectAll();
  else if (name == "Aufrumen1") boardView_->TidyUp();
  else if (name == "Lschen1") {
    // Del belongs to the window that has the focus: the panel window deletes its own elements.
    if (isActiveWindow() || !QApplication::activeWindow()) boardView_->Delete();
  } else if (name == "Nachvornesetzen1") boardView_->BringToFront();
  else if (name == "Nachhintensetzen1") boardView_->SendToBack();
  else if (name == "Eigenschaften1" || name == "tb_Frontplatte") call(Hooks.PanelProperties);
  else if (name == "NeueFrontplatteerzeugen1") call(Hooks.AddPanel);
  else if (name == "Lschen3") call(Hooks.DeletePanel);
  else if (name == "FPAnzeigen" || name == "FensterFrontplatte") ShowFrontPanel();
  else if (name == "Drucken2") call(Hooks.PrintPanel);
  else if (name == "Zwischenablage1") call(Hooks.CopyPanel);
  else if (name == "Anwendung1") call(Hooks.ConfigTree);
  else if (name == "Hardware2") call(Hooks.Hardware);
  else if (name == "UntersttzeHardware1") {
    // Not modal: a row's help page opens in front of it and can be read beside the table.
    if (!supportedHardware_) {
      supportedHardware_ = new TSupportedHardwareDlg(this);
      supportedHardware_->setAttribute(Qt::WA_DeleteOnClose);
    }
    supportedHardware_->show();
    supportedHardware_->raise();
    supportedHardware_->activateWindow();
  }
  else if (name == "Raster") {
    settings_.Raster = !settings_.Raster;
    boardView_->SetGrid(settings_.Raster);
  } else if (name == "Hinweistexte") {
    settings_.Hint = !settings_.Hint;
  } else if (name == "Stueckliste") call(Hooks.PartsList);
  else if (name == "naechstes1") project_->NextBoard();
  else if (name == "Makrofensterschliessen1") project_->CloseBoardTab();
  else if (name == "Index" || name == "KeyHelp") ShowHelp();
  else if (name == "InternetForum1") OpenWebAddress(this, std::string(kHomePage) + "forum/");
  else if (name == "Info") ShowInfo();
  else if (name == "Compilieren" || name == "tb_Compile") CompilierenClick();
  else if (name == "InternetUpdate1") InternetUpdate1Click();
  else if (name == "KeyStart") FPStart();
  else if (name == "KeyStop") {
    // Outside a run Esc gives up the wire being drawn, as the right button does.
    if (!Running && !runLoop_->Controller().Preparing() && b.Mode == TPlatine::kModeWire && b.Dragging())
      b.WireClick(TPlatine::kButtonRight, {0, 0});
    else
      FPStop();
  }
  else if (name == "ToolButton15") call(Hooks.TextMode);
  else if (name.rfind("tb_Zoom", 0) == 0) {
    if (Hooks.Zoom) Hooks.Zoom(name);
  }
  UpdateCommands();
}

// ---- component library and parts list --------------------------------------------------------

// The library strip in its host, its menu in the menu bar, the parts list window and the
// hidden developer commands that write and read library files.
void TForm1::BuildLibrary() {
  bibo_ = new TBiboPanel(*project_, compiledMode_, libraryHost_);
  libraryHost_->layout()->addWidget(bibo_);
  libraryMenu_ = bibo_->PopupBibo();
  menuBar()->insertMenu(Menu("Hilfe1") ? Menu("Hilfe1")->menuAction() : nullptr, libraryMenu_);
  if (auto* sp = qobject_cast<QSplitter*>(centralWidget())) sp->setSizes({200, std::max(200, width() - 200)});
  project_->OnMakroFolderChanged = [this] { bibo_->MakroClick(); };
  bibo_->OnAfterDrop = [this] {
    if (TDesign* d = panel_->ActiveDesign()) d->NachVorneHolen();
  };
  // An entry dragged from the strip lands where it is dropped on the board.
  TBiboView* strip = bibo_->View();
  strip->OnPressBegin = [this] { boardView_->LibraryPressBegin(); };
  strip->OnPressed = [this] { boardView_->LibraryPressed(); };
  strip->OnDragMove = [this](const QPoint& g) { boardView_->LibraryDragMove(g); };
  strip->OnReleased = [this](const QPoint& g) { boardView_->LibraryReleased(g); };
  slist_ = new TSList(this);
  slist_->Aktualisieren = [this](TSList&) { SB_SListClick(); };
  Hooks.PartsList = [this] { SB_SListClick(); };

  QMenu* file = Menu("Datei1");
  QAction* save = file->addAction("SaveBibo");
  save->setObjectName("SaveBibo1");
  save->setVisible(false);
  connect(save, &QAction::triggered, this, [this] {
    ui::FileDialogSetup s;
    s.FileName = "*.bib";
    s.DefaultExt = "bib";
    if (auto p = AskSaveFile(s)) SaveBibo(*p);
  });
  QAction* load = file->addAction("LoadBibo");
  load->setObjectName("LoadBibo1");
  load->setVisible(false);
  connect(load, &QAction::triggered, this, [this] {
    ui::FileDialogSetup s;
    s.FileName = "*.bib";
    if (auto p = ui::Ui().OpenFileDialog(s)) LoadBibo(*p);
  });
  // A compiled program has no library beside it and shows none.
  if (!compiledMode_) bibo_->LoadKategorie(kStartKategorie);
}

void TForm1::SB_SListClick() {
  ui::Ui().SetBusyCursor(true);
  ShowWindowAgain(*slist_);
  slist_->Clear();
  slist_->AddLine(Utf8ToAnsi(LanguageIndex == 1 ? "Components list" : LanguageIndex == 2 ? "Liste de composants" : "Stückliste"));
  slist_->AddLine("");
  TPartsListOptions opt;
  opt.Gruppen = slist_->Gruppen();
  opt.Makros = slist_->Makros();
  for (const std::string& l : bibo_->PartsList(opt)) slist_->AddLine(l);
  slist_->ScrollToTop();
  slist_->MarkGenerated();
  ui::Ui().SetBusyCursor(false);
}

bool TForm1::CreateByName(const std::string& className) { return bibo_->PlaceClass(className); }

bool TForm1::SaveBibo(const std::string& path) {
  // The shown board's circuit section without panel data: a library file. The project keeps
  // its name, so a later save does not write the project into the library.
  TPlatine* board = project_->AktPlatine();
  if (!board) return false;
  ByteBuffer out;
  TWriter w(out);
  WriteBiboHeader(w);
  board->NoPanelData = true;
  try {
    board->writeToStream(w, false, true);
  } catch (const std::exception& e) {
    board->NoPanelData = false;
    ui::Ui().MessageBox("Kelvanto", e.what(), ui::Buttons::OK, ui::Icon::Error);
    return false;
  }
  board->NoPanelData = false;
  if (!files::WriteAllAtomic(path, out)) {
    ui::Ui().MessageBox("Kelvanto", CannotWriteFileMessage(path), ui::Buttons::OK, ui::Icon::Error);
    return false;
  }
  return true;
}

bool TForm1::LoadBibo(const std::string& path) {
  ReadingBibo = true;
  bool ok = project_->OpenProject(path);
  ReadingBibo = false;
  // A library is no project file: saving must ask for a project name again.
  if (ok) project_->SetProjectName("");
  return ok;
}

// The front panel window's requests go to this window's run control and dialogs; the panel
// commands of the menus go to the panel window.
void TForm1::BindFrontPanel() {
  TFrontplatte& fp = *panelView_;
  fp.ProjectFileName = [this] { return project_->ProjectFile(); };
  fp.OnFPStart = [this] { FPStart(); };
  fp.OnFPStop = [this] { FPStop(); };
  fp.OnFPHardware = [this] {
    if (Hooks.Hardware) Hooks.Hardware();
  };
  // The configuration tree while the run pauses: the components stop and start again, so
  // that changed options take effect.
  fp.OnFPKonfiguration = [this] {
    TPlatine& main = project_->MainPlatine();
    main.SimStop();
    if (Hooks.ConfigTree) Hooks.ConfigTree();
    main.StartBauteile();
  };
  // Only the compiled program ends with its panel; in the designer closing only hides it.
  if (compiledMode_) fp.OnFPClose = [this] { close(); };
  // Arranging elements on the panel is an edit of the shown board.
  UndoSnapshotHook = [this] {
    if (TPlatine* b = project_->AktPlatine()) b->TakeSnapshot();
  };
  TFrontplatte::PreviewRunner = [this](TFrontplatte& f) { return RunPanelPreview(f); };
  Hooks.PanelProperties = [this] { panelView_->SetupBtnClick(); };
  Hooks.AddPanel = [this] { panelView_->NeueFrontplatte1Click(); };
  Hooks.DeletePanel = [this] { panelView_->Lschen1Click(); };
  Hooks.PrintPanel = [this] { panelView_->PrintBtnClick(); };
  Hooks.CopyPanel = [this] { panelView_->CopyBtnClick(); };
}

// The one print preview, filled from the panel's print settings; they are written back unless
// the preview was cancelled.
int TForm1::RunPanelPreview(TFrontplatte& f) {
  TPanelDocument* doc = f.Document();
  if (!doc) return TPreviewDlg::kCancel;
  TPanelOptions& o = doc->Options;
  const TPanelOptions before = o;
  const TPreviewPrinter printerChoice(o.PrinterIndex, o.PrintOrientation);
  TPreviewDlg& d = *preview_;
  d.TextDlg->HeadlineEdit->setText(ToQ(o.PrintHeadline));
  QStringList lines;
  for (const std::string& l : o.PrintComments) lines << ToQ(l);
  d.TextDlg->Memo1->setPlainText(lines.join("\n"));
  d.OnPaint = [&f, &o](TPreviewDlg& p) {
    Canvas* c = p.PaintCanvas();
    if (!c) return;
    // The page follows the preview's dragging; centring moves it back.
    o.PreviewOffset = {p.PreviewOffset.x(), p.PreviewOffset.y()};
    f.RenderPanelImage(*c, p.PaintBox()->width(), p.PaintBox()->height(), true);
    p.PreviewOffset = QPoint(o.PreviewOffset.X, o.PreviewOffset.Y);
  };
  d.OnBeschriftungChange = [&o](TPreviewDlg& p) {
    o.PrintHeadline = p.TextDlg->Headline();
    o.PrintComments.clear();
    for (const std::string& l : p.TextDlg->CommentLines())
      if (!l.empty()) o.PrintComments.push_back(l);
  };
  d.OnZoomChange = [&o, &f](TPreviewDlg& p) {
    o.PrintZoomPosition = p.ZoomScroller->value();
    f.PreviewZoom();
  };
  {
    const QSignalBlocker block(d.ZoomScroller);
    d.ZoomScroller->setValue(o.PrintZoomPosition);
  }
  d.CB_Mitte->setChecked(o.PrintCentre);
  d.CB_SW->setChecked(o.PrintBlackWhite);
  d.cb_Hintergrund->setChecked(o.PrintBackground);
  d.cb_Hintergrund->show();
  d.TextBtn->show();
  d.PreviewOffset = QPoint(o.PreviewOffset.X, o.PreviewOffset.Y);
  int result = d.exec();
  if (result == QDialog::Rejected) result = TPreviewDlg::kCancel;
  if (result != TPreviewDlg::kCancel) {
    o.PrintCentre = d.CB_Mitte->isChecked();
    o.PrintBlackWhite = d.CB_SW->isChecked();
    o.PrintBackground = d.cb_Hintergrund->isChecked();
    o.PrintZoomPosition = d.ZoomScroller->value();
    d.OnBeschriftungChange(d);
    o.PreviewOffset = {d.PreviewOffset.x(), d.PreviewOffset.y()};
    printerChoice.TakeInto(o.PrinterIndex, o.PrintOrientation);
  } else {
    o = before;
  }
  d.OnPaint = nullptr;
  d.OnBeschriftungChange = nullptr;
  d.OnZoomChange = nullptr;
  return result;
}

// ---- front panel window ---------------------------------------------------------------------

void TForm1::ShowFrontPanel() {
  // Placed by its client area, as every later placement is: a first placement by the frame
  // would let the window move by its title bar's height at the first change of its border.
  if (!panelView_->isVisible() && panelView_->pos() == QPoint(0, 0))
    panelView_->Place({x() + std::max(0, width() - panelView_->width() - 40), y() + 140, panelView_->width(),
                       panelView_->height()});
  KeepFrontPanelInView();
  // Minimised, it would stay off the screen whatever shows it.
  if (panelView_->isMinimized()) panelView_->setWindowState(panelView_->windowState() & ~Qt::WindowMinimized);
  panelView_->show();
  panelView_->raise();
}

QRect TForm1::FrontPanelArea() const {
  QScreen* sc = panelView_->screen() ? panelView_->screen() : screen();
  QRect area = sc ? sc->availableGeometry() : QRect(0, 0, 800, 600);
  // The designer's menu stays reachable: nothing of the panel lies above its lower edge.
  if (!compiledMode_ && isVisible() && menuBar()->isVisible()) {
    const int menuBottom = menuBar()->mapToGlobal(QPoint(0, menuBar()->height())).y();
    if (menuBottom > area.top() && menuBottom < area.bottom() - 100) area.setTop(menuBottom);
  }
  return area;
}

void TForm1::KeepFrontPanelInView() {
  TFrontplatte& p = *panelView_;
  if (p.isMaximized() || p.isFullScreen() || (Running && panel_->Options.FullScreen)) return;
  const QRect area = FrontPanelArea();
  // The frame (title bar and borders) as the window manager drew it last; before the first
  // showing a usual title bar is assumed, so that the title bar is never off the screen.
  QRect frame = p.frameGeometry();
  QRect client = p.geometry();
  int top = client.top() - frame.top(), left = client.left() - frame.left();
  int right = frame.right() - client.right(), bottom = frame.bottom() - client.bottom();
  const bool framed = top > 0;
  if (top <= 0) {
    top = 30;
    left = right = bottom = 4;
  }
  // A window the user put partly off the screen, as a window manager lets him, stays there
  // while its whole title bar lies below the menu and enough of it on the screen to take it
  // by: the run's start shows the panel too, and would otherwise move it and change the
  // project's window section at a run that changed nothing.
  if (framed && panel_->PlacedByUser && p.isVisible() && !p.isMinimized()) {
    const QRect titleBar(frame.left(), frame.top(), frame.width(), top);
    const QRect reachable = titleBar.intersected(area);
    if (reachable.height() == top && reachable.width() >= std::min(titleBar.width(), 100)) return;
  }
  const int w = std::min(client.width(), area.width() - left - right);
  const int h = std::min(client.height(), area.height() - top - bottom);
  const int x = std::clamp(client.left(), area.left() + left, std::max(area.left() + left, area.right() + 1 - right - w));
  const int y = std::clamp(client.top(), area.top() + top, std::max(area.top() + top, area.bottom() + 1 - bottom - h));
  QRect wanted(x, y, std::max(1, w), std::max(1, h));
  // A panel the program places (a project's or an example's placement) leaves the tool bars and
  // the library strip free: their buttons are what the user reaches for next. One the user put
  // there stays.
  if (!panel_->PlacedByUser && !compiledMode_ && isVisible() && !isMinimized() && centralWidget()) {
    const QRect mainFrame = frameGeometry();
    const int toolsBottom = centralWidget()->mapToGlobal(QPoint(0, 0)).y();
    const QRect tools(mainFrame.left(), mainFrame.top(), mainFrame.width(), toolsBottom - mainFrame.top());
    QRect strip;
    if (libraryHost_ && libraryHost_->isVisible())
      strip = QRect(libraryHost_->mapToGlobal(QPoint(0, 0)), libraryHost_->size());
    auto frameAt = [&](int cx, int cy) { return QRect(cx - left, cy - top, w + left + right, h + top + bottom); };
    int nx = wanted.left(), ny = wanted.top();
    if (frameAt(nx, ny).intersects(tools)) ny = toolsBottom + top;
    if (strip.isValid() && frameAt(nx, ny).intersects(strip)) nx = strip.right() + 1 + left;
    // On the screen still; the size gives way, unless too little would be left of it.
    const int nw = std::min(wanted.width(), area.right() + 1 - right - nx);
    const int nh = std::min(wanted.height(), area.bottom() + 1 - bottom - ny);
    if (nw >= 120 && nh >= 80) wanted = QRect(nx, ny, nw, nh);
  }
  if (wanted != client) p.Place(wanted);
}

void TForm1::HideFrontPanel() { panelView_->hide(); }

bool TForm1::FrontPanelVisible() const { return panelView_->isVisible(); }

// ---- run --------------------------------------------------------------------------------------

namespace {

// Each program start of the board and of its macros' boards whose code - its program, the script
// its interpreter runs, what its shell text sources: the words the trust rule reads as code - is
// named relative to where it runs: the start and the first such name. Its other words (a web
// address, a host, a message) are the started program's business.
void RelativeStarts(TPlatine& board, std::vector<std::pair<TBTEXE*, std::string>>& out) {
  for (const auto& o : board.Objects()) {
    if (auto* start = dynamic_cast<TBTEXE*>(o.get())) {
      for (const std::string& name : trust::StartCode(start->File, start->Parameters))
        if (!name.empty() && name[0] != '/') {
          out.push_back({start, name});
          break;
        }
    } else if (auto* m = dynamic_cast<TMakro*>(o.get())) {
      if (TPlatine* inner = m->InnerBoard()) RelativeStarts(*inner, out);
    }
  }
}

// The text with "%1" and "%2" given: both places found before either name goes in, as a name
// may hold anything.
std::string Filled(const std::string& text, const std::string& one, const std::string& two = std::string()) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
      out += text[i + 1] == '1' ? one : two;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

bool TForm1::RelativeStartsHaveAFolder() {
  if (compiledMode_ || !project_->ProjectFile().empty()) return true;
  std::vector<std::pair<TBTEXE*, std::string>> starts;
  RelativeStarts(project_->MainPlatine(), starts);
  if (starts.empty()) return true;
  // Run, "tool.sh" would be looked for wherever the program was started (the home folder, from a
  // desktop menu), failing at every trigger with nothing on the screen, or running another
  // folder's file of that name.
  const std::string text = ByLanguage(
      "Dieses Projekt ist noch nicht gespeichert und hat daher keinen Ordner. %1 nennt \"%2\" relativ zum Ordner "
      "des Projekts: Es startet erst, wenn das Projekt gespeichert ist, in dem Ordner, in dem es gespeichert "
      "ist.\r\rJetzt speichern? Mit Nein l\xE4uft das Projekt, und %1 bleibt unt\xE4tig.",
      "This project has not been saved yet, so it has no folder. %1 names \"%2\" relative to the project's folder: "
      "it starts only once the project is saved, in the folder it is saved in.\r\rSave it now? With No the project "
      "runs, and %1 stays idle.",
      "Ce projet n'est pas encore sauvegard\xE9 et n'a donc pas de dossier. %1 nomme \xAB %2 \xBB par rapport au dossier "
      "du projet : il ne se lance qu'une fois le projet sauvegard\xE9, dans le dossier o\xF9 il est sauvegard\xE9.\r\rLe "
      "sauvegarder maintenant ? Avec Non, le projet s'ex\xE9" "cute et %1 reste inactif.");
  const std::string who =
      ComponentTitle(*starts.front().first) + (starts.size() > 1 ? " (+" + std::to_string(starts.size() - 1) + ")" : "");
  if (ui::Ui().MessageBox("Kelvanto", Filled(text, trust::Readable(who), trust::Readable(starts.front().second)), ui::Buttons::YesNo, ui::Icon::Warning) ==
      ui::idYes)
    return project_->SaveAs() && !project_->ProjectFile().empty();
  // No: the rest of the run goes on; each such start stays idle, and the run's notes say why.
  for (const auto& [start, name] : starts)
    trust::IdleAtNextRun(start, Filled(ByLanguage("bleibt unt\xE4tig: Das Projekt ist noch nicht gespeichert und hat "
                                                  "daher keinen Ordner, in dem \"%1\" liegen k\xF6nnte",
                                                  "stays idle: the project has not been saved yet, so it has no folder "
                                                  "that \"%1\" could lie in",
                                                  "reste inactif : le projet n'est pas encore sauvegard\xE9 et n'a donc "
                                                  "pas de dossier o\xF9 \xAB %1 \xBB pourrait se trouver"),
                                       name));
  return true;
}

void TForm1::FPStart() {
  if (Running || runLoop_->Controller().Preparing()) return;
  if (!RelativeStartsHaveAFolder()) return;
  // What the last run or the project before said is not about this run.
  TDeviceNotesWindow::Outdated();
  Button("SB_Start")->setChecked(true);
  const QPointer<TForm1> alive(this);  // a fast run returns only when it ends, maybe with the window
  runLoop_->Controller().StartSimulation();
  // A start given up during its preparation leaves no run behind.
  if (alive && !Running) Button("SB_Stop")->setChecked(true);
}

void TForm1::FPStop() {
  if (!Running && !runLoop_->Controller().Preparing()) return;
  runLoop_->Controller().StopSimulation();
  Button("SB_Stop")->setChecked(true);
}

void TForm1::SetFastMode(bool fast) {
  cbSpeed_->setCurrentIndex(fast ? 0 : 1);
  runLoop_->Controller().SetFastMode(fast);
}

bool TForm1::eventFilter(QObject* o, QEvent* e) {
  // Tool tips of this window only while they are switched on.
  if (e->type() == QEvent::ToolTip && !settings_.Hint)
    if (auto* wdg = qobject_cast<QWidget*>(o); wdg && wdg->window() == this) return true;
  // A box or dialog takes the hand: what the mouse was doing on the board ends as the right
  // button would end it, so that the next click there after the dialog starts afresh.
  if (e->type() == QEvent::Show)
    if (auto* wdg = qobject_cast<QWidget*>(o); wdg && wdg->isWindow() && wdg->isModal() && boardView_)
      if (TPlatine* b = boardView_->Board()) b->AbandonGesture();
  if (o == Button("SB_Start") && e->type() == QEvent::MouseMove && startRequested_) {
    startRequested_ = false;
    FPStart();
  } else if ((o == scrollBox_->viewport() || o == boardView_) && Running) {
    if (e->type() == QEvent::MouseMove) {
      QPoint pt = static_cast<QMouseEvent*>(e)->position().toPoint();
      if (o == boardView_) pt = boardView_->mapTo(scrollBox_->viewport(), pt);
      runLoop_->Controller().HoverPin = Hooks.HoverPin ? Hooks.HoverPin(pt) : nullptr;
      hintBox_->move(scrollBox_->mapTo(panel4_, pt) + QPoint(22, -6));
    }
  }
  return QMainWindow::eventFilter(o, e);
}

// ---- start-up and close -----------------------------------------------------------------------

namespace {
void LeaveAtQuit();
}  // namespace

void TForm1::StartUp(const TCommandLine& cmd) {
  LeaveAtQuit();
  if (compiledMode_) {
    // Only the project's front panel is for the user; the main window stays off screen. A
    // window manager keeps part of every window it manages on the screen (openbox left a strip
    // of it, menus included, at the left edge), so this one is not given to it; and shown, it
    // does not take the keyboard from the panel.
    setWindowFlag(Qt::X11BypassWindowManagerHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    move(-4000, y());
    show();
    if (project_->LoadCompMod(ProgramFolder + "comp.mod")) {
      // The device notes tell this program's user only what can be done here: the hardware
      // dialog is reached only by the panel's button, where its designer left it on.
      const TPanelDocument* doc = panelView_->Document();
      SetCompiledHardwareButton(doc && doc->Options.ShowHWBtn);
      ShowFrontPanel();
      FPStart();
    } else {
      close();
    }
    return;
  }
  if (settings_.Max) {
    // Without a window manager nobody maximizes; the bounds of the screen stand in.
    if (QScreen* sc = screen()) setGeometry(sc->availableGeometry());
    showMaximized();
  } else {
    setGeometry(settings_.X, settings_.Y, settings_.W, settings_.H);
    show();
  }
  settings_.Projects = ProjectFolder;
  // The panel window where it was left.
  if (settings_.FPW > 0 && settings_.FPH > 0) panelView_->Place({settings_.FPX, settings_.FPY, settings_.FPW, settings_.FPH});
  const bool opened = cmd.Project.empty() || project_->OpenProject(cmd.Project);
  ShowFrontPanel();
  if (settings_.FPMax && !panelView_->isMaximized()) panelView_->showMaximized();
  NoteOtherCopy();
  panel_->RefreshTransparent();
  UpdateCommands();
  CheckUpdateAtStart();
  // A project that could not be opened is not run. The run starts once the panel window is
  // on the screen, from the event loop, so that it never runs without its panel.
  if (cmd.RunOnStart && opened && !cmd.Project.empty()) StartWhenPanelShown(0);
}

namespace {

// Every running copy holds one byte of the settings folder's lock file for as long as it runs:
// the kernel lets go of it when the process ends, however it ends, so the bytes held are the
// copies running now, whichever of them started first. Locks of the open file, not of the
// process, so that the probe of a byte held by this process's own file counts as no other copy.
constexpr int kCopySlots = 256;
// The byte after the copies' bytes: a copy that joins holds it shared from its first byte taken
// to its check that the file is still the folder's; the last copy that quits holds it alone
// while it takes the file away. So no copy ever counts on a file the folder no longer has.
constexpr int kGate = kCopySlots;

struct CopyCount {
  int others = 0;
  bool atBound = false;  // every byte was held: there may be more copies than counted
};

struct flock ByteOf(int slot, short type = F_WRLCK) {
  struct flock l {};
  l.l_type = type;
  l.l_whence = SEEK_SET;
  l.l_start = slot;
  l.l_len = 1;
  return l;
}

bool HoldByte(int fd, int slot) {
  struct flock l = ByteOf(slot);
  return ::fcntl(fd, F_OFD_SETLK, &l) == 0;
}

bool HeldByAnother(int fd, int slot) {
  struct flock l = ByteOf(slot);
  return ::fcntl(fd, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
}

// The gate, shared or alone; a copy that quits holds it for a moment only, so a joining copy
// waits for it, but not for ever (a copy stopped in that moment), and then joins without it.
bool HoldGate(int fd, short type, int tries) {
  struct flock l = ByteOf(kGate, type);
  for (int i = 0; i < tries; ++i) {
    if (::fcntl(fd, F_OFD_SETLK, &l) == 0) return true;
    if (errno != EAGAIN && errno != EACCES && errno != EINTR) return false;
    ::usleep(10000);
  }
  return false;
}

// True while the name leads to the very file open as fd.
bool NameLeadsTo(const std::string& osName, int fd) {
  struct stat open {}, now {};
  return ::fstat(fd, &open) == 0 && ::lstat(osName.c_str(), &now) == 0 && S_ISREG(now.st_mode) &&
         now.st_dev == open.st_dev && now.st_ino == open.st_ino;
}

// The lock files this process joined, with the descriptor that holds its byte; and every one it
// tried to join, so that a copy says what it found once.
std::map<std::string, int>& Joined() {
  static std::map<std::string, int> joined;
  return joined;
}
std::set<std::string>& Tried() {
  static std::set<std::string> tried;
  return tried;
}

// Takes a byte for this copy (the descriptor stays open until the process ends or quits) and
// counts the bytes other copies hold. Nothing when the folder's file cannot be opened or locked.
std::optional<CopyCount> JoinCopies(const std::string& lockPath) {
  // In a compiled program's settings folder, which an archive may ship with a link in it, the
  // file is made nowhere a link leads.
  if (!files::FollowsNoLink(lockPath)) return std::nullopt;
  const std::string name = files::OsPath(lockPath);
  for (int round = 0; round < 8; ++round) {
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return std::nullopt;
    const bool gated = HoldGate(fd, F_RDLCK, 200);
    int mine = -1;
    for (int slot = 0; slot < kCopySlots && mine < 0; ++slot)
      if (HoldByte(fd, slot)) mine = slot;
      else if (errno != EAGAIN && errno != EACCES) break;  // no such locks here: nothing to tell
    CopyCount c;
    if (mine < 0) {
      if (errno != EAGAIN && errno != EACCES) {
        ::close(fd);
        return std::nullopt;
      }
      c.atBound = true;
    }
    if (!NameLeadsTo(name, fd)) {
      // The last copy quit meanwhile and took the file away: joined anew, on the folder's file.
      ::close(fd);
      continue;
    }
    for (int slot = 0; slot < kCopySlots; ++slot)
      if (slot != mine && HeldByAnother(fd, slot)) ++c.others;
    if (gated) {
      struct flock open = ByteOf(kGate, F_UNLCK);
      ::fcntl(fd, F_OFD_SETLK, &open);
    }
    if (mine < 0) ::close(fd);
    else Joined()[lockPath] = fd;
    return c;
  }
  return std::nullopt;
}

// The program quits cleanly: its byte goes, and the folder's lock file with it when no other copy
// runs or joins, as Devices.ini's lock does - neither stays in the settings folder (or in a
// compiled program's folder that is copied on) for nothing. A copy that opened the file before
// waits at the gate and then finds it gone.
void LeaveCopies() {
  for (const auto& [path, fd] : Joined()) {
    const std::string name = files::OsPath(path);
    bool alone = HoldGate(fd, F_WRLCK, 1);
    for (int slot = 0; alone && slot < kCopySlots; ++slot)
      if (HeldByAnother(fd, slot)) alone = false;
    struct stat st {};
    if (alone && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && NameLeadsTo(name, fd))
      ::unlink(name.c_str());
    ::close(fd);
  }
  Joined().clear();
  Tried().clear();
  serial::RemoveDevicesIniLock();
}

// Once per process: a clean quit leaves the settings folder as it found it.
void LeaveAtQuit() {
  static bool connected = false;
  if (connected || !qApp) return;
  connected = true;
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { LeaveCopies(); });
}

}  // namespace

// Copies of the designer read and write one settings folder: what the one closed last leaves is
// what the next start finds. Said once, over the window the user sees, without holding anything.
void TForm1::NoteOtherCopy() {
  // The byte is the process's, held until it ends or quits: another window of this same process
  // (a second main window, as tests make) is no other copy.
  const std::string path = files::SettingsDir() + "Kelvanto.lock";
  if (!Tried().insert(path).second) return;
  const std::optional<CopyCount> copies = JoinCopies(path);
  if (!copies || copies->others == 0) return;
  std::string text;
  if (copies->others == 1 && !copies->atBound) {
    text = ByLanguage("Kelvanto l\xE4uft schon in einem anderen Fenster. Beide teilen sich die "
                      "Einstellungen: was zuletzt geschlossen wird, bestimmt sie.",
                      "Kelvanto is already running in another window. Both share the settings: "
                      "the one closed last decides them.",
                      "Kelvanto est d\xE9j\xE0 ouvert dans une autre fen\xEAtre. Les deux "
                      "partagent les r\xE9glages : celle ferm\xE9" "e en dernier les fixe.");
  } else {
    const std::string n = std::to_string(copies->others);
    text = copies->atBound
               ? ByLanguage("Kelvanto l\xE4uft schon in mindestens " + n + " anderen Fenstern. ",
                            "Kelvanto is already running in at least " + n + " other windows. ",
                            "Kelvanto est d\xE9j\xE0 ouvert dans au moins " + n + " autres fen\xEAtres. ")
               : ByLanguage("Kelvanto l\xE4uft schon in " + n + " anderen Fenstern. ",
                            "Kelvanto is already running in " + n + " other windows. ",
                            "Kelvanto est d\xE9j\xE0 ouvert dans " + n + " autres fen\xEAtres. ");
    text += ByLanguage("Alle teilen sich die Einstellungen: was zuletzt geschlossen wird, bestimmt sie.",
                       "All of them share the settings: the one closed last decides them.",
                       "Toutes partagent les r\xE9glages : celle ferm\xE9" "e en dernier les fixe.");
  }
  // Over the panel when it is shown: it stays in front of the main window and would hide a
  // note of that one.
  QWidget* over = panelView_->isVisible() ? static_cast<QWidget*>(panelView_.get()) : this;
  auto* box = new QMessageBox(QMessageBox::Information, "Kelvanto", ToQ(text), QMessageBox::Ok, over);
  box->setObjectName("OtherCopyNote");
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  box->show();
}

void TForm1::StartWhenPanelShown(int tries) {
  QTimer::singleShot(tries == 0 ? 0 : 20, this, [this, tries] {
    if (Running) return;
    QWindow* h = panelView_->windowHandle();
    const bool shown = panelView_->isVisible() && h && h->isExposed();
    if (!shown && tries < 100) {
      if (!panelView_->isVisible()) ShowFrontPanel();
      StartWhenPanelShown(tries + 1);
      return;
    }
    FPStart();
  });
}

void TForm1::WriteSettings() {
  if (compiledMode_) return;
  settings_.Raster = settings_.Raster;
  // An example's placement is the example's, not the user's own for the next session.
  if (!IsShippedFile(project_->ProjectFile()) || panel_->PlacedByUser) {
    settings_.FPMax = panelView_->isMaximized();
    const QRect fp = panelView_->normalGeometry().isValid() ? panelView_->normalGeometry() : panelView_->geometry();
    settings_.FPX = fp.x();
    settings_.FPY = fp.y();
    settings_.FPW = fp.width();
    settings_.FPH = fp.height();
  }
  settings_.Max = isMaximized();
  const QRect g = isMaximized() && normalGeometry().isValid() ? normalGeometry() : geometry();
  settings_.X = g.x();
  settings_.Y = g.y();
  settings_.W = g.width();
  settings_.H = g.height();
  settings_.Macros = project_->MakroFolder;
  settings_.Projects = ProjectFolder;
  settings_.Write(SettingsPath());
}

void TForm1::closeEvent(QCloseEvent* e) {
  if (!closeTimer_.isActive() && !Running && !runLoop_->Controller().Preparing() && !project_->AskSave()) {
    e->ignore();
    return;
  }
  if (runLoop_->Controller().Preparing()) {
    // The start is given up (its waits end) and the close comes back once it has returned.
    runLoop_->Controller().StopSimulation();
    e->ignore();
    closeTimer_.start();
    return;
  }
  if (Running) {
    // The run's loop may be on the stack below this handler: stop it and close once it is
    // gone.
    FPStop();
    closeTimer_.start();
    e->ignore();
    return;
  }
  closeTimer_.stop();
  runLoop_->SimTimer().SetEnabled(false);
  // The close is decided: the windows leave the screen now, not after the project is cleared
  // and the settings written, which takes a large project a noticeable while. Their places stay
  // known to the settings while hidden.
  hide();
  panelView_->hide();
  preview_->hide();
  // The program ends with its main window: a help page, a tool window or a note left open would
  // keep the process alive, with its link name taken and no menu to end it from. Hidden before
  // this close completes, none of them counts as the application's last window.
  for (QWidget* other : QApplication::topLevelWidgets())
    if (other != this && other->isVisible()) other->hide();
  SendWindowRequestsNow();
  SaveCompiledState();
  if (!compiledMode_) {
    project_->NewProject();
    WriteSettings();
  }
  webTimer_.stop();
  webLink_->DisconnectWebServer();
  FreeComPortTable();
  e->accept();
}

// ---- printing ---------------------------------------------------------------------------------

void TForm1::DrawForPrint(Canvas& c, int width, int height, bool preview, bool blackWhite) {
  TPlatine& b = *project_->AktPlatine();
  TPrintSettings& ps = b.PrintSettings;
  const TRect r = b.SelectionBounds(false);
  // The board's extent: from its origin to a margin beyond its last object.
  const double bw = std::max(1, r.Right + 40), bh = std::max(1, r.Bottom + 40);
  double s;
  int x, y;
  if (!preview) {
    s = std::min(width / bw, height / bh) * static_cast<double>(ps.Scale);
    x = ps.Origin.X;
    y = ps.Origin.Y;
  } else {
    s = std::min(height / bh, width / bw) * static_cast<double>(ps.Scale);
    x = static_cast<int>(std::nearbyint(ps.PreviewPos.X / s));
    y = static_cast<int>(std::nearbyint(ps.PreviewPos.Y / s));
    c.Brush.SetColor(clWhite);
    c.Brush.SetStyle(bsSolid);
    c.FillRect(TRect{0, 0, width, height});
    if (preview_->CB_Mitte->isChecked()) {
      x = static_cast<int>(std::nearbyint(width / 2.0 / s - r.Left - r.Width() / 2.0));
      y = static_cast<int>(std::nearbyint(height / 2.0 / s - r.Top - r.Height() / 2.0));
      ps.PreviewPos = {static_cast<int>(std::nearbyint(s * x)), static_cast<int>(std::nearbyint(s * y))};
      preview_->PreviewOffset = QPoint(ps.PreviewPos.X, ps.PreviewPos.Y);
    }
    ps.Origin = {x, y};
  }
  TMapping m;
  c.SetMapping(m);
  c.SetWindowExt(1000, 1000);
  const int ext = static_cast<int>(std::nearbyint(s * 1000));
  c.SetViewportExt(ext, ext);
  c.SetViewportOrg(static_cast<int>(std::nearbyint(x * s)), static_cast<int>(std::nearbyint(y * s)));
  b.PrintMode = blackWhite;
  GradientSwitch = !blackWhite;
  for (const auto& o : b.Objects()) {
    o->PrintMode = blackWhite;
    o->Paint(c);
    o->PrintMode = false;
  }
  b.PrintMode = false;
  GradientSwitch = true;
  c.ResetMapping();
}

void TForm1::PrintBoard() {
  TPlatine& b = *project_->AktPlatine();
  b.SelectAll(false);
  TPrintSettings& ps = b.PrintSettings;
  // The preview works on the board's settings; a cancelled one leaves them as they were.
  const TPrintSettings before = ps;
  const TPreviewPrinter printerChoice(ps.PrinterIndex, ps.Orientation);
  TPreviewDlg& d = *preview_;
  d.TextDlg->HeadlineEdit->setText(ToQ(ps.Headline));
  QStringList lines;
  for (const std::string& l : ps.TextLines) lines << ToQ(l);
  d.TextDlg->Memo1->setPlainText(lines.join("\n"));
  d.OnPaint = [this](TPreviewDlg& p) {
    if (Canvas* c = p.PaintCanvas())
      DrawForPrint(*c, p.PaintBox()->width(), p.PaintBox()->height(), true, p.CB_SW->isChecked());
  };
  d.OnBeschriftungChange = [&ps](TPreviewDlg& p) {
    ps.Headline = p.TextDlg->Headline();
    ps.TextLines = p.TextDlg->CommentLines();
    // An empty memo is no comment line: the board had none before it was shown.
    if (ps.TextLines.size() == 1 && ps.TextLines[0].empty()) ps.TextLines.clear();
  };
  d.OnZoomChange = [&ps](TPreviewDlg& p) {
    ps.Scale = std::pow(10.0L, (200 - p.ZoomScroller->value()) / 100.0L) / 10.0L;
  };
  {
    const QSignalBlocker block(d.ZoomScroller);
    d.ZoomScroller->setValue(ps.Size);
  }
  d.CB_Mitte->setChecked(ps.Centered);
  d.CB_SW->setChecked(ps.BlackWhite);
  d.cb_Hintergrund->setChecked(ps.Background);
  d.PreviewOffset = QPoint(ps.PreviewPos.X, ps.PreviewPos.Y);
  d.OnZoomChange(d);
  d.cb_Hintergrund->hide();
  d.TextBtn->hide();
  const int result = d.exec();
  if (result != TPreviewDlg::kCancel && result != QDialog::Rejected) {
    printerChoice.TakeInto(ps.PrinterIndex, ps.Orientation);
    ps.Centered = d.CB_Mitte->isChecked();
    ps.BlackWhite = d.CB_SW->isChecked();
    ps.Background = d.cb_Hintergrund->isChecked();
    ps.Size = d.ZoomScroller->value();
    d.OnBeschriftungChange(d);
    ps.PreviewPos = {d.PreviewOffset.x(), d.PreviewOffset.y()};
    // The preview's paint works out the print offset, the scale of the zoom position and, while
    // centred, where the page lies, all from the size of its window. Only looked at and closed
    // with OK, the board keeps its settings: the next preview works them out again before
    // anything is printed.
    TPrintSettings chosen = ps;
    chosen.Origin = before.Origin;
    if (chosen.Size == before.Size) chosen.Scale = before.Scale;
    if (chosen.Centered) chosen.PreviewPos = before.PreviewPos;
    if (result != TPreviewDlg::kPrint && chosen == before) ps = before;
    project_->MainPlatine().MarkModified();
  } else {
    ps = before;
  }
  if (result == TPreviewDlg::kPrint) {
    QPrinter& printer = SystemPrinter();
    printer.setDocName("Kelvanto");
    QPainter p;
    if (!MayPrintTo(printer)) {
      // The guard's box said why.
    } else if (BeginPrint(p, printer)) {
      QtCanvas c(&p);
      const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
      DrawForPrint(c, page.width(), page.height(), false, ps.BlackWhite);
      p.end();
    }
  }
  d.OnPaint = nullptr;
  d.OnBeschriftungChange = nullptr;
}

// ---- help and info -----------------------------------------------------------------------------

void TForm1::ShowHelp() {
  TPlatine& b = *project_->AktPlatine();
  if (b.OneComponentSelected())
    if (auto* c = dynamic_cast<TIOBauteil*>(b.SelectedBauteil())) {
      ShowComponentHelp(*c);
      return;
    }
  ShowHelpTopic(0);
}

void TForm1::ShowInfo() {
  TInfoDlg d(this);
  d.SetPicture(TitlePicture(ProgramFolder));
  d.exec();
}

// ---- compiler and updater -----------------------------------------------------------------------

void TForm1::CompilierenClick() {
  if (compiledMode_) return;
  TCompiler d(*project_, *panel_, this);
  d.Job.OnMainStatus = [this](const std::string& text) {
    status_->setText(ShownQ(files::Readable(text)));
    status_->repaint();
  };
  d.exec();
}

net::FtpServer TForm1::UpdateServer() const {
  net::FtpServer s;
  s.Host = settings_.UpdateServer;
  s.Port = settings_.UpdatePort;
  s.User = settings_.UpdateUser;
  s.Password = settings_.UpdatePassword;
  return s;
}

// The updater with the server and the maker's key of the settings.
static void SetUpUpdater(TIUpdater& d, const std::string& publicKey) {
  d.PublicKey = publicKey;
  d.UpdateFileName = "Kelvanto40(Update).exe";
}

void TForm1::InternetUpdate1Click() {
  if (compiledMode_) return;
  TIUpdater d(UpdateServer(), this);
  d.cb_Auto->show();
  d.cb_Auto->setChecked(settings_.UpdateInfo);
  SetUpUpdater(d, settings_.UpdatePublicKey);
  d.exec();
  settings_.UpdateInfo = d.cb_Auto->isChecked();
}

void TForm1::CheckUpdateAtStart() {
  if (compiledMode_ || !settings_.UpdateInfo || settings_.UpdateServer.empty()) return;
  TIUpdater d(UpdateServer(), this);
  d.cb_Auto->show();
  d.cb_Auto->setChecked(settings_.UpdateInfo);
  SetUpUpdater(d, settings_.UpdatePublicKey);
  if (!d.UpdateAvailable()) return;
  d.B_SucheUpdatesClick();
  d.exec();
  settings_.UpdateInfo = d.cb_Auto->isChecked();
}

void TForm1::SaveCompiledState() {
  if (!compiledMode_) return;
  if (panel_->Options.AutoSave) {
    // Written as a project of the designer would be: the compiled flag must not shape what is
    // stored.
    project_->CompiledMode = false;
    ::CompiledMode = false;
    project_->SaveCompMod(ProgramFolder + "comp.mod");
    project_->CompiledMode = true;
    ::CompiledMode = true;
  }
  WriteHardwareIni(project_->MainPlatine(), files::SettingsDir() + "HARDWARE.INI");
}
