// The COM send and receive components on a pty: edges, framing, sync characters, busy pins,
// one shared line per COM number, and their records.
#include <gtest/gtest.h>

#include "SerialFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/Pin_edit.h"
#include "hardware/serial/Io_com.h"

namespace {

// Drives each COM component from both ends: what the test's peer sends has to appear at pins, and
// what the pins clock has to arrive at the peer. The tests with a peer use a different COM number
// each and open the peer before the simulation starts. Step presents one set of input levels, so a
// falling edge takes two steps, 5 and then 0. The later tests leave the line alone and cover the
// settings dialog and the stored records, where a record read back must give the same component.
// The fixture class adds nothing to its base and only groups the tests.
class ComTest : public SerialTest {};

// Searches port 0 only and returns the first pin of that name. A missing name throws, so a renamed
// pin fails the test instead of giving a null pointer.
TPin& PinNamed(TIOInterface& d, const std::string& name) {
  for (auto& p : d.Port(0).Pins)
    if (p->Name == name) return *p;
  throw std::out_of_range(name);
}

// Reads a record back into a fresh interface of the same class (texts parsed as after loading).
template <class T>
std::unique_ptr<T> Reloaded(T& itf) {
  // The copy starts from T's constructor defaults, so a setting that differs from them can only
  // have come through the record.
  ByteBuffer b = RecordOf(itf);
  auto copy = std::make_unique<T>();
  TReader r(b);
  copy->readFromStream(r);
  return copy;
}

}  // namespace

// Walks the receiver through two armings. BSY is 5 from the falling edge until the step that reads
// the sync, and Z keeps its old value meanwhile.
TEST_F(ComTest, NumberReceiverArmsOnTheFallingClockAndReadsUpToTheSync) {
  TPtyPeer& peer = Peer(1);
  TComZahlEmpfangen itf;
  itf.SetCom(1);
  itf.UpdatePorts();
  itf.SimStart();
  ASSERT_TRUE(itf.Comm().Connected());
  EXPECT_EQ(itf.ComponentInputCount(), 1);
  EXPECT_EQ(itf.GetOutputName(0), "|CK");
  TPin& z = PinNamed(itf, "Z");
  TPin& bsy = PinNamed(itf, "BSY");

  peer.Send("99\r");  // before the edge: waits in the queue
  Step(itf, {5});
  EXPECT_EQ(bsy.Val, 0);
  Step(itf, {0});  // the falling edge arms; the bytes are read from the next step on
  EXPECT_EQ(bsy.Val, 5.0L);
  EXPECT_EQ(z.Val, 0);
  Step(itf, {0});
  EXPECT_EQ(z.Val, 99);
  EXPECT_EQ(bsy.Val, 0);

  Step(itf, {5});
  Step(itf, {0});
  EXPECT_EQ(bsy.Val, 5.0L);
  // The text arrives in two parts, "12" and ".5" with the CR, and must be joined across steps to
  // 12.5. Had the second falling edge cleared what was received, Z would become 0.5.
  peer.Send("12");
  Step(itf, {0});
  EXPECT_EQ(bsy.Val, 5.0L);  // no sync yet
  Step(itf, {5});
  Step(itf, {0});  // a falling edge while waiting: no re-arm, the text so far stays
  peer.Send(".5\r7");
  Step(itf, {0});
  EXPECT_EQ(z.Val, 12.5L);  // in the step that reads the sync
  EXPECT_EQ(bsy.Val, 0);
  EXPECT_EQ(itf.Comm().InQueCount(), 1);  // what follows the sync waits for the next arming
}

