// The starting inputs of the vendor USB devices' fuzz target (fuzz/corpus/hw_vendor_usb) are
// made by our own writers and the answers our fakes give; this test keeps them current
// (KEL_WRITE_CORPUS=1 writes them anew).
#include <gtest/gtest.h>

#include <cstdlib>

#include "SerialFixture.h"
#include "hardware/vendor/io_FTDI.h"
#include "hardware/vendor/io_Norvex.h"
#include "hardware/vendor/io_NorvexConverters.h"
#include "platform/Files.h"

namespace {

// Only a suite name of its own over SerialTest.
class VendorSeeds : public SerialTest {};

std::string Seed(std::string head, const ByteBuffer& body) { return head + std::string(body.begin(), body.end()); }
// Lowest byte first: 0x12345678 becomes 78 56 34 12.
std::string Le(std::uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

}  // namespace

TEST_F(VendorSeeds, MatchTheWriters) {
  std::vector<std::pair<std::string, std::string>> seeds;
  TELV_CSI8 csi;
  TNORVEX_VRX vrx;
  TUSBLINE9 line;
  TQB704A qb;
  // 19 is 0x13, the same number as the second byte of the "qb704a_spi" seed below.
  qb.Function = 19;
  TNORVEX_ADC adc;
  TNORVEX_ADC_PT100 pt;
  TNORVEX_DAC dac;
  // The index in this list is the second byte of a record seed, so the order must stay and new
  // entries go last.
  TIOInterface* all[] = {&csi, &vrx, &line, &qb, &adc, &pt, &dac};
  for (std::size_t i = 0; i < std::size(all); ++i)
    seeds.emplace_back(std::string("record_") + all[i]->ClassName(),
                       Seed(std::string(1, '\0') + static_cast<char>(i), RecordOf(*all[i])));
  seeds.emplace_back("csi8_answers", std::string("\x01" "\x01\x10\x14\x33\x04\x01\x04\x01\xFF\x04\x01\x10\x04", 14));
  // The first byte stands in a literal of its own because a hex escape takes in the hex digits
  // behind it: "\x02ELV" would read the E as part of the number.
  seeds.emplace_back("d2xx_description", std::string("\x02") + "ELV CSI 8" + std::string(70, 'x'));
  // GetStatus 0x12345678; a 4-byte read of 41 00 42 00; BitStreamSPI of "ABCDE" with n 3.
  seeds.emplace_back("qb704a_status", std::string("\x03\x09", 2) + Le(0) + Le(0x12345678) + std::string(15, '\0'));
  // The lengths are given because these literals hold zero bytes: "A\0B\0" with 4 is 41 00 42 00,
  // without it just 41.
  seeds.emplace_back("qb704a_read", std::string("\x03\x02", 2) + Le(4) + Le(0) + Le(4) + std::string(1, '\0') +
                                        std::string(10, '\0') + std::string("\0", 1) + std::string("A\0B\0", 4));
  seeds.emplace_back("qb704a_spi", std::string("\x03\x13", 2) + Le(3) + Le(0) + Le(3) + std::string(11, '\0') +
                                       std::string("\x01", 1) + "ABCDEFGH");
  // Without the length 10 the answer would end after its first byte, 0x64.
  seeds.emplace_back("adc_scan", std::string("\x04") + std::string(12, '\0') + std::string("\x64\x00\x64\x00\x10\x00\xFF\xF0\x80\x00", 10));

  const char* d = std::getenv("KEL_TEST_DATA");
  // Without the variable the path is relative, so the test has to run from the folder that holds
  // tests/data.
  const std::string dir = std::string(d ? d : "tests/data") + "/../../fuzz/corpus/hw_vendor_usb/";
  const bool write = std::getenv("KEL_WRITE_CORPUS") != nullptr;
  if (write) files::MakeDirs(dir);
  for (const auto& [name, bytes] : seeds) {
    // Written seeds are read back and compared too, so a writing run also checks what it stored.
    if (write) files::WriteAllAtomic(dir + name, bytes);
    auto stored = files::ReadAll(dir + name);
    ASSERT_TRUE(stored) << name;
    EXPECT_EQ(std::string(stored->begin(), stored->end()), bytes) << name;
  }
}
