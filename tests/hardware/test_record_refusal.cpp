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
#include "hardware/modbus/IO_ModbusTCP.h"
#include "hardware/net/AvrNetIo.h"
#include "hardware/net/Snmp.h"
#include "hardware/net/TcpValueLink.h"
#include "hardware/norvex/io_NORVEX_THERMA.h"
#include "hardware/opc/Io_opc.h"
#include "hardware/ports/Io_8255.h"
#include "hardware/relayio/ModulBus.h"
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

// A board section holding the one component.
ByteBuffer Section(TIOBauteil& o) {
  ByteBuffer section;
  TWriter w(section);
  w.Integer(1);
  w.String(o.ClassName());
  o.writeToStream(w);
  w.Boolean(false);
  return section;
}

bool ReadsBack(const ByteBuffer& section) {
  TPlatine board;
  TReader r(section);
  board.readFromStream(r, 44, false);
  return !board.Objects().empty();
}

void ExpectRefused(const ByteBuffer& section, const std::string& field, const std::string& cls,
                   const std::string& component) {
  TPlatine board;
  TReader r(section);
  try {
    board.readFromStream(r, 44, false);
    ADD_FAILURE() << "taken";
  } catch (const StreamError& e) {
    const std::string text = e.what();
    EXPECT_EQ(text.rfind("Ung\xFCltiger Eigenschaftswert: " + field + "\r", 0), 0u) << text;
    EXPECT_NE(text.find(cls), std::string::npos) << text;
    EXPECT_NE(text.find(component), std::string::npos) << text;
  }
  EXPECT_TRUE(board.Objects().empty());
}

}  // namespace

TEST(RecordRefusal, TheMessageNamesTheFieldAndTheComponentThatHeldIt) {
  ui::ScopedScriptedUi ui;
  std::vector<std::uint8_t> maxCounter = Extended(65535), maxCounterAsText = maxCounter;
  maxCounterAsText[0] = tagString;  // the Float's tag changed
  std::vector<std::uint8_t> thermaFactorAsText = Extended(12.5L);
  thermaFactorAsText[0] = tagString;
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
      // A device's own fields after its interface record: a wrong tag, and range checks of a
      // class and of the class derived from it.
      {"raw TCP read timeout as text",
       [] { return Hardware("TPureTCP", [](TIOInterface& i) { static_cast<TPureTCP&>(i).ReadTimeout = 4321; }); },
       {3, 0xE1, 0x10}, {tagString, 0xE1, 0x10}, "Read timeout", "TCP"},
      {"Modbus TCP start address",
       [] { return Hardware("TModbusTCP", [](TIOInterface& i) { static_cast<TModbusTCP&>(i).StartAddress = 4242; }); },
       {3, 0x92, 0x10}, {2, 0}, "Start address", "Modbus"},
      {"8255 control word",
       [] { return Hardware("T8255Interface", [](TIOInterface& i) { static_cast<T8255Interface&>(i).ControlWord = 0x9B; }); },
       {3, 0x9B, 0}, {3, 0x2C, 0x01}, "Control word", "8255"},
      // The shared range reader of the ModulBus modules: the group follows the address.
      {"WR64 group",
       [] { return Hardware("TWR64", [](TIOInterface& i) { static_cast<TWR64&>(i).Address = 201; }); },
       {3, 201, 0, 2, 1}, {3, 201, 0, 2, 9}, "Group", "WR64"},
      // A field of a port's own record, read after the port's base record.
      {"AVR-NET-IO analog reference",
       [] {
         return Hardware("TNetAVRTCP", [](TIOInterface& i) { static_cast<TNetAVRTCP&>(i).Analog().Vref = 4321; });
       },
       {3, 0xE1, 0x10}, {3, 0x71, 0x17}, "Port \"" + TNetAVRAINPort().Name + "\" / Vref", "AVR-NET-IO"},
      // A field of a sub-record the device reads through a helper of its own.
      {"THERMA channel factor as text",
       [] {
         return Hardware("TNORVEX_THERMA",
                         [](TIOInterface& i) { static_cast<TNORVEX_THERMA&>(i).Config.Channels[3].Factor = 12.5F; });
       },
       Extended(12.5L), thermaFactorAsText, "Channels / Channel 3 / Factor", "THERMA"},
      // A count that sizes what follows.
      {"OPC item count",
       [] {
         return Hardware("TOPC_DA2_ReadClient", [](TIOInterface& i) { static_cast<TOPC_DA2_Client&>(i).UpdateRate = 4321; });
       },
       {3, 0xE1, 0x10, 2, 0}, {3, 0xE1, 0x10, 4, 0xFF, 0xFF, 0xFF, 0x7F}, "Item count", "OPC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<TIOBauteil> o = c.make();
    ASSERT_TRUE(o);
    const ByteBuffer section = Section(*o);
    ASSERT_TRUE(ReadsBack(section));
    const auto at = std::search(section.begin(), section.end(), c.found.begin(), c.found.end());
    ASSERT_NE(at, section.end());
    ByteBuffer damaged(section.begin(), at);
    damaged.insert(damaged.end(), c.changed.begin(), c.changed.end());
    damaged.insert(damaged.end(), at + static_cast<std::ptrdiff_t>(c.found.size()), section.end());
    ExpectRefused(damaged, c.field, o->ClassName(), c.component);
  }
  FreeComPortTable();
}

// A device whose stored ports do not hold the pins its transfers index: the record is written
// from a device that lost a pin, and the message names the port and its pin count.
TEST(RecordRefusal, APortWithoutItsDevicesPinsIsNamedWithItsPinCount) {
  ui::ScopedScriptedUi ui;
  struct PinCase {
    const char* cls;
    std::string port;  // how the message places the port, before its name
    std::string component;
  };
  const PinCase cases[] = {
      // The ModulBus modules check each port by name.
      {"TRelInt", "Port", "RelInt"},
      // The maker's modules check their whole port list by place.
      {"TNorvexRelais", "Port 1", "Relaiskarte"},
  };
  for (const PinCase& c : cases) {
    SCOPED_TRACE(c.cls);
    std::unique_ptr<TBTHardware> h = TBTHardware::CreateForInterface(c.cls);
    ASSERT_TRUE(h);
    ASSERT_TRUE(ReadsBack(Section(*h)));
    TIOInterface& itf = *h->Interface();
    itf.Ports.at(0)->Pins.pop_back();
    itf.BuildPinList();
    ExpectRefused(Section(*h), c.port + " \"" + itf.Ports[0]->Name + "\" / Pin count", h->ClassName(), c.component);
  }
  FreeComPortTable();
}
