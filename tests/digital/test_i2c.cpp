// The I2C master: the phases a step program expands to, the bytes on the lines, receiving,
// loops, the shared busy mark of two masters, the acknowledge wait on a fake clock, and its
// record.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "Rig.h"
#include "components/digital/DialogSeams.h"
#include "components/digital/I2CMaster.h"
#include "core/Props.h"
#include "core/Stream.h"
#include "platform/Clock.h"

namespace {

enum { SDA, SCL, ADR, WR, CLK, NOW };
enum { ERR, BSY, RD, nSCL, nSDA };

// Sources for the master's inputs: levels, the address value and the text on "$WR".
class Bus {
 public:
  explicit Bus(TBT_I2C_Master& m) : m_(m) {
    m_.Input(SDA).Source = &sda_;
    m_.Input(ADR).Source = &adr_;
    m_.Input(NOW).Source = &now_;
    wr_.SetName("$T");
    m_.Input(WR).Source = &wr_;
    Sda(true);
    Now(true);
  }
  void Sda(bool high) { sda_.Val = high ? 5.0L : 0.0L; }
  void Now(bool high) { now_.Val = high ? 5.0L : 0.0L; }
  void Adr(Value v) { adr_.Val = v; }
  void Wr(const std::string& s) { wr_.Text = s; }
  // A start request: "|NOW" high to low, over two steps.
  void Request() {
    Now(true);
    m_.Calculate();
    Now(false);
    m_.Calculate();
  }

 private:
  TBT_I2C_Master& m_;
  TBauteilPin sda_, adr_, now_, wr_;
};

std::vector<int> Queue(const TBT_I2C_Master& m) { return {m.Phases.begin(), m.Phases.end()}; }

// The bytes sent in a run of phases: each data bit is the SDA phase (3 = 1, 2 = 0) before a
// release of SCL that follows an SCL pull.
std::vector<int> SentBytes(const std::vector<int>& q, std::size_t from, int count) {
  std::vector<int> out;
  std::size_t i = from;
  for (int b = 0; b < count; ++b) {
    int v = 0;
    for (int bit = 0; bit < 8; ++bit, i += 3) v = v << 1 | (q[i] == 3 ? 1 : 0);
    out.push_back(v);
  }
  return out;
}

struct ScopedI2CForm {
  explicit ScopedI2CForm(I2CProgramForm f) { SetI2CProgramForm(std::move(f)); }
  ~ScopedI2CForm() { SetI2CProgramForm(nullptr); }
};

std::unique_ptr<TBT_I2C_Master> Master() {
  auto m = Make<TBT_I2C_Master>("TBT_I2C_Master");
  m->SimStart();
  m->Phases.clear();  // the two releases of the run start are not part of these counts
  return m;
}

}  // namespace

TEST(I2CMaster, PinsAndDefaults) {
  auto m = Make<TBT_I2C_Master>("TBT_I2C_Master");
  ASSERT_TRUE(m);
  std::vector<std::string> in, out;
  for (int i = 0; i < m->InputCount(); ++i) in.push_back(m->Input(i).Name());
  for (int i = 0; i < m->OutputCount(); ++i) out.push_back(m->Output(i).Name());
  EXPECT_EQ(in, (std::vector<std::string>{"SDA", "SCL", "ADR", "$WR", "CLK", "|NOW"}));
  EXPECT_EQ(out, (std::vector<std::string>{"ERR", "BSY", "$RD", "/SCL", "/SDA"}));
  EXPECT_EQ(m->Prefix, "I2CM");
  EXPECT_EQ(m->HelpContext, 18757);
  EXPECT_EQ(m->BiboName(), "I\xB2" "C Master");
  EXPECT_TRUE(m->InternalClock);
  EXPECT_EQ(m->LoopCount, 1);
  EXPECT_TRUE(m->HasOptions);
  EXPECT_EQ(I2CStepText(10), "-----  LOOP END  -----");
  EXPECT_EQ(I2CStepText(6), "  ACKNOWLEDE");
}

TEST(I2CMaster, WriteProgramQueuesItsPhasesAndBytes) {
  auto m = Master();
  m->Program = {i2cStart, i2cSendWriteAddress, i2cWaitAcknowledge, i2cSendData, i2cWaitAcknowledge, i2cStop};
  m->InternalClock = false;  // no phase is taken off while we count
  Bus bus(*m);
  bus.Adr(80);
  bus.Wr("A");
  bus.Request();
  std::vector<int> q = Queue(*m);
  ASSERT_EQ(q.size(), 4u + 24 + 4 + 24 + 4 + 3);
  EXPECT_EQ(std::vector<int>(q.begin(), q.begin() + 4), (std::vector<int>{3, 1, 2, 0}));
  EXPECT_EQ(SentBytes(q, 4, 1), std::vector<int>{160});
  EXPECT_EQ(std::vector<int>(q.begin() + 28, q.begin() + 32), (std::vector<int>{3, 1, 12, 0}));
  EXPECT_EQ(SentBytes(q, 32, 1), std::vector<int>{'A'});
  EXPECT_EQ(std::vector<int>(q.end() - 3, q.end()), (std::vector<int>{2, 1, 3}));
  EXPECT_TRUE(TBT_I2C_Master::BusBusy());
}

