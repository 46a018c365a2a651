// Laboratory power supplies against a line simulator: what each setting sends and when, the
// read-back of voltages and status word, line splits, answers to settings, records.
#include <gtest/gtest.h>

#include "InstrumentFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/Pin_edit.h"
#include "hardware/instruments/Counters.h"
#include "hardware/instruments/HandHelds.h"
#include "hardware/instruments/Lcr4080.h"
#include "hardware/instruments/PowerSupplies.h"

namespace {

class SupplyTest : public InstrumentTest {};

TEST_F(SupplyTest, Digi35SendsChangesOnceClampedAndFormatted) {
  TVoltcraft_Digi35CPU itf;
  Start(itf);
  const std::string all = "V000<CR><LF>C000<CR><LF>L<CR>";
  EXPECT_EQ(Sent(all), all) << "every setting at run start";
  struct Case {
    Value u, i, en;
    const char* sent;
  };
  const Case cases[] = {
      {40, 0, 0, "V350<CR><LF>"},      // clamped to 35
      {40, 0, 0, ""},                  // not repeated while it stays
      {-1, 0, 0, "V000<CR><LF>"},
      {12.34L, 1.234L, 0, "V123<CR><LF>C123<CR><LF>"},
      {12.34L, 1.234L, 5, "E<CR>"},
      {12.25L, 1.234L, 5, "V122<CR><LF>"},  // 122.5 tenths: halves go to even
      {12.35L, 3, 0, "V124<CR><LF>C250<CR><LF>L<CR>"},
  };
  for (const auto& c : cases) {
    Step(itf, {c.u, c.i, c.en});
    EXPECT_EQ(Sent(c.sent), c.sent) << c.u << " " << c.i << " " << c.en;
  }
  // The port's own stop; the interface's then purges the line, which on a pty may take back
  // what the far end has not read yet.
  itf.Port(0).SimStop();
  EXPECT_EQ(Sent("E<CR>"), "E<CR>") << "the keyboard is given back";
  itf.SimStop();
}

TEST_F(SupplyTest, LpsSettingsGoOutOnChangeInTheirOrder) {
  TMotech_LPS305 itf;
  Start(itf);
  const std::string all = "VSET1 0<CR>VSET2 0<CR>OUT0<CR>ISET1 0<CR>ISET2 0<CR>TRACK0<CR>VDD0<CR>BEEP0<CR>LOWA0<CR>";
  EXPECT_EQ(Sent(all), all)
      << "every setting at run start";
  // Inputs: V1+ V2- OE I1+ I2- TR1 TR2 VD3 VD5 BPE LOW. The status port takes every second
  // step; its query is checked elsewhere.
  struct Case {
    std::initializer_list<Value> in;
    const char* sent;
  };
  const Case cases[] = {
      {{12.5L, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "VSET1 12.5<CR>"},
      {{12.5L, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, ""},
      {{1e-5L, 3, 0, 1.234L, 0, 0, 0, 0, 0, 0, 0}, "VSET1 0.00001<CR>VSET2 3<CR>ISET1 1.234<CR>"},
      {{1e-5L, 3, 0, 1.234L, 0, 5, 5, 0, 0, 0, 0}, "TRACK0<CR>"},  // both tracking inputs: code 3
      {{1e-5L, 3, 0, 1.234L, 0, 5, 0, 0, 0, 0, 0}, "TRACK1<CR>"},
      {{1e-5L, 3, 0, 1.234L, 0, 0, 5, 5, 0, 0, 0}, "TRACK2<CR>VDD3<CR>"},
      {{1e-5L, 3, 0, 1.234L, 0, 0, 5, 5, 5, 0, 0}, "VDD0<CR>"},    // both digital supplies
      {{1e-5L, 3, 5, 1.234L, 0, 0, 5, 5, 5, 0, 0}, "OUT1<CR>VDD0<CR>"},  // outputs on: VDD again
      {{1e-5L, 3, 5, 1.234L, 0, 0, 5, 0, 5, 5, 5}, "VDD5<CR>BEEP1<CR>LOWA1<CR>"},
      {{1e-5L, 3, 0, 1.234L, 2.5L, 0, 5, 0, 5, 5, 5}, "OUT0<CR>ISET2 2.5<CR>"},
      {{123456789012.25L, 3, 0, 1.234L, 2.5L, 0, 5, 0, 5, 5, 5}, "VSET1 123456789012.25<CR>"},
      {{1e20L, 3, 0, 1.234L, 2.5L, 0, 5, 0, 5, 5, 5}, "VSET1 100000000000000000000<CR>"},
  };
  for (const auto& c : cases) {
    Step(itf, c.in);
    EXPECT_EQ(Sent(c.sent), c.sent) << c.sent;
    Step(itf, c.in);  // the status port's turn
    Sent();
  }
  EXPECT_EQ(ui.Sleeps > 0, true) << "commands are spaced by waits on the fake clock";
}

TEST_F(SupplyTest, LpsReadBackFollowsTheAnswers) {
  TMotech_LPS305 itf;
  Start(itf);
  Sent();
  auto& status = dynamic_cast<TMotech_LPS305StatusPort&>(itf.Port(1));
  auto pin = [&](const char* name) {
    for (auto& p : status.Pins)
      if (p->Name == name) return p->Val;
    ADD_FAILURE() << name;
    return Value{-1};
  };
  struct Case {
    const char* answer;
    const char* query;  // what this status step asked
    int state;          // query state afterwards
    const char* pinName;
    Value value;
  };
  const Case cases[] = {
      {"", "VOUT1<CR>", 0, "V1+", 0},                 // silent: asked again next time
      {"12.34\r\n", "VOUT1<CR>", 1, "V1+", 12.34L},
      {"OK\r\n", "VOUT2<CR>", 1, "V2-", 0},           // answer to a setting: state kept
      {"ERROR\r\n", "VOUT2<CR>", 1, "V2-", 0},
      {"5.5", "VOUT2<CR>", 1, "V2-", 0},              // a line split over two reads
      {"0\r", "VOUT2<CR>", 2, "V2-", 5.5L},           // ... stays whole; its LF comes later
      {"\n12\r\n", "STATUS<CR>", 0, "TR2", 5},        // status 12: TR1 0, TR2 5
      {"3.3V\r\n", "VOUT1<CR>", 1, "V1+", 3.3L},      // the number up to the first stranger
      {"4.4\r\n", "VOUT2<CR>", 2, "V2-", 4.4L},
      {"8\r\n", "STATUS<CR>", 0, "TR1", 5},           // status 8: TR1 5, TR2 0
  };
  for (const auto& c : cases) {
    Step(itf, {});  // the control port's turn
    Sent();
    if (*c.answer) dev->Send(c.answer);
    Step(itf, {});
    EXPECT_EQ(Sent(c.query), c.query) << Visible(c.answer);
    EXPECT_EQ(status.QueryState, c.state) << Visible(c.answer);
    EXPECT_EQ(pin(c.pinName), c.value) << Visible(c.answer);
  }
  EXPECT_EQ(pin("TR2"), 0);
  EXPECT_EQ(pin("CC1"), 0);
  // Bits 0, 6, 9 and 10: CC1, OE, BPE and CCC.
  for (const char* answer : {"1\r\n", "2\r\n", "1601\r\n"}) {
    Step(itf, {});
    dev->Send(answer);
    Step(itf, {});
  }
  for (const char* on : {"CC1", "OE", "BPE", "CCC"}) EXPECT_EQ(pin(on), 5) << on;
  for (const char* off : {"CC2", "TR1", "TR2", "VDE", "VD3", "DOL", "FAN"}) EXPECT_EQ(pin(off), 0) << off;
}

TEST_F(SupplyTest, LpsLineWithoutEndStaysCapped) {
  TMotech_LPS305 itf;
  Start(itf);
  auto& status = dynamic_cast<TMotech_LPS305StatusPort&>(itf.Port(1));
  for (int i = 0; i < 12; ++i) {
    dev->Send(std::string(900, '7'));
    Step(itf, {});
    Step(itf, {});
    Sent();
  }
  EXPECT_EQ(status.Received.size(), 4096u);
  EXPECT_EQ(status.QueryState, 0);
  dev->Send("\r\n");
  Step(itf, {});
  Step(itf, {});
  EXPECT_NEAR(static_cast<double>(status.Pin(0).Val / 7.7777777777777777777e49L), 1.0, 1e-12) << "the first 50 characters";
  dev->Send("2\r\n");
  Step(itf, {});
  Step(itf, {});
  EXPECT_EQ(status.Pin(1).Val, 2) << "the next answer goes to the next query";
}

TEST_F(SupplyTest, NothingGoesOutWithoutAComPort) {
  TMotech_LPS305 lps;
  TVoltcraft_Digi35CPU digi;
  dev = &Peer(1);
  lps.SimStart();
  digi.SimStart();
  Step(lps, {5, 5, 5});
  Step(lps, {5, 5, 5});
  Step(digi, {5, 5, 5});
  digi.SimStop();
  EXPECT_EQ(Sent(), "");
  EXPECT_EQ(ui.Sleeps, 0);
}

TEST_F(SupplyTest, TextsLineAndRecords) {
  TMotech_LPS305 lps;
  EXPECT_EQ(lps.Name, "MOTECH LPS-300 Serie");
  EXPECT_EQ(lps.BiboName(), "MOTECH LPS\r300 Serie");
  EXPECT_EQ(lps.PinCount(), 24);
  EXPECT_EQ(lps.OutputCount, 11);
  EXPECT_EQ(lps.Port(0).Pin(0).Max, 30);
  EXPECT_TRUE(lps.ListedLast);
  lps.SetCom(3);
  EXPECT_EQ(lps.Comm().BaudRate(), serial::br2400);
  lps.UpdatePorts();
  ExpectRoundTrip(lps, "lps305.rec");
  TVoltcraft_Digi35CPU digi;
  EXPECT_EQ(digi.BiboName(), "Voltcraft\rDIGI 35 CPU");
  EXPECT_EQ(digi.Comm().FlowControl(), serial::fcNone);
  digi.SetCom(7);
  digi.UpdatePorts();
  ExpectRoundTrip(digi, "digi35.rec");
  LanguageIndex = 1;
  TMotech_LPS305 en;
  EXPECT_EQ(en.Port(1).Name, "Status register");
  EXPECT_EQ(en.Port(0).Pin(1).Max, 32);
  LanguageIndex = 2;
  EXPECT_EQ(TMotech_LPS305().BiboName(), "S\xE9rie 300\rMOTECH LPS");
}

// Every instrument's dialog shows the COM row and hands its ports to the pin editor; the
// chosen number and the line settings it keeps reach the port object.
TEST_F(SupplyTest, OptionsDialogChoosesTheComPort) {
  std::unique_ptr<TSerialInterface> all[] = {
      std::make_unique<TMotech_LPS305>(), std::make_unique<TVoltcraft_Digi35CPU>(), std::make_unique<TBK1856D>(),
      std::make_unique<TVoltcraft_MXG9810A>(), std::make_unique<TAN80>(), std::make_unique<TIR365RF>(),
      std::make_unique<TP500>(), std::make_unique<TLCR4080>()};
  for (auto& itf : all) {
    SCOPED_TRACE(itf->ClassName());
    FreeComPortTable();
    const int baud = itf->Comm().BaudRate();
    ScriptedOptionsDialog dlg;
    itf->KonfigDlg = &dlg;
    itf->getKonfigData();
    EXPECT_EQ(PinEditor().Portliste().size(), itf->Ports.size());
    dlg.RowNamed("COM").SetItemIndex(4);
    for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
    itf->setKonfigData();
    itf->KonfigDlg = nullptr;
    PinEditor().Clear();
    EXPECT_EQ(itf->ComNumber, 4);
    EXPECT_EQ(itf->Comm().BaudRate(), baud);
  }
}

}  // namespace
