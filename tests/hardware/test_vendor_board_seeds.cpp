// The starting inputs of the vendor boards' fuzz target (fuzz/corpus/hw_vendor) are our own
// writers' records and answers as the fakes give them; this test keeps them current
// (KEL_WRITE_CORPUS=1 writes them anew).
#include <gtest/gtest.h>

#include <cstdlib>

#include "SerialFixture.h"
#include "hardware/vendor/io_IOWarrior.h"
#include "hardware/vendor/io_Phidgets.h"
#include "hardware/vendor/io_Velleman.h"
#include "platform/Files.h"

namespace {

// Adds nothing to SerialTest; it only gives these tests a suite name of their own.
class VendorBoardSeeds : public SerialTest {};

// Four bytes, lowest first, whatever the byte order of the host: 70000 is 0x00011170 and becomes
// 70 11 01 00.
std::string Le(std::uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

}  // namespace

TEST_F(VendorBoardSeeds, MatchTheWriters) {
  std::vector<std::pair<std::string, std::string>> seeds;
  TK8055 k8055;
  TK8061 k8061;
  TK8000 k8000;
  // Settings have to be made before the records are taken below, as they may be part of the bytes.
  k8000.BaseAddress = 0x31;
  TK8000N k8000n;
  k8000n.BaseAddress = 0x378;
  k8000n.SetCard(2);
  TPhidgets_IFK ifk;
  TPhidgets_ACCEL acc;
  TPhidgets_TEMP temp;
  TPhidgets_RFID rfid;
  TPhidgets_Servo servo;
  TPhidgets_Encoder enc;
  TWarrior w;
  TWarrior56 w56;
  // The position in this list becomes the second byte of each record seed, so an entry put in the
  // middle changes the seeds of those behind it; a new one belongs at the end.
  TIOInterface* all[] = {&k8055, &k8061, &k8000, &k8000n, &ifk, &acc, &temp, &rfid, &servo, &enc, &w, &w56};
  for (std::size_t i = 0; i < std::size(all); ++i) {
    const ByteBuffer rec = RecordOf(*all[i]);
    // A record seed starts with 0 and the list index, k8000n for example with 00 03; the answer
    // seeds further down start with 1 to 5.
    seeds.emplace_back(std::string("record_") + all[i]->ClassName(),
                       std::string(1, '\0') + static_cast<char>(i) + std::string(rec.begin(), rec.end()));
  }
  // Answers as the fakes give them: a K8055 step reads AI 255/51, the digital bits, two counts.
  seeds.emplace_back("k8055_step", std::string("\x01") + Le(0) + std::string(12, '\x7F') + Le(255) + Le(51) + Le(0x15) +
                                       Le(0) + Le(0) + Le(70000) + Le(3));
  seeds.emplace_back("k8061_step", std::string("\x02") + Le(0) + std::string(17, '\x10') + Le(1023) + Le(512) +
                                       std::string(24, '\0') + Le(0xFFFF) + Le(0xA5));
  seeds.emplace_back("k8000_card", std::string("\x03\x31", 2) + Le(0x1A5) + Le(0) + Le(255) + Le(128) + Le(0) + Le(7));
  // A servo probe: 4 outputs, 4 inputs, then positions as doubles (90.0).
  std::string ninety("\x00\x00\x00\x00\x00\x80\x56\x40", 8);
  // 90.0 is 0x4056800000000000, lowest byte first 00 00 00 00 00 80 56 40. The length 8 given
  // above is needed because a plain literal would end at its first zero byte.
  seeds.emplace_back("phidgets_servo", std::string("\x04\x04", 2) + Le(100) + Le(4) + '\0' + Le(4) + '\0' + Le(104) +
                                           std::string(8, '\x40') + ninety + ninety + ninety + ninety);
  seeds.emplace_back("phidgets_ifk", std::string("\x04\x00", 2) + Le(100) + Le(2) + '\0' + Le(2) + '\0' + Le(1) + '\0' +
                                         Le(100) + std::string(16, '\x80') + Le(1) + Le(0) + Le(512));
  seeds.emplace_back("iowarrior_24", std::string("\x05\x00", 2) + Le(0x1501) + std::string(32, '\x50') + Le(0x44332211) + '\x01');
  // The Le(8) matches the eight bytes 0 to 7 that follow it.
  seeds.emplace_back("iowarrior_56", std::string("\x05\x01", 2) + Le(0x1503) + std::string(56, '\x50') + Le(8) +
                                         std::string("\x00\x01\x02\x03\x04\x05\x06\x07", 8) + Le(0));

  const char* d = std::getenv("KEL_TEST_DATA");
  const std::string dir = std::string(d ? d : "tests/data") + "/../../fuzz/corpus/hw_vendor/";
  // Being set is what counts: an empty value or "0" writes as well.
  const bool write = std::getenv("KEL_WRITE_CORPUS") != nullptr;
  if (write) files::MakeDirs(dir);
  for (const auto& [name, bytes] : seeds) {
    if (write) files::WriteAllAtomic(dir + name, bytes);
    auto stored = files::ReadAll(dir + name);
    // A missing file ends the test here, while differing bytes are reported seed by seed.
    ASSERT_TRUE(stored) << name;
    EXPECT_EQ(std::string(stored->begin(), stored->end()), bytes) << name;
  }
}
