// The converter and counter cards as the program stores them: each class registered under its
// name in its library file with its texts, its record byte-exact against our writer's golden
// file, its settings key, and the fuzz target's starting inputs kept current.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/Io_ports.h"
#include "hardware/ports/Io_elv_ada.h"
#include "hardware/ports/Io_kolter_ad.h"
#include "hardware/ports/Io_kolter_da.h"
#include "hardware/ports/Io_uart_ad.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace {

// Takes the cards through the class registry, as a caller that knows only a class name would, and
// compares what they report, save and store. One table of expected values drives the registration,
// settings and seed tests; the round trip has its own table, which also says how to set each card
// up. Records are made in memory and compared byte for byte with files below the data folder,
// which is relative to the working directory unless KEL_TEST_DATA names another. LanguageIndex is
// shared by the whole program, so tests that set it to 1 put it back to 0 at their end.
std::string DataDir() {
  const char* d = std::getenv("KEL_TEST_DATA");
  return std::string(d ? d : "tests/data");
}

ByteBuffer RecordOf(TIOInterface& d) {
  ByteBuffer b;
  TWriter w(b);
  d.writeToStream(w);
  return b;
}

struct Entry {
  const char* cls;
  const char* bib;
  const char* bibo;  // English
  const char* prefix;
  // Totals over all ports of a card: TPCIAnalogkarte has 16 converter channels and one digital
  // input, so 17, and TAD12LC has 16 channels and 8 digital pins, so 24.
  int outputs, inputs;
  std::uint16_t base;  // after construction
};
// The order of the rows matters: a row's index becomes the first byte of its seed, 0 for
// TPCIAnalogkarte up to 12 for TSerai18. A row put in between shifts every later seed, and the
// stored ones no longer match.
const Entry kEntries[] = {
    {"TPCIAnalogkarte", "kolter.bib", "Kolter\rPCI-AD/DA card", "PCI-A-", 5, 17, 0},
    {"TADGVT", "kolter.bib", "Kolter\rADGVT 12/16 (ISA)", "ADGVT-", 0, 16, 0x300},
    {"TAD12LC", "kolter.bib", "Kolter\rAD12LC", "AD12-", 0, 24, 0},
    {"TDAC416", "kolter.bib", "Kolter\rPCI-DAC 416/412", "DA", 6, 0, 0},
    {"TDAC4", "kolter.bib", "Kolter\rDAC-4", "DAC4-", 4, 0, 0x300},
    {"TCounter1", "kolter.bib", "Kolter\rPCI-Counter", "CNT", 3, 3, 0xC000},
    {"TADA162", "elv.bib", "ELV ADA 16-2", "ADA16-", 8, 8, 0x300},
    {"TADA8", "elv.bib", "ELV - ADA 8", "ADA8-", 8, 8, 0x300},
    {"TADS12", "elv.bib", "ELV - ADS12", "ADS", 0, 8, 0x3F8},
    {"T8KanalInterface", "Conrad.bib", "CONRAD\r8-Channel", "C8K", 0, 8, 0x3F8},
    {"TSerai812", "HW_Andere.bib", "SERAI 8-12", "S812-", 0, 8, 0x3F8},
    {"TSerai610", "HW_Andere.bib", "SERAI 6-10", "S610-", 0, 6, 0x3F8},
    {"TSerai18", "HW_Andere.bib", "SERAI 1-8", "SE-", 0, 1, 0x3F8},
};

}  // namespace

TEST(PortCardRecords, EveryClassIsRegisteredWithItsTextsPinsAndBase) {
  LanguageIndex = 1;
  const auto registered = RegisteredInterfaceClasses();
  for (const Entry& e : kEntries) {
    auto factory = FindInterfaceClass(e.cls);
    ASSERT_TRUE(factory) << e.cls;
    // Stays empty when the class is not in the registered list, so the comparison below fails for
    // it.
    std::string bib;
    for (const auto& r : registered)
      if (r.Name == e.cls) bib = r.LibraryFile;
    EXPECT_EQ(bib, e.bib) << e.cls;
    auto d = factory();
    EXPECT_EQ(d->BiboName(), e.bibo) << e.cls;
    EXPECT_EQ(d->Praefix(), e.prefix) << e.cls;
    EXPECT_EQ(d->OutputCount, e.outputs) << e.cls;
    EXPECT_EQ(d->InputPinCount(), e.inputs) << e.cls;
    EXPECT_EQ(d->BaseAddress, e.base) << e.cls;
    EXPECT_TRUE(d->ListedLast) << e.cls;
  }
  LanguageIndex = 0;
}

