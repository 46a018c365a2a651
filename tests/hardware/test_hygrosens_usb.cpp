// The HYGROSENS USB cards on a fake of their libraries: the card search, the analog modes and
// the converter's control byte, the 100 ms rule, the 32-channel card's blocks, a missing
// library, and every class's record, texts and settings.
#include <gtest/gtest.h>

#include "VendorFixture.h"
#include "core/Props.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/Pin_edit.h"
#include "hardware/hygrosens/io_HygroSensUSB.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace {

using Calls = std::vector<std::string>;

// A clock that moves only by hand.
class HandClock : public ClockSource {
 public:
  // Constructing the clock installs it and destroying it puts the null source back, so it holds
  // just for the lifetime of the object that owns it.
  HandClock() { SetClockSource(this); }
  ~HandClock() override { SetClockSource(nullptr); }
  std::int64_t Counter() override { return now; }
  // A million counts make a second, so AdvanceMs multiplies by 1000: 101 ms adds 101000 counts.
  std::int64_t Frequency() override { return 1000000; }
  void AdvanceMs(std::int64_t ms) { now += ms * 1000; }
  std::int64_t now = 5000000;
};

}  // namespace

// Fixture for the card tests: the same fake stands in the vendor folder under each of the three
// library names, and time moves only when a test advances `hand`.
class HygrosensUsbTest : public VendorDeviceTest {
 protected:
  HygrosensUsbTest() {
    for (const char* n : {"USB8IO.DLL", "USB32IO.DLL", "USB8IOADD.DLL"}) folder->Install(FakeVendorFile("fake_hygrosens"), n);
  }
  ~HygrosensUsbTest() override { PinEditor().Clear(); }
  // The card plugged at device index `index` with card number `card`, the run prepared and started.
  void Start(THygroCard& c, const std::string& lib, int index, int card) {
    // The card number and the scripted id must be in place before SimPrepare, because that is
    // where the search runs. The id is the class's base plus the card number; for the relay card,
    // number 3 answers 0x103.
    c.BaseAddress = static_cast<std::uint16_t>(card);
    c.Family.Load();
    FakeVendorLib(lib).Set("id." + std::to_string(index), std::to_string(c.IdBase + card));
    c.SimPrepare();
    c.SimStart();
    // Drops the calls made by the search and the start, so a test can compare or count just the
    // transfers that follow.
    FakeVendorLib(lib).Clear();
  }
  HandClock hand;
};

