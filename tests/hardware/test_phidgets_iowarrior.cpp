// Phidgets devices and the IO-Warrior chips on fake libraries: pins that follow the device's
// probe, the serial number, the kinds' reads and waits; the IO-Warrior's reports by product id,
// its first write, the device list and reads that deliver nothing.
#include <gtest/gtest.h>

#include "VendorFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/BT_Hardware.h"
#include "hardware/Pin_edit.h"
#include "hardware/vendor/DLL_IOWarrior.h"
#include "hardware/vendor/DLL_Phidgets.h"
#include "hardware/vendor/io_IOWarrior.h"
#include "hardware/vendor/io_Phidgets.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace {

using Calls = std::vector<std::string>;

// Copies the names in pin order, so a whole port can be compared in one check.
std::vector<std::string> PinNames(TIOPort& p) {
  std::vector<std::string> v;
  for (auto& pin : p.Pins) v.push_back(pin->Name);
  return v;
}

}  // namespace

class PhidgetsTest : public VendorDeviceTest {
 protected:
  PhidgetsTest() { Install("fake_phidget", "phidget20.dll"); }
  // The fake, loaded as the options or an earlier run leave it (placing loads nothing), to be
  // set up before the probe.
  FakeVendorLib LoadedLib() {
    // The loading comes before Lib() is handed out, so that values set on the fake are in place
    // for the probe that follows.
    EXPECT_TRUE(LoadPhidgetsDLL());
    return Lib();
  }
};

TEST_F(PhidgetsTest, ServoShowsEightPinsUntilItsProbeThenMotorsAndPositions) {
  TPhidgets_Servo s;
  ASSERT_NE(s.DOut, nullptr);
  EXPECT_EQ(PinNames(*s.DOut).size(), 8u);
  EXPECT_EQ(PinNames(*s.DOut)[0], "DO0");
  EXPECT_EQ(PinNames(*s.Sensors)[7], "S7");
  s.ProbeDevice();
  EXPECT_EQ(PinNames(*s.DOut).size(), 8u) << "no library looked for yet: nothing to probe";
  LoadedLib();
  s.ProbeDevice();
  EXPECT_EQ(PinNames(*s.DOut), (std::vector<std::string>{"M0", "M1", "M2", "M3"}));
  EXPECT_EQ(PinNames(*s.Sensors), (std::vector<std::string>{"P0", "P1", "P2", "P3"}));
  EXPECT_EQ(s.DOut->Pin(0).Min, -23.0L);
  // The arguments are the handle slot and the serial number. The probe hands on BaseAddress 0 as
  // it is, while the start below turns 0 into -1, the Phidgets value for any device.
  EXPECT_EQ(Lib().Calls("CPhidgetServo_open"), Calls{"CPhidgetServo_open 0 0"}) << "the probe passes 0 itself";
  EXPECT_EQ(s.OutputCount, 4);

  Lib().Clear();
  s.SimStart();
  EXPECT_EQ(Lib().Calls(), Calls{"CPhidgetServo_open 0 -1"}) << "serial 0 opens the first device";
  Lib().Clear();
  s.SetOutputValue(1, 90.0L);
  s.MachEsJetzt();
  s.MachEsJetzt();
  // The filter text includes the motor number, so the lines of the other three motors do not
  // count: two steps, two lines, though the position stayed at 90.
  EXPECT_EQ(Lib().Calls("CPhidgetServo_setMotorPosition 104 1").size(), 2u) << "positions go out every step";
  s.SimStop();
  EXPECT_EQ(Lib().Calls("CPhidgetInterfaceKit_close"), Calls{"CPhidgetInterfaceKit_close 104"});
  ExpectGoldenRecord(RecordOf(s), "phidgets_servo.rec");
}

