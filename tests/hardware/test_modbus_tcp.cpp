// The Modbus TCP client: its frames, answers cut by the header's length, exception and broken
// answers, losing and regaining the connection on the fake wall clock, two clients taking turns,
// settings and records; libmodbus is the server, or a plain socket where bytes are scripted.
#include <gtest/gtest.h>

#include "ModbusFixture.h"
#include "NetFixture.h"
#include "core/Schaltung.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/BT_Hardware.h"
#include "hardware/Pin_edit.h"
#include "hardware/modbus/IO_ModbusTCP.h"
#include "platform/DeviceNotes.h"

namespace {

class ModbusTcp : public NetTest {
 protected:
  void TearDown() override {
    ModbusTCPBusOwner = nullptr;
    NetTest::TearDown();
  }
  static bool Bsy(TModbusTCP& m) { return m.Status().Pin(2).GetDigital(); }
  static bool Cn(TModbusTCP& m) { return m.Status().Pin(1).GetDigital(); }
  static int Err(TModbusTCP& m) { return static_cast<int>(m.Status().Pin(0).GetValue()); }
  static void Cycle(TModbusTCP& m, bool clock) {
    m.Control().Pin(0).SetDigital(clock);
    m.MachEsJetzt();
  }
  static void Clock(TModbusTCP& m) {
    Cycle(m, true);
    Cycle(m, false);
    Cycle(m, false);
  }
  static void Connect(TModbusTCP& m, std::uint16_t port, int unit = 1) {
    m.TcpPort = port;
    m.UnitId = unit;
    m.SimStart();
  }
  // At second 5 of a minute: no reconnection unless a test moves the wall clock on.
  ScopedFakeWallClock wall{WallTime{2026, 12, 13, 0, 12, 0, 5, 0}};
};

class ModbusTcpThreads : public ModbusTcp {
 protected:
  bool Transact(TModbusTCP& m) {
    Clock(m);
    return StepUntil([&] { Cycle(m, false); }, [&] { return !Bsy(m); });
  }
  TModbusSlave slave;
};

}  // namespace

TEST_F(ModbusTcp, FramesAndAnswersCutByTheirLength) {
  TestListener server;
  TModbus_ReadRegs m;
  m.Data().SetFunction(3, 2);
  m.BuildPinList();
  Connect(m, server.Port());
  const int c = server.Accept();
  ASSERT_GE(c, 0);
  Clock(m);
  EXPECT_TRUE(Bsy(m));
  EXPECT_EQ(HexOf(TestListener::Read(c, 12)), "00 00 00 00 00 06 01 03 00 00 00 02");
  // The answer in two segments: nothing is taken until its length is in.
  TestListener::Write(c, Hex("00 00 00 00 00 07 01 03"));
  ASSERT_TRUE(WaitFor([&] {
    Cycle(m, false);
    return m.ClientEntry->Client.Buffer().size() == 8;
  }));
  EXPECT_TRUE(Bsy(m));
  TestListener::Write(c, Hex("04 12 34 FF FE"));
  ASSERT_TRUE(StepUntil([&] { Cycle(m, false); }, [&] { return !Bsy(m); }));
  EXPECT_EQ(Err(m), 0);
  EXPECT_EQ(m.Data().Pin(0).GetValue(), 0x1234);
  EXPECT_EQ(m.Data().Pin(1).GetValue(), 0xFFFE);

  // Answers that are no answer to this request leave the pins; ERR tells which.
  struct Case {
    std::string answer;
    int err;
  };
  const Case cases[] = {
      {"00 00 00 00 00 03 01 83 02", 258},
      {"00 00 00 00 00 07 02 03 04 00 01 00 02", 5},   // another unit
      {"00 00 00 00 00 07 01 04 04 00 01 00 02", 5},   // another function
      {"00 00 00 01 00 07 01 03 04 00 01 00 02", 5},   // another protocol
      {"00 00 00 00 00 05 01 03 02 00 01", 5},         // shorter than asked
      {"00 00 00 00 01 00 01 03", 5},                  // a length over 254
  };
  for (const Case& k : cases) {
    Clock(m);
    ASSERT_EQ(TestListener::Read(c, 12).size(), 12u);
    TestListener::Write(c, Hex(k.answer));
    ASSERT_TRUE(StepUntil([&] { Cycle(m, false); }, [&] { return !Bsy(m); })) << k.answer;
    EXPECT_EQ(Err(m), k.err) << k.answer;
    EXPECT_EQ(m.Data().Pin(0).GetValue(), 0x1234) << k.answer;
    EXPECT_EQ(ModbusTCPBusOwner, nullptr);
  }
  // No answer: ERR 5 once the response time-out has passed on the tick count.
  Clock(m);
  ASSERT_EQ(TestListener::Read(c, 12).size(), 12u);
  clock.AdvanceMs(1000);
  Cycle(m, false);
  EXPECT_TRUE(Bsy(m));
  clock.AdvanceMs(1);
  Cycle(m, false);
  EXPECT_FALSE(Bsy(m));
  EXPECT_EQ(Err(m), 5);
  EXPECT_TRUE(Cn(m));
}

