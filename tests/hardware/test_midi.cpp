// MIDI ports and interfaces on the fake MIDI back end: the ports' send and receive rules as a
// table, devices shared through the administrator, the dialog's message kinds and filters,
// records and settings, the connections dialog's MIDI rows, the bounded receive queue under a
// foreign input thread, and a smoke test on the ALSA sequencer where the machine has one.
#include <unistd.h>

#include <atomic>
#include <thread>

#include "SerialFixture.h"
#include "core/MainFlags.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/FakeMidi.h"
#include "hardware/HardwareConnections.h"
#include "hardware/Pin_edit.h"
#include "hardware/midi/Io_midi.h"
#include "platform/IniFile.h"

namespace {

// Runs the MIDI send, receive and thru interfaces on a fake back end that counts opens, keeps what
// was sent and can inject input. A received message is filtered and queued by Receive, then shown
// on the pins by repeated MachEsJetzt calls, with the falling clock marking it as ready. A sending
// port works the other way: pins are set, and a step decides whether a message goes out. The
// fixture supplies the back end, the administrator and helpers for pins, clock and dialog; the
// thread test at the end builds its own.
class MidiTest : public SerialTest {
 protected:
  // The back end is declared before the administrator, so it is constructed first and destroyed
  // last.
  TFakeMidiBackend devices;
  TMidiAdministrator admin;

  // The message index's pins set by name, one step.
  static void SetPin(TIOPort& p, const std::string& name, Value v) {
    // A name the port lacks is passed over without an error, whereas PinNamed throws.
    for (auto& pin : p.Pins)
      if (pin->Name == name) pin->SetValue(v);
  }
  static TPin& PinNamed(TIOPort& p, const std::string& name) {
    for (auto& pin : p.Pins)
      if (pin->Name == name) return *pin;
    throw std::logic_error("no pin " + name);
  }
  // Steps until the receive port's clock fell; the steps taken, -1 when it never did.
  static int StepsToFallingClock(TMidiPort& p, int limit = 40) {
    // The clock is the last pin of a receive port. The starting level is taken before the first
    // step, so a clock that is already high counts as falling once it goes low.
    bool was = p.Pins.back()->GetDigital();
    for (int i = 1; i <= limit; ++i) {
      p.MachEsJetzt();
      const bool now = p.Pins.back()->GetDigital();
      if (was && !now) return i;
      was = now;
    }
    return -1;
  }
  // Confirms a settings dialog after `edit` changed its rows.
  template <class F>
  void Confirm(TMIDIInterface& d, F edit) {
    ScriptedOptionsDialog dlg;
    d.KonfigDlg = &dlg;
    d.getKonfigData();
    edit(dlg);
    // The rows are written back before setKonfigData, the order in which a confirmed dialog hands
    // over its values.
    for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
    d.setKonfigData();
    d.KonfigDlg = nullptr;
    PinEditor().Clear();
  }
};

}  // namespace