TEST_F(PhidgetsTest, SerialNumberStoredInHexShownInDecimal) {
  TPhidgets_IFK k;
  ScriptedOptionsDialog dlg;
  k.KonfigDlg = &dlg;
  k.getKonfigData();
  dlg.RowNamed("Seriennummer").SetText("12345");
  for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
  k.setKonfigData();
  k.KonfigDlg = nullptr;
  EXPECT_EQ(k.BaseAddress, 12345);
  TMemIniFile ini(files::TempDir() + "phidgets.ini");
  k.SaveSettings(ini, "HW");
  // 12345 is 3 * 4096 + 3 * 16 + 9, hexadecimal 3039. Reading the entry as decimal would give
  // serial number 3039, which the reload below rules out.
  EXPECT_EQ(ini.ReadString("HW", "Device", ""), "3039");
  TPhidgets_IFK back;
  back.LoadSettings(ini, "HW");
  ScriptedOptionsDialog dlg2;
  back.KonfigDlg = &dlg2;
  back.getKonfigData();
  EXPECT_EQ(dlg2.RowNamed("Seriennummer").Text(), "12345");
  dlg2.RowNamed("Seriennummer").SetText("12x");
  for (int i = 0; i < dlg2.RowCount(); ++i) dlg2.RowAt(i).WriteBack();
  back.setKonfigData();
  back.KonfigDlg = nullptr;
  PinEditor().Clear();
  EXPECT_EQ(back.BaseAddress, 12345) << "a text that is no number keeps the serial number";
  EXPECT_TRUE(ui.Boxes.empty());
  ExpectGoldenRecord(RecordOf(k), "phidgets_ifk.rec");
}

TEST_F(PhidgetsTest, InterfaceKitCountsAreBoundedAndRefusedCountsAreZero) {
  TPhidgets_IFK k;
  FakeVendorLib lib = LoadedLib();
  lib.Set("outputs", "3");
  // A count this large must be cut to kMaxPins rather than create that many pins, and the refused
  // sensor count must give none instead of leaving the pins from before the probe.
  lib.Set("inputs", "100000");
  lib.Set("fail.CPhidgetInterfaceKit_getNumSensors", "1");
  k.ProbeDevice();
  EXPECT_EQ(k.DOut->PinCount(), 3);
  EXPECT_EQ(k.DIn->PinCount(), TPhidgets::kMaxPins);
  EXPECT_EQ(k.Sensors->PinCount(), 0);

  // Reset also drops the values and the failure set above, whereas Clear empties just the call
  // log.
  lib.Reset();
  lib.Set("outputs", "2");
  lib.Set("inputs", "2");
  lib.Set("sensors", "1");
  k.ProbeDevice();
  k.BaseAddress = 77;
  // Set before the start, so the first step has one output on and one off to write; the written 0
  // shows that outputs still at their initial value go out as well.
  k.SetOutputValue(0, 5.0L);
  k.SimStart();
  lib.Clear();
  lib.Set("input1", "1");
  lib.Set("raw0", "512");
  k.MachEsJetzt();
  EXPECT_EQ(lib.Calls("CPhidgetInterfaceKit_setOutputState"),
            (Calls{"CPhidgetInterfaceKit_setOutputState 100 0 1", "CPhidgetInterfaceKit_setOutputState 100 1 0"}))
      << "the first step writes every output";
  EXPECT_EQ(lib.Calls("CPhidgetInterfaceKit_read").size(), 2u) << "read twice: inputs and sensors";
  // Inputs are numbered across the ports, digital ones first: with two of them, index 1 is the
  // second digital input, shown as 5 V, and index 2 is the first sensor, which passes its raw 512
  // on unscaled.
  EXPECT_EQ(k.GetInputValue(1), 5.0L);
  EXPECT_EQ(k.GetInputValue(2), 512.0L);
  lib.Clear();
  k.MachEsJetzt();
  EXPECT_TRUE(lib.Calls("CPhidgetInterfaceKit_setOutputState").empty()) << "then only on change";
  k.SimStop();
}

TEST_F(PhidgetsTest, RfidReadsAndWaitsFiftyMsButKeepsItsPin) {
  TPhidgets_RFID r;
  LoadedLib();
  r.ProbeDevice();
  ASSERT_EQ(r.Sensors->PinCount(), 1);
  EXPECT_EQ(r.ReadWaitMs(), 50.0);
  EXPECT_EQ(TPhidgets_TEMP().ReadWaitMs(), 200.0);
  EXPECT_EQ(TPhidgets_ACCEL().ReadWaitMs(), 10.0);
  r.SimStart();
  // The 3 is a marker: the read must take place, yet leave this pin as it was.
  r.Sensors->Pin(0).Val = 3.0L;
  Lib().Clear();
  r.MachEsJetzt();
  EXPECT_EQ(Lib().Calls("CPhidgetRFID_read").size(), 1u);
  EXPECT_EQ(r.Sensors->Pin(0).Val, 3.0L) << "S0 kept";
  r.SimStop();
}

