// The example project of the X-Y recorder, the pen plotter and the value table, built through
// the model as a user builds it: a clock drives an 8-bit counter, a D/A converter turns the
// count into a voltage; the pen plotter draws a spiral (polar to Cartesian of the voltage and
// four times it) whose colour follows the voltage, the X-Y recorder draws the sine of four
// times the voltage over the voltage, and the table logs voltage and sine at every clock.
// Saved by the project writer, opened again and run.
//
// KEL_EXAMPLES_OUT=<folder> also saves the project there as "XY_Plotter_Tabelle.prj" (the
// shipped example is made so). With KEL_RENDER_DIR set, the panel is saved as a picture during
// the run; under xvfb-run with QT_QPA_PLATFORM=xcb the screen is grabbed as well.
#include <gtest/gtest.h>

#include "components/analog/Functions.h"
#include "panel/FP_Registry.h"
#include "panel/instruments/FP_Stiftplotter.h"
#include "panel/instruments/FP_TABELLE.h"
#include "panel/instruments/FP_XY_Schreiber.h"
#include "common/ExampleProject.h"

using namespace example;

namespace {

// Columns from left to right; every wire's vertical leg lies in the gap before its target's
// column.
struct Layout : Bands {
  Lane pool[6] = {{820, -20}, {1700, -20}, {2600, -20}, {3500, -20}, {4400, -20}, {0, -20}};
  void Wire(const TBauteilPin& from, const TBauteilPin& to, int column) { Bands::Wire(from, to, pool[column]); }
};

int Painted(const TBitmap& bmp) {
  int n = 0;
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x) n += GetBValue(bmp.Pixel(x, y)) == 255 && GetGValue(bmp.Pixel(x, y)) == 0;
  return n;
}

}  // namespace

TEST(InstrumentsExample, BuiltSavedOpenedAndRun) {
  ProjectRig rig;
  const std::string path = rig.dir + "XY_Plotter_Tabelle.prj";
  {
    TPlatine& b = rig.project.MainPlatine();
    Layout l{{rig, b}};
    TIOBauteil& clock = l.Place("TBTTaktgeber", 200);
    TIOBauteil& four = l.Place("TBTFest", 200);
    TIOBauteil& scale = l.Place("TBTFest", 200);
    TIOBauteil& high = l.Place("TBTFest", 200);
    TIOBauteil& width = l.Place("TBTFest", 200);
    TIOBauteil& cnt = l.Place("TBTCNT8", 900);
    TIOBauteil& dac = l.Place("TBTDAC", 1800);
    TIOBauteil& mul = l.Place("TBTMul", 2700);
    TIOBauteil& sine = l.Place("TBTMath", 3600);
    TIOBauteil& cart = l.Place("TBTMath", 3600);
    TIOBauteil& plot = l.Place("TBTStiftplotter", 4500);
    TIOBauteil& xy = l.Place("TBTXY", 4500);
    TIOBauteil& tab = l.Place("TBTTabelle", 4500);
    dynamic_cast<TBTFest&>(four).Wert = 4;
    dynamic_cast<TBTFest&>(scale).Wert = 0.6L;
    dynamic_cast<TBTFest&>(high).Wert = 5;
    dynamic_cast<TBTFest&>(width).Wert = 2;
    dynamic_cast<TBTMath&>(cart).SetFunction(33);  // polar to Cartesian: r, w -> y, x
    // Two value columns: voltage and sine.
    auto* table = qobject_cast<TTabelle*>(tab.FPElement);
    ASSERT_TRUE(table);
    table->SetKanal(2);
    tab.SetInputCount(4);
    cart.LayoutPins();
    tab.LayoutPins();

    l.Wire(clock.Output(0), cnt.Input(0), 0);
    for (int k = 0; k < 8; ++k) l.Wire(cnt.Output(8 - k), dac.Input(k), 1);
    l.Wire(dac.Output(0), mul.Input(0), 2);
    l.Wire(four.Output(0), mul.Input(1), 2);
    l.Wire(mul.Output(0), sine.Input(0), 3);
    l.Wire(dac.Output(0), cart.Input(0), 3);
    l.Wire(mul.Output(0), cart.Input(1), 3);
    // Pen plotter: X, Y from the spiral; scales 0.6; pen down; width 2; red from the voltage,
    // blue full.
    l.Wire(cart.Output(1), plot.Input(0), 4);
    l.Wire(cart.Output(0), plot.Input(1), 4);
    l.Wire(scale.Output(0), plot.Input(4), 4);
    l.Wire(scale.Output(0), plot.Input(5), 4);
    l.Wire(high.Output(0), plot.Input(6), 4);
    l.Wire(width.Output(0), plot.Input(7), 4);
    l.Wire(dac.Output(0), plot.Input(8), 4);
    l.Wire(high.Output(0), plot.Input(10), 4);
    l.Wire(high.Output(0), plot.Input(12), 4);
    // X-Y recorder and table: voltage and sine at every falling clock edge.
    l.Wire(dac.Output(0), xy.Input(0), 4);
    l.Wire(sine.Output(0), xy.Input(1), 4);
    l.Wire(clock.Output(0), xy.Input(2), 4);
    l.Wire(dac.Output(0), tab.Input(0), 4);
    l.Wire(sine.Output(0), tab.Input(1), 4);
    l.Wire(clock.Output(0), tab.Input(2), 4);

    auto* pe = qobject_cast<TStiftplotter*>(plot.FPElement);
    auto* xe = qobject_cast<TFPXY*>(xy.FPElement);
    ASSERT_TRUE(pe && xe);
    pe->setGeometry(16, 16, 220, 220);
    pe->XUnit = "";
    pe->YUnit = "";
    xe->setGeometry(252, 16, 340, 220);
    xe->SetRanges(0, 5, -1.2, 1.2);
    xe->XUnit = "V";
    xe->YUnit = "sin";
    xe->ApplyUnitsAndZoom();
    table->setGeometry(16, 252, 576, 170);
    table->Grid()->SetCell(0, 0, "U [V]");
    table->Grid()->SetCell(1, 0, "sin(4U)");
    table->Formats[1].Decimals = 3;
    for (int c = 0; c < 4; ++c) table->Grid()->SetColWidth(c, 120);
    ASSERT_TRUE(rig.ui.Boxes.empty());

    ASSERT_TRUE(SaveExample(rig, "XY_Plotter_Tabelle.prj"));
    ASSERT_TRUE(rig.project.SaveProject(path));
    rig.project.NewProject();
  }

  ASSERT_TRUE(rig.project.OpenProject(path));
  ASSERT_TRUE(rig.ui.Boxes.empty());
  TPlatine& b = rig.project.MainPlatine();
  auto* pe = ElementOf<TStiftplotter>(b, "PLOT1");
  auto* xe = ElementOf<TFPXY>(b, "XY1");
  auto* te = ElementOf<TTabelle>(b, "TAB1");
  ASSERT_TRUE(pe && xe && te);
  EXPECT_EQ(te->Kanal(), 2);
  EXPECT_EQ(te->Grid()->Cell(1, 0), "sin(4U)");
  EXPECT_DOUBLE_EQ(xe->XMax(), 5);

  TDesign& design = *rig.panel.MainDesign();
  design.resize(610, 440);
  design.show();
  ExampleRun run(rig);
  ASSERT_TRUE(Running);
  for (int p = 0; p < 120; ++p) run.Period();
  // 120 falling clock edges: 120 rows and as many points (the voltage rises with each).
  EXPECT_GE(te->Grid()->RowCount() - 1, 119);
  EXPECT_GE(static_cast<int>(xe->Graf()->Kurven.front()->Points.size()), 100);
  EXPECT_GT(Painted(pe->Bitmap()), 50);  // the blue start of the spiral
  const std::string& u = te->Grid()->Cell(0, 10);
  EXPECT_FALSE(u.empty());
  Snapshot(design, "instruments_run");
  run.Stop();
  ASSERT_FALSE(Running);
  // The stop clears the table and the plotter; the X-Y recorder keeps its curve.
  EXPECT_EQ(te->Grid()->RowCount(), 2);
  EXPECT_EQ(Painted(pe->Bitmap()), 0);
  EXPECT_GE(static_cast<int>(xe->Graf()->Kurven.front()->Points.size()), 100);
  design.hide();
}

