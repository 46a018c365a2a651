// QUANCOM cards and USB modules through QLIB, WASCO PCI boards through named registers, on fake
// libraries: each family's edge cases as the rows of one table, their records and settings, and
// the machine without the libraries.
#include <gtest/gtest.h>

#include <functional>

#include "VendorFixture.h"
#include "core/Schaltung.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/BT_Hardware.h"
#include "hardware/DeviceDialogs.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "hardware/quancom/QLIB.h"
#include "hardware/quancom/io_Quancom.h"
#include "hardware/quancom/io_Quancom_USBREL8.h"
#include "hardware/wasco/DLL_wasco.h"
#include "hardware/wasco/IO_WASCO_PCI.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace {

using Calls = std::vector<std::string>;

// One row of an EdgeCases test. Name goes into SCOPED_TRACE, so a failure inside Check tells which
// row it came from. Check is a lambda holding the fixture by reference, so it must run within the
// test body. A failing ASSERT in it leaves just that lambda, and the rows after it still run.
struct TRow {
  const char* Name;
  std::function<void()> Check;
};

// Milliseconds of the fake clock one step of the interface takes (the clock moves 1 ms at every
// reading, so a step without a wait takes 1 ms).
double StepMs(TIOInterface& d) {
  const std::int64_t before = PerformanceCounter();
  d.MachEsJetzt();
  // The counter is in microseconds, hence the division by 1000. The second reading itself moves
  // the fake clock on, so a step without a wait measures 1.0; that is why the tests compare with
  // 2.0 for "no wait" and with 10.0 for a wait.
  return static_cast<double>(PerformanceCounter() - before) / 1000.0;
}

void SetAll(TIOInterface& d, int first, int count, bool high) {
  for (int i = first; i < first + count; ++i) d.SetOutputValue(i, high ? 5.0L : 0.0L);
}

// The settings dialog of a component of that class, answered by `show`; the dialog's result.
int RunDialog(TBTHardware& h, const std::function<int(ScriptedOptionsDialog&)>& show) {
  // `dlg` is declared before `forward`, so it is destroyed after it and outlives the forwarding
  // that refers to it. It is also gone when this function returns: a caller that wants the row
  // items must copy them out inside `show`.
  ScriptedOptionsDialog dlg;
  ScopedDeviceDialogs forward{dlg};
  dlg.OnShow = show;
  const int r = h.Eigenschaften();
  PinEditor().Clear();
  return r;
}

template <class T>
void ExpectRoundTrip(T& d, const std::string& golden) {
  // Two checks in one. The bytes must equal the stored golden record, and an object built afresh
  // from those bytes must write the same bytes again. Comparing records instead of members covers
  // whatever the writer stores without naming it; a member that is not written goes unnoticed
  // here.
  const ByteBuffer rec = RecordOf(d);
  ExpectGoldenRecord(rec, golden);
  T back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(RecordOf(back), rec) << golden;
}

// Finds a pin by name because its index depends on the chosen function. A missing name fails the
// test through ADD_FAILURE, since the fatal gtest macros cannot be used in a function that returns
// a value; the 0 just lets the test run on.
int OutputIndex(TIOInterface& d, const std::string& name) {
  for (int i = 0; i < d.OutputCount; ++i)
    if (d.GetOutputName(i) == name) return i;
  ADD_FAILURE() << "no output " << name;
  return 0;
}

// Looks the register up by name so that the tests don't depend on its place in the table. As in
// OutputIndex, an unknown name marks the test as failed and goes on with entry 0.
int RegisterIndex(const std::string& name) {
  const auto& names = TWascoFunctionPort::RegisterNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  ADD_FAILURE() << "no register " << name;
  return 0;
}

}  // namespace

// ---- QUANCOM cards ----------------------------------------------------------------------------

class QuancomTest : public VendorDeviceTest {
 protected:
  // The fake is installed under the name of the real library before LoadQLIB looks for it. Tests
  // that need a machine without QLIB use VendorDeviceTest directly and so skip this step.
  QuancomTest() {
    Install("fake_qlib", "QLIB32.dll");
    LoadQLIB();
  }
};

