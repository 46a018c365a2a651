// The maker's small serial modules against pty simulators: ROTX3 commands and answers,
// PINBAY18 requests and readings, the frequency module's request image and answer, the relay
// card's one byte per relay; a lost byte in each exchange; their records.
#include <gtest/gtest.h>

#include "SerialFixture.h"
#include "hardware/norvex/io_NORVEX_Multi.h"
#include "hardware/norvex/io_NORVEX_ROTX.h"
#include "hardware/norvex/io_NORVEX_THERMA.h"
#include "hardware/norvex/io_norvex_FreqCounter.h"
#include "hardware/norvex/io_norvex_USB_Relaiskarte.h"
#include "platform/Clock.h"
#include "platform/Files.h"

namespace {

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s += static_cast<char>(x);
  return s;
}

class NorvexTest : public SerialTest {
 protected:
  // The interface on COM 1 with a simulator peer, started and past its settling time.
  TPtyPeer& Start(TSerialInterface& itf) {
    TPtyPeer& p = Peer(1);
    itf.SetCom(1);
    itf.UpdatePorts();
    itf.SimStart();
    EXPECT_TRUE(itf.Comm().Connected());
    clock.AdvanceMs(kSettleMs);
    return p;
  }
  // One exchange: the step that sends, the request as the simulator sees it, the answer, the
  // step that takes it.
  std::string Cycle(TIOInterface& itf, TPtyPeer& peer, std::size_t requestSize, const std::string& answer,
                    int takeSteps = 1) {
    itf.MachEsJetzt();
    std::string req = peer.Receive(requestSize);
    peer.Send(answer);
    for (int i = 0; i < takeSteps; ++i) itf.MachEsJetzt();
    return req;
  }
  ScopedFakeClock clock;
};

// ---- ROTX3 --------------------------------------------------------------------------------------

std::string RotxAnswer() {
  std::string a = Bytes({0x05, 0x3F, 0x0C});
  a += Bytes({0xFE, 0xFF, 0xFF, 0xFF, 0x10, 0, 0, 0, 0, 0, 1, 0});  // CN1 -2, CN2 16, CN3 65536
  a += Bytes({0x00, 0x80, 0x07, 0x00, 0xFF, 0x7F});                   // Z1 -32768, Z2 7, Z3 32767
  return a;
}

class RotxTest : public NorvexTest {
 protected:
  std::string Next() { return Cycle(itf, *peer, 5, RotxAnswer()); }
  // Until the run-start commands are out and a poll went.
  void Settle() {
    for (int i = 0; i < 4; ++i)
      if (Next()[0] == 0) return;
  }
  TPin& Pin(int port, int pin) { return itf.Port(port).Pin(pin); }
  TNORVEX_Rotx itf;
  TPtyPeer* peer = nullptr;
};

TEST_F(RotxTest, EdgesAndChangesBecomeCommands) {
  peer = &Start(itf);
  Settle();
  // |RST2: a rise is only noted, the fall resets once.
  Pin(1, 3).SetValue(5);
  EXPECT_EQ(Next(), Bytes({0, 0, 0, 0, 0}));
  Pin(1, 3).SetValue(0);
  EXPECT_EQ(Next(), Bytes({'B', 0, 0, 0, 0}));
  EXPECT_EQ(Next(), Bytes({0, 0, 0, 0, 0}));  // held low
  Pin(1, 3).SetValue(5);
  EXPECT_EQ(Next(), Bytes({0, 0, 0, 0, 0}));

  // A fall on |LD1 loads CN1 with its (write) pin.
  Pin(0, 1).SetValue(1000);
  Pin(0, 2).SetValue(5);
  Next();
  Pin(0, 2).SetValue(0);
  EXPECT_EQ(Next(), Bytes({0x47, 0xE8, 0x03, 0x00, 0x00}));

  // DRD2 high alone: line D2 an input.
  Pin(10, 0).SetValue(5);
  EXPECT_EQ(Next(), Bytes({'Z', 0xFB, 0, 0, 0}));
  // Port D and the frequency value, one change a cycle.
  Pin(9, 0).SetValue(5);
  Pin(9, 6).SetValue(200);
  EXPECT_EQ(Next(), Bytes({'Y', 0x04, 0, 0, 0}));
  EXPECT_EQ(Next(), Bytes({'X', 200, 0, 0, 0}));
  EXPECT_EQ(Next(), Bytes({0, 0, 0, 0, 0}));

  // After a stop and start with nothing changed, direction and port D go out again first.
  itf.SimStop();
  itf.SimStart();
  clock.AdvanceMs(kSettleMs);
  EXPECT_EQ(Next()[0], 'Z');
  EXPECT_EQ(Next()[0], 'Y');
  EXPECT_EQ(Next()[0], 0);
}