TEST_F(HygrosensUsbTest, RelayCardSearchTakesTheIndexAnsweringItsNumber) {
  THT_USB_REL r;
  r.BaseAddress = 3;
  ASSERT_TRUE(LoadUSB8IODLL());
  FakeVendorLib lib("USB8IO.DLL");
  lib.Set("id.1", "0x100");      // card 0
  lib.Set("id.4", "0x103");      // a card 3 that reports an error: skipped, left open
  lib.Set("error.4", "7");
  lib.Set("id.6", "0x103");
  lib.Set("id.9", "0x103");      // a second card 3 further on: the first found counts
  r.SimPrepare();
  // The device index (6) and the card number (3) are separate things: the number is what the user
  // sets, the index is what the library calls take.
  EXPECT_EQ(r.CardIndex, 6);
  // Index 1 is closed because it answers another number. Index 6 is the hit and is closed as well,
  // since SimStart opens it again for the run.
  EXPECT_EQ(lib.Calls("CloseDevice"), (Calls{"CloseDevice 1", "CloseDevice 6"}));
  // Seven opens are the indices 0 to 6: the search stops at the first hit and never reaches index
  // 9.
  EXPECT_EQ(lib.Calls("OpenDevice").size(), 7u);
  lib.Clear();
  r.SimStart();
  EXPECT_EQ(lib.Calls(), (Calls{"OpenDevice 6 EZUSB 0 0", "SetDeviceEnabled 6 1"}));
  r.Port(0).Pin(1).Val = 5;  // R2
  lib.Set("byte", "0x81");
  hand.AdvanceMs(101);
  r.MachEsJetzt();
  EXPECT_EQ(lib.Calls("PB_ReadByte"), Calls{"PB_ReadByte 6 02"});
  EXPECT_EQ(r.Port(1).PinsToWord(), 0x81);
  lib.Clear();
  r.SimStop();
  EXPECT_EQ(lib.Calls(), Calls{"CloseDevice 6"});

  // No card of that number: index 255, nothing transferred, no message.
  THT_USB_REL none;
  none.BaseAddress = 5;
  none.SimPrepare();
  none.SimStart();
  // Cleared after SimStart, so the empty list checked below covers both the cycle and SimStop.
  lib.Clear();
  hand.AdvanceMs(500);
  none.MachEsJetzt();
  none.SimStop();
  EXPECT_EQ(none.CardIndex, hygro::kNoCard);
  EXPECT_TRUE(lib.Calls().empty());
  EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(HygrosensUsbTest, AnalogModesDecodeTheirBytesAndTheControlByteGoesWithTheOutput) {
  struct Row {
    int mode;
    const char* block;
    std::vector<std::string> names;
    std::vector<double> values;
    const char* written;
  };
  // Each block starts with a byte that reaches no pin. Single-ended inputs read unsigned (FF is
  // 255), differential ones signed (FF is -1, 80 is -128); mode 2 has both kinds. The control byte
  // carries the mode in bits 4 and 5: 44 hex plus 10 hex times the mode, so mode 3 gives 74.
  const Row rows[] = {
      {0, "00 00 FF 80 10", {"AD0", "AD1", "AD2", "AD3"}, {0, 255, 128, 16}, "I2C_WriteBlock 2 90 44 33"},
      {1, "00 FF 00 80", {"AD03", "AD13", "AD23"}, {-1, 0, -128}, "I2C_WriteBlock 2 90 54 33"},
      {2, "00 10 20 FF", {"AD0", "AD1", "AD23"}, {16, 32, -1}, "I2C_WriteBlock 2 90 64 33"},
      {3, "00 FF 7F", {"AD01", "AD23"}, {-1, 127}, "I2C_WriteBlock 2 90 74 33"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    THT_USB_8841 c;
    // The mode decides how many analog pins there are and what they are called, so it is set
    // before the pin list is built.
    c.AIn().SetMode(row.mode);
    c.BuildPinList();
    std::vector<std::string> names;
    for (auto& p : c.AIn().Pins) names.push_back(p->Name);
    EXPECT_EQ(names, row.names);
    Start(c, "USB8IOADD.DLL", 2, 0);
    FakeVendorLib lib("USB8IOADD.DLL");
    lib.Set("block", row.block);
    // 51 is 33 hex, the last byte of each expected write.
    c.Port(3).Pin(0).Val = 0.5L;  // 0.5 of 2.5 V: raw 51
    hand.AdvanceMs(101);
    c.MachEsJetzt();
    // One byte more than there are pins is requested: five in mode 0, three in mode 3.
    EXPECT_EQ(lib.Calls("I2C_ReadBlock"), Calls{"I2C_ReadBlock 2 90 " + std::to_string(row.names.size() + 1)});
    for (std::size_t i = 0; i < row.values.size(); ++i)
      EXPECT_NEAR(static_cast<double>(c.AIn().Pin(static_cast<int>(i)).Val), row.values[i], 1e-9) << i;
    EXPECT_EQ(lib.Calls("I2C_WriteBlock"), Calls{row.written});
    c.SimStop();
    EXPECT_TRUE(lib.Calls("CloseDevice").empty()) << "this card stays open";
  }
}

TEST_F(HygrosensUsbTest, AtOneKilohertzEachPortTalksAtMostTenTimesASecond) {
  THT_USB_8841 c;
  THT_USB_32In32Out w;
  Start(c, "USB8IOADD.DLL", 0, 1);
  Start(w, "USB32IO.DLL", 0, 2);
  // A thousand steps of 1 ms make one second. A port due after exactly 100 ms talks ten times; one
  // that waits for 101 ms talks nine times, as the tenth turn would fall at 1010 ms. Hence the
  // limits of 9 and 10.
  for (int step = 0; step < 1000; ++step) {
    hand.AdvanceMs(1);
    c.MachEsJetzt();
    w.MachEsJetzt();
  }
  FakeVendorLib a("USB8IOADD.DLL"), b("USB32IO.DLL");
  for (const char* call : {"PB_ReadByte", "I2C_ReadBlock", "I2C_WriteBlock"}) {
    EXPECT_LE(a.Calls(call).size(), 10u) << call;
    EXPECT_GE(a.Calls(call).size(), 9u) << call;
  }
  EXPECT_LE(b.Calls("PB_WriteBlockInc").size(), 10u);
  EXPECT_LE(b.Calls("PB_ReadBlockInc").size(), 10u);
  EXPECT_GE(b.Calls("PB_ReadBlockInc").size(), 9u);
}

TEST_F(HygrosensUsbTest, ThirtyTwoChannelBlocks) {
  THT_USB_32In32Out w;
  Start(w, "USB32IO.DLL", 3, 0);
  FakeVendorLib lib("USB32IO.DLL");
  // Pins 0 and 16 become bit 0 of the first and third bytes, which gives the 01 00 01 at the start
  // of the written block.
  w.Port(0).Pin(16).Val = 5;  // DO17
  w.Port(0).Pin(0).Val = 5;   // DO1
  // Bit 0 of the first byte is input pin 0; bit 7 of the fourth is pin 31 (3 * 8 + 7).
  lib.Set("block", "01 00 00 80");
  hand.AdvanceMs(101);
  // Each call serves one port, in turn. The clock stands still across the three calls, so the
  // outputs, just served, are not due again in the third.
  w.MachEsJetzt();  // outputs' turn
  w.MachEsJetzt();  // inputs' turn
  w.MachEsJetzt();  // outputs again: not yet due
  EXPECT_EQ(lib.Calls(), (Calls{"PB_WriteBlockInc 3 0 01 00 01 00 00 00", "PB_ReadBlockInc 3 0 4"}));
  EXPECT_EQ(w.Port(1).Pin(0).Val, 5.0L);
  EXPECT_EQ(w.Port(1).Pin(31).Val, 5.0L);
  EXPECT_EQ(w.Port(1).Pin(1).Val, 0.0L);
  w.SimStop();
}

TEST_F(HygrosensUsbTest, WithoutItsLibraryOneMessageAndNoCall) {
  // The old folder goes first. A plain assignment would build the new one while the old still
  // exists and run the old one's destructor last.
  folder.reset();
  folder = std::make_unique<ScopedVendorFolder>();
  folder->Install(FakeVendorFile("fake_hygrosens"), "USB32IO.DLL");  // another card's library
  THT_USB_REL r;
  r.SimPrepare();
  r.SimStart();
  hand.AdvanceMs(500);
  r.MachEsJetzt();
  r.SimStop();
  EXPECT_EQ(r.CardIndex, hygro::kNoCard);
  // Prepare, start, cycle and stop together may raise just one message.
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].substr(0, 17), "USB-Relaiskarte: ");
  EXPECT_FALSE(USB8IOBinding().Loaded());
}

