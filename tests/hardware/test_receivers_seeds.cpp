// The starting inputs of the receivers' fuzz target (fuzz/corpus/hw_receivers) are made by our
// own writers and by what the simulators of the receiver tests send; this test keeps them
// current (KEL_WRITE_CORPUS=1 writes them anew).
#include <gtest/gtest.h>

#include <cstdlib>

#include "SerialFixture.h"
#include "hardware/receivers/Io_Wetter.h"
#include "hardware/receivers/io_ELV_SLA1.h"
#include "hardware/receivers/io_HTronic.h"
#include "hardware/receivers/io_Hygrosens.h"
#include "hardware/receivers/io_IBP.h"
#include "hardware/receivers/io_chromoflex.h"
#include "platform/Files.h"

namespace {

// Builds a named list of byte strings and compares each with the corpus file of the same name. The
// first group holds the records written by eleven receiver interfaces, the second holds
// hand-written device traffic. Both go through the same loop at the end, which in write mode
// stores each seed before reading it back, so the comparison runs in either mode.
class ReceiverSeeds : public SerialTest {};

std::string Seed(std::initializer_list<std::uint8_t> head, const std::string& body) {
  std::string s;
  for (auto b : head) s += static_cast<char>(b);
  return s + body;
}
std::string Str(const ByteBuffer& b) { return std::string(b.begin(), b.end()); }

}  // namespace

TEST_F(ReceiverSeeds, MatchTheWriters) {
  std::vector<std::pair<std::string, std::string>> seeds;
  std::unique_ptr<TSerialInterface> all[] = {
      std::make_unique<TWettersensor>(),     std::make_unique<TELV_SLA1>(),          std::make_unique<THTronic_BT_Modul>(),
      std::make_unique<THTronic_HB628>(),    std::make_unique<THTronic_HB627>(),     std::make_unique<THTronic_USB_Modul>(),
      std::make_unique<THT_Temp16>(),        std::make_unique<THT_Feuchte>(),        std::make_unique<THT_Wetter>(),
      std::make_unique<TIBP>(),              std::make_unique<TChromoFlex>()};
  // Follows the order of the array: TWettersensor gets 0, TChromoFlex gets 10. Inserting or
  // reordering entries changes the second byte of the later seeds, so their stored files stop
  // matching.
  std::uint8_t kind = 0;
  for (auto& itf : all) {
    itf->SetCom(2);
    itf->UpdatePorts();
    seeds.emplace_back(std::string("record_") + itf->ClassName(), Seed({0, kind++}, Str(RecordOf(*itf))));
  }
  // What the devices send, as the tests' simulators send it.
  seeds.emplace_back("weather_outdoor", Seed({1, 2}, std::string("\x02\x82\x81\xAC\x80\x80\x80\x03", 8)));
  seeds.emplace_back("weather_remote", Seed({1, 127}, std::string("\x02\xFF\x8F\x89\x82\xFF\x83\x03\x05\x20", 10)));
  // The explicit length 22 keeps the zero bytes; built from the bare literal, the string would end
  // after \x02\x01.
  seeds.emplace_back("sla1", Seed({2}, std::string("\x02\x01\x00\x00\xE8\x10\x03\x00\x00\x03\x02\x10\x03\x00\x00\x10\x10\x27\x00\x10\x10\x03", 22)));
  seeds.emplace_back("hygrosens_temp", Seed({3, 3}, "I01xxxx0123456789AB\rV01FF9C\rI01xxxx0123456789CD\rV010898\r"));
  seeds.emplace_back("hygrosens_humidity", Seed({3, 1}, "V010898\rV022710\r"));
  seeds.emplace_back("hygrosens_weather", Seed({3, 2}, "V010898\rV022710\rV09447A0000\r"));
  seeds.emplace_back("ibp", Seed({4, 2}, "1.5/2.25/-3\r\n7/8\r\n 4 / x /\t9\t/10\r\n"));
  // The literal is split before A because A is a hex digit and would otherwise be taken into the
  // \xCB escape.
  seeds.emplace_back("chromoflex", Seed({5, 0, 0, 1, 0x7E}, "\xCA\xCB" "A"));

  const char* d = std::getenv("KEL_TEST_DATA");
  const std::string dir = std::string(d ? d : "tests/data") + "/../../fuzz/corpus/hw_receivers/";
  // Only the variable's presence counts, so KEL_WRITE_CORPUS=0 also writes.
  const bool write = std::getenv("KEL_WRITE_CORPUS") != nullptr;
  if (write) files::MakeDirs(dir);
  for (const auto& [name, bytes] : seeds) {
    if (write) files::WriteAllAtomic(dir + name, bytes);
    auto stored = files::ReadAll(dir + name);
    // A missing file ends the test here, whereas differing bytes are reported and the loop goes
    // on.
    ASSERT_TRUE(stored) << name;
    EXPECT_EQ(std::string(stored->begin(), stored->end()), bytes) << name;
  }
}