TEST_F(RotxTest, AnswerFillsCountersAndPorts) {
  peer = &Start(itf);
  Settle();
  EXPECT_EQ(Pin(0, 0).Val, -2);
  EXPECT_EQ(Pin(1, 0).Val, 16);
  EXPECT_EQ(Pin(2, 0).Val, 65536);
  EXPECT_EQ(Pin(3, 0).Val, -32768);
  EXPECT_EQ(Pin(4, 0).Val, 7);
  EXPECT_EQ(Pin(5, 0).Val, 32767);
  EXPECT_EQ(itf.Port(6).PinsToLong(), 0x05u);
  EXPECT_EQ(itf.Port(7).PinsToLong(), 0x3Fu);
  EXPECT_EQ(itf.Port(8).PinsToLong(), 0x03u);  // D2 and D3
}

TEST_F(RotxTest, ALostByteIsRepeatedAfterTheTimeOut) {
  peer = &Start(itf);
  Settle();
  itf.MachEsJetzt();
  const std::string req = peer->Receive(5);
  peer->Send(RotxAnswer().substr(1));  // the first byte lost on the line
  itf.MachEsJetzt();
  clock.AdvanceMs(199);
  itf.MachEsJetzt();
  EXPECT_EQ(peer->Receive(5, 50), "");  // still waiting
  clock.AdvanceMs(1);
  itf.MachEsJetzt();  // time-out: dropped, flushed, asked again
  EXPECT_EQ(peer->Receive(5), req);
  EXPECT_EQ(itf.Link.Repeats, 1);
  Pin(0, 0).SetValue(0);
  peer->Send(RotxAnswer());
  itf.MachEsJetzt();
  EXPECT_EQ(Pin(0, 0).Val, -2);
  EXPECT_EQ(itf.Port(6).PinsToLong(), 0x05u);
}

TEST_F(RotxTest, RequestDelayAndTickWrap) {
  clock.Set(static_cast<std::int64_t>(0xFFFFFFFFull - 150) * 1000);  // 150 ms before the tick wraps
  peer = &Start(itf);
  itf.RequestDelay = 300;
  Settle();  // the poll at the start goes out at once
  itf.MachEsJetzt();
  EXPECT_EQ(peer->Receive(5, 50), "");
  clock.AdvanceMs(100);  // the tick wrapped below the last request: the delay starts anew
  itf.MachEsJetzt();
  EXPECT_EQ(peer->Receive(5, 50), "");
  clock.AdvanceMs(299);
  itf.MachEsJetzt();
  EXPECT_EQ(peer->Receive(5, 50), "");
  clock.AdvanceMs(1);
  itf.MachEsJetzt();
  EXPECT_EQ(peer->Receive(5), Bytes({0, 0, 0, 0, 0}));
}

// ---- PINBAY18 -----------------------------------------------------------------------------------

std::string MultiAnswer() {
  return Bytes({0x21, 0x12, 0x80, 0x03, 0xFF, 0x02, 0x00, 0, 0, 0, 0, 0, 0, 0, 0});
}

class MultiTest : public NorvexTest {
 protected:
  std::string Next() { return Cycle(itf, *peer, 7, MultiAnswer(), 15); }
  TNORVEX_Multi itf;
  TPtyPeer* peer = nullptr;
};

TEST_F(MultiTest, RequestCarriesReferenceDirectionsAndOutputs) {
  peer = &Start(itf);
  EXPECT_EQ(Next(), Bytes({3, 0xFF, 0xFF, 0xFF, 0, 0, 0}));
  itf.Port(8).Pin(5).SetValue(5);  // DRD7
  itf.Port(6).Pin(0).SetValue(5);  // DRB0
  itf.Port(3).Pin(5).SetValue(5);  // B5 out
  itf.Port(5).Pin(0).SetValue(5);  // D2 out
  itf.Adc().VRefSource = 1;
  EXPECT_EQ(Next(), Bytes({1, 0xFE, 0xFF, 0x7F, 0x20, 0, 0x04}));
  itf.Adc().VRefSource = 0;
  EXPECT_EQ(Next()[0], 0);
}

