// The starting inputs of the bus and USB modules' fuzz target (fuzz/corpus/hw_usb_modules) are
// our own writers' records, the placeholder program and answers as the fakes give them
// (KEL_WRITE_CORPUS=1 writes them anew).
#include <gtest/gtest.h>

#include <cstdlib>

#include "SerialFixture.h"
#include "hardware/vendor/IO_ELV_UIO88.h"
#include "hardware/vendor/IO_EasyBus.h"
#include "hardware/vendor/IO_USB_CompuLab.h"
#include "hardware/vendor/IO_USB_Serai812.h"
#include "hardware/vendor/Io_ELV_UAD8.h"
#include "hardware/vendor/Io_Fischertechnik_RoboInterface.h"
#include "hardware/vendor/SeraiFirmware.h"
#include "platform/Files.h"

namespace {

// Puts the least significant byte first whatever the host's own order, in exactly four bytes:
// Le(6) gives 06 00 00 00.
std::string Le(std::uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// Each seed opens with a byte from 0 to 7 that tells the kinds of input apart, and the rest is
// laid out for that kind. A change to a record's format shows up here as a mismatch with its
// stored file.
TEST(UsbModuleSeeds, MatchTheWriters) {
  std::vector<std::pair<std::string, std::string>> seeds;
  TEasyBus easy;
  easy.Com = 2;
  easy.Function = 254;
  TRoboInterface robo;
  TUAD8 uad;
  TUDA7 uda;
  TUIO88 uio;
  uio.PreferredSerial = "ELV12345";
  TSerai812_USB serai;
  serai.SetPortCOutput(true);
  TCompulab_USB lab;
  lab.HighAnalog = true;
  // The order is part of the stored data: the index in this array becomes the second byte of a
  // record seed, so the UIO88 has 4. Moving an entry changes the bytes of the seeds behind it.
  TIOInterface* all[] = {&easy, &robo, &uad, &uda, &uio, &serai, &lab};
  for (std::size_t i = 0; i < std::size(all); ++i) {
    const ByteBuffer rec = RecordOf(*all[i]);
    seeds.emplace_back(std::string("record_") + all[i]->ClassName(),
                       std::string(1, '\0') + static_cast<char>(i) + std::string(rec.begin(), rec.end()));
  }
  seeds.emplace_back("serai_image_in", "\x01" + Joined(serai::PlaceholderRecords(false)));
  seeds.emplace_back("serai_image_out", "\x01" + Joined(serai::PlaceholderRecords(true)));
  // UAD 8: device 1 of one listed, then a request and the answer STX "1234" ETX.
  seeds.emplace_back("uad8_answer", std::string("\x02\x00\x01\x00", 4) + Le(6) + "\x06\x02" "1234\x03" + Le(3) +
                                        "\x03\x02" "05" + Le(3) + "\x03" "00\x03");
  // UIO88: one module, opened; the input answer STX "I" 05 13 ETX a byte a step.
  std::string uio88("\x03\x00\x01\x01\x01\x00", 6);
  // Every answer character is preceded by eight 7D bytes and a 01, ten bytes in all, so the five
  // characters add 50 bytes to the six above.
  for (char c : std::string("\x02I\x05\x13\x03")) uio88 += std::string(8, '\x7D') + "\x01" + c;
  seeds.emplace_back("uio88_answer", uio88);
  std::string area(kRoboAreaSize, '\0');
  area[0x10] = '\xFF';
  area[0x11] = '\x03';
  area[0x0E] = '\x15';
  seeds.emplace_back("robo_area", "\x04" + area + std::string(64, '\x32'));
  // The length is given because the third byte is zero; a plain literal would end after FF 0F. The
  // resize then appends ten bytes of 01.
  std::string results("\xFF\x0F\x00\x10\x80\x08", 6);
  results.resize(16, '\x01');
  seeds.emplace_back("serai_step", "\x05\x01" + std::string(8, '\x7D') + results + "\x01\x30\xA0\x0F\x01");
  seeds.emplace_back("compulab_step", std::string("\x06\x03", 2) + std::string(8, '\x7D') +
                                          std::string("\x00\xA5\xFF\x80\x33\x01\x02\x1E\x01", 9));
  // The literal is split because a hex escape takes every hex digit that follows it: joined, the
  // 0547 would become part of the escape.
  seeds.emplace_back("ezusb_ids", "\x07" "0547:2131,04b4:8613");

  // The path climbs two levels from the data directory, so KEL_TEST_DATA has to lie two levels
  // below the directory that holds fuzz. The fallback depends on the working directory.
  const char* d = std::getenv("KEL_TEST_DATA");
  const std::string dir = std::string(d ? d : "tests/data") + "/../../fuzz/corpus/hw_usb_modules/";
  // Only the variable's presence counts; an empty value or 0 also turns writing on.
  const bool write = std::getenv("KEL_WRITE_CORPUS") != nullptr;
  if (write) files::MakeDirs(dir);
  for (const auto& [name, bytes] : seeds) {
    if (write) files::WriteAllAtomic(dir + name, bytes);
    // Read back in both modes, so a writing run checks its own files too. A missing file ends the
    // test, while differing bytes let the remaining seeds be compared.
    auto stored = files::ReadAll(dir + name);
    ASSERT_TRUE(stored) << name;
    EXPECT_EQ(std::string(stored->begin(), stored->end()), bytes) << name;
  }
}

}  // namespace
