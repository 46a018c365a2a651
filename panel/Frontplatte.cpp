/*
 * Runs the front panel window: it builds the toolbar, scroll area, status bar and tab menu, shows
 * one design at a time and switches between editing and running. Options, tab bar and designs
 * belong to a TPanelDocument that Attach connects; until then doc_ is null. ShowDesign and
 * SetRunMode pass the request to the document, which calls back OnDocShowDesign or OnDocRunMode,
 * and there the window changes itself. runMode_ and the global CompiledMode together decide on
 * border, buttons and keys: editing means that neither is set.
 */
#include "panel/Frontplatte.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QMenu>
#include <QMimeDatabase>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QStyle>
#include <QKeyEvent>
#include <QTabBar>
#include <QWindow>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QDesktopServices>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <sys/stat.h>

#include "core/MainFlags.h"
#include "core/Props.h"
#include "core/Publics.h"
#include "core/RunControl.h"
#include "core/Shipped.h"
#include "core/Translator.h"
#include "panel/FP_Designer.h"
#include "panel/FP_Settings.h"
#include "panel/PanelDocument.h"
#include "panel/VirtualKeys.h"
#include "panel/web/WebLink.h"
#include "panel/dialogs/PanelDlg.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/UiServices.h"
#include "platform/qt/QtUiServices.h"
#include "platform/qt/PickColor.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtStrings.h"
#include "platform/qt/SBEx.h"

std::function<int(TFrontplatte&)> TFrontplatte::PreviewRunner;
std::string TFrontplatte::PrintToFile;

namespace {

std::string T(const std::string& key) { return Translate(key); }

// Virtual key codes as VirtualKeyOf returns them. The function keys are consecutive, so kVkF1 + 8
// is F9.
constexpr std::uint16_t kVkEscape = 27, kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40;
constexpr std::uint16_t kVkF1 = 112;

// When set, it takes the place of the desktop's opener in OpenPanelDocument, after the same
// checks.
std::function<bool(const std::string&)> g_documentOpener;

// The main design fills the visible area, and more when its elements reach further.
class DesignHost : public QWidget {
 public:
  using QWidget::QWidget;
  // Runs after the base class has handled the resize, so the host already has its new size; the
  // window puts FitHost here.
  std::function<void()> OnResize;

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (OnResize) OnResize();
  }
};

QToolButton* Button(QWidget* parent, const char* name, const QString& text, bool checkable = false) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(text);
  b->setCheckable(checkable);
  b->setAutoRaise(true);
  // A click on a button leaves the keyboard focus where it was, for instance in an element being
  // typed into.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

// Answers the questions of loading a settings file with message boxes.
struct BoxPrompts : TSettingsPrompts {
  void Warning(const std::string& caption, const std::string& text) override {
    ui::Ui().MessageBox(caption, text, ui::Buttons::OK, ui::Icon::Warning);
  }
  bool AskYesNo(const std::string& caption, const std::string& text) override {
    return ui::Ui().MessageBox(caption, text, ui::Buttons::YesNo, ui::Icon::Question) == ui::idYes;
  }
  void Information(const std::string& caption, const std::string& text) override {
    ui::Ui().MessageBox(caption, text, ui::Buttons::OK, ui::Icon::Information);
  }
};

// A file of the same name in the program folder wins.
std::string ProgramFolderFirst(const std::string& path) {
  // The lookup uses the last part of the path: for "D:\docs\help.pdf" it is "help.pdf" in the
  // program folder, in any mix of case. Both separators are recognised. Without a match the path
  // comes back unchanged, whether or not the file exists.
  if (path.empty()) return path;
  const size_t slash = path.find_last_of("\\/");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (auto f = files::FindNoCase(ProgramFolder, name)) return *f;
  return path;
}