TEST_F(MultiTest, AnswerByteByByteGivesLinesAndReadings) {
  peer = &Start(itf);
  itf.MachEsJetzt();
  peer->Receive(7);
  peer->Send(MultiAnswer());
  for (int i = 0; i < 14; ++i) itf.MachEsJetzt();
  EXPECT_EQ(itf.Adc().Pin(0).Val, 0);  // one byte a cycle: not yet complete
  itf.MachEsJetzt();
  EXPECT_NEAR(static_cast<double>(itf.Adc().Pin(0).Val), 1.1, 1e-12);
  EXPECT_NEAR(static_cast<double>(itf.Adc().Pin(1).Val), 1.1 * 512 / 1023, 1e-12);
  EXPECT_EQ(itf.Port(0).PinsToLong(), 0x21u);
  EXPECT_EQ(itf.Port(1).PinsToLong(), 0x12u);
  EXPECT_EQ(itf.Port(2).PinsToLong(), 0x20u);  // D7
}

TEST_F(MultiTest, ALostByteIsRepeatedAfterTheTimeOut) {
  peer = &Start(itf);
  itf.MachEsJetzt();
  const std::string req = peer->Receive(7);
  peer->Send(MultiAnswer().substr(0, 14));
  for (int i = 0; i < 20; ++i) itf.MachEsJetzt();
  clock.AdvanceMs(200);
  itf.MachEsJetzt();
  EXPECT_EQ(peer->Receive(7), req);
  peer->Send(MultiAnswer());
  for (int i = 0; i < 15; ++i) itf.MachEsJetzt();
  EXPECT_NEAR(static_cast<double>(itf.Adc().Pin(0).Val), 1.1, 1e-12);
  EXPECT_EQ(itf.Port(0).PinsToLong(), 0x21u);
}

// ---- frequency module ---------------------------------------------------------------------------

TEST(NorvexFreq, GeneratorFigures) {
  EXPECT_EQ(TNorvexFreq::Gen1Frequency(1, 2, 99), 92160);
  EXPECT_EQ(TNorvexFreq::Gen1Frequency(1, 2, 255), 0);
  EXPECT_EQ(TNorvexFreq::Gen1Frequency(4, 0, 0), 72000.0L / 512);
  EXPECT_EQ(TNorvexFreq::Gen1Frequency(6, 3, 0), 0);
  TNorvexFreq f;
  TIOPort& g2 = f.Port(7);
  g2.Pin(0).SetValue(2);
  g2.Pin(1).SetValue(100);
  g2.Pin(2).SetValue(300);
  f.Port(6).Pin(1).SetValue(1);
  f.Port(6).Pin(2).SetValue(51);
  f.Port(8).Pin(0).SetValue(255);
  const auto q = f.BuildRequest();
  EXPECT_NEAR(static_cast<double>(g2.Pin(5).Val), 0.5, 1e-15);
  EXPECT_NEAR(static_cast<double>(g2.Pin(6).Val), 1.5, 1e-15);
  EXPECT_EQ(g2.Pin(7).Val, 25);
  EXPECT_EQ(f.Port(6).Pin(5).Val, 20);  // 51 of 255 in mode 1
  EXPECT_EQ(f.Port(8).Pin(1).Val, 100);
  EXPECT_EQ(q[3], 0x80 | 0x10);
  EXPECT_EQ(q[4], 100);
  EXPECT_EQ(q[6], 300 & 0xFF);
  EXPECT_EQ(q[7], 1);
  EXPECT_EQ(q[8], 0x20);  // EC1 low
  EXPECT_EQ(q[9], 3);
}