TEST(PortCardRecords, SettingsKeepTheBaseAddress) {
  TMemIniFile ini;
  for (const Entry& e : kEntries) {
    auto d = FindInterfaceClass(e.cls)();
    d->SaveSettings(ini, e.cls);
    EXPECT_EQ(ini.ReadString(e.cls, "Basisadresse", ""), HexWord(e.base)) << e.cls;
    // Read as hexadecimal without a prefix. The value differs from every base in the table, so a
    // load that changed nothing would be noticed.
    ini.WriteString(e.cls, "Basisadresse", "0310");
    d->LoadSettings(ini, e.cls);
    EXPECT_EQ(d->BaseAddress, 0x310) << e.cls;
    // Each port holds a base address of its own, so loading has to hand the new one on to all of
    // them.
    for (auto& p : d->Ports) EXPECT_EQ(p->BaseAddress, 0x310) << e.cls << " follows the settings file";
  }
}

// Each class's record, with settings away from the defaults, is our writer's golden file
// (KEL_WRITE_GOLDEN=1 writes them anew); read into a fresh device it writes the same bytes.
TEST(PortCardRecords, EveryClassRoundTripsAgainstItsGoldenFile) {
  LanguageIndex = 1;
  struct Case {
    const char* cls;
    const char* file;
    // Has to call setKonfigData itself, since the loop does so only for rows without a function;
    // otherwise the pending address would not be applied.
    std::function<void(TIOInterface&)> setUp;
  };
  const Case cases[] = {
      {"TPCIAnalogkarte", "cards_pci_analog.rec",
       [](TIOInterface& d) {
         auto& c = static_cast<TPCIAnalogkarte&>(d);
         c.TypeChoice = 0;
         c.RangeChoice = 5;
         c.setKonfigData();
       }},
      {"TADGVT", "cards_adgvt.rec",
       [](TIOInterface& d) {
         static_cast<TADGVT&>(d).RangeChoice = 0;
         d.setKonfigData();
       }},
      {"TAD12LC", "cards_ad12lc.rec",
       [](TIOInterface& d) {
         auto& c = static_cast<TAD12LC&>(d);
         c.ModeChoice = 1;
         c.DirectionChoice = 1;
         c.setKonfigData();
       }},
      {"TDAC416", "cards_dac416.rec",
       [](TIOInterface& d) {
         auto& c = static_cast<TDAC416&>(d);
         c.RangeChoice = 2;
         c.ModeChoice = 0;
         c.setKonfigData();
       }},
      {"TDAC4", "cards_dac4.rec", nullptr},
      {"TCounter1", "cards_counter.rec",
       [](TIOInterface& d) {
         static_cast<TCounter1&>(d).OscillatorChoice = 1;
         d.setKonfigData();
       }},
      {"TADA162", "cards_ada16_2.rec",
       [](TIOInterface& d) {
         static_cast<TADA162&>(d).ResolutionChoice = 7;
         d.setKonfigData();
       }},
      {"TADA8", "cards_ada8.rec", nullptr},
      {"TADS12", "cards_ads12.rec", nullptr},
      {"T8KanalInterface", "cards_conrad8.rec", nullptr},
      {"TSerai812", "cards_serai812.rec", nullptr},
      {"TSerai610", "cards_serai610.rec", nullptr},
      {"TSerai18", "cards_serai18.rec", nullptr},
  };
  for (const Case& c : cases) {
    auto factory = FindInterfaceClass(c.cls);
    ASSERT_TRUE(factory) << c.cls;
    auto d = factory();
    d->getKonfigData();
    // Typed in after getKonfigData and before setKonfigData, as a user would in the open dialog.
    // The check for 0x300 further down depends on it for cards that start at another base.
    d->PendingAddressText = "0300";
    if (c.setUp)
      c.setUp(*d);
    else
      d->setKonfigData();
    // Set only after the settings are applied, because applying them can rebuild the ports and
    // with them the pins.
    d->Port(0).Pin(0).Description = "Pump^on";
    d->BuildPinList();
    const ByteBuffer rec = RecordOf(*d);
    const std::string path = DataDir() + "/hardware/" + c.file;
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the read below. In a writing run that comparison therefore only shows that the file was
    // written.
    if (std::getenv("KEL_WRITE_GOLDEN"))
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(rec.data()), static_cast<std::streamsize>(rec.size()));
    // A missing file reads as an empty buffer and shows up as a difference.
    std::ifstream f(path, std::ios::binary);
    EXPECT_EQ(rec, ByteBuffer(std::istreambuf_iterator<char>(f), {})) << path;
    auto again = factory();
    TReader r(rec);
    again->readFromStream(r);
    // Bytes left over would mean that reader and writer disagree about the record's length.
    EXPECT_EQ(r.Remaining(), 0u) << c.cls;
    EXPECT_EQ(again->BaseAddress, 0x300) << c.cls;
    EXPECT_EQ(RecordOf(*again), rec) << c.cls;
    EXPECT_EQ(again->InputPinCount(), d->InputPinCount()) << c.cls;
    EXPECT_EQ(again->OutputCount, d->OutputCount) << c.cls;
  }
  // What the settings chose survives the record.
  {
    TPCIAnalogkarte source;
    source.BoardType = 0;
    source.InputRange = 5;
    // The fields are set without the dialog, so the ports and the converter's range must be
    // brought into line by hand before the record is written.
    source.BuildPorts(0);
    source.Converter()->SetRange(5);
    source.BuildPinList();
    const ByteBuffer rec = RecordOf(source);
    TPCIAnalogkarte a;
    TReader r(rec);
    a.readFromStream(r);
    EXPECT_EQ(a.BoardType, 0);
    EXPECT_EQ(a.InputRange, 5);
    EXPECT_EQ(a.Ports.size(), 3u);
    // Range 5 is 0 to 25 mA.
    EXPECT_EQ(a.Converter()->Pin(0).Max, 25);
  }
  {
    TAD12LC a;
    // 0x88 differs from the initial 0x98 in bit 4, the direction of port A in an 8255 control
    // word; the port object keeps its direction separately and is switched below.
    a.ControlWord = 0x88;
    a.Digital().SetAsOutput();
    a.Converter().SetRange(false);
    const ByteBuffer rec = RecordOf(a);
    TAD12LC b;
    TReader r(rec);
    b.readFromStream(r);
    EXPECT_EQ(b.ControlWord, 0x88);
    EXPECT_FALSE(b.Digital().InputPort);
    EXPECT_EQ(b.Digital().Pin(0).Name, "P1");
    EXPECT_FALSE(b.Converter().Unipolar);
  }
  {
    // A control word out of a byte's range refuses the record; the card stays as it was.
    TAD12LC a;
    ByteBuffer bad;
    {
      TWriter w(bad);
      // The qualified call bypasses the card's own override and writes just the base class part,
      // so the 300 lands where the control word is expected.
      a.TIOInterface::writeToStream(w);
      w.Integer(300);
    }
    TAD12LC b;
    TReader r(bad);
    EXPECT_THROW(b.readFromStream(r), StreamError);
    EXPECT_EQ(b.ControlWord, 0x98);
  }
  LanguageIndex = 0;
}

