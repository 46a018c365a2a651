// The starting inputs of the Meilhaus cards' fuzz target (fuzz/corpus/hw_meilhaus) are our own
// writers' records and answers as the fake driver gives them; this test keeps them current
// (KEL_WRITE_CORPUS=1 writes them anew).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "SerialFixture.h"
#include "hardware/meilhaus/IO_Meilhaus_8254_Counter.h"
#include "hardware/meilhaus/IO_Meilhaus_Digital.h"
#include "hardware/meilhaus/IO_Meilhaus_ME4600.h"
#include "hardware/meilhaus/MeilhausApi.h"
#include "hardware/meilhaus/io_Meilhaus_IDS.h"
#include "platform/Files.h"

namespace {

class MeilhausSeeds : public SerialTest {};

std::string Le(std::uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}
std::string Real(double d) {
  std::string s(8, '\0');
  std::memcpy(s.data(), &d, 8);
  return s;
}

}  // namespace

TEST_F(MeilhausSeeds, MatchTheWriters) {
  std::vector<std::pair<std::string, std::string>> seeds;
  TIDSInterface ids;
  TME4600 me4600;
  TME1000 me1000;
  TME1400 me1400;
  TME8100 me8100;
  me8100.DioPort().SetInputPort(false);
  me8100.DioPort().SetLetter('B');
  me8100.BuildPinList();
  TME94 me94;
  TME95 me95;
  TME96 me96;
  TME630 me630;
  TME8254 me8254;
  TIOInterface* all[] = {&ids, &me4600, &me1000, &me1400, &me8100, &me94, &me95, &me96, &me630, &me8254};
  for (std::size_t i = 0; i < std::size(all); ++i) {
    const ByteBuffer rec = RecordOf(*all[i]);
    seeds.emplace_back(std::string("record_") + all[i]->ClassName(),
                       std::string(1, '\0') + static_cast<char>(i) + std::string(rec.begin(), rec.end()));
  }
  // The IDS driver as the fake presents one device with an analog input subdevice of 40
  // channels on -10..10 V in one-transfer mode: count, name, subdevice listing, the chosen
  // subdevice's channels and ranges, then the step's read values.
  std::string ids40 = std::string("\x01") + '\x01' + std::string(255, 'M') + '\x00' + '\x01' + '\x02' + '\x01';
  ids40 += '\x28' + std::string("\x02", 1) + '\x01' + '\x00';
  for (int i = 0; i < 40; ++i) ids40 += std::string("\x01", 1) + Real(-10) + Real(10) + std::string("\xFF", 1);
  ids40 += '\x01';
  for (int i = 0; i < 40; ++i) ids40 += Le(static_cast<std::uint32_t>(i * 1600));
  seeds.emplace_back("ids_ai40", ids40);
  // A counter subdevice with its edges.
  seeds.emplace_back("ids_counter", std::string("\x01\x01", 2) + "ME-1400" + std::string(248, '\0') + "\x01\x06\x01\x04\x0F" +
                                        Le(65535) + std::string("\x05\x00\x05\x05\x00\x00", 6) + Le(1234));
  seeds.emplace_back("me4600_step", std::string("\x02\x04", 2) + Le(7500) + Real(7.5) + Le(1000) + Real(1.0) +
                                        Le(4095) + Real(10.0) + Le(0) + Real(0.0) + std::string(8, '\x40'));
  for (int card = 0; card < 7; ++card)
    seeds.emplace_back("digital_" + std::to_string(card),
                       std::string("\x03", 1) + static_cast<char>(card) + '\x01' + std::string(16, '\x80') + Le(0xA5A5A5A5));
  seeds.emplace_back("counter_8254", std::string("\x04\x01\x03", 3) + std::string("\x80\x00", 2) + Le(70000) +
                                         std::string("\x80\x80", 2) + Le(42));

  const char* d = std::getenv("KEL_TEST_DATA");
  const std::string dir = std::string(d ? d : "tests/data") + "/../../fuzz/corpus/hw_meilhaus/";
  const bool write = std::getenv("KEL_WRITE_CORPUS") != nullptr;
  if (write) files::MakeDirs(dir);
  for (const auto& [name, bytes] : seeds) {
    if (write) files::WriteAllAtomic(dir + name, bytes);
    auto stored = files::ReadAll(dir + name);
    ASSERT_TRUE(stored) << name;
    EXPECT_EQ(std::string(stored->begin(), stored->end()), bytes) << name;
  }
}