// The output is set when the result is true and otherwise left alone, so callers test the result
// first. One execute bit of owner, group or others is enough. stat follows links, so a link is
// judged by its target.
bool IsPlainFile(const std::string& native, bool& executable) {
  struct stat st {};
  if (stat(files::OsPath(native).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  executable = (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
  return true;
}

}  // namespace

// ---- documents ----------------------------------------------------------------------------

void SetPanelDocumentOpener(std::function<bool(const std::string&)> opener) { g_documentOpener = std::move(opener); }

// Tests run from cheap to costly: regular file without execute bits, extension, then content.
// False means that a test failed or that the opener itself reported failure.
bool OpenPanelDocument(const std::string& path) {
  if (path.empty()) return false;
  const std::string native = files::NativeSeparators(path);
  bool executable = false;
  if (!IsPlainFile(native, executable) || executable) return false;
  const QString q = ToQ(native);
  static const char* const kExtensions[] = {"htm", "html", "pdf", "txt", "rtf", "png", "jpg", "jpeg", "gif", "bmp"};
  const QString suffix = QFileInfo(q).suffix().toLower();
  // The suffix was made lower case above, so "HELP.PDF" passes.
  if (std::none_of(std::begin(kExtensions), std::end(kExtensions), [&](const char* e) { return suffix == e; }))
    return false;
  // The name and the content must both say document: a program renamed to "help.pdf" is not
  // handed to the desktop.
  QMimeDatabase db;
  // MatchContent leaves the file name out of the decision. inherits accepts subtypes as well,
  // which lets through the many kinds of plain text; SVG is taken out of the image types.
  const QMimeType byContent = db.mimeTypeForFile(q, QMimeDatabase::MatchContent);
  const bool document = byContent.inherits("text/plain") || byContent.inherits("application/pdf") ||
                        byContent.inherits("text/html") || byContent.inherits("text/rtf") ||
                        byContent.inherits("application/rtf") ||
                        (byContent.name().startsWith("image/") && !byContent.inherits("image/svg+xml"));
  // Shell scripts and desktop entries count as subtypes of text/plain in the shared MIME database,
  // so the test above accepts them and they have to be excluded by type here.
  if (!document || byContent.inherits("application/x-executable") || byContent.inherits("application/x-shellscript") ||
      byContent.inherits("application/x-desktop"))
    return false;
  const QString abs = QFileInfo(q).absoluteFilePath();
  if (g_documentOpener) return g_documentOpener(FromPathQ(abs));
  return QDesktopServices::openUrl(QUrl::fromLocalFile(abs));
}

// ---- creation -----------------------------------------------------------------------------

TFrontplatte::TFrontplatte() {
  setObjectName("TFrontplatte");
  setWindowFlag(Qt::Window);
  resize(600, 400);
  // Has to come first: the hidden panel taken over on the next line and the buttons that
  // LocalizeTexts labels are made here.
  BuildControls();
  ::HiddenPanel = HiddenPanelWidget;
  // The grid values are shared by the whole process. 16 agrees with SB_R16, the step button
  // BuildControls checks.
  GridStep = 16;
  GridVisible = false;
  GridColor = 8421504;
  LocalizeTexts();
  WindowHints = true;
  setAutoFillBackground(true);
  HintBox = new THintBox(this);
  HintBox->hide();
  // A filter on the application sees a key before the focused control gets it, which is how the
  // window previews keys. It also sees the keys of other windows, and eventFilter sorts those out.
  qApp->installEventFilter(this);
  SetPanelService(this);
}

TFrontplatte::~TFrontplatte() {
  qApp->removeEventFilter(this);
  // Another panel window may have registered itself since. The two globals are cleared just when
  // they still point to this one.
  if (&PanelService() == this) SetPanelService(nullptr);
  if (::HiddenPanel == HiddenPanelWidget) ::HiddenPanel = nullptr;
  // The document went before the window (it holds the tab bar and the designs shown here).
}

void TFrontplatte::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  NewToolPanel = new QWidget(this);
  NewToolPanel->setObjectName("NewToolPanel");
  NewToolPanel->setFixedHeight(25);
  NewToolPanel->setMouseTracking(true);
  NewToolPanel->installEventFilter(this);
  auto* top = new QHBoxLayout(NewToolPanel);
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(0);
  top->addStretch(1);  // the tab bar goes first once a document is attached
  Splitter1 = new QWidget(NewToolPanel);
  Splitter1->setObjectName("Splitter1");
  Splitter1->setFixedWidth(2);
  Splitter1->setEnabled(false);
  top->addWidget(Splitter1);
  ToolBar1 = new QWidget(NewToolPanel);
  ToolBar1->setObjectName("ToolBar1");
  auto* tb = new QHBoxLayout(ToolBar1);
  tb->setContentsMargins(0, 0, 0, 0);
  tb->setSpacing(0);
  const QStyle* st = style();
  auto tool = [&](const char* name, QStyle::StandardPixmap icon, const QString& text, auto handler) {
    QToolButton* b = Button(ToolBar1, name, text);
    // SP_CustomBase stands for "no standard icon". The print button uses it and gets its icon from
    // the desktop theme below, with the file icon as fallback.
    if (icon != QStyle::SP_CustomBase) b->setIcon(st->standardIcon(icon));
    tb->addWidget(b);
    connect(b, &QToolButton::clicked, this, handler);
    return b;
  };
  OpenBtn = tool("OpenBtn", QStyle::SP_DialogOpenButton, "", [this] { OpenBtnClick(); });
  SaveBtn = tool("SaveBtn", QStyle::SP_DialogSaveButton, "", [this] { SaveBtnClick(); });
  PrintBtn = tool("PrintBtn", QStyle::SP_CustomBase, "", [this] { PrintBtnClick(); });
  PrintBtn->setIcon(QIcon::fromTheme("document-print", st->standardIcon(QStyle::SP_FileIcon)));
  CopyBtn = tool("CopyBtn", QStyle::SP_FileDialogContentsView, "", [this] { CopyBtnClick(); });
  InternalBtn = tool("InternalBtn", QStyle::SP_ComputerIcon, "", [this] { InternalBtnClick(); });
  HWBtn = tool("HWBtn", QStyle::SP_DriveHDIcon, "", [this] { HWBtnClick(); });
  DlgBtn = tool("DlgBtn", QStyle::SP_FileDialogDetailedView, "", [this] { DlgBtnClick(); });
  HintBtn = tool("HintBtn", QStyle::SP_MessageBoxInformation, "", [this] { HintBtnClick(); });
  HintBtn->setCheckable(true);
  HelpBtn = tool("HelpBtn", QStyle::SP_DialogHelpButton, "", [this] { HelpBtnClick(); });
  top->addWidget(ToolBar1);
  layout->addWidget(NewToolPanel);

  ScrollBox = new TScrollBoxEx(this);
  ScrollBox->setObjectName("ScrollBox");
  ScrollBox->setFrameShape(QFrame::NoFrame);
  // The scroll area stretches the host to its viewport but not below the host's minimum size,
  // which OnDocShowDesign sets from the elements. A smaller viewport then gets scroll bars.
  ScrollBox->setWidgetResizable(true);
  auto* host = new DesignHost();
  host->setObjectName("DesignHost");
  host->OnResize = [this] { FitHost(); };
  host_ = host;
  ScrollBox->setWidget(host_);
  layout->addWidget(ScrollBox, 1);

  Statusbar = new QWidget(this);
  Statusbar->setObjectName("Statusbar");
  Statusbar->setFixedHeight(24);
  Statusbar->setMouseTracking(true);
  Statusbar->installEventFilter(this);
  auto* sb = new QHBoxLayout(Statusbar);
  sb->setContentsMargins(2, 0, 2, 0);
  sb->setSpacing(1);
  SB_Raster = Button(Statusbar, "SB_Raster", "Raster", true);
  // Checked before the signal is connected: SetGridSnapping works on the step buttons, which are
  // not made until the loop below.
  SB_Raster->setChecked(true);
  sb->addWidget(SB_Raster);
  connect(SB_Raster, &QToolButton::toggled, this, [this](bool on) { SetGridSnapping(on); });
  // The loop fills the members through their addresses; steps and tags must list the same order.
  QToolButton** steps[4] = {&SB_R4, &SB_R8, &SB_R16, &SB_R32};
  const int tags[4] = {4, 8, 16, 32};
  for (int i = 0; i < 4; ++i) {
    const std::string name = "SB_R" + std::to_string(tags[i]);
    QToolButton* b = Button(Statusbar, name.c_str(), QString::number(tags[i]), true);
    // Makes the step buttons exclude one another. Buttons without this flag, such as SB_Raster on
    // the same parent, are not drawn into the group.
    b->setAutoExclusive(true);
    *steps[i] = b;
    sb->addWidget(b);
    const int tag = tags[i];
    connect(b, &QToolButton::clicked, this, [this, tag] { SetGridStepButton(tag); });
  }
  // setChecked does not emit clicked, so this marks the button without calling SetGridStepButton;
  // the constructor sets the matching GridStep.
  SB_R16->setChecked(true);
  SB_ZeichneRaster = Button(Statusbar, "SB_ZeichneRaster", "V", true);
  sb->addWidget(SB_ZeichneRaster);
  connect(SB_ZeichneRaster, &QToolButton::toggled, this, [this](bool on) { SetGridShown(on); });
  GridColorBtn = Button(Statusbar, "GridColorBtn", "");
  sb->addWidget(GridColorBtn);
  connect(GridColorBtn, &QToolButton::clicked, this, [this] { PickGridColor(); });
  sb->addSpacing(8);
  // The tag is the direction Nudge switches on: 1 left, 2 up, 3 down, 4 right. It is not the order
  // in which the keys are numbered.
  auto arrow = [&](const char* name, Qt::ArrowType a, int tag) {
    QToolButton* b = Button(Statusbar, name, "");
    b->setArrowType(a);
    sb->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, tag] { Nudge(tag); });
    return b;
  };
  SB_Left = arrow("SB_Left", Qt::LeftArrow, 1);
  SB_Up = arrow("SB_Up", Qt::UpArrow, 2);
  SB_Down = arrow("SB_Down", Qt::DownArrow, 3);
  SB_Right = arrow("SB_Right", Qt::RightArrow, 4);
  sb->addSpacing(8);
  // The tag goes unchanged through Align to TDesign::AlignSelection, so the numbers 0 to 5 must
  // keep the meaning they have there.
  auto align = [&](const char* name, const char* glyph, int tag) {
    QToolButton* b = Button(Statusbar, name, QString::fromUtf8(glyph));
    sb->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, tag] { Align(tag); });
    return b;
  };
  ar_Links_Btn = align("ar_Links_Btn", "\u258F", 0);
  ar_Rechts_Btn = align("ar_Rechts_Btn", "\u2595", 1);
  ar_Oben_Btn = align("ar_Oben_Btn", "\u2594", 2);
  ar_Unten_Btn = align("ar_Unten_Btn", "\u2581", 3);
  SpeedButton3 = align("SpeedButton3", "\u2503", 4);
  SpeedButton4 = align("SpeedButton4", "\u2501", 5);
  sb->addStretch(1);
  layout->addWidget(Statusbar);
  UpdateGridColorButton();

  // The parking place of the elements of panels that are not shown.
  HiddenPanelWidget = new QWidget(this);
  HiddenPanelWidget->setObjectName("HiddenPanel");
  HiddenPanelWidget->setGeometry(-4000, -4000, 10, 10);
  HiddenPanelWidget->hide();

  fpopup_ = new QMenu(this);
  Umbenennen = fpopup_->addAction("Eigenschaften...");
  fpopup_->addSeparator();
  Nachlinks1 = fpopup_->addAction("Nach links setzen");
  Nachrechts1 = fpopup_->addAction("Nach rechts setzen");
  fpopup_->addSeparator();
  NeueFrontplatte1 = fpopup_->addAction(ToQ("Neue Frontplatte hinzufügen"_a));
  fpopup_->addSeparator();
  Lschen1 = fpopup_->addAction(ToQ("Frontplatte löschen"_a));
  connect(Umbenennen, &QAction::triggered, this, [this] { UmbenennenClick(); });
  connect(Nachlinks1, &QAction::triggered, this, [this] { Nachlinks1Click(); });
  connect(Nachrechts1, &QAction::triggered, this, [this] { Nachrechts1Click(); });
  connect(NeueFrontplatte1, &QAction::triggered, this, [this] { NeueFrontplatte1Click(); });
  connect(Lschen1, &QAction::triggered, this, [this] { Lschen1Click(); });
  connect(fpopup_, &QMenu::aboutToShow, this, [this] { FPopupPopup(); });

  Timer1 = new QTimer(this);
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  Timer1->start();
}

