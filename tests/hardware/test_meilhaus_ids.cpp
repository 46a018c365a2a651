// Meilhaus boards through the IDS driver on the fake driver: device and subdevice lists, the
// option rows each subdevice kind shows, channel configuration, transfers (one list of at most
// 32 entries a call, or a call per channel), the counter's edges, and the record.
#include <gtest/gtest.h>

#include <functional>

#include "MeilhausFixture.h"
#include "SerialFixture.h"
#include "hardware/meilhaus/MeilhausApi.h"
#include "hardware/meilhaus/io_Meilhaus_IDS.h"

using namespace meids;

namespace {

// Drives TIDSInterface against a fake meIDSmain.dll whose answers are text entries, and judges it
// by the calls that driver has recorded. Present fills in one device with one subdevice, Choose
// makes the interface build its pins from them, and a case then goes through dialog, SimStart and
// MachEsJetzt as far as it needs them. The main test runs a table of closures on a single loaded
// driver, so a case begins by resetting the fake's entries. Two further tests take the driver away
// and check the stored record.
std::string Hex(MeInt v) {
  char b[16];
  // The text is decimal in spite of the function's name: caps 0x14 reaches the fake driver as
  // "20".
  std::snprintf(b, sizeof b, "%d", v);
  return b;
}

// One subdevice 0 of device 0 as the fake driver presents it.
void Present(FakeVendorLib& lib, MeInt type, int channels, MeInt caps = 0, MeInt subtype = 0) {
  // Reset comes first because the cases share one fake driver: an entry such as info4 or read.39
  // left by one case would change the next.
  lib.Reset();
  lib.Set("devices", "1");
  lib.Set("name.0", "ME-4680");
  lib.Set("subdevices.0", "1");
  lib.Set("type.0.0", Hex(type));
  lib.Set("subtype.0.0", Hex(subtype));
  lib.Set("channels.0.0", std::to_string(channels));
  lib.Set("caps.0.0", Hex(caps));
  lib.Set("ranges.0.0", "4");
  // A range entry holds unit, lower end, upper end and highest raw value, so raw 0 to 65535 spans
  // -10 to 10 V here. The last number of the key is the index of the range in the pin dialog's
  // row.
  lib.Set("range.0.0.0", Hex(kUnitVolt) + " -10 10 65535");
  lib.Set("range.0.0.1", Hex(kUnitVolt) + " 0 10 65535");
  lib.Set("range.0.0.2", Hex(kUnitVolt) + " -2.5 2.5 65535");
  lib.Set("range.0.0.3", Hex(kUnitAmpere) + " 0 0.02 65535");
}

// The interface on device 0, subdevice 0, as the dialog's change handler leaves it.
void Choose(TIDSInterface& ids) {
  // DeviceIndex counts from 1, as 0 is the NONE entry, while SubdeviceIndex counts from 0; the
  // driver calls name this pair as "0 0". Both must be set before SubdeviceChanged, which works
  // from them.
  ids.DeviceIndex = 1;
  ids.SubdeviceIndex = 0;
  ids.SubdeviceChanged();
  PinEditor().Clear();
}

}  // namespace