TEST_F(QuancomTest, EdgeCases) {
  const TRow rows[] = {
      {"the CardID row lists 256 card types, RESERVED from 114 on",
       [&] {
         auto h = TBTHardware::CreateForInterface("TQuancom_WriteDO");
         ASSERT_TRUE(h);
         std::vector<std::string> items, devices;
         RunDialog(*h, [&](ScriptedOptionsDialog& d) {
           items = d.RowNamed("CardID").Items();
           devices = d.RowNamed("DevNo").Items();
           return mrCancel;
         });
         // An ASSERT, because the checks below index up to entry 255 and would read past the end
         // of a shorter list.
         ASSERT_EQ(items.size(), 256u);
         EXPECT_EQ(items[0], "0 = PAR8DA");
         EXPECT_EQ(items[64], "64 = USBREL8");
         EXPECT_EQ(items[113], "113 = PCIEXPPROTO1");
         for (std::size_t n = 114; n < 256; ++n) EXPECT_EQ(items[n], std::to_string(n) + " = RESERVED");
         EXPECT_EQ(devices.size(), 16u);
         EXPECT_EQ(devices[15], "Device #15");
         EXPECT_TRUE(ui.Boxes.empty()) << "with the library the dialog warns of nothing";
       }},
      {"WriteDO8 with all pins high writes 255 once; every step still waits 10 ms",
       [&] {
         TQuancom_WriteDO d;
         d.QPort().Channel = 2;
         d.QPort().Mode = 3;
         d.SimStart();
         SetAll(d, 0, 8, true);
         // The outputs don't change between the three steps, so just the first has something to
         // write, while the wait belongs to each step whether it writes or not.
         for (int step = 0; step < 3; ++step) {
           const double ms = StepMs(d);
           EXPECT_GE(ms, 10.0) << "step " << step;
           EXPECT_LT(ms, 20.0) << "step " << step;
         }
         // The logged numbers are the fake's handle 7, channel 2, the pins as a bit mask (eight
         // high pins give 255) and mode 3.
         EXPECT_EQ(Lib().Calls("QAPIExtWriteDO"), Calls{"QAPIExtWriteDO8 7 2 255 3"});
         d.SimStop();
         EXPECT_EQ(Lib().Calls("QAPIExtCloseCard"), Calls{"QAPIExtCloseCard 7"});
       }},
      {"the first step of a run writes the outputs even when they are all low",
       [&] {
         TQuancom_WriteDO d;
         // Function 4 is the 64-line write. Pin 63 is the top bit of the mask, so the second write
         // shows 8000000000000000 in hexadecimal; a mask built in 32 bits would lose it.
         d.SetFunction(4);
         d.SimStart();
         d.MachEsJetzt();
         d.SetOutputValue(63, 5.0L);
         d.MachEsJetzt();
         EXPECT_EQ(Lib().Calls("QAPIExtWriteDO"),
                   (Calls{"QAPIExtWriteDO64 7 0 0 0", "QAPIExtWriteDO64 7 0 8000000000000000 0"}));
         d.SimStop();
       }},
      {"WriteDA writes when the nearest integer changes",
       [&] {
         TQuancom_WriteDA d;
         d.SimStart();
         // Traced: 2.4 rounds to 2 and is written, 2.3 is still 2, 2.5 rounds up to 3 and is
         // written, 2.6 and 3.49 are still 3, and -0.6 becomes -1 and is written. The comparison
         // is thus between rounded integers, not between pin values.
         for (Value v : {2.4L, 2.3L, 2.5L, 2.6L, 3.49L, -0.6L}) {
           d.SetOutputValue(0, v);
           d.MachEsJetzt();
         }
         EXPECT_EQ(Lib().Calls("QAPIExtWriteDA"),
                   (Calls{"QAPIExtWriteDA 7 0 2 0", "QAPIExtWriteDA 7 0 3 0", "QAPIExtWriteDA 7 0 -1 0"}));
         EXPECT_TRUE(Lib().Calls("QAPIExtLatchDA").empty());
         d.SimStop();
       }},
      {"WriteDA + LatchDA latches after every write, and a new run writes again",
       [&] {
         TQuancom_WriteDA d;
         d.SetFunction(1);
         d.SetOutputValue(0, 1.0L);
         // The pin keeps 1.0 through both runs. In each run the first step writes and latches and
         // the second does neither, as nothing changed. That the second run writes again shows
         // that the last written value is forgotten between runs.
         for (int run = 0; run < 2; ++run) {
           d.SimStart();
           d.MachEsJetzt();
           d.MachEsJetzt();
           d.SimStop();
         }
         EXPECT_EQ(Lib().Calls("QAPI").size(), 8u) << "open, write, latch, close in each run";
         EXPECT_EQ(Lib().Calls("QAPIExtLatchDA"), (Calls{"QAPIExtLatchDA 7", "QAPIExtLatchDA 7"}));
         EXPECT_EQ(Lib().Calls("QAPIExtWriteDA").size(), 2u);
       }},
      {"changing the function from ReadDI8 to ReadDI32 rebuilds 32 pins IN1..IN32",
       [&] {
         auto h = TBTHardware::CreateForInterface("TQuancom_ReadDI");
         ASSERT_TRUE(h);
         // The reference is taken before the dialog and used after it: changing the function
         // rebuilds the pins of this same object and does not replace it.
         TIOInterface& d = *h->Interface();
         EXPECT_EQ(d.InputPinCount(), 8);
         const int r = RunDialog(*h, [](ScriptedOptionsDialog& dlg) {
           EXPECT_EQ(dlg.RowNamed("Funktion").ItemIndex(), 1);
           dlg.RowNamed("Funktion").SetItemIndex(3);
           return mrOK;
         });
         EXPECT_EQ(r, mrOK);
         ASSERT_EQ(d.InputPinCount(), 32);
         EXPECT_EQ(d.GetInputName(0), "IN1");
         EXPECT_EQ(d.GetInputName(31), "IN32");
         EXPECT_EQ(d.GetInputDescription(31), "DIN32");
         // Bits 0 and 31 are set, so IN1 and IN32 must read 5.0 and IN2 0.0. The two ends of the
         // word catch a shifted or reversed bit order as well as a sign error at bit 31.
         Lib().Set("di", "0x80000001");
         d.SimStart();
         d.MachEsJetzt();
         EXPECT_EQ(Lib().Calls("QAPIExtReadDI"), Calls{"QAPIExtReadDI32 7 0 0"});
         EXPECT_EQ(d.GetInputValue(0), 5.0L);
         EXPECT_EQ(d.GetInputValue(1), 0.0L);
         EXPECT_EQ(d.GetInputValue(31), 5.0L);
         d.SimStop();
       }},
      {"a 64-line read sets IN1..IN32 from the call and leaves IN33..IN64 at 0",
       [&] {
         TQuancom_ReadDI d;
         d.SetFunction(4);
         ASSERT_EQ(d.InputPinCount(), 64);
         EXPECT_EQ(d.GetInputName(63), "IN64");
         // With every bit of the answer set, a pin from IN33 on that wrongly took one of these
         // bits again would show 5.0.
         Lib().Set("di", "0xFFFFFFFF");
         d.SimStart();
         d.MachEsJetzt();
         for (int i = 0; i < 64; ++i) EXPECT_EQ(d.GetInputValue(i), i < 32 ? 5.0L : 0.0L) << "IN" << i + 1;
         d.SimStop();
       }},
      {"ReadAD shows the conversion result",
       [&] {
         TQuancom_ReadAD d;
         d.CardId = 66;
         d.DevNo = 3;
         d.QPort().Channel = 4;
         // A negative answer shows that the result is taken as a signed number and reaches the pin
         // unscaled. It has to be set before the step, which does the reading.
         Lib().Set("ad", "-1234");
         d.SimStart();
         EXPECT_GE(StepMs(d), 10.0);
         EXPECT_EQ(d.GetInputValue(0), -1234.0L);
         EXPECT_EQ(Lib().Calls(), (Calls{"QAPIExtOpenCard 66 3", "QAPIExtReadAD 7 4 0"}));
         d.SimStop();
       }},
      {"a card that cannot be opened: the port does nothing, nothing is shown",
       [&] {
         // A handle of 0 stands for a failed open. The complete call log checked below then holds
         // the open alone: no write in the step, and no close at the end for a card that was not
         // opened.
         Lib().Set("handle", "0");
         TQuancom_WriteDO d;
         d.SimStart();
         SetAll(d, 0, 8, true);
         EXPECT_LT(StepMs(d), 2.0) << "no wait";
         d.SimStop();
         EXPECT_EQ(Lib().Calls(), Calls{"QAPIExtOpenCard 0 0"});
         EXPECT_TRUE(ui.Boxes.empty());
       }},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    // Reset goes before each row because rows change the fake's answers, such as "handle" or "di",
    // and a leftover answer would decide the next row. The boxes are cleared for the same reason.
    Lib().Reset();
    ui.Boxes.clear();
    row.Check();
  }
}

