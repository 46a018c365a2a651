// The main window's file menu: new, save as, open through a history entry, and the caption; a
// file that cannot be opened is said in the program's language.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include "core/BT_Makro.h"

#include "app/MainWindow.h"
#include "common/PrivateHome.h"
#include "panel/Frontplatte.h"
#include "core/Project.h"
#include "core/Registry.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "panel/PanelDocument.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUi.h"
#include "platform/UiServices.h"

namespace {

QAction* Item(TForm1& w, const char* name) { return w.findChild<QAction*>(name); }

void Drop(TPlatine& board, const std::string& cls) {
  std::unique_ptr<TBauteil> obj = CreateBauteil(cls);
  ByteBuffer stream;
  TWriter wr(stream);
  wr.Integer(1);
  wr.String(cls);
  obj->writeToStream(wr);
  wr.Boolean(false);
  board.PasteFromStream(stream, 44);
  board.EndDrag(TPlatine::kButtonLeft);  // dropped where it is
  board.SelectAll(false);
}

// The components of a board by class, sorted; wires and the stubs of pins are not counted.
std::vector<std::string> Parts(TPlatine& board) {
  std::vector<std::string> out;
  for (int i = 0; i < board.Count(); ++i)
    if (std::string cls = board.Object(i)->ClassName(); cls != "TSegment") out.push_back(cls);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

TEST(MainWindowFiles, FileMenuSavesOpensAndKeepsItsHistory) {
  LanguageIndex = 0;
  ui::ScopedScriptedUi ui;
  const std::string dir = files::TempDir() + "mainwindow/";
  files::MakeDirs(dir);
  TForm1 w(false);
  w.Project().SettingsIniPath = dir + "EXPKEL.INI";
  w.Project().ReadHistory();
  ASSERT_NE(Item(w, "DateiNeuBtn"), nullptr);
  EXPECT_EQ(Item(w, "DateiNeuBtn")->text(), "&Neu");
  EXPECT_FALSE(Item(w, "History1")->isVisible());
  EXPECT_FALSE(w.HistorySeparator()->isVisible());

  Drop(w.Project().MainPlatine(), "TBTLed");
  ASSERT_EQ(w.Panel().MainDesign()->ElementCount(), 1);
  ui.Files = {dir + "Lampe"};
  Item(w, "Speichernals1")->trigger();
  const QString shown = QString::fromStdString(dir + "Lampe.prj");
  EXPECT_EQ(w.windowTitle(), "Kelvanto 4.0 - [" + shown + "]");
  EXPECT_TRUE(files::FileExists(dir + "Lampe.prj"));
  EXPECT_EQ(Item(w, "History1")->text(), "&1 " + shown);
  w.show();
  EXPECT_TRUE(Item(w, "History1")->isVisible());
  EXPECT_TRUE(w.HistorySeparator()->isVisible());

  Item(w, "DateiNeuBtn")->trigger();
  EXPECT_EQ(w.Panel().MainDesign()->ElementCount(), 0);
  EXPECT_EQ(w.windowTitle(), "Kelvanto 4.0");

  Item(w, "History1")->trigger();
  EXPECT_EQ(w.Panel().MainDesign()->ElementCount(), 1);
  EXPECT_EQ(w.Project().ProjectFile(), dir + "Lampe.prj");
  // Saved just before and not changed since: the new project asks nothing.
  EXPECT_TRUE(ui.Boxes.empty());
}

TEST(MainWindowFiles, CancellingTheSaveQuestionKeepsTheWindowOpen) {
  ui::ScopedScriptedUi ui;
  TForm1 w(false);
  w.show();
  Drop(w.Project().MainPlatine(), "TBTLed");
  ui.Answers = {ui::idYes};
  ui.Files = {std::nullopt};  // save as cancelled
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.isVisible());
  ui.Answers = {ui::idNo};
  EXPECT_TRUE(w.close());
}

// File - Open on a project cut short and on a text file named ".prj": the box that says why the
// file did not open is in the language the program runs in, its title as well as its text, and
// the open project stays.
TEST(MainWindowFiles, AFailedOpenSaysWhyInTheProgramsLanguage) {
  UsePrivateHome();
  InitTranslator();
  const std::string dir = files::TempDir() + "failed_open/";
  files::MakeDirs(dir);
  const std::string text = dir + "notes.prj";
  const std::string cut = dir + "cut.prj";
  const std::string good = dir + "good.prj";
  {
    const std::string notes = "Kelvanto notes\nnot a project\n";
    ASSERT_TRUE(files::WriteAllAtomic(text, ByteBuffer(notes.begin(), notes.end())));
    ui::ScopedScriptedUi ui;
    TForm1 w(false);
    Drop(w.Project().MainPlatine(), "TBTLed");
    Drop(w.Project().MainPlatine(), "TBTSchalter");
    ASSERT_TRUE(w.Project().SaveProject(good));
    const auto bytes = files::ReadAll(good);
    ASSERT_TRUE(bytes && bytes->size() > 40);
    ASSERT_TRUE(files::WriteAllAtomic(cut, ByteBuffer(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(bytes->size() / 2))));
  }
  const struct {
    std::uint8_t language;
    const char* file;
    const char* caption;
    const char* text;  // UTF-8; the box's text begins with it
  } cases[] = {
      {0, "cut.prj", "Kelvanto 4.0", "Stream-Lesefehler"},
      {1, "cut.prj", "Kelvanto 4.0", "Stream read error"},
      {2, "cut.prj", "Kelvanto 4.0", "Erreur de lecture du flux"},
      {0, "notes.prj", "Schaltung öffnen", "Falsches Dateiformat!"},
      {1, "notes.prj", "Open circuit", "File format mismatch!"},
      {2, "notes.prj", "Ouvrir un circuit", "Format de fichier différent !"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " in language " + std::to_string(c.language));
    LanguageIndex = c.language;
    ui::ScopedScriptedUi ui;
    TForm1 w(false);
    w.Project().SettingsIniPath = dir + "EXPKEL.INI";
    ASSERT_TRUE(w.Project().OpenProject(good));
    const int count = w.Project().MainPlatine().Count();
    ui.Files = {dir + c.file};
    Item(w, "ffnen2")->trigger();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(AnsiToUtf8(ui.Boxes[0].Caption), c.caption);
    EXPECT_EQ(AnsiToUtf8(ui.Boxes[0].Text).rfind(c.text, 0), 0u) << AnsiToUtf8(ui.Boxes[0].Text);
    EXPECT_EQ(ui.Boxes[0].IconKind, ui::Icon::Error);
    EXPECT_EQ(w.Project().ProjectFile(), good);
    EXPECT_EQ(w.Project().MainPlatine().Count(), count);
  }
  LanguageIndex = 0;
}

// File - Save and Save as are the main board's: on a macro's board they are off, in the menu,
// by the key and on the tool bar, and nothing is written; back on the main tab they save again.
// Nothing changed on the macro's board is lost meanwhile: the save question at close saves the
// whole project from whichever board is shown.
TEST(MainWindowFiles, SaveAndSaveAsAreTheMainBoardsAndTheSaveQuestionSavesAMacrosChanges) {
  LanguageIndex = 0;
  ui::ScopedScriptedUi ui;
  const std::string dir = files::TempDir() + "macro_board_save/";
  files::MakeDirs(dir);
  TForm1 w(false);
  w.Project().SettingsIniPath = dir + "EXPKEL.INI";
  w.show();
  w.activateWindow();
  (void)QTest::qWaitForWindowActive(&w);
  EXPECT_EQ(Item(w, "Speichernals1")->text(), "Speichern &unter...");
  Drop(w.Project().MainPlatine(), "TBTPin");
  ASSERT_TRUE(w.Project().SaveProject(dir + "part.mak"));
  w.Project().NewProject();
  TMakro* m = w.Project().ImportMakro(dir + "part.mak", false, w.Project().MainPlatine());
  ASSERT_NE(m, nullptr);
  ui.Files = {dir + "whole.prj"};
  Item(w, "Speichernals1")->trigger();
  ASSERT_EQ(w.Project().ProjectFile(), dir + "whole.prj");
  const auto saved = files::ReadAll(dir + "whole.prj");

  w.Project().MakroOpen(*m);
  ASSERT_EQ(w.Project().TabIndex(), 1);
  w.Menu("Datei1")->aboutToShow();
  EXPECT_FALSE(Item(w, "Speichern1")->isEnabled());
  EXPECT_FALSE(Item(w, "Speichernals1")->isEnabled());
  EXPECT_FALSE(w.Button("ToolButton3")->isEnabled());
  Drop(*m->InnerBoard(), "TBTLed");
  ASSERT_TRUE(w.Project().Modified());
  QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
  Item(w, "Speichernals1")->trigger();
  EXPECT_TRUE(w.Project().Modified());
  EXPECT_EQ(files::ReadAll(dir + "whole.prj"), saved) << "nothing saved from the macro's board";
  EXPECT_TRUE(ui.Dialogs.size() == 1) << "no save dialog from the macro's board";

  // Back on the main tab they save the project, with what changed inside the macro.
  w.Project().SwitchBoard(0);
  EXPECT_TRUE(Item(w, "Speichern1")->isEnabled());
  EXPECT_TRUE(Item(w, "Speichernals1")->isEnabled());
  QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(w.Project().Modified()) << "saved by the key";
  const auto withLed = files::ReadAll(dir + "whole.prj");
  EXPECT_NE(withLed, saved);

  // Closed while a macro's board is shown, the question's Yes saves the whole project.
  w.Project().MakroOpen(*m);
  ASSERT_EQ(w.Project().TabIndex(), 1);
  Drop(*m->InnerBoard(), "TBTLed");
  ASSERT_TRUE(w.Project().Modified());
  ui.Answers = {ui::idYes};
  EXPECT_TRUE(w.close());
  ASSERT_EQ(ui.Boxes.size(), 1u);
  EXPECT_NE(files::ReadAll(dir + "whole.prj"), withLed) << "the macro's change is saved";
  ui.Answers = {ui::idNo};
  ASSERT_TRUE(w.Project().OpenProject(dir + "whole.prj"));
  ASSERT_EQ(Parts(w.Project().MainPlatine()), std::vector<std::string>{"TMakro"});
  auto* back = dynamic_cast<TMakro*>(w.Project().MainPlatine().Object(0));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Parts(*back->InnerBoard()), (std::vector<std::string>{"TBTLed", "TBTLed", "TBTPin"}))
      << "the pin and both LEDs";
}