TEST_F(ComTest, SyncTextsThatNeverMatchAndSyncBytesEndingAtZero) {
  TPtyPeer& peer = Peer(2);
  struct Case {
    const char* sync;
    bool matches;
  };
  // A zero ends the sync bytes: "$00 13" is left with none and, like the empty text, never
  // matches. "13 0 10" is left with 13 alone, so the single CR sent below completes it although no
  // zero or line feed follows.
  for (const Case& c : {Case{"", false}, Case{"$00 13", false}, Case{"13 0 10", true}}) {
    SCOPED_TRACE(c.sync);
    FreeComPortTable();
    TComStringEmpfangen itf;
    itf.SetCom(2);
    auto& port = dynamic_cast<TComTextInPort&>(itf.Port(0));
    port.ApplySyncText(c.sync);
    itf.UpdatePorts();
    itf.SimStart();
    Step(itf, {5});
    Step(itf, {0});
    std::string sent;
    // 300 letters exceed the 250 characters the receiver keeps, and the repeating alphabet shows
    // which end was dropped.
    for (int i = 0; i < 300; ++i) sent += static_cast<char>('a' + i % 26);
    peer.Send(sent.substr(0, 200));
    Step(itf, {0});
    peer.Send(sent.substr(200) + "\r");
    Step(itf, {0});
    if (c.matches) {
      EXPECT_FALSE(port.Armed);
      // 301 bytes were sent with the CR. Starting at 301 - 251 = 50 leaves letters 50 to 299,
      // which are 250 characters without the sync.
      EXPECT_EQ(PinNamed(itf, "$").Text, sent.substr(301 - 251));  // the last 250 before the CR
    } else {
      EXPECT_TRUE(port.Armed);
      EXPECT_EQ(PinNamed(itf, "BSY").Val, 5.0L);
      // Without a match the CR is ordinary text and counts towards the 250: the start is 301 - 250
      // = 51, giving 249 letters and the CR.
      EXPECT_EQ(port.Received, (sent + "\r").substr(301 - 250));
    }
    itf.SimStop();
  }
}

TEST_F(ComTest, ByteReceiverTakesOneBytePerArming) {
  TPtyPeer& peer = Peer(3);
  TComByteEmpfangen itf;
  itf.SetCom(3);
  itf.UpdatePorts();
  itf.SimStart();
  peer.Send("\xA5\x01");
  Step(itf, {5});
  Step(itf, {0});
  Step(itf, {0});
  // Pin i carries bit i, lowest first: 0xA5 is 10100101, so pins 0, 2, 5 and 7 are at 5 and the
  // others at 0.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(itf.Port(0).Pin(i).Val, (0xA5 >> i) & 1 ? 5.0L : 0.0L) << i;
  EXPECT_EQ(PinNamed(itf, "BSY").Val, 0);
  EXPECT_EQ(itf.Comm().InQueCount(), 1);
  Step(itf, {5});
  Step(itf, {0});
  Step(itf, {0});
  EXPECT_EQ(itf.Port(0).Pin(0).Val, 5.0L);
  EXPECT_EQ(itf.Port(0).Pin(1).Val, 0);
}

TEST_F(ComTest, SequenceSenderSendsOnceFramedPerFallingEdge) {
  TPtyPeer& peer = Peer(4);
  TComBytefolgeSenden made;
  EXPECT_EQ(made.SuffixText, "13 10");
  made.PrefixText = "$02";
  auto& seqs = dynamic_cast<TComBytefolgeOutPort&>(made.Port(0)).Sequences;
  // Entry 1 belongs to input value 0: the steps below hold all eight data inputs at 0 and this
  // sequence is the one sent.
  seqs[1] = "\"AB\" $0D 10";
  made.SetCom(4);
  auto itf = Reloaded(made);  // the frame texts are parsed as a loaded record's are
  itf->SimStart();
  TPin& snd = PinNamed(*itf, "|SND");
  EXPECT_EQ(snd.Name, "|SND");
  const std::initializer_list<Value> low = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  const std::initializer_list<Value> high = {0, 0, 0, 0, 0, 0, 0, 0, 5};
  Step(*itf, low);  // the first step sees no edge
  Step(*itf, high);
  Step(*itf, low);
  Step(*itf, low);  // staying low sends nothing more
  // The X goes out directly, behind whatever the component has sent. A second sending would stand
  // before it and spoil the comparison.
  itf->Comm().Write("X", 1);
  // One prefix byte, four from the sequence, two from the suffix and the X make 8. The literal is
  // split after \x02 because A and B are hex digits and would be taken into the escape.
  EXPECT_EQ(peer.Receive(8), "\x02" "AB\r\n\r\nX");
}

TEST_F(ComTest, ValueAndStringSendersAndTheirCuts) {
  TPtyPeer& peer = Peer(5);
  TComZahlSenden v;
  v.SetCom(5);
  auto& port = dynamic_cast<TComZahlOutPort&>(v.Port(0));
  // The formatted text is cut to 30 characters before the suffix is added. With 40 p's in front
  // the number itself is cut away, and 30 + 2 = 32 bytes arrive.
  port.Format.Prefix = std::string(40, 'p');
  auto value = Reloaded(v);
  value->SimStart();
  Step(*value, {12, 5});
  Step(*value, {12, 0});
  EXPECT_EQ(peer.Receive(32), std::string(30, 'p') + "\r\n");
  value->SimStop();

  TComStringSenden s;
  s.SetCom(5);
  auto str = Reloaded(s);
  str->Comm().WriteTimeout = 50;  // the pty holds less than the text: the rest goes out as it is read
  str->SimStart();
  std::string text(5000, 'x');
  // The differing last character shows that the end of the text arrived, not just enough x's.
  text[4999] = 'E';
  str->SetOutputText(0, text);
  Step(*str, {0, 5});
  Step(*str, {0, 0});
  EXPECT_EQ(peer.Receive(5002), text + "\r\n");
}