TEST_F(QuancomTest, RecordsAndSettings) {
  TQuancom_ReadDI di;
  // The five settings all get different values (64, 2, 5, 1 and 3), so a writer that swapped two
  // of them would no longer match the golden record. The records further down use limits instead:
  // card type 255, function 0 and device 15.
  di.CardId = 64;
  di.DevNo = 2;
  di.QPort().Channel = 5;
  di.QPort().Mode = 1;
  di.SetFunction(3);
  ExpectRoundTrip(di, "quancom_readdi.rec");
  TQuancom_ReadAD ad;
  ad.CardId = 255;
  ExpectRoundTrip(ad, "quancom_readad.rec");
  TQuancom_WriteDA da;
  da.SetFunction(1);
  ExpectRoundTrip(da, "quancom_writeda.rec");
  TQuancom_WriteDO out;
  out.SetFunction(0);
  out.DevNo = 15;
  ExpectRoundTrip(out, "quancom_writedo.rec");

  TMemIniFile ini(files::TempDir() + "quancom.ini");
  di.SaveSettings(ini, "HW");
  EXPECT_EQ(ini.ReadString("HW", "Device", ""), "0002");
  EXPECT_EQ(ini.ReadString("HW", "Name", ""), "QLIB - Read Digital Inputs");
  TQuancom_ReadDI back;
  back.LoadSettings(ini, "HW");
  EXPECT_EQ(back.DevNo, 2);
  // The setting is hexadecimal: "0010" means 16, one past the last device, 15. Read as decimal it
  // would be 10, a valid device, and the check below would fail. The 2 that stays comes from the
  // load before.
  ini.WriteString("HW", "Device", "0010");
  back.LoadSettings(ini, "HW");
  EXPECT_EQ(back.DevNo, 2) << "device 16 is not in the list: the project's number stays";

  // A record whose function, card type or channel lies outside the dialog's ranges is damage.
  for (int field = 0; field < 5; ++field) {
    ByteBuffer rec;
    TWriter w(rec);
    // The qualified call bypasses the class's own writer and stores the base part alone, so that
    // the five integers after it can be written by hand. Each pass puts one bad value in its place
    // and 0 in the other four, so the exception can be due to that field only.
    static_cast<TIOInterface&>(di).TIOInterface::writeToStream(w);
    const std::int32_t bad[5] = {256, 16, 5, 256, -1};
    for (int k = 0; k < 5; ++k) w.Integer(k == field ? bad[k] : 0);
    TQuancom_ReadDI victim;
    TReader r(rec);
    EXPECT_THROW(victim.readFromStream(r), StreamError) << "field " << field;
  }
}