TEST(I2CMaster, AddressByteAndDataBytes) {
  struct Row {
    Value adr;
    int program;
    int byte;
  };
  for (const Row& r : {Row{200, i2cSendWriteAddress, 254}, Row{-3, i2cSendWriteAddress, 0}, Row{2.5L, i2cSendWriteAddress, 4},
                       Row{3.5L, i2cSendWriteAddress, 8}, Row{80, i2cSendReadAddress, 161}}) {
    auto m = Master();
    m->InternalClock = false;
    m->Program = {r.program};
    Bus bus(*m);
    bus.Adr(r.adr);
    bus.Request();
    EXPECT_EQ(SentBytes(Queue(*m), 0, 1), std::vector<int>{r.byte}) << static_cast<double>(r.adr);
  }
  // Two data steps with one character send it twice; with none they queue nothing.
  auto m = Master();
  m->InternalClock = false;
  m->Program = {i2cSendData, i2cSendData};
  Bus bus(*m);
  bus.Wr("x");
  bus.Request();
  EXPECT_EQ(SentBytes(Queue(*m), 0, 2), (std::vector<int>{'x', 'x'}));
  m->SimStart();
  m->Phases.clear();
  bus.Wr("");
  bus.Request();
  EXPECT_TRUE(m->Phases.empty());
  // A request that queued nothing leaves the bus free for every master.
  EXPECT_FALSE(TBT_I2C_Master::BusBusy());
}

TEST(I2CMaster, LoopQueuesTheBodyLoopCountTimes) {
  for (const char* text : {"abc", "z"}) {
    auto m = Master();
    m->InternalClock = false;
    m->LoopCount = 3;
    m->Program = {i2cLoopStart, i2cSendData, i2cLoopEnd};
    Bus bus(*m);
    bus.Wr(text);
    bus.Request();
    std::string want = std::string(text).size() == 3 ? "abc" : "zzz";
    std::vector<int> bytes = SentBytes(Queue(*m), 0, 3);
    EXPECT_EQ(Queue(*m).size(), 72u);
    EXPECT_EQ(bytes, (std::vector<int>{want[0], want[1], want[2]}));
  }
  // A damaged program with two loop starts ends all the same.
  auto m = Master();
  m->InternalClock = false;
  m->LoopCount = 5;
  m->Program = {i2cLoopStart, i2cLoopStart, i2cStop, i2cLoopEnd};
  Bus bus(*m);
  bus.Request();
  EXPECT_LE(m->Phases.size(), 3u * 6);
}

TEST(I2CMaster, ReceiveReadsMostSignificantBitFirstAndPublishesOnRD) {
  auto m = Master();
  m->Program = {i2cReceive, i2cReceive};
  Bus bus(*m);
  bus.Now(true);
  m->Calculate();
  const std::string bytes = "\xA5\x3C";
  // Internal clock: the first phase (release SDA) runs in the step of the request. Each sample
  // phase then reads the next bit of the bytes.
  bus.Now(false);
  m->Calculate();
  ASSERT_EQ(m->Phases.size(), 49u);
  int bitNo = 0;
  for (int step = 0; step < 60 && !m->Phases.empty(); ++step) {
    int phase = m->Phases.front();
    if (phase >= 4 && phase <= 11) {
      int byte = static_cast<unsigned char>(bytes[static_cast<std::size_t>(bitNo / 8)]);
      bus.Sda((byte >> (7 - bitNo % 8)) & 1);
      ++bitNo;
    }
    m->Calculate();
    EXPECT_TRUE(High(*m, BSY));
  }
  EXPECT_EQ(bitNo, 16);
  EXPECT_TRUE(m->Phases.empty());
  EXPECT_FALSE(TBT_I2C_Master::BusBusy());
  EXPECT_EQ(m->Received, bytes);
  m->Calculate();  // the first clock event on an empty queue publishes it
  EXPECT_EQ(m->Output(RD).Text, bytes);
  EXPECT_FALSE(High(*m, BSY));
}

TEST(I2CMaster, TwoMastersShareOneBus) {
  auto a = Master();
  auto b = Master();
  a->Program = b->Program = {i2cStart, i2cStop};
  a->InternalClock = b->InternalClock = false;  // clocked by hand below
  Bus busA(*a), busB(*b);
  busA.Request();
  ASSERT_EQ(a->Phases.size(), 7u);
  EXPECT_TRUE(TBT_I2C_Master::BusBusy());
  // The second master's request while the first works is lost, and its idle clock events
  // release its lines.
  b->Output(nSCL).Val = 5;
  b->Output(nSDA).Val = 5;
  busB.Request();
  EXPECT_TRUE(b->Phases.empty());
  b->InternalClock = true;
  b->Calculate();
  EXPECT_FALSE(High(*b, nSCL));
  EXPECT_FALSE(High(*b, nSDA));
  EXPECT_FALSE(High(*b, BSY));
  // The first one runs its phases and frees the bus; now the second one may start.
  a->InternalClock = true;
  for (int i = 0; i < 7; ++i) a->Calculate();
  EXPECT_FALSE(TBT_I2C_Master::BusBusy());
  EXPECT_TRUE(b->Phases.empty());
  busB.Request();
  EXPECT_TRUE(TBT_I2C_Master::BusBusy());
  EXPECT_FALSE(b->Phases.empty());
}

