/*
 * Lines sent by the sensors become pin values in two stages. The shared line port gathers raw
 * bytes and cuts off one CR-ended line per step; the ParseLine of the concrete port then decodes
 * it by fixed character positions. Lines starting with "V" carry readings as hexadecimal words,
 * which are scaled to physical units. The temperature system also uses lines starting with "I",
 * which choose the channel for the readings after them, so the order of lines matters there. The
 * interface classes own the ports, set the serial line, and store and reload the COM number.
 */
#include "hardware/receivers/io_Hygrosens.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"

// Shared by every temperature system: getKonfigData loads it from the interface whose dialog
// opens, and setKonfigData reads it back.
std::int32_t HygrosensChannelCount = 20;

namespace {

// Reads the word as a two's complement 16-bit number: FF9C is 65436, which is above 32767 and so
// becomes -100, or -1.00 degrees after the division by 100.
int SignedWord(const std::string& hex) {
  const int v = HexToWord(hex);
  return v > 32767 ? v - 65536 : v;
}

void HygrosensLine(serial::TCate& c) {
  c.SetBaudRate(serial::br4800);
  c.SetDatabits(serial::db8);
  c.SetParity(serial::paNone);
  c.SetStopbits(serial::sb1);
  c.Multimeter = false;
}

}  // namespace

// Reading and decoding are separate, so a burst of several lines arriving in one step is worked
// off over the following steps.
void THygrosensLinePort::MachEsJetzt() {
  if (!Comm || Comm->Port() == 0) return;
  // The limit is also the size of the buffer below, so a longer queue is left for the next step.
  const int waiting = std::min(Comm->InQueCount(), kReadMax);
  if (waiting > 0) {
    char buf[kReadMax];
    const int got = Comm->Read(buf, waiting);
    if (got > 0) Take(buf, got);
  }
  TakeLine();
}

// The cap cuts from the front: 4000 bytes held plus 200 new ones make 4200, so the oldest 104 go
// and the text may then begin in the middle of a line.
void THygrosensLinePort::Take(const char* data, int n) {
  if (n > 0) Received.append(data, static_cast<std::size_t>(n));
  // A line a step: what waits behind it is kept, up to the cap, oldest bytes first out.
  if (Received.size() > kReceiveMax) Received.erase(0, Received.size() - kReceiveMax);
}

bool THygrosensLinePort::TakeLine() {
  // A complete line is taken also in a step in which nothing new arrived: lines that came in
  // one read are all decoded, one a step.
  const std::size_t cr = Received.find('\r');
  if (cr == std::string::npos) return false;
  // Only the part handed to ParseLine is shortened to 50 characters; the erase below still removes
  // the whole line with its CR, so no tail is taken for a new line.
  const std::string line = Received.substr(0, std::min(cr, kLineMax));
  Received.erase(0, cr + 1);
  ParseLine(line);
  return true;
}

// ---- temperature system -------------------------------------------------------------------

THT_Temp16AInPort::THT_Temp16AInPort() {
  Name = ByLanguage("Temperatursensoren", "Temperature sensors", "Capteurs temp\xE9rature");
  SetChannelCount(20);
}

// Grows and shrinks at the end only, so the remaining pins keep their descriptions and with them
// their sensor codes. A new pin takes its number from the present size, which keeps the names
// running from T1 without gaps.
void THT_Temp16AInPort::SetChannelCount(int n) {
  n = std::clamp(n, 1, kMaxChannels);
  while (static_cast<int>(Pins.size()) < n) {
    const std::string k = std::to_string(Pins.size() + 1);
    TPin& p = AddPin("Sensor " + k, "T" + k, -55, 125, false);
    p.RawMin = 0;
    p.RawMax = 65535;
  }
  while (static_cast<int>(Pins.size()) > n) Pins.pop_back();
  // The channel being filled may just have been removed; -1 makes ParseLine drop readings until a
  // sensor announces itself again.
  if (Current >= n) Current = -1;
  SetInputPort(true);
}

// The assignment of sensors to channels lives in the pin descriptions alone, so the code is
// searched for anywhere in the text.
int THT_Temp16AInPort::FindSensor(const std::string& code) const {
  for (std::size_t i = 0; i < Pins.size(); ++i)
    if (Pins[i]->Description.find(code) != std::string::npos) return static_cast<int>(i);
  return -1;
}

// A "#" marks a channel as taken. A description holding only a "?" still counts as free here.
int THT_Temp16AInPort::FreeChannel() const {
  for (std::size_t i = 0; i < Pins.size(); ++i)
    if (Pins[i]->Description.find('#') == std::string::npos) return static_cast<int>(i);
  return -1;
}

// Readings of a new run need a fresh announcement; the assignments in the descriptions stay.
void THT_Temp16AInPort::SimStart() {
  Current = -1;
  THygrosensLinePort::SimStart();
}