void TFrontplatte::LocalizeTexts() {
  // This replaces whatever title is shown by the default one. changeEvent therefore saves the
  // title before a language change and puts it back afterwards.
  const std::string title = ByLanguage("Frontplatte", "Front panel", "Panneau de contr\xF4le");
  setWindowTitle(ToQ(title));
  auto tip = [](QWidget* w, const std::string& t) { w->setToolTip(ToQ(t)); };
  tip(OpenBtn, ByLanguage("Einstellungen laden... (F3)", "Load setting... F3", "Charger r\xE9glages... F3"));
  tip(SaveBtn, ByLanguage("Einstellungen speichern... (F2)", "Save setting... F2", "Sauvegarder r\xE9glages... F2"));
  tip(PrintBtn, ByLanguage("Frontplatte drucken... (F5)", "Print front panel... F5",
                           "Imprimer panneau de contr\xF4le... F5"));
  tip(CopyBtn, ByLanguage("Frontplatte in Zwischenablage kopieren (F4)", "Copy front panel to clipboard F4",
                          "Copier panneau de contr\xF4le dans presse-papiers F4"));
  tip(HintBtn, ByLanguage("Hinweistexte ein-/ausschalten (F8)", "Hints on/off F8", "Commentaires on/off F8"));
  tip(HelpBtn, ByLanguage("Hilfedokument anzeigen... (F1)", "Show help document... F1",
                          "Montrer document d'aide... F1"));
  tip(InternalBtn, T("Konfiguration") + ": " + T("Anwendung") + "...");
  tip(HWBtn, T("Konfiguration") + ": " + T("Hardware") + "... F6");
  tip(DlgBtn, T("Konfiguration") + ": " + T("Frontplatte") + "... F7");
  SB_Raster->setText(ToQ(ByLanguage("Raster", "Grid", "Grille")));
  tip(SB_Raster, ByLanguage("Rasterfang ein/aus", "Capture on/off", "Capture on/off"));
  for (auto [b, n] : {std::pair{SB_R4, 4}, {SB_R8, 8}, {SB_R16, 16}, {SB_R32, 32}}) {
    const std::string num = std::to_string(n);
    tip(b, LanguageIndex == 1   ? "Grid: " + num + " pixels"
           : LanguageIndex == 2 ? "Grille: " + num + " pixels"
                                : "Raster: " + num + " Pixel");
  }
  tip(SB_ZeichneRaster, ByLanguage("Raster einblenden", "Show grid", "Montrer grille"));
  tip(SB_Left, ByLanguage("Nach links verschieben", "Move left", "D\xE9placer \xE0 gauche"));
  tip(SB_Right, ByLanguage("Nach rechts verschieben", "Move right", "D\xE9placer \xE0 droite"));
  tip(SB_Up, ByLanguage("Nach oben verschieben", "Move up", "D\xE9placer en haut"));
  tip(SB_Down, ByLanguage("Nach unten verschieben", "Move down", "D\xE9placer en bas"));
  tip(ar_Links_Btn, ByLanguage("Links ausrichten", "Adjust left", "Ajuster \xE0 gauche"));
  tip(ar_Rechts_Btn, ByLanguage("Rechts ausrichten", "Adjust right", "Ajuster \xE0 droite"));
  tip(ar_Oben_Btn, ByLanguage("Oben ausrichten", "Adjust top", "Ajuster en haut"));
  tip(ar_Unten_Btn, ByLanguage("Unten ausrichten", "Adjust bottom", "Ajuster en bas"));
  tip(SpeedButton3, ByLanguage("Mittig ausrichten", "Adjust center", "Ajuster au centre"));
  tip(SpeedButton4, ByLanguage("Mittig ausrichten", "Adjust center", "Ajuster au centre"));
  tip(GridColorBtn, ByLanguage("Rasterfarbe", "Grid colour", "Couleur grille"));
  if (LanguageIndex == 1 || LanguageIndex == 2) Umbenennen->setText(ToQ(T("Eigenschaften") + "..."));
  Nachlinks1->setText(ToQ(ByLanguage("Nach links setzen", "Move left", "D\xE9placer \xE0 gauche")));
  Nachrechts1->setText(ToQ(ByLanguage("Nach rechts setzen", "Move right", "D\xE9placer \xE0 droite")));
  NeueFrontplatte1->setText(ToQ(ByLanguage("Neue Frontplatte hinzuf\xFCgen", "Add new front panel",
                                           "Ajouter nouveau panneau de contr\xF4le")));
  Lschen1->setText(ToQ(ByLanguage("Frontplatte l\xF6schen", "Remove front panel", "Enlever panneau decontr\xF4le")));
}

void TFrontplatte::Attach(TPanelDocument& doc) {
  // Joins the window to its document in a fixed order: tab bar, callbacks, then mode and design.
  // The callbacks have to be in place before SetRunMode and ShowDesign at the end, since those two
  // reach the window through them.
  doc_ = &doc;
  TDesign* main = doc.MainDesign();
  main->PanelMoveAllowed = true;
  main->TabChangeHandler = [this] { TabControl1Change(); };
  QTabBar* tabs = doc.TabBar();
  tabs->setParent(NewToolPanel);
  tabs->setDrawBase(false);
  tabs->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* top = static_cast<QHBoxLayout*>(NewToolPanel->layout());
  // Position 0 puts the tabs to the left of the stretch that BuildControls added, so the toolbar
  // stays at the right edge.
  top->insertWidget(0, tabs);
  connect(tabs, &QTabBar::currentChanged, this, [this](int) { TabControl1Change(); });
  connect(tabs, &QTabBar::customContextMenuRequested, this, [this](const QPoint& p) {
    // The tab menu changes the project's panels, so it opens while editing and at no other time.
    if (!runMode_ && !::CompiledMode) fpopup_->exec(doc_->TabBar()->mapToGlobal(p));
  });
  doc.OnShowDesign = [this](TDesign* d) { OnDocShowDesign(d); };
  doc.OnOptionsRead = [this] { OnDocOptionsRead(); };
  doc.OnRunMode = [this](bool run) { OnDocRunMode(run); };
  // The tab bar shows when there is a choice, that is with two panels or more, and the main design
  // is on view. A nested design has no tabs of its own.
  doc.OnTabChanged = [this] {
    if (doc_) doc_->TabBar()->setVisible(doc_->PanelCount() > 1 && ActiveDesign() == MainDesign());
  };
  // Has to be called before options are written, as SaveBtnClick does; until then Options holds
  // the placement of the last read or write.
  doc.OnWriteWindow = [this] {
    // The bounds the window really has (its normal bounds while it is maximised).
    TPanelOptions& o = doc_->Options;
    const QRect g = (isMaximized() || isFullScreen()) ? normalGeometry() : geometry();
    o.Bounds = {g.x(), g.y(), g.width(), g.height()};
    // Minimised is tested first and wins over maximised. Full screen is stored as maximised.
    o.WindowState = isMinimized() ? wsMinimized : (isMaximized() || isFullScreen()) ? wsMaximized : wsNormal;
  };
  // Gives ApplyWindowMode a place to restore before any file has been read; the call to SetRunMode
  // below already uses it.
  doc.Options.EditBounds = {x(), y(), width(), height()};
  // Edit mode applied once, as after creation.
  runMode_ = true;
  SetRunMode(false);
  ShowDesign(main);
}

TDesign* TFrontplatte::MainDesign() const { return doc_ ? doc_->MainDesign() : nullptr; }
TDesign* TFrontplatte::ActiveDesign() const { return doc_ ? doc_->ActiveDesign() : nullptr; }
QTabBar* TFrontplatte::TabControl1() const { return doc_ ? doc_->TabBar() : nullptr; }

// ---- the shown design -------------------------------------------------------------------------

void TFrontplatte::FitHost() {
  TDesign* d = ActiveDesign();
  // A design that is not in the host has its own place in another design, and its geometry must
  // not be changed.
  if (!d || d->parentWidget() != host_) return;
  // In a full-screen run the main design is sized to the screen by ApplyWindowMode or
  // OnDocShowDesign; fitting it to the host would undo that.
  if (doc_->Options.FullScreen && d == MainDesign() && (runMode_ || ::CompiledMode)) return;
  d->setGeometry(host_->rect());
}

void TFrontplatte::ShowDesign(TDesign* d) {
  if (!doc_) return;
  doc_->ShowDesign(d);  // the document calls back OnDocShowDesign
}

namespace {
// Visits a nested design before the designs inside it. d itself is not visited, so callers that
// mean it too handle it separately.
void ForNested(TDesign* d, const std::function<void(TDesign*)>& f) {
  for (TFP_Element* e : d->Elements())
    if (auto* n = qobject_cast<TDesign*>(e)) {
      f(n);
      ForNested(n, f);
    }
}
}  // namespace