TEST(I2CMaster, AcknowledgeTimeoutGivesErrOnceAndTheNextWaitWorks) {
  ScopedFakeClock time;
  time.AdvanceMs(5000);
  auto m = Master();
  m->Program = {i2cWaitAcknowledge, i2cWaitAcknowledge};
  Bus bus(*m);
  bus.Sda(true);  // no slave answers
  bus.Request();  // phase 3 ran in the request's step
  m->Calculate();  // 1
  ASSERT_EQ(m->Phases.front(), TBT_I2C_Master::kPhaseWaitAck);
  for (int i = 0; i < 10; ++i, time.AdvanceMs(100)) m->Calculate();
  EXPECT_FALSE(High(*m, ERR));
  EXPECT_EQ(m->Phases.front(), TBT_I2C_Master::kPhaseWaitAck);
  time.AdvanceMs(1);
  m->Calculate();  // 1001 ms after the wait began
  EXPECT_TRUE(High(*m, ERR));
  EXPECT_EQ(m->Phases.size(), 5u);  // 0, then the second wait's 3, 1, 12, 0
  m->Calculate();
  m->Calculate();
  m->Calculate();
  // The second wait starts afresh: it does not time out at once, and a slave's answer ends it.
  ASSERT_EQ(m->Phases.front(), TBT_I2C_Master::kPhaseWaitAck);
  m->Calculate();
  EXPECT_EQ(m->Phases.front(), TBT_I2C_Master::kPhaseWaitAck);
  bus.Sda(false);
  m->Calculate();
  EXPECT_FALSE(High(*m, ERR));
  EXPECT_EQ(m->Phases.size(), 1u);
}

TEST(I2CMaster, StartOfRunAndIgnoredRequests) {
  auto m = Make<TBT_I2C_Master>("TBT_I2C_Master");
  m->Output(ERR).Val = 5;
  m->SimStart();
  EXPECT_EQ(Queue(*m), (std::vector<int>{1, 3}));
  EXPECT_FALSE(High(*m, ERR));
  // Unconnected "|NOW" reads high: no transfer. An empty program ignores a request.
  for (int i = 0; i < 3; ++i) m->Calculate();
  EXPECT_TRUE(m->Phases.empty());
  Bus bus(*m);
  bus.Request();
  EXPECT_TRUE(m->Phases.empty());
  EXPECT_FALSE(TBT_I2C_Master::BusBusy());
}

TEST(I2CMaster, RecordAndDialog) {
  auto a = Make<TBT_I2C_Master>("TBT_I2C_Master");
  a->Program = {0, 2, 7, 3, 7, 5, 200};
  a->InternalClock = false;
  a->LoopCount = 100000;
  ByteBuffer first;
  TWriter w(first);
  a->writeToStream(w);
  auto b = Make<TBT_I2C_Master>("TBT_I2C_Master");
  b->Program = {4};
  TReader r(first, 44);
  b->readFromStream(r, 44);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(b->Program, a->Program);
  EXPECT_FALSE(b->InternalClock);
  ByteBuffer second;
  TWriter w2(second);
  b->writeToStream(w2);
  EXPECT_EQ(first, second);

  // Step counts the record cannot hold and loop counts beyond the dialog's are refused.
  for (std::int32_t loops : {1, 100001}) {
    for (std::int32_t n : {-1, 1000000, 7}) {
      if (loops == 1 && n == 7) continue;
      ByteBuffer bad;
      TWriter bw(bad);
      a->TGrundBT::writeToStream(bw);
      bw.Boolean(true);
      bw.Integer(loops);
      bw.Integer(n);
      for (int i = 0; i < 7; ++i) bw.Integer(0);
      TReader br(bad, 44);
      EXPECT_THROW(Make<TBT_I2C_Master>("TBT_I2C_Master")->readFromStream(br, 44), StreamError) << loops << " " << n;
    }
  }

  TI2CProgramSetup seen;
  ScopedI2CForm form([&](TI2CProgramSetup& s) {
    seen = s;
    s.Steps = {0, 5};
    s.InternalClock = true;
    s.Loops = 7;
    return static_cast<int>(mrOK);
  });
  EXPECT_EQ(a->Eigenschaften(), mrOK);
  EXPECT_EQ(seen.Steps, (std::vector<std::int32_t>{0, 2, 7, 3, 7, 5, 200}));
  EXPECT_FALSE(seen.InternalClock);
  EXPECT_EQ(seen.Loops, 100000);
  EXPECT_EQ(a->Program, (std::vector<std::int32_t>{0, 5}));
  EXPECT_TRUE(a->InternalClock);
  EXPECT_EQ(a->LoopCount, 7);
}