TEST_F(HygrosensUsbTest, ModeRowChangesThePinsAtOnceAndCancelRestoresThem) {
  THT_USB_8841 c;
  c.AIn().Pin(0).Max = 100;  // an edited range stays when the dialog opens
  // Cancel comes first, on the same card: the second pass finds Max still at 100 only if Cancel
  // brought back the edited range along with the mode.
  for (const int answer : {mrCancel, mrOK}) {
    ScriptedOptionsDialog dlg;
    c.KonfigDlg = &dlg;
    c.getKonfigData();
    EXPECT_EQ(c.AIn().Pin(0).Max, 100.0L);
    dlg.OnShow = [&](ScriptedOptionsDialog& s) {
      s.RowNamed("Modus").SetItemIndex(3);
      // Checked inside the dialog, before any answer: choosing the mode alone already leaves two
      // analog pins in the editor's port list.
      EXPECT_EQ(PinEditor().Portliste().at(2)->PinCount(), 2);
      s.RowNamed("Karte # [0..31]").SetIntValue(7);
      // The rows are written back in the Cancel pass too, so that pass has real changes to
      // survive.
      for (int i = 0; i < s.RowCount(); ++i) s.RowAt(i).WriteBack();
      return answer;
    };
    if (c.ShowKonfigDialog() == mrOK) c.setKonfigData();
    // The dialog is local to this pass, so the card must not keep a pointer to it.
    c.KonfigDlg = nullptr;
    PinEditor().Clear();
    EXPECT_EQ(c.AIn().Mode, answer == mrOK ? 3 : 0);
    EXPECT_EQ(c.AIn().PinCount(), answer == mrOK ? 2 : 4);
    EXPECT_EQ(c.BaseAddress, answer == mrOK ? 7 : 0);
  }
  EXPECT_EQ(c.AIn().Pin(0).Min, -128.0L) << "mode 3 reads like the other differential modes";
  EXPECT_EQ(c.AIn().Pin(0).Max, 127.0L);
}

