// The example project of the COM components: a clock sends a text and a slider's value over
// COM 1 and arms the matching receivers, whose text and number show on the front panel. With
// COM 1 on a line that echoes, what is sent comes back; without a device the run goes on and
// nothing arrives.
//
// KEL_EXAMPLES_OUT=<folder> saves the project there as "COM_Schnittstelle.prj" through the
// project writer.
#include <gtest/gtest.h>

#include <poll.h>

#include <cstdlib>
#include <string>

#include "common/ExampleProject.h"
#include "common/PrivateHome.h"
#include "components/digital/Clocks.h"
#include "components/strings/Strings.h"
#include "hardware/BT_Hardware.h"
#include "hardware/PtyPeer.h"
#include "hardware/serial/Io_com.h"
#include "panel/ProjectRig.h"

namespace {

// A hardware component of the interface class, dropped as the library strip drops one.
TBTHardware& DropHardware(ProjectRig& rig, TPlatine& b, const std::string& itf, int x, int y, int com) {
  auto hw = TBTHardware::CreateForInterface(itf);
  auto& serialItf = dynamic_cast<TComInterface&>(*hw->Interface());
  serialItf.SetCom(com);
  if (auto* rx = dynamic_cast<TComTextInPort*>(&serialItf.Port(0))) rx->ApplySyncText("13 10");
  serialItf.UpdatePorts();
  hw->MoveBy({x - hw->X, y - hw->Y});
  ByteBuffer stream;
  TWriter w(stream);
  w.Integer(1);
  w.String("TBTHardware");
  hw->writeToStream(w);
  w.Boolean(false);
  b.PasteFromStream(stream, 44);
  b.EndDrag(TPlatine::kButtonLeft);
  TBTHardware* placed = nullptr;
  for (const auto& o : b.Objects())
    if (auto* c = dynamic_cast<TBTHardware*>(o.get()); c && c->GetSelected()) placed = c;
  b.SelectAll(false);
  return *placed;
}

int InputNamed(TIOBauteil& c, const std::string& name) {
  for (int i = 0; i < c.InputCount(); ++i)
    if (c.Input(i).Name() == name) return i;
  return -1;
}
int OutputNamed(TIOBauteil& c, const std::string& name) {
  for (int i = 0; i < c.OutputCount(); ++i)
    if (c.Output(i).Name() == name) return i;
  return -1;
}

void BuildComExample(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  auto& clock = static_cast<TBTTaktgeber&>(rig.Drop(b, "TBTTaktgeber", 100, 300));
  clock.N = 5;
  auto& text = static_cast<TBT_Str_Fest&>(rig.Drop(b, "TBT_Str_Fest", 100, 100));
  text.Text = "Hallo Kelvanto";
  TIOBauteil& slider = rig.Drop(b, "TBTSlider", 100, 600);
  if (slider.FPElement) slider.FPElement->move(20, 20);
  TBTHardware& sendText = DropHardware(rig, b, "TComStringSenden", 500, 100, 1);
  TBTHardware& sendValue = DropHardware(rig, b, "TComZahlSenden", 500, 500, 1);
  TBTHardware& recvText = DropHardware(rig, b, "TComStringEmpfangen", 900, 100, 1);
  TBTHardware& recvValue = DropHardware(rig, b, "TComZahlEmpfangen", 900, 500, 1);
  // Both senders share COM 1 and send on the clock's falling edge, the text first; the
  // receivers, armed by the same edge, take one line each in that order.
  TIOBauteil& shown = rig.Drop(b, "TBTStrDisplay", 1300, 100);
  if (shown.FPElement) shown.FPElement->move(120, 30);
  TIOBauteil& number = rig.Drop(b, "TBTNumDisplay", 1300, 500);
  if (number.FPElement) number.FPElement->move(120, 110);
  TIOBauteil& busy = rig.Drop(b, "TBTLed", 1300, 300);
  if (busy.FPElement) busy.FPElement->move(340, 110);
  // The front panel opens to the right of the board, clear of the menus and tool bars.
  rig.panel.Options.PanelTitle = "COM-Schnittstelle";
  rig.panel.Options.Bounds = {660, 160, 600, 420};

  rig.Connect(b, text.Output(0), sendText.Input(InputNamed(sendText, "$")), 400);
  rig.Connect(b, clock.Output(0), sendText.Input(InputNamed(sendText, "|SND")), 380);
  rig.Connect(b, slider.Output(0), sendValue.Input(InputNamed(sendValue, "Z")), 420);
  rig.Connect(b, clock.Output(0), recvText.Input(InputNamed(recvText, "|CK")), 800);
  rig.Connect(b, recvText.Output(OutputNamed(recvText, "$")), shown.Input(0), 1200);
  rig.Connect(b, recvText.Output(OutputNamed(recvText, "BSY")), busy.Input(0), 1220);
  rig.Connect(b, recvValue.Output(OutputNamed(recvValue, "Z")), number.Input(0), 1240);
  rig.Connect(b, clock.Output(0), sendValue.Input(InputNamed(sendValue, "|SND")), 360);
  rig.Connect(b, clock.Output(0), recvValue.Input(InputNamed(recvValue, "|CK")), 820);
}

TEST(ComExample, WrittenByTheProgramsOwnWriter) {
  if (!std::getenv("KEL_EXAMPLES_OUT")) GTEST_SKIP() << "KEL_EXAMPLES_OUT not set";
  UsePrivateHome();
  FreeComPortTable();
  ProjectRig rig;
  BuildComExample(rig);
  ASSERT_TRUE(example::SaveExample(rig, "COM_Schnittstelle.prj"));
  FreeComPortTable();
}

TEST(ComExample, ShippedExampleRunsWithoutADeviceAndEchoesWithOne) {
  UsePrivateHome();
  FreeComPortTable();
  {
    // No device on COM 1: the run goes on, nothing arrives, no message.
    ProjectRig rig;
    ASSERT_TRUE(example::OpenShippedCopy(rig, "COM_Schnittstelle.prj")) << "examples/COM_Schnittstelle.prj";
    EXPECT_TRUE(rig.ui.Boxes.empty());
    example::ExampleRun run(rig);
    ASSERT_TRUE(Running);
    for (int i = 0; i < 4; ++i) run.Period();
    run.Stop();
    EXPECT_TRUE(rig.ui.Boxes.empty());
  }
  FreeComPortTable();
  {
    TPtyPeer peer;
    peer.MapCom(1);
    peer.StartEcho();
    ProjectRig rig;
    ASSERT_TRUE(example::OpenShippedCopy(rig, "COM_Schnittstelle.prj"));
    TPlatine& b = rig.project.MainPlatine();
    TBTHardware* recv = nullptr;
    for (const auto& o : b.Objects())
      if (auto* h = dynamic_cast<TBTHardware*>(o.get()); h && dynamic_cast<TComStringEmpfangen*>(h->Interface()))
        recv = h;
    ASSERT_NE(recv, nullptr);
    auto* shown = example::Find<TIOBauteil>(b, "$DSP1");
    ASSERT_NE(shown, nullptr);
    example::ExampleRun run(rig);
    ASSERT_TRUE(Running);
    std::string got;
    for (int i = 0; i < 400 && got.empty(); ++i) {
      run.Period();
      got = recv->Interface()->Port(0).Pin(0).Text;
      if (got.empty()) poll(nullptr, 0, 2);  // the echo comes back a moment later
    }
    run.Steps(3);
    EXPECT_EQ(shown->GetInputString(0), "Hallo Kelvanto");  // the display's net carries the text alone
    run.Stop();
    EXPECT_EQ(got, "Hallo Kelvanto");
  }
  FreeComPortTable();
}

}  // namespace
