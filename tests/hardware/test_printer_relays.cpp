// The two printer-port relay cards: the card written through the printer device (an LPT number
// mapped to a file of the test) and the HYGROSENS card with watchdog on the simulated port space.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <tuple>

#include "core/Props.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Translator.h"
#include "hardware/BT_Hardware.h"
#include "hardware/DRV_NT40.h"
#include "hardware/DeviceDialogs.h"
#include "hardware/FakePortSpace.h"
#include "hardware/ports/Io_relais.h"
#include "HwFixture.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUi.h"

namespace {

// Runs the two relay cards step by step and compares the bytes they put out with expected values.
// For the printer card a rig maps LPT numbers to temporary files through Devices.ini, and the
// tests read those files back. For the watchdog card a second rig plugs a recording device into a
// simulated port space and drives a fake clock, so write times can be checked exactly. Both rigs
// set the global language and create the translator, which they free again at the end. The last
// test compares both cards' records with stored files.
std::string Lpt(int n) { return files::TempDir() + "lpt" + std::to_string(n) + ".out"; }

// A file that cannot be opened reads as empty text, so an empty result alone does not prove that
// the file exists.
std::string Contents(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// LPT1..LPT3 mapped to empty files of this process (unmapped: left out of Devices.ini).
struct PrinterRig {
  ui::ScopedScriptedUi ui;
  explicit PrinterRig(std::initializer_list<int> mapped = {1, 2, 3}) {
    LanguageIndex = 0;
    InitTranslator();
    // The old Devices.ini is removed first; otherwise mappings from an earlier test would still
    // apply to ports this rig leaves out.
    const std::string ini = files::SettingsDir() + "Devices.ini";
    ::unlink(ini.c_str());
    TIniFile devices(ini);
    for (int n : mapped) {
      // The temporary stream creates or empties the file and closes it at once, so each test
      // counts bytes from zero.
      std::ofstream(Lpt(n), std::ios::binary | std::ios::trunc);
      devices.WriteString("LPT", "LPT" + std::to_string(n), Lpt(n));
    }
  }
  ~PrinterRig() { FreeTranslator(); }
};

// For this card BaseAddress holds the LPT number, not an I/O address. It is set before the ports
// are updated and the run starts.
void StartOn(TRelaiskarte& d, int lpt) {
  d.BaseAddress = static_cast<std::uint16_t>(lpt);
  d.UpdatePorts();
  d.SimStart();
}

// Without KEL_TEST_DATA the path is relative, so the test must then run from the directory that
// holds tests/data.
std::string DataFile(const std::string& name) {
  const char* d = std::getenv("KEL_TEST_DATA");
  return std::string(d ? d : "tests/data") + "/hardware/" + name;
}

ByteBuffer RecordOf(TIOInterface& d) {
  ByteBuffer b;
  TWriter w(b);
  d.writeToStream(w);
  return b;
}

}  // namespace

TEST(PrinterRelays, WritesTheRelayByteOnceAndAgainOnlyWhenAPinChanges) {
  PrinterRig rig;
  TRelaiskarte d;
  StartOn(d, 2);
  d.SetOutputValue(0, 5);  // RL1
  d.SetOutputValue(2, 5);  // RL3
  for (int i = 0; i < 4; ++i) d.MachEsJetzt();
  // Pins 0 and 2 give bits 0 and 2, 0x01 + 0x04 = 0x05. Four steps leave a single byte because the
  // value did not change.
  EXPECT_EQ(Contents(Lpt(2)), "\x05");
  d.SetOutputValue(1, 5);
  d.MachEsJetzt();
  d.MachEsJetzt();
  EXPECT_EQ(Contents(Lpt(2)), std::string("\x05\x07"));
  d.ResetPins();
  d.MachEsJetzt();
  // The length 3 is given explicitly because the text ends in a zero byte, which would otherwise
  // be taken as its end.
  EXPECT_EQ(Contents(Lpt(2)), std::string("\x05\x07\x00", 3)) << "a pin reset writes the card again";
  d.SimStop();
  EXPECT_EQ(Contents(Lpt(1)), "");
  EXPECT_EQ(Contents(Lpt(3)), "");
  EXPECT_TRUE(rig.ui.Boxes.empty());
}

TEST(PrinterRelays, PortZeroAndAnUnmappedPortWriteNothing) {
  PrinterRig rig({1, 2});
  // Three ways to have no printer: 0 selects none, 3 is a valid number left unmapped by this rig,
  // and 7 lies outside 1..3.
  for (int port : {0, 3, 7}) {
    TRelaiskarte d;
    StartOn(d, port);
    for (int i = 0; i < 8; ++i) {
      d.SetOutputValue(i, 5);
      d.MachEsJetzt();
    }
    d.SimStop();
    EXPECT_EQ(d.Relays().Writes, 0) << port;
  }
  EXPECT_EQ(Contents(Lpt(1)) + Contents(Lpt(2)), "");
  // This rig does not touch the third file, so it may be absent or left empty by another test;
  // only content in it would be a failure.
  EXPECT_FALSE(files::FileExists(Lpt(3)) && !Contents(Lpt(3)).empty());
  EXPECT_TRUE(rig.ui.Boxes.empty());
}

TEST(PrinterRelays, AnUnwritableDeviceIsTriedAgainAndReportedOncePerRun) {
  PrinterRig rig({1});
  {
    TIniFile devices(files::SettingsDir() + "Devices.ini");
    // LPT2 is mapped to a path that is then deleted, so the steps below find no file to write to
    // and must not create one.
    devices.WriteString("LPT", "LPT2", Lpt(2));
  }
  ::unlink(Lpt(2).c_str());
  TRelaiskarte d;
  StartOn(d, 2);
  d.SetOutputValue(0, 5);
  d.SetOutputValue(2, 5);
  for (int i = 0; i < 3; ++i) d.MachEsJetzt();
  EXPECT_EQ(rig.ui.Boxes.size(), 1u);
  EXPECT_EQ(d.Relays().LastByte, -1) << "not counted as written";
  // Once the file exists, the next step delivers the pending 0x05 although no pin has changed
  // since the failed tries.
  std::ofstream(Lpt(2), std::ios::binary);
  d.MachEsJetzt();
  EXPECT_EQ(Contents(Lpt(2)), "\x05");
  d.SimStop();
  // A folder is no printer: refused, reported again in the next run.
  {
    TIniFile devices(files::SettingsDir() + "Devices.ini");
    devices.WriteString("LPT", "LPT2", files::TempDir());
  }
  d.ResetPins();
  d.SimStart();
  d.MachEsJetzt();
  d.MachEsJetzt();
  d.SimStop();
  // The count covers both runs: one message from the first and one from the second, despite two
  // failing steps there.
  EXPECT_EQ(rig.ui.Boxes.size(), 2u);
}

TEST(PrinterRelays, ProjectWithLpt3ShowsItAndTheSettingsKeepIt) {
  PrinterRig rig;
  ScriptedOptionsDialog device;
  ScopedDeviceDialogs forward{device};
  TRelaiskarte stored;
  stored.BaseAddress = 3;
  stored.UpdatePorts();
  const ByteBuffer rec = RecordOf(stored);
  auto h = TBTHardware::CreateForInterface("TRelaiskarte");
  ASSERT_TRUE(h);
  auto& d = static_cast<TRelaiskarte&>(*h->Interface());
  TReader r(rec);
  d.readFromStream(r);
  std::string shown;
  device.OnShow = [&](ScriptedOptionsDialog& dlg) {
    auto& row = dlg.RowNamed("LPT");
    // "Kein" takes index 0, so the list index equals the LPT number: index 3 shows "LPT 3".
    shown = row.Items().at(static_cast<std::size_t>(row.ItemIndex()));
    EXPECT_EQ(row.Items(), (std::vector<std::string>{"Kein", "LPT 1", "LPT 2", "LPT 3"}));
    return static_cast<int>(mrOK);
  };
  ASSERT_EQ(h->Eigenschaften(), mrOK);
  EXPECT_EQ(shown, "LPT 3");
  EXPECT_EQ(d.BaseAddress, 3);
  d.UpdateInfo();
  EXPECT_EQ(d.InfoLines, (std::vector<std::string>{"LPT-Relaiskarte: LPT 3"}));

  TMemIniFile ini;
  d.SaveSettings(ini, "HW1");
  EXPECT_EQ(ini.ReadInteger("HW1", "LPT", 0), 3);
  // The 9 is written straight into the settings, past the device, so that loading has to reject
  // it.
  ini.WriteInteger("HW1", "LPT", 9);
  d.LoadSettings(ini, "HW1");
  EXPECT_EQ(d.BaseAddress, 0) << "a port number outside 1..3 is none";
}

// ---- HYGROSENS relay card with watchdog ---------------------------------------------------------

namespace {

// The card at its three registers; every write is kept with the tick it came at.
class WatchdogCard : public FakePortDevice {
 public:
  // Offset 1 returns the value the test has set; other offsets are left to the base class.
  std::uint8_t In(std::uint16_t offset) override { return offset == 1 ? Status : FakePortDevice::In(offset); }
  void Out(std::uint16_t offset, std::uint8_t value) override {
    // The tick is noted at the moment of the write, which lets the tests measure the length of the
    // strobe.
    Writes.emplace_back(TickCount(), offset, value);
    FakePortDevice::Out(offset, value);
  }
  std::uint8_t Status = 0;
  std::vector<std::tuple<std::uint32_t, int, int>> Writes;
};

std::string PortsIni(const std::string& ranges) {
  const std::string path = files::TempDir() + "relay_ports.ini";
  ::unlink(path.c_str());
  std::ofstream(path) << "[Ports]\n" << ranges;
  ::chmod(path.c_str(), 0644);
  return path;
}

// Members are built in declaration order: the port space before the reference to it, and the clock
// before the platform that uses it. The card covers four addresses from 0x378, the same as the
// default permitted range 378-37B.
struct WatchdogRig {
  ui::ScopedScriptedUi ui;
  ScopedFakePortSpace fake;
  FakePortSpace& space = fake.Space();
  ScopedFakeClock clock;
  FakeRunPlatform platform{clock};
  FastModeScope slow{false};
  std::shared_ptr<WatchdogCard> card = std::make_shared<WatchdogCard>();
  explicit WatchdogRig(const std::string& ranges = "LPT1=378-37B\n") {
    LanguageIndex = 0;
    InitTranslator();
    PortAccess().SetPortsIniPath(PortsIni(ranges));
    space.Plug(0x378, 4, card);
  }
  ~WatchdogRig() { FreeTranslator(); }
};

}  // namespace

TEST(WatchdogRelay, WritesAtMostEvery5msEachWithA2msStrobe) {
  WatchdogRig rig;
  TWatchdogRel d;
  d.BaseAddress = 0x378;
  d.UpdatePorts();
  d.SimStart();
  ASSERT_TRUE(d.PortsReady());
  d.SetOutputValue(0, 5);  // R1
  d.SetOutputValue(2, 5);  // R3
  using W = std::tuple<std::uint32_t, int, int>;
  // Two steps 3 ms apart: one write.
  rig.clock.AdvanceMs(3);
  d.MachEsJetzt();
  rig.clock.AdvanceMs(3);
  d.MachEsJetzt();
  // The step at 3 ms writes nothing. The one at 6 ms writes 0x05 to register 0 and raises bit 0 of
  // register 2, which drops at 8 ms.
  EXPECT_EQ(rig.card->Writes, (std::vector<W>{{6, 0, 0x05}, {6, 2, 1}, {8, 2, 0}}));
  // Steps 6 ms apart: a write each time, each followed by its 2 ms pulse of control bit 0.
  rig.card->Writes.clear();
  for (int i = 0; i < 3; ++i) {
    rig.clock.AdvanceMs(6);
    d.MachEsJetzt();
  }
  ASSERT_EQ(rig.card->Writes.size(), 9u);
  for (int i = 0; i < 3; ++i) {
    // Each write is a triple of data, strobe on and strobe off. The data write's own tick serves
    // as reference, so the check needs no absolute times.
    const auto [t, reg, v] = rig.card->Writes[static_cast<std::size_t>(3 * i)];
    EXPECT_EQ(reg, 0);
    EXPECT_EQ(v, 0x05);
    EXPECT_EQ(rig.card->Writes[static_cast<std::size_t>(3 * i + 1)], (W{t, 2, 1}));
    EXPECT_EQ(rig.card->Writes[static_cast<std::size_t>(3 * i + 2)], (W{t + 2, 2, 0}));
  }
  d.SimStop();
  EXPECT_TRUE(rig.ui.Boxes.empty());
}

TEST(WatchdogRelay, InputsFromTheStatusLinesAndTheirNamesByLanguage) {
  WatchdogRig rig;
  TWatchdogRel d;
  d.BaseAddress = 0x378;
  d.UpdatePorts();
  d.SimStart();
  // The expected values follow bit 5, bit 4, inverted bit 7 and bit 3 in that order. 0xA8 has bits
  // 7, 5 and 3 set, giving 5, 0, 0, 5.
  const std::pair<std::uint8_t, std::vector<Value>> cases[] = {
      {0x38, {5, 5, 5, 5}}, {0x80, {0, 0, 0, 0}}, {0x20, {5, 0, 5, 0}}, {0xA8, {5, 0, 0, 5}}};
  for (const auto& [status, expected] : cases) {
    rig.card->Status = status;
    d.MachEsJetzt();
    std::vector<Value> got;
    for (int i = 0; i < 4; ++i) got.push_back(d.GetInputValue(i));
    EXPECT_EQ(got, expected) << int(status);
  }
  d.SimStop();

  for (int lang : {0, 1, 2}) {
    LanguageIndex = lang;
    // A new card is made after each language change, so names fixed at construction would also
    // come out in the right language.
    TWatchdogRel named;
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) names.push_back(named.GetInputName(i));
    const std::string p = lang == 0 ? "E" : "I";
    EXPECT_EQ(names, (std::vector<std::string>{p + "1", p + "2", p + "3", p + "4"})) << lang;
  }
  LanguageIndex = 0;
}