// An "I" line selects or assigns a channel, and "V" lines then write to it. The two characters
// after the "V" are not looked at here. Example: after a sensor on T3 is announced, "V0109C4"
// holds 09C4, which is 2500, so T3 becomes 25.00.
void THT_Temp16AInPort::ParseLine(const std::string& line) {
  if (line.size() < 7) return;
  if (line[0] == 'I') {
    // The code is characters 8 to 19; a line that does not hold all of it announces nothing.
    if (line.size() < 19) return;
    const std::string code = line.substr(7, 12);
    int ch = FindSensor(code);
    if (ch >= 0) {
      // A known sensor has reported: turning "?" into "#" makes its channel count as taken for
      // FreeChannel.
      std::string& d = Pins[static_cast<std::size_t>(ch)]->Description;
      for (char& c : d)
        if (c == '?') c = '#';
    } else if ((ch = FreeChannel()) >= 0) {
      // The code is appended, so text already in the description is kept and FindSensor recognises
      // the sensor next time.
      Pins[static_cast<std::size_t>(ch)]->Description += "#" + code;
    }
    // With no channel free this is -1, and the readings of the surplus sensor are dropped instead
    // of landing on the previous sensor's channel.
    Current = ch;
  } else if (line[0] == 'V') {
    if (Current >= 0 && Current < static_cast<int>(Pins.size()))
      Pins[static_cast<std::size_t>(Current)]->SetValue(SignedWord(line.substr(3, 4)) / 100.0L);
  }
}

THT_Temp16::THT_Temp16() {
  Name = BiboName();
  HelpContext = 18830;
  FreePorts();
  Ports.push_back(std::make_unique<THT_Temp16AInPort>());
  BuildPinList();
  UpdatePorts();
}

std::string THT_Temp16::BiboName() const {
  return ByLanguage("HYGROSENS\rTemperatursystem", "HYGROSENS\rtemperature system", "Temp\xE9rature sys.\rHYGROSENS");
}

void THT_Temp16::SetDeviceDefaults(serial::TCate& c) {
  TSerialInterface::SetDeviceDefaults(c);
  // Comes after the base class's defaults so that these line settings win.
  HygrosensLine(c);
}

void THT_Temp16::getKonfigData() {
  TSerialInterface::getKonfigData();
  if (!KonfigDlg) return;
  // Loaded before the early return below, so that setKonfigData applies an unchanged count when
  // the row is not offered.
  HygrosensChannelCount = InPort().PinCount();
  // The channels are the component's pins, which a running board keeps: a count the user may
  // change is offered only while the board can take new pins.
  if (CountEditable() && (SimRunning || CompiledMode)) return;
  TPropRow& row = KonfigDlg->Rows().AddSpinProp(Translate("Kan\xE4le"), HygrosensChannelCount, 90, 64, 1);
  if (CountEditable())
    row.OnChange = [this](TPropRow& r) { ChannelsChanged(r.IntValue()); };
  else
    row.SetEnabled(false);
}

// The pins change first, because the pin list and the pin editor are then refreshed from them.
void THT_Temp16::ChannelsChanged(int count) {
  InPort().SetChannelCount(count);
  BuildPinList();
  PinEditor().SetPortliste({&InPort()});
}

void THT_Temp16::setKonfigData() {
  TSerialInterface::setKonfigData();
  // A fixed-count device skips this, so the shared count cannot alter its pins.
  if (CountEditable()) InPort().SetChannelCount(HygrosensChannelCount);
  BuildPinList();
}

void THT_Temp16::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  // One byte behind the base class's record; readFromStream has to take it in the same order and
  // width.
  w.RawU8(static_cast<std::uint8_t>(ComNumber));
}

void THT_Temp16::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  // The channels are the stored pins: a count the device cannot have is no record of ours.
  const int n = InPort().PinCount();
  {
    TRecordField port("Port", 1, &InPort().Name);
    CheckField(n >= 1 && n <= THT_Temp16AInPort::kMaxChannels, "Pin count");
  }
  TRecordField field("COM port");
  SetCom(r.RawU8());
  UpdatePorts();
}

// ---- humidity sensor ----------------------------------------------------------------------

THT_FeuchteAInPort::THT_FeuchteAInPort() {
  Name = ByLanguage("Feuchte/Temperatursensor", "Humidity/temperature sensor", "Capteur Humidit\xE9/temp\xE9rature");
  // The base constructor has already made twenty temperature channels; they must go before the two
  // real pins are added.
  FreePins();
  AddPin(ByLanguage("Temperatur", "Temperature", "Temp\xE9rature"), "T", -55, 125, false);
  AddPin(ByLanguage("Feuchte", "Humidity", "Humidit\xE9"), ByLanguage("F", "H", "H"), 0, 100, false);
  SetInputPort(true);
}

