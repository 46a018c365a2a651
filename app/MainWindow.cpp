#include "app/MainWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <algorithm>
#include <cctype>

#include "app/BoardView.h"
#include "app/PanelView.h"
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>
#include "platform/qt/SBEx.h"
#include "core/MainFlags.h"
#include "core/Project.h"
#include "core/Translator.h"
#include "panel/PanelDocument.h"
#include "platform/Ansi.h"
#include "platform/qt/QtStrings.h"

bool IsCompiledModeName(const std::string& executableName) {
  std::string n = executableName;
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
  return n != "kelvanto40" && n != "kelvanto40.exe";
}

namespace {
QString ByLanguage(const char* de, const char* en, const char* fr) {
  const char* t = LanguageIndex == 1 ? en : LanguageIndex == 2 ? fr : de;
  return QString::fromUtf8(t);
}
}  // namespace

TForm1::TForm1(bool compiledMode, QWidget* parent) : QMainWindow(parent), compiledMode_(compiledMode) {
  ::CompiledMode = compiledMode;  // read by the options dialogs of components
  setWindowTitle("Kelvanto 4.0");
  resize(1024, 700);
  auto* status = new QLabel(compiledMode ? "compiled mode" : "---", this);
  status->setObjectName("Status");
  statusBar()->addWidget(status);

  panelView_ = std::make_unique<TPanelView>();
  panel_ = std::make_unique<TPanelDocument>(panelView_->Host());
  panelView_->Attach(*panel_);
  project_ = std::make_unique<TProject>(panel_.get());
  project_->CompiledMode = compiledMode;
  project_->OnCaptionChanged = [this] { setWindowTitle(ToQ(project_->Caption())); };
  project_->OnHistoryChanged = [this] { UpdateHistoryMenu(); };
  BuildFileMenu();
  project_->ReadHistory();
  InstallBoardView();
}

// The board view goes into the central scroll box; the macro tabs above it follow the
// project's boards.
void TForm1::InstallBoardView() {
  auto* box = findChild<QScrollArea*>("ScrollBox1");
  if (!box) {
    auto* area = new QWidget(this);
    area->setObjectName("Panel4");
    auto* lay = new QVBoxLayout(area);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    boardTabs_ = new QTabBar(area);
    boardTabs_->setObjectName("TabSet");
    boardTabs_->setShape(QTabBar::RoundedSouth);
    box = new TScrollBoxEx(area);
    box->setObjectName("ScrollBox1");
    lay->addWidget(box, 1);
    lay->addWidget(boardTabs_);
    setCentralWidget(area);
    connect(boardTabs_, &QTabBar::currentChanged, this, [this](int i) {
      if (!updatingTabs_ && i >= 0) project_->SwitchBoard(i);
    });
  }
  boardView_ = new TBoardView(*project_, box);
  auto previous = project_->OnBoardsChanged;
  project_->OnBoardsChanged = [this, previous] {
    boardView_->SetBoard(project_->AktPlatine());
    UpdateBoardTabs();
    if (previous) previous();
  };
  auto previousZoom = project_->OnZoomToObjects;
  project_->OnZoomToObjects = [this, previousZoom](TPlatine& b) {
    if (&b == boardView_->Board()) boardView_->ZoomObjects();
    if (previousZoom) previousZoom(b);
  };
  UpdateBoardTabs();
}

void TForm1::UpdateBoardTabs() {
  if (!boardTabs_) return;
  updatingTabs_ = true;
  const int n = static_cast<int>(project_->PlatineList().size());
  while (boardTabs_->count() > n) boardTabs_->removeTab(boardTabs_->count() - 1);
  for (int i = 0; i < n; ++i) {
    QString caption = ToQ(project_->TabCaption(i));
    if (i < boardTabs_->count())
      boardTabs_->setTabText(i, caption);
    else
      boardTabs_->addTab(caption);
  }
  boardTabs_->setCurrentIndex(project_->TabIndex());
  updatingTabs_ = false;
}

TForm1::~TForm1() {
  if (boardView_) boardView_->SetBoard(nullptr);
  project_->OnBoardsChanged = nullptr;
  project_.reset();
  panel_.reset();
  panelView_.reset();
}

void TForm1::BuildFileMenu() {
  QMenu* file = menuBar()->addMenu(ByLanguage("&Datei", "&File", "&Fichier"));
  file->setObjectName("Datei1");
  auto add = [&](const char* name, QString caption, QKeySequence key, auto handler) {
    QAction* a = file->addAction(caption);
    a->setObjectName(name);
    if (!key.isEmpty()) a->setShortcut(key);
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  add("DateiNeuBtn", ByLanguage("&Neu", "&New", "&Nouveau"), QKeySequence("Ctrl+N"), [this] { project_->New(); });
  add("ffnen2", ByLanguage("Ö&ffnen...", "&Open...", "&Ouvrir..."), QKeySequence("Ctrl+L"),
      [this] { project_->Open(); });
  add("Speichern1", ByLanguage("&Speichern", "&Save", "&Sauvegarder"), QKeySequence("Ctrl+S"),
      [this] { project_->Save(); });
  add("Speichernals1", ByLanguage("Speichern &unter..", "Save &as...", "Sauvegarder &comme..."), QKeySequence(),
      [this] { project_->SaveAs(); });
  add("Beispiele1", ByLanguage("&Beispiele...", "&Examples...", "&Exemples..."), QKeySequence("Ctrl+B"),
      [this] { project_->Examples(); });
  add("Makroimportieren1", ByLanguage("&Makro importieren...", "&Import macro...", "&Importer macro..."),
      QKeySequence("Ctrl+J"), [this] { project_->ImportMacro(); });
  add("MakroSpeichern1", ByLanguage("Als Makro s&peichern...", "Save as &macro...", "Sauvegarder comme &macro..."),
      QKeySequence("Ctrl+M"), [this] { project_->SaveAsMacro(); });
  file->addSeparator();
  for (int i = 0; i < 4; ++i)
    history_[i] = add(("History" + std::to_string(i + 1)).c_str(), QString(), QKeySequence(),
                      [this, i] { project_->OpenHistory(i + 1); });
  historySep_ = file->addSeparator();
  historySep_->setObjectName("HistoryTrenner");
  add("Beenden1", ByLanguage("&Beenden", "&Quit", "&Quitter"), QKeySequence(), [this] { close(); });
  UpdateHistoryMenu();
}

void TForm1::UpdateHistoryMenu() {
  for (int i = 0; i < 4; ++i) {
    std::string caption = project_->HistoryCaption(i + 1);
    history_[i]->setText(ToQ(caption));
    history_[i]->setVisible(!caption.empty());
  }
  historySep_->setVisible(history_[0]->isVisible());
}

void TForm1::closeEvent(QCloseEvent* e) {
  if (!project_->AskSave()) {
    e->ignore();
    return;
  }
  panelView_->close();
  e->accept();
}