// The starting inputs of fuzz/corpus/hw_analog_cards are the records our writer makes and a
// settings file (KEL_WRITE_CORPUS=1 writes them anew).
TEST(PortCardSeeds, MatchTheWriters) {
  std::vector<std::pair<std::string, std::string>> seeds;
  std::uint8_t kind = 0;
  TMemIniFile ini;
  for (const Entry& e : kEntries) {
    auto d = FindInterfaceClass(e.cls)();
    // Assigning the field alone does not reach the ports; UpdatePorts passes the address on.
    d->BaseAddress = 0x300;
    d->UpdatePorts();
    seeds.emplace_back(std::string("record_") + e.cls, std::string(1, static_cast<char>(kind++)) + [&] {
      const ByteBuffer rec = RecordOf(*d);
      return std::string(rec.begin(), rec.end());
    }());
    // The kind was already incremented above, so 1 means the first row: only TPCIAnalogkarte goes
    // into the settings seed.
    if (kind == 1) d->SaveSettings(ini, "HW1");
  }
  // The kind is now 13, one past the last record kind, which marks the rest as settings text.
  seeds.emplace_back("settings", std::string(1, static_cast<char>(kind)) + ini.GetText());
  const std::string dir = DataDir() + "/../../fuzz/corpus/hw_analog_cards/";
  const bool write = std::getenv("KEL_WRITE_CORPUS") != nullptr;
  if (write) files::MakeDirs(dir);
  for (const auto& [name, bytes] : seeds) {
    // Written before it is read back, so a writing run also checks that the new file can be read.
    if (write) files::WriteAllAtomic(dir + name, bytes);
    auto stored = files::ReadAll(dir + name);
    ASSERT_TRUE(stored) << name;
    EXPECT_EQ(std::string(stored->begin(), stored->end()), bytes) << name;
  }
}
