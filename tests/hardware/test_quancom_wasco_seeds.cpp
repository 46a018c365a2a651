// The starting inputs of the QUANCOM and WASCO fuzz target (fuzz/corpus/hw_quancom_wasco) are our
// own writers' records and answers as the fakes give them; this test keeps them current
// (KEL_WRITE_CORPUS=1 writes them anew).
#include <gtest/gtest.h>

#include <cstdlib>

#include "SerialFixture.h"
#include "hardware/quancom/io_Quancom.h"
#include "hardware/quancom/io_Quancom_USBREL8.h"
#include "hardware/wasco/IO_WASCO_PCI.h"
#include "platform/Files.h"

namespace {

class QuancomWascoSeeds : public SerialTest {};

std::string Le(std::uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// A board's answer to wasco_getBoardInfo: found, with its name.
std::string Found(const std::string& name) {
  return std::string(1, '\0') + static_cast<char>(name.size()) + name + '\0';
}

}  // namespace

TEST_F(QuancomWascoSeeds, MatchTheWriters) {
  std::vector<std::pair<std::string, std::string>> seeds;
  TQuancom_ReadDI di;
  di.CardId = 57;
  di.SetFunction(4);
  TQuancom_ReadAD ad;
  ad.QPort().Channel = 3;
  TQuancom_WriteDA da;
  da.SetFunction(1);
  TQuancom_WriteDO dout;
  dout.DevNo = 2;
  TQuancom_USBREL8 usb;
  usb.SetType(2);
  usb.BaseAddress = 2;
  TWasco wasco;
  wasco.BaseAddress = 1;
  wasco.Port->SetFunction(5);
  wasco.BuildPinList();
  TIOInterface* all[] = {&di, &ad, &da, &dout, &usb, &wasco};
  for (std::size_t i = 0; i < std::size(all); ++i) {
    const ByteBuffer rec = RecordOf(*all[i]);
    seeds.emplace_back(std::string("record_") + all[i]->ClassName(),
                       std::string(1, '\0') + static_cast<char>(i) + std::string(rec.begin(), rec.end()));
  }
  // QLIB runs: the handle 7, then per step the circuit's values and the library's answer.
  seeds.emplace_back("qlib_readdi64", std::string("\x01\x00\x04", 3) + Le(7) + Le(0xFFFFFFFF) + Le(0x80000001) + Le(0));
  seeds.emplace_back("qlib_readad", std::string("\x01\x01\x00", 3) + Le(7) + Le(1234) + Le(static_cast<std::uint32_t>(-5)));
  seeds.emplace_back("qlib_writeda_latch", std::string("\x01\x02\x01", 3) + Le(7) + "\x3C\x3D\x50" + "\x81" + Le(0x7FFFFFFF));
  seeds.emplace_back("qlib_writedo8", std::string("\x01\x03\x01", 3) + Le(7) + std::string(8, '\x7F') + std::string(8, '\x7F') +
                                          std::string(8, '\0'));
  seeds.emplace_back("qlib_writedo64", std::string("\x01\x03\x04", 3) + Le(7) + std::string(64, '\x7F'));
  seeds.emplace_back("qlib_no_card", std::string("\x01\x03\x01", 3) + Le(0) + std::string(8, '\x7F'));
  seeds.emplace_back("qlib_usbrel8lc", std::string("\x01\x04\x01", 3) + Le(7) + std::string(8, '\x7F') + std::string(8, '\0'));
  seeds.emplace_back("qlib_usbopto8", std::string("\x01\x04\x0A", 3) + Le(7) + Le(0x81) + Le(0x7E));
  // WASCO runs: board, function, register; the board list (two boards, then none); run start's
  // board information and handle 85; per step the circuit's pins (the clock last) and answers.
  const std::string list = Found("WASCO 1") + Found("WASCO OPTOIO") + std::string(1, '\x01') + '\0';
  seeds.emplace_back("wasco_write_byte_pio1_ctrl", std::string("\x02\x01\x00\x03\x22", 5) + list + Found("WASCO 1") +
                                                       Le(85) + std::string("\x7F\0\x7F\0\0\x7F\0\x7F\0", 9) +
                                                       std::string("\x7F\x7F\0\0\0\0\0\0\x7F", 9));
  seeds.emplace_back("wasco_read_dword", std::string("\x02\x01\x00\x02\x7A", 5) + list + Found("WASCO 1") + Le(85) +
                                             std::string("\0", 1) + Le(0xDEADBEEF) + std::string("\x7F", 1) +
                                             std::string("\0", 1) + Le(0x12345678));
  seeds.emplace_back("wasco_board_60000", std::string("\x02\x60\x80\x00\x0F", 5) + list + std::string(4, '\0'));
  seeds.emplace_back("wasco_unterminated_name", std::string("\x02\x01\x00\x00\x0F", 5) + std::string("\0\xFF", 2) +
                                                    std::string(256, 'A') + std::string(1, '\x01'));

  const char* d = std::getenv("KEL_TEST_DATA");
  const std::string dir = std::string(d ? d : "tests/data") + "/../../fuzz/corpus/hw_quancom_wasco/";
  const bool write = std::getenv("KEL_WRITE_CORPUS") != nullptr;
  if (write) files::MakeDirs(dir);
  for (const auto& [name, bytes] : seeds) {
    if (write) files::WriteAllAtomic(dir + name, bytes);
    auto stored = files::ReadAll(dir + name);
    ASSERT_TRUE(stored) << name;
    EXPECT_EQ(std::string(stored->begin(), stored->end()), bytes) << name;
  }
}