TEST_F(ModbusTcpThreads, WritesAndReadsBackAgainstTheLibmodbusServer) {
  TestListener capture;
  TModbus_WriteRegs w;
  w.Data().SetFunction(16, 3);
  w.BuildPinList();
  w.StartAddress = 5;
  const Value values[3] = {1, 4660, 65535};
  for (int i = 0; i < 3; ++i) w.Data().Pin(i).SetValue(values[i]);
  Connect(w, capture.Port());
  const int c = capture.Accept();
  ASSERT_GE(c, 0);
  Clock(w);
  // The one frame, however long a busy machine takes to send it, and nothing after it.
  EXPECT_EQ(HexOf(TestListener::Read(c, 19)), "00 00 00 00 00 0D 01 10 00 04 00 03 06 00 01 12 34 FF FF");
  EXPECT_EQ(TestListener::Read(c, 1, 200), "") << "one frame";
  w.SimStop();
  ClearNetPools();
  ModbusTCPBusOwner = nullptr;

  slave.StartTcp(1);
  Connect(w, slave.Port());
  ASSERT_TRUE(Transact(w));
  EXPECT_EQ(Err(w), 0);
  TModbus_ReadRegs r;
  r.Data().SetFunction(3, 3);
  r.BuildPinList();
  r.StartAddress = 5;
  Connect(r, slave.Port());
  ASSERT_TRUE(Transact(r));
  EXPECT_EQ(Err(r), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(r.Data().Pin(i).GetValue(), values[i]) << i;
  // Beyond the server's registers: its exception.
  r.StartAddress = 99;
  ASSERT_TRUE(Transact(r));
  EXPECT_EQ(Err(r), 258);
  EXPECT_EQ(r.Data().Pin(1).GetValue(), 4660);
}

TEST_F(ModbusTcpThreads, LostServerShowsErrorAndReconnectsAtSecondZeroOrThirty) {
  slave.StartTcp(1);
  const std::uint16_t port = slave.Port();
  TModbus_WriteSingleCoil m;
  Connect(m, port);
  m.Data().Pin(0).SetDigital(true);
  ASSERT_TRUE(Transact(m));
  EXPECT_EQ(Err(m), 0);
  EXPECT_EQ(slave.Served(), 1);
  Cycle(m, true);  // the clock stands high when the server goes
  slave.Stop();
  ASSERT_TRUE(WaitFor([&] {
    Cycle(m, true);
    return !Cn(m);
  }));
  EXPECT_EQ(Err(m), 768);
  EXPECT_EQ(ui.Boxes.size(), 1u);  // "connection lost", once
  // The clock falls while the server is away: no request, no attempt before second 30.
  slave.StartTcp(1, port);
  for (int i = 0; i < 20; ++i) Cycle(m, false);
  EXPECT_FALSE(Cn(m));
  EXPECT_EQ(Err(m), 768);
  EXPECT_EQ(slave.Served(), 0);
  wall.Set(WallTime{2026, 12, 13, 0, 12, 0, 30, 0});
  Cycle(m, false);
  EXPECT_TRUE(Cn(m));
  // The fall seen while away counts once the connection is back: a request goes out.
  Cycle(m, false);
  Cycle(m, false);
  EXPECT_TRUE(Bsy(m));
  ASSERT_TRUE(StepUntil([&] { Cycle(m, false); }, [&] { return !Bsy(m); }));
  EXPECT_EQ(Err(m), 0);
  EXPECT_EQ(slave.Served(), 1);
  EXPECT_EQ(ui.Boxes.size(), 1u);
}

TEST_F(ModbusTcpThreads, TwoClientsOnTwoServersTakeTurns) {
  TModbusSlave other;
  slave.StartTcp(1);
  other.StartTcp(1);
  {
    auto l1 = slave.Lock();
    slave.Map()->tab_registers[0] = 111;
  }
  {
    auto l2 = other.Lock();
    other.Map()->tab_registers[0] = 222;
  }
  TModbus_ReadRegs a, b;
  Connect(a, slave.Port());
  Connect(b, other.Port());
  const auto step = [&](bool clock) {
    Cycle(a, clock);
    Cycle(b, clock);
  };
  step(true);
  step(false);
  step(false);
  EXPECT_TRUE(Bsy(a));
  EXPECT_FALSE(Bsy(b));
  EXPECT_EQ(ModbusTCPBusOwner, &a);
  ASSERT_TRUE(StepUntil([&] { step(false); }, [&] { return !Bsy(a); }));
  EXPECT_TRUE(Bsy(b));
  EXPECT_EQ(ModbusTCPBusOwner, &b);
  ASSERT_TRUE(StepUntil([&] { step(false); }, [&] { return !Bsy(b); }));
  EXPECT_EQ(a.Data().Pin(0).GetValue(), 111);
  EXPECT_EQ(b.Data().Pin(0).GetValue(), 222) << Err(b);
  EXPECT_EQ(other.Served(), 1);
}

TEST_F(ModbusTcp, SettingsRowsAndRecord) {
  TModbus_ReadCoils m;
  EXPECT_EQ(m.Name, "Modbus/TCP-Read Coils");
  EXPECT_EQ(m.TcpPort, 502);
  EXPECT_EQ(m.Praefix(), "MBTCP-");
  ScriptedOptionsDialog dlg;
  m.KonfigDlg = &dlg;
  m.getKonfigData();
  dlg.RowNamed("Host [IP]").SetText("10.0.0.7");
  dlg.RowNamed("Port [TCP]").SetText("1502");
  dlg.RowNamed("Kan\xE4le").SetIntValue(12);
  dlg.RowNamed("Stations-ID").SetIntValue(9);
  dlg.RowNamed("Startadresse").SetIntValue(300);
  dlg.RowNamed("Antwort-Timeout [ms]").SetIntValue(400);
  EXPECT_EQ(dlg.FindRow("Typ"), nullptr);
  for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
  m.setKonfigData();
  m.KonfigDlg = nullptr;
  PinEditor().Clear();
  EXPECT_EQ(m.Data().PinCount(), 12);
  EXPECT_EQ(m.Data().Pin(11).Name, "CL12");
  const ByteBuffer rec = RecordOf(m);
  ExpectGoldenRecord(rec, "modbus_tcp_read_coils.rec");
  TModbus_ReadCoils back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.Host, "10.0.0.7");
  EXPECT_EQ(back.TcpPort, 1502);
  EXPECT_EQ(back.UnitId, 9);
  EXPECT_EQ(back.StartAddress, 300);
  EXPECT_EQ(back.ReadTimeout, 400);
  EXPECT_EQ(RecordOf(back), rec);
  // A coil read's record is none of a register write; 65 channels are none of ours.
  TModbus_WriteRegs wrong;
  TReader rw(rec);
  EXPECT_THROW(wrong.readFromStream(rw), StreamError);
  TModbus_ReadCoils wide;
  wide.Data().SetFunction(1, 64);
  wide.Data().AddPin("Coil status 65", "CL65", 0, 5, false);
  wide.BuildPinList();
  const ByteBuffer wideRec = RecordOf(wide);
  TModbus_ReadCoils refused;
  TReader rr(wideRec);
  EXPECT_THROW(refused.readFromStream(rr), StreamError);
  EXPECT_EQ(refused.Data().PinCount(), 1);
}