TEST_F(PhidgetsTest, RealReadingsThatAreNoNumberLeaveThePins) {
  for (const char* bad : {"nan", "inf"}) {
    SCOPED_TRACE(bad);
    TPhidgets_TEMP temp;
    TPhidgets_ACCEL accel;
    for (TPhidgets* p : {static_cast<TPhidgets*>(&temp), static_cast<TPhidgets*>(&accel)}) {
      // Both devices share one fake, so what the previous one set is dropped before the next
      // probe. Otherwise the bad reading would still be in place when this device starts.
      LoadedLib().Reset();
      Lib().Set("sensors", "2");
      p->ProbeDevice();
      ASSERT_EQ(p->Sensors->PinCount(), 2);
      p->SimStart();
      Lib().Set("real0", bad);
      // The fake takes thousandths, so 1500 arrives as 1.5. The good second sensor shows that one
      // bad reading does not stop the rest of the loop.
      Lib().Set("real1", "1500");
      p->Sensors->Pin(0).Val = 3.0L;
      p->MachEsJetzt();
      EXPECT_EQ(p->Sensors->Pin(0).Val, 3.0L) << p->Name;
      EXPECT_EQ(p->Sensors->Pin(1).Val, 1.5L) << p->Name << ": a number still arrives";
      p->SimStop();
    }
  }
}

// Runs on the plain fixture, which installs no fake, so the library cannot be found.
TEST_F(VendorDeviceTest, PhidgetsWithoutTheLibraryWarnAtStartAndStopAndSkipTheDialog) {
  TPhidgets_Encoder e;
  ui.Boxes.clear();
  EXPECT_EQ(PinNames(*e.Sensors).size(), 8u) << "placing shows nothing and keeps the pins";
  e.SimStart();
  EXPECT_EQ(ui.Boxes.size(), 1u);
  e.MachEsJetzt();
  e.SimStop();
  // The step in between adds no box, so a long run without the library does not pile up messages.
  ASSERT_EQ(ui.Boxes.size(), 2u) << "told again at the stop";
  EXPECT_EQ(ui.Boxes[1].Caption, e.Name);
  auto h = TBTHardware::CreateForInterface("TPhidgets_Encoder");
  ASSERT_TRUE(h);
  ui.Boxes.clear();
  EXPECT_EQ(h->Eigenschaften(), mrCancel) << "no dialog without the library";
  EXPECT_EQ(ui.Boxes.size(), 1u);
}

// ---- IO-Warrior -------------------------------------------------------------------------------

class IOWarriorTest : public VendorDeviceTest {
 protected:
  IOWarriorTest() { Install("fake_iowkit", "iowkit.dll"); }
  void Step(TIOInterface& d, int port, std::uint8_t byte) {
    // Outputs are numbered port by port, eight to a port with the lowest bit first: 0x81 on port 1
    // raises outputs 8 and 15 and sets the other six to 0.
    for (int b = 0; b < 8; ++b) d.SetOutputValue(port * 8 + b, (byte >> b) & 1 ? 5.0L : 0.0L);
    d.MachEsJetzt();
  }
  std::uint8_t ReadPort(TWarrior& w, int k) { return static_cast<std::uint8_t>(w.ReadPorts[k]->PinsToWord()); }
};

