// The main window's file menu: new, save as, open through a history entry, and the caption.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "core/BT_Makro.h"

#include "app/MainWindow.h"
#include "panel/Frontplatte.h"
#include "core/Project.h"
#include "core/Registry.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "panel/PanelDocument.h"
#include "platform/Files.h"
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

// On a macro's board, File - Save (its key too) and Save as save the project, as they do on the
// main board: the whole project with what changed inside the macro, under its name or a new one,
// and nothing asks to save it afterwards.
TEST(MainWindowFiles, SaveAndSaveAsOnAMacrosBoardSaveTheProject) {
  LanguageIndex = 0;
  ui::ScopedScriptedUi ui;
  const std::string dir = files::TempDir() + "macro_board_save/";
  files::MakeDirs(dir);
  TForm1 w(false);
  w.Project().SettingsIniPath = dir + "EXPKEL.INI";
  w.show();
  w.activateWindow();
  (void)QTest::qWaitForWindowActive(&w);
  Drop(w.Project().MainPlatine(), "TBTPin");
  ASSERT_TRUE(w.Project().SaveProject(dir + "part.mak"));
  w.Project().NewProject();
  TMakro* m = w.Project().ImportMakro(dir + "part.mak", false, w.Project().MainPlatine());
  ASSERT_NE(m, nullptr);
  ui.Files = {dir + "whole.prj"};
  Item(w, "Speichernals1")->trigger();
  ASSERT_EQ(w.Project().ProjectFile(), dir + "whole.prj");

  w.Project().MakroOpen(*m);
  ASSERT_EQ(w.Project().TabIndex(), 1);
  EXPECT_TRUE(Item(w, "Speichern1")->isEnabled());
  EXPECT_TRUE(Item(w, "Speichernals1")->isEnabled());
  Drop(*m->InnerBoard(), "TBTLed");
  ASSERT_TRUE(w.Project().Modified());
  const auto before = files::ReadAll(dir + "whole.prj");
  QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(w.Project().Modified()) << "saved by the key";
  EXPECT_NE(files::ReadAll(dir + "whole.prj"), before);
  ui.Files = {dir + "copy.prj"};
  Item(w, "Speichernals1")->trigger();
  EXPECT_EQ(w.Project().ProjectFile(), dir + "copy.prj");
  EXPECT_EQ(w.Project().TabIndex(), 1) << "the macro's board stays shown";
  EXPECT_EQ(files::ReadAll(dir + "copy.prj"), files::ReadAll(dir + "whole.prj")) << "the same project";
  EXPECT_TRUE(ui.Boxes.empty()) << ui.Boxes.front().Text;
}
