#include "app/MainWindow.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <algorithm>
#include <cctype>

#include "app/BiboView.h"
#include "app/PanelView.h"
#include "app/SList.h"
#include "core/MainFlags.h"
#include "core/Bibo.h"
#include "core/Iobt.h"
#include "core/Project.h"
#include "core/Schaltung.h"
#include "platform/Files.h"
#include "platform/UiServices.h"
#include "core/Translator.h"
#include "panel/FP_Designer.h"
#include "panel/FP_Setliste.h"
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
  BindSettingsLoad(*panel_);  // the set list loads its settings files into this panel
  project_ = std::make_unique<TProject>(panel_.get());
  project_->CompiledMode = compiledMode;
  project_->OnCaptionChanged = [this] { setWindowTitle(ToQ(project_->Caption())); };
  project_->OnHistoryChanged = [this] { UpdateHistoryMenu(); };
  BuildFileMenu();
  project_->ReadHistory();
  BuildLibrary();
}

// The library strip on the left, its menu, and the parts list that reads the library.
void TForm1::BuildLibrary() {
  auto* dock = new QDockWidget(this);
  dock->setObjectName("BiboDock");
  dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  dock->setTitleBarWidget(new QWidget(dock));
  bibo_ = new TBiboPanel(*project_, compiledMode_, dock);
  dock->setWidget(bibo_);
  addDockWidget(Qt::LeftDockWidgetArea, dock);
  // The board area takes the rest of the window (until the board view lives there).
  if (!centralWidget()) {
    auto* area = new QWidget(this);
    area->setObjectName("Panel4");
    setCentralWidget(area);
  }
  resizeDocks({dock}, {200}, Qt::Horizontal);
  menuBar()->addMenu(bibo_->PopupBibo());
  project_->OnMakroFolderChanged = [this] { bibo_->MakroClick(); };
  bibo_->OnAfterDrop = [this] {
    if (TDesign* d = panel_->ActiveDesign()) d->NachVorneHolen();
  };

  QMenu* option = menuBar()->findChild<QMenu*>("Option");
  if (!option) {
    option = menuBar()->addMenu(ByLanguage("&Optionen", "&Options", "&Options"));
    option->setObjectName("Option");
  }
  QAction* parts = option->addAction(ByLanguage("&Stückliste erstellen...", "&Components list...", "&Liste de composants..."));
  parts->setObjectName("Stueckliste");
  connect(parts, &QAction::triggered, this, [this] { SB_SListClick(); });
  slist_ = new TSList(this);
  slist_->setWindowFlag(Qt::Window);
  slist_->Aktualisieren = [this](TSList&) { SB_SListClick(); };

  // Hidden developer commands.
  QMenu* file = menuBar()->findChild<QMenu*>("Datei1");
  if (file) {
    QAction* save = file->addAction("SaveBibo");
    save->setObjectName("SaveBibo1");
    save->setVisible(false);
    connect(save, &QAction::triggered, this, [this] {
      ui::FileDialogSetup s;
      s.FileName = "*.bib";
      s.DefaultExt = "bib";
      if (auto p = ui::Ui().SaveFileDialog(s)) SaveBibo(*p);
    });
    QAction* load = file->addAction("LoadBibo");
    load->setObjectName("LoadBibo1");
    load->setVisible(false);
    connect(load, &QAction::triggered, this, [this] {
      ui::FileDialogSetup s;
      s.FileName = "*.bib";
      if (auto p = ui::Ui().OpenFileDialog(s)) LoadBibo(*p);
    });
  }
  bibo_->LoadKategorie(kStartKategorie);
}

void TForm1::SB_SListClick() {
  ui::Ui().SetBusyCursor(true);
  slist_->show();
  slist_->raise();
  slist_->Clear();
  slist_->AddLine(Utf8ToAnsi(LanguageIndex == 1 ? "Components list" : LanguageIndex == 2 ? "Liste de composants" : "Stückliste"));
  slist_->AddLine("");
  TPartsListOptions opt;
  opt.Gruppen = slist_->Gruppen();
  opt.Makros = slist_->Makros();
  for (const std::string& l : bibo_->PartsList(opt)) slist_->AddLine(l);
  slist_->ScrollToTop();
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
    ui::Ui().MessageBox("Kelvanto",
                        LanguageIndex == 1   ? "Cannot write file \"" + path + "\"."
                        : LanguageIndex == 2 ? Utf8ToAnsi("Impossible d'écrire le fichier \"") + path + "\"."
                                             : "Die Datei \"" + path + "\" kann nicht geschrieben werden.",
                        ui::Buttons::OK, ui::Icon::Error);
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

TForm1::~TForm1() {
  LoadSettingsCallback = nullptr;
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