// Brings one design into the scroll area. Enabled states come first, then the design shown before
// goes home, the new one moves in, and title, tabs and scroll range follow. Null stands for the
// main design.
void TFrontplatte::OnDocShowDesign(TDesign* d) {
  TDesign* main = MainDesign();
  if (!d) d = main;
  if (::CompiledMode) {
    ForNested(main, [](TDesign* n) { n->setEnabled(false); });
    main->setEnabled(false);
  }
  // Walks up from d and enables the designs around it, stopping at the main design or at the first
  // parent that is no design. In a compiled program they were just disabled, and Qt keeps a child
  // disabled for as long as its parent is.
  for (QWidget* p = d; p; p = p->parentWidget()) {
    auto* pd = qobject_cast<TDesign*>(p);
    if (!pd || pd == main) break;
    pd->setEnabled(true);
  }
  for (TFP_Element* e : d->Elements())
    if (auto* n = qobject_cast<TDesign*>(e)) {
      // A design nested in the shown one takes input in a run and is disabled while it is edited.
      // An empty one is marked as not visible.
      n->setEnabled(!n->IsEditing());
      n->SetIsVisible(!TDesign::IsDesignEmpty(n));
    }
  d->setEnabled(true);
  d->SetIsVisible(true);
  // parked_ is the design now on loan to the host; parkedParent_ and parkedBounds_ say where it
  // came from. Before another is shown, it goes back to that parent at its old position. If the
  // parent no longer exists, it stays in the host.
  if (parked_ && parked_ != d) {
    TDesign* old = parked_;
    old->Deselect(-1);
    old->RenumberZOrder();
    old->RestoreZOrder();
    old->setParent(parkedParent_ ? parkedParent_.data() : host_);
    old->setGeometry(parkedBounds_);
    old->show();
  }
  // Home and bounds must be noted before setParent below changes them. When d is shown a second
  // time the note has to stay: its parent is the host by then, and the way back would be lost.
  if (parked_ != d) {
    parked_ = d;
    parkedParent_ = d->parentWidget();
    parkedBounds_ = d->geometry();
  }
  // setParent hides a widget, hence the show that follows.
  if (d->parentWidget() != host_) d->setParent(host_);
  d->show();
  d->raise();
  if (doc_->Options.FullScreen && d == main && (runMode_ || ::CompiledMode)) {
    const QRect screen = this->screen() ? this->screen()->geometry() : QRect(0, 0, 800, 600);
    // The same size as in ApplyWindowMode, since either of the two may be the last to place the
    // design.
    d->setGeometry(0, 0, screen.width(), screen.height() - 2);
  } else {
    d->setGeometry(host_->rect());
  }
  d->RestoreZOrder();
  if (d == main) {
    main->PropertiesHandler = [this] { SetupBtnClick(); };
    setWindowTitle(ToQ(doc_->Options.ShownTitle()));
  } else {
    std::string name = d->ElementName;
    // The cast to unsigned char is needed because toupper is undefined for negative values, and
    // letters beyond ASCII may be negative in a char.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    setWindowTitle(ToQ(name));
    // Selects the tab of the panel the nested design lies on. With signals on, this would call
    // TabControl1Change and send the document round again.
    const QSignalBlocker block(doc_->TabBar());
    doc_->TabBar()->setCurrentIndex(d->FrontplattenNR());
  }
  NewToolPanel->setVisible(d == main);
  // Room for every element of the shown design; the scroll box scrolls to the rest.
  int w = 0, h = 0;
  // The far edge of the outermost element plus a margin of 8: one at x = 500 with a width of 120
  // asks for 628. Without elements the minimum is 0 and the host just fills the view.
  for (TFP_Element* e : d->Elements()) {
    w = std::max(w, e->x() + e->width() + 8);
    h = std::max(h, e->y() + e->height() + 8);
  }
  host_->setMinimumSize(w, h);
  doc_->TabBar()->setVisible(doc_->PanelCount() > 1 && d == main);
  // The tab change, without going through the document again while it is showing a design.
  const int i = std::max(doc_->TabBar()->currentIndex(), 0);
  d->Deselect(-1);
  d->SetAktiveFrontplatte(i);
  d->RefreshTransparent();
}

// Passes the mode on to d and the designs at any depth below it. The nested ones are also disabled
// while editing; the enabled state of d is left to OnDocShowDesign.
void TFrontplatte::SetDesignEditing(bool editing, TDesign* d) {
  d->SetIsEditing(editing);
  ForNested(d, [editing](TDesign* n) {
    n->SetIsEditing(editing);
    n->setEnabled(!editing);
  });
}

// ---- modes --------------------------------------------------------------------------------

void TFrontplatte::SetRunMode(bool run) {
  // Without a document there is nothing to lay out yet, so just the flag is kept.
  if (!doc_) {
    runMode_ = run;
    return;
  }
  doc_->SetRunMode(run);  // the document calls back OnDocRunMode
}

void TFrontplatte::OnDocRunMode(bool run) {
  if (!run) RepaintAfterEditing = true;
  // An element's hint is the editing's: the run shows none, and the element may be elsewhere
  // once the run is over.
  HintBox->hide();
  // Set before ApplyWindowMode, which reads it for border, buttons and placement.
  runMode_ = run;
  ApplyWindowMode();
  if (TDesign* d = ActiveDesign()) d->RefreshTransparent();
  doc_->TabBar()->setContextMenuPolicy((!run && !::CompiledMode) ? Qt::CustomContextMenu : Qt::NoContextMenu);
}

// Later tests overrule earlier ones, so the order is the priority. Editing with ToolTitel gives
// SizeToolWin even without Skalierbar; a run with both FullScreen and ToolTitel gives None;
// editing ignores FullScreen. A compiled program that is not running stays Single unless ToolTitel
// or FullScreen is set.
TPanelBorder TFrontplatte::ComputeBorderStyle() const {
  const TPanelOptions& o = doc_->Options;
  const bool R = runMode_, C = ::CompiledMode, E = !R && !C;
  TPanelBorder b = TPanelBorder::Single;
  if (E || (R && o.Skalierbar)) b = TPanelBorder::Sizeable;
  if (o.ToolTitel && (o.Skalierbar || E)) b = TPanelBorder::SizeToolWin;
  if (o.ToolTitel && !o.Skalierbar && (R || C)) b = TPanelBorder::ToolWindow;
  if (o.FullScreen && (R || C)) b = TPanelBorder::None;
  return b;
}

