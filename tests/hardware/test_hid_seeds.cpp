// The starting inputs of fuzz_hw_hid, made from what our fake devices send and from our own
// record writer; the stored files must match (KEL_WRITE_CORPUS=1 writes them anew).
#include <gtest/gtest.h>

#include <cstdlib>

#include "HidFixture.h"
#include "hardware/MeterTelegrams.h"
#include "hardware/hid/Io_HID_dmm.h"
#include "hardware/hid/Io_Oak.h"
#include "platform/Files.h"

namespace {

class HidSeeds : public HidTest {};

// The reads of a cable, each a length byte and its bytes, as the fuzz target takes them.
std::string Reads(const std::vector<std::string>& reports) {
  std::string s;
  for (const auto& r : reports) s += static_cast<char>(r.size()) + r;
  return s;
}

}  // namespace

TEST_F(HidSeeds, MatchTheWriters) {
  namespace sim = metersim;
  std::vector<std::pair<std::string, std::string>> seeds;
  const auto cable = [&](const char* name, int type, const std::string& bytes) {
    seeds.emplace_back(name, std::string(1, '\0') + static_cast<char>(type) + Reads(CableReports(bytes)) + Reads({std::string(9, '\0')}));
  };
  cable("cable_vc870", 7, sim::VC870('0', '1', false, "12345", "00500", 0, true) + sim::VC870('0', '1', false, "12345", "00500", 0, true));
  cable("cable_ut803", 4, sim::UT803(9, "1234", '1', 0));
  cable("cable_vc850", 6, sim::VC850(0, "1234", 2, 0, 0, 0, 0));
  cable("cable_vc8x0", 2, sim::Segments("1.234", {}));
  cable("cable_vc9x0", 1, "\x8A" + sim::VC9x0("12345", 1, 1, 0));
  cable("cable_vc1008", 3, std::string(20, 'x') + "12.345uV?Z");
  std::string metex(18, '\0');
  metex[3] = '\x12';
  metex[4] = '\x3F';
  metex[6] = '\xE3';
  metex[17] = '\xFA';
  seeds.emplace_back("cable_m3890d", std::string(1, '\0') + '\0' + Reads({metex.substr(0, 9), metex.substr(9)}));
  seeds.emplace_back("oak_humidity", std::string("\x01\x00", 2) + std::string("\0\0\0\x88\x13\x83\x72", 7));
  seeds.emplace_back("oak_acc", std::string("\x01\x0C", 2) + std::string("\0\0\0\x18\xFC\xE8\x03\0\0", 9));
  seeds.emplace_back("oak_volts", std::string("\x01\x09", 2) + std::string("\0\0\0\xF0\xD8\x10\x27", 7) + std::string(14, '\0'));
  THID_DMM dmm;
  TOak_DIO dio;
  TOak_Feuchte humidity;
  TOak_Relais relais;
  const auto record = [&](const char* name, std::uint8_t pick, TIOInterface& itf) {
    const ByteBuffer r = RecordOf(itf);
    seeds.emplace_back(name, std::string(1, '\x02') + static_cast<char>(pick) + std::string(r.begin(), r.end()));
  };
  record("record_dmm", 0, dmm);
  record("record_dio", 2, dio);
  record("record_relais", 3, relais);
  record("record_humidity", 4, humidity);

  const char* d = std::getenv("KEL_TEST_DATA");
  const std::string dir = std::string(d ? d : "tests/data") + "/../../fuzz/corpus/hw_hid/";
  const bool write = std::getenv("KEL_WRITE_CORPUS") != nullptr;
  if (write) files::MakeDirs(dir);
  for (const auto& [name, bytes] : seeds) {
    if (write) files::WriteAllAtomic(dir + name, bytes);
    auto stored = files::ReadAll(dir + name);
    ASSERT_TRUE(stored) << name;
    EXPECT_EQ(std::string(stored->begin(), stored->end()), bytes) << name;
  }
}
