#include "app/MainWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <algorithm>
#include <cctype>

#include "core/MainFlags.h"
#include "core/Project.h"
#include "core/Translator.h"
#include "panel/Frontplatte.h"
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

  panelView_ = std::make_unique<TFrontplatte>();
  panel_ = std::make_unique<TPanelDocument>(panelView_->Host());
  panelView_->Attach(*panel_);
  project_ = std::make_unique<TProject>(panel_.get());
  project_->CompiledMode = compiledMode;
  panelView_->ProjectFileName = [this] { return project_->ProjectFile(); };
  project_->OnCaptionChanged = [this] { setWindowTitle(ToQ(project_->Caption())); };
  project_->OnHistoryChanged = [this] { UpdateHistoryMenu(); };
  BuildFileMenu();
  project_->ReadHistory();
}

TForm1::~TForm1() {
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
