// A project written byte by byte from the record descriptions (the project frame, the hardware
// component's record, the interface, port and pin records and each device's own fields), with
// one component of each kind below: it opens, and saving it gives the same bytes back.
#include <gtest/gtest.h>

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
  // Plain ASCII texts only (the project holds no other).
  Bytes& Str(const std::string& s) {
    b_.push_back(6);
    b_.push_back(static_cast<std::uint8_t>(s.size()));
    b_.insert(b_.end(), s.begin(), s.end());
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
  int PinKind = 0;
  long double OptionA = 1, OptionB = 0;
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
  for (int i = 0; i < 11; ++i) b.Int(0);
}

void WritePort(Bytes& b, const Port& p, int portIndex) {
  b.Str(p.Name + "^1").Int(p.Base).Bool(p.Input).Int(static_cast<int>(p.Pins.size()));
  for (std::size_t i = 0; i < p.Pins.size(); ++i)
    WritePin(b, p.Pins[i], p.Indexed ? portIndex : 0, p.Indexed ? static_cast<int>(i) : 0);
}

// The interface's own port record carries the aggregated pins: the outputs of the hardware
// first, then its inputs, each copy keeping its port's and its own index.
void WriteInterface(Bytes& b, const std::string& name, int base, const std::vector<Port>& ports,
                    const std::vector<std::function<void(Bytes&)>>& portTails = {}) {
  std::vector<std::pair<int, int>> order;
  for (bool inputs : {false, true})
    for (std::size_t k = 0; k < ports.size(); ++k)
      if (ports[k].Input == inputs)
        for (std::size_t i = 0; i < ports[k].Pins.size(); ++i) order.emplace_back(static_cast<int>(k), static_cast<int>(i));
  b.Str(name + "^1").Int(base).Bool(false).Int(static_cast<int>(order.size()));
  for (auto [k, i] : order) WritePin(b, ports[static_cast<std::size_t>(k)].Pins[static_cast<std::size_t>(i)], k, i);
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
  for (const Port& p : ports) (p.Input ? outputs : counted) += static_cast<int>(p.Pins.size());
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
  b.Int(3);                 // objects on the board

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
  EXPECT_EQ(devices, (std::vector<std::string>{"TModbus_ReadRegs", "TPureTCP", "TComByteEmpfangen"}));
  ASSERT_TRUE(project.SaveProject(dir + "saved.ksp"));
  const auto saved = files::ReadAll(dir + "saved.ksp");
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->size(), bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ((*saved)[i], bytes[i]) << "at " << i;
  project.NewProject();
  FreeComPortTable();
}