TEST_F(ComTest, NewSendersAndNoComNumber) {
  EXPECT_EQ(TComByteSenden().SuffixText, "");
  EXPECT_EQ(TComZahlSenden().SuffixText, "13 10");
  EXPECT_EQ(TComStringSenden().SuffixText, "13 10");
  TPtyPeer& peer = Peer(6);
  TComByteSenden itf;  // no COM selected
  itf.SimStart();
  Step(itf, {5, 0, 0, 0, 0, 0, 0, 0, 5});
  Step(itf, {5, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_FALSE(itf.ClockLevel);  // the edge input is not followed
  EXPECT_EQ(peer.Receive(1, 20), "");
}

TEST_F(ComTest, LineModeOffersOnlyTheComRowAndOthersTheirRows) {
  struct Case {
    std::unique_ptr<TComInterface> itf;
    std::vector<std::string> rows;
  };
  Case cases[] = {
      {std::make_unique<TComControl>(), {"COM", "Anschluss", "Pseudo-Terminals zeigen"}},
      {std::make_unique<TComByteSenden>(), {"COM", "Anschluss", "Pseudo-Terminals zeigen", "Parameter", "Baud", "Data", "Parity", "Stop", "Optionen", "Rahmen"}},
      {std::make_unique<TComBytefolgeSenden>(),
       {"COM", "Anschluss", "Pseudo-Terminals zeigen", "Parameter", "Baud", "Data", "Parity", "Stop", "Optionen", "Abfolgen", "Rahmen"}},
      {std::make_unique<TComZahlSenden>(), {"COM", "Anschluss", "Pseudo-Terminals zeigen", "Parameter", "Baud", "Data", "Parity", "Stop", "Optionen", "Format", "Rahmen"}},
      {std::make_unique<TComZahlEmpfangen>(),
       {"COM", "Anschluss", "Pseudo-Terminals zeigen", "Parameter", "Baud", "Data", "Parity", "Stop", "Optionen", "Trennzeichen"}},
  };
  // By reference, since a Case owns its interface through a unique_ptr and cannot be copied.
  for (auto& c : cases) {
    ScriptedOptionsDialog dlg;
    c.itf->KonfigDlg = &dlg;
    c.itf->getKonfigData();
    std::vector<std::string> names;
    for (int i = 0; i < dlg.RowCount(); ++i) names.push_back(dlg.RowAt(i).Name());
    EXPECT_EQ(names, c.rows) << c.itf->ClassName();
    // The item index is the COM number, so the 100 items stand for 0 to 99, with 0 for no COM
    // selected.
    EXPECT_EQ(dlg.RowNamed("COM").Items().size(), 100u);
    // Beside the number, the ports of this machine (first: keep the number's port).
    EXPECT_EQ(dlg.RowNamed("Anschluss").Items().at(0), "(unver\xE4ndert)");
    // The interface outlives this round's dialog, so the pointer must be cleared before dlg is
    // destroyed.
    c.itf->KonfigDlg = nullptr;
    PinEditor().Clear();
  }
}

TEST_F(ComTest, ConfirmedSettingsTakeComLineSyncAndSequences) {
  TComZahlEmpfangen rx;
  ScriptedOptionsDialog dlg;
  rx.KonfigDlg = &dlg;
  rx.getKonfigData();
  dlg.RowNamed("COM").SetItemIndex(7);
  dlg.RowNamed("Baud").SetItemIndex(serial::br256000);
  dlg.RowNamed("Parity").SetItemIndex(serial::paMark);
  dlg.RowNamed("Trennzeichen").EditSync("$0D $0A");
  // The edits reach the interface in two steps: each row writes back its value, then setKonfigData
  // takes them over. The enum values serve as item indexes above, so the rows must list their
  // items in enum order.
  for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
  rx.setKonfigData();
  rx.KonfigDlg = nullptr;
  PinEditor().Clear();
  EXPECT_EQ(rx.ComNumber, 7);
  EXPECT_EQ(rx.Comm().BaudRate(), serial::br256000);
  EXPECT_EQ(rx.Comm().Parity(), serial::paMark);
  EXPECT_TRUE(rx.Comm().Multimeter);
  EXPECT_EQ(dynamic_cast<TComTextInPort&>(rx.Port(0)).SyncCount, 2);
  EXPECT_EQ(rx.ComponentInputCount(), 1);
  rx.UpdateInfo();
  EXPECT_EQ(rx.InfoLines, std::vector<std::string>{"serielle Schnittstelle: Com 7"});
}

TEST_F(ComTest, RecordsRoundTripAgainstTheirGoldenFiles) {
  LanguageIndex = 1;
  TComBytefolgeSenden seq;
  seq.SetCom(3);
  seq.PrefixText = "$02";
  auto& texts = dynamic_cast<TComBytefolgeOutPort&>(seq.Port(0)).Sequences;
  texts[1] = "\"AB\" $0D 10";
  // The highest entry, for input value 255, as entry 1 is for value 0.
  texts[256] = "255";
  seq.UpdatePorts();
  TComZahlSenden val;
  val.SetCom(3);
  val.UpdatePorts();
  dynamic_cast<TComZahlOutPort&>(val.Port(0)).Format.Digits = 7;
  TComStringEmpfangen str;
  dynamic_cast<TComTextInPort&>(str.Port(0)).ApplySyncText("$0A");
  TComByteSenden b;
  TComByteEmpfangen rb;
  TComZahlEmpfangen rv;
  TComStringSenden ss;
  TComControl ctl;
  struct Item {
    TComInterface* itf;
    const char* file;
  };
  const Item items[] = {{&b, "com_byte_send.rec"},     {&seq, "com_sequence_send.rec"}, {&val, "com_value_send.rec"},
                        {&rb, "com_byte_receive.rec"}, {&rv, "com_value_receive.rec"},  {&ctl, "com_control.rec"},
                        {&ss, "com_string_send.rec"},  {&str, "com_string_receive.rec"}};
  for (const auto& it : items) {
    SCOPED_TRACE(it.file);
    const ByteBuffer rec = RecordOf(*it.itf);
    ExpectGoldenRecord(rec, it.file);
    // A plain TComInterface reads all eight kinds, so the ports have to be built from the mode in
    // the record.
    TComInterface back;  // the stored mode wins over the class's own
    TReader r(rec);
    back.readFromStream(r);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(back.Mode, it.itf->Mode);
    const ByteBuffer again = RecordOf(back);
    // The sizes must agree first, as the loop below indexes both buffers up to rec.size().
    ASSERT_EQ(again.size(), rec.size());
    for (std::size_t i = 0; i < rec.size(); ++i) ASSERT_EQ(again[i], rec[i]) << "at " << i;
  }
  LanguageIndex = 0;
}

TEST_F(ComTest, AnOldValueSenderRecordBuildsItsFormatFromTheOldValues) {
  TComZahlSenden v;
  ByteBuffer rec = RecordOf(v);
  // Cut the record before the port's fourth value and write an old file's tail instead.
  auto& port = dynamic_cast<TComZahlOutPort&>(v.Port(0));
  ByteBuffer head;
  {
    TWriter w(head);
    w.Integer(v.Mode);
    // The qualified calls skip the overrides and write only the base class parts, which leaves the
    // tail to be written by hand in the old layout.
    v.TIOPort::writeToStream(w);
    port.TSerialDOutPort::writeToStream(w);
    w.Integer(0);
    w.RawU8(4 | 1);  // Fixed and Float
    w.Integer(6);
    w.Integer(5);
    w.Integer(3);
    w.Integer(2);  // the interface's COM number
    for (int i = 0; i < 4; ++i) w.Integer(0);
    w.String("");
    w.String("13 10");
  }
  TComZahlSenden back;
  TReader r(head);
  back.readFromStream(r);
  EXPECT_TRUE(r.AtEnd());
  const TFormat& f = dynamic_cast<TComZahlOutPort&>(back.Port(0)).Format;
  // The 3 and the 6 of the old tail arrive as Decimals and Digits. AtEnd above shows that the old
  // layout is read to its last byte.
  EXPECT_EQ(f.Decimals, 3);
  EXPECT_EQ(f.Digits, 6);
  EXPECT_EQ(back.ComNumber, 2);

  // A copy of the intact record with one byte changed, so the unknown mode alone causes the
  // refusal. The mode is written first, and its value stands at byte 1.
  ByteBuffer bad = rec;
  bad[1] = 9;  // mode 9
  TComZahlSenden refused;
  TReader rb(bad);
  EXPECT_THROW(refused.readFromStream(rb), StreamError);
}