TEST_F(MidiTest, ReceivePortFiltersAndShowing) {
  struct Case {
    const char* what;
    int type;  // message index
    bool chanFixed, paramFixed;
    Value chn, param;
    std::uint32_t msg;
    bool accepted;
  } cases[] = {
      {"fixed channel 2 ignores 0x91", 0, true, false, 2, 0, midi::ShortMsg(0x91, 60, 64), false},
      {"fixed channel 2 accepts 0x92", 0, true, false, 2, 0, midi::ShortMsg(0x92, 60, 64), true},
      {"note port takes 0x8n", 0, false, false, 0, 0, midi::ShortMsg(0x80, 60, 64), true},
      {"note port refuses 0xA0", 0, false, false, 0, 0, midi::ShortMsg(0xA0, 60, 64), false},
      {"fixed program 100 accepts 100", 3, false, true, 0, 100, midi::ShortMsg(0xC0, 100, 0), true},
      {"fixed program 100 refuses 99", 3, false, true, 0, 100, midi::ShortMsg(0xC0, 99, 0), false},
      {"Start needs exactly 0xFA", 8, false, false, 0, 0, 0xFA, true},
      {"Start refuses 0xFB", 8, false, false, 0, 0, 0xFB, false},
  };
  for (const Case& c : cases) {
    TMIDIReceiveInterface d;
    // The type decides which pins exist, so it is set before the pins are looked up by name.
    d.SetType(c.type);
    d.Port()->SetChannelFixed(c.chanFixed);
    d.Port()->SetParamFixed(c.paramFixed);
    // A fixed filter takes its value from the pin. Channels count from 0 as in the status byte, so
    // a CHN of 2 matches 0x92.
    SetPin(*d.Port(), "CHN", c.chn);
    SetPin(*d.Port(), c.type == 3 ? "PRG" : "NOTE", c.param);
    d.Port()->SimStart();
    d.Port()->Receive(c.msg);
    // No step has run yet: the filter works in Receive, and a refused message never enters the
    // queue.
    EXPECT_EQ(d.Port()->Queued(), c.accepted ? 1u : 0u) << c.what;
  }

  // Note off and note on with velocity 0 both set ON low.
  TMIDIReceiveInterface note;
  TMidiPort& p = *note.Port();
  p.SimStart();
  p.Receive(midi::ShortMsg(0x93, 61, 100));
  p.Receive(midi::ShortMsg(0x90, 60, 0));
  p.Receive(midi::ShortMsg(0x80, 60, 64));
  // Step 1 raises the clock, it is high through step 6, and step 7 lets it fall.
  EXPECT_EQ(StepsToFallingClock(p), 7) << "the clock starts low: it rises first and stays high for 6 steps";
  // The pins show the first message in, the 0x93 with velocity 100, so messages come out in the
  // order received.
  EXPECT_EQ(PinNamed(p, "ON").Val, 5.0L);
  // Three at once: each with its own falling clock, 12 steps apart.
  TMIDIReceiveInterface three;
  TMidiPort& q = *three.Port();
  q.SimStart();
  for (std::uint32_t m : {midi::ShortMsg(0x93, 61, 100), midi::ShortMsg(0x90, 60, 0), midi::ShortMsg(0x80, 60, 64)})
    q.Receive(m);
  const int first = StepsToFallingClock(q);
  EXPECT_EQ(first, 7);
  EXPECT_EQ(PinNamed(q, "ON").Val, 5.0L);
  EXPECT_EQ(PinNamed(q, "VEL").Val, 100.0L);
  EXPECT_EQ(PinNamed(q, "CHN").Val, 3.0L);
  // After a fall the clock is low for 6 steps and high for 6, so the next fall is 12 steps on;
  // only the first message comes sooner.
  EXPECT_EQ(StepsToFallingClock(q), 12);
  EXPECT_EQ(PinNamed(q, "ON").Val, 0.0L) << "0x90 with velocity 0";
  EXPECT_EQ(StepsToFallingClock(q), 12);
  EXPECT_EQ(PinNamed(q, "ON").Val, 0.0L) << "0x80";
  EXPECT_EQ(PinNamed(q, "VEL").Val, 64.0L);
  // The helper gives up after its 40 steps, well over the 12 a further message would need.
  EXPECT_EQ(StepsToFallingClock(q), -1) << "nothing left";

  // Pitch wheel and song position: second byte x 128 + first.
  TMIDIReceiveInterface wheel;
  wheel.SetType(5);
  wheel.Port()->SimStart();
  wheel.Port()->Receive(midi::ShortMsg(0xE1, 0x00, 0x40));
  StepsToFallingClock(*wheel.Port());
  // 0x40 * 128 + 0x00 = 64 * 128 = 8192, the middle of the 14-bit range.
  EXPECT_EQ(PinNamed(*wheel.Port(), "PTCH").Val, 8192.0L);
}