// Brings border, placement, buttons, status bar and the shown design in line with the options and
// the mode. Repeated calls are expected: OnDocOptionsRead and the options dialog run it again
// through SetRunMode with the mode unchanged.
void TFrontplatte::ApplyWindowMode() {
  if (!doc_) return;
  TPanelOptions& o = doc_->Options;
  const bool E = !runMode_ && !::CompiledMode;
  // Noted before the flags change, because setWindowFlags hides the window and applyBorder has to
  // know whether to show it again.
  const bool wasVisible = isVisible();
  auto applyBorder = [&](TPanelBorder b) {
    border_ = b;
    // Owned by the designer's main window it is a tool window of it: the window system keeps
    // it in front of the main window. Alone (a compiled program) it is a window of its own.
    Qt::WindowFlags f = parentWidget() ? Qt::Tool : Qt::Window;
    switch (b) {
      case TPanelBorder::None: f |= Qt::FramelessWindowHint; break;
      case TPanelBorder::ToolWindow:
      case TPanelBorder::SizeToolWin: f |= Qt::Tool; break;
      case TPanelBorder::Single: f |= Qt::MSWindowsFixedSizeDialogHint; break;
      case TPanelBorder::Sizeable: break;
    }
    // A window the main window owns is minimised with it: a window manager minimises the whole
    // group of a window it is asked to minimise, so a minimise button of its own would take the
    // main window (and the board with it) off the screen too.
    if ((o.Skalierbar && !o.FullScreen) || E)
      f |= (parentWidget() ? Qt::WindowFlags() : Qt::WindowMinimizeButtonHint) | Qt::WindowMaximizeButtonHint |
           Qt::WindowCloseButtonHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    // A window that names none of its buttons is offered every one by the window manager, the
    // minimise button too: so the owned panel names those it has, in run mode as well.
    else if (parentWidget() && b != TPanelBorder::None)
      f |= Qt::WindowCloseButtonHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    // With equal flags the window is left alone and does not flicker.
    if (windowFlags() == f) return;
    if (QWindow* native = windowHandle(); native && isVisible() && (windowFlags() & Qt::WindowType_Mask) ==
                                                                      (f & Qt::WindowType_Mask)) {
      // A window on the screen takes its new border as it stands. setWindowFlags would hide it
      // and show it again: the window manager then withdraws it and is asked to map it in the
      // same moment, and a window it leaves withdrawn stays off the screen for the whole run
      // while the toolkit counts it as shown (so show() from the Window menu does nothing).
      overrideWindowFlags(f);
      native->setFlags(f);
      return;
    }
    // Changing the flags of a hidden window makes a new native window; its client area goes
    // back where it was, so the window does not wander by the height of its title bar.
    const QRect client = geometry();
    setWindowFlags(f);
    Place(client);
    if (wasVisible) show();
  };
  // Editing, or the way back from full screen: border_ still holds the border of the last call
  // here. The window returns to its normal state and then to the edit bounds. With AutoSave it
  // stays where it is.
  if ((!o.FullScreen && border_ == TPanelBorder::None) || E) {
    applyBorder(ComputeBorderStyle());
    setWindowState(Qt::WindowNoState);
    if (!o.AutoSave) Place({o.EditBounds.Left, o.EditBounds.Top, o.EditBounds.Width, o.EditBounds.Height});
  }
  // Serves the cases the branch above leaves out; after that branch the flags agree and the call
  // has nothing to change.
  applyBorder(ComputeBorderStyle());
  if (border_ == TPanelBorder::None) {
    // Without a window manager a maximised window keeps its size; the screen is what it fills.
    const QRect screen = this->screen() ? this->screen()->geometry() : QRect(0, 0, 800, 600);
    Place(screen);
    setWindowState(Qt::WindowMaximized);
  }
  ToolBar1->setVisible(true);
  // Load, save and hint switch belong to a run and are hidden while editing. The other buttons are
  // shown for editing whatever their option says, and otherwise follow it.
  ShowToolBtn(OpenBtn, o.ShowOpenBtn && runMode_);
  ShowToolBtn(SaveBtn, o.ShowSaveBtn && runMode_);
  ShowToolBtn(HintBtn, o.ShowHintBtn && runMode_);
  ShowToolBtn(DlgBtn, o.ShowDlgBtn || E);
  ShowToolBtn(HelpBtn, o.ShowHelpBtn || E);
  ShowToolBtn(HWBtn, o.ShowHWBtn || E);
  ShowToolBtn(PrintBtn, o.ShowPrintBtn || E);
  ShowToolBtn(CopyBtn, o.ShowCopyBtn || E);
  ShowToolBtn(InternalBtn, o.ShowInternalBtn || E);
  Statusbar->setVisible(E);
  SetDesignEditing(E, MainDesign());
  MainDesign()->move(MainDesign()->x(), 0);
  // ToolbarInUse looks at the hidden flags of the buttons, so this has to follow the ShowToolBtn
  // calls.
  Splitter1->setVisible(ToolbarInUse());
  if (TDesign* d = ActiveDesign(); d && d->parentWidget() == host_) {
    if (o.FullScreen && d == MainDesign() && !E) {
      const QRect screen = this->screen() ? this->screen()->geometry() : QRect(0, 0, 800, 600);
      d->setGeometry(0, 0, screen.width(), screen.height() - 2);
    } else {
      d->setGeometry(host_->rect());
    }
  }
}

void TFrontplatte::ShowToolBtn(QToolButton* b, bool visible) { b->setVisible(visible); }

bool TFrontplatte::ToolbarInUse() const {
  if (!runMode_ || ActiveDesign() != MainDesign()) return false;
  // isHidden reads the button's own flag. isVisible would also be false while the window itself is
  // not on the screen, and this is asked before the first show as well.
  return !SaveBtn->isHidden() || !OpenBtn->isHidden() || (doc_ && !doc_->TabBar()->isHidden()) ||
         !HelpBtn->isHidden() || !DlgBtn->isHidden() || !PrintBtn->isHidden() || !CopyBtn->isHidden() ||
         !HWBtn->isHidden();
}

void TFrontplatte::StoreEditBounds() {
  if (!doc_) return;
  const QRect g = geometry();
  doc_->Options.EditBounds = {g.x(), g.y(), g.width(), g.height()};
}

void TFrontplatte::Place(const QRect& r) {
  // Marks the change as the program's own in two ways: placing_ covers move and resize events that
  // arrive during setGeometry, and placed_ lets NotePlacement recognise later ones by their
  // geometry.
  placing_ = true;
  setGeometry(r);
  placing_ = false;
  // The window may take another size than asked (its smallest): that too is the program's.
  placed_ = geometry();
}

// A change the program did not ask for, of a window in its normal state, is the user's: a
// window manager's answer to a placement arrives later, but at the place that was asked for.
void TFrontplatte::NotePlacement() {
  if (placing_ || !doc_ || !isVisible() || windowState() != Qt::WindowNoState) return;
  // If Place set 100, 100 and the window manager confirms it later, the geometries agree and
  // nothing is noted. Dragged to 140, 100 they differ, and the placement counts as the user's.
  if (geometry() != placed_) doc_->PlacedByUser = true;
}

void TFrontplatte::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  NotePlacement();
}

// Applies options that were just read, from a project or by OpenBtnClick from a settings file.
// Bounds are set before the window state, so that a maximised window has normal bounds to return
// to.
void TFrontplatte::OnDocOptionsRead() {
  const TPanelOptions& o = doc_->Options;
  // Without a usable width and height the window keeps its place.
  if (o.Bounds.Width > 0 && o.Bounds.Height > 0) Place({o.Bounds.Left, o.Bounds.Top, o.Bounds.Width, o.Bounds.Height});
  setWindowState(o.WindowState == wsMaximized   ? Qt::WindowMaximized
                 : o.WindowState == wsMinimized ? Qt::WindowMinimized
                                                : Qt::WindowNoState);
  HintBtn->setChecked(o.ShowHints);
  WindowHints = o.ShowHints;
  SetIconFile(o.IconFile);
  setWindowTitle(ToQ(o.ShownTitle()));
  TabControl1Change();
  // Asks for the mode the window is in already, to have border and buttons rebuilt from the new
  // options.
  SetRunMode(runMode_);
}

// ---- tabs ---------------------------------------------------------------------------------

void TFrontplatte::TabControl1Change() {
  if (doc_) doc_->TabChanged();
}

void TFrontplatte::CheckeFrontplattenNummern() {
  if (doc_) doc_->CheckeFrontplattenNummern();
}

void TFrontplatte::ClearElements() {
  if (doc_) doc_->ClearElements();
}

// Adds a panel after the last one, moves the selected elements to it and makes it current. Signals
// are blocked, so the document hears of it once, through the call at the end, when tabs and
// elements agree again.
void TFrontplatte::NeueFrontplatte1Click() {
  QTabBar* tabs = TabControl1();
  TDesign* main = MainDesign();
  {
    const QSignalBlocker block(tabs);
    tabs->addTab(ToQ(main->NewPanelCaption()));
    main->MoveSelectionToPanel(tabs->count() - 1);
    tabs->setCurrentIndex(tabs->count() - 1);
  }
  TabControl1Change();
}

void TFrontplatte::Lschen1Click() {
  QTabBar* tabs = TabControl1();
  TDesign* main = MainDesign();
  const int cur = tabs->currentIndex();
  // One element on the panel is enough to refuse the removal.
  for (TFP_Element* e : main->Elements())
    if (e->FrontplattenNR() == cur) {
      ui::Ui().MessageBox(ByLanguage("Frontplatte l\xF6schen", "Delete front panel", "Effacer panneau de contr\xF4le"),
                          ByLanguage("Es k\xF6nnen nur leere Frontplatten gel\xF6scht werden!",
                                     "Only empty front panels can be deleted!",
                                     "Seuls les panneaux de contr\xF4le vides peuvent \xEAtre effac\xE9s !"),
                          ui::Buttons::OK, ui::Icon::None);
      return;
    }
  if (tabs->count() <= 1) return;  // the one panel a project always has stays
  {
    const QSignalBlocker block(tabs);
    tabs->removeTab(cur);
    // Panel numbers are tab positions, so the ones behind the gap move down. With panel 1 of 0 to
    // 3 removed, elements on 2 and 3 go to 1 and 2.
    for (TFP_Element* e : main->Elements())
      if (e->FrontplattenNR() > cur) e->SetFrontplattenNR(e->FrontplattenNR() - 1);
    // The panel that moved up becomes current. If the last was removed, the new last one does:
    // from 3 of 0 to 3 to 2.
    tabs->setCurrentIndex(std::min(cur, tabs->count() - 1));
  }
  TabControl1Change();
}

