// The Meilhaus model cards on the fake libraries: the ME-4600 (channel count, outputs written on
// change and limited, digital port directions, the analog pin info), the digital and relay
// cards (first writes, port numbers, output enable, the ME-630's read-back), the 8254 counter,
// and every class's record against its golden file.
#include <gtest/gtest.h>

#include <functional>

#include "MeilhausFixture.h"
#include "SerialFixture.h"
#include "hardware/meilhaus/IO_Meilhaus_8254_Counter.h"
#include "hardware/meilhaus/IO_Meilhaus_Digital.h"
#include "hardware/meilhaus/IO_Meilhaus_ME4600.h"
#include "hardware/meilhaus/MeilhausApi.h"
#include "hardware/meilhaus/io_Meilhaus_IDS.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace {

// A titled piece of a test. The cases of one test share its fixture, so calls logged by a fake
// library and entries in the pin editor carry over to the next case unless they are cleared.
struct Case {
  const char* what;
  std::function<void()> run;
};

// The trace adds the case title to a failure message. A failed ASSERT leaves only the lambda it
// stands in, so the cases after it still run.
void RunCases(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.run();
  }
}

}  // namespace

TEST_F(MeilhausTest, Me4600EdgeCases) {
  RunCases({
      {"the channel count is held to 1..32 and fewer channels keep the others' settings",
       [&] {
         TME4600 me;
         me.SetChannelCount(0);
         EXPECT_EQ(me.ChannelCount(), 1);
         me.SetChannelCount(40);
         EXPECT_EQ(me.ChannelCount(), 32);
         // Pin 1 is set while there are 32 channels. It lies inside the reduced count of 2, so the
         // reduction must keep its settings and not rebuild it with defaults.
         me.AIn->Pin(1).Params[0] = 1;
         me.AIn->Pin(1).Option2 = 1;
         me.SetChannelCount(2);
         EXPECT_EQ(me.AIn->Pin(1).Params[0], 1);
         EXPECT_EQ(me.AIn->Pin(1).Option2, 1);
         // The four digital ports have 8 pins each and all start as inputs, which gives the 32.
         EXPECT_EQ(me.InputPinCount(), 2 + 32) << "two channels and the four input ports";
         ScriptedOptionsDialog dlg;
         me.KonfigDlg = &dlg;
         me.getKonfigData();
         dlg.RowNamed(Translate("Kan\xE4le")).SetIntValue(0);
         // The row acts on the device at once, without Ok, and goes through the same limits as
         // SetChannelCount.
         EXPECT_EQ(me.ChannelCount(), 1) << "the spin gives 1 for 0";
         dlg.RowNamed(Translate("Kan\xE4le")).SetIntValue(40);
         EXPECT_EQ(me.ChannelCount(), 32) << "and 32 for 40";
         me.KonfigDlg = nullptr;
       }},
      {"Port C as output adds 8 output pins while the dialog is open",
       [&] {
         TME4600 me;
         // Taken before the dialog opens, so the test depends on the difference of 8 pins and not
         // on the default count.
         const int outs = me.OutputCount;
         ScriptedOptionsDialog dlg;
         me.KonfigDlg = &dlg;
         me.getKonfigData();
         dlg.RowNamed("Port C").SetItemIndex(1);
         EXPECT_EQ(me.OutputCount, outs + 8);
         EXPECT_EQ(me.DPorts[2]->Name, "Port C (Ausgang)");
         // The six ports are the analog input, the analog output and the four digital ports;
         // changing a direction must not add or lose one.
         EXPECT_EQ(PinEditor().Portliste().size(), 6u);
         Ok(dlg);
         me.setKonfigData();
         me.KonfigDlg = nullptr;
         EXPECT_EQ(me.DPorts[2]->Direction, 1);
       }},
      {"an output at 12.5 writes 10 V and reads back 10.0; the first step writes every channel, later only "
       "changes",
       [&] {
         TME4600 me;
         me.BaseAddress = 3;
         me.UpdatePorts();
         me.SimStart();
         // The log is cleared after SimStart, so the calls made by the start do not mix with those
         // of the step.
         FakeVendorLib lib = Fake("ME4000.dll");
         lib.Clear();
         me.SetOutputValue(1, 12.5L);
         me.MachEsJetzt();
         // The first step converts all four outputs, also those at 0. Channel 1 is limited to 10 V
         // before the conversion, so the library never gets 12.5.
         EXPECT_EQ(lib.Calls("me4000AOVoltToDigit"),
                   (Calls{"me4000AOVoltToDigit 0.000", "me4000AOVoltToDigit 10.000", "me4000AOVoltToDigit 0.000",
                          "me4000AOVoltToDigit 0.000"}));
         // The second entry is channel 1 on board 3; 10 V is the top of the range and becomes
         // digit 4095.
         EXPECT_EQ(lib.Calls("me4000AOSingle")[1], "me4000AOSingle 3 1 0x30101 4095");
         // The limited value is stored in the pin too, so the program sees what the card puts out.
         EXPECT_EQ(me.AOut->Pin(1).GetValue(), 10.0L);
         lib.Clear();
         me.MachEsJetzt();
         EXPECT_TRUE(lib.Calls("me4000AO").empty()) << "nothing changed";
         // Inputs are polled in each step, one call per port, even when no output has changed.
         EXPECT_EQ(lib.Calls("me4000DIOGetByte").size(), 4u);
       }},
      {"analog inputs convert with the range and mode codes of each channel",
       [&] {
         TME4600 me;
         me.AIn->Pin(0).Params[0] = 1;
         me.AIn->Pin(0).Option2 = 1;
         me.AIn->Pin(0).Option1 = 1;
         me.AIn->Pin(1).Params[0] = 0;
         me.SimStart();
         FakeVendorLib lib = Fake("ME4000.dll");
         // The fake returns thousandths of a volt here: 7500 becomes 7.5 on the pin.
         lib.Set("ai.0", "7500");
         lib.Clear();
         me.MachEsJetzt();
         const Calls ai = lib.Calls("me4000AISingle");
         // Four channels are the default. The assertion ends this case before the entries are
         // indexed if the count differs.
         ASSERT_EQ(ai.size(), 4u);
         // Channel 0 has the settings that the next case shows as 10 V, bipolar, differential.
         // Channel 1 has the defaults and therefore passes another range code and another mode
         // code.
         EXPECT_EQ(ai[0], "me4000AISingle 0 0 0x20201 0x20302 0x20401");
         EXPECT_EQ(ai[1], "me4000AISingle 0 1 0x20204 0x20301 0x20401");
         EXPECT_EQ(me.GetInputValue(0), static_cast<Value>(7.5));
       }},
      {"the info of a bipolar differential 10 V channel",
       [&] {
         TME4600 me;
         TPin& p = me.AIn->Pin(0);
         p.Params[0] = 1;
         p.Option2 = 1;
         p.Option1 = 1;
         ScriptedOptionsDialog dlg;
         me.KonfigDlg = &dlg;
         me.getKonfigData();
         PinEditor().ShowPin(&p);
         EXPECT_EQ(PinEditor().RangeText(), "10 Volt, bipolar, differential");
         me.KonfigDlg = nullptr;
         // The editor was given a pin of the local card, so it is emptied before the card is
         // destroyed.
         PinEditor().Clear();
         EXPECT_EQ(TME4600::AnalogPinInfo(me.AIn->Pin(1)), "2.5 Volt, unipolar, single-ended");
       }},
  });
}

