// The starting inputs of the fuzz target over the boards on device controls
// (fuzz/corpus/hw_control_boards) are made by our own writers and by answers as a plug-in gives
// them; this test keeps them current (KEL_WRITE_CORPUS=1 writes them anew).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "SerialFixture.h"
#include "hardware/controls/AdUsb.h"
#include "hardware/controls/BmcPc20.h"
#include "hardware/controls/BmcPio.h"
#include "hardware/controls/LabJackU12.h"
#include "platform/Files.h"

namespace {

class ControlBoardSeeds : public SerialTest {};

// One answer: the type's place in the fuzz target's table, 8 bytes of value.
std::string Answer(std::uint8_t typeIndex, const void* value, std::size_t n) {
  std::string s(1, static_cast<char>(typeIndex));
  std::string v(8, '\0');
  std::memcpy(v.data(), value, n);
  return s + v;
}
std::string Single(float f) { return Answer(3, &f, sizeof f); }
std::string Double(double d) { return Answer(4, &d, sizeof d); }
std::string Integer(std::int32_t i) { return Answer(2, &i, sizeof i); }
std::string Bool(std::int16_t b) { return Answer(6, &b, sizeof b); }
const std::string kAsPassed(1, '\x07');

}  // namespace

TEST_F(ControlBoardSeeds, MatchTheWriters) {
  std::vector<std::pair<std::string, std::string>> seeds;
  TBMCMEMPIO pio;
  pio.BaseAddress = 0x21;
  pio.Mode = 0x9B;
  pio.UpdatePorts();
  pio.BuildPinList();
  TBMCUSBPIO usbPio;
  TBMC_PC20 pc20;
  pc20.RangeCode = 3;
  pc20.Group(2).SetInputPort(false);
  pc20.BuildPinList();
  TVoltcraft_AD_USB4 usb4;
  usb4.BaseAddress = 126;
  TVoltcraft_AD_USB3 usb3;
  TLabJack_U12 u12;
  u12.AIn().Pin(4).Option1 = 1;
  u12.AIn().Pin(4).Option2 = 7;
  TIOInterface* all[] = {&pio, &usbPio, &pc20, &usb4, &usb3, &u12};
  for (std::size_t i = 0; i < std::size(all); ++i) {
    const ByteBuffer rec = RecordOf(*all[i]);
    seeds.emplace_back(std::string("record_") + all[i]->ClassName(),
                       std::string(1, '\0') + static_cast<char>(i) + std::string(rec.begin(), rec.end()));
  }
  // Plain answers for the digital boards and the measuring interfaces.
  std::string plain("\x01", 1);
  for (int i = 0; i < 40; ++i) plain += i % 2 ? Integer(0x1A5) : Single(2.5f);
  // The LabJack's calls with their by-reference values: the output call (local ID, D and IO
  // states, count) and a sample (local ID, two Integers, four values).
  std::string lab("\x01", 1);
  for (int i = 0; i < 24; ++i) lab += Bool(-1);  // the boards before it and the packing calls
  lab += Integer(0) + kAsPassed + Integer(0x8001) + Integer(0x9) + Double(42);
  for (int k = 0; k < 3; ++k) lab += Integer(0) + kAsPassed + kAsPassed + kAsPassed + Single(1) + Single(-2) + Single(3) + Single(40);
  std::string wrong("\x01", 1);
  for (int i = 0; i < 30; ++i) wrong += Integer(1) + Single(1) + std::string("\xFF", 1) + std::string(8, '\0');
  seeds.emplace_back("answers_plain", plain);
  seeds.emplace_back("answers_labjack", lab);
  seeds.emplace_back("answers_wrong_types", wrong);

  const char* d = std::getenv("KEL_TEST_DATA");
  const std::string dir = std::string(d ? d : "tests/data") + "/../../fuzz/corpus/hw_control_boards/";
  const bool write = std::getenv("KEL_WRITE_CORPUS") != nullptr;
  if (write) files::MakeDirs(dir);
  for (const auto& [name, bytes] : seeds) {
    if (write) files::WriteAllAtomic(dir + name, bytes);
    auto stored = files::ReadAll(dir + name);
    ASSERT_TRUE(stored) << name;
    EXPECT_EQ(std::string(stored->begin(), stored->end()), bytes) << name;
  }
}