// A project opened again, from the recent list or the open dialog, or saved again, keeps its
// place in the recent list: the list changes only when a project not in it comes. A name that
// differs only in letter case is another file here and comes as a new one.
TEST(MainWindowFiles, AProjectUsedAgainKeepsItsPlaceInTheRecentList) {
  LanguageIndex = 1;
  ui::ScopedScriptedUi ui;
  const std::string dir = files::TempDir() + "recent_again/";
  files::MakeDirs(dir);
  for (const char* f : {"A.prj", "B.prj", "C.prj", "a.prj", "EXPKEL.INI"}) files::RemoveFile(dir + f);
  TForm1 w(false);
  w.Project().SettingsIniPath = dir + "EXPKEL.INI";
  w.Project().ReadHistory();
  for (const char* name : {"A", "B", "C"}) {
    Item(w, "DateiNeuBtn")->trigger();
    Drop(w.Project().MainPlatine(), "TBTLed");
    ui.Files = {dir + name};
    Item(w, "Speichernals1")->trigger();
  }
  auto captions = [&w] {
    QStringList out;
    for (const char* h : {"History1", "History2", "History3", "History4"}) out << Item(w, h)->text();
    return out;
  };
  const QString a = QString::fromStdString(dir + "A.prj"), b = QString::fromStdString(dir + "B.prj"),
                c = QString::fromStdString(dir + "C.prj");
  const QStringList first = {"&1 " + c, "&2 " + b, "&3 " + a, ""};
  ASSERT_EQ(captions(), first);

  Item(w, "History3")->trigger();
  ASSERT_EQ(w.Project().ProjectFile(), dir + "A.prj");
  EXPECT_EQ(captions(), first) << "opened from the list";
  ui.Files = {dir + "B.prj"};
  Item(w, "ffnen2")->trigger();
  ASSERT_EQ(w.Project().ProjectFile(), dir + "B.prj");
  EXPECT_EQ(captions(), first) << "opened through the open dialog";
  Item(w, "Speichern1")->trigger();
  EXPECT_EQ(captions(), first) << "saved again";
  TIniFile ini(dir + "EXPKEL.INI");
  EXPECT_EQ(ini.ReadString("History", "D1", ""), dir + "C.prj");

  ui.Files = {dir + "a.prj"};
  Item(w, "Speichernals1")->trigger();
  EXPECT_EQ(captions(), (QStringList{"&1 " + QString::fromStdString(dir + "a.prj"), "&2 " + c, "&3 " + b, "&4 " + a}));
  EXPECT_TRUE(ui.Boxes.empty()) << ui.Boxes.front().Text;
}