TEST_F(MeilhausTest, DigitalCardEdgeCases) {
  RunCases({
      {"an ME-1000 output all low in the first step writes nothing; ME-1400 and ME-8100 write",
       [&] {
         TME1000 a;
         a.DioPort().SetInputPort(false);
         // The pin list has to be rebuilt after a change of direction or port letter, so that it
         // matches the port again.
         a.BuildPinList();
         TME1400 b;
         b.DioPort().SetInputPort(false);
         b.BuildPinList();
         TME8100 c;
         c.DioPort().SetInputPort(false);
         c.DioPort().SetLetter('A');
         c.BuildPinList();
         a.SimStart();
         b.SimStart();
         c.SimStart();
         // The last argument is the direction: 1 for output, 0 for the inputs of the ME-1400 case
         // below.
         EXPECT_EQ(Fake("ME1000.dll").Calls("me1000DIOSetPortDirection"), Calls{"me1000DIOSetPortDirection 0 0 1"});
         EXPECT_EQ(Fake("ME8100.dll").Calls("me8100SetSinkSourceMode"), Calls{"me8100SetSinkSourceMode 0 0 0"});
         for (const char* n : {"ME1000.dll", "ME1400.dll", "ME8100.dll"}) Fake(n).Clear();
         a.MachEsJetzt();
         b.MachEsJetzt();
         c.MachEsJetzt();
         // The outputs are all low and this card compares with a low state from the start, so
         // there is nothing to write. The other two write their 0 in the first step.
         EXPECT_TRUE(Fake("ME1000.dll").Calls().empty());
         EXPECT_EQ(Fake("ME1400.dll").Calls(), Calls{"me1400DOSetByte 0 0 0"});
         EXPECT_EQ(Fake("ME8100.dll").Calls(), Calls{"me8100DOSetWord 0 0 0"});
         a.SetOutputValue(31, 5.0L);
         a.MachEsJetzt();
         // Pin 31 is the top bit, 2 to the power of 31. It has to reach the library as an unsigned
         // value and not as a negative number.
         EXPECT_EQ(Fake("ME1000.dll").Calls(), Calls{"me1000DOSetLong 0 0 2147483648"});
       }},
      {"ME-1400 ports D, E, F are 8, 9, 10 for the library",
       [&] {
         TME1400 b;
         for (char l : {'A', 'C', 'D', 'E', 'F'}) {
           b.DioPort().SetLetter(l);
           b.BuildPinList();
           // Cleared before the start, so each letter shows both its direction call and its read.
           Fake("ME1400.dll").Clear();
           b.SimStart();
           b.MachEsJetzt();
           // A and C keep their place in the alphabet, 0 and 2. From D on 5 is added: D is 3 + 5 =
           // 8, F is 5 + 5 = 10.
           const int n = l < 'D' ? l - 'A' : l - 'A' + 5;
           EXPECT_EQ(Fake("ME1400.dll").Calls(),
                     (Calls{"me1400DIOSetPortDirection 0 " + std::to_string(n) + " 0",
                            "me1400DIGetByte 0 " + std::to_string(n)}))
               << l;
         }
       }},
      {"ME-8100: a falling OE floats the outputs before the data word; OE low in a new run's first step calls "
       "nothing",
       [&] {
         TME8100 c;
         ScriptedOptionsDialog dlg;
         c.KonfigDlg = &dlg;
         c.getKonfigData();
         // The driver mode matters only for outputs, so its row appears when the direction
         // changes.
         EXPECT_FALSE(dlg.RowNamed(Translate("Modus")).Visible());
         dlg.RowNamed(Translate("Richtung")).SetItemIndex(1);
         EXPECT_TRUE(dlg.RowNamed(Translate("Modus")).Visible());
         // OE follows the 16 data pins, so it is pin 16 and not part of the data word.
         EXPECT_EQ(c.DioPort().Pin(16).Name, "OE");
         dlg.RowNamed("Port").SetItemIndex(1);
         dlg.RowNamed(Translate("Modus")).SetItemIndex(1);
         Ok(dlg);
         c.setKonfigData();
         c.KonfigDlg = nullptr;
         PinEditor().Clear();
         c.SimStart();
         FakeVendorLib lib = Fake("ME8100.dll");
         // Port index 1 (B) and mode 1 from the dialog arrive as the last two arguments.
         EXPECT_EQ(lib.Calls("me8100SetSinkSourceMode"), Calls{"me8100SetSinkSourceMode 0 1 1"});
         lib.Clear();
         c.MachEsJetzt();
         EXPECT_EQ(lib.Calls(), Calls{"me8100DOSetWord 0 1 0"}) << "OE low at first: no tristate call";
         lib.Clear();
         c.SetOutputValue(16, 5.0L);
         c.MachEsJetzt();
         // The data word is still 0 as in the first step, so only the output enable goes to the
         // card.
         EXPECT_EQ(lib.Calls(), Calls{"me8100DIOSetTristateOFF 0 1"});
         lib.Clear();
         c.SetOutputValue(16, 0.0L);
         c.SetOutputValue(0, 5.0L);
         c.MachEsJetzt();
         // The order matters: the outputs float first and the new word follows, so it is not
         // driven onto the lines for a moment.
         EXPECT_EQ(lib.Calls(), (Calls{"me8100DIOSetTristateON 0 1", "me8100DOSetWord 0 1 1"}));
       }},
      {"ME-94 and ME-96 port C show bits 2 and 4, each through its own entry",
       [&] {
         TME94 m94;
         TME96 m96;
         m94.SimStart();
         m96.SimStart();
         FakeVendorLib lib = Fake("ME9x_32.dll");
         // Both cards use the same DLL, so the prefix in the log shows which one made the call.
         EXPECT_EQ(lib.Calls("me9"), (Calls{"me94DisableInt 0", "me96DisableInt 0"}));
         lib.Set("in.2", "0xEB");  // bits 0, 1, 3, 5, 6, 7 and not 2 or 4
         // Port B gets just the two bits that port C lacks, so a read from the wrong port would
         // show up as high pins.
         lib.Set("in.1", "0x14");
         lib.Clear();
         // Only port C is stepped, which keeps the reads of the other ports out of the log.
         m94.Port(2).MachEsJetzt();
         m96.Port(2).MachEsJetzt();
         EXPECT_EQ(lib.Calls(), (Calls{"me94DIGetByte 0 2", "me96DIGetByte 0 2"}));
         EXPECT_EQ(m94.Port(2).Pin(0).GetValue(), 0.0L);
         EXPECT_EQ(m94.Port(2).Pin(1).GetValue(), 0.0L);
         lib.Set("in.2", "0x14");
         m96.Port(2).MachEsJetzt();
         EXPECT_EQ(m96.Port(2).Pin(0).GetValue(), 5.0L);
         EXPECT_EQ(m96.Port(2).Pin(1).GetValue(), 5.0L);
         TME95 m95;
         m95.SimStart();
         lib.Clear();
         m95.MachEsJetzt();
         // The ME-95 writes both of its bytes in the first step although all outputs are low.
         EXPECT_EQ(lib.Calls(), (Calls{"me95DOSetByte 0 0 0", "me95DOSetByte 0 1 0"}));
       }},
      {"the ME-630 rewrites its relays when the word read back differs",
       [&] {
         TME630 r;
         r.SimStart();
         FakeVendorLib lib = Fake("ME630.dll");
         // The fake remembers the relay word, so a write by the card changes what the next read
         // returns.
         lib.Set("relays", "0");
         r.SetOutputValue(3, 5.0L);
         lib.Clear();
         r.Port(0).MachEsJetzt();
         r.Port(0).MachEsJetzt();
         // Relay 3 is bit 3, so the wanted word is 8. The first step reads 0 and writes 8; the
         // second reads 8 and writes nothing.
         EXPECT_EQ(lib.Calls(), (Calls{"_me630DIGetRelayWord 0", "_me630DOSetRelayWord 0 8", "_me630DIGetRelayWord 0"}));
         lib.Set("relays", "9");  // another program switched relay 0
         lib.Clear();
         r.Port(0).MachEsJetzt();
         // 9 is relay 0 plus relay 3. It differs from the wanted 8, so the card's own state is put
         // back.
         EXPECT_EQ(lib.Calls(), (Calls{"_me630DIGetRelayWord 0", "_me630DOSetRelayWord 0 8"}));
         lib.Set("in.0", "0x81");
         r.Port(1).MachEsJetzt();
         EXPECT_EQ(r.Port(1).Pin(7).GetValue(), 5.0L);
       }},
  });
}