TEST_F(IOWarriorTest, A24WritesPortsZeroAndOneAndReadsFourBytes) {
  TWarrior w;
  EXPECT_EQ(w.OutputCount, 32);
  EXPECT_EQ(w.InputPinCount(), 32);
  EXPECT_EQ(vendor::Loaded("iowkit.dll"), nullptr) << "placing looks for no library";
  ASSERT_TRUE(LoadIOWarriorDLL());  // as an earlier run did: the fake is set up on it
  EXPECT_EQ(Lib().Calls(), Calls{"IowKitOpenDevice"}) << "the loader opens the devices once";
  Lib().Set("product", "0x1501");
  // The fake's handles are 1000 plus the device number, so address 1 shows up as 1001, and the 56
  // below, left at its default, as 1000.
  w.BaseAddress = 1;
  w.SimStart();
  EXPECT_EQ(Lib().Calls("IowKitSetTimeout"), Calls{"IowKitSetTimeout 1001 1000"});
  Lib().Clear();
  // The lowest byte belongs to port 0, so port 2 reads 0x33 and port 3 reads 0x44.
  Lib().Set("immediate", "0x44332211");
  w.MachEsJetzt();
  EXPECT_EQ(Lib().Calls("IowKitWrite"), Calls{"IowKitWrite 1001 0 00 00 00"}) << "the first cycle writes at 0; 3 bytes";
  EXPECT_EQ(ReadPort(w, 2), 0x33);
  EXPECT_EQ(ReadPort(w, 3), 0x44);
  Lib().Clear();
  Step(w, 2, 0xFF);  // port 2 is not in a 24's report
  EXPECT_TRUE(Lib().Calls("IowKitWrite").empty());
  Step(w, 1, 0x81);
  // The three bytes are the report number 0, port 0 and port 1, so 0x81 comes last. The 0xFF set
  // on port 2 before appears nowhere.
  EXPECT_EQ(Lib().Calls("IowKitWrite"), Calls{"IowKitWrite 1001 0 00 00 81"});
  Lib().Set("immediate.fail", "1");
  // The failing read carries 0, so a device that ignored the failure would show 0 on port 3
  // instead of 0x44.
  Lib().Set("immediate", "0");
  w.MachEsJetzt();
  EXPECT_EQ(ReadPort(w, 3), 0x44) << "a read that delivers nothing leaves the pins";
  w.SimStop();
  ExpectGoldenRecord(RecordOf(w), "iowarrior_24.rec");
}

TEST_F(IOWarriorTest, A56WritesItsReportEveryCycleAndTakesOnlyNewReports) {
  TWarrior56 w;
  EXPECT_EQ(w.OutputCount, 56);
  ASSERT_TRUE(LoadIOWarriorDLL());  // as an earlier run did: the fake is set up on it
  Lib().Set("product", "0x1503");
  // Semicolons part the reports: the first cycle gets one, the second an empty one. Byte 0 is the
  // report number, so ports 0 to 6 receive 1 to 7.
  Lib().Set("report", "00 01 02 03 04 05 06 07;;");
  w.SimStart();
  Lib().Clear();
  w.MachEsJetzt();
  w.MachEsJetzt();
  // Two equal lines, one per cycle, although no output changed; each has the report number and
  // seven port bytes.
  EXPECT_EQ(Lib().Calls("IowKitWrite"), Calls(2, "IowKitWrite 1000 0 00 00 00 00 00 00 00 00"));
  EXPECT_EQ(ReadPort(w, 0), 1);
  EXPECT_EQ(ReadPort(w, 6), 7) << "no new report leaves the inputs";
  w.SimStop();
  ExpectGoldenRecord(RecordOf(w), "iowarrior_56.rec");
}

TEST_F(IOWarriorTest, ADeviceNumberBeyondThoseThereShowsNone) {
  TWarrior w;
  // Address 3 matches none of the two devices, so the row must fall back to its first item,
  // "Kein", rather than point past the end of the list.
  w.BaseAddress = 3;
  ASSERT_TRUE(LoadIOWarriorDLL());  // as an earlier run did: the fake is set up on it
  Lib().Set("devices", "2");
  ScriptedOptionsDialog dlg;
  w.KonfigDlg = &dlg;
  w.getKonfigData();
  auto& row = dlg.RowNamed("Ger\xE4t");
  EXPECT_EQ(row.Items(), (std::vector<std::string>{"Kein", "IO-Warrior #1", "IO-Warrior #2"}));
  EXPECT_EQ(row.ItemIndex(), 0);
  w.KonfigDlg = nullptr;
  PinEditor().Clear();
}
