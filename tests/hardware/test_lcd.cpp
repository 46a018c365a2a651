// The printer-port text display: the formatting of inserts, screens and their records, the bus
// queue on the simulated port space, and the programming dialog's model.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "core/Props.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Translator.h"
#include "hardware/BT_Hardware.h"
#include "hardware/DRV_NT40.h"
#include "hardware/DeviceDialogs.h"
#include "hardware/FakePortSpace.h"
#include "hardware/lcd/Io_lcd.h"
#include "hardware/lcd/LcdDialog.h"
#include "HwFixture.h"
#include "platform/Files.h"
#include "platform/Locale.h"
#include "platform/ScriptedUi.h"

namespace {

using K = TInsertKind;
// One full bar cell. It is a std::string rather than a char, so Cells can append it and the table
// can join it to blanks.
const std::string kCell = "\xFF";

std::string Cells(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += kCell;
  return s;
}

// Sets sign, zeros and alignment explicitly, because a plain TInsert has its own choices for them.
// What is not set here stays at the TInsert default, and the expected texts rest on that: FIXED
// shows two decimals ("1,50") and BIN without its own texts shows L and H.
TInsert Make(K kind, int digits, bool sign = false, bool zeros = false, bool right = false) {
  TInsert in;
  in.Kind = static_cast<std::uint8_t>(kind);
  in.Digits = digits;
  in.ShowSign = sign;
  in.LeadingZeros = zeros;
  in.FlushRight = right;
  return in;
}

// Formats with live data instead of the preview text. The insert is a copy and holds pointers to v
// and text, which live until FormatText has returned; the copy must not be kept beyond this call.
std::string Shown(TInsert in, Value v, const std::string& text = {}) {
  in.ValueRef = &v;
  in.TextRef = &text;
  return in.FormatText();
}

// Without KEL_TEST_DATA the path is relative, so the tests then have to run from the directory
// that holds tests/data.
std::string DataFile(const std::string& name) {
  const char* d = std::getenv("KEL_TEST_DATA");
  return std::string(d ? d : "tests/data") + "/hardware/" + name;
}

ByteBuffer RecordOf(TIOInterface& d) {
  ByteBuffer b;
  TWriter w(b);
  d.writeToStream(w);
  return b;
}

std::string PortsIni(const std::string& ranges) {
  // The path is the same for each rig, so the file of an earlier one is removed first and the new
  // ranges start from an empty file.
  const std::string path = files::TempDir() + "lcd_ports.ini";
  ::unlink(path.c_str());
  // The temporary stream closes at the end of this statement, so the ranges are on disk before the
  // mode is set and the path is handed out.
  std::ofstream(path) << "[Ports]\n" << ranges;
  ::chmod(path.c_str(), 0644);
  return path;
}

// The simulated port space with the permitted ranges, a message box, a clock that only moves when
// a wait sleeps.
struct LcdRig {
  ui::ScopedScriptedUi ui;
  ScopedFakePortSpace fake;
  FakePortSpace& space = fake.Space();
  // The clock has to be declared before the platform, which is built from it; members are built in
  // this order and destroyed in reverse.
  ScopedFakeClock clock;
  FakeRunPlatform platform{clock};
  // Waits sleep on the fake clock.
  FastModeScope slow{false};
  explicit LcdRig(const std::string& ranges = "LPT1=378-37F\n") {
    // The language is global and other tests change it, so it is set before the translator starts;
    // the destructor frees the translator again.
    LanguageIndex = 0;
    InitTranslator();
    // The permitted ranges have to be in place before Start, because the run start decides whether
    // the display may use its ports.
    PortAccess().SetPortsIniPath(PortsIni(ranges));
  }
  ~LcdRig() { FreeTranslator(); }
};

// Address and type go in before SimStart, which fills the queue with the initialisation. Nothing
// has been sent when this returns; the caller steps it out. Base 0 runs the display without a
// port.
void Start(TLCD& d, std::uint16_t base, int type) {
  d.BaseAddress = base;
  d.UpdatePorts();
  d.Control().DisplayType = static_cast<std::uint8_t>(type);
  d.SimStart();
}

// Steps the bus until the queue is empty (each step one bus operation); the interface's own step
// would queue the selected screen as soon as it is.
int WorkOff(TLCD& d) {
  // The limit ends the loop if an operation never leaves the queue, so a failing test reports
  // instead of hanging. The count returned is the number of bus operations done.
  int steps = 0;
  while (!d.Control().Queue.empty() && steps < 100000) {
    d.Control().MachEsJetzt();
    ++steps;
  }
  return steps;
}

// The command bytes (data with RS low) and the texts (data with RS high) of a queue.
struct Sent {
  std::vector<int> Commands;
  std::vector<std::string> Texts;
};
// Reads the queue without emptying it, so it has to be called before WorkOff. RS is taken as low
// at the start, and each RS high opens a new text, which is why back() has an element to append
// to. Example: RS low, 0xC0, RS high, '4', '2' gives Commands {0xC0} and Texts {"42"}. E and R/W
// operations are passed over.
Sent Decode(const std::deque<TOutputCommand>& q) {
  Sent s;
  bool rs = false;
  for (const auto& c : q) {
    if (c.Kind == TOutputCommand::RS) {
      rs = c.Value != 0;
      if (rs) s.Texts.emplace_back();
    } else if (c.Kind == TOutputCommand::Data) {
      if (rs)
        s.Texts.back() += static_cast<char>(c.Value);
      else
        s.Commands.push_back(c.Value);
    }
  }
  return s;
}

// A new screen already carries one text insert, so it is cleared first; otherwise its text would
// show up beside the one under test. The kind is left at the default, which is text.
void OneText(TLCDScreen& s, int row, int column, const std::string& text) {
  s.ClearInserts();
  auto in = std::make_unique<TInsert>();
  in->Row = row;
  in->Column = column;
  in->Text = text;
  s.Inserts.push_back(std::move(in));
}

}  // namespace

