#pragma once
// A run of COM receivers as the board makes one: a receiver per number, started under the run's
// notes, stopped with the port table freed; the map Devices.ini holds for a number, and what a
// receiver shows once its instrument has sent a line.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "FakeDeviceTree.h"
#include "SerialFixture.h"
#include "hardware/serial/Io_com.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace comrun {

using Receivers = std::vector<std::unique_ptr<TComZahlEmpfangen>>;

// The number mapped anew on this machine: the map's line, and no adapter kept for it.
inline void Map(int com, const std::string& path) { MapComNumber(com, path); }

// The run's start of one receiver per number, as the board starts them: each start's notes
// stand under its receiver's name.
inline void Start(Receivers& itfs, std::initializer_list<int> coms) {
  devnotes::BeginRun("Start:", "Run:");
  devnotes::TCollect collect;
  for (int com : coms) {
    auto itf = std::make_unique<TComZahlEmpfangen>();
    itf->SetCom(com);
    itf->UpdatePorts();
    devnotes::TDeviceScope scope("COM receiver " + std::to_string(com));
    itf->SimStart();
    itfs.push_back(std::move(itf));
  }
}

// Whether the stop ends the run's notes too; a test that reads them after the stop keeps them
// open.
enum class Notes { KeepOpen, End };

inline void Stop(Receivers& itfs, Notes notes) {
  for (auto& i : itfs) i->SimStop();
  itfs.clear();
  FreeComPortTable();
  if (notes == Notes::End) devnotes::EndRun();
}

// What the receiver shows after its instrument sent text.
inline Value Read(TComZahlEmpfangen& itf, TPtyPeer* instrument, const std::string& text) {
  if (instrument) instrument->Send(text);
  Step(itf, {5});
  Step(itf, {0});
  Step(itf, {0});
  for (auto& p : itf.Port(0).Pins)
    if (p->Name == "Z") return p->Val;
  return -1;
}

// A run of COM 9 and COM 10 on adapters a and b under their names, each line opened on its own
// adapter; both unplugged after it, as at a reboot.
inline void RunOnTwoThenUnplug(FakeDeviceTree& tree, const FakeAdapter& a, const std::string& nameA,
                               const FakeAdapter& b, const std::string& nameB, Notes notes) {
  TPtyPeer onA, onB;
  tree.PlugNamed(onA.SlavePath(), a, nameA);
  tree.PlugNamed(onB.SlavePath(), b, nameB);
  Receivers run;
  Start(run, {9, 10});
  ASSERT_TRUE(run[0]->Comm().Connected());
  ASSERT_TRUE(run[1]->Comm().Connected());
  Stop(run, notes);
  tree.Unplug(onA.SlavePath());
  tree.Unplug(onB.SlavePath());
}

}  // namespace comrun