// ---- QUANCOM USB modules ----------------------------------------------------------------------

TEST_F(QuancomTest, UsbModuleEdgeCases) {
  const TRow rows[] = {
      {"USBOPTO8LC opens card type 68, USBREL8LC 67, USBREL8 64, USBOPTO8 65",
       [&] {
         for (auto [type, id] : {std::pair{3, 68}, {1, 67}, {0, 64}, {2, 65}}) {
           TQuancom_USBREL8 u;
           u.SetType(type);
           u.BaseAddress = 1;
           // Drops the calls of the module before, so that the expected list holds one open. Its
           // last number is the base address, 1 here.
           Lib().Clear();
           u.SimStart();
           EXPECT_EQ(Lib().Calls("QAPIExtOpenCard"), Calls{"QAPIExtOpenCard " + std::to_string(id) + " 1"});
           u.SimStop();
         }
       }},
      {"the card row offers four modules only",
       [&] {
         LanguageIndex = 1;
         auto h = TBTHardware::CreateForInterface("TQuancom_USBREL8");
         ASSERT_TRUE(h);
         std::vector<std::string> cards, types;
         const int r = RunDialog(*h, [&](ScriptedOptionsDialog& d) {
           cards = d.RowNamed("Card").Items();
           types = d.RowNamed("Type").Items();
           d.RowNamed("Card").SetItemIndex(3);
           d.RowNamed("Type").SetItemIndex(2);
           return mrOK;
         });
         // LanguageIndex is global, so it is set back for the rows and tests that follow.
         LanguageIndex = 0;
         EXPECT_EQ(r, mrOK);
         EXPECT_EQ(cards, (Calls{"Card #0", "Card #1", "Card #2", "Card #3"}));
         EXPECT_EQ(types, (Calls{"USBREL8", "USBREL8LC", "USBOPTO8", "USBOPTO8LC"}));
         auto& u = static_cast<TQuancom_USBREL8&>(*h->Interface());
         EXPECT_EQ(u.BaseAddress, 3);
         EXPECT_EQ(u.ModuleType, 2);
         EXPECT_EQ(u.InputPinCount(), 8);
         EXPECT_EQ(u.GetInputName(7), "IN8");
       }},
      {"USBOPTO8 module 2 is stored as base address 0x0202 and read back as type 2, module 2",
       [&] {
         TQuancom_USBREL8 u;
         u.SetType(2);
         u.BaseAddress = 2;
         u.UpdatePorts();
         const ByteBuffer rec = RecordOf(u);
         EXPECT_EQ(u.BaseAddress, 2) << "the writer gives the address back";
         TReader peek(rec);
         // The record begins with a string, which has to be read past to reach the stored address.
         // That number packs type and module into one byte each: 2 * 256 + 2 = 0x0202.
         peek.String();
         EXPECT_EQ(peek.Integer(), 0x0202);
         TQuancom_USBREL8 back;
         TReader r(rec);
         back.readFromStream(r);
         EXPECT_EQ(back.ModuleType, 2);
         EXPECT_EQ(back.BaseAddress, 2);
         EXPECT_EQ(back.OutputCount, 0);
         ExpectRoundTrip(u, "quancom_usbrel8.rec");
       }},
      {"a relay module writes on change only and gets one write of 0 at run end",
       [&] {
         TQuancom_USBREL8 u;
         // Unlike TQuancom_WriteDO, this class starts a run as if 0 had already been written, so a
         // first step with all pins low makes no call.
         u.SimStart();
         EXPECT_LT(StepMs(u), 2.0) << "all low as last written: no write, no wait";
         u.SetOutputValue(0, 5.0L);
         u.SetOutputValue(7, 5.0L);
         EXPECT_GE(StepMs(u), 10.0);
         EXPECT_LT(StepMs(u), 2.0);
         // Pins 0 and 7 gave 1 + 128 = 129 above. Stopping writes 0 before it closes the card, as
         // the write still needs the handle, and it also sets the output pins back to low.
         u.SimStop();
         EXPECT_EQ(Lib().Calls(), (Calls{"QAPIExtOpenCard 64 0", "QAPIExtWriteDO8 7 0 129 0", "QAPIExtWriteDO8 7 0 0 0",
                                         "QAPIExtCloseCard 7"}));
         EXPECT_EQ(u.GetOutputValue(0), 0.0L);
       }},
      {"an opto module reads its eight inputs every step",
       [&] {
         TQuancom_USBREL8 u;
         u.SetType(3);
         // 0x181 has bits 0, 7 and 8 set. Bits 0 and 7 make IN1 and IN8 high; bit 8 lies beyond
         // the eight inputs and must be ignored.
         Lib().Set("di", "0x181");
         u.SimStart();
         EXPECT_GE(StepMs(u), 10.0);
         EXPECT_EQ(u.GetInputValue(0), 5.0L);
         EXPECT_EQ(u.GetInputValue(6), 0.0L);
         EXPECT_EQ(u.GetInputValue(7), 5.0L);
         u.SimStop();
         EXPECT_TRUE(Lib().Calls("QAPIExtWriteDO8").empty()) << "an opto module is never written";
       }},
      {"module and type outside the lists: records refused, settings keep the module",
       [&] {
         TQuancom_USBREL8 u;
         u.BaseAddress = 1;
         TMemIniFile ini(files::TempDir() + "usbrel8.ini");
         u.SaveSettings(ini, "HW");
         EXPECT_EQ(ini.ReadString("HW", "Device", ""), "0001");
         ini.WriteString("HW", "Device", "0004");
         u.LoadSettings(ini, "HW");
         EXPECT_EQ(u.BaseAddress, 1);
         // Both lists have the four entries 0 to 3. Each value puts 4, the first number outside
         // them, into one byte and a valid 0 into the other, so both bytes are checked separately.
         for (std::uint16_t stored : {0x0004, 0x0400}) {
           u.BaseAddress = stored;
           ByteBuffer rec;
           TWriter w(rec);
           // The base writer stores BaseAddress as it is, without the packing done by the module's
           // own writer, which is how the bad number gets into the record.
           u.TIOInterface::writeToStream(w);
           TQuancom_USBREL8 victim;
           TReader r(rec);
           EXPECT_THROW(victim.readFromStream(r), StreamError) << stored;
         }
       }},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    Lib().Reset();
    ui.Boxes.clear();
    row.Check();
  }
}

