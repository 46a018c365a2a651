// The example project of the string components and the wiring helpers, built through the model
// as a user builds it and saved by the project writer: a text constant cut by a splitter, its
// name sent over a jump and put in capitals, its number read, formatted and shown on a test
// point, everything joined again, held, and its length shown on a second test point.
//
// KEL_EXAMPLES_OUT=<folder> saves the project there as "Zeichenketten.prj" (the shipped example
// is made so); the other test opens the shipped file and runs it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/ScriptedUi.h"
#include "StrRig.h"
#include "common/ExampleProject.h"
#include "core/Project.h"
#include "core/Stream.h"
#include "panel/PanelDocument.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/UiServices.h"

using namespace example;

namespace {

template <class T>
T& Drop(TPlatine& b, int x, int y) {
  return Place<T>(b, x, y);
}

// One segment drawn with the wire tool: the board tidies it into the wires it meets.
void Draw(TPlatine& b, TPoint p, TPoint q) {
  auto seg = std::make_unique<TSegment>(p, q);
  seg->Normalize();
  TBauteil& s = b.AddBauteil(std::move(seg));
  b.SelectAll(false);
  b.Select(&s, true);
  b.TidyWires();
  b.SelectAll(false);
}

// A wire as a user draws it: across to midX, up or down, across to the pin.
void Wire(TPlatine& b, const TBauteilPin& from, const TBauteilPin& to, int midX) {
  auto seg = [&](TPoint p, TPoint q) {
    if (p.X == q.X && p.Y == q.Y) return;
    Draw(b, p, q);
  };
  seg({from.X, from.Y}, {midX, from.Y});
  seg({midX, from.Y}, {midX, to.Y});
  seg({midX, to.Y}, {to.X, to.Y});
}

// A branch from a wire's corner: down or up, then across to the pin.
void Branch(TPlatine& b, TPoint corner, const TBauteilPin& to) {
  Draw(b, corner, {corner.X, to.Y});
  Draw(b, {corner.X, to.Y}, {to.X, to.Y});
}

void BuildExample(TPlatine& b) {
  auto& text = Drop<TBT_Str_Fest>(b, 200, 200);
  text.Text = "Temperatur;21,5;°C"_a;
  auto& parts = Drop<TBTStrParts>(b, 700, 200);
  parts.SetOutputCount(3);
  Wire(b, text.Output(0), parts.Input(0), 560);
  // Part 1 (the name) travels over a jump; the target stands on the other side of the board.
  auto& jump = Drop<TBTJump>(b, 1300, 120);
  jump.SetLabel("NAME");
  Wire(b, parts.Output(2), jump.Input(0), 1100);
  // Part 2 (the number) is read, shown and formatted.
  auto& value = Drop<TBT_Str_Value>(b, 1300, 400);
  Wire(b, parts.Output(1), value.Input(0), 1060);
  auto& tp = Drop<TBTTestpunkt>(b, 1800, 300);
  Wire(b, value.Output(0), tp.Input(0), 1680);
  auto& fmt = Drop<TBTStrFormat>(b, 1800, 560);
  fmt.Format.Options = TFormatOptions{TFormatOption::Fixed, TFormatOption::NoZero};
  fmt.Format.Digits = 3;
  fmt.Format.Decimals = 1;
  fmt.Format.Prefix = " =";
  fmt.Format.Suffix = " ";
  // A branch from the corner of the test point's wire.
  Branch(b, {1680, value.Output(0).Y}, fmt.Input(0));

  auto& target = Drop<TBTJumpTarget>(b, 200, 1000);
  target.SetLabel("NAME");
  auto& upper = Drop<TBTStrUpper>(b, 700, 1000);
  Wire(b, target.Output(0), upper.Input(0), 540);
  auto& plus = Drop<TBTStrPlus>(b, 1300, 1000);
  plus.SetInputCount(3);
  Wire(b, upper.Output(0), plus.Input(0), 1000);
  // Out to the right, below the formatter and back, so that it crosses no end of another wire.
  {
    const TBauteilPin &o = fmt.Output(0), &i = plus.Input(1);
    const TPoint pts[] = {{o.X, o.Y}, {2100, o.Y}, {2100, 850}, {1140, 850}, {1140, i.Y}, {i.X, i.Y}};
    for (int k = 0; k + 1 < 6; ++k) Draw(b, pts[k], pts[k + 1]);
  }
  Wire(b, parts.Output(0), plus.Input(2), 1020);
  auto& hold = Drop<TBTStrHold>(b, 1800, 1000);
  Wire(b, plus.Output(0), hold.Input(0), 1650);
  auto& len = Drop<TBTStrLength>(b, 2300, 1000);
  Wire(b, hold.Output(0), len.Input(0), 2150);
  auto& tp2 = Drop<TBTTestpunkt>(b, 2800, 1000);
  Wire(b, len.Output(0), tp2.Input(0), 2650);
  // The held text on the front panel: dropped as the library drops it, so its element is made.
  {
    std::unique_ptr<TBauteil> obj = CreateBauteil("TBTStrDisplay");
    obj->MoveBy({2300 - obj->X, 700 - obj->Y});
    ByteBuffer stream;
    TWriter w(stream);
    w.Integer(1);
    w.String("TBTStrDisplay");
    obj->writeToStream(w);
    w.Boolean(false);
    b.PasteFromStream(stream, 44);
    b.EndDrag(TPlatine::kButtonLeft);
    TIOBauteil* shown = nullptr;
    for (const auto& o : b.Objects())
      if (auto* c = dynamic_cast<TIOBauteil*>(o.get()); c && c->GetSelected()) shown = c;
    b.SelectAll(false);
    if (shown) Wire(b, hold.Output(0), shown->Input(0), 2150);
  }
  b.SelectAll(false);
}

std::string TempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kelstrXXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  return mkdtemp(buf.data()) ? std::string(buf.data()) + "/" : std::string();
}

