// The starting inputs of the direct-port devices' fuzz target (fuzz/corpus/hw_ports) are the
// records our writer makes and a settings file; this test keeps them current
// (KEL_WRITE_CORPUS=1 writes them anew).
#include <gtest/gtest.h>

#include <cstdlib>

#include "hardware/Io_ports.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

// Builds one seed per device class plus one from saved settings, and compares each with the corpus
// file of the same name. A seed is a leading byte, the class's place in the list (the settings
// seed takes the next number, 11), then the payload, so reordering the list changes the stored
// bytes. In write mode each file is written before it is read back and compared.
TEST(DirectPortSeeds, MatchTheWriters) {
  const char* const classes[] = {"T8255Interface", "TrPort", "TwPort", "TrPort16", "TwPort16", "TPCIDigitalkarte",
                                 "TOpto3", "TPIO32", "TLPTInterface", "TCSI7001", "TELVAnalyser"};
  std::vector<std::pair<std::string, std::string>> seeds;
  std::uint8_t kind = 0;
  TMemIniFile ini;
  for (const char* cls : classes) {
    auto d = FindInterfaceClass(cls)();
    d->BaseAddress = 0x378;
    d->UpdatePorts();
    ByteBuffer rec;
    TWriter w(rec);
    d->writeToStream(w);
    seeds.emplace_back(std::string("record_") + cls, std::string(1, static_cast<char>(kind++)) + std::string(rec.begin(), rec.end()));
    // The counter was already raised above, so 1 means the first class: only T8255Interface fills
    // the settings text.
    if (kind == 1) d->SaveSettings(ini, "HW1");
  }
  seeds.emplace_back("settings", std::string(1, static_cast<char>(kind)) + ini.GetText());

  const char* d = std::getenv("KEL_TEST_DATA");
  const std::string dir = std::string(d ? d : "tests/data") + "/../../fuzz/corpus/hw_ports/";
  const bool write = std::getenv("KEL_WRITE_CORPUS") != nullptr;
  if (write) files::MakeDirs(dir);
  for (const auto& [name, bytes] : seeds) {
    if (write) files::WriteAllAtomic(dir + name, bytes);
    auto stored = files::ReadAll(dir + name);
    ASSERT_TRUE(stored) << name;
    EXPECT_EQ(std::string(stored->begin(), stored->end()), bytes) << name;
  }
}
