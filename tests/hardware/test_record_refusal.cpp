// A board section whose record holds one wrong field is refused as a whole; the message names
// that field and the component that held it, for components of several families.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Schaltung.h"
#include "hardware/BT_Hardware.h"
#include "hardware/IO_srial.h"
#include "hardware/dde/Dde.h"
#include "hardware/modbus/IO_ModbusRTU.h"
#include "hardware/net/Snmp.h"
#include "hardware/net/TcpValueLink.h"
#include "platform/ScriptedUi.h"

namespace {

std::vector<std::uint8_t> Extended(long double v) {
  ByteBuffer b;
  TWriter(b).Float(v);
  return b;
}

struct Case {
  const char* what;
  // Makes the component, with a field set to a value whose bytes are looked for.
  std::function<std::unique_ptr<TIOBauteil>()> make;
  std::vector<std::uint8_t> found, changed;  // the field's bytes in the record, and as damaged
  std::string field;                         // as the message names it
  std::string component;                     // the component's name or label in the message
};

std::vector<std::uint8_t> Text(const std::string& s) {
  ByteBuffer b;
  TWriter(b).String(s);
  return b;
}

// A DDE server at (1357, 0): X, Y and the input count follow each other in its record.
std::unique_ptr<TIOBauteil> DdeServer() {
  auto s = std::make_unique<TBT_DDE_Server>();
  s->X = 1357;
  s->Y = 0;
  return s;
}

std::unique_ptr<TIOBauteil> Hardware(const char* cls, const std::function<void(TIOInterface&)>& set = {}) {
  auto h = TBTHardware::CreateForInterface(cls);
  if (h && set) set(*h->Interface());
  return h;
}

}  // namespace

TEST(RecordRefusal, TheMessageNamesTheFieldAndTheComponentThatHeldIt) {
  ui::ScopedScriptedUi ui;
  std::vector<std::uint8_t> maxCounter = Extended(65535), maxCounterAsText = maxCounter;
  maxCounterAsText[0] = tagString;  // the Float's tag changed
  // The mode stands right after the interface's class name.
  std::vector<std::uint8_t> receiveMode = Text("TComByteEmpfangen"), badMode = receiveMode;
  receiveMode.insert(receiveMode.end(), {tagInt8, 3});
  badMode.insert(badMode.end(), {tagInt8, 9});
  const Case cases[] = {
      {"COM receiver mode", [] { return Hardware("TComByteEmpfangen"); }, receiveMode, badMode, "Mode",
       "serielle Schnittstelle"},
      {"Modbus RTU start address",
       [] { return Hardware("TModbusRTU_ReadRegs", [](TIOInterface& i) { static_cast<TModbusRTU&>(i).StartAddress = 4242; }); },
       {3, 0x92, 0x10}, {3, 0, 0}, "Start address", "Read Holding Registers"},
      {"value link channel",
       [] { return Hardware("TTCP", [](TIOInterface& i) { static_cast<TTCP&>(i).Channel = 201; }); },
       {3, 201, 0}, {3, 0x2C, 0x01}, "Channel", "Kelvanto TCP"},
      {"Teracom request delay",
       [] { return Hardware("TCW110", [](TIOInterface& i) { static_cast<TSNMPC&>(i).RequestDelay = 4321; }); },
       {3, 0xE1, 0x10}, {3, 0xFF, 0xFF}, "Request delay", "Teracom TCW110"},
      // A wrong tag met by the stream reader inside the pin list of the interface record: the
      // first counter's maximum (aggregated pin 20: twelve outputs, then AI1, AI2, DI1..DI5, C1).
      {"K8055 pin maximum", [] { return Hardware("TK8055"); }, maxCounter, maxCounterAsText,
       "Interface \"Velleman K8055\" / Pin 20 / Max", "Velleman K8055"},
      {"DDE server inputs", DdeServer, {3, 0x4D, 0x05, 2, 0, 2, 4}, {3, 0x4D, 0x05, 2, 0, 4, 0xA0, 0x86, 1, 0}, "Inputs",
       "TBT_DDE_Server"},
      {"position on the board", DdeServer, {3, 0x4D, 0x05}, {4, 0x50, 0xC3, 0, 0}, "X", "TBT_DDE_Server"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<TIOBauteil> o = c.make();
    ASSERT_TRUE(o);
    ByteBuffer section;
    TWriter w(section);
    w.Integer(1);
    w.String(o->ClassName());
    o->writeToStream(w);
    w.Boolean(false);
    {
      // The record reads back before it is damaged.
      TPlatine board;
      TReader r(section);
      ASSERT_NO_THROW(board.readFromStream(r, 44, false));
      ASSERT_FALSE(board.Objects().empty());
    }
    const auto at = std::search(section.begin(), section.end(), c.found.begin(), c.found.end());
    ASSERT_NE(at, section.end());
    ByteBuffer damaged(section.begin(), at);
    damaged.insert(damaged.end(), c.changed.begin(), c.changed.end());
    damaged.insert(damaged.end(), at + static_cast<std::ptrdiff_t>(c.found.size()), section.end());
    TPlatine board;
    TReader r(damaged);
    try {
      board.readFromStream(r, 44, false);
      ADD_FAILURE() << "taken";
    } catch (const StreamError& e) {
      const std::string text = e.what();
      EXPECT_EQ(text.rfind("Ung\xFCltiger Eigenschaftswert: " + c.field + "\r", 0), 0u) << text;
      EXPECT_NE(text.find(o->ClassName()), std::string::npos) << text;
      EXPECT_NE(text.find(c.component), std::string::npos) << text;
    }
    EXPECT_TRUE(board.Objects().empty());
  }
  FreeComPortTable();
}