// The shipped example (examples/XY_Plotter_Tabelle.prj, written by the test above) opens and
// runs.
TEST(InstrumentsExample, ShippedExampleOpensAndRuns) {
  const auto bytes = ReadShippedExample("XY_Plotter_Tabelle.prj");
  ASSERT_TRUE(bytes) << "examples/XY_Plotter_Tabelle.prj";
  ProjectRig rig;
  ASSERT_TRUE(OpenCopy(rig, "XY_Plotter_Tabelle.prj", *bytes));
  ASSERT_TRUE(rig.ui.Boxes.empty());
  TPlatine& b = rig.project.MainPlatine();
  ExampleRun run(rig);
  ASSERT_TRUE(Running);
  for (int p = 0; p < 10; ++p) run.Period();
  auto* te = ElementOf<TTabelle>(b, "TAB1");
  auto* xe = ElementOf<TFPXY>(b, "XY1");
  ASSERT_TRUE(te && xe);
  EXPECT_EQ(te->Grid()->RowCount() - 1, 10);
  EXPECT_EQ(xe->Graf()->Kurven.front()->Points.size(), 10u);
  run.Stop();
}

// KEL_FUZZ_CORPUS_OUT=<fuzz/corpus folder>: the starting inputs of the instruments for the
// design target (one element record each, led by the class's place in the element registry, as
// the target picks the class) and for the project target (the example project).
TEST(InstrumentsExample, FuzzStartingInputs) {
  const char* out = std::getenv("KEL_FUZZ_CORPUS_OUT");
  if (!out || !*out) GTEST_SKIP() << "KEL_FUZZ_CORPUS_OUT not set";
  const std::string dir(out);
  auto put = [&](const std::string& target, const std::string& name, const ByteBuffer& bytes, int prefix) {
    files::MakeDirs(dir + "/" + target);
    ByteBuffer all;
    all.push_back(static_cast<std::uint8_t>(prefix));
    all.insert(all.end(), bytes.begin(), bytes.end());
    ASSERT_TRUE(files::WriteAllAtomic(dir + "/" + target + "/" + name, all));
  };
  const std::vector<std::string> classes = RegisteredElementClasses();
  TDesign design;
  for (std::size_t i = 0; i < classes.size() && i < 255; ++i) {
    if (classes[i] != "TStiftplotter" && classes[i] != "TTabelle" && classes[i] != "TFPXY") continue;
    TFP_Element* e = design.AddElement(classes[i]);
    e->move(16, 24);
    if (auto* t = qobject_cast<TTabelle*>(e)) t->SetKanal(3);
    if (auto* p = qobject_cast<TStiftplotter*>(e)) p->Comments = {"a", "b"};
    if (auto* x = qobject_cast<TFPXY*>(e)) x->Graf()->Comments = {"c"};
    ByteBuffer rec;
    TWriter w(rec);
    design.writeElement(e, w);
    put("design", "element_" + classes[i], rec, static_cast<int>(i + 1));
  }
  const auto prj = ReadShippedExample("XY_Plotter_Tabelle.prj");
  ASSERT_TRUE(prj);
  put("project", "project_instruments", *prj, 0);
}