// ---- WASCO ------------------------------------------------------------------------------------

class WascoTest : public VendorDeviceTest {
 protected:
  WascoTest() {
    Install("fake_wasco", "Wasco.dll");
    LoadWascoDLL();
  }
  // Goes by name because the clock follows the data pins: it is output 8 beside eight of them and
  // output 16 beside sixteen.
  void Clock(TWasco& w, bool high) { w.SetOutputValue(OutputIndex(w, "Clock"), high ? 5.0L : 0.0L); }
};

TEST_F(WascoTest, EdgeCases) {
  const TRow rows[] = {
      {"a clock that stays high transfers nothing; each fall transfers once",
       [&] {
         TWasco w;
         w.BaseAddress = 1;
         w.UpdatePorts();
         // High before the run starts; a low clock would already cause a transfer in the first
         // step, as the next row shows. In the loop the level falls at the fourth and the eighth
         // step, which gives the two reads expected.
         Clock(w, true);
         w.SimStart();
         for (bool level : {true, true, true, false, false, true, true, false})
           Clock(w, level), w.MachEsJetzt();
         EXPECT_EQ(Lib().Calls("wasco_inport"), (Calls{"wasco_inportB 85 0", "wasco_inportB 85 0"}))
             << "OPTO_IN_A after construction";
         w.SimStop();
       }},
      {"a clock low in the first step transfers in that step",
       [&] {
         TWasco w;
         w.BaseAddress = 1;
         w.UpdatePorts();
         // The ninth bit of 0x1A5 does not belong to a byte transfer. The data pins must show
         // 0xA5, and the clock pin must not pick that bit up. The second step finds the clock
         // still low, which is no new fall, and reads nothing.
         Lib().Set("in", "0x1A5");
         w.SimStart();
         w.MachEsJetzt();
         EXPECT_EQ(Lib().Calls("wasco_inport"), Calls{"wasco_inportB 85 0"});
         EXPECT_EQ(w.Port->PinsToWord() & 0xFF, 0xA5);
         EXPECT_FALSE(w.Port->Clock().GetDigital()) << "the clock pin stays the circuit's";
         w.MachEsJetzt();
         EXPECT_EQ(Lib().Calls("wasco_inport").size(), 1u);
         w.SimStop();
       }},
      {"Write Port (BYTE) on PIO1_CTRL writes pins WB0..WB7 to offset 0x03",
       [&] {
         TWasco w;
         w.BaseAddress = 1;
         w.UpdatePorts();
         w.Port->SetFunction(3);
         w.Port->RegisterIndex = static_cast<std::uint8_t>(RegisterIndex("PIO1_CTRL"));
         // Function and register are set first and the pins rebuilt afterwards, because the number
         // of pins follows from the function: eight data pins and the clock make nine.
         w.BuildPinList();
         ASSERT_EQ(w.OutputCount, 9);
         // 0xA5 is 1010 0101 in binary, so WB0, WB2, WB5 and WB7 go high and the call carries 165.
         // The clock is left low, so the first step transfers.
         for (int b = 0; b < 8; ++b) w.SetOutputValue(OutputIndex(w, "WB" + std::to_string(b)), (0xA5 >> b) & 1 ? 5.0L : 0.0L);
         w.SimStart();
         w.MachEsJetzt();
         EXPECT_EQ(Lib().Calls(), (Calls{"wasco_getBoardInfo 1", "wasco_openBoard WASCO 1", "wasco_outportB 85 3 165"}));
         w.SimStop();
       }},
      {"word and double word transfers take 16 and 32 pins",
       [&] {
         TWasco w;
         w.BaseAddress = 1;
         w.UpdatePorts();
         w.Port->SetFunction(5);
         w.Port->RegisterIndex = static_cast<std::uint8_t>(RegisterIndex("TTL_OUT_E_32"));
         w.BuildPinList();
         ASSERT_EQ(w.OutputCount, 33);
         // WB31 and WB0 give 2147483648 + 1 = 2147483649, which shows that the value is passed as
         // unsigned. Offset 112 in the call is 0x70.
         w.SetOutputValue(OutputIndex(w, "WB31"), 5.0L);
         w.SetOutputValue(OutputIndex(w, "WB0"), 5.0L);
         w.SimStart();
         w.MachEsJetzt();
         EXPECT_EQ(Lib().Calls("wasco_outport"), Calls{"wasco_outportD 85 112 2147483649"});
         w.SimStop();
         w.Port->SetFunction(1);
         w.BuildPinList();
         EXPECT_EQ(w.InputPinCount(), 16);
         Lib().Set("in", "0x8001");
         w.SimStart();
         w.MachEsJetzt();
         EXPECT_EQ(w.GetInputValue(15), 5.0L);
         EXPECT_EQ(w.GetInputValue(14), 0.0L);
         w.SimStop();
       }},
      {"registers sharing an offset reach the same one",
       [&] {
         for (auto [a, b, offset] : {std::tuple{"OPTO_INT_CTRL", "OPT1_INT_RESET", 0x21}, {"AD_ADSTAT", "AD_STARTCH", 0x06}}) {
           for (const char* name : {a, b}) {
             TWasco w;
             w.BaseAddress = 1;
             w.UpdatePorts();
             w.Port->RegisterIndex = static_cast<std::uint8_t>(RegisterIndex(name));
             Lib().Clear();
             w.SimStart();
             w.MachEsJetzt();
             EXPECT_EQ(Lib().Calls("wasco_inport"), Calls{"wasco_inportB 85 " + std::to_string(offset)}) << name;
             w.SimStop();
           }
         }
         // An index outside the 129 entries gives offset 0 and no error. As 0 is also a real
         // offset, that of OPTO_IN_A, the result does not tell whether the index was valid.
         EXPECT_EQ(TWascoFunctionPort::RegisterOffset(-1), 0u);
         EXPECT_EQ(TWascoFunctionPort::RegisterOffset(129), 0u);
         EXPECT_EQ(TWascoFunctionPort::RegisterOffset(128), 0xC0u) << "DIGIN_RESET_32, the last";
       }},
      {"board 60000 from a record and from the settings: refused with one message, no call",
       [&] {
         TWasco a;
         a.BaseAddress = 60000;
         const ByteBuffer rec = RecordOf(a);
         TWasco fromRecord;
         TReader r(rec);
         fromRecord.readFromStream(r);
         TWasco fromSettings;
         TMemIniFile ini(files::TempDir() + "wasco.ini");
         // The setting is hexadecimal, and EA60 is 60000. Loading a record or settings accepts the
         // number as it stands; the refusal comes when the run starts.
         ini.WriteString("HW", "Basisadresse", "EA60");
         fromSettings.LoadSettings(ini, "HW");
         for (TWasco* w : {&fromRecord, &fromSettings}) {
           EXPECT_EQ(w->BaseAddress, 60000);
           ui.Boxes.clear();
           Lib().Clear();
           Clock(*w, true);
           w->SimStart();
           // Starting from a high clock, these levels contain two falls, so an opened board would
           // be read twice. The empty call log and the single box show that the steps neither
           // reach the library nor repeat the message.
           for (bool level : {false, true, false}) Clock(*w, level), w->MachEsJetzt();
           w->SimStop();
           ASSERT_EQ(ui.Boxes.size(), 1u);
           EXPECT_NE(ui.Boxes[0].Text.find("60000"), std::string::npos);
           EXPECT_TRUE(Lib().Calls().empty());
         }
       }},
      {"the board list ends at the first board missing, and at the handle table's end",
       [&] {
         TWasco w;
         Lib().Set("boards", "2");
         Lib().Set("name2", "WASCO OPTOIO");
         EXPECT_EQ(w.BoardItems(), (Calls{"Kein", "WASCO 1", "WASCO OPTOIO"}));
         // With "endless" the fake reports a board for every number asked, so only the limit
         // kWascoBoards ends the search. The limit counts the "Kein" entry too.
         Lib().Set("endless", "1");
         EXPECT_EQ(w.BoardItems().size(), static_cast<std::size_t>(kWascoBoards));
         // The name comes back without a terminating zero. The text must then stop at the size of
         // the structure, not run on into the memory behind it.
         Lib().Set("unterminated", "1");
         EXPECT_EQ(w.BoardItems()[1], std::string(sizeof(TWascoBoardInfo), 'A'));
       }},
      {"the dialog chooses board, function and register",
       [&] {
         auto h = TBTHardware::CreateForInterface("TWasco");
         ASSERT_TRUE(h);
         Lib().Set("boards", "3");
         std::vector<std::string> boards, ports;
         const int r = RunDialog(*h, [&](ScriptedOptionsDialog& d) {
           boards = d.RowNamed("Board").Items();
           ports = d.RowNamed("Port").Items();
           EXPECT_EQ(d.RowNamed("Port").ItemIndex(), 15);
           // "Kein" takes entry 0, so the index in the list is the board number and ends up in
           // BaseAddress unchanged. Function 4 is the word write, which gives 16 data pins and the
           // clock as output 16.
           d.RowNamed("Board").SetItemIndex(2);
           d.RowNamed("Funktion").SetItemIndex(4);
           d.RowNamed("Port").SetItemIndex(RegisterIndex("TTL_OUT_16"));
           return mrOK;
         });
         EXPECT_EQ(r, mrOK);
         EXPECT_EQ(boards.size(), 4u);
         ASSERT_EQ(ports.size(), 129u);
         EXPECT_EQ(ports[15], "OPTO_IN_A");
         auto& w = static_cast<TWasco&>(*h->Interface());
         EXPECT_EQ(w.BaseAddress, 2);
         EXPECT_EQ(w.Port->Function, 4);
         EXPECT_EQ(w.OutputCount, 17);
         EXPECT_EQ(w.GetOutputName(16), "Clock");
         EXPECT_EQ(TWascoFunctionPort::RegisterOffset(w.Port->RegisterIndex), 0x60u);
         ExpectRoundTrip(w, "wasco_pci.rec");
       }},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    Lib().Reset();
    ui.Boxes.clear();
    row.Check();
  }
}

