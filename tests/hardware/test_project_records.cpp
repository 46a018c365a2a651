// A project written byte by byte from the record descriptions (the project frame, the hardware
// component's record, the interface, port and pin records and each device's own fields), with
// one component of each kind below: it opens, and saving it gives the same bytes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "SerialFixture.h"
#include "core/Project.h"
#include "core/Schaltung.h"
#include "hardware/BT_Hardware.h"
#include "hardware/IO_srial.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"

namespace {

// The typed values of the stream, spelled out: tag, then the value little-endian.
class Bytes {
 public:
  Bytes& Raw(std::initializer_list<int> bytes) {
    for (int b : bytes) b_.push_back(static_cast<std::uint8_t>(b));
    return *this;
  }
  Bytes& Int(std::int32_t v) {
    if (v >= -128 && v <= 127) return Raw({2, v & 0xFF});
    if (v >= -32768 && v <= 32767) return Raw({3, v & 0xFF, (v >> 8) & 0xFF});
    return Raw({4, v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, (v >> 24) & 0xFF});
  }
  Bytes& Flt(long double v) {
    std::uint8_t raw[sizeof(long double)] = {};
    std::memcpy(raw, &v, sizeof v);
    b_.push_back(5);
    b_.insert(b_.end(), raw, raw + 10);
    return *this;
  }
  // A text with a character beyond ASCII goes as UTF-8 (tag 20, 4-byte length); the project's
  // texts hold only Latin-1 letters, which are one code point each.
  Bytes& Str(const std::string& s) {
    std::string utf8;
    for (unsigned char c : s) {
      if (c < 0x80) {
        utf8 += static_cast<char>(c);
      } else {
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    if (utf8 != s) {
      b_.push_back(20);
      const auto n = static_cast<std::uint32_t>(utf8.size());
      Raw({static_cast<int>(n & 0xFF), static_cast<int>((n >> 8) & 0xFF), static_cast<int>((n >> 16) & 0xFF),
           static_cast<int>(n >> 24)});
    } else {
      b_.push_back(6);
      b_.push_back(static_cast<std::uint8_t>(s.size()));
    }
    b_.insert(b_.end(), utf8.begin(), utf8.end());
    return *this;
  }
  Bytes& Bool(bool v) { return Raw({v ? 9 : 8}); }
  const std::vector<std::uint8_t>& Data() const { return b_; }

 private:
  std::vector<std::uint8_t> b_;
};

struct Pin {
  std::string Description, Name;
  long double Min = 0, Max = 5;
  bool Editable = false;
  long double Value = 0;
  int RawMin = 0, RawMax = 0;
  int Direction = 0;  // 0 input, 1 output
  int PinKind = 0;  // direction selectable
  long double OptionA = 1, OptionB = 0;
  std::array<int, 11> Params{};  // the drivers' options 0..10
};

struct Port {
  std::string Name;
  int Base = 0;
  bool Input = false;
  std::vector<Pin> Pins;
  // The place in the list is the aggregated copies' field; a port's own pins carry it only
  // where the device set it.
  bool Indexed = true;
};

// Pin record, version 1: the port's and the pin's place in the list follow from where it is.
void WritePin(Bytes& b, const Pin& p, int portIndex, int pinIndex) {
  b.Str(p.Description + "^1").Str(p.Name).Int(portIndex).Int(pinIndex).Flt(p.Min).Flt(p.Max).Bool(p.Editable);
  b.Flt(p.Value).Int(p.RawMin).Int(p.RawMax).Flt(p.OptionA).Flt(p.OptionB).Int(p.Direction).Int(0).Int(0).Int(p.PinKind);
  for (int v : p.Params) b.Int(v);
}

void WritePort(Bytes& b, const Port& p, int portIndex) {
  b.Str(p.Name + "^1").Int(p.Base).Bool(p.Input).Int(static_cast<int>(p.Pins.size()));
  for (std::size_t i = 0; i < p.Pins.size(); ++i)
    WritePin(b, p.Pins[i], p.Indexed ? portIndex : 0, p.Indexed ? static_cast<int>(i) : 0);
}

// The interface's own port record carries the aggregated pins: the outputs of the hardware
// (direction 1) first, then its inputs, each in port and pin order; a copy keeps its port's and
// its own index and the configuration, not the value.
void WriteInterface(Bytes& b, const std::string& name, int base, const std::vector<Port>& ports,
                    const std::vector<std::function<void(Bytes&)>>& portTails = {}) {
  std::vector<std::pair<int, int>> order;
  for (int direction : {1, 0})
    for (std::size_t k = 0; k < ports.size(); ++k)
      for (std::size_t i = 0; i < ports[k].Pins.size(); ++i)
        if (ports[k].Pins[i].Direction == direction) order.emplace_back(static_cast<int>(k), static_cast<int>(i));
  b.Str(name + "^1").Int(base).Bool(false).Int(static_cast<int>(order.size()));
  for (auto [k, i] : order) {
    Pin copy = ports[static_cast<std::size_t>(k)].Pins[static_cast<std::size_t>(i)];
    copy.Value = 0;
    WritePin(b, copy, k, i);
  }
  for (std::size_t k = 0; k < ports.size(); ++k) {
    WritePort(b, ports[k], static_cast<int>(k));
    if (k < portTails.size() && portTails[k]) portTails[k](b);
  }
}

// The component record of a circuit component: class data version, place, pin counts, mirror
// and inverted flags, run-time adjustable, label.
void WriteComponent(Bytes& b, int x, int y, int inputs, int outputs, const std::string& label) {
  b.Int(0).Int(x).Int(y).Int(inputs).Int(outputs).Bool(false);
  for (int i = 0; i < inputs + outputs; ++i) b.Bool(false);
  b.Bool(false).Str(label);
}

Pin Out(const std::string& description, const std::string& name, long double max = 5) {
  Pin p{description, name};
  p.Max = max;
  p.RawMax = 255;
  p.Direction = 1;
  return p;
}

Pin In(const std::string& description, const std::string& name, long double max = 5) {
  Pin p = Out(description, name, max);
  p.Direction = 0;
  return p;
}

// A hardware component: the component record, the interface's class name, its record.
// A device's own fields may come before its interface record (before) and after a port's
// record (portTails).
void WriteHardware(Bytes& b, int x, int y, const std::string& cls, const std::string& name, int base,
                   const std::vector<Port>& ports, int inputs = -1,
                   const std::function<void(Bytes&)>& before = {},
                   const std::vector<std::function<void(Bytes&)>>& portTails = {}) {
  int outputs = 0, counted = 0;
  for (const Port& p : ports)
    for (const Pin& pin : p.Pins) ++(pin.Direction == 0 ? outputs : counted);
  b.Str("TBTHardware");
  WriteComponent(b, x, y, inputs < 0 ? counted : inputs, outputs, name);
  b.Str(cls);
  if (before) before(b);
  WriteInterface(b, name, base, ports, portTails);
}

// The raw TCP record after the interface record: type, host, port, framing, fixed length,
// delimiter, prefix, suffix, read time-out.
void WriteRawTcp(Bytes& b, int type, const std::string& host, int port, int framing, int fixed,
                 const std::string& delimiter, const std::string& prefix, const std::string& suffix, int timeout) {
  b.Int(type).Str(host).Int(port).Int(framing).Int(fixed).Str(delimiter).Str(prefix).Str(suffix).Int(timeout);
}

}  // namespace

TEST(ProjectRecords, AProjectWrittenFromTheRecordDescriptionsOpensAndSavesBackByteForByte) {
  ui::ScopedScriptedUi ui;
  Bytes b;
  b.Raw({2, 0, 0, 44, 0});  // header: format 44
  b.Int(11);                // objects on the board

  // Modbus TCP client, Read Holding Registers with two channels, unit 1 at 10.0.0.7:1502:
  // framing 2, no receive framing.
  WriteHardware(b, 120, 80, "TModbus_ReadRegs", "Modbus/TCP-Read Holding Registers", 3389,
                {{"Control", 3389, false, {Out("Send Clock", "|CLK")}},
                 {"Status", 3389, true, {In("Error", "ERR"), In("Connected", "CN"), In("Busy", "BSY")}},
                 {"Transfer Data", 3389, true,
                  {In("Register status 1", "REG1", 65535), In("Register status 2", "REG2", 65535)}}});
  WriteRawTcp(b, 0, "10.0.0.7", 1502, 2, 1, "13", "", "", 400);
  b.Int(1).Int(300);  // unit id, start address
  b.Bool(false);      // no panel element

  // Raw TCP interface as a server on 4001, framing by a fixed length of 4, frame "<" .. CR LF.
  WriteHardware(b, 240, 80, "TPureTCP", "$TCP", 3389,
                {{"Transmit", 3389, false, {Out("Transmit Data", "$TX"), Out("Send clock", "|SND"), Out("Receive clock", "|REC")}},
                 {"Receive", 3389, true, {In("Receive Data", "$RX"), In("Connected", "CN"), In("Busy", "BSY")}}});
  WriteRawTcp(b, 1, "plc.local", 4001, 1, 4, "10", "\"<\"", "13 10", 1000);
  b.Bool(false);

  // COM receiver "Byte empfangen" (mode 3) on COM 3 at 19200 baud, 7 data bits, even parity,
  // two stop bits: the mode before the interface record; the interface's base address is the COM
  // number, its port's stays 0; the port adds one Integer 0; then COM number, the four line
  // settings as list indices, prefix and suffix. A receive mode counts one output pin.
  std::vector<Pin> bits;
  for (int i = 0; i < 8; ++i) bits.push_back(In("Bit " + std::to_string(i), "DI" + std::to_string(i)));
  bits.push_back(In("BSY - Warten auf Byte", "BSY"));
  Port received{"Byte empfangen", 0, true, bits};
  received.Indexed = false;
  WriteHardware(b, 360, 80, "TComByteEmpfangen", "serielle Schnittstelle", 3, {received}, 1,
                [](Bytes& x) { x.Int(3); }, {[](Bytes& x) { x.Int(0); }});
  b.Int(3).Int(8).Int(2).Int(3).Int(2).Str("").Str("");
  b.Bool(false);

  // Modbus RTU master, Read Holding Registers with two channels: unit 17, start address 100,
  // time-out 500 ms on COM 5 at 9600 baud (index 6), no parity, 8 data bits (index 4), one stop
  // bit. The interface's base address mirrors the COM number; its ports keep 0.
  WriteHardware(b, 480, 80, "TModbusRTU_ReadRegs", "Modbus/RTU-Read Holding Registers", 5,
                {{"Control", 0, false, {Out("Unit-ID", "UID", 255), Out("Send Clock", "|CLK")}},
                 {"Status", 0, true, {In("Error", "ERR"), In("Connected", "CN"), In("Busy", "BSY")}},
                 {"Transfer Data", 0, true,
                  {In("Register status 1", "REG1", 65535), In("Register status 2", "REG2", 65535)}}});
  b.Int(17).Int(100).Int(500).Int(5).Int(6).Int(0).Int(4).Int(0);
  b.Bool(false);

  // Serial multimeter "VC 850" on COM 4: the stored device name chooses the decoder (channel 1,
  // overrange, error); then the model type (31) and the COM number.
  {
    Pin k1 = In("Kanal 1", "K1"), ol = In("Overrange", "OL"), err = In("Error", "ERR");
    k1.Editable = ol.Editable = err.Editable = true;
    Port channels{"DMM-Kan\xE4le", 0, true, {k1, ol, err}};
    channels.Indexed = false;
    WriteHardware(b, 600, 80, "TDMMInterface", "VC 850", 4, {channels});
    b.Int(31).Int(4);
    b.Bool(false);
  }

  // Value link client to 10.0.0.9:30001 on channel 7, analogue: type, host, port, channel, kind.
  WriteHardware(b, 120, 200, "TTCP", "Kelvanto TCP", 3389,
                {{"Tranmit", 3389, false, {Out("Transmit", "TX"), Out("Transmit Enable", "EN")}},
                 {"Receive", 3389, true, {In("Receive", "RX"), In("Connected", "CN")}}});
  b.Int(0).Str("10.0.0.9").Int(30001).Int(7).Int(0);
  b.Bool(false);

  // Teracom TCW110: write, read and control ports; the busy pin is an input of the output port.
  {
    Pin busy = In("Busy", "BSY");
    WriteHardware(b, 240, 200, "TCW110", "Teracom TCW110", 0,
                  {{"Status (Write)", 0, false, {Out("REL1", "RL1")}},
                   {"Status (Read)", 0, true, {In("REL", "RL"), In("DIN", "DI"), In("AIN", "AI"), In("TEMP [\xB0" "C]", "T")}},
                   {"Control", 0, false, {Out("Set REL", "|SET"), Out("Pulse REL", "|PR1"), busy}}});
    b.Str("192.168.1.2").Int(161).Int(10).Str("public").Str("private");
    b.Bool(false);
  }

  // Printer port at 0378: eleven outputs, five inputs, the base record only.
  {
    std::vector<Pin> outs;
    for (int i = 0; i < 8; ++i)
      outs.push_back(Out("Pin " + std::to_string(i + 2) + "  - DATA " + std::to_string(i), "D" + std::to_string(i)));
    outs.push_back(Out("Pin 14 - AUTOFEED", "AF"));
    outs.push_back(Out("Pin 16 - INIT", "IT"));
    outs.push_back(Out("Pin 17 - SELECT IN", "SLI"));
    WriteHardware(b, 360, 200, "TLPTInterface", "LPT-Port", 0x378,
                  {{"Digitalausg\xE4nge", 0x378, false, outs},
                   {"Digitaleing\xE4nge", 0x378, true,
                    {In("Pin 15 - ERROR", "ERR"), In("Pin 13 - SELECT", "SLT"), In("Pin 12 - PE", "PE"),
                     In("Pin 10 - ACK", "ACK"), In("Pin 11 - BUSY", "BSY")}}});
    b.Bool(false);
  }

  // K8055 with card address 1 (the base address): six ports, the base record only.
  {
    auto numbered = [](bool input, const std::string& description, const std::string& prefix, int n,
                       long double max, bool editable) {
      std::vector<Pin> pins;
      for (int i = 1; i <= n; ++i) {
        Pin p = input ? In(description + std::to_string(i), prefix + std::to_string(i), max)
                      : Out(description + std::to_string(i), prefix + std::to_string(i), max);
        p.Editable = editable;
        pins.push_back(p);
      }
      return pins;
    };
    WriteHardware(b, 480, 200, "TK8055", "Velleman K8055", 1,
                  {{"Analogeing\xE4nge", 1, true, numbered(true, "Analogeingang ", "AI", 2, 5, true)},
                   {"Digitaleing\xE4nge", 1, true, numbered(true, "Digitaleingang ", "DI", 5, 5, false)},
                   {"Analogausg\xE4nge", 1, false, numbered(false, "Analogausgang ", "AO", 2, 5, true)},
                   {"Digitalausg\xE4nge", 1, false, numbered(false, "Digitalausgang ", "DO", 8, 5, false)},
                   {"Z\xE4hler", 1, true, numbered(true, "Z\xE4hler ", "C", 2, 65535, true)},
                   {"Z\xE4hler Reset", 1, false, numbered(false, "Reset Z\xE4hler", "/RC", 2, 5, false)}});
    b.Bool(false);
  }

  // LabJack U3 at local ID 1: the timer/counter, buzzer, DAC, CIO, FIO and EIO ports (made as
  // the framework makes a port: output ports holding pins of either direction), each pin with
  // its kind (option 1) and mode (option 2); then address text, timers, pin offset, clock
  // base, divisor, the two timer modes and the two counter flags.
  {
    auto pin = [](bool input, const std::string& description, const std::string& name, long double min,
                  long double max, bool editable, int kind, int mode) {
      Pin p = input ? In(description, name, max) : Out(description, name, max);
      p.Min = min;
      p.Editable = editable;
      p.Params[1] = kind;
      p.Params[2] = mode;
      return p;
    };
    std::vector<Pin> cio, fio, eio;
    for (int i = 0; i < 4; ++i) {
      cio.push_back(pin(true, "Digital CIO " + std::to_string(i), "CIO" + std::to_string(i), 0, 5, true, 1, 0));
      cio.back().PinKind = 1;
    }
    for (int i = 0; i < 8; ++i) {
      fio.push_back(pin(true, "Flexible FIO " + std::to_string(i), "FIO" + std::to_string(i), 0, 5, true, 0, 2));
      eio.push_back(pin(true, "Flexible EIO " + std::to_string(i), "EIO" + std::to_string(i), 0, 5, true, 0, 2));
    }
    WriteHardware(b, 600, 200, "TLabJack_U3", "LabJack U3", 1,
                  {{"Timer/Counter", 1, false,
                    {pin(true, "Counter 0 Read", "CNT0", 0, 5, false, 0, 5), pin(true, "Counter 1 Read", "CNT1", 0, 5, false, 0, 5),
                     pin(false, "Counter 0 Reset", "|RST0", 0, 5, false, 0, 5),
                     pin(false, "Counter 1 Reset", "|RST1", 0, 5, false, 0, 5),
                     pin(true, "Timer 0 Read", "T0R", 0, 5, false, 0, 5), pin(true, "Timer 1 Read", "T1R", 0, 5, false, 0, 5),
                     pin(false, "Timer 0 Value", "T0V", 0, 255, false, 0, 5),
                     pin(false, "Timer 1 Value", "T1V", 0, 255, false, 0, 5)}},
                   {"Buzzer", 1, false, {pin(false, "Buzzer noise (0..10)", "/BUZ", 0, 100, false, 0, 4)}},
                   {"DAC", 1, false,
                    {pin(false, "DAC 0", "DAC0", 0.01L, 4.86L, true, 2, 3), pin(false, "DAC 1", "DAC1", 0.01L, 4.86L, true, 2, 3)}},
                   {"CIO", 1, false, cio},
                   {"FIO", 1, false, fio},
                   {"EIO", 1, false, eio}});
    b.Str("1").Int(0).Int(4).Int(2).Int(1).Int(10).Int(10).Bool(false).Bool(false);
    b.Bool(false);
  }

  // DDE server with its four inputs: the base component record only.
  b.Str("TBT_DDE_Server");
  WriteComponent(b, 720, 200, 4, 0, "");
  b.Bool(false);

  // Print settings: origin, preview place, size, scale, headline, black and white, centred,
  // background, printer, orientation, no text lines.
  b.Int(0).Int(0).Int(0).Int(0).Int(100).Flt(1).Str("").Bool(false).Bool(true).Bool(false).Int(-1).Int(0).Int(0);

  const std::string dir = files::TempDir() + "project_records/";
  files::MakeDirs(dir);
  const std::vector<std::uint8_t>& bytes = b.Data();
  ASSERT_TRUE(files::WriteAllAtomic(dir + "spelled.ksp", std::string(bytes.begin(), bytes.end())));
  TProject project;
  ASSERT_TRUE(project.OpenProject(dir + "spelled.ksp"));
  EXPECT_TRUE(ui.Boxes.empty()) << (ui.Boxes.empty() ? "" : ui.Boxes[0].Text);
  std::vector<std::string> devices;
  for (const auto& o : project.MainPlatine().Objects())
    if (auto* h = dynamic_cast<TBTHardware*>(o.get()); h && h->Interface()) devices.push_back(h->Interface()->ClassName());
  EXPECT_EQ(devices, (std::vector<std::string>{"TModbus_ReadRegs", "TPureTCP", "TComByteEmpfangen", "TModbusRTU_ReadRegs",
                                               "TDMMInterface", "TTCP", "TCW110", "TLPTInterface", "TK8055",
                                               "TLabJack_U3"}));
  int ddeServers = 0;
  for (const auto& o : project.MainPlatine().Objects()) ddeServers += std::string(o->ClassName()) == "TBT_DDE_Server";
  EXPECT_EQ(ddeServers, 1);
  ASSERT_TRUE(project.SaveProject(dir + "saved.ksp"));
  const auto saved = files::ReadAll(dir + "saved.ksp");
  ASSERT_TRUE(saved);
  for (std::size_t i = 0; i < std::min(bytes.size(), saved->size()); ++i) ASSERT_EQ((*saved)[i], bytes[i]) << "at " << i;
  EXPECT_EQ(saved->size(), bytes.size());
  project.NewProject();
  FreeComPortTable();
}