TEST_F(ModbusTcp, StoresNoReceiveFramingAndReadsItBack) {
  TModbus_ReadRegs m;
  EXPECT_EQ(m.FramingMode, 2) << "a new client";
  m.FramingMode = 0;  // as a dialog of the raw interface could leave it
  m.TcpPort = 1;      // nobody listens: the start does not wait
  m.SimStart();
  EXPECT_EQ(m.FramingMode, 2) << "the run start";
  m.SimStop();
  const ByteBuffer rec = RecordOf(m);
  TModbus_ReadRegs back;
  back.FramingMode = 0;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.FramingMode, 2);
  EXPECT_EQ(RecordOf(back), rec);
  // A raw interface takes the three framings and nothing else.
  for (int framing : {0, 1, 2, 3, -1}) {
    TPureTCP raw;
    raw.FramingMode = framing;
    const ByteBuffer rawRec = RecordOf(raw);
    TPureTCP x;
    TReader rr(rawRec);
    if (framing >= 0 && framing <= 2) {
      x.readFromStream(rr);
      EXPECT_EQ(x.FramingMode, framing);
    } else {
      EXPECT_THROW(x.readFromStream(rr), StreamError) << framing;
    }
  }
}

// A refused record stops the load; the message names the field and which component it was.
TEST_F(ModbusTcp, ARefusedRecordNamesItsFieldAndComponent) {
  auto h = TBTHardware::CreateForInterface("TModbus_ReadRegs");
  ASSERT_TRUE(h);
  h->X = 120;
  h->Y = 80;
  static_cast<TModbusTCP*>(h->Interface())->FramingMode = 7;
  ByteBuffer section;
  TWriter w(section);
  w.Integer(1);
  w.String("TBTHardware");
  h->writeToStream(w);
  w.Boolean(false);
  TPlatine board;
  TReader r(section);
  try {
    board.readFromStream(r, 44, false);
    ADD_FAILURE() << "taken";
  } catch (const StreamError& e) {
    const std::string text = e.what();
    EXPECT_EQ(text.rfind("Ung\xFCltiger Eigenschaftswert: Framing\r", 0), 0u) << text;
    EXPECT_NE(text.find("TBTHardware"), std::string::npos) << text;
    EXPECT_NE(text.find("Read Holding Registers"), std::string::npos) << text;
    EXPECT_NE(text.find("(120, 80)"), std::string::npos) << text;
  }
  EXPECT_TRUE(board.Objects().empty());
}