void Check(TPlatine& b) {
  b.SimStart();
  for (int i = 0; i < 10; ++i) b.Step();  // every stage, whatever the step order
  auto* hold = Find(b, "$HLD1");
  auto* tp = Find<TBTTestpunkt>(b, "TP1");
  auto* tp2 = Find<TBTTestpunkt>(b, "TP2");
  auto* fmt = Find<TBTStrFormat>(b, "$FMT1");
  ASSERT_TRUE(hold && tp && tp2 && fmt);
  const std::string number = fmt->Format.FormatValue(21.5L);
  EXPECT_NE(number.find("21" + LocalizeDecimal(".") + "5 "), std::string::npos) << number;
  const std::string want = "TEMPERATUR" + number + "°C"_a;
  EXPECT_EQ(hold->Output(0).Text, want);
  EXPECT_EQ(tp->Current, 21.5L);
  EXPECT_EQ(tp2->Current, static_cast<Value>(want.size()));
  b.SimStop();
}

TEST(StringsExample, BuiltSavedAndRun) {
  ui::ScopedScriptedUi ui;
  // Saved with its (empty) front panel, as the program saves every project.
  TPanelDocument panel;
  TProject project{&panel};
  BuildExample(project.MainPlatine());
  Check(project.MainPlatine());
  ASSERT_TRUE(SaveExample(project, "Zeichenketten.prj"));
}

TEST(StringsExample, ShippedFileOpensAndRuns) {
  ui::ScopedScriptedUi ui;
  const auto bytes = ReadShippedExample("Zeichenketten.prj");
  ASSERT_TRUE(bytes) << "examples/Zeichenketten.prj";
  // A copy, so that the run's files stay out of the source tree.
  const std::string dir = TempFolder();
  ASSERT_FALSE(dir.empty());
  ASSERT_TRUE(files::WriteAllAtomic(dir + "Zeichenketten.prj", *bytes));
  {
    TPanelDocument panel;
    TProject project{&panel};
    ASSERT_TRUE(project.OpenProject(dir + "Zeichenketten.prj"));
    EXPECT_TRUE(ui.Boxes.empty());
    Check(project.MainPlatine());
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
