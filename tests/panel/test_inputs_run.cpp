// A project with every value input, list, thumbwheel, joystick and keyboard: built through the
// model by the example writer and shipped, opened with the project files, then run, each element
// operated as a user would, and the panel shown. With KEL_RENDER_DIR, the panel is saved as pictures.
#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>

#include "core/Publics.h"
#include "core/Translator.h"
#include "panel/inputs/BT_InputComponents.h"
#include "panel/inputs/FP_NumEingabe.h"
#include "panel/inputs/FP_Raendel.h"
#include "panel/FP_Settings.h"
#include "panel/inputs/FP_Setliste.h"
#include "platform/Locale.h"
#include "common/ExampleProject.h"

using namespace example;

namespace {

void Shot(TDesign& d, const std::string& name) { SaveRender(d.grab().toImage(), name); }

}  // namespace

TEST(InputsExample, BuiltSavedOpenedAndEveryElementOperatedInARun) {
  FixedLocale point(".");
  ScopedLocale use(point);
  LanguageIndex = 0;
  ProjectRig rig;
  const std::string path = rig.dir + "Eingabeelemente.prj";
  ASSERT_TRUE(OpenShippedCopy(rig, "Eingabeelemente.prj"));
  ASSERT_TRUE(rig.ui.Boxes.empty());
  ASSERT_EQ(files::WithSlash(ProjectFolder), files::WithSlash(files::FolderPart(path)));

  TPlatine& b = rig.project.MainPlatine();
  auto* num = ElementOf<TNumEingabe>(b, "NE1");
  auto* str = ElementOf<TFP_Str_Edit>(b, "$EDT1");
  auto* hex = ElementOf<THexInput>(b, "HI1");
  auto* sel = ElementOf<TAuswahlliste>(b, "LI1");
  auto* set = ElementOf<TSetliste>(b, "SL1");
  auto* wheel = ElementOf<TFPRaendel>(b, "RDL1");
  auto* joy = ElementOf<TFPJoystick>(b, "JST1");
  auto* keys = ElementOf<TTastatur>(b, "KB1");
  ASSERT_TRUE(num && str && hex && sel && set && wheel && joy && keys);
  EXPECT_EQ(sel->Count(), 5);
  EXPECT_EQ(Find(b, "LI1")->OutputCount(), 4);  // five entries: "$", "D2", "D1", "D0"
  EXPECT_DOUBLE_EQ(num->Vorgabe, 1.25);
  EXPECT_TRUE(joy->AutoRueckstellung);

  TDesign& design = *rig.panel.MainDesign();
  design.resize(400, 260);
  design.show();
  BindSettingsLoad(rig.panel);
  ExampleRun run(rig);
  ASSERT_TRUE(Running);
  auto steps = [&](int n) { run.Steps(n, 1); };
  steps(2);
  // Every element starts at its default.
  EXPECT_EQ(Find(b, "NE1")->Output(0).Val, 1.25L);
  EXPECT_EQ(Find(b, "$EDT1")->Output(0).Text, "Kelvanto");
  EXPECT_EQ(Find(b, "HI1")->Output(4).Text, "A");
  Shot(design, "run_start");

  // Numeric and text input: typed and entered.
  QTest::keyClicks(num->EditField(), "2,5");
  QTest::keyClick(num->EditField(), Qt::Key_Return);
  QTest::keyClicks(str->EditField(), " 4.0");
  QTest::keyClick(str->EditField(), Qt::Key_Return);
  // Hex selector: "+" clicked twice.
  QTest::mouseClick(hex->PlusButton(), Qt::LeftButton);
  QTest::mouseClick(hex->PlusButton(), Qt::LeftButton);
  // Selection list: its third entry chosen.
  sel->Combo()->setCurrentIndex(2);
  // Thumbwheel: one step up.
  QTest::keyClick(wheel, Qt::Key_PageUp);
  // Joystick: dragged to the top right.
  joy->KnobPress(Qt::LeftButton);
  joy->KnobMove(QPoint(joy->width(), 0));
  // Keyboard: "K" typed and held.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_K, Qt::ShiftModifier, QStringLiteral("K"));
  QApplication::sendEvent(keys->Memo(), &press);
  steps(1);
  Shot(design, "run_operated");

  EXPECT_EQ(Find(b, "NE1")->Output(0).Val, 2.5L);
  EXPECT_EQ(Find(b, "$EDT1")->Output(0).Text, "Kelvanto 4.0");
  EXPECT_EQ(Find(b, "HI1")->Output(4).Text, "C");
  TIOBauteil* li = Find(b, "LI1");
  EXPECT_EQ(li->Output(0).Text, "Mittel");
  EXPECT_EQ(li->Output(1).Val, 0.0L);  // D2
  EXPECT_EQ(li->Output(2).Val, 5.0L);  // D1
  EXPECT_EQ(li->Output(3).Val, 0.0L);  // D0
  TIOBauteil* rdl = Find(b, "RDL1");
  EXPECT_EQ(rdl->Output(0).Val, 5.0L);
  EXPECT_EQ(rdl->Output(1).Val, 5.0L);
  TIOBauteil* jst = Find(b, "JST1");
  EXPECT_EQ(jst->Output(0).Val, 5.0L);
  EXPECT_EQ(jst->Output(1).Val, 100.0L);
  EXPECT_EQ(jst->Output(2).Val, 100.0L);
  TIOBauteil* kb = Find(b, "KB1");
  EXPECT_EQ(kb->Output(0).Val, 5.0L);
  EXPECT_EQ(kb->Output(8).Val, 5.0L);  // "K" = 75 = 0100 1011
  EXPECT_EQ(kb->Output(7).Val, 5.0L);
  EXPECT_EQ(kb->Output(6).Val, 0.0L);

  // The joystick returns on release; the wheel's pulse ends after six steps.
  joy->KnobRelease(Qt::LeftButton);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_K, Qt::ShiftModifier, QStringLiteral("K"));
  QApplication::sendEvent(keys->Memo(), &release);
  steps(6);
  EXPECT_EQ(jst->Output(2).Val, 0.0L);
  EXPECT_EQ(rdl->Output(0).Val, 0.0L);
  EXPECT_EQ(kb->Output(0).Val, 0.0L);

  // The set list: a set saved now, listed at the next load, and loaded by a click.
  SaveEstFile(rig.dir + "Heute.EST", path, design, rig.panel.Options);
  set->RefreshList();
  ASSERT_EQ(set->Count(), 1);
  QTest::keyClicks(num->EditField(), "9");
  QTest::keyClick(num->EditField(), Qt::Key_Return);
  hex->SetStand(0);
  steps(1);
  EXPECT_EQ(Find(b, "NE1")->Output(0).Val, 9.0L);
  QListWidget* list = set->List();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
  steps(1);
  EXPECT_TRUE(rig.ui.Boxes.empty());
  EXPECT_EQ(Find(b, "NE1")->Output(0).Val, 2.5L);
  EXPECT_EQ(hex->Stand(), 12);
  EXPECT_EQ(Find(b, "SL1")->Output(0).Text, "Heute");
  EXPECT_EQ(Find(b, "SL1")->Output(1).Val, 0.0L);
  Shot(design, "run_set_loaded");

  run.Stop();
  EXPECT_FALSE(Running);
  LoadSettingsCallback = nullptr;
}