TEST_F(MeilhausTest, IdsEdgeCases) {
  ASSERT_TRUE(LoadMeIDS());
  FakeVendorLib lib = Fake("meIDSmain.dll");
  EXPECT_EQ(lib.Calls("meOpen"), Calls{"meOpen 0"}) << "opened once right after binding";
  struct Case {
    const char* what;
    std::function<void()> run;
  };
  // The closures hold lib by reference and run in the order listed, on the one driver loaded
  // above.
  const Case cases[] = {
      {"a driver without devices lists only NONE and transfers nothing",
       [&] {
         lib.Reset();
         TIDSInterface ids;
         ScriptedOptionsDialog dlg;
         ids.KonfigDlg = &dlg;
         ids.getKonfigData();
         EXPECT_EQ(dlg.RowAt(0).Items(), std::vector<std::string>{"NONE"});
         EXPECT_EQ(dlg.Caption(), "Meilhaus IDS");
         // The dialog is declared after the interface and so is destroyed first; the pointer to it
         // must be gone by then.
         ids.KonfigDlg = nullptr;
         ids.SimStart();
         ids.MachEsJetzt();
         // Without a trailing space the name also matches meIOSingleConfig, so this rules out
         // configuration as well as transfers.
         EXPECT_TRUE(lib.Calls("meIOSingle").empty());
       }},
      {"16-line groups: Dir0 governs pins 0-15, Dir1 pins 16-31",
       [&] {
         // 32 channels in groups of 16 make two groups, hence two direction rows and a hidden
         // third.
         Present(lib, kTypeDIO, 32, 0x04);
         TIDSInterface ids;
         Choose(ids);
         ScriptedOptionsDialog dlg;
         ids.KonfigDlg = &dlg;
         ids.getKonfigData();
         EXPECT_EQ(dlg.RowAt(1).Items(), std::vector<std::string>{"SUBDEVICE 0: DIGITAL I/O; CHANNELS: 32"});
         EXPECT_EQ(dlg.Caption(), "IDS DEVICE 0: ME-4680");
         EXPECT_TRUE(dlg.RowAt(3).Visible());
         EXPECT_EQ(dlg.RowAt(3).Name(), "DIR  0..15");
         EXPECT_TRUE(dlg.RowAt(4).Visible());
         EXPECT_EQ(dlg.RowAt(4).Name(), "DIR 16..31");
         EXPECT_FALSE(dlg.RowAt(5).Visible());
         EXPECT_FALSE(dlg.RowAt(2).Visible()) << "no driver mode without caps 0x10";
         dlg.RowAt(4).SetItemIndex(1);
         Ok(dlg);
         ids.setKonfigData();
         ids.KonfigDlg = nullptr;
         for (int i = 0; i < 32; ++i) EXPECT_EQ(ids.IdsPort().Pin(i).Direction, i < 16 ? 0 : 1) << i;
         // Clear forgets the recorded calls only; the entries made with Set stay, unlike after
         // Reset.
         lib.Clear();
         ids.SimStart();
         const Calls cfg = lib.Calls("meIOSingleConfig");
         // One call is made per pin, but it names the pin's group and not the pin: pin 31 gives 31
         // / 16 = 1. 0xD0001 goes out for an input and 0xD0002 for an output.
         ASSERT_EQ(cfg.size(), 32u);
         EXPECT_EQ(cfg[0], "meIOSingleConfig 0 0 0 0xD0001 0x0 0x0 0x0 0 0");
         EXPECT_EQ(cfg[31], "meIOSingleConfig 0 0 1 0xD0002 0x0 0x0 0x0 0 0");
         // Output values are numbered over the output pins alone. Pins 0 to 15 are inputs, so
         // index 0 is pin 16.
         ids.SetOutputValue(0, 5.0L);  // pin 16
         lib.Set("read.3", "1");
         ids.MachEsJetzt();
         // The space after the name keeps the meIOSingleConfig calls out of the list.
         const Calls t = lib.Calls("meIOSingle ");
         ASSERT_EQ(t.size(), 1u);
         EXPECT_NE(t[0].find(" 15/R/0 16/W/1 17/W/0"), std::string::npos) << t[0];
         EXPECT_EQ(ids.GetInputValue(3), 5.0L) << "line 3 reads high";
       }},
      {"during a run and in a compiled program neither the card, the subdevice nor a group's direction is "
       "offered, and the pins stay; between runs they are",
       [&] {
         Present(lib, kTypeDIO, 32, 0x04 | 0x10);
         // State 0 is between runs, 1 during a run, 2 a compiled program.
         for (int state = 0; state < 3; ++state) {
           TIDSInterface ids;
           Choose(ids);
           ScriptedOptionsDialog dlg;
           ids.SimRunning = state == 1;
           ids.CompiledMode = state == 2;
           ids.KonfigDlg = &dlg;
           ids.getKonfigData();
           for (int row : {0, 1, 3, 4}) EXPECT_EQ(dlg.RowAt(row).Visible(), state == 0) << state << " row " << row;
           // The dialog is still confirmed with its rows hidden: taking over the data must not
           // rebuild or lose the pins.
           Ok(dlg);
           ids.setKonfigData();
           ids.KonfigDlg = nullptr;
           EXPECT_EQ(ids.IdsPort().PinCount(), 32) << state;
         }
       }},
      {"8-line groups with 12 pins show Dir0 and Dir1 only",
       [&] {
         // 12 pins in groups of 8 need two groups, the second only half used. Its row still names
         // the full group, 8..15.
         Present(lib, kTypeDIO, 12, 0x02 | 0x08);
         TIDSInterface ids;
         Choose(ids);
         ScriptedOptionsDialog dlg;
         ids.KonfigDlg = &dlg;
         ids.getKonfigData();
         EXPECT_EQ(dlg.RowAt(3).Name(), "DIR  0..7");
         EXPECT_EQ(dlg.RowAt(4).Name(), "DIR  8..15");
         EXPECT_TRUE(dlg.RowAt(4).Visible());
         EXPECT_FALSE(dlg.RowAt(5).Visible());
         ids.KonfigDlg = nullptr;
       }},
      {"a line whose direction is chosen one by one: its only edit, the direction, is there between runs and "
       "moves the line; during a run and in a compiled program the change button is off and the line stays",
       [&] {
         Present(lib, kTypeDIO, 8, 0x01);
         for (int state = 0; state < 3; ++state) {
           TIDSInterface ids;
           Choose(ids);
           ScriptedOptionsDialog dlg;
           ids.SimRunning = state == 1;
           ids.CompiledMode = state == 2;
           ids.KonfigDlg = &dlg;
           ids.getKonfigData();
           std::vector<std::string> rows;
           // The callback acts as the user once the pin dialog opens: it notes the rows, picks
           // direction 1 and confirms. It refers to this round's rows vector, so it is installed
           // anew in each round.
           shared.OnShow = [&](ScriptedOptionsDialog& d) {
             for (int i = 0; i < d.RowCount(); ++i) rows.push_back(d.RowAt(i).Name());
             d.RowNamed("Richtung").SetItemIndex(1);
             Ok(d);
             return static_cast<int>(mrOK);
           };
           PinEditor().PinSelected(2);
           ASSERT_EQ(PinEditor().CurrentPin, &ids.IdsPort().Pin(2));
           EXPECT_EQ(PinEditor().ChangeEnabled(), state == 0) << state;
           PinEditor().EditPin();
           // With the change button off EditPin opens no dialog, so the callback does not run and
           // rows stays empty.
           EXPECT_EQ(rows, state == 0 ? std::vector<std::string>{"Richtung"} : std::vector<std::string>{}) << state;
           EXPECT_EQ(ids.IdsPort().Pin(2).Direction, state == 0 ? 1 : 0) << state;
           ids.KonfigDlg = nullptr;
           PinEditor().Clear();
         }
       }},
      {"an upper-half analog pin has no mode row; a lower-half differential one on range 1 is configured and "
       "stored with 0; range texts read -10.00V ... 10.00V",
       [&] {
         // Of 4 channels, 0 and 1 are the lower half and 2 and 3 the upper; pins 3 and 0 stand for
         // the two.
         Present(lib, kTypeAI, 4);
         TIDSInterface ids;
         Choose(ids);
         std::vector<std::string> rows;
         std::vector<std::string> ranges;
         shared.OnShow = [&](ScriptedOptionsDialog& d) {
           rows.clear();
           for (int i = 0; i < d.RowCount(); ++i) rows.push_back(d.RowAt(i).Name());
           ranges = d.RowAt(0).Items();
           d.RowAt(0).SetItemIndex(1);
           // The same callback serves both pins, and pin 3 has no second row to set.
           if (d.RowCount() > 1) d.RowAt(1).SetItemIndex(1);
           return static_cast<int>(mrOK);
         };
         PinEditor().CurrentPin = &ids.IdsPort().Pin(3);
         ids.EditPin(PinEditor());
         EXPECT_EQ(rows, std::vector<std::string>{"Bereich"}) << "upper half: range only";
         EXPECT_EQ(ranges, (std::vector<std::string>{"-10.00V ... 10.00V", "0.00V ... 10.00V", "-2.50V ... 2.50V",
                                                     "0.00A ... 0.02A"}));
         PinEditor().CurrentPin = &ids.IdsPort().Pin(0);
         ids.EditPin(PinEditor());
         EXPECT_EQ(rows, (std::vector<std::string>{"Bereich", "Modus"}));
         EXPECT_EQ(ids.IdsPort().Pin(0).Params[9], 1);
         EXPECT_EQ(ids.IdsPort().Pin(0).Option1, 1);
         PinEditor().Clear();
         lib.Clear();
         ids.SimStart();
         const Calls cfg = lib.Calls("meIOSingleConfig");
         ASSERT_EQ(cfg.size(), 4u);
         // Range 1 was chosen for both pins. Pin 0 is differential (0x50002) and goes out with
         // range 0x0, while the single-ended pin 3 (0x50001) keeps its 0x1.
         EXPECT_EQ(cfg[0], "meIOSingleConfig 0 0 0 0x0 0x50002 0x70001 0x80001 0 0");
         EXPECT_EQ(cfg[3], "meIOSingleConfig 0 0 3 0x1 0x50001 0x70001 0x80001 0 0") << "upper half stays single ended";
         const ByteBuffer rec = RecordOf(ids);
         TIDSInterface back;
         TReader r(rec);
         back.readFromStream(r);
         // Before saving, Params[9] held the chosen 1; the record carries the 0 that was also sent
         // to the driver.
         EXPECT_EQ(back.IdsPort().Pin(0).Params[9], 0);
         EXPECT_EQ(back.IdsPort().Pin(0).Params[5], 65535) << "scale value of the range";
         EXPECT_EQ(RecordOf(back), rec);
       }},
      {"a counter always has CW, CR, /LOAD, /RESET; /RESET falling resets and writes 65535, /LOAD falling writes "
       "CW, a rising edge only records; CR is read in steps without an edge",
       [&] {
         // The channel count of 3 has no effect on the pins: a counter gets its four fixed ones.
         Present(lib, kTypeCounter, 3, 0x08 | 0x02, kSubtype8254);
         TIDSInterface ids;
         Choose(ids);
         std::vector<std::string> names;
         for (auto& p : ids.IdsPort().Pins) names.push_back(p->Name);
         EXPECT_EQ(names, (std::vector<std::string>{"CW", "CR", "|LD", "|RST"}));
         ScriptedOptionsDialog dlg;
         ids.KonfigDlg = &dlg;
         ids.getKonfigData();
         EXPECT_EQ(dlg.RowAt(8).Items(), (std::vector<std::string>{"EXTERNAL", "INTERNAL 1MHz"}))
             << "only the sources the counter supports";
         EXPECT_TRUE(dlg.RowAt(7).Visible());
         // Mode index 3 appears as 0xE0004 in the configuration call below, and the second clock
         // entry as 0x40002.
         dlg.RowAt(7).SetItemIndex(3);
         dlg.RowAt(8).SetItemIndex(1);
         Ok(dlg);
         ids.setKonfigData();
         ids.KonfigDlg = nullptr;
         EXPECT_EQ(ids.ClockCode, kClock1MHz);
         lib.Clear();
         ids.SimStart();
         // The four pins belong to one counter, so there is a single call for channel 0.
         EXPECT_EQ(lib.Calls("meIOSingleConfig"), Calls{"meIOSingleConfig 0 0 0 0xE0004 0x40002 0x70001 0x0 0 0"});
         // Component inputs: CW 0, |LD 1, |RST 2.
         lib.Set("read.0", "1234");
         lib.Clear();
         // CW is only held until /LOAD falls; the 300.4 reaches the driver further down as the
         // whole number 300.
         ids.SetOutputValue(0, 300.4L);
         ids.MachEsJetzt();
         // No control input has changed, so the step does nothing but read CR.
         EXPECT_EQ(lib.Calls(), Calls{"meIOSingle 1 0/R/0"});
         EXPECT_EQ(ids.GetInputValue(0), 1234.0L);
         lib.Clear();
         ids.SetOutputValue(2, 5.0L);
         ids.MachEsJetzt();
         EXPECT_EQ(lib.Calls(), Calls{}) << "a rising /RESET only records its level";
         ids.SetOutputValue(2, 0.0L);
         ids.MachEsJetzt();
         // The step with the edge resets before it writes, and does not read CR. In the other
         // order the reset would come after the start value.
         EXPECT_EQ(lib.Calls(), (Calls{"meIOResetSubdevice 0 0 0", "meIOSingle 1 0/W/65535"}));
         lib.Clear();
         ids.SetOutputValue(1, 5.0L);
         ids.MachEsJetzt();
         ids.SetOutputValue(1, 0.0L);
         ids.MachEsJetzt();
         // The list covers both steps since Clear: the rising one adds no call, the falling one
         // adds the write.
         EXPECT_EQ(lib.Calls(), Calls{"meIOSingle 1 0/W/300"});
       }},
      {"an unsupported subdevice gets nc pins and SUBDEVICE n; NOT SUPPORTED, is read as analog and not configured",
       [&] {
         Present(lib, 0x180099, 3);
         TIDSInterface ids;
         Choose(ids);
         EXPECT_EQ(ids.IdsPort().Name, "SUBDEVICE 0; NOT SUPPORTED");
         EXPECT_EQ(ids.IdsPort().Pin(2).Name, "nc2");
         lib.Clear();
         ids.SimStart();
         EXPECT_TRUE(lib.Calls("meIOSingleConfig").empty());
         ids.MachEsJetzt();
         // The first number is the count of entries, then come channel, direction and value, so
         // all three nc pins are read in one call.
         EXPECT_EQ(lib.Calls("meIOSingle "), Calls{"meIOSingle 3 0/R/0 1/R/0 2/R/0"});
       }},
      {"40 channels in one-transfer mode move in calls of at most 32 entries",
       [&] {
         Present(lib, kTypeAI, 40);
         // Channel 39 falls into the second call, as its entry 7, so this value checks that
         // results of later calls reach the right pins.
         lib.Set("read.39", "65535");
         TIDSInterface ids;
         Choose(ids);
         ids.SimStart();
         lib.Clear();
         ids.MachEsJetzt();
         EXPECT_EQ(EntryCounts(lib.Calls("meIOSingle ")), (std::vector<int>{32, 8}));
         // Raw 65535 on range 0 is -10 + 65535 / 65535 * 20 = 10 V.
         EXPECT_DOUBLE_EQ(static_cast<double>(ids.GetInputValue(39)), 10.0) << "channel 39 read back at full scale";
       }},
      {"per-channel mode: one call per channel",
       [&] {
         Present(lib, kTypeAO, 2);
         // This has to follow Present, whose Reset comes first, and precede Choose.
         lib.Set("info4", Hex(kTransferEach));
         TIDSInterface ids;
         Choose(ids);
         ids.SimStart();
         lib.Clear();
         ids.SetOutputValue(1, 10.0L);
         ids.MachEsJetzt();
         // Pin 0 was never set and stands at 0 V: (0 + 10) / 20 * 65535 = 32767.5, sent as 32768.
         // The 10 V of pin 1 give 65535.
         EXPECT_EQ(lib.Calls("meIOSingle "), (Calls{"meIOSingle 1 0/W/32768", "meIOSingle 1 1/W/65535"}));
       }},
  };
  // The trace puts the case's text into any failure message, as the closures share one test.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.run();
  }
}