// Exchanges two panels by swapping the numbers of their elements and the texts of their tabs. b
// becomes current, so the view follows the panel the user moved. Both must be valid positions,
// which the two callers check.
void TFrontplatte::SwapPanels(int a, int b) {
  QTabBar* tabs = TabControl1();
  for (TFP_Element* e : MainDesign()->Elements()) {
    // The else is essential: an element just moved from a to b would otherwise match b and be sent
    // back.
    if (e->FrontplattenNR() == a) e->SetFrontplattenNR(b);
    else if (e->FrontplattenNR() == b) e->SetFrontplattenNR(a);
  }
  {
    const QSignalBlocker block(tabs);
    const QString ta = tabs->tabText(a), tb = tabs->tabText(b);
    tabs->setTabText(a, tb);
    tabs->setTabText(b, ta);
    tabs->setCurrentIndex(b);
  }
  TabControl1Change();
}

void TFrontplatte::Nachlinks1Click() {
  const int i = TabControl1()->currentIndex();
  if (i > 0) SwapPanels(i, i - 1);
}

void TFrontplatte::Nachrechts1Click() {
  const int i = TabControl1()->currentIndex();
  if (i >= 0 && i < TabControl1()->count() - 1) SwapPanels(i, i + 1);
}

void TFrontplatte::FPopupPopup() {
  const int i = TabControl1()->currentIndex();
  // The same limits that Nachlinks1Click and Nachrechts1Click test: the first panel cannot go
  // left, the last not right.
  Nachlinks1->setEnabled(i > 0);
  Nachrechts1->setEnabled(i < TabControl1()->count() - 1);
}

// ---- status bar -----------------------------------------------------------------------------

void TFrontplatte::RepaintForGrid() {
  if (TDesign* d = ActiveDesign()) {
    d->update();
    for (TSizer* s : d->Sizers()) s->update();
    // Transparent elements draw a stored picture of their background (see PaintElementBase), so a
    // changed grid would not show through them until that picture is renewed.
    d->RefreshTransparent();
  }
}

void TFrontplatte::SetGridStepButton(int step) {
  if (!SB_Raster->isChecked()) return;
  GridStep = step;
  RepaintForGrid();
}

void TFrontplatte::SetGridSnapping(bool on) {
  // With snapping off GridStep is 1 and the step buttons are disabled but keep their check mark.
  // Switching on takes the step from the checked one: with SB_R8 checked the step goes from 8 to 1
  // and back to 8.
  for (QToolButton* b : {SB_R4, SB_R8, SB_R16, SB_R32, SB_ZeichneRaster}) b->setEnabled(on);
  if (on) {
    for (auto [b, n] : {std::pair{SB_R4, 4}, {SB_R8, 8}, {SB_R16, 16}, {SB_R32, 32}})
      if (b->isChecked()) GridStep = n;
  } else {
    GridStep = 1;
  }
  RepaintForGrid();
}

void TFrontplatte::SetGridShown(bool on) {
  GridVisible = on;
  RepaintForGrid();
}

void TFrontplatte::UpdateGridColorButton() {
  QPixmap p(12, 12);
  p.fill(TColorToQColor(GridColor));
  GridColorBtn->setIcon(QIcon(p));
}

void TFrontplatte::PickGridColor() {
  GridColor = PickColor(GridColor);
  UpdateGridColorButton();
  RepaintForGrid();
}

void TFrontplatte::Nudge(int tag) {
  TDesign* d = ActiveDesign();
  if (!d) return;
  // One press moves by a grid step, which is a single pixel while snapping is off.
  const int g = GridStep;
  switch (tag) {
    case 1: d->NudgeSelection(-g, 0); break;
    case 2: d->NudgeSelection(0, -g); break;
    case 3: d->NudgeSelection(0, g); break;
    case 4: d->NudgeSelection(g, 0); break;
    default: break;
  }
}

void TFrontplatte::Align(int tag) {
  if (TDesign* d = ActiveDesign()) d->AlignSelection(tag);
}

// ---- auto-hide ------------------------------------------------------------------------------

void TFrontplatte::Timer1Timer() {
  if (!doc_) return;
  const int mode = doc_->Options.ToolbarMode;
  const bool editing = !runMode_ && !::CompiledMode;
  // Mode 0 keeps the bars open and sets their heights anew at each tick, so a changed option takes
  // effect within a second. In the other modes a bar the pointer has left shrinks to 2 pixels, a
  // strip that still receives the mouse and lets eventFilter open it again.
  if (mode == 0) {
    NewToolPanel->setFixedHeight(25);
    if (editing) Statusbar->setFixedHeight(24);
    return;
  }
  auto inside = [](QWidget* w) {
    QRect r = w->rect();
    // Five pixels above the bar still count as inside, so that a pointer just over the edge does
    // not close it.
    r.setTop(r.top() - 5);
    return r.contains(w->mapFromGlobal(QCursor::pos()));
  };
  // The toolbar is merely closed here and opened in eventFilter, which knows whether mode 2
  // forbids it; the status bar is handled both ways.
  if (!inside(NewToolPanel)) NewToolPanel->setFixedHeight(2);
  Statusbar->setFixedHeight(inside(Statusbar) ? 24 : 2);
}

// ---- options dialog ---------------------------------------------------------------------------

void TFrontplatte::SetupBtnClick() {
  if (!doc_) return;
  TPanelOptions& o = doc_->Options;
  TOptionsDialog& d = OptionsDialog();
  d.SetCaption(o.ShownTitle());
  d.SetHelpContext(5400);
  TPropRows& rows = d.Rows();
  QTabBar* tabs = TabControl1();
  const int tab = std::max(tabs->currentIndex(), 0);
  // The rows work on these local copies. The options are not written until the dialog has returned
  // mrOK, so cancelling needs no undo.
  std::string title = o.ShownTitle(), tabName = OwnText(tabs->tabText(tab)), icon = o.IconFile, help = o.HelpFile;
  std::int32_t color = PanelColor, toolbar = o.ToolbarMode, publish = o.WebPublishMode, refresh = o.WebRefreshSeconds;
  bool autoSave = o.AutoSave, toolTitel = o.ToolTitel, hints = WindowHints;
  bool open = o.ShowOpenBtn, save = o.ShowSaveBtn, dlg = o.ShowDlgBtn, internal = o.ShowInternalBtn, hw = o.ShowHWBtn;
  bool hintBtn = o.ShowHintBtn, print = o.ShowPrintBtn, copy = o.ShowCopyBtn, helpBtn = o.ShowHelpBtn;
  bool scalable = o.Skalierbar, full = o.FullScreen;
  rows.AddCaptionProp(T("Optionen"));
  rows.AddEditProp(T("Titel"), title, 180, 0);
  rows.AddEditProp(T("Name"), tabName, 180, 0);
  rows.AddColorProp(T("Farbe"), color);
  rows.AddFileProp("Icon", icon, ".ICO", "Icons (*.ico)|*.ico", 180, 0);
  rows.AddCheckProp(T("Letzte Einstellung merken"), autoSave);
  rows.AddCheckProp(T("Kleine Titelzeile"), toolTitel);
  rows.AddCheckProp(T("Hinweistexte anzeigen"), hints);
  rows.AddCaptionProp(T("Laufzeit-Optionen"));
  rows.AddComboProp(T("Werkzeugleiste"), toolbar, 180, {T("Offen"), "Auto", T("Geschlossen")});
  rows.AddCheckProp(T("Einstellungen laden"), open);
  rows.AddCheckProp(T("Einstellungen speichern"), save);
  const std::string conf = T("Konfiguration") + ": ";
  // Offered while editing alone. Otherwise dlg keeps the value it was given above and is written
  // back unchanged.
  if (!runMode_ && !::CompiledMode) rows.AddCheckProp(conf + T("Frontplatte"), dlg);
  rows.AddCheckProp(conf + T("Anwendung"), internal);
  rows.AddCheckProp(conf + T("Hardware"), hw);
  rows.AddCheckProp(T("Hinweistexte ein-/ausschaltbar"), hintBtn);
  rows.AddCheckProp(T("Drucken"), print);
  rows.AddCheckProp(T("Zwischenablage"), copy);
  rows.AddCheckProp(T("Hilfe"), helpBtn);
  const std::string helpFilter = ByLanguage(
      "Hilfedateien (*.HLP;*.CHM)|*.HLP;*.CHM|Textdateien (*.TXT;*.RTF)|*.TXT;*.RTF|Word-Dokumente (*.DOC;*.WRI)|*.DOC;*.WRI|"
      "HTML-Dokumente (*.HTM)|*.HTM|Acrobat-Dateien (*.PDF)|*.PDF|Alle Dateien (*.*)|*.*",
      "Help files (*.HLP;*.CHM)|*.HLP;*.CHM|Text files (*.TXT;*.RTF)|*.TXT;*.RTF|Word documents (*.DOC;*.WRI)|*.DOC;*.WRI|"
      "HTML files (*.HTM)|*.HTM|Acrobat files (*.PDF)|*.PDF|All files (*.*)|*.*",
      "Fichiers d'aide (*.HLP;*.CHM)|*.HLP;*.CHM|Fichiers texte (*.TXT;*.RTF)|*.TXT;*.RTF|Documents Word (*.DOC;*.WRI)|"
      "*.DOC;*.WRI|Fichiers HTML (*.HTM)|*.HTM|Fichiers Acrobat (*.PDF)|*.PDF|Tous fichiers (*.*)|*.*");
  rows.AddFileProp(T("Datei") + " [" + T("Hilfe") + "]", help, "", helpFilter, 180, 0);
  rows.AddCheckProp(T("Größe einstellbar"_a), scalable);
  rows.AddCheckProp(T("Vollbild"), full);
  rows.AddCaptionProp("WebServer");
  rows.AddComboProp(T("Veröffentlichen"_a), publish, 200, {T("Niemals"), T("Nur zur Laufzeit"), T("Jederzeit")});
  rows.AddSpinProp("Refresh [s]", refresh, 40, 3600, 0);
  if (d.ShowModal() != mrOK) return;
  // A default title left as shown stays the one the file holds, in whatever language.
  if (title != o.ShownTitle()) o.PanelTitle = title;  // the file keeps 50 characters of it
  PanelColor = color;
  o.IconFile = icon;
  o.HelpFile = help;
  o.AutoSave = autoSave;
  o.ToolTitel = toolTitel;
  o.ShowOpenBtn = open;
  o.ShowSaveBtn = save;
  o.ShowDlgBtn = dlg;
  o.ShowInternalBtn = internal;
  o.ShowHWBtn = hw;
  o.ShowHintBtn = hintBtn;
  o.ShowPrintBtn = print;
  o.ShowCopyBtn = copy;
  o.ShowHelpBtn = helpBtn;
  o.Skalierbar = scalable;
  o.FullScreen = full;
  o.WebRefreshSeconds = refresh;
  // The combo index becomes 0 open, 1 auto or 2 closed; Timer1Timer and eventFilter rely on these
  // numbers.
  o.ToolbarMode = std::clamp<std::int32_t>(toolbar, 0, 2);
  tabs->setTabText(tab, ToQ(tabName));
  WindowHints = hints;
  o.ShowHints = hints;
  // Comes before the save below, because SetIconFile can replace the stored path by one in the
  // program folder or clear it.
  SetIconFile(o.IconFile);
  setWindowTitle(ToQ(o.ShownTitle()));
  // Stores the window keys at once. When no ProjectFileName hook is set, the project counts as
  // unsaved and its default set is used.
  SaveDefaultSetWindow(ProjectFileName ? ProjectFileName() : std::string(), o);
  SetRunMode(runMode_);
  // Elements that follow the panel colour take the new one.
  MainDesign()->update();
  for (TFP_Element* e : MainDesign()->Elements()) e->update();
  MainDesign()->RefreshTransparent();
  // Shows the present design again, which renews title, tab bar and scroll range after the
  // changes.
  ShowDesign(ActiveDesign());
  if (!o.AutoSave && !runMode_) MainDesign()->SetzeVorgabe();
  o.WebPublishMode = std::clamp<std::int32_t>(publish, 0, 2);
}