TEST_F(MeilhausTest, Counter8254EdgeCases) {
  RunCases({
      {"70000 on a falling |LD writes 65535, -5 writes 0, a rising edge nothing",
       [&] {
         TME8254 t;
         t.Family = 1;
         t.Mode = 3;
         t.Counter = 2;
         t.UpdatePorts();
         t.SimStart();
         FakeVendorLib lib = Fake("ME4000.dll");
         lib.Clear();
         // Pin 0 is the value to load and pin 1 is |LD. The value is set first, because the
         // falling edge passes on whatever the pin holds at that step.
         t.SetOutputValue(0, 70000.0L);
         t.SetOutputValue(1, 5.0L);
         t.Load->MachEsJetzt();
         EXPECT_TRUE(lib.Calls("me4000CntWrite").empty()) << "rising";
         t.SetOutputValue(1, 0.0L);
         t.Load->MachEsJetzt();
         t.SetOutputValue(0, -5.0L);
         // |LD has to be seen high in a step of its own before it can fall again; otherwise there
         // is no second edge and the -5 is never written.
         t.SetOutputValue(1, 5.0L);
         t.Load->MachEsJetzt();
         t.SetOutputValue(1, 0.0L);
         t.Load->MachEsJetzt();
         // The counter takes 16 bits, so values are limited and not wrapped: 70000 would otherwise
         // end up as 4464.
         EXPECT_EQ(lib.Calls("me4000CntWrite"), (Calls{"me4000CntWrite 0 2 0x50104 65535", "me4000CntWrite 0 2 0x50104 0"}))
             << "ME-4600 mode 3 is 0x50104";
         lib.Set("count", "4711");
         t.Count->MachEsJetzt();
         EXPECT_EQ(t.GetInputValue(0), 4711.0L);
         EXPECT_TRUE(lib.Calls("me1400").empty()) << "the source acts only on the ME-1400";
       }},
      {"ME-1400 mode 3 passes 3, and its source is set at the start",
       [&] {
         TME8254 t;
         ScriptedOptionsDialog dlg;
         t.KonfigDlg = &dlg;
         t.getKonfigData();
         dlg.RowNamed(Translate("Modus")).SetItemIndex(3);
         dlg.RowNamed("Source").SetItemIndex(2);
         // The card chosen here is the 4 that leads the argument lists below.
         dlg.RowNamed(Translate("Karte")).SetItemIndex(4);
         Ok(dlg);
         t.setKonfigData();
         t.KonfigDlg = nullptr;
         PinEditor().Clear();
         t.SimStart();
         FakeVendorLib lib = Fake("ME1400.dll");
         EXPECT_EQ(lib.Calls("me1400CntInitSrc"), Calls{"me1400CntInitSrc 4 0 2"});
         // A step with |LD high, so that the low level further down counts as a falling edge.
         t.SetOutputValue(1, 5.0L);
         t.Load->MachEsJetzt();
         t.SetOutputValue(0, 12.6L);
         t.SetOutputValue(1, 0.0L);
         t.Load->MachEsJetzt();
         // 12.6 is rounded to 13, not cut off to 12.
         EXPECT_EQ(lib.Calls("me1400CntWrite"), Calls{"me1400CntWrite 4 0 0x3 13"});
       }},
  });
}