// ---- inserts and screens ----------------------------------------------------------------------

TEST(LcdInserts, FormatTextAsOneTable) {
  // The decimal comma comes from this locale, so the expected "1,50" does not depend on the
  // machine's settings.
  FixedLocale locale(",");
  ScopedLocale scoped(locale);
  TInsert bin4 = Make(K::Bin, 4);
  bin4.HighText = "1";
  bin4.LowText = "0";
  TInsert str = Make(K::String, 5);
  TInsert strRight = Make(K::String, 5, false, false, true);
  struct Case {
    const char* what;
    TInsert in;
    Value v;
    std::string text, expected;
  };
  // The sign takes a column of its own: 3 digits with sign give 4 characters, and a value that is
  // too wide fills the digits with '>'. Without a sign INT shows a negative value as 0, while
  // FIXED drops the minus. Bars round halves to even: 45 % of 10 cells is 4.5 and gives 4, 55 % is
  // 5.5 and gives 6. Values outside 0 to 100 are out of range, not clipped. BOOL is high strictly
  // above 2.5.
  const Case cases[] = {
      {"INT 3 digits too wide", Make(K::Int, 3), 1234, "", ">>>"},
      {"... with sign", Make(K::Int, 3, true), 1234, "", " >>>"},
      {"-5 flushed right", Make(K::Int, 3, true, false, true), -5, "", "  -5"},
      {"-5 with leading zeros", Make(K::Int, 3, true, true, true), -5, "", "-005"},
      {"-5 without sign", Make(K::Int, 3, false, false, true), -5, "", "  0"},
      {"2.5 rounds to even", Make(K::Int, 3), 2.5L, "", "2"},
      {"3.5 rounds to even", Make(K::Int, 3), 3.5L, "", "4"},
      {"FIXED negative without sign", Make(K::Fixed, 3), -1.5L, "", "1,50"},
      {"EXP 5 digits", Make(K::Exp, 5, true, false, true), -1.2345678E12L, "", "-1,2346E+12"},
      {"HEX 255", Make(K::Hex, 4), 255, "", "00FF"},
      {"HEX 65536", Make(K::Hex, 4), 65536, "", ">>>>"},
      {"HEX -1", Make(K::Hex, 4), -1, "", ">>>>"},
      {"BOOL at 2.5", Make(K::Bool, 5), 2.5L, "", "LOW"},
      {"BOOL above 2.5", Make(K::Bool, 5), 2.51L, "", "HIGH"},
      {"BIN 5", bin4, 5, "", "0101"},
      {"BIN 16", bin4, 16, "", ">>>>"},
      {"BIN -1", bin4, -1, "", ">>>>"},
      {"BIN 5, new insert's texts", Make(K::Bin, 4), 5, "", "LHLH"},
      {"%BAR 45", Make(K::Bar, 10, false, false, true), 45, "", "      " + Cells(4)},
      {"%BAR 55", Make(K::Bar, 10, false, false, true), 55, "", "    " + Cells(6)},
      {"%BAR 100", Make(K::Bar, 10), 100, "", Cells(10)},
      {"%BAR 100.5", Make(K::Bar, 10), 100.5L, "", ">>>>>>>>>>"},
      {"%BAR -0.5", Make(K::Bar, 10), -0.5L, "", ">>>>>>>>>>"},
      {"STRING cut", str, 0, "Hello World", "Hello"},
      {"STRING flushed", strRight, 0, "ab", "   ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(c.in, c.v, c.text), c.expected) << c.what;

  // Outside a run every insert shows its widest text.
  TInsert preview = Make(K::Int, 4, true, false, true);
  // Four nines plus the sign column: the preview shows the space the insert can take up on the
  // display.
  EXPECT_EQ(preview.FormatText(), "-9999");
  TInsert bar = Make(K::Bar, 5);
  EXPECT_EQ(bar.FormatText(), Cells(5));
  TInsert text = Make(K::String, 5);
  EXPECT_EQ(text.FormatText(), "$ABBC");

  // Time and date in the locale's long time and short date formats.
  FixedLocale clock(",", "%H.%M.%S", "%Y-%m-%d");
  ScopedLocale clockScoped(clock);
  ScopedFakeWallClock wall({2026, 3, 9, 1, 7, 5, 4, 0});
  // Digits is 5 but the text has 8 characters: time and date take their width from the locale's
  // format and are not cut.
  EXPECT_EQ(Make(K::Time, 5).FormatText(), "07.05.04");
  EXPECT_EQ(Make(K::Date, 5).FormatText(), "2026-03-09");

  TInsert hex = Make(K::Hex, 4);
  hex.Channel = 3;
  EXPECT_EQ(hex.ListText(), "HEX(IN3)");
  // A kind without a meaning still has to list and format without failing, since a record can
  // bring one in.
  hex.Kind = 12;
  EXPECT_EQ(hex.ListText(), "???");
  EXPECT_EQ(hex.FormatText(), "");
  EXPECT_EQ(TInsert().ListText(), "TEXT(\"ABC\")");
}

TEST(LcdScreens, LaterInsertsCoverEarlierOnesAndTextStopsAtColumn50) {
  TLCDScreen s;
  OneText(s, 2, 3, "AAAA");
  auto over = std::make_unique<TInsert>();
  over->Row = 2;
  over->Column = 4;
  over->Text = "xy";
  s.Inserts.push_back(std::move(over));
  auto edge = std::make_unique<TInsert>();
  edge->Row = 4;
  edge->Column = 45;
  edge->Text = "0123456789";
  s.Inserts.push_back(std::move(edge));
  s.Render();
  // Rows and columns count from 1, so row 2 is Lines[1]. "AAAA" covers columns 3 to 6 and "xy",
  // added later, replaces columns 4 and 5.
  EXPECT_EQ(s.Lines[1].substr(0, 8), "  AxyA  ");
  // Column 45 is index 44, which leaves 50 - 44 = 6 of the ten characters.
  EXPECT_EQ(s.Lines[3].substr(44), "012345");
  for (const auto& l : s.Lines) EXPECT_EQ(l.size(), 50u);
}

// 256 screens, one empty, write the same bytes again after reading, and match our writer's
// golden file (KEL_WRITE_GOLDEN=1 writes it anew).
TEST(LcdScreens, TwoHundredFiftySixScreensRoundTripByteIdentical) {
  // The language is global and is put back to 0 at the end. The checks in between are EXPECTs,
  // which do not leave the function, so a failed one does not skip that.
  LanguageIndex = 1;
  TLCD d;
  d.BaseAddress = 0x378;
  d.UpdatePorts();
  d.Control().DisplayType = 12;
  d.ClearOnStop = true;
  for (int n = 0; n < kLcdScreens; ++n) {
    // The differing divisors mix the fields in many combinations. The values stay within what
    // reading accepts (rows 1 to 4, columns from 1, decimals 0 to 8); a value corrected on reading
    // would change the second record and break the comparison.
    auto& in = *d.Screens[static_cast<std::size_t>(n)].Inserts[0];
    in.Kind = static_cast<std::uint8_t>(n % kInsertKinds);
    in.Row = 1 + n % 4;
    in.Column = 1 + n % 40;
    in.Channel = n % 8;
    in.Digits = 1 + n % 8;
    in.Decimals = n % 9;
    in.ShowSign = n % 2;
    in.LeadingZeros = n % 3 == 0;
    in.FlushRight = n % 5 != 0;
    in.HighText = "An";
    in.LowText = "Aus";
  }
  // Screens 7 and 9 give the record insert counts of 0 and 2 beside the usual 1.
  d.Screens[7].ClearInserts();
  d.Screens[9].Inserts.push_back(std::make_unique<TInsert>());
  const ByteBuffer rec = RecordOf(d);
  const std::string path = DataFile("lcd.rec");
  if (std::getenv("KEL_WRITE_GOLDEN"))
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(rec.data()), static_cast<std::streamsize>(rec.size()));
  std::ifstream f(path, std::ios::binary);
  // A golden file that is missing reads as empty and fails here. When it has just been written
  // anew, this comparison only shows that the writing worked; the round trip below is then the
  // real check.
  EXPECT_EQ(rec, ByteBuffer(std::istreambuf_iterator<char>(f), {})) << path;

  TLCD again;
  TReader r(rec);
  again.readFromStream(r);
  // Nothing may be left over: a reader that took too few bytes would put whatever follows the
  // display in a stream out of step.
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_TRUE(again.Screens[7].Inserts.empty());
  EXPECT_EQ(again.Screens[9].Inserts.size(), 2u);
  EXPECT_EQ(again.Control().DisplayType, 12);
  EXPECT_TRUE(again.ClearOnStop);
  EXPECT_EQ(RecordOf(again), rec);
  LanguageIndex = 0;
}

TEST(LcdScreens, DamagedRecordLoadsRendersAndRuns) {
  LcdRig rig;
  TLCD d;
  TLCDScreen& s = d.Screens[0];
  s.ClearInserts();
  // Puts the values into the insert directly, so the writer stores them as they are and the limits
  // are tested on the reading side. The 1000 decimals go into each insert.
  auto add = [&](int row, int column, int channel, int digits, int kind) {
    auto in = std::make_unique<TInsert>();
    in->Row = row;
    in->Column = column;
    in->Channel = channel;
    in->Digits = digits;
    in->Decimals = 1000;
    in->Kind = static_cast<std::uint8_t>(kind);
    s.Inserts.push_back(std::move(in));
  };
  add(7, 1, 0, 5, 1);             // row outside 1..4
  add(1, -3, 0, 5, 1);            // column below 1
  add(2, 1, 12, 5, 1);            // channel outside the value inputs
  add(3, 1, 0, 1000000, 11);      // a STRING a million characters wide
  add(4, 1, 0, 1000000, 7);       // 2 to the power of a million
  add(1, 40, 0, 1000000, 3);      // FLOAT of a million nines
  const ByteBuffer rec = RecordOf(d);

  TLCD loaded;
  TReader r(rec);
  loaded.readFromStream(r);
  const auto& ins = loaded.Screens[0].Inserts;
  ASSERT_EQ(ins.size(), 4u) << "the row 7 and column -3 inserts are skipped";
  // With the first two skipped, ins[0] is the insert with channel 12, now on channel 0, and ins[1]
  // is the STRING, whose width is cut to the 50 columns of a line.
  EXPECT_EQ(ins[0]->Channel, 0);
  EXPECT_EQ(ins[1]->Digits, 50);
  EXPECT_EQ(ins[0]->Decimals, 8);
  loaded.Screens[0].Render();
  EXPECT_EQ(loaded.Screens[0].Lines[2], "$ABBCCDDEEFFGGHHIIJJKKLLMMNNOOPPQQRRSSTTUUVVWWXXYY");

  Start(loaded, 0, 12);
  // The values are set after the start and before the screen is first queued, so the first
  // rendering already shows them.
  loaded.Values().Pin(0).SetValue(12345);
  loaded.Values().Pin(0).Text = "abc";
  // The first WorkOff sends the initialisation. Only with the queue empty does the next step
  // render the screen and queue it, and the second WorkOff sends that.
  WorkOff(loaded);
  loaded.MachEsJetzt();
  WorkOff(loaded);
  loaded.SimStop();
  EXPECT_EQ(loaded.Screens[0].Lines[1].substr(0, 7), " 12345 ") << "channel 0 after the bad channel was ignored";

  // A count the rest of the record cannot hold refuses the stream; the screens stay.
  ByteBuffer bad;
  TWriter w(bad);
  // The stream ends right after the count, so the count has to be checked against the remaining
  // bytes before inserts are made or the old ones dropped.
  w.Integer(1000000);
  TLCDScreen keep;
  OneText(keep, 1, 1, "keep");
  TReader br(bad);
  EXPECT_THROW(keep.ReadInserts(br), StreamError);
  ASSERT_EQ(keep.Inserts.size(), 1u);
  EXPECT_EQ(keep.Inserts[0]->Text, "keep");
  ByteBuffer none;
  TWriter nw(none);
  // A count of zero, in contrast, is valid and does empty the screen.
  nw.Integer(0);
  TReader nr(none);
  keep.ReadInserts(nr);
  EXPECT_TRUE(keep.Inserts.empty());
}

// ---- the display on the port ------------------------------------------------------------------

TEST(LcdDisplay, PinsAndScreenSelection) {
  LanguageIndex = 0;
  auto h = TBTHardware::CreateForInterface("TLCD");
  ASSERT_TRUE(h);
  std::vector<std::string> in, out;
  for (int i = 0; i < h->InputCount(); ++i) in.push_back(h->Input(i).Name());
  for (int i = 0; i < h->OutputCount(); ++i) out.push_back(h->Output(i).Name());
  EXPECT_EQ(in, (std::vector<std::string>{"SC0", "SC1", "SC2", "SC3", "SC4", "SC5", "SC6", "SC7", "$IN0", "$IN1", "$IN2",
                                          "$IN3", "$IN4", "$IN5", "$IN6", "$IN7", "BL"}));
  // The outputs are listed from the highest pin down: E is Pin(10) of the control port, RS is
  // Pin(8) and D0 is Pin(0). The low byte of PinsToWord is therefore the data byte.
  EXPECT_EQ(out, (std::vector<std::string>{"E", "R/W", "RS", "D7", "D6", "D5", "D4", "D3", "D2", "D1", "D0"}));
  auto& d = static_cast<TLCD&>(*h->Interface());
  EXPECT_EQ(d.SelectedByInputs(), 0);
  // SC0 and SC2 high select screen 1 + 4 = 5; the inputs form a binary number with SC0 as its
  // lowest bit.
  d.SetOutputValue(0, 5);
  d.SetOutputValue(2, 5);
  EXPECT_EQ(d.SelectedByInputs(), 5);
  EXPECT_EQ(d.Screens[5].Inserts[0]->Text, "[#5]");
}

TEST(LcdDisplay, RunStartInitialisesThenSendsOnlyChangedRows) {
  LcdRig rig;
  TLCD d;
  TLCDScreen& s = d.Screens[0];
  OneText(s, 1, 1, "Temp:");
  auto value = std::make_unique<TInsert>();
  value->Kind = static_cast<std::uint8_t>(K::Int);
  value->Row = 2;
  value->Column = 1;
  value->Digits = 4;
  s.Inserts.push_back(std::move(value));
  Start(d, 0, 7);  // 2x16
  // R/W low and RS low once, then data, E high and E low for each of the nine commands: 2 + 9 * 3
  // = 29.
  ASSERT_EQ(d.Control().Queue.size(), 29u);
  const Sent init = Decode(d.Control().Queue);
  EXPECT_EQ(init.Commands, (std::vector<int>{0x3C, 0x3C, 0x3C, 0x3C, 0x3C, 0x08, 0x01, 0x06, 0x0C}));
  EXPECT_EQ(WorkOff(d), 29);
  d.MachEsJetzt();
  const Sent first = Decode(d.Control().Queue);
  EXPECT_EQ(first.Commands, (std::vector<int>{0x80, 0xC0}));
  // On the first pass both rows count as changed. They are padded with blanks to the full 16
  // columns, so that old characters are overwritten. The number takes a sign column and four
  // digits.
  EXPECT_EQ(first.Texts, (std::vector<std::string>{"Temp:           ", "    0           "}));
  WorkOff(d);
  d.MachEsJetzt();
  EXPECT_TRUE(d.Control().Queue.empty()) << "nothing changed, nothing sent";

  d.Values().Pin(0).SetValue(42);
  d.MachEsJetzt();
  // One row costs 53 operations: RS low, data, E high, E low for the cursor, RS high, then three
  // for each of 16 characters, so 4 + 1 + 48. Both rows would cost 106.
  EXPECT_EQ(d.Control().Queue.size(), 53u);
  const Sent second = Decode(d.Control().Queue);
  EXPECT_EQ(second.Commands, (std::vector<int>{0xC0}));
  EXPECT_EQ(second.Texts, (std::vector<std::string>{"   42           "}));
  d.SimStop();
}

TEST(LcdDisplay, RowAddressesOf8Plus8And4x20) {
  LcdRig rig;
  TLCD d;
  OneText(d.Screens[0], 1, 1, "ABCDEFGHIJKLMNOP");
  Start(d, 0, kLcdType8Plus8);
  WorkOff(d);
  d.MachEsJetzt();
  Sent s = Decode(d.Control().Queue);
  // The one row of 16 is addressed as two halves, columns 1 to 8 at 0x80 and 9 to 16 at 0xC0, so
  // it needs two cursor commands.
  EXPECT_EQ(s.Commands, (std::vector<int>{0x80, 0xC0}));
  EXPECT_EQ(s.Texts, (std::vector<std::string>{"ABCDEFGH", "IJKLMNOP"}));
  d.SimStop();

  TLCD four;
  TLCDScreen& sc = four.Screens[0];
  OneText(sc, 1, 1, "1");
  for (int r = 2; r <= 4; ++r) {
    auto in = std::make_unique<TInsert>();
    in->Row = r;
    in->Text = std::to_string(r);
    sc.Inserts.push_back(std::move(in));
  }
  Start(four, 0, 12);
  WorkOff(four);
  four.MachEsJetzt();
  s = Decode(four.Control().Queue);
  // 0x80 plus the start address of the row: 0x00, 0x40, 0x14 and 0x54. Rows 3 and 4 continue rows
  // 1 and 2 after their 20 columns (0x14 is 20), so the addresses do not rise from row to row.
  EXPECT_EQ(s.Commands, (std::vector<int>{0x80, 0xC0, 0x94, 0xD4}));
  EXPECT_EQ(s.Texts.size(), 4u);
  four.SimStop();

  // Rows beyond a 1-row display are not sent.
  TLCD one;
  // Takes over the screen with inserts in all four rows, so rows 2 to 4 have text that could be
  // sent wrongly.
  one.Screens[0] = sc;
  Start(one, 0, 1);
  WorkOff(one);
  one.MachEsJetzt();
  EXPECT_EQ(Decode(one.Control().Queue).Commands, (std::vector<int>{0x80}));
  one.SimStop();
}

TEST(LcdDisplay, BaseZeroTouchesNoPortAndThePinsFollow) {
  LcdRig rig;
  TLCD d;
  Start(d, 0, 11);
  TLCDControlPort& c = d.Control();
  d.MachEsJetzt();  // R/W low
  d.MachEsJetzt();  // RS low
  d.MachEsJetzt();  // data 0x3C
  EXPECT_EQ(c.PinsToWord() & 0xFF, 0x3C);
  d.MachEsJetzt();  // E high
  EXPECT_TRUE(c.Pin(10).GetDigital());
  d.MachEsJetzt();  // E low
  EXPECT_FALSE(c.Pin(10).GetDigital());
  // Sends the rest of the initialisation; otherwise the next step would do one more of its
  // operations instead of queuing the screen.
  WorkOff(d);
  d.MachEsJetzt();  // the screen queued
  for (int i = 0; i < 5; ++i) d.MachEsJetzt();  // cursor: RS low, data, E high, E low; RS high
  EXPECT_TRUE(c.Pin(8).GetDigital());
  d.SimStop();
  // The pins moved, yet the port space saw no access, no range was requested and no message
  // appeared: base 0 is a valid setting, not an error.
  EXPECT_EQ(rig.space.Accesses, 0);
  EXPECT_TRUE(rig.space.Grants.empty());
  EXPECT_TRUE(rig.ui.Boxes.empty());
}

TEST(LcdDisplay, RegistersBacklightAndStop) {
  LcdRig rig;
  TLCD d;
  // The backlight input is set before the run, so the very first step already has to switch it on.
  d.Values().Pin(8).SetDigital(true);  // BL
  Start(d, 0x378, 11);
  ASSERT_TRUE(d.PortsReady());
  // All four control bits start set, so a bit that a step clears is visible in the value, and bits
  // it does not own can be seen to stay.
  rig.space.Registers[0x37A] = 0x0F;
  d.MachEsJetzt();  // R/W low: bit 1 set
  d.MachEsJetzt();  // RS low: bit 2 cleared
  d.MachEsJetzt();  // data 0x3C to B
  d.MachEsJetzt();  // E high: bit 0 cleared
  auto writes = rig.space.Writes();
  // Each of these steps writes the backlight first and then its own operation, changing one bit of
  // the last value: 0x0F without bit 3 is 0x07, without bit 2 is 0x03, without bit 0 is 0x02. The
  // printer port inverts bits 0, 1 and 3, so E, R/W and backlight are high when their bit is
  // clear; RS on bit 2 is not inverted.
  std::vector<FakePortSpace::Access> expected{
      {true, 8, 0x37A, 0x07}, {true, 8, 0x37A, 0x07},  // backlight on, R/W low
      {true, 8, 0x37A, 0x07}, {true, 8, 0x37A, 0x03},  // backlight, RS low
      {true, 8, 0x37A, 0x03}, {true, 8, 0x378, 0x3C},  // backlight, data
      {true, 8, 0x37A, 0x03}, {true, 8, 0x37A, 0x02},  // backlight, E high
  };
  EXPECT_EQ(writes, expected);
  rig.space.Log.clear();
  d.Values().Pin(8).SetDigital(false);
  d.MachEsJetzt();
  // The register was left at 0x02 with E high; with bit 3 set it becomes 0x0A. The backlight write
  // comes first in a step, hence front().
  EXPECT_EQ(rig.space.Writes().front(), (FakePortSpace::Access{true, 8, 0x37A, 0x0A})) << "backlight off sets bit 3";

  // Stop works off what is queued, 5 ms apart, before the interface stops.
  const std::size_t queued = d.Control().Queue.size();
  // Five of the 29 operations are done, so 24 remain. Without a filled queue the stop would have
  // nothing to work off and the checks below would prove nothing.
  ASSERT_GT(queued, 10u);
  rig.platform.Sleeps = 0;
  d.SimStop();
  EXPECT_TRUE(d.Control().Queue.empty());
  EXPECT_GE(rig.platform.Sleeps, static_cast<int>(queued));
  EXPECT_FALSE(d.PortsReady());

  // Clear on stop: the display is initialised and cleared, the backlight goes off.
  d.ClearOnStop = true;
  // The backlight is switched on again, so that the off state at the end has to come from the
  // stop.
  d.Values().Pin(8).SetDigital(true);
  d.SimStart();
  WorkOff(d);
  d.MachEsJetzt();
  // The start sends the same nine commands, so its writes are dropped here and only those of the
  // stop are examined.
  rig.space.Log.clear();
  d.SimStop();
  std::vector<int> data;
  std::uint8_t lastControl = 0;
  for (const auto& a : rig.space.Writes()) {
    if (a.Port == 0x378) data.push_back(a.Value);
    if (a.Port == 0x37A) lastControl = static_cast<std::uint8_t>(a.Value);
  }
  // Has to be an ASSERT: with fewer than nine bytes, end() - 9 below would point before the start
  // of the vector.
  ASSERT_GE(data.size(), 9u);
  EXPECT_EQ(std::vector<int>(data.end() - 9, data.end()), (std::vector<int>{0x3C, 0x3C, 0x3C, 0x3C, 0x3C, 0x08, 0x01, 0x06, 0x0C}));
  EXPECT_TRUE(lastControl & 0x08) << "backlight off";
  EXPECT_TRUE(rig.ui.Boxes.empty());
}

TEST(LcdDisplay, RangeOutsideThePermittedListWritesNothingButThePinsFollow) {
  // The list permits another range, so 378 to 37F is refused and the run goes on without ports.
  LcdRig rig("Other=300-303\n");
  TLCD d;
  Start(d, 0x378, 11);
  EXPECT_FALSE(d.PortsReady());
  // R/W low, RS low, then the first data byte, which is the first operation that shows on the data
  // pins.
  for (int i = 0; i < 3; ++i) d.MachEsJetzt();
  EXPECT_EQ(d.Control().PinsToWord() & 0xFF, 0x3C);
  d.SimStop();
  EXPECT_TRUE(rig.space.Writes().empty());
}

// ---- settings and the programming dialog's model -------------------------------------------------

TEST(LcdDialogModel, PanelSizesPreviewAndFormatLimits) {
  LanguageIndex = 0;
  TLCDDialogModel m;
  // A character is 8 wide and 16 high, with a margin of 8 and 4 in all: 2x16 gives 16 * 8 + 8 =
  // 136 by 2 * 16 + 4 = 36, and one row of 40 gives 328 by 20.
  const std::pair<int, TLCDDialogModel::Size> sizes[] = {{7, {136, 36}}, {12, {168, 68}}, {4, {328, 20}}};
  for (const auto& [type, size] : sizes) {
    m.DisplayType = type;
    EXPECT_EQ(m.PanelSize().Width, size.Width) << LCDTypeName(type);
    EXPECT_EQ(m.PanelSize().Height, size.Height) << LCDTypeName(type);
  }

  m.DisplayType = 7;  // 2x16
  OneText(m.Screens[0], 1, 15, "ABCDE");
  m.UpdateView();
  // The text starts in column 15 of 16, so only "AB" is drawn. The second glyph sits in column 16,
  // index 15, at X = 120.
  EXPECT_EQ(m.PreviewGlyphs().size(), 2u);
  EXPECT_EQ(m.PreviewGlyphs()[1].X, 15 * 8);
  EXPECT_EQ(m.Screens[0].Lines[0].substr(14, 5), "ABCDE") << "the render buffer keeps all five";

  m.DisplayType = 8;  // 2x20
  m.SelectedKind = static_cast<int>(K::Bar);
  m.AddInsert();
  // A new insert goes to the end and becomes the selected one, which the format calls below then
  // refer to.
  EXPECT_EQ(m.SelectedInsert, 1);
  // The width limit depends on the kind: a bar may fill the row of 20, while INT stops at 8
  // digits. A bar can be aligned but has no sign.
  EXPECT_EQ(m.FormatSetup().MaxDigits, 20);
  EXPECT_TRUE(m.FormatSetup().RightOn);
  EXPECT_FALSE(m.FormatSetup().SignOn);
  m.SelectedKind = static_cast<int>(K::Int);
  EXPECT_EQ(m.Insert()->Kind, static_cast<std::uint8_t>(K::Bar)) << "a new kind applies to new inserts only";
  m.AddInsert();
  EXPECT_EQ(m.FormatSetup().MaxDigits, 8);
  EXPECT_EQ(m.ProgramLines(), (std::vector<std::string>{"TEXT(\"ABCDE\")", "%BAR(IN0)", "INT(IN0)"}));

  // The format form: Cancel leaves the insert, OK takes every field.
  int shown = 0;
  // The form changes its setup on both calls and cancels only the first, so Cancel is tested with
  // changes to discard. NoLeadingZeros is the reverse of the insert's LeadingZeros, so false here
  // turns the zeros on.
  SetLcdFormatForm([&](TLCDFormatSetup& f) {
    ++shown;
    f.Digits = 3;
    f.NoLeadingZeros = false;
    return shown == 1 ? static_cast<int>(mrCancel) : static_cast<int>(mrOK);
  });
  EXPECT_EQ(m.EditFormat(), mrCancel);
  EXPECT_EQ(m.Insert()->Digits, 5);
  EXPECT_FALSE(m.Insert()->LeadingZeros);
  EXPECT_EQ(m.EditFormat(), mrOK);
  EXPECT_EQ(m.Insert()->Digits, 3);
  EXPECT_TRUE(m.Insert()->LeadingZeros);
  // The callback holds a reference to the local counter, so it has to be removed before the test
  // ends.
  SetLcdFormatForm(nullptr);

  // Deleting the first insert selects the first remaining line.
  m.SelectedInsert = 0;
  m.DeleteInsert();
  EXPECT_EQ(m.SelectedInsert, 0);
  EXPECT_EQ(m.ProgramLines().front(), "%BAR(IN0)");
  EXPECT_EQ(ScreenListItem(171), "Schirm 171 ($AB)");
}

TEST(LcdDialogModel, SettingsDialogTakesTheScreensOnlyOnOkAndCancelInTheEditorDiscards) {
  LcdRig rig;
  ScriptedOptionsDialog device;
  // Device dialogs go to the scripted one while this object lives, so it is declared after the
  // dialog it refers to.
  ScopedDeviceDialogs forward{device};
  auto h = TBTHardware::CreateForInterface("TLCD");
  ASSERT_TRUE(h);
  auto& d = static_cast<TLCD&>(*h->Interface());
  int editorResult = mrOK;
  // The editor makes the same changes each time and differs only in its result, read by reference
  // when it closes. Cancel therefore has real edits to throw away.
  SetLcdForm([&](TLCDDialogModel& m) {
    m.SelectedScreen = 3;
    m.UpdateView();
    m.SetText("Hello");
    m.DisplayType = 12;
    m.ClearOnStop = true;
    return editorResult;
  });
  // The editor's Cancel gives back what it opened with, the settings' OK takes that.
  device.OnShow = [&](ScriptedOptionsDialog& dlg) {
    dlg.RowNamed("Adresse [LPT]").SetText("0278");
    editorResult = mrCancel;
    dlg.RowNamed("Konfiguration").OpenDialog();
    return static_cast<int>(mrOK);
  };
  ASSERT_EQ(h->Eigenschaften(), mrOK);
  EXPECT_EQ(d.Screens[3].Inserts[0]->Text, "[#3]");
  EXPECT_EQ(d.Control().DisplayType, 11);
  EXPECT_FALSE(d.ClearOnStop);
  // The address is read as hexadecimal and is taken although the editor was cancelled: the
  // editor's Cancel covers its own part, not the other settings.
  EXPECT_EQ(d.BaseAddress, 0x278);
  // The editor's OK, then the settings' Cancel: nothing taken.
  device.OnShow = [&](ScriptedOptionsDialog& dlg) {
    editorResult = mrOK;
    dlg.RowNamed("Konfiguration").OpenDialog();
    return static_cast<int>(mrCancel);
  };
  EXPECT_EQ(h->Eigenschaften(), mrCancel);
  EXPECT_EQ(d.Screens[3].Inserts[0]->Text, "[#3]");
  // Both OK: the screens, the type and the flag are taken.
  device.OnShow = [&](ScriptedOptionsDialog& dlg) {
    dlg.RowNamed("Konfiguration").OpenDialog();
    return static_cast<int>(mrOK);
  };
  ASSERT_EQ(h->Eigenschaften(), mrOK);
  EXPECT_EQ(d.Screens[3].Inserts[0]->Text, "Hello");
  EXPECT_EQ(d.Control().DisplayType, 12);
  EXPECT_TRUE(d.ClearOnStop);
  // The screen last selected in the editor is kept with the display along with the settings.
  EXPECT_EQ(d.DialogScreen, 3);
  // Removes the callback, which refers to the local editorResult.
  SetLcdForm(nullptr);
}