TEST_F(MidiTest, SendPortRules) {
  TMIDIInterface d;
  // Device numbers count from 1, with 0 for none, so device 1 records into Sent[0].
  d.BaseAddress = 1;
  d.SetType(2);  // control change
  d.SimStart();
  TMidiPort& p = *d.Port();
  // This is a reference, so the later blocks see their own messages through it once it is cleared.
  auto& sent = devices.Sent[0];
  SetPin(p, "CHN", 3);
  SetPin(p, "CTL", 7);
  // The clock is held high for now, so the sends that follow come from changed values and not from
  // a falling edge.
  SetPin(p, "|CLK", 5);
  SetPin(p, "VAL", 10);
  p.MachEsJetzt();
  SetPin(p, "VAL", 11);
  p.MachEsJetzt();
  p.MachEsJetzt();  // unchanged: nothing
  SetPin(p, "|CLK", 0);
  p.MachEsJetzt();  // the clock fell: sent again
  // Four steps give three messages: the first values, the changed VAL, and the repeat of that same
  // message at the falling clock.
  EXPECT_EQ(sent, (std::vector<std::uint32_t>{midi::ShortMsg(0xB3, 7, 10), midi::ShortMsg(0xB3, 7, 11),
                                              midi::ShortMsg(0xB3, 7, 11)}));
  d.SimStop();

  sent.clear();
  TMIDIInterface wheel;
  wheel.BaseAddress = 1;
  wheel.SetType(5);
  wheel.SimStart();
  SetPin(*wheel.Port(), "PTCH", 8192);
  wheel.Port()->MachEsJetzt();
  ASSERT_EQ(sent.size(), 1u);
  // 8192 = 64 * 128 + 0, sent with the low seven bits first: 0x00, then 0x40.
  EXPECT_EQ(midi::ShortBytes(sent[0]), (std::vector<std::uint8_t>{0xE0, 0x00, 0x40}));
  wheel.SimStop();

  sent.clear();
  TMIDIInterface notes;
  notes.BaseAddress = 1;
  notes.SimStart();
  TMidiPort& n = *notes.Port();
  SetPin(n, "NOTE", 60);
  SetPin(n, "VEL", 200);  // limited to 127
  SetPin(n, "|CLK", 5);
  n.MachEsJetzt();  // ON low as at the start: nothing
  // For notes it is the change of ON that sends: rising gives 0x90, falling 0x80, both with the
  // limited velocity of 127.
  SetPin(n, "ON", 5);
  n.MachEsJetzt();
  SetPin(n, "ON", 0);
  n.MachEsJetzt();
  EXPECT_EQ(sent, (std::vector<std::uint32_t>{midi::ShortMsg(0x90, 60, 127), midi::ShortMsg(0x80, 60, 127)}));
  notes.SimStop();

  // A system message only at the falling clock; "None" runs without a device.
  sent.clear();
  // This is a copy of the open counts, to be compared after a run without a device.
  const auto opens = devices.OutOpens;
  TMIDIInterface start;
  // BaseAddress is left as constructed, which is device None.
  start.SetType(8);
  start.SimStart();
  SetPin(*start.Port(), "|CLK", 5);
  start.Port()->MachEsJetzt();
  SetPin(*start.Port(), "|CLK", 0);
  start.Port()->MachEsJetzt();
  EXPECT_TRUE(devices.Sent[0].empty()) << "device None sends nowhere";
  EXPECT_EQ(devices.OutOpens, opens);
  start.SimStop();
  // The same interface runs again, now with device 2, which records into Sent[1].
  start.BaseAddress = 2;
  start.SimStart();
  SetPin(*start.Port(), "|CLK", 5);
  start.Port()->MachEsJetzt();
  // The second step with the clock still high shows that a held level sends nothing; the one 0xFA
  // comes from the fall.
  start.Port()->MachEsJetzt();
  SetPin(*start.Port(), "|CLK", 0);
  start.Port()->MachEsJetzt();
  EXPECT_EQ(devices.Sent[1], (std::vector<std::uint32_t>{0xFA}));
  start.SimStop();
}

// No settings or connections dialog asked for the device list in this session: the run start
// opens the devices all the same, in the designer and in a compiled program.
TEST_F(MidiTest, ARunStartAloneOpensItsDevices) {
  // The flag is global, so it is put back after the loop and later tests do not inherit it.
  for (bool compiled : {false, true}) {
    // A back end of its own for each round starts the open counts at 0; it takes the place of the
    // fixture's while it lives.
    TFakeMidiBackend fresh;
    ::CompiledMode = compiled;
    TMIDIInterface out;
    out.BaseAddress = 2;
    out.SetType(2);
    TMIDIReceiveInterface in;
    in.BaseAddress = 1;
    out.SimStart();
    in.SimStart();
    EXPECT_EQ(fresh.OutOpens[1], 1) << compiled;
    EXPECT_EQ(fresh.InOpens[0], 1) << compiled;
    TMidiPort& p = *out.Port();
    SetPin(p, "CHN", 1);
    SetPin(p, "CTL", 7);
    SetPin(p, "VAL", 64);
    p.MachEsJetzt();
    EXPECT_EQ(fresh.Sent[1], std::vector<std::uint32_t>{midi::ShortMsg(0xB1, 7, 64)}) << compiled;
    fresh.Inject(0, midi::ShortMsg(0x90, 60, 1));
    // Inject counts devices from 0, so its device 0 is the receiver's BaseAddress 1.
    EXPECT_EQ(in.Port()->Queued(), 1u) << compiled;
    in.SimStop();
    out.SimStop();
  }
  ::CompiledMode = false;
}

