// The example project of the system components, built through the model as a user builds it
// and saved by the project writer: a switch holds a key down on the panel and a hotkey
// receiver lights an LED with it, two information components show the computer's name and the
// processor load, a slider sets the audio generator's volume, one button brings the first
// panel to the front and another opens a web page. It needs no user library.
//
// The example ("Systemkomponenten.prj") is written by the build's example writer; the test opens
// it and runs it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/ExampleProject.h"
#include "components/strings/SystemComponents.h"
#include "core/Project.h"
#include "core/Stream.h"
#include "panel/BT_SystemComponents.h"
#include "panel/PanelDocument.h"
#include "platform/Files.h"
#include "platform/ProgramStart.h"
#include "platform/ScriptedUi.h"
#include "platform/UiServices.h"

namespace {

template <class T>
T* First(TPlatine& b) {
  for (const auto& o : b.Objects())
    if (auto* c = dynamic_cast<T*>(o.get())) return c;
  return nullptr;
}

// A short run: nothing is started, the information texts stand, the slider's value goes out once.
void Check(TPlatine& b) {
  std::vector<sys::ShellRequest> started;
  sys::SetShellExecutor([&](const sys::ShellRequest& r) {
    started.push_back(r);
    return true;
  });
  std::vector<TLocalMessage> sent;
  SetLocalMessageSender([&](const TLocalMessage& m) { sent.push_back(m); });
  b.SimStart();
  for (int i = 0; i < 10; ++i) b.Step();
  b.SimStop();
  sys::SetShellExecutor(nullptr);
  SetLocalMessageSender(nullptr);
  EXPECT_TRUE(started.empty());
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].WParam, 42u);
  auto* info = First<TBTStrInfo>(b);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Output(0).Text, "SYS - ComputerName");
  EXPECT_FALSE(info->Output(1).Text.empty());
}

TEST(SystemExample, ShippedFileOpensAndRuns) {
  ui::ScopedScriptedUi ui;
  auto bytes = example::ReadShippedExample("Systemkomponenten.prj");
  ASSERT_TRUE(bytes) << "Systemkomponenten.prj";
  const std::string dir = files::TempDir() + "sysexample/";
  files::MakeDirs(dir);
  ASSERT_TRUE(files::WriteAllAtomic(dir + "Systemkomponenten.prj", *bytes));
  {
    TPanelDocument panel;
    TProject project{&panel};
    ASSERT_TRUE(project.OpenProject(dir + "Systemkomponenten.prj"));
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_GE(panel.MainDesign()->ElementCount(), 7);
    Check(project.MainPlatine());
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
