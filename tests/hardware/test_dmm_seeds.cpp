// The starting inputs of the text-line meters' fuzz target (fuzz/corpus/hw_meters_text) are
// made by our meter simulators and record writer; this test keeps them current
// (KEL_WRITE_CORPUS=1 writes them anew).
#include <gtest/gtest.h>

#include <cstdlib>

#include "SerialFixture.h"
#include "hardware/MeterSim.h"
#include "hardware/dmm/Io_dmm.h"
#include "platform/Files.h"

namespace {

// Builds named byte strings in memory and compares each with the stored file of the same name. The
// payloads are simulated meter frames, a few literal text lines and the records of four configured
// objects, each behind a two-byte prefix. Only names in the list are looked up, so a leftover file
// in the folder goes unnoticed.
class DmmSeeds : public SerialTest {};

// The count-and-char constructor keeps a zero prefix byte: Seed(0, 2, body) starts with 00 02,
// where a C string would end at once.
std::string Seed(std::uint8_t kind, std::uint8_t arg, const std::string& body) {
  return std::string(1, static_cast<char>(kind)) + std::string(1, static_cast<char>(arg)) + body;
}

}  // namespace

TEST_F(DmmSeeds, MatchTheSimulatorsAndWriters) {
  using namespace metersim;
  std::vector<std::pair<std::string, std::string>> seeds = {
      {"metex_type0", Seed(0, 2, Line14("DC", "-123.4", "mV"))},
      {"metex_type1", Seed(0, 5, Line14("DC", "1.234", "V") + Line14("AC", "0.500", "mA") + Line14("OH", "0.220", "k") +
                                     Line14("TE", "0023", "C"))},
      {"metex_overload", Seed(0, 2, Line14("OH", "O.L", "MOhm"))},
      {"vc6x0", Seed(1, 1, Line14("FR", "1.234", " Hz"))},
      {"pr506", Seed(2, 2, Pr506("DC", "-1.234", "mV AC"))},
      {"vc350", Seed(3, 2, Vc350("1.500", "k\xEA"))},
      {"vc6x5", Seed(4, 1, Vc6x5("DC  1 .234 V"))},
      {"gdm70x", Seed(5, 2, GdmFrame("-1.234", "mV", "50.00", "Hz") + GdmFrame("1.500", "kOHM", "0", "") + "\x02")},
      {"lx1108", Seed(6, 4, Lx1108('2', true, "1234"))},
      {"sartorius", Seed(7, 2, Sartorius('-', "12.500", "g"))},
      {"hygrometer", Seed(8, 2, Hygrometer("21.5", "45.2"))},
      {"anemometer", Seed(9, 2, "  1.25k   3.40  \r")},
      {"thermometer", Seed(10, 2, "T1:-12.5CT2: 23.0 C        \r")},
      {"manometer", Seed(11, 1, "P1: 1013.2 hPa\r")},
      {"decoder_metex", Seed(12, 0, Line14("DC", "-123.4", "mV"))},
      {"decoder_gdm", Seed(12, 3, GdmFrame("1.000", "V", "2.000", "V").substr(1))},
      {"decoder_lx1108", Seed(12, 22, Lx1108('1', false, "0042"))},
  };
  TDMMInterface dmm;
  dmm.SetModel(1);
  dmm.Name = "M 4660";
  dmm.SetCom(3);
  TSartoriusInterface sar;
  THygrotecInterface hyg;
  TTrumeter dpm;
  const std::pair<TDMMInterface*, std::uint8_t> records[] = {{&dmm, 0}, {&sar, 1}, {&hyg, 2}, {&dpm, 3}};
  for (const auto& [itf, cls] : records) {
    // Records are binary; the iterator pair below copies zero bytes too.
    const ByteBuffer b = RecordOf(*itf);
    // The class name becomes part of the file name, so renaming a class calls for a new file.
    seeds.emplace_back(std::string("record_") + itf->ClassName(), Seed(13, cls, std::string(b.begin(), b.end())));
  }

  const char* d = std::getenv("KEL_TEST_DATA");
  const std::string dir = std::string(d ? d : "tests/data") + "/../../fuzz/corpus/hw_meters_text/";
  // Presence alone counts: even KEL_WRITE_CORPUS=0 turns writing on.
  const bool write = std::getenv("KEL_WRITE_CORPUS") != nullptr;
  if (write) files::MakeDirs(dir);
  for (const auto& [name, bytes] : seeds) {
    // Writing comes before reading, so a new seed passes in the run that creates it.
    if (write) files::WriteAllAtomic(dir + name, bytes);
    auto stored = files::ReadAll(dir + name);
    // Must be fatal, as the next line dereferences the result; a mere mismatch lets the remaining
    // seeds be compared.
    ASSERT_TRUE(stored) << name;
    EXPECT_EQ(std::string(stored->begin(), stored->end()), bytes) << name;
  }
}
