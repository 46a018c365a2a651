// A compiled program and the adapters behind its COM numbers. The compile carries the adapters
// its maker's runs met on this machine, so that the program's first start - after a reboot that
// gave the kernel names out the other way round - follows each number's own adapter instead of
// keeping whatever it meets. Pseudo-terminals stand for the nodes, links for the kernel names,
// a fake device tree says which adapter is behind each node.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Compiler.h"
#include "common/AsCompiledProgram.h"
#include "common/ExampleProject.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "core/Publics.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "hardware/BT_Hardware.h"
#include "hardware/ComReceiverRun.h"
#include "hardware/FakeDeviceTree.h"
#include "hardware/IO_srial.h"
#include "hardware/PtyPeer.h"
#include "hardware/serial/Io_com.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUi.h"

namespace {

using testfolders::Fresh;

// The line of the receiver on COM com in a loaded project.
serial::TCate* LineOf(TProject& project, int com) {
  for (const auto& o : project.MainPlatine().Objects())
    if (auto* h = dynamic_cast<TBTHardware*>(o.get()))
      if (auto* s = dynamic_cast<TSerialInterface*>(h->Interface()); s && s->ComNumber == com) return &s->Comm();
  return nullptr;
}

}  // namespace

TEST(CompiledAdapters, AProgramFirstStartedAfterARenumberingFollowsItsMakersAdapters) {
  UsePrivateHome();
  InitTranslator();
  LanguageIndex = 1;
  FakeDeviceTree tree("compiledadapters");
  const std::string usb0 = files::TempDir() + "ttyUSB0.c" + std::to_string(::getpid());
  const std::string usb1 = files::TempDir() + "ttyUSB1.c" + std::to_string(::getpid());
  FakeAdapter a{"ttyUSB0", "1a86", "7523", "", "1-1.3"}, b{"ttyUSB1", "1a86", "7523", "", "1-1.4"};
  comrun::Map(9, usb0);
  comrun::Map(10, usb1);
  const std::string maker = Fresh("adapters_maker");
  const std::string source = maker + "prog";
  ASSERT_TRUE(files::WriteAllAtomic(source, std::string("#!/bin/sh\nexit 0\n")));
  const std::string t = maker + "compiled/";
  {
    // The maker's project: a receiver on each number, run in the designer on its adapters.
    ProjectRig rig;
    for (int com : {9, 10}) {
      auto hw = TBTHardware::CreateForInterface("TComZahlEmpfangen");
      ASSERT_NE(hw, nullptr);
      static_cast<TSerialInterface*>(hw->Interface())->SetCom(com);
      rig.project.MainPlatine().AddBauteil(std::move(hw));
    }
    TPtyPeer onA, onB;
    tree.PlugNamed(onA.SlavePath(), a, usb0);
    tree.PlugNamed(onB.SlavePath(), b, usb1);
    {
      example::ExampleRun run(rig);
      ASSERT_TRUE(Running);
      ASSERT_NE(LineOf(rig.project, 9), nullptr);
      EXPECT_EQ(LineOf(rig.project, 9)->Node(), onA.SlavePath());
      run.Stop();
    }
    tree.Unplug(onA.SlavePath());
    tree.Unplug(onB.SlavePath());
    FreeComPortTable();
    TCompileJob job(rig.project, rig.panel);
    job.SourceProgram = source;
    rig.ui.Answers = {ui::idYes, ui::idYes, ui::idYes};
    ASSERT_EQ(job.Compile(t, "anlage"), t + "anlage");
  }
  TIniFile carried(t + "Settings/Devices.ini");
  EXPECT_EQ(carried.ReadString("COM identity", "COM9.UsbPort", ""), "1-1.3") << "the maker's adapters travel";

  // The customer's machine is this one, rebooted: the kernel names the other way round. The
  // program's first start ever takes each number to its own adapter.
  a.Kernel = "ttyUSB1", b.Kernel = "ttyUSB0";
  TPtyPeer nowB, nowA;
  tree.PlugNamed(nowB.SlavePath(), b, usb0);
  tree.PlugNamed(nowA.SlavePath(), a, usb1);
  {
    AsCompiledProgram program(t);
    ProjectRig compiled;
    compiled.project.CompiledMode = true;
    ASSERT_TRUE(compiled.project.LoadCompMod(t + "comp.mod"));
    example::ExampleRun run(compiled);
    ASSERT_TRUE(Running);
    ASSERT_NE(LineOf(compiled.project, 9), nullptr);
    ASSERT_NE(LineOf(compiled.project, 10), nullptr);
    EXPECT_EQ(LineOf(compiled.project, 9)->Node(), nowA.SlavePath()) << devnotes::RunText();
    EXPECT_EQ(LineOf(compiled.project, 10)->Node(), nowB.SlavePath()) << devnotes::RunText();
    const std::string notes = devnotes::RunText();
    EXPECT_NE(notes.find("COM 9's adapter (1a86:7523 at 1-1.3) is now ttyUSB1: opened there"), std::string::npos) << notes;
    run.Stop();
    FreeComPortTable();
  }
  ::unlink(usb0.c_str());
  ::unlink(usb1.c_str());
  files::RemoveFile(files::SettingsDir() + "Devices.ini");
  LanguageIndex = 0;
}
