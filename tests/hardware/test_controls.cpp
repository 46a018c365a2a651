// The control service with the fake plug-in (loading, typed calls, refusals) and the meM boards
// on it: run start, analog and digital transfers, the 50 ms refresh, a machine without the
// control, and controls that fail.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "ControlsFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/BT_Hardware.h"
#include "hardware/DeviceDialogs.h"
#include "hardware/Io_helpers.h"
#include "hardware/controls/BmcMem.h"
#include "platform/devices/Controls.h"

namespace {

using ctl::TVariant;

const ctl::TControlClass kTest{"TTest", "{00000000-0000-0000-0000-000000000001}", "meMADDA.ocx"};

class MemTest : public ControlsTest {
 protected:
  MemTest() { Install("meMADDA.ocx"); }
  FakeVendorLib Lib() { return FakeVendorLib("meMADDA.ocx"); }
  // Log lines of the module's control after run start, with the refresh calls left out.
  Calls Writes() {
    Calls out;
    for (const std::string& s : Lib().Calls("c1 put"))
      if (s.rfind("c1 put 1 ", 0) != 0 && s.rfind("c1 put 5 ", 0) != 0) out.push_back(s);
    return out;
  }
};

}  // namespace

// ---- the service --------------------------------------------------------------------------------

TEST_F(ControlsTest, ServiceCallsTypedMembersAndChecksResults) {
  EXPECT_EQ(ctl::Create(kTest), nullptr) << "no plug-in: the control is missing";
  Install("meMADDA.ocx");
  auto c = ctl::Create(kTest);
  ASSERT_TRUE(c);
  FakeVendorLib lib("meMADDA.ocx");
  lib.Set("get.9.3", "R4:2.5");
  lib.Set("get.16", "I2:7");
  lib.Set("call.1", "BSTR:ok");
  c->Put(1, {TVariant::Integer(-4)});
  EXPECT_EQ(c->Get(9, {TVariant::Integer(3)}).AsSingle(), 2.5f);
  EXPECT_EQ(c->Get(16, {TVariant::Smallint(1)}).AsInteger(), 7) << "numbers convert";
  EXPECT_EQ(c->Call(1, {TVariant::WString("usb\xE4")}).AsString(), "ok");
  EXPECT_THROW(c->Get(16, {}).AsString(), ctl::TControlError) << "a number is no string";
  c->Put(10, {TVariant::Integer(1), TVariant::Single(-5), TVariant::WordBool(true), TVariant::Double(0.25)});
  EXPECT_EQ(lib.Calls(), (Calls{"create c1 {00000000-0000-0000-0000-000000000001}", "c1 put 1 I4:-4", "c1 get 9 I4:3",
                                "c1 get 16 I2:1", "c1 call 1 BSTR:usb\xE4", "c1 get 16",
                                "c1 put 10 I4:1 R4:-5 BOOL:-1 R8:0.25"}));
  // Failures and malformed answers raise, naming the control and the DISPID.
  struct Row {
    const char* key;
    const char* value;
    const char* says;
  } rows[] = {{"throw.8", "module absent", "TTest (8): module absent"},
              {"bad.8", "type", "unknown type 77"},
              {"bad.8", "length", "malformed string"}};
  for (const Row& r : rows) {
    lib.Reset();
    lib.Set(r.key, r.value);
    try {
      c->Call(8);
      ADD_FAILURE() << r.key;
    } catch (const ctl::TControlError& e) {
      EXPECT_NE(std::string(e.what()).find(r.says), std::string::npos) << e.what();
    }
  }
  lib.Reset();
  c.reset();
  EXPECT_EQ(lib.Calls(), Calls{"destroy c1"});
}

TEST_F(ControlsTest, PluginsOfAnotherAbiOrWritableByOthersAreRefused) {
  Install("LIBADX.ocx", "fake_controls_abi99");
  const unsigned before = ctl::AbiRefusals();
  EXPECT_EQ(ctl::Create(libadx::kLibadX), nullptr);
  EXPECT_EQ(ctl::Create(libadx::kLibadX), nullptr);
  EXPECT_EQ(ctl::AbiRefusals(), before + 1) << "refused once";
  EXPECT_EQ(FakeVendorLib("LIBADX.ocx").Calls(), Calls{}) << "nothing of it was called";

  // A file others may write is not loaded; the same file, made safe, is.
  Install("meMADDA.ocx");
  const std::string file = folder->Path() + "libmemadda.so";
  ::chmod(file.c_str(), 0775);
  EXPECT_EQ(ctl::Create(bmc::kMeMADDA), nullptr);
  ::chmod(file.c_str(), 0755);
  EXPECT_NE(ctl::Create(bmc::kMeMADDA), nullptr);
  // A plug-in that makes no control of a class leaves it missing.
  FakeVendorLib("meMADDA.ocx").Set("throw.create", "1");
  EXPECT_EQ(ctl::Create(bmc::kMeMADDA), nullptr);
}