TEST_F(MidiTest, DevicesAreSharedAndKeptApart) {
  TMIDIReceiveInterface a1, a2, b;
  a1.BaseAddress = a2.BaseAddress = 1;
  b.BaseAddress = 2;
  a1.SimStart();
  a2.SimStart();
  b.SimStart();
  // The administrator opens an input for its first user and hands the messages to all receivers on
  // it.
  EXPECT_EQ(devices.InOpens[0], 1) << "two receivers, one open";
  devices.Inject(0, midi::ShortMsg(0x90, 60, 1));
  devices.Inject(0, midi::ShortMsg(0x90, 61, 1));
  EXPECT_EQ(a1.Port()->Queued(), 2u);
  EXPECT_EQ(a2.Port()->Queued(), 2u);
  EXPECT_EQ(b.Port()->Queued(), 0u) << "device A's messages do not reach B";
  a1.SimStop();
  // The two open inputs are A, still held by a2, and B. A closes only when its last receiver
  // stops.
  EXPECT_EQ(devices.OpenInputs(), 2) << "A stays open for the other receiver";
  devices.Inject(0, midi::ShortMsg(0x90, 62, 1));
  EXPECT_EQ(a2.Port()->Queued(), 3u);
  a2.SimStop();
  b.SimStop();
  EXPECT_EQ(devices.OpenInputs(), 0);

  // Thru: input straight to output, no pins.
  TMIDIThruInterface thru;
  EXPECT_EQ(thru.PinCount(), 0);
  // For a thru interface BaseAddress is the input and SecondDevice the output.
  thru.BaseAddress = 2;
  thru.SecondDevice = 1;
  thru.SimStart();
  // The back end holds the connection as a route, which lasts from SimStart to SimStop.
  EXPECT_EQ(devices.Routes.size(), 1u);
  thru.SimStop();
  EXPECT_TRUE(devices.Routes.empty());
}

