// Pin, port and interface records: the golden record of the test interface, versions, the
// library's kept pin texts, which classes take their stored name, and damaged records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "core/Bibo.h"
#include "core/Translator.h"
#include "hardware/Io_ports.h"
#include "hardware/TestInterface.h"

namespace {

// Without KEL_TEST_DATA the path is relative, so the tests must then run from the directory that
// holds tests/data.
std::string DataFile(const std::string& name) {
  const char* d = std::getenv("KEL_TEST_DATA");
  return std::string(d ? d : "tests/data") + "/hardware/" + name;
}

// A file that cannot be opened gives an empty buffer, so a lost golden file shows up as a failed
// comparison, not as an exception.
ByteBuffer ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return ByteBuffer(std::istreambuf_iterator<char>(f), {});
}

// Takes the port by non-const reference because writing can change it: carets in its texts become
// blanks.
ByteBuffer Record(TIOPort& p) {
  ByteBuffer b;
  TWriter w(b);
  p.writeToStream(w);
  return b;
}

// The golden file is our writer's output; KEL_WRITE_GOLDEN=1 writes it anew.
void ExpectGolden(const ByteBuffer& bytes, const std::string& name) {
  const std::string path = DataFile(name);
  if (std::getenv("KEL_WRITE_GOLDEN")) {
    // The temporary stream is closed at the end of this statement, so the read below sees the
    // complete file. A run that writes the file compares the bytes with themselves and so proves
    // nothing about the format.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
  }
  EXPECT_EQ(bytes, ReadFile(path)) << path;
}

// Makes reads behave as they do while the library is loaded. The destructor sets the flag to
// false, not to an earlier value, so these scopes must not be nested.
struct LibraryLoadingScope {
  LibraryLoadingScope() { BiboLoading = true; }
  ~LibraryLoadingScope() { BiboLoading = false; }
};

// Names are chosen in the constructors, so a scope has to open before the object whose language it
// should decide. The former language comes back at the end, which lets scopes nest.
struct LanguageScope {
  explicit LanguageScope(std::uint8_t l) : old(LanguageIndex) { LanguageIndex = l; }
  ~LanguageScope() { LanguageIndex = old; }
  std::uint8_t old;
};

// An interface whose stored name wins over the constructed one when it is read, in contrast to
// TDOutPort, which stays with the name of the current language.
class TDMMInterface : public TIOInterface {
  KEL_IO_CLASS(TDMMInterface, TIOInterface)
 public:
  TDMMInterface() { Name = ByLanguage("Multimeter", "Multimeter", "Multim\xE8tre"); }
};

}  // namespace

TEST(IoRecords, GoldenInterfaceRecordRoundTrips) {
  TTestInterface itf;
  itf.BaseAddress = 0x378;
  itf.Port(0).Pin(1).Description = "x^y^z";
  itf.Port(0).Pin(2).SetValue(5);
  itf.Port(1).Pin(0).Params[10] = -7;
  TPin& filtered = itf.Port(1).Pin(1);
  filtered.FilterLength = 3;
  // With a filter length of 3 the median of 1, 9 and 5 is 5, the value expected again after
  // reading.
  for (Value v : {1, 9, 5}) filtered.SetValue(v);
  itf.BuildPinList();  // as the settings dialog's OK does
  const ByteBuffer rec = Record(itf);
  ExpectGolden(rec, "test_interface.rec");
  // A "^" became a blank in the object too; the version follows the only "^" left.
  EXPECT_EQ(itf.Port(0).Pin(1).Description, "x y z");
  TIOPort named;
  named.Name = "A^B";
  const ByteBuffer namedRec = Record(named);
  // The record's first string carries the version behind a caret. A caret in the name itself would
  // be taken for that mark, so it is blanked first: "A^B" is stored as "A B^1".
  EXPECT_EQ(TReader(namedRec).String(), "A B^1");
  EXPECT_EQ(named.Name, "A B");

  TTestInterface back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_EQ(Record(back), rec) << "write, read, write: the same bytes";
  EXPECT_EQ(back.BaseAddress, 0x378);
  EXPECT_EQ(back.Port(1).Pin(1).GetValue(), 5) << "the filtered value was stored";
  EXPECT_EQ(back.Port(1).Pin(0).Params[10], -7);
  EXPECT_EQ(back.Port(0).Pin(1).Description, "x y z") << "a text with two carets reads back";
  // No BuildPinList call is made on this object, so the counts show that reading rebuilds the
  // aggregated list itself.
  EXPECT_EQ(back.OutputCount, 8);
  EXPECT_EQ(back.InputPinCount(), 4);
}

