// The example project of control engineering: a slider on the front panel gives the set point
// of a PI controller that drives a PT1 plant (K = 1, T1 = 1 s) and reads its output back; the
// plant's value is shown on the panel, and so is its mean over the last second.
//
// The shipped file examples/Regelungstechnik.prj is made by the program's own writer: run this
// test program with KEL_EXAMPLES_OUT=<folder> and the board below is built through the model
// and saved there with TProject::SaveProject.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "components/analog/Controllers.h"
#include "components/analog/Functions.h"
#include "components/analog/MeanValue.h"
#include "components/analog/TransferElements.h"
#include <QApplication>
#include <QImage>

#include "panel/FP_Designer.h"
#include "panel/FP_Element.h"
#include "platform/qt/QtCanvas.h"
#include "panel/FP_Slider.h"
#include "panel/displays/FP_NumDisplay.h"
#include "platform/Files.h"
#include "common/ExampleProject.h"

using namespace example;

namespace {

void BuildControlExample(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  TIOBauteil& slider = rig.Drop(b, "TBTSlider", 200, 200);
  TIOBauteil& kp = Fixed(rig, b, 4, 200, 600);
  TIOBauteil& ki = Fixed(rig, b, 4, 200, 900);
  auto& pi = static_cast<TBT_PI_Regler&>(rig.Drop(b, "TBT_PI_Regler", 900, 300));
  pi.Lower = 0;
  pi.Upper = 10;
  rig.Connect(b, slider.Output(0), pi.Input(0), 600);
  rig.Connect(b, kp.Output(0), pi.Input(2), 650);
  rig.Connect(b, ki.Output(0), pi.Input(3), 700);
  TIOBauteil& gain = Fixed(rig, b, 1, 1000, 1000);
  TIOBauteil& w = Fixed(rig, b, 1, 1000, 1300);
  auto& pt1 = static_cast<TBTPT1&>(rig.Drop(b, "TBTPT1", 1700, 300));
  rig.Connect(b, pi.Output(0), pt1.Input(0), 1400);
  rig.Connect(b, gain.Output(0), pt1.Input(1), 1450);
  rig.Connect(b, w.Output(0), pt1.Input(2), 1500);
  // The plant's value: back to X- under the board, and across to the displays.
  const TBauteilPin& y = pt1.Output(0);
  const TBauteilPin& back = pi.Input(1);
  rig.Segment(b, {y.X, y.Y}, {2100, y.Y});
  rig.Segment(b, {2100, y.Y}, {2100, 1700});
  rig.Segment(b, {2100, 1700}, {750, 1700});
  rig.Segment(b, {750, 1700}, {750, back.Y});
  rig.Segment(b, {750, back.Y}, {back.X, back.Y});
  TIOBauteil& shown = rig.Drop(b, "TBTNumDisplay", 2600, 500);
  rig.Segment(b, {2100, shown.Input(0).Y}, {shown.Input(0).X, shown.Input(0).Y});
  auto& mean = static_cast<TBTMittelwert&>(rig.Drop(b, "TBTMittelwert", 2600, 900));
  mean.N = 10;
  rig.Segment(b, {2100, mean.Input(0).Y}, {mean.Input(0).X, mean.Input(0).Y});
  TIOBauteil& meanShown = rig.Drop(b, "TBTNumDisplay", 3300, 900);
  rig.Connect(b, mean.Output(0), meanShown.Input(0));

  auto* sr = qobject_cast<TSlider*>(slider.FPElement);
  sr->SetMinWert(0);
  sr->SetMaxWert(5);
  sr->GanzWert = false;
  sr->SetSenkrecht(false);
  sr->setGeometry(16, 16, 240, 40);
  sr->Relayout();
  sr->SkalenTeilungen = 10;
  sr->Vorgabe = 2;
  sr->SetzeVorgabe();
  sr->Hint = "Sollwert";
  shown.FPElement->move(16, 80);
  shown.FPElement->Hint = "Istwert";
  meanShown.FPElement->move(16, 140);
  meanShown.FPElement->Hint = "Mittelwert";
}

// Steps of 1 ms, the 50 ms tick every 50th.
struct BoardRun : ExampleRun {
  using ExampleRun::ExampleRun;
  void Millis(int n) {
    for (int i = 0; i < n; ++i) {
      time.AdvanceMs(1);
      board.Step();
      if (++ms % 50 == 0) ctl.TickTimerTimer();
    }
  }
  int ms = 0;
};

TEST(ControlExample, WrittenByTheProgramsOwnWriter) {
  const char* out = std::getenv("KEL_EXAMPLES_OUT");
  if (!out) GTEST_SKIP() << "KEL_EXAMPLES_OUT not set";
  ProjectRig rig;
  BuildControlExample(rig);
  ASSERT_TRUE(rig.ui.Boxes.empty());
  ASSERT_TRUE(rig.project.SaveProject(std::string(out) + "/Regelungstechnik.prj"));
}

TEST(ControlExample, ShippedExampleOpensAndTheLoopSettles) {
  ProjectRig rig;
  const auto bytes = ReadShippedExample("Regelungstechnik.prj");
  ASSERT_TRUE(bytes) << "examples/Regelungstechnik.prj";
  ASSERT_TRUE(OpenCopy(rig, "Regelungstechnik.prj", *bytes));
  EXPECT_TRUE(rig.ui.Boxes.empty());
  TPlatine& b = rig.project.MainPlatine();
  auto* pi = Find<TBT_PI_Regler>(b, "PI-1");
  auto* pt1 = Find<TBTPT1>(b, "PT1-1");
  auto* mean = Find<TBTMittelwert>(b, "MW1");
  ASSERT_TRUE(pi && pt1 && mean);
  EXPECT_EQ(pi->Upper, 10);
  EXPECT_EQ(mean->N, 10);

  BoardRun run(rig);
  ASSERT_TRUE(Running);
  // Set point 2 from the slider's preset (as near as its pixel steps come); the closed loop's
  // time constant is 0.25 s.
  run.Millis(1500);
  const double w = static_cast<double>(pi->GetInputValue(0));
  EXPECT_NEAR(w, 2, 0.01);
  EXPECT_NEAR(static_cast<double>(pt1->Output(0).Val), w, 0.04);
  run.Millis(1500);
  EXPECT_NEAR(static_cast<double>(pt1->Output(0).Val), w, 1e-4);
  EXPECT_NEAR(static_cast<double>(mean->Output(0).Val), w, 1e-3);
  auto* shown = Find(b, "ND1");
  ASSERT_TRUE(shown && shown->FPElement);
  auto* nd = qobject_cast<TNumDisplay*>(shown->FPElement);
  ASSERT_NE(nd, nullptr);
  EXPECT_NEAR(nd->NDValue(), w, 1e-4);

  // For a person to look at: the board at a quarter of its units, and the panel.
  if (std::getenv("KEL_RENDER_DIR")) {
    QImage board(1000, 520, QImage::Format_RGB32);
    board.fill(Qt::white);
    {
      QtCanvas c(&board);
      c.SetWindowExt(4, 4);
      c.SetViewportExt(1, 1);
      c.SetWindowOrg(100, 100);
      b.Paint(c);
    }
    SaveRender(board, "control_example_board");
    rig.panel.MainDesign()->resize(300, 200);
    QApplication::processEvents();
    SaveRender(rig.panel.MainDesign()->grab().toImage(), "control_example_panel");
  }
}

}  // namespace
