// The starting inputs of the serial instruments' fuzz target (fuzz/corpus/hw_instruments) are
// our interfaces' records and what the line simulators of the instrument tests send; this test
// keeps them current (KEL_WRITE_CORPUS=1 writes them anew).
#include <gtest/gtest.h>

#include <cstdlib>

#include "SerialFixture.h"
#include "hardware/instruments/Counters.h"
#include "hardware/instruments/HandHelds.h"
#include "hardware/instruments/Lcr4080.h"
#include "hardware/instruments/PowerSupplies.h"
#include "platform/Files.h"

namespace {

class InstrumentSeeds : public SerialTest {};

// A seed is two selector bytes and a body. The first byte is 0 for a record, 1 for line input and
// 2 for a decoder's input; the second is the position in the matching table below.
std::string Seed(std::uint8_t kind, std::uint8_t which, const std::string& body) {
  return std::string(1, static_cast<char>(kind)) + static_cast<char>(which) + body;
}

// Fourteen bytes with the data in the low nibbles; the high nibble E marks the last one. The frame
// holds mode 3, magnitude 0123 hex (291) and the sign flag, thus -29.1.
std::string Ir365Frame() {
  std::string b = "\x30\x33\x30\x30\x32\x33\x30\x31\x30\x31\x30\x30\x30";
  return b + "\xE0";
}

// A full answer of 39 characters, CR and LF included.
const std::string kLcrFrame = std::string("LQAPA") + "12345" + "1" + "0456" + "2" + " " + "0123" + "3" + "1234" + "1" + "SFH01L2BAB\r\n";

}  // namespace

TEST_F(InstrumentSeeds, MatchTheWritersAndSimulators) {
  std::vector<std::pair<std::string, std::string>> seeds;
  // The position here becomes the seed's second byte, so reordering the list changes the stored
  // seeds.
  std::unique_ptr<TSerialInterface> all[] = {
      std::make_unique<TMotech_LPS305>(), std::make_unique<TVoltcraft_Digi35CPU>(), std::make_unique<TBK1856D>(),
      std::make_unique<TVoltcraft_MXG9810A>(), std::make_unique<TAN80>(), std::make_unique<TIR365RF>(),
      std::make_unique<TP500>(), std::make_unique<TLCR4080>()};
  for (std::size_t i = 0; i < std::size(all); ++i) {
    all[i]->SetCom(2);
    all[i]->UpdatePorts();
    const ByteBuffer rec = RecordOf(*all[i]);
    seeds.emplace_back(std::string("record_") + all[i]->ClassName(),
                       Seed(0, static_cast<std::uint8_t>(i), std::string(rec.begin(), rec.end())));
  }
  const std::string mxg = "  12.34567KHzA 10FRQHAB\r";
  // The literal is split because \x would otherwise take the digits 41 into the escape. The frame
  // reads kind 08, minus, two decimals, 1234: -12.34.
  const std::string an80 = std::string("\x02" "41") + "081200001234\r";
  const std::pair<const char*, std::string> lines[] = {
      {"lps305", "12.34\r\nOK\r\n5.5\r\n12\r\n"}, {"bk1856d", "  1.234567kHz \r 12.500000MHz \r"},
      {"mxg9810a", mxg},                          {"an80", an80 + an80},
      {"ir365rf", Ir365Frame()},                  {"p500", "23.4\r\n"},
      {"lcr4080", kLcrFrame},
  };
  std::uint8_t which = 0;
  for (const auto& [name, bytes] : lines) seeds.emplace_back(std::string("line_") + name, Seed(1, which++, bytes));
  // This table has its own numbering: without a p500 entry, lcr4080 is 5 here but 6 among the
  // lines. The MXG text loses its CR, leaving 23 characters. The last entry needs its explicit
  // length of 16, as it begins with a zero byte and would otherwise be empty.
  const std::pair<const char*, std::string> decoded[] = {
      {"lps305", "1601"}, {"bk1856d", " 12.500000MHz "}, {"mxg9810a", mxg.substr(0, 23)},
      {"an80", an80},     {"ir365rf", Ir365Frame()},     {"lcr4080", kLcrFrame},
      {"number", std::string("\x00\x00\x00\x00\x00\x00\x00\xA8\xEE\x3F\x00\x00\x00\x00\x00\x00", 16)},
  };
  which = 0;
  for (const auto& [name, bytes] : decoded) seeds.emplace_back(std::string("decode_") + name, Seed(2, which++, bytes));

  const char* d = std::getenv("KEL_TEST_DATA");
  const std::string dir = std::string(d ? d : "tests/data") + "/../../fuzz/corpus/hw_instruments/";
  const bool write = std::getenv("KEL_WRITE_CORPUS") != nullptr;
  if (write) files::MakeDirs(dir);
  for (const auto& [name, bytes] : seeds) {
    // Writing comes before the comparison, so a run that renews the corpus also checks what it has
    // just stored.
    if (write) files::WriteAllAtomic(dir + name, bytes);
    auto stored = files::ReadAll(dir + name);
    ASSERT_TRUE(stored) << name;
    EXPECT_EQ(std::string(stored->begin(), stored->end()), bytes) << name;
  }
}