TEST_F(WascoTest, RecordsOutsideTheTablesAreRefused) {
  TWasco w;
  // Valid are functions 0 to 5 and registers 0 to 128. Each pair breaks one limit by one and keeps
  // the other number valid, so both ends of both ranges are tried.
  for (auto [f, reg] : {std::pair{6, 0}, {-1, 0}, {0, 129}, {0, -1}}) {
    ByteBuffer rec;
    TWriter wr(rec);
    w.TIOInterface::writeToStream(wr);
    wr.Integer(f);
    wr.Integer(reg);
    TWasco victim;
    TReader r(rec);
    EXPECT_THROW(victim.readFromStream(r), StreamError) << f << " " << reg;
  }
}

// ---- without the libraries --------------------------------------------------------------------

TEST_F(VendorDeviceTest, WithoutTheLibrariesEachWarnsAndTheOthersStep) {
  struct TMissing {
    const char* Class;
    const char* Caption;
  };
  const TMissing rows[] = {{"TQuancom_ReadDI", "QLIB"},  {"TQuancom_ReadAD", "QLIB"},         {"TQuancom_WriteDA", "QLIB"},
                           {"TQuancom_WriteDO", "QLIB"}, {"TQuancom_USBREL8", "Quancom"}, {"TWasco", "Wasco"}};
  const std::string box = std::string() + ": " + DriverMissingText();
  for (const TMissing& row : rows) {
    SCOPED_TRACE(row.Class);
    TPlatine board;
    auto made = TBTHardware::CreateForInterface(row.Class);
    ASSERT_TRUE(made);
    EXPECT_TRUE(ui.Boxes.empty()) << "placing shows nothing";
    // The board takes over the component here and `made` is empty afterwards, so the rest of the
    // row works through the returned reference.
    TBTHardware& h = static_cast<TBTHardware&>(board.AddBauteil(std::move(made)));
    int shown = 0;
    RunDialog(h, [&](ScriptedOptionsDialog&) {
      ++shown;
      return mrCancel;
    });
    EXPECT_EQ(shown, 1) << "the dialog still opens";
    EXPECT_EQ(Boxes(), Calls{row.Caption + box});
    // Opening the dialog and starting a run each give their own warning. Without clearing in
    // between, the check after the run would count the dialog's box as well.
    ui.Boxes.clear();
    // The probe counts its steps, which shows that a component lacking its library does not hold
    // up the rest of the board.
    THwProbe& probe = Place<THwProbe>(board, 1000, 1000);
    board.SimStart();
    for (int i = 0; i < 3; ++i) board.Step();
    board.SimStop();
    EXPECT_EQ(Boxes(), Calls{row.Caption + box}) << "one warning at the start";
    EXPECT_GE(probe.Steps, 3) << "the other components step";
    ui.Boxes.clear();
  }
  EXPECT_FALSE(QlibBinding().Loaded());
  EXPECT_FALSE(WascoBinding().Loaded());
}