// Builds an old record by hand: name, address, input flag and pin count, then for each pin its
// description before its name, followed by the numbers. The order of the writes is the format, and
// Remaining() being 0 shows that the reader takes exactly these fields for version 0.
TEST(IoRecords, VersionZeroRecordsGetDefaultsAndTheirPortsDirection) {
  ByteBuffer b;
  TWriter w(b);
  w.String("Alt");  // no caret: version 0
  w.Integer(0x1378);
  // The flag says output port. Version 0 stores no direction per pin, so both pins must get
  // theirs, 1, from here.
  w.Boolean(false);
  w.Integer(2);
  for (int i = 0; i < 2; ++i) {
    w.String("Old pin");
    w.String("P" + std::to_string(i));
    w.Integer(0);
    w.Integer(i);
    w.Float(-1);
    w.Float(1);
    w.Boolean(true);
    w.Float(0.5L);
    w.Integer(0);
    w.Integer(4095);
  }
  TIOPort port;
  // A pin that is there before the read must vanish, not be filled in: its Option1 of 9 may not
  // survive where the record has no such field.
  port.AddPin("x", "y", 0, 1, false).Option1 = 9;
  TReader r(b);
  port.readFromStream(r);
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_EQ(port.StoredVersion, 0);
  EXPECT_EQ(port.Name, "") << "a plain port keeps its own name";
  EXPECT_EQ(port.BaseAddress, 0x1378);
  ASSERT_EQ(port.PinCount(), 2);
  for (auto& p : port.Pins) {
    EXPECT_EQ(p->Direction, 1) << "an output port's pins are outputs";
    EXPECT_EQ(p->OptionA, 1.0L);
    EXPECT_EQ(p->Option1, 0);
    EXPECT_EQ(p->RawMax, 4095);
    EXPECT_EQ(p->Val, 0.5L);
  }
  EXPECT_EQ(port.Pin(1).Name, "P1");
}

// While the library loads, stored pin texts are dropped only if the stored pin count equals the
// constructed one. With 8 against 8 "DO3" stays; with 8 against 9 the stored pins replace all nine
// and bring "Lamp" along.
TEST(IoRecords, LibraryEntriesKeepTheirConstructedPinTexts) {
  TDOutPort english;
  english.Pin(3).Name = "Lamp";
  english.Pin(3).Description = "Lamp relay";
  const ByteBuffer rec = Record(english);
  {
    LibraryLoadingScope loading;
    TDOutPort same;  // 8 pins, as stored
    TReader r(rec);
    same.readFromStream(r);
    EXPECT_EQ(same.Pin(3).Name, "DO3");
    TDOutPort more;
    more.AddPin("ninth", "D8", 0, 5, false);  // 9 pins: the stored ones replace them
    TReader r2(rec);
    more.readFromStream(r2);
    EXPECT_EQ(more.PinCount(), 8);
    EXPECT_EQ(more.Pin(3).Name, "Lamp");
  }
  TDOutPort loaded;
  TReader r(rec);
  loaded.readFromStream(r);
  EXPECT_EQ(loaded.Pin(3).Description, "Lamp relay") << "outside the library the stored texts count";
}

TEST(IoRecords, OnlyModelNamedDevicesTakeTheirStoredName) {
  ByteBuffer portRec, dmmRec;
  {
    LanguageScope en(1);
    TDOutPort p;
    portRec = Record(p);
    TDMMInterface dmm;
    dmm.Name = "Metex M-3850";
    dmmRec = Record(dmm);
  }
  // The records were written in English and are read in German, so a name taken from the record
  // can be told from a constructed one.
  LanguageScope de(0);
  TDOutPort p;
  TReader r(portRec);
  p.readFromStream(r);
  EXPECT_EQ(p.Name, "Digitalausg\xE4nge");
  TDMMInterface dmm;
  TReader r2(dmmRec);
  dmm.readFromStream(r2);
  EXPECT_EQ(dmm.Name, "Metex M-3850");
}

TEST(IoRecords, DamagedRecordsAreRefusedAndLeaveThePortAsItWas) {
  TDOutPort good;
  const ByteBuffer rec = Record(good);
  // Writes only the head of a record, without pins. The version cases pass a count of 0, which
  // leaves the version as the one thing to refuse, while the count cases promise pins that are not
  // there.
  auto withFirstString = [](const std::string& s, std::int32_t count) {
    ByteBuffer b;
    TWriter w(b);
    w.String(s);
    w.Integer(0);
    w.Boolean(false);
    w.Integer(count);
    return b;
  };
  struct Case {
    const char* what;
    ByteBuffer bytes;
  } cases[] = {
      {"version not a number", withFirstString("Port^1a", 0)},
      {"version too large", withFirstString("Port^99999999999", 0)},
      {"negative pin count", withFirstString("Port^1", -1)},
      {"pin count beyond the stream", withFirstString("Port^1", 1000000)},
      {"cut short", ByteBuffer(rec.begin(), rec.end() - 3)},
  };
  for (const Case& c : cases) {
    TDOutPort port;
    // Neither the constructor nor the record uses this name, so finding it afterwards rules out
    // both a reset and a partly loaded port. The record cut by three bytes is the hard case, as it
    // fails only near its end.
    port.Pin(0).Name = "kept";
    TReader r(c.bytes);
    EXPECT_THROW(port.readFromStream(r), StreamError) << c.what;
    ASSERT_EQ(port.PinCount(), 8) << c.what;
    EXPECT_EQ(port.Pin(0).Name, "kept") << c.what;
  }
}