// ---- meM-ADDA and meM-ADfo ----------------------------------------------------------------------

TEST_F(MemTest, RunStartSetsTheDeviceNumberAlsoZero) {
  for (std::uint16_t number : {0, 0x12}) {
    TBMCMEMADDA m;
    m.BaseAddress = number;
    m.SimStart();
    FakeVendorLib lib = Lib();
    Calls calls;
    for (const std::string& s : lib.Calls()) calls.push_back(s.substr(s.find(' ') + 1));  // without the control number
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(Calls(calls.end() - 3, calls.end()),
              (Calls{"put 5 BOOL:-1", "put 1 I4:0", "put 1 I4:" + std::to_string(number)}));
    m.SimStop();
    lib.Reset();
  }
}

TEST_F(MemTest, AnalogOutputIsClampedAndWrittenOnChangeOnly) {
  TBMCMEMADDA m;
  m.SimStart();
  Lib().Clear();
  struct Row {
    Value pin;
    const char* written;  // nullptr: nothing
  } rows[] = {{0, "c1 put 10 I4:1 R4:0"},  // the first step writes even 0
              {0, nullptr},
              {7.3L, "c1 put 10 I4:1 R4:5"},
              {7.3L, nullptr},
              {-12, "c1 put 10 I4:1 R4:-5"},
              {2.25L, "c1 put 10 I4:1 R4:2.25"}};
  for (const Row& r : rows) {
    m.Port(1).Pin(0).SetValue(r.pin);
    Lib().Clear();
    m.MachEsJetzt();
    const Calls got = Lib().Calls("c1 put 10");
    EXPECT_EQ(got, r.written ? Calls{r.written} : Calls{}) << static_cast<double>(r.pin);
  }
  m.SimStop();
}

TEST_F(MemTest, InputsOutputsAndTheFiftyMillisecondRefresh) {
  TBMCMEMADDA m;
  FakeVendorLib lib = [&] {
    m.SimStart();
    return Lib();
  }();
  lib.Set("get.9.4", "R4:-1.5");
  lib.Set("get.16", "I4:0x1F5");  // bits 0, 2, 4..8: the low eight bits reach DI1..DI4
  m.Port(3).Pin(1).SetValue(5);
  // Steps 10 ms apart: the refresh comes in the sixth (60 ms > 50), then in every sixth.
  std::vector<int> refreshed;
  for (int step = 1; step <= 13; ++step) {
    clock.AdvanceMs(10);
    lib.Clear();
    m.MachEsJetzt();
    if (!lib.Calls("c1 call 8").empty()) refreshed.push_back(step);
  }
  EXPECT_EQ(refreshed, (std::vector<int>{6, 12}));
  EXPECT_EQ(m.Port(0).Pin(3).GetValue(), -1.5L);
  EXPECT_EQ(lib.Calls("c1 get 9").size(), 16u) << "sixteen reads a step";
  EXPECT_EQ(m.Port(2).PinsToWord(), 0x5) << "DI1 and DI3";
  // Run start sets every pin to 0; the digital outputs are written in the first step, then on
  // change only.
  m.SimStop();
  m.SimStart();
  EXPECT_EQ(m.Port(3).Pin(1).GetValue(), 0);
  m.Port(3).Pin(1).SetValue(5);
  lib.Clear();
  m.MachEsJetzt();
  EXPECT_EQ(lib.Calls("c1 put 14"), Calls{"c1 put 14 I2:2 I4:2"});
  m.MachEsJetzt();
  EXPECT_EQ(lib.Calls("c1 put 14").size(), 1u);
  m.SimStop();

  // A tick count that wraps restarts the interval instead of stalling it.
  clock.SetMs(0xFFFFFFFFll - 20);
  m.SimStart();
  lib.Clear();
  refreshed.clear();
  for (int step = 1; step <= 9; ++step) {
    clock.AdvanceMs(10);
    lib.Clear();
    m.MachEsJetzt();
    if (!lib.Calls("c1 call 8").empty()) refreshed.push_back(step);
  }
  EXPECT_EQ(refreshed, (std::vector<int>{9})) << "wrapped in step 3, then 60 ms later";
  m.SimStop();
}

TEST_F(MemTest, AdfoRelaysAndOptoInputs) {
  Install("meMADfo.ocx");
  TBMCMEMADFO m;
  EXPECT_EQ(m.Name, "BMC meM-ADfo");
  EXPECT_EQ(m.OutputCount, 9);
  EXPECT_EQ(m.InputPinCount(), 8 + 16);
  m.SimStart();
  FakeVendorLib lib("meMADfo.ocx");
  lib.Set("get.16", "I4:0x181");
  m.Port(0).Pin(7).SetValue(5);
  m.Port(0).Pin(0).SetValue(5);
  lib.Clear();
  m.MachEsJetzt();
  EXPECT_EQ(lib.Calls("c1 put 14"), Calls{"c1 put 14 I2:2 I4:129"});
  EXPECT_EQ(m.Port(1).PinsToWord(), 0x81) << "D1 and D8";
  m.SimStop();
}