TEST(NorvexFreq, RequestEdgesAndOutputs) {
  TNorvexFreq f;
  f.Port(5).Pin(0).SetValue(5);  // B2
  f.Port(5).Pin(4).SetValue(5);  // D6
  f.Port(5).Pin(5).SetValue(5);  // D7
  f.Port(0).Pin(4).SetValue(3);  // gate 3
  f.Port(0).Pin(5).SetValue(5);  // |RES high
  f.ResetInputB0 = f.ClockOutputD7 = true;
  auto q = f.BuildRequest();
  EXPECT_EQ(q[0], (0x11 << 3) + 3);
  EXPECT_EQ(q[3] & 0x08, 0);
  EXPECT_EQ(q[8], 0x01 | 0x20 | 0x40 | 0x80);
  f.Port(0).Pin(5).SetValue(0);  // |RES falls
  q = f.BuildRequest();
  EXPECT_EQ(q[3] & 0x08, 0x08);
  q = f.BuildRequest();
  EXPECT_EQ(q[3] & 0x08, 0);
}

std::string FreqAnswer(std::uint32_t t0, std::uint32_t t1, std::uint32_t t2, std::uint32_t n, int g) {
  std::string a;
  for (std::uint32_t v : {t0, t1, t2, n})
    for (int i = 0; i < 4; ++i) a += static_cast<char>(v >> (8 * i));
  a += Bytes({0x01, 0x02, 0x04, g});
  a += Bytes({0xFF, 0x03, 0x00, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  return a;
}

TEST(NorvexFreq, AnswerGivesFrequencyPeriodAndCount) {
  TNorvexFreq f;
  auto take = [&](const std::string& s) { f.TakeAnswer(std::vector<std::uint8_t>(s.begin(), s.end())); };
  TIOPort& c = f.Port(0);
  take(FreqAnswer(1000, 73000, 73000 + 36000, 42, 0));  // one second
  EXPECT_EQ(c.Pin(0).Val, 1);
  EXPECT_EQ(c.Pin(1).Val, 1);
  EXPECT_EQ(c.Pin(2).Val, 0.5L);
  EXPECT_EQ(c.Pin(3).Val, 42);
  EXPECT_NEAR(static_cast<double>(f.Port(1).Pin(0).Val), 1.1, 1e-12);
  EXPECT_EQ(f.Port(2).PinsToLong(), 1u);
  EXPECT_EQ(f.Port(4).PinsToLong(), 1u);  // D2
  take(FreqAnswer(0, 72000, 72000 + 720001, 42, 0));  // more than ten periods elapsed
  EXPECT_EQ(c.Pin(0).Val, 0);
  take(FreqAnswer(0, 0, 0, 12345, 100));  // gate of one second, no period: the count is the frequency
  EXPECT_NEAR(static_cast<double>(c.Pin(0).Val), 12345, 1e-9);
  EXPECT_EQ(c.Pin(1).Val, 1 / 12345.0L);
  EXPECT_EQ(c.Pin(3).Val, 0);
}

TEST(NorvexFreq, RoundingByGate) {
  struct Case {
    int g;
    Value r, want;
  };
  const Case cases[] = {
      {0, 1234.5678L, 1234.5678L}, {3, 1234.5678L, 1200}, {255, 1234.5678L, 1235}, {63, 123456.7L, 123460},
      {1, 1234.5678L, 1234.568L},  {15, 0.0123456789L, 0.01234568L}, {7, 5.4321L, 5.432L},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(static_cast<double>(TNorvexFreq::RoundFrequency(c.g, c.r)), static_cast<double>(c.want),
                1e-9 * static_cast<double>(c.want))
        << c.g << " " << static_cast<double>(c.r);
}

class FreqTest : public NorvexTest {
 protected:
  TNorvexFreq itf;
};

TEST_F(FreqTest, ALostByteIsRepeatedAfterTheTimeOut) {
  TPtyPeer& peer = Start(itf);
  itf.MachEsJetzt();
  const std::string req = peer.Receive(10);
  ASSERT_EQ(req.size(), 10u);
  const std::string good = FreqAnswer(0, 72000, 72000, 7, 0);
  peer.Send(good.substr(0, 32));
  clock.AdvanceMs(15);
  itf.MachEsJetzt();
  clock.AdvanceMs(200);
  itf.MachEsJetzt();
  EXPECT_EQ(peer.Receive(10), req);
  peer.Send(good);
  itf.MachEsJetzt();  // within 15 ms of the last look: nothing read yet
  EXPECT_EQ(itf.Port(0).Pin(3).Val, 0);
  clock.AdvanceMs(15);
  itf.MachEsJetzt();
  EXPECT_EQ(itf.Port(0).Pin(0).Val, 1);
  EXPECT_EQ(itf.Port(0).Pin(3).Val, 7);
}

// ---- relay card ---------------------------------------------------------------------------------

class RelaisTest : public NorvexTest {
 protected:
  // n port cycles, each a full cycle time apart.
  void Cycles(int n) {
    for (int i = 0; i < n; ++i) {
      itf.MachEsJetzt();
      clock.AdvanceMs(TNorvexRelaisOutPort::kCycleMs);
    }
  }
  TNorvexRelais itf;
};

TEST_F(RelaisTest, OneBytePerSwitchedRelay) {
  TPtyPeer& peer = Start(itf);
  itf.Port(0).Pin(2).SetValue(5);
  Cycles(8);
  EXPECT_EQ(peer.Receive(1), Bytes({0x83}));
  itf.Port(0).Pin(2).SetValue(0);
  Cycles(8);
  EXPECT_EQ(peer.Receive(1), Bytes({0x03}));
  // Within one cycle time the port looks at no further relay.
  for (int i = 0; i < 8; ++i) itf.Port(0).Pin(i).SetValue(5);
  for (int i = 0; i < 5; ++i) itf.MachEsJetzt();
  clock.AdvanceMs(TNorvexRelaisOutPort::kCycleMs);
  Cycles(7);
  // The scan stood at relay 1 again after sixteen cycles.
  EXPECT_EQ(peer.Receive(8), Bytes({0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88}));
  // Unchanged relays are not sent again after a restart.
  itf.SimStop();
  itf.SimStart();
  Cycles(16);
  EXPECT_EQ(peer.Receive(1, 50), "");
  itf.Port(0).Pin(7).SetValue(0);
  Cycles(8);
  EXPECT_EQ(peer.Receive(1), Bytes({0x08}));
}

TEST_F(RelaisTest, NoComSendsNothing) {
  TPtyPeer& peer = Peer(1);
  itf.SimStart();
  for (int i = 0; i < 8; ++i) itf.Port(0).Pin(i).SetValue(5);
  Cycles(16);
  EXPECT_EQ(peer.Receive(1, 50), "");
  EXPECT_FALSE(itf.Port(0).Pin(0).LastState);
  itf.SimStop();
}

// ---- records ------------------------------------------------------------------------------------

template <class T>
void RoundTrip(T& itf, const std::string& golden) {
  itf.UpdatePorts();
  const ByteBuffer rec = RecordOf(itf);
  ExpectGoldenRecord(rec, golden);
  T back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(RecordOf(back), rec) << golden;
  EXPECT_EQ(back.ComNumber, itf.ComNumber);
  // Every cut of the record is refused, never half taken.
  for (std::size_t n = 0; n < rec.size(); n += rec.size() / 16 + 1) {
    T cut;
    TReader rc(rec.data(), n);
    EXPECT_THROW(cut.readFromStream(rc), StreamError) << golden << " cut at " << n;
  }
  T cut;
  TReader rc(rec.data(), rec.size() - 1);
  EXPECT_THROW(cut.readFromStream(rc), StreamError) << golden;
}

TEST_F(NorvexTest, RecordsRoundTrip) {
  {
    TNORVEX_Rotx itf;
    itf.SetCom(3);
    itf.RequestDelay = 250;
    RoundTrip(itf, "norvex_rotx.rec");
  }
  {
    TNORVEX_Multi itf;
    itf.SetCom(4);
    itf.Adc().VRefSource = 1;
    itf.Adc().VRefMV = 4900;
    itf.RequestDelay = 20;
    RoundTrip(itf, "norvex_multi.rec");
  }
  {
    TNorvexFreq itf;
    itf.SetCom(5);
    itf.SyncInputB1 = itf.ClockOutputD7 = true;
    itf.RequestDelay = 40;
    RoundTrip(itf, "norvex_freq.rec");
  }
  {
    TNorvexRelais itf;
    itf.SetCom(6);
    RoundTrip(itf, "norvex_relais.rec");
  }
}

TEST_F(NorvexTest, ARecordWithOtherPinCountsIsRefused) {
  TNORVEX_Rotx rotx;
  rotx.Port(9).FreePins();  // port D (write) without its pins
  const ByteBuffer rec = RecordOf(rotx);
  TNORVEX_Rotx back;
  TReader r(rec);
  EXPECT_THROW(back.readFromStream(r), StreamError);
}

TEST(NorvexPorts, DigitalPortNames) {
  TNORVEX_RotxDigitalPort p;
  p.Setup('J');
  EXPECT_EQ(p.Name, "Port D (write) ");
  ASSERT_EQ(p.PinCount(), 7);
  EXPECT_EQ(p.Pin(0).Name, "D2");
  EXPECT_EQ(p.Pin(0).Description, "Port D (write) 2");
  EXPECT_EQ(p.Pin(6).Name, "FREQ");
  EXPECT_EQ(p.Pin(0).PinKind, 1);
  p.Setup('K');
  EXPECT_EQ(p.Name, "Data Direction B (HI=INPUT)");
  EXPECT_EQ(p.Pin(5).Name, "DRB5");
  EXPECT_EQ(p.Pin(5).Description, "Data Direction B5");
  TNORVEX_DigitalPort d;
  d.Setup('C');
  EXPECT_EQ(d.Name, "Port C (read) ");
  EXPECT_EQ(d.PinCount(), 6);
}

// The starting inputs of the modules' fuzz target (fuzz/corpus/hw_maker), made by our writers
// and simulators; KEL_WRITE_CORPUS=1 writes them anew.
std::string Seed(std::uint8_t kind, const ByteBuffer& body) {
  return std::string(1, static_cast<char>(kind)) + std::string(body.begin(), body.end());
}
std::string Seed(std::uint8_t kind, const std::string& body) { return std::string(1, static_cast<char>(kind)) + body; }

TEST_F(NorvexTest, FuzzSeedsMatchTheWriters) {
  std::vector<std::pair<std::string, std::string>> seeds;
  TNORVEX_Rotx rotx;
  TNORVEX_Multi multi;
  TNorvexFreq freq;
  TNorvexRelais relais;
  TNORVEX_THERMA therma;
  therma.Config.Channels[7].Mode = 5;
  therma.Config.Channels[0].SensUnit = "\xB0" "C";
  TIOInterface* all[] = {&rotx, &multi, &freq, &relais, &therma};
  for (std::uint8_t k = 0; k < 5; ++k) {
    auto* s = dynamic_cast<TSerialInterface*>(all[k]);
    s->SetCom(2);
    s->UpdatePorts();
    seeds.emplace_back(std::string("record_") + s->ClassName(), Seed(k, RecordOf(*s)));
  }
  const std::string path = files::UserDir() + "seed.THERMA";
  ASSERT_TRUE(SaveThermaFile(path, therma.Config, {4, 1, 0}));
  const auto file = *files::ReadAll(path);
  seeds.emplace_back("therma_file", Seed(5, ByteBuffer(file.begin(), file.end())));
  seeds.emplace_back("answer_rotx", Seed(6, std::string(1, '\0') + RotxAnswer() + RotxAnswer().substr(3)));
  seeds.emplace_back("answer_multi", Seed(6, "\x01" + MultiAnswer() + MultiAnswer()));
  seeds.emplace_back("answer_freq", Seed(6, "\x02" + FreqAnswer(0, 72000, 72000, 7, 0) + FreqAnswer(5, 9, 700, 1, 100)));
  seeds.emplace_back("answer_therma", Seed(6, "\x03" "K0;EIN;K1;AUS;K2;21,5;K3;ERR;K4;0;K5;0;K6;0;K7;0;K8;0;K9;0;K10;0;K11;0;"
                                              "K12;0;K13;0;K14;0;K15;0;\nK0;7;"));

  const char* d = std::getenv("KEL_TEST_DATA");
  const std::string dir = std::string(d ? d : "tests/data") + "/../../fuzz/corpus/hw_maker/";
  const bool write = std::getenv("KEL_WRITE_CORPUS") != nullptr;
  if (write) files::MakeDirs(dir);
  for (const auto& [name, bytes] : seeds) {
    if (write) files::WriteAllAtomic(dir + name, bytes);
    auto stored = files::ReadAll(dir + name);
    ASSERT_TRUE(stored) << name;
    EXPECT_EQ(std::string(stored->begin(), stored->end()), bytes) << name;
  }
}

}  // namespace
