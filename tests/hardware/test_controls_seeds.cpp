// The starting inputs of the control boards' fuzz target (fuzz/corpus/hw_controls) are made by
// our own writers and by answers as the fake plug-in gives them; this test keeps them current
// (KEL_WRITE_CORPUS=1 writes them anew).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "SerialFixture.h"
#include "hardware/controls/BmcMem.h"
#include "hardware/controls/Libadx.h"
#include "platform/Files.h"

namespace {

class ControlSeeds : public SerialTest {};

// One answer of the fuzz target's plug-in: the type's place in its table, 8 bytes of value.
std::string Answer(std::uint8_t typeIndex, const void* value, std::size_t n) {
  std::string s(1, static_cast<char>(typeIndex));
  std::string v(8, '\0');
  std::memcpy(v.data(), value, n);
  return s + v;
}
std::string Single(float f) { return Answer(3, &f, sizeof f); }
std::string Integer(std::int32_t i) { return Answer(2, &i, sizeof i); }
std::string Bool(std::int16_t b) { return Answer(6, &b, sizeof b); }
std::string Text(std::int32_t length) { return Answer(5, &length, sizeof length); }

}  // namespace

TEST_F(ControlSeeds, MatchTheWriters) {
  std::vector<std::pair<std::string, std::string>> seeds;
  TBMCMEMADDA mem;
  mem.BaseAddress = 3;
  TBMC_USB_AD12 usb;
  TBMCMEMADFO adfo;
  TBMC_LIBADX ch;
  ch.Address = "usbbase";
  ch.Channel().SetFunction(5);
  TBMC_AD25A ad25;
  ad25.IPAddress = "10.0.0.1";
  TAD16f ad16;
  ad16.DeviceString = "usbbase";
  TIOInterface* all[] = {&mem, &usb, &adfo, &ch, &ad25, &ad16};
  for (std::size_t i = 0; i < std::size(all); ++i) {
    const ByteBuffer rec = RecordOf(*all[i]);
    seeds.emplace_back(std::string("record_") + all[i]->ClassName(),
                       std::string(1, '\0') + static_cast<char>(i) + std::string(rec.begin(), rec.end()));
  }
  std::string ranges("\x01", 1), words("\x01", 1), mixed("\x01", 1);
  for (float v : {7.0f, 7.0f, 7.0f, 7.0f, 0.3f, 1.5f, 8.0f, -12.0f}) ranges += Single(v);
  for (std::int32_t v : {5, 0x1F5, -1, 0}) words += Integer(v);
  mixed += Bool(-1) + Bool(0) + Text(3) + Text(-1) + Text(ctl::kMaxResultString + 1) + std::string("\xFF", 1) +
           std::string(8, '\0') + Answer(200, "", 0);
  seeds.emplace_back("answers_ranges", ranges);
  seeds.emplace_back("answers_words", words);
  seeds.emplace_back("answers_mixed", mixed);

  const char* d = std::getenv("KEL_TEST_DATA");
  const std::string dir = std::string(d ? d : "tests/data") + "/../../fuzz/corpus/hw_controls/";
  const bool write = std::getenv("KEL_WRITE_CORPUS") != nullptr;
  if (write) files::MakeDirs(dir);
  for (const auto& [name, bytes] : seeds) {
    if (write) files::WriteAllAtomic(dir + name, bytes);
    auto stored = files::ReadAll(dir + name);
    ASSERT_TRUE(stored) << name;
    EXPECT_EQ(std::string(stored->begin(), stored->end()), bytes) << name;
  }
}