TEST_F(MemTest, UsbAd12StoresAndBehavesAsTheMeMADDAWithItsOwnTexts) {
  TBMC_USB_AD12 usb;
  TBMCMEMADDA mem;
  EXPECT_EQ(usb.Name, "BMC\rUSB-AD12");
  EXPECT_EQ(usb.Praefix(), "USB-AD12-");
  EXPECT_EQ(usb.Beschriftung(), "BMC USB-AD12");
  EXPECT_EQ(mem.Name, "BMC\rmeM-ADDA");
  usb.BaseAddress = mem.BaseAddress = 7;
  usb.Name = mem.Name;
  EXPECT_EQ(RecordOf(usb), RecordOf(mem));
  usb.Name = usb.BiboName();
  usb.SimStart();
  usb.Port(1).Pin(0).SetValue(1);
  usb.MachEsJetzt();
  EXPECT_EQ(Lib().Calls("c1 put 10"), Calls{"c1 put 10 I4:1 R4:1"});
  usb.SimStop();
}

// ---- a machine without the control; controls that fail ------------------------------------------

TEST_F(ControlsTest, WithoutTheControlTheDialogOnlyWarnsAndTheRunDoesNothing) {
  ScriptedOptionsDialog device;
  ScopedDeviceDialogs forward{device};
  for (const char* cls : {"TBMCMEMADDA", "TBMC_USB_AD12", "TBMCMEMADFO"}) {
    auto h = TBTHardware::CreateForInterface(cls);
    ASSERT_TRUE(h) << cls;
    TIOInterface& itf = *h->Interface();
    itf.BaseAddress = 0x21;
    const ByteBuffer before = RecordOf(itf);
    ui.Boxes.clear();
    EXPECT_NE(h->Eigenschaften(), mrOK);
    EXPECT_EQ(device.ShowCount(), 0) << cls;
    EXPECT_EQ(Boxes(), Calls{itf.Name + ": " + DriverMissingText()}) << cls;
    EXPECT_EQ(RecordOf(itf), before) << cls;
    ui.Boxes.clear();
    h->HardwareInterface()->SimPrepare();
    h->SimStart();
    h->Calculate();
    h->SimStop();
    EXPECT_EQ(Boxes(), Calls{}) << cls << ": a run without the control reports nothing";
  }
}

TEST_F(ControlsTest, AControlThatFailsIsReportedOnceAndTheOthersStep) {
  Install("meMADDA.ocx");
  Install("meMADfo.ocx");
  ScriptedOptionsDialog device;
  ScopedDeviceDialogs forward{device};
  auto bad = TBTHardware::CreateForInterface("TBMCMEMADDA");
  auto good = TBTHardware::CreateForInterface("TBMCMEMADFO");
  ASSERT_TRUE(bad && good);
  auto& adfo = static_cast<TBMCMEMADFO&>(*good->Interface());

  // In the settings dialog: the control refuses its first settings.
  ctl::Create(bmc::kMeMADDA);  // loads the plug-in so that the test can script it
  FakeVendorLib lib("meMADDA.ocx");
  lib.Set("throw.5", "no module");
  EXPECT_EQ(bad->Eigenschaften(), mrCancel);
  EXPECT_EQ(ui.Boxes.size(), 1u);
  EXPECT_NE(ui.Boxes.at(0).Text.find("no module"), std::string::npos);

  // At run start, then in a step: one report each run, the other board goes on.
  struct Row {
    const char* key;
    bool failsAtStart;
  } rows[] = {{"throw.1", true}, {"throw.9", false}};
  for (const Row& r : rows) {
    lib.Reset();
    lib.Set(r.key, "module gone");
    ui.Boxes.clear();
    for (auto* h : {bad.get(), good.get()}) {
      h->HardwareInterface()->SimPrepare();
      h->SimStart();
    }
    EXPECT_EQ(bad->DeviceFailed(), r.failsAtStart) << r.key;
    FakeVendorLib other("meMADfo.ocx");
    other.Clear();
    for (int i = 0; i < 5; ++i) {
      clock.AdvanceMs(10);
      bad->Calculate();
      good->Calculate();
    }
    EXPECT_TRUE(bad->DeviceFailed()) << r.key;
    EXPECT_EQ(ui.Boxes.size(), 1u) << r.key;
    EXPECT_EQ(other.Calls().size(), 5u * (16 + 1) + 2) << r.key << ": the meM-ADfo stepped every time";
    for (auto* h : {bad.get(), good.get()}) h->SimStop();
  }
  EXPECT_FALSE(adfo.Control() == nullptr);
}
