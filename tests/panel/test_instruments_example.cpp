// The example project of the X-Y recorder, the pen plotter and the value table, built through
// the model as a user builds it: a clock drives an 8-bit counter, a D/A converter turns the
// count into a voltage; the pen plotter draws a spiral (polar to Cartesian of the voltage and
// four times it) whose colour follows the voltage, the X-Y recorder draws the sine of four
// times the voltage over the voltage, and the table logs voltage and sine at every clock.
// Saved by the project writer, opened again and run.
//
// The example ("XY_Plotter_Tabelle.prj") is written by the build's example writer. With
// KEL_RENDER_DIR set, the panel is saved as a picture during the run; under xvfb-run with
// QT_QPA_PLATFORM=xcb the screen is grabbed as well.
#include <gtest/gtest.h>

#include "components/analog/Functions.h"
#include "panel/FP_Registry.h"
#include "panel/instruments/FP_Stiftplotter.h"
#include "panel/instruments/FP_TABELLE.h"
#include "panel/instruments/FP_XY_Schreiber.h"
#include "common/ExampleProject.h"

using namespace example;

namespace {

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
  ASSERT_TRUE(OpenShippedCopy(rig, "XY_Plotter_Tabelle.prj")) << "XY_Plotter_Tabelle.prj";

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

// The shipped example opens and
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