// Here the channel number in the line picks the pin, and no announcement is needed. Channel 2
// counts in steps of 1/200: "V021388" holds 1388, which is 5000, and gives 25 % humidity.
void THT_FeuchteAInPort::ParseLine(const std::string& line) {
  if (line.size() < 7 || line[0] != 'V') return;
  const int channel = HexToWord(line.substr(1, 2));
  const int v = SignedWord(line.substr(3, 4));
  if (channel == 1 && !Pins.empty()) Pins[0]->SetValue(v / 100.0L);
  if (channel == 2 && Pins.size() > 1) Pins[1]->SetValue(v / 200.0L);
}

THT_Feuchte::THT_Feuchte() {
  Name = "HYGROSENS";
  // Drops the port made by the base constructor. The new one derives from THT_Temp16AInPort, which
  // the cast in InPort relies on.
  FreePorts();
  Ports.push_back(std::make_unique<THT_FeuchteAInPort>());
  BuildPinList();
  UpdatePorts();
}

std::string THT_Feuchte::BiboName() const {
  return ByLanguage("HYGROSENS Feuchte-\rTemperatursensor", "HYGROSENS humidity-\rtemperature sens.",
                    "Capteur humidit\xE9-\rtemp\xE9rature HYGROSENS");
}

// ---- weather station ----------------------------------------------------------------------

THT_WetterAInPort::THT_WetterAInPort() {
  Name = Translate("Kan\xE4le");
  struct Row {
    const char* name;
    const char* description;
    Value min, max;
  };
  // The order is the protocol's: row 0 belongs to channel 1, row 8 to channel 9, and ParseLine
  // indexes the pins by that.
  static const Row rows[9] = {
      {"TA", "Air temperature [\xB0" "C]", -300, 300}, {"RH", "Rel. humidity [%]", 0, 100},
      {"TD", "Dew point [\xB0" "C]", -300, 300},       {"AH", "Abs. humidity [g/m3]", 0, 100},
      {"L1", "Light1/AUX1 [Lx]", 0, 65535},           {"L2", "Light2/AUX2 [Lx]", 0, 65535},
      {"L3", "Light3/AUX3 [Lx]", 0, 65535},           {"L4", "Light4/AUX4 [Lx]", 0, 65535},
      {"PA", "Air pressure [Pa]", 0, 1000000}};
  for (const Row& r : rows) AddPin(r.description, r.name, r.min, r.max, false);
  SetInputPort(true);
}

void THT_WetterAInPort::ParseLine(const std::string& line) {
  if (line.size() < 7 || line[0] != 'V') return;
  const int channel = HexToWord(line.substr(1, 2));
  // Guards the index below, also for a port that has fewer than nine pins.
  if (channel < 1 || channel > 9 || static_cast<std::size_t>(channel) > Pins.size()) return;
  TPin& pin = *Pins[static_cast<std::size_t>(channel - 1)];
  const std::uint16_t word = HexToWord(line.substr(3, 4));
  // Both readings of the word are kept: temperatures and relative humidity use the signed one, the
  // other channels the unsigned one, so FFFF on a light channel is 65535 and not -1.
  const int s = word > 32767 ? word - 65536 : word;
  switch (channel) {
    case 1:
    case 3: pin.SetValue(s / 100.0L); break;
    case 2: pin.SetValue(s / 200.0L); break;
    case 4: pin.SetValue(word / 100.0L); break;
    case 9: {
      if (line.size() < 11) return;
      // Air pressure is a 32-bit float sent as eight hexadecimal digits, high word first:
      // "V0947C5E680" gives the bits 47C5E680, which are 101325 Pa. Hence the longer minimum
      // length of 11.
      const std::uint32_t bits = (static_cast<std::uint32_t>(word) << 16) | HexToWord(line.substr(7, 4));
      float f;
      // Copying the bytes reinterprets the pattern without breaking the aliasing rules, as a
      // pointer cast would.
      std::memcpy(&f, &bits, sizeof f);
      // A pattern that is no number, or none an integer holds, gives nothing.
      if (!std::isfinite(f)) return;
      pin.SetValue(std::nearbyint(static_cast<Value>(f)));
      break;
    }
    default: pin.SetValue(word); break;
  }
}

THT_Wetter::THT_Wetter() {
  Name = "HYGROSENS " + Translate("Wetter");
  ListedLast = true;
  FreePorts();
  Ports.push_back(std::make_unique<THT_WetterAInPort>());
  BuildPinList();
  UpdatePorts();
}

std::string THT_Wetter::BiboName() const { return "HYGROSENS\r" + Translate("Wetter"); }

void THT_Wetter::SetDeviceDefaults(serial::TCate& c) {
  TSerialInterface::SetDeviceDefaults(c);
  HygrosensLine(c);
}

void THT_Wetter::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  w.RawU8(static_cast<std::uint8_t>(ComNumber));
}

void THT_Wetter::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  TRecordField field("COM port");
  // The ports are updated only after the stored COM number has been set.
  SetCom(r.RawU8());
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(THT_Temp16, "Hygrosens.bib");
KEL_REGISTER_INTERFACE(THT_Feuchte, "Hygrosens.bib");
KEL_REGISTER_INTERFACE(THT_Wetter, "Hygrosens.bib");