TEST_F(MeilhausTest, IdsWithoutDriverWarnsAndStaysIdle) {
  // The old folder must be gone before the new one is made. Assigning alone would construct the
  // new folder first and destroy the old one after it.
  folder.reset();
  folder = std::make_unique<ScopedVendorFolder>();
  TIDSInterface ids;
  ids.DeviceIndex = 1;
  ids.SubdeviceIndex = 0;
  // The dialog call returns as cancelled, and the run start and the step after it must also get by
  // without a driver.
  EXPECT_EQ(ids.ShowKonfigDialog(), mrCancel);
  ids.SimStart();
  ids.MachEsJetzt();
  ASSERT_FALSE(Boxes().empty());
  EXPECT_NE(Boxes().back().find("Meilhaus IDS (meIDSmain.dll)"), std::string::npos) << Boxes().back();
}

TEST_F(MeilhausTest, IdsRecordMatchesTheGoldenFileAndHoldsNoPreviousLevel) {
  ASSERT_TRUE(LoadMeIDS());
  FakeVendorLib lib = Fake("meIDSmain.dll");
  Present(lib, kTypeCounter, 1, 0x08, kSubtype8254);
  TIDSInterface ids;
  Choose(ids);
  ids.SimStart();
  const ByteBuffer rec = RecordOf(ids);
  ExpectGoldenRecord(rec, "meilhaus_TIDSInterface.rec");
  // The level is changed after the first record was taken, so a writer that stored it would give
  // different bytes.
  ids.IdsPort().Pin(3).LastState = true;
  EXPECT_EQ(RecordOf(ids), rec) << "the previous level is run state";
  TIDSInterface back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(RecordOf(back), rec);
  // The writer passes the 7 on unchecked; it is the reader that has to refuse it.
  ids.Dir[0] = 7;  // a direction is 0 or 1
  const ByteBuffer bad = RecordOf(ids);
  TReader rb(bad);
  EXPECT_THROW(back.readFromStream(rb), StreamError);
}