TEST_F(MidiTest, DialogChangesPinsAtOnceAndFixedFiltersReloadAsInputs) {
  TMIDIReceiveInterface d;
  ScriptedOptionsDialog dlg;
  d.KonfigDlg = &dlg;
  d.getKonfigData();
  EXPECT_EQ(dlg.RowNamed(Translate("Eingang")).Items(),
            (std::vector<std::string>{Translate("Kein"), "Fake Keyboard", "Fake In B"}));
  auto& msg = dlg.RowNamed("MSG");
  EXPECT_EQ(msg.Items().size(), 15u);
  // Setting the index takes effect at once, without OK or write-back, so the port can be checked
  // straight away.
  msg.SetItemIndex(2);  // control change: the pins change while the dialog is open
  EXPECT_EQ(d.Port()->Name, "Receive Control Change");
  EXPECT_EQ(d.Port()->Pin(1).Name, "CTL");
  EXPECT_TRUE(dlg.RowNamed("Channel").Visible());
  // The last row is the filter for the type's own parameter and takes its name from it.
  EXPECT_EQ(dlg.RowAt(dlg.RowCount() - 1).Name(), "Control");
  msg.SetItemIndex(8);
  EXPECT_FALSE(dlg.RowNamed("Channel").Visible()) << "no filter for Start";
  msg.SetItemIndex(2);
  dlg.RowNamed("Channel").SetChecked(true);
  // Index 0 is the entry for no device, so a row index equals the device number: 2 is "Fake In B".
  dlg.RowNamed(Translate("Eingang")).SetItemIndex(2);
  for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
  d.setKonfigData();
  d.KonfigDlg = nullptr;
  PinEditor().Clear();
  EXPECT_EQ(d.BaseAddress, 2);
  EXPECT_TRUE(d.Port()->ChannelFixed);
  // Output is meant from the interface's side: a fixed CHN is a value the component would supply,
  // so it counts here and under GetOutputName.
  EXPECT_EQ(d.OutputCount, 1) << "CHN is an input, CTL (not fixed) an output";

  const ByteBuffer rec = RecordOf(d);
  ExpectGoldenRecord(rec, "midi_in_cc.rec");
  TMIDIReceiveInterface back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_EQ(back.MessageType, 2);
  EXPECT_EQ(back.Port()->Name, "Receive Control Change");
  EXPECT_EQ(back.GetOutputName(0), "CHN") << "CHN reloads as an input";
  // Writing the loaded interface again must give the same bytes, which also covers fields not
  // checked one by one.
  EXPECT_EQ(RecordOf(back), rec);

  TMIDIInterface out;
  Confirm(out, [](ScriptedOptionsDialog& dlg) {
    // Index 14 is the last of the 15 message types.
    dlg.RowNamed("MSG").SetItemIndex(14);
    dlg.RowNamed(Translate("Ausgang")).SetItemIndex(1);
  });
  EXPECT_EQ(out.Port()->Name, "Send Song Position");
  const ByteBuffer orec = RecordOf(out);
  ExpectGoldenRecord(orec, "midi_out_songpos.rec");
  TMIDIInterface oback;
  TReader orr(orec);
  oback.readFromStream(orr);
  EXPECT_EQ(RecordOf(oback), orec);

  TMIDIThruInterface thru;
  thru.BaseAddress = 1;
  thru.SecondDevice = 2;
  const ByteBuffer trec = RecordOf(thru);
  ExpectGoldenRecord(trec, "midi_thru.rec");
  TMIDIThruInterface tback;
  TReader tr(trec);
  tback.readFromStream(tr);
  EXPECT_EQ(tback.SecondDevice, 2);
  EXPECT_EQ(RecordOf(tback), trec);
  // The message type beyond the list is damage.
  TMIDIInterface refused;
  ByteBuffer typed;
  {
    TWriter w(typed);
    // The qualified call writes only the base class's part, so the fields after it can be written
    // by hand with a bad type.
    static_cast<TIOInterface&>(refused).TIOInterface::writeToStream(w);
    // Valid types are 0 to 14, so 15 is the first one the reader has to refuse.
    w.Integer(15);
    w.Integer(0);
    w.Boolean(false);
    w.Boolean(false);
  }
  TReader rr(typed);
  EXPECT_THROW(refused.readFromStream(rr), StreamError);
}

TEST_F(MidiTest, SettingsAndTheConnectionsDialogRows) {
  TMIDIThruInterface thru;
  thru.BaseAddress = 2;
  thru.SecondDevice = 1;
  TMIDIInterface out;
  // The number is saved as it stands, not cut to the devices present, so a setting survives while
  // its device is unplugged.
  out.BaseAddress = 7;  // beyond the list
  TMemIniFile ini;
  thru.SaveSettings(ini, "T");
  out.SaveSettings(ini, "O");
  EXPECT_EQ(ini.ReadInteger("T", "MIDIIN", -1), 2);
  EXPECT_EQ(ini.ReadInteger("T", "MIDIOUT", -1), 1);
  EXPECT_EQ(ini.ReadInteger("O", "MIDIOUT", -1), 7);
  THardwareConnections model;
  model.LoadFromIni(ini);
  // The thru interface gives an input and an output row, the sender one output row.
  ASSERT_EQ(model.Rows().size(), 3u);
  EXPECT_EQ(model.ShownValue(0), "Fake In B");
  EXPECT_EQ(model.ShownValue(1), "Fake Synth");
  EXPECT_EQ(model.ShownValue(2), "7") << "a number beyond the list shows as the number";
  TConnectionEditor e;
  ASSERT_TRUE(model.EditorFor(0, e));
  // The list begins with the entry for no device, so a position in it is the number stored in the
  // settings.
  EXPECT_EQ(e.Items, (std::vector<std::string>{Translate("Kein"), "Fake Keyboard", "Fake In B"}));
  TMIDIThruInterface back;
  back.LoadSettings(ini, "T");
  EXPECT_EQ(back.BaseAddress, 2);
  EXPECT_EQ(back.SecondDevice, 1);
  const char* bibo[] = {"MIDI OUT", "MIDI IN", "MIDI THRU"};
  TMIDIReceiveInterface in;
  EXPECT_EQ(out.BiboName(), bibo[0]);
  EXPECT_EQ(in.BiboName(), bibo[1]);
  EXPECT_EQ(thru.BiboName(), bibo[2]);
  EXPECT_EQ(in.Name, "MIDI IN message");
  EXPECT_EQ(out.Praefix(), "MIDI-");
}