// ---- buttons --------------------------------------------------------------------------------

void TFrontplatte::OpenBtnClick() {
  // The function keys call this handler directly, so the test on the hidden button keeps F3 from
  // loading where the option has taken the button away. The handlers for saving, help, hardware
  // and options test their buttons for the same reason.
  if (OpenBtn->isHidden() || !doc_) return;
  auto path = ui::Ui().OpenFileDialog(EstFileDialogSetup(ProjectFileName ? ProjectFileName() : std::string()));
  if (!path) return;
  BoxPrompts prompts;
  // The result is not needed: after a refusal the options are unchanged and applying them again
  // does no more than refresh the window.
  LoadEstFile(*path, *MainDesign(), doc_->Options, prompts);
  // The window keys may have changed the options and the placement.
  OnDocOptionsRead();
}

void TFrontplatte::SaveBtnClick() {
  if (SaveBtn->isHidden() || !doc_) return;
  ui::FileDialogSetup s = EstFileDialogSetup(ProjectFileName ? ProjectFileName() : std::string());
  s.OverwritePrompt = true;
  auto path = AskSaveFile(s);
  if (!path) return;
  // Copies the real placement into Options, which SaveEstFile is about to write.
  doc_->OnWriteWindow();
  try {
    // A file that cannot be written raises an exception, which ends here as a message so that the
    // run goes on.
    SaveEstFile(*path, ProjectFileName ? ProjectFileName() : std::string(), *MainDesign(), doc_->Options);
  } catch (const std::exception& e) {
    ui::Ui().MessageBox(LossyFromQ(windowTitle()), e.what(), ui::Buttons::OK, ui::Icon::Error);
  }
}

void TFrontplatte::HelpBtnClick() {
  if (HelpBtn->isHidden()) return;
  // A run opens the panel's own help document, other modes the program's help topic. The path
  // found in the program folder is kept in the options.
  if (runMode_) {
    doc_->Options.HelpFile = ProgramFolderFirst(doc_->Options.HelpFile);
    if (!doc_->Options.HelpFile.empty()) OpenPanelDocument(FileOfRow(doc_->Options.HelpFile));
  } else {
    ShowHelpTopic(5000);
  }
}

void TFrontplatte::HWBtnClick() {
  if (!HWBtn->isHidden() && OnFPHardware) OnFPHardware();
}

void TFrontplatte::InternalBtnClick() {
  if (OnFPKonfiguration) OnFPKonfiguration();
}

void TFrontplatte::DlgBtnClick() {
  if (!DlgBtn->isHidden()) SetupBtnClick();
}

void TFrontplatte::HintBtnClick() {
  // Switches the hints for now and leaves Options.ShowHints alone; OnDocOptionsRead sets both
  // switch and button back to the stored choice.
  if (!HintBtn->isHidden()) WindowHints = HintBtn->isChecked();
}

// Shows the image as window icon and keeps its path in the options. A path that is empty, no plain
// file, executable, too large or unreadable gives the application's icon and clears the stored
// path.
void TFrontplatte::SetIconFile(const std::string& path) {
  // The row is kept as it is given: a "./rest" row stays one.
  const std::string p = ProgramFolderFirst(path);
  bool executable = false;
  const std::string native = files::NativeSeparators(FileOfRow(p));
  if (!p.empty() && IsPlainFile(native, executable) && !executable) {
    QImageReader reader(PathQ(native));
    // size is usually known from the image header, before anything is decoded, so a picture of
    // 1300 by 200 is turned down without loading it. A format that does not tell its size goes on
    // to read.
    const QSize size = reader.size();
    if (!size.isValid() || (size.width() <= 1024 && size.height() <= 1024)) {
      const QImage img = reader.read();
      if (!img.isNull()) {
        setWindowIcon(QIcon(QPixmap::fromImage(img)));
        if (doc_) doc_->Options.IconFile = p;
        return;
      }
    }
  }
  setWindowIcon(QApplication::windowIcon());
  if (doc_) doc_->Options.IconFile.clear();
}

// ---- keys ---------------------------------------------------------------------------------

