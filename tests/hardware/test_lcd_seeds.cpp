// The starting inputs of the display's and relay cards' fuzz target (fuzz/corpus/hw_lcd) are the
// records our writers make and a settings file; this test keeps them current
// (KEL_WRITE_CORPUS=1 writes them anew).
#include <gtest/gtest.h>

#include <cstdlib>

#include "hardware/lcd/Io_lcd.h"
#include "hardware/ports/Io_relais.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace {
// Five byte strings are built from live display, relay and watchdog objects, each opened by a kind
// byte from 0 to 4 that tells its format. The test then compares each with the stored file of the
// same name. In a writing run the files are replaced first and read back through the same
// comparison.
template <class F>
std::string Written(char kind, F write) {
  ByteBuffer b;
  TWriter w(b);
  write(w);
  return std::string(1, kind) + std::string(b.begin(), b.end());
}
}  // namespace

TEST(LcdSeeds, MatchTheWriters) {
  TLCD lcd;
  lcd.Control().DisplayType = 12;
  for (int k = 0; k < kInsertKinds; ++k) {
    auto in = std::make_unique<TInsert>();
    in->Kind = static_cast<std::uint8_t>(k);
    // Rows cycle through 1 to 4 and channels through 0 to 7 while columns keep growing: k = 5
    // gives row 2, column 16, channel 5.
    in->Row = 1 + k % 4;
    in->Column = 1 + 3 * k;
    in->Channel = k % 8;
    lcd.Screens[1].Inserts.push_back(std::move(in));
  }
  lcd.Screens[2].ClearInserts();
  TRelaiskarte rel;
  rel.BaseAddress = 2;
  rel.UpdatePorts();
  TWatchdogRel dog;
  dog.BaseAddress = 0x378;
  dog.UpdatePorts();
  TMemIniFile ini;
  lcd.SaveSettings(ini, "HW1");
  rel.SaveSettings(ini, "HW2");
  const std::pair<std::string, std::string> seeds[] = {
      {"screen", Written(0, [&](TWriter& w) { lcd.Screens[1].WriteInserts(w); })},
      {"record_TLCD", Written(1, [&](TWriter& w) { lcd.writeToStream(w); })},
      {"record_TRelaiskarte", Written(2, [&](TWriter& w) { rel.writeToStream(w); })},
      {"record_TWatchdogRel", Written(3, [&](TWriter& w) { dog.writeToStream(w); })},
      {"settings", std::string(1, 4) + ini.GetText()},
  };
  const char* d = std::getenv("KEL_TEST_DATA");
  const std::string dir = std::string(d ? d : "tests/data") + "/../../fuzz/corpus/hw_lcd/";
  // Only the variable's presence counts, so even KEL_WRITE_CORPUS=0 writes.
  const bool write = std::getenv("KEL_WRITE_CORPUS") != nullptr;
  if (write) files::MakeDirs(dir);
  for (const auto& [name, bytes] : seeds) {
    if (write) files::WriteAllAtomic(dir + name, bytes);
    auto stored = files::ReadAll(dir + name);
    // The first file that cannot be read ends the test.
    ASSERT_TRUE(stored) << name;
    EXPECT_EQ(std::string(stored->begin(), stored->end()), bytes) << name;
  }
}
