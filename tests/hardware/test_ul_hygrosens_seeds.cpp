// The starting inputs of the fuzz target of the Universal Library modules and the HYGROSENS
// cards (fuzz/corpus/hw_ul_hygrosens) are our own writers' records and answers as the fakes give
// them; this test keeps them current (KEL_WRITE_CORPUS=1 writes them anew).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "SerialFixture.h"
#include "hardware/hygrosens/io_HygroSensUSB.h"
#include "hardware/unilab/io_PMD.h"
#include "hardware/unilab/io_RedLab.h"
#include "platform/Files.h"

namespace {

class UlHygrosensSeeds : public SerialTest {};

std::string Le16(std::uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

}  // namespace

TEST_F(UlHygrosensSeeds, MatchTheWriters) {
  std::vector<std::pair<std::string, std::string>> seeds;
  TPMD1208LS ls;
  ls.SetDifferential(true);
  TPMD1208FS fs;
  TPMD1408FS f14;
  TPMD1008 p1008;
  p1008.Port(7).SetInputPort(false);
  TPMD1608 p1608;
  TPMD1024 p1024;
  TPMD_Temp temp;
  TPMD_RL5201 r5201;
  TPMD_RL5203 r5203;
  TPMD_RLTempAI ai;
  TPMD_31xx p31;
  THT_USB_8841 adda;
  adda.AIn().SetMode(2);
  THT_USB_32In32Out io32;
  THT_USB_REL rel;
  rel.BaseAddress = 3;
  TIOInterface* all[] = {&ls, &fs, &f14, &p1008, &p1608, &p1024, &temp, &r5201, &r5203, &ai, &p31, &adda, &io32, &rel};
  for (std::size_t i = 0; i < std::size(all); ++i) {
    all[i]->BuildPinList();
    const ByteBuffer rec = RecordOf(*all[i]);
    seeds.emplace_back(std::string("record_") + all[i]->ClassName(),
                       std::string(1, '\0') + static_cast<char>(i) + std::string(rec.begin(), rec.end()));
  }
  // Module runs: raw counts 4095 with success, volts, a refused read (result 1) among them.
  std::string answers;
  for (int i = 0; i < 16; ++i) answers += Le16(4095) + '\0' + std::string("\x00\x00\x80\x3F", 4) + '\0';
  answers += Le16(0x00A5) + '\x01';
  for (const int module : {0, 3, 4, 5, 6, 9, 10})
    seeds.emplace_back("run_" + std::string(all[module]->ClassName()), std::string("\x01") + static_cast<char>(module) + answers);
  // The search of card 3 on a relay card: no card at 0, card 0 at 1, card 3 at 2; then input bytes.
  std::string search = std::string("\x02\x03", 2) + Le16(0) + '\x01' + Le16(0x100) + '\0' + Le16(0x103) + '\0';
  for (int i = 3; i < 32; ++i) search += Le16(0) + '\x01';
  seeds.emplace_back("search_relay", search + std::string(16, '\x81'));
  seeds.emplace_back("adda_mode2", std::string("\x03\x02", 2) + std::string("\x00\x10\x20\xFF\x55\x00\x7F\x80\xFF\x01", 10) +
                                       std::string(24, '\x40'));
  seeds.emplace_back("io32", std::string("\x04", 1) + std::string("\x01\x00\x00\x80\xFF\xFF\xFF\xFF", 8) + std::string(64, '\x80'));

  const char* d = std::getenv("KEL_TEST_DATA");
  const std::string dir = std::string(d ? d : "tests/data") + "/../../fuzz/corpus/hw_ul_hygrosens/";
  const bool write = std::getenv("KEL_WRITE_CORPUS") != nullptr;
  if (write) files::MakeDirs(dir);
  for (const auto& [name, bytes] : seeds) {
    if (write) files::WriteAllAtomic(dir + name, bytes);
    auto stored = files::ReadAll(dir + name);
    ASSERT_TRUE(stored) << name;
    EXPECT_EQ(std::string(stored->begin(), stored->end()), bytes) << name;
  }
}