TEST_F(MeilhausTest, RecordsMatchTheGoldenFiles) {
  // Several cards get settings away from their defaults, so the golden files also cover ports,
  // directions and modes that a plain constructor would leave alone.
  TME4600 me4600;
  me4600.AIn->Pin(0).Params[0] = 1;
  me4600.AIn->Pin(0).Option1 = 1;
  me4600.DPorts[1]->SetDirection(1);
  me4600.BuildPinList();
  TME1000 me1000;
  me1000.DioPort().SetLetter('C');
  me1000.BuildPinList();
  TME1400 me1400;
  me1400.DioPort().SetLetter('E');
  me1400.BuildPinList();
  TME8100 me8100;
  me8100.DioPort().SetInputPort(false);
  me8100.DioPort().SetLetter('B');
  me8100.DioPort().DriverMode = 1;
  me8100.BuildPinList();
  TME94 me94;
  TME95 me95;
  TME96 me96;
  TME630 me630;
  TME8254 me8254;
  me8254.Family = 2;
  me8254.Counter = 7;
  me8254.Mode = 5;
  me8254.Source = 3;
  // The cards go through their common base; ClassName then picks both the golden file and the
  // factory, so the two always belong together.
  for (TIOInterface* d : std::initializer_list<TIOInterface*>{&me4600, &me1000, &me1400, &me8100, &me94, &me95, &me96,
                                                              &me630, &me8254}) {
    SCOPED_TRACE(d->ClassName());
    const ByteBuffer rec = RecordOf(*d);
    ExpectGoldenRecord(rec, std::string("meilhaus_") + d->ClassName() + ".rec");
    auto back = FindInterfaceClass(d->ClassName())();
    TReader r(rec);
    back->readFromStream(r);
    // The restored card is held against the same golden file, so reading and writing again must
    // give back the very same bytes.
    ExpectGoldenRecord(RecordOf(*back), std::string("meilhaus_") + d->ClassName() + ".rec");
    EXPECT_EQ(back->PinCount(), d->PinCount());
  }
}