// A slave that restarts during a run: the run's note said the connection was lost; once the
// client is back (at the next second 30) it says when it was lost and when it came back, and
// no note still calls it lost.
TEST_F(ModbusTcpThreads, ARestartedSlaveTurnsTheLossNoteIntoLostAndBack) {
  devnotes::BeginRun("Start:", "Run:");
  devnotes::TDeviceScope scope("Modbus 1");
  slave.StartTcp(1);
  const std::uint16_t port = slave.Port();
  const std::string peer = "127.0.0.1:" + std::to_string(port);
  TModbus_WriteSingleCoil m;
  Connect(m, port);
  ASSERT_TRUE(Transact(m));
  slave.Stop();
  ASSERT_TRUE(WaitFor([&] {
    Cycle(m, false);
    return !Cn(m);
  }));
  auto notes = devnotes::RunNotes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].Text, "Verbindung verloren: " + peer);
  slave.StartTcp(1, port);
  wall.Set(WallTime{2026, 12, 13, 0, 12, 0, 30, 0});
  ASSERT_TRUE(StepUntil([&] { Cycle(m, false); }, [&] { return Cn(m); }));
  notes = devnotes::RunNotes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].Device, "Modbus 1");
  EXPECT_EQ(notes[0].Text, "Verbindung zu " + peer + " um 12:00:05 verloren, seit 12:00:30 wieder da");
  // Lost again later: the same note says so, and is replaced again at its return.
  slave.Stop();
  ASSERT_TRUE(WaitFor([&] {
    Cycle(m, false);
    return !Cn(m);
  }));
  ASSERT_EQ(devnotes::RunNotes().size(), 1u) << devnotes::Format(devnotes::RunNotes());
  EXPECT_EQ(devnotes::RunNotes()[0].Text, "Verbindung verloren: " + peer);
  slave.StartTcp(1, port);
  wall.Set(WallTime{2026, 12, 13, 0, 12, 1, 0, 0});
  ASSERT_TRUE(StepUntil([&] { Cycle(m, false); }, [&] { return Cn(m); }));
  ASSERT_EQ(devnotes::RunNotes().size(), 1u) << devnotes::Format(devnotes::RunNotes());
  EXPECT_EQ(devnotes::RunNotes()[0].Device, "Modbus 1");
  EXPECT_EQ(devnotes::RunNotes()[0].Text, "Verbindung zu " + peer + " um 12:00:30 verloren, seit 12:01:00 wieder da");
  m.SimStop();
  devnotes::EndRun();
}