TEST_F(HygrosensUsbTest, EveryClassRegisteredWithTextsSettingsAndGoldenRecord) {
  struct Row {
    const char* cls;
    const char* name;
    const char* praefix;
    const char* bibo;
    int outputs, pins;
  };
  // The pin counts are sums over the ports: 8 outputs, 1 analog output, 8 inputs and 4 analog
  // inputs make 21 in the default mode 0.
  const Row rows[] = {
      {"THT_USB_8841", "OUT8-IN8-AD4-DA", "HSADDA-", "HYGROSENS\rOUT8-IN8-AD4-DA", 9, 21},
      {"THT_USB_32In32Out", "USB IN32-OUT32", "USB32-", "HYGROSENS\rIN32-OUT32", 32, 64},
      {"THT_USB_REL", "USB-Relaiskarte", "USBREL-", "HYGROSENS\rREL8HC-IN8-USB", 8, 16},
  };
  const auto classes = RegisteredInterfaceClasses();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.cls);
    auto it = std::find_if(classes.begin(), classes.end(), [&](const TInterfaceClassInfo& c) { return c.Name == row.cls; });
    ASSERT_NE(it, classes.end());
    EXPECT_EQ(it->LibraryFile, "Hygrosens.bib");
    std::unique_ptr<TIOInterface> d = FindInterfaceClass(row.cls)();
    EXPECT_EQ(d->Name, row.name);
    EXPECT_EQ(d->Praefix(), row.praefix);
    EXPECT_EQ(d->BiboName(), row.bibo);
    EXPECT_EQ(d->OutputCount, row.outputs);
    EXPECT_EQ(d->PinCount(), row.pins);
    d->BaseAddress = 0x1F;
    d->UpdatePorts();
    TMemIniFile ini(files::TempDir() + "hygrosens.ini");
    d->SaveSettings(ini, "HW");
    // The card number is stored as four hexadecimal digits, so 31 becomes 001F.
    EXPECT_EQ(ini.ReadString("HW", "Device", ""), "001F");
    std::unique_ptr<TIOInterface> back = FindInterfaceClass(row.cls)();
    back->LoadSettings(ini, "HW");
    EXPECT_EQ(back->BaseAddress, 0x1F);
    const ByteBuffer rec = RecordOf(*d);
    ExpectGoldenRecord(rec, std::string("hygrosens_") + row.cls + ".rec");
    TReader r(rec);
    back->readFromStream(r);
    EXPECT_EQ(RecordOf(*back), rec);
  }
  // A stored mode out of range refuses the record.
  THT_USB_8841 c;
  ByteBuffer rec = RecordOf(c);
  // The mode is the record's last value and takes two bytes. They are cut off and a 9 is appended,
  // while the modes run from 0 to 3; the rest of the record stays valid, so the mode alone causes
  // the refusal.
  rec.resize(rec.size() - 2);
  TWriter w(rec);
  w.Integer(9);
  TReader r(rec);
  THT_USB_8841 back;
  EXPECT_THROW(back.readFromStream(r), StreamError);
}