TEST_F(MeilhausTest, SettingsKeysAndMissingLibraries) {
  TME1000 me1000;
  me1000.BaseAddress = 17;
  TMemIniFile ini(files::TempDir() + "meilhaus.ini");
  me1000.SaveSettings(ini, "HW");
  // The board number is saved as four hexadecimal digits: 17 is 0x11, hence 0011.
  EXPECT_EQ(ini.ReadString("HW", "Device", ""), "0011");
  TME1000 back;
  back.LoadSettings(ini, "HW");
  // Loading has to pass the number on to the digital port, not only to the card.
  EXPECT_EQ(back.DioPort().BaseAddress, 17);
  TME4600 me4600;
  me4600.BaseAddress = 5;
  me4600.SaveSettings(ini, "M");
  // The ME-4600 uses another key than the ME-1000 for its number, but the same four digits.
  EXPECT_EQ(ini.ReadString("M", "Basisadresse", ""), "0005");

  // The old folder is released before the new one is made. With a plain assignment the new one
  // would be built first and the old one's cleanup would run after it.
  folder.reset();
  folder = std::make_unique<ScopedVendorFolder>();
  TME630 relays;
  // Without its library the card reports the problem in a box and gives up the dialog as
  // cancelled.
  EXPECT_EQ(relays.ShowKonfigDialog(), mrCancel);
  TME8254 counter;
  counter.SimStart();
  // A step after the failed start must do no harm and add no box: the two counted below are one
  // from the relay card and one from the counter.
  counter.MachEsJetzt();
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_NE(Boxes()[0].find("ME630"), std::string::npos) << Boxes()[0];
  EXPECT_NE(Boxes()[1].find("8254"), std::string::npos) << Boxes()[1];
}