void TFrontplatte::FormKeyDown(std::uint16_t key, TShiftState shift) {
  // Escape and F9 come before the test of the mode, so they work while editing too. When their
  // hook is set they end here and do not reach the hotkeys; without it they are treated like other
  // keys.
  if (key == kVkEscape && OnFPStop) {
    OnFPStop();
    return;
  }
  if (key == kVkF1 + 8 && OnFPStart) {  // F9
    OnFPStart();
    return;
  }
  if (runMode_ || ::CompiledMode) {
    switch (key) {
      case kVkF1: HelpBtnClick(); break;
      case kVkF1 + 1: SaveBtnClick(); break;
      case kVkF1 + 2: OpenBtnClick(); break;
      case kVkF1 + 3: CopyBtnClick(); break;
      case kVkF1 + 4: PrintBtnClick(); break;
      case kVkF1 + 5: HWBtnClick(); break;
      case kVkF1 + 6: DlgBtnClick(); break;
      case kVkF1 + 7:
        if (!HintBtn->isHidden()) {
          // setChecked does not emit clicked, so the handler has to be called by hand to take over
          // the new state.
          HintBtn->setChecked(!HintBtn->isChecked());
          HintBtnClick();
        }
        break;
      default: break;
    }
    // The main design gets the key first, then the other receivers, and F1 to F8 arrive here as
    // well after their button has acted.
    if (TDesign* m = MainDesign()) m->HotkeyDown(key, static_cast<TShiftState>(shift & 0xFF));
    // const auto makes a copy of the list, so an entry added or removed during a call does not
    // upset the loop.
    const auto receivers = HotkeyReceivers();
    for (THotkeyReceiver* r : receivers) r->PanelKeyDown(key, shift);
    return;
  }
  // Ctrl gives fine steps: with a grid of 16 the left arrow moves the selection by 16 pixels, with
  // Ctrl held by 1.
  const int step = (shift & ssCtrl) ? 1 : GridStep;
  TDesign* d = ActiveDesign();
  switch (key) {
    case kVkLeft: if (d) d->NudgeSelection(-step, 0); break;
    case kVkUp: if (d) d->NudgeSelection(0, -step); break;
    case kVkRight: if (d) d->NudgeSelection(step, 0); break;
    case kVkDown: if (d) d->NudgeSelection(0, step); break;
    case kVkF1: ShowHelpTopic(5000); break;
    default: break;
  }
}

void TFrontplatte::FormKeyUp(std::uint16_t key, TShiftState shift) {
  // Releases matter to hotkeys in a run; editing acts on the press alone.
  if (!runMode_ && !::CompiledMode) return;
  if (TDesign* m = MainDesign()) m->HotkeyUp(key, static_cast<TShiftState>(shift & 0xFF));
  const auto receivers = HotkeyReceivers();
  for (THotkeyReceiver* r : receivers) r->PanelKeyUp(key, shift);
}

bool TFrontplatte::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
    auto* w = qobject_cast<QWidget*>(o);
    // The filter is asked about the widgets of the whole application. Keys meant for dialogs and
    // other windows pass through untouched.
    if (!w || w->window() != this) return QWidget::eventFilter(o, e);
    // A key the focused control leaves alone travels up to the window and passes here again;
    // the window sees each key once, before the control (the window previews the keys).
    const bool again = e == lastKey_ && lastKeyReceiver_ && w != lastKeyReceiver_ && w->isAncestorOf(lastKeyReceiver_);
    // Noted even for a repeat, so that the next step up is compared with this widget. The event's
    // address alone would not do, as a later event can be created at the same place; the receiver
    // must also lie above the previous one.
    lastKey_ = e;
    lastKeyReceiver_ = w;
    if (again) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const std::uint16_t vk = VirtualKeyOf(k);
    // A key without a code is left to the focused control, also while editing.
    if (vk == 0) return false;
    // A held key repeats its presses, and these are passed on. The releases Qt sends between them
    // are dropped, so that a held key is reported as released once.
    if (e->type() == QEvent::KeyPress) FormKeyDown(vk, ShiftStateOf(k));
    else if (!k->isAutoRepeat()) FormKeyUp(vk, ShiftStateOf(k));
    // In a run the elements take their keys after the window; while editing the keys are the
    // window's alone (the arrows move the selection, they do not scroll).
    return !runMode_ && !::CompiledMode;
  } else if (o == NewToolPanel && (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove)) {
    // The mouse opens the toolbar unless it is set to closed outside of editing; the timer shuts
    // it again once the pointer has left.
    if (doc_ && !(doc_->Options.ToolbarMode == 2 && (runMode_ || ::CompiledMode))) NewToolPanel->setFixedHeight(25);
  } else if (o == Statusbar && e->type() == QEvent::MouseMove) {
    Statusbar->setFixedHeight(24);
  }
  return QWidget::eventFilter(o, e);
}

// ---- window events ------------------------------------------------------------------------

void TFrontplatte::closeEvent(QCloseEvent* e) {
  // Neither a compiled program nor a running panel closes by itself: the event is refused and the
  // hook decides. While running, the close button thus asks for a stop, and a second click, in
  // edit mode, closes the window.
  if (::CompiledMode) {
    e->ignore();
    if (OnFPClose) OnFPClose();
    return;
  }
  if (runMode_) {
    e->ignore();
    if (OnFPStop) OnFPStop();
    return;
  }
  HintBox->hide();
  e->accept();
}

void TFrontplatte::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The designer's panel stays in front of the main window, yet its own minimise (which
  // openbox offers whatever the border names) takes only the panel off the screen.
  if (parentWidget()) KeepInFrontOfOwner(*this);
  // Brings the tab's panel up to date for the main design. A nested design on view is left alone.
  if (doc_ && ActiveDesign() == MainDesign()) TabControl1Change();
  shownOnce_ = true;
}

void TFrontplatte::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  NotePlacement();
  TDesign* d = ActiveDesign();
  if (!d) return;
  d->TransparencyRefreshPending = true;
  // The first resize after a show renews the transparent elements at once in a compiled program.
  // showEvent sets the flag again.
  if (::CompiledMode && shownOnce_) {
    shownOnce_ = false;
    d->RefreshTransparent();
  }
}

void TFrontplatte::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // The background pictures of transparent elements are renewed when the window becomes active,
  // not when it loses activation.
  if (e->type() == QEvent::ActivationChange && isActiveWindow())
    if (TDesign* d = ActiveDesign()) d->RefreshTransparent();
  if (e->type() == QEvent::LanguageChange) {
    // The title is the shown design's, set where the design is shown.
    const QString title = windowTitle();
    LocalizeTexts();
    setWindowTitle(title);
  }
}

// ---- panel service --------------------------------------------------------------------------

void TFrontplatte::Activate(std::int32_t request) {
  if (!doc_) return;
  // The low bits carry the panel number counted from 1, so 3 means tab 2. The number 0 becomes -1
  // and, like one beyond the last tab, leaves the current tab as it is; the print request below is
  // still carried out.
  const int index = (request & kPanelActivateNumberMask) - 1;
  QTabBar* tabs = TabControl1();
  if (index >= 0 && index < tabs->count()) {
    const QSignalBlocker block(tabs);
    tabs->setCurrentIndex(index);
  }
  // Called by hand because signals were blocked. That way it runs once, even if the tab was
  // current already and Qt would have sent no signal.
  TabControl1Change();
  if (request & kPanelActivatePrintBit) {
    // The image is taken after the tab change, so it shows the requested panel. It is there for
    // the length of PrintPanel and released afterwards.
    GrabbedImage = Grab();
    PrintPanel();
    GrabbedImage = QImage();
  }
}

// Goes through closeEvent, so during a run it asks for a stop and does not close the window.
void TFrontplatte::RequestClose() { close(); }

std::string TFrontplatte::Caption() const { return LossyFromQ(windowTitle()); }

int TFrontplatte::ActivePanel() const {
  TDesign* m = MainDesign();
  return m ? m->AktiveFrontplatte() : 0;
}

bool TFrontplatte::WebServerRunning() const {
  // Without a known program there is nothing to look for, and the answer is false.
  const std::string program = WebServerProgram();
  return !program.empty() && WebServerProgramRunning(program);
}

void TFrontplatte::ShowHint(const std::string& text) {
  const QPoint g = QCursor::pos();
  ShowHintAt(text, g.x(), g.y());
}

void TFrontplatte::ShowHintAt(const std::string& text, int screenX, int screenY) {
  // An empty text is the way to remove a hint; the user's switch has the same effect.
  if (text.empty() || !WindowHints) {
    HintBox->hide();
    return;
  }
  const QPoint m = mapFromGlobal(QPoint(screenX, screenY));
  // The same text at a new place just moves the box. A new text is set while the box is hidden,
  // and before its width and height are used below.
  if (text != HintBox->HintText()) {
    HintBox->hide();
    HintBox->SetHintText(text);
    HintBox->repaint();
  }
  int left = m.x();
  // Keeps 10 pixels free at the right: in a window 400 wide, a box of 120 asked for at 300 would
  // end at 420, so it starts at 270. Vertically it sits 5 pixels above the given point.
  if (left + HintBox->width() > width() - 10) left = width() - 10 - HintBox->width();
  HintBox->move(left, m.y() - HintBox->height() - 5);
  HintBox->show();
  HintBox->raise();
}

void TFrontplatte::KeyDown(std::uint16_t key, std::uint8_t shift) { FormKeyDown(key, shift); }
void TFrontplatte::KeyUp(std::uint16_t key, std::uint8_t shift) { FormKeyUp(key, shift); }