TEST(WatchdogRelay, RangeOutsideThePermittedListWritesNothing) {
  WatchdogRig rig("Other=300-303\n");
  TWatchdogRel d;
  d.BaseAddress = 0x378;
  d.UpdatePorts();
  d.SimStart();
  for (int i = 0; i < 3; ++i) {
    // 10 ms is more than the 5 ms write interval, so missing writes come from the range check and
    // not from the timing.
    rig.clock.AdvanceMs(10);
    d.MachEsJetzt();
  }
  d.SimStop();
  EXPECT_TRUE(rig.card->Writes.empty());
  // The space counts accesses itself, so this covers more than the card's own list of writes.
  EXPECT_EQ(rig.space.Accesses, 0);
}

// Each card's record is our writer's golden file (KEL_WRITE_GOLDEN=1 writes them anew); read into
// a fresh card it writes the same bytes.
TEST(PrinterRelayRecords, EveryClassRoundTripsAgainstItsGoldenFile) {
  LanguageIndex = 1;
  // The last value is an LPT number for the first card and a port address for the second.
  const std::tuple<const char*, const char*, std::uint16_t> cases[] = {{"TRelaiskarte", "relay_lpt.rec", 2},
                                                                        {"TWatchdogRel", "relay_watchdog.rec", 0x278}};
  for (const auto& [cls, file, base] : cases) {
    auto factory = FindInterfaceClass(cls);
    ASSERT_TRUE(factory) << cls;
    auto d = factory();
    d->BaseAddress = base;
    d->UpdatePorts();
    // Records append "^1" to a pin's description, so a caret inside the text checks that the two
    // are kept apart.
    d->Port(0).Pin(0).Description = "Pump^on";
    d->BuildPinList();
    const ByteBuffer rec = RecordOf(*d);
    const std::string path = DataFile(file);
    if (std::getenv("KEL_WRITE_GOLDEN"))
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(rec.data()), static_cast<std::streamsize>(rec.size()));
    std::ifstream f(path, std::ios::binary);
    // A missing golden file reads as empty and fails here. In write mode the file was just
    // written, so this compares the record with itself.
    EXPECT_EQ(rec, ByteBuffer(std::istreambuf_iterator<char>(f), {})) << path;
    auto again = factory();
    TReader r(rec);
    again->readFromStream(r);
    // Nothing may be left over: reading must consume exactly what writing produced.
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_EQ(again->BaseAddress, base);
    EXPECT_EQ(RecordOf(*again), rec) << cls;
  }
  LanguageIndex = 0;
}