TEST_F(VendorDeviceTest, AQlibLackingTheFunctionsEntryIsMissingAndNothingIsCalled) {
  Install("fake_qlib_noreaddi32", "QLIB32.dll");
  TQuancom_ReadDI d;
  d.SetFunction(3);
  // The start of the run is where the missing entry is noticed, before a card is opened, which is
  // why the call log stays empty. The two steps after it must not add a second box.
  d.SimStart();
  for (int i = 0; i < 2; ++i) d.MachEsJetzt();
  d.SimStop();
  ASSERT_EQ(ui.Boxes.size(), 1u);
  EXPECT_EQ(ui.Boxes[0].Caption, "QLIB");
  EXPECT_NE(ui.Boxes[0].Text.find("QAPIExtReadDI32"), std::string::npos);
  EXPECT_TRUE(Lib().Calls().empty());
  ui.Boxes.clear();
  // Same object and same library: an entry counts as missing only for the function that needs it,
  // so changing the function is enough to make the port work again.
  d.SetFunction(1);  // ReadDI8 is there
  d.SimStart();
  d.MachEsJetzt();
  d.SimStop();
  EXPECT_TRUE(ui.Boxes.empty());
  EXPECT_EQ(Lib().Calls(), (Calls{"QAPIExtOpenCard 0 0", "QAPIExtReadDI8 7 0 0", "QAPIExtCloseCard 7"}));
}