TEST_F(MidiTest, TheReceiveQueueIsBoundedOldestDropped) {
  TMIDIReceiveInterface d;
  d.SetType(2);
  d.Port()->SimStart();
  // No step runs in between, so nothing leaves the queue except by being dropped. The mask keeps
  // the value within a 7-bit data byte.
  for (int i = 0; i < 5000; ++i) d.Port()->Receive(midi::ShortMsg(0xB0, 1, static_cast<std::uint8_t>(i & 0x7F)));
  EXPECT_EQ(d.Port()->Queued(), TMidiPort::kQueueLimit);
  EXPECT_EQ(d.Port()->Dropped(), 5000u - TMidiPort::kQueueLimit);
  StepsToFallingClock(*d.Port());
  // Of 5000 messages 904 are dropped, so number 904 is shown first: 904 & 0x7F = 8.
  EXPECT_EQ(PinNamed(*d.Port(), "VAL").Val, static_cast<Value>((5000 - 4096) & 0x7F)) << "the oldest went";
}

// The ALSA sequencer itself, where the machine has one.
TEST_F(MidiTest, AlsaSequencerSmoke) {
  if (::access("/dev/snd/seq", R_OK | W_OK) != 0) GTEST_SKIP() << "no /dev/snd/seq";
  auto alsa = midi::MakeAlsaBackend();
  std::vector<std::string> outs, ins;
  alsa->ListDevices(outs, ins);
  // A machine can have the sequencer and still no output, in which case the listing is all that is
  // tried.
  if (!outs.empty()) {
    const int h = alsa->OpenOut(0);
    EXPECT_GT(h, 0);
    alsa->SendShort(h, midi::ShortMsg(0xB0, 123, 0));  // all notes off
    alsa->CloseOut(h);
  }
}

// 100,000 messages from a foreign thread over 50 runs while the step shows them.
TEST(MidiThreads, AForeignInputThreadLosesNothingBelowTheBound) {
  TFakeMidiBackend devices;
  TMidiAdministrator admin;
  TMIDIReceiveInterface d;
  d.SetType(2);
  d.BaseAddress = 1;
  // 2000 messages a run stay below the queue's limit of 4096, so none may be dropped even if the
  // step thread falls behind.
  constexpr int kRuns = 50, kPerRun = 2000;
  std::uint64_t total = 0;
  // One interface serves all runs: messages left in the queue by a run must be gone in the next,
  // or its sum would exceed 2000.
  for (int run = 0; run < kRuns; ++run) {
    d.SimStart();
    std::atomic<bool> done{false};
    std::thread input([&] {
      for (int i = 0; i < kPerRun; ++i) devices.Inject(0, midi::ShortMsg(0xB0, 1, static_cast<std::uint8_t>(i & 0x7F)));
      // Set after the last message, so the loop below cannot end while input is still to come.
      done = true;
    });
    int shown = 0;
    bool was = false;
    while (!done) {
      d.Port()->MachEsJetzt();
      const bool now = d.Port()->Pins.back()->GetDigital();
      // A message counts as shown at its falling clock, the same moment the other tests use.
      if (was && !now) ++shown;
      was = now;
    }
    input.join();
    // The loop may end with the clock high. The sum still comes out only if a message counts as
    // queued until its clock has fallen.
    EXPECT_EQ(shown + static_cast<int>(d.Port()->Queued()), kPerRun) << "run " << run;
    total += static_cast<std::uint64_t>(shown) + d.Port()->Queued();
    EXPECT_EQ(d.Port()->Dropped(), 0u);
    d.SimStop();
  }
  EXPECT_EQ(total, 100000u);
  EXPECT_EQ(devices.OpenInputs(), 0);
}
