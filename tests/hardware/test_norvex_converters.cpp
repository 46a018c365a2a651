// The converters on the QB704 module with a fake library: the D/A bit stream, the A/D scan
// with disabled channels and range switching, the PT100 temperature, records.
#include <gtest/gtest.h>

#include "VendorFixture.h"
#include "hardware/vendor/io_NorvexConverters.h"

namespace {

using Calls = std::vector<std::string>;

class ConverterTest : public VendorDeviceTest {
 protected:
  ConverterTest() { Install("fake_qb704", "QB704DLL.dll"); }
};

// The 24-bit word of the frame starting at byte `at` of a D/A stream.
std::uint32_t FrameWord(const std::vector<std::uint8_t>& s, std::size_t at) {
  std::uint32_t w = 0;
  for (int i = 0; i < 24; ++i) {
    const std::uint8_t d = s[at + 1 + 2 * static_cast<std::size_t>(i)];
    EXPECT_EQ(s[at + 2 + 2 * static_cast<std::size_t>(i)], d + 4);  // the clock pulse
    w = (w << 1) | (d == 0x10 ? 1u : 0u);
  }
  EXPECT_EQ(s[at], 0x00);
  EXPECT_EQ(s[at + 49], 0x01);
  return w;
}

std::string HexOf(const std::vector<std::uint8_t>& s) {
  std::string out;
  char two[4];
  for (std::uint8_t b : s) {
    std::snprintf(two, sizeof two, "%02X", b);
    out += (out.empty() ? "" : " ") + std::string(two);
  }
  return out;
}

}  // namespace

TEST_F(ConverterTest, DacSendsChangedValuesAsOneBitStream) {
  const auto stream = DacBitStream(2500, 4095);
  ASSERT_EQ(stream.size(), 100u);
  EXPECT_EQ(FrameWord(stream, 0), 0x009C40u);
  EXPECT_EQ(FrameWord(stream, 50), 0x21FFF0u);

  TNORVEX_DAC dac;
  dac.BaseAddress = 3;
  dac.UpdatePorts();
  dac.SimStart();
  FakeVendorLib lib = Lib();
  EXPECT_EQ(lib.Calls(), (Calls{"QB704OpenDevice 3", "QB704Set_D5_D0 3 63 1"}));
  lib.Clear();
  dac.SetOutputValue(0, 2.5L);
  dac.MachEsJetzt();
  dac.MachEsJetzt();  // unchanged: nothing
  EXPECT_EQ(lib.Calls(), Calls{"QB704BitStreamSPI 3 100 " + HexOf(DacBitStream(2500, 0))});
  dac.SimStop();
  dac.SimStart();
  lib.Clear();
  dac.MachEsJetzt();  // the first cycle after a start always sends
  EXPECT_EQ(lib.Calls("QB704BitStreamSPI").size(), 1u);
  dac.SimStop();
}

TEST_F(ConverterTest, Pt100Temperatures) {
  EXPECT_NEAR(static_cast<double>(Pt100Temperature(100)), 0.0, 1e-6);
  EXPECT_NEAR(static_cast<double>(Pt100Temperature(138.5L)), 100.0, 1e-6);
  EXPECT_EQ(Pt100Temperature(1e9L), 10000);  // no real root
}

TEST_F(ConverterTest, AdcScanSkipsDisabledChannelsAndSwitchesRange) {
  TNORVEX_ADC adc;
  TIOPort& port = adc.Port(0);
  port.Pin(2).Params[8] = 1;  // CH2 disabled
  port.Pin(2).SetValue(3);
  adc.SimStart();
  EXPECT_EQ(port.Pin(2).GetValue(), 0);
  FakeVendorLib lib = Lib();
  EXPECT_EQ(lib.Calls(), (Calls{"QB704OpenDevice 0", "QB704SetStream 0 2"}));
  lib.Clear();
  for (int i = 0; i < 11; ++i) adc.MachEsJetzt();
  Calls cmds;
  for (const auto& c : lib.Calls("QB704StreamI2C")) cmds.push_back(c.substr(19, 5));
  EXPECT_EQ(cmds, (Calls{"10 80", "10 C0", "10 D0", "10 A0", "10 E0", "10 B0", "10 F0", "10 00", "10 10", "10 20", "10 30"}));
  adc.SimStop();

  // A reading above 1500 counts switches the channel's range and converts it again.
  TNORVEX_ADC one;
  for (int ch = 1; ch < 12; ++ch) one.Port(0).Pin(ch).Params[8] = 1;
  one.SimStart();
  lib.Clear();
  lib.Set("data.QB704StreamI2C", "64 00");  // 1600 counts
  one.MachEsJetzt();
  EXPECT_EQ(lib.Calls(), (Calls{"QB704StreamI2C 0 2 10 80 2", "QB704StreamI2C 0 2 10 88 2"}));
  EXPECT_NEAR(static_cast<double>(one.Port(0).Pin(0).GetValue()), 1.6, 1e-9);
  one.SimStop();
}

TEST_F(ConverterTest, Records) {
  TNORVEX_ADC adc;
  adc.RefMV = 2500;
  adc.RequestDelay = 20;
  ExpectGoldenRecord(RecordOf(adc), "norvex_adc.rec");
  TNORVEX_ADC back;
  const ByteBuffer rec = RecordOf(adc);
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.RefMV, 2500);
  EXPECT_EQ(back.RequestDelay, 20);
  TNORVEX_ADC_PT100 pt;
  ExpectGoldenRecord(RecordOf(pt), "norvex_pt100.rec");
  TNORVEX_DAC dac;
  ExpectGoldenRecord(RecordOf(dac), "norvex_dac.rec");
}
