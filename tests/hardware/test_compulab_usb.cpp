// The CompuLAB USB interface on a fake transport: the exchange, the multiplexer cycle by the
// halves' modes, the channel arithmetic, the device choice; and the default back end, which
// cannot work on this platform.
#include <gtest/gtest.h>

#include <cstring>

#include "VendorFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/Pin_edit.h"
#include "hardware/vendor/CompuLabTransport.h"
#include "hardware/vendor/IO_USB_CompuLab.h"
#include "platform/IniFile.h"

namespace {

using Calls = std::vector<std::string>;

// Registers itself as the transport when constructed and takes itself out when destroyed, so
// devices used in between talk to Log and Answer. Handles are 10 plus the device index, which is
// why "open 0" pairs with "close 10".
class FakeCompuLab : public compulab::TTransport {
 public:
  FakeCompuLab() { compulab::SetTransportForTests(this); }
  ~FakeCompuLab() override { compulab::SetTransportForTests(nullptr); }
  std::string Unavailable() override { return ""; }
  int Open(int n) override {
    Log.push_back("open " + std::to_string(n));
    // An index at or above Devices gets -1. Exchange and Multiplexer refuse a negative handle
    // before they log, so after a failed open the log shows no further transfers.
    return n < Devices ? 10 + n : -1;
  }
  void Close(int h) override { Log.push_back("close " + std::to_string(h)); }
  bool Exchange(int h, const std::uint8_t (&in)[4], std::uint8_t (&out)[8]) override {
    if (h < 0) return false;
    char buf[32];
    std::snprintf(buf, sizeof buf, "exchange %02X %02X", in[0], in[1]);
    Log.push_back(buf);
    std::memcpy(out, Answer, 8);
    return true;
  }
  bool Multiplexer(int h, const std::uint8_t (&in)[4]) override {
    if (h < 0) return false;
    char buf[32];
    std::snprintf(buf, sizeof buf, "mux %02X %02X %02X", in[0], in[1], in[2]);
    Log.push_back(buf);
    return true;
  }
  std::vector<std::string> Log;
  std::uint8_t Answer[8] = {};
  int Devices = 1;
};

// The fake is a member, so it is registered before a test body runs and outlives the devices
// declared there.
class CompuLabTest : public VendorDeviceTest {
 protected:
  FakeCompuLab fake;
};

TEST_F(CompuLabTest, BothHalvesDigitalKeepTheMultiplexerOnABC) {
  TCompulab_USB c;
  c.BaseAddress = 1;
  // BaseAddress 1 opens index 0, and the multiplexer is set once at the start of the run.
  c.SimStart();
  EXPECT_EQ(fake.Log, (Calls{"open 0", "mux 17 34 80"}));
  fake.Log.clear();
  // Byte 1 holds the digital inputs. Bytes 2, 3 and 5 count four each for the first three analog
  // channels, and nibbles of bytes 4 and 7 are added. Channel 1 is 0x80 * 4 + 3 = 515, channel 2
  // is 0x01 * 4 + 15 = 19, both out of 1023.
  const std::uint8_t answer[8] = {0, 0xA5, 0xFF, 0x80, 0x33, 0x01, 0, 0x0F};
  std::memcpy(fake.Answer, answer, 8);
  // Outputs 1 and 7 become bits 1 and 7, 0x02 + 0x80 = 0x82, the second byte of each exchange.
  c.SetOutputValue(1, 5);
  c.SetOutputValue(7, 5);
  c.MachEsJetzt();
  c.MachEsJetzt();
  EXPECT_EQ(fake.Log, (Calls{"exchange 06 82", "exchange 06 82"})) << "no multiplexer call";
  EXPECT_EQ(c.Port(1).PinsToWord(), 0xA5);
  EXPECT_DOUBLE_EQ(static_cast<double>(c.Port(2).Pin(0).GetValue()), 5.0) << "(3 + 4 * 255) / 1023 * 5";
  EXPECT_DOUBLE_EQ(static_cast<double>(c.Port(2).Pin(1).GetValue()), (3 + 512) / 1023.0 * 5);
  EXPECT_DOUBLE_EQ(static_cast<double>(c.Port(2).Pin(2).GetValue()), (15 + 4) / 1023.0 * 5);
  c.SimStop();
  EXPECT_EQ(fake.Log.back(), "close 10");
  ExpectGoldenRecord(RecordOf(c), "compulab_usb.rec");
}

TEST_F(CompuLabTest, TheMultiplexerCyclesThroughTheAnalogGroups) {
  const struct {
    bool low, high;
    Calls muxes;  // the settings sent by four steps
  } rows[] = {
      {true, true, {"mux 17 34 00", "mux 17 34 40", "mux 17 34 80", "mux 17 34 00"}},
      {true, false, {"mux 17 34 00", "mux 17 34 80", "mux 17 34 00", "mux 17 34 80"}},
      {false, true, {"mux 17 34 40", "mux 17 34 80", "mux 17 34 40", "mux 17 34 80"}},
      {false, false, {}},
  };
  // The third byte selects the group: 80 is A, B, C, 00 is DI0..DI3 and 40 is DI4..DI7. A run
  // starts on 80, and each step selects the group that the next step will read. The group of a
  // digital half is left out, so with two digital halves nothing is switched.
  for (const auto& r : rows) {
    TCompulab_USB c;
    c.BaseAddress = 1;
    c.LowAnalog = r.low;
    c.HighAnalog = r.high;
    c.SimStart();
    // Drops the setting sent by SimStart, so that only the four steps are counted.
    fake.Log.clear();
    for (int i = 0; i < 4; ++i) c.MachEsJetzt();
    Calls muxes;
    for (const auto& l : fake.Log)
      if (l.rfind("mux", 0) == 0) muxes.push_back(l);
    EXPECT_EQ(muxes, r.muxes) << r.low << r.high;
    c.SimStop();
  }
}

TEST_F(CompuLabTest, AnalogHalvesTakeTheirGroupsAndKeepTheirDigitalBits) {
  TCompulab_USB c;
  c.BaseAddress = 1;
  c.LowAnalog = c.HighAnalog = true;
  c.SimStart();
  const std::uint8_t answer[8] = {0, 0xFF, 0xFF, 0x80, 0x33, 0x01, 0x02, 0x1E};
  std::memcpy(fake.Answer, answer, 8);
  c.MachEsJetzt();  // A, B, C
  EXPECT_DOUBLE_EQ(static_cast<double>(c.Port(2).Pin(0).GetValue()), 5.0);
  EXPECT_EQ(c.Port(1).Pin(0).GetValue(), 0) << "analog halves take no digital bits";
  c.MachEsJetzt();  // DI0..DI3
  EXPECT_DOUBLE_EQ(static_cast<double>(c.Port(1).Pin(3).GetValue()), (0x1E / 15 + 8) / 1023.0 * 5);
  c.MachEsJetzt();  // DI4..DI7
  // The low nibble of 0x1E is 14 and byte 5 adds 1 * 4, so the channel reads 18 of 1023, about
  // 0.088 V.
  EXPECT_DOUBLE_EQ(static_cast<double>(c.Port(1).Pin(6).GetValue()), (0x1E % 16 + 4) / 1023.0 * 5);
  c.SimStop();
  // A device that does not open: the calls fail, the inputs keep their values, nothing said.
  fake.Devices = 0;
  c.SimStart();
  // With a handle of -1 the exchange returns false and fills nothing; this value would be
  // overwritten if the step used the answer anyway.
  c.Port(2).Pin(0).SetValue(2.5);
  c.MachEsJetzt();
  EXPECT_DOUBLE_EQ(static_cast<double>(c.Port(2).Pin(0).GetValue()), 2.5);
  c.SimStop();
  EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(CompuLabTest, DialogRecordAndSettings) {
  TCompulab_USB c;
  ScriptedOptionsDialog dlg;
  c.KonfigDlg = &dlg;
  c.getKonfigData();
  EXPECT_EQ(dlg.RowNamed("DI0 .. DI3").Items(), (Calls{"Digital", "Analog"}));
  EXPECT_EQ(dlg.RowNamed("Ger\xE4t").Items().back(), "CompuLAB USB #9");
  // These two fields stand for the choices made in the dialog; setKonfigData turns them into the
  // device's settings.
  c.PendingAddress = 4;
  c.HighModeIndex = 1;
  c.setKonfigData();
  c.KonfigDlg = nullptr;
  PinEditor().Clear();
  EXPECT_TRUE(c.HighAnalog);
  EXPECT_FALSE(c.LowAnalog);
  const ByteBuffer rec = RecordOf(c);
  TCompulab_USB back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_TRUE(back.HighAnalog);
  EXPECT_EQ(RecordOf(back), rec);
  TMemIniFile ini("");
  c.SaveSettings(ini, "S");
  EXPECT_EQ(ini.ReadString("S", "Device", ""), "0004");
}

// This test uses the base fixture, so no fake is registered and the default back end answers. Only
// c is given an address. Two runs of three steps must yield two boxes, one per run and not one per
// step.
TEST_F(VendorDeviceTest, CompuLabWithoutItsDriverSaysSoOncePerRun) {
  TCompulab_USB c, none;
  c.BaseAddress = 1;
  c.Port(1).Pin(0).SetValue(5);
  for (int run = 0; run < 2; ++run) {
    c.SimStart();
    none.SimStart();
    for (int i = 0; i < 3; ++i) {
      c.MachEsJetzt();
      none.MachEsJetzt();
    }
    c.SimStop();
    none.SimStop();
  }
  ASSERT_EQ(ui.Boxes.size(), 2u);
  EXPECT_NE(ui.Boxes[0].Text.find("nicht verf"), std::string::npos);
  EXPECT_EQ(c.Port(1).Pin(0).GetValue(), 5) << "inputs kept";
}

}  // namespace
