// The example project of the COM components: a clock sends a text and a slider's value over
// COM 1 and arms the matching receivers, whose text and number show on the front panel. With
// COM 1 on a line that echoes, what is sent comes back; without a device the run goes on and
// nothing arrives.
#include <gtest/gtest.h>

#include <poll.h>

#include <cstdlib>
#include <string>

#include "platform/HangBound.h"
#include "common/ExampleProject.h"
#include "common/PrivateHome.h"
#include "components/digital/Clocks.h"
#include "components/strings/Strings.h"
#include "hardware/BT_Hardware.h"
#include "hardware/PtyPeer.h"
#include "hardware/serial/Io_com.h"
#include "panel/ProjectRig.h"

namespace {

TEST(ComExample, ShippedExampleRunsWithoutADeviceAndEchoesWithOne) {
  UsePrivateHome();
  FreeComPortTable();
  {
    // No device on COM 1: the run goes on, nothing arrives, no message.
    ProjectRig rig;
    ASSERT_TRUE(example::OpenShippedCopy(rig, "COM_Schnittstelle.prj")) << "the build wrote no COM_Schnittstelle.prj";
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
    // Beside a loaded machine the echo may take seconds; the wait ends as soon as it is there.
    WaitUntil([&] {
      run.Period();
      got = recv->Interface()->Port(0).Pin(0).Text;
      return !got.empty();
    });
    run.Steps(3);
    EXPECT_EQ(shown->GetInputString(0), "Hallo Kelvanto");  // the display's net carries the text alone
    run.Stop();
    EXPECT_EQ(got, "Hallo Kelvanto");
  }
  FreeComPortTable();
}

}  // namespace
