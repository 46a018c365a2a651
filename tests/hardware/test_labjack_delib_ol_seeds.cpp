// The starting inputs of the LabJack, DELIB and Open Layers fuzz target
// (fuzz/corpus/hw_labjack_delib_ol) are our own writers' records and answers as the fakes give
// them; this test keeps them current (KEL_WRITE_CORPUS=1 writes them anew).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "SerialFixture.h"
#include "hardware/vendor/IO_LabJack_UE9.h"
#include "hardware/vendor/io_DT_OpenLayer.h"
#include "hardware/vendor/io_Deditec.h"
#include "hardware/vendor/io_LabJack_U3.h"
#include "hardware/vendor/io_LabJack_U6.h"
#include "platform/Files.h"

namespace {

class LabJackDelibOlSeeds : public SerialTest {};

std::string Le(std::uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}
std::string Dbl(double d) {
  std::string s(8, '\0');
  std::memcpy(s.data(), &d, 8);
  return s;
}
std::string Name(const std::string& n) { return static_cast<char>(n.size()) + n; }

}  // namespace

TEST_F(LabJackDelibOlSeeds, MatchTheWriters) {
  std::vector<std::pair<std::string, std::string>> seeds;
  TLabJack_U3 u3;
  TLabJack_U6 u6;
  TLabJack_UE9 ue9;
  TLabJack_UE9_Timer_Counter ue9tc;
  TDEDITEC_ReadDI di;
  TDEDITEC_WriteDO dout;
  TDEDITEC_ReadAD ad;
  TDEDITEC_WriteDA da;
  TDEDITEC_Timeout to;
  TOpenLayer_DIN oldin;
  TOpenLayer_DOUT oldout;
  TOpenLayer_CT olct;
  TOpenLayer_AD olad;
  TOpenLayer_DA olda;
  TIOInterface* all[] = {&u3, &u6, &ue9, &ue9tc, &di, &dout, &ad, &da, &to, &oldin, &oldout, &olct, &olad, &olda};
  for (std::size_t i = 0; i < std::size(all); ++i) {
    const ByteBuffer rec = RecordOf(*all[i]);
    seeds.emplace_back(std::string("record_") + all[i]->ClassName(),
                       std::string(1, '\0') + static_cast<char>(i) + std::string(rec.begin(), rec.end()));
  }
  // A U3 run: two timers from FIO6, counter 0; handle 7, then results of 1.5 V and counts.
  std::string u3run = std::string("\x01\x00", 2) + "\x02\x06\x01\x00" + Le(7);
  for (int i = 0; i < 40; ++i) u3run += Dbl(i % 3 == 0 ? 1.5 : 4294967302.0);
  seeds.emplace_back("labjack_u3_run", u3run);
  std::string ue9run = std::string("\x01\x03", 2) + "\x03\x01\x01" + Le(7);
  for (int i = 0; i < 40; ++i) ue9run += Dbl(i % 2 ? 0.7 : -4.5);
  seeds.emplace_back("labjack_ue9_run", ue9run);
  // DELIB: a digital input on module type 7, handle 100, bits 0x05; an analog output in mA.
  seeds.emplace_back("delib_readdi", std::string("\x02\x00", 2) + "\x06\x03\x00" + Le(100) + Le(5) + Le(0xFFFFFFFF));
  float four = 4.0f;
  std::string f(4, '\0');
  std::memcpy(f.data(), &four, 4);
  seeds.emplace_back("delib_writeda", std::string("\x02\x03", 2) + "\x06\x02\x07" + Le(100) + f + "\x10\x20");
  // Open Layers: two boards through the callback, then a 24-bit plain A/D with its ranges.
  std::string olad_run = std::string("\x03\x03", 2) + "\x02" + Name("DT9812(00)") + Name("DT9834(01)") + "\x02" +
                         Le(11) + Le(20) + Le(24) + Le(200) + Dbl(10) + Dbl(-10) + Le(100);
  for (int ch = 0; ch < 3; ++ch) olad_run += Dbl(10) + Dbl(-10) + '\0';
  olad_run += Le(16777215) + Le(8388608) + Le(0);
  seeds.emplace_back("openlayers_ad_24bit", olad_run);
  seeds.emplace_back("openlayers_ct", std::string("\x03\x02", 2) + "\x01" + Name("DT9812(00)") + "\x01" + Le(11) +
                                          Le(25) + "\x10\x20\x30" + Le(4000000000u));
  seeds.emplace_back("openlayers_resolution0", std::string("\x03\x04", 2) + "\x01" + Name("DT9812(00)") + "\x02" +
                                                   Le(11) + Le(21) + Le(0) + Le(201));

  const char* d = std::getenv("KEL_TEST_DATA");
  const std::string dir = std::string(d ? d : "tests/data") + "/../../fuzz/corpus/hw_labjack_delib_ol/";
  const bool write = std::getenv("KEL_WRITE_CORPUS") != nullptr;
  if (write) files::MakeDirs(dir);
  for (const auto& [name, bytes] : seeds) {
    if (write) files::WriteAllAtomic(dir + name, bytes);
    auto stored = files::ReadAll(dir + name);
    ASSERT_TRUE(stored) << name;
    EXPECT_EQ(std::string(stored->begin(), stored->end()), bytes) << name;
  }
}
