/*
 * Serves the modules one channel or relay per step, so no step waits for the line. On the DLP-IO8
 * an output sends a character only on a change, while an input sends its request in one step and
 * collects the answer in later ones; Channel moves on only when the exchange is done. Both port
 * classes keep the last sent level in the pin's LastState, and the interfaces set up the channels
 * and store them with the COM number.
 */
#include "hardware/relayio/Dlp.h"

#include <algorithm>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Pin_edit.h"

namespace dlp {
// The index is the channel counted from 0, the ninth element the closing zero. Channel 3 (index 2)
// is set with '3', cleared with 'E', and read with 'D', 'C' or '-' as digital, analog or
// temperature.
const char kHigh[9] = "12345678", kLow[9] = "QWERTYUI", kDigital[9] = "ASDFGHJK", kAnalog[9] = "ZXCVBNM,",
           kTemperature[9] = "90-=OP[]";

int AnswerBytes(const TPin& channel) { return channel.PinKind == dlpDigital ? 1 : 2; }

Value Decode(const TPin& channel, const std::uint8_t* b) {
  switch (channel.PinKind) {
    case dlpDigital:
      return b[0] != 0 ? 5.0L : 0.0L;
    case dlpTemperature: {
      // The low byte comes first and the value is signed: 5E FF is 0xFF5E, that is -162, or
      // -10.125 degrees at sixteenths. Without the cast to int16 it would read as 65374.
      const auto raw = static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8)));
      // The DS18B20 counts in sixteenths of a degree, the other two in halves: raw 50 is 3.125 or
      // 25 degrees.
      Value t = channel.Params[1] == dlpDS18B20 ? raw / 16.0L : raw / 2.0L;
      if (channel.Params[2] == dlpFahrenheit) t = t * 1.8L + 32;
      else if (channel.Params[2] == dlpKelvin) t += 273.15L;
      return t;
    }
    default:
      // Here the high byte comes first, unlike the temperature: 02 00 is 512 and gives about 2.502
      // V, and 1023 gives the full 5 V.
      return static_cast<Value>(b[0] * 256 + b[1]) * 5.0L / 1023.0L;
  }
}
}  // namespace dlp

namespace {
void SetDlpDefaults(serial::TCate& c, int baud) {
  c.SetPort(0);
  c.SetBaudRate(baud);
  c.SetDatabits(serial::db8);
  c.SetParity(serial::paNone);
  c.SetStopbits(serial::sb1);
  c.Multimeter = false;
  c.BisteGDM = false;
}
}  // namespace

// ---- DLP-IO8 --------------------------------------------------------------------------------

TDLP_IO8Port::TDLP_IO8Port() {
  Name = Translate("Kan\xE4le");
  for (int k = 1; k <= 8; ++k) AddPin(Translate("Kanal") + " " + std::to_string(k), "CH" + std::to_string(k), 0, 5.0L, true);
  SetInputPort(true);
}

void TDLP_IO8Port::SimStart() {
  TSerialPort::SimStart();
  // A request left open by the last run must not count, or the first step would wait for an answer
  // instead of asking.
  Awaiting = false;
  Watch.Stop();
  if (!relayio::IsOpen(Comm)) return;
  Comm->PurgeIn();
  relayio::Send(*Comm, {0x5C});
  for (auto& p : Pins) p->FilterLength = p->PinKind == dlpTemperature ? 3 : 0;
}

// Needs an open line and Channel in 0 to 7. ReadReply also calls it to repeat a request after a
// time-out, with Channel unchanged.
void TDLP_IO8Port::SendRequest() {
  TPin& p = Pin(Channel);
  const char* row = p.PinKind == dlpDigital ? dlp::kDigital : p.PinKind == dlpTemperature ? dlp::kTemperature : dlp::kAnalog;
  // Bytes that wait before a request answer nothing we asked.
  relayio::Drain(*Comm);
  Awaiting = true;
  relayio::Send(*Comm, {static_cast<std::uint8_t>(row[Channel])});
  Watch.Start(*Comm, 1, dlp::AnswerBytes(p));
}

void TDLP_IO8Port::ReadReply() {
  TPin& p = Pin(Channel);
  const int need = dlp::AnswerBytes(p);
  if (Comm->InQueCount() < need) {
    if (Watch.Expired()) SendRequest();  // a lost answer or byte: the partial one goes, ask again
    return;
  }
  // Exactly the answer's bytes: whatever follows stays queued.
  std::uint8_t b[2] = {0, 0};
  // On a short read Awaiting stays set, so a later step tries again or lets the watch expire.
  if (Comm->Read(b, need) != need) return;
  p.SetValue(dlp::Decode(p, b));
  Awaiting = false;
  Watch.Stop();
  // Channel moves on only after decoding, because the pin's kind decides how many bytes the answer
  // has and what they mean.
  Advance();
}

void TDLP_IO8Port::MachEsJetzt() {
  if (!relayio::IsOpen(Comm) || PinCount() != 8) return;
  if (Channel > 7) Channel = 0;
  TPin& p = Pin(Channel);
  // While an answer is due, a disabled input still goes to ReadReply. Moving on with Awaiting set
  // would make the next channel wait for an answer it never asked for.
  if (p.Params[3] == 1 && !Awaiting) {
    p.SetValue(0);
    Advance();
  } else if (p.Direction == 1) {
    // Exactly 2.5 V counts as low. The channel moves on whether or not a character was sent, so an
    // unchanged output costs one step.
    const bool high = p.GetValue() > 2.5L;
    if (high != p.LastState) {
      p.LastState = high;
      relayio::Send(*Comm, {static_cast<std::uint8_t>(high ? dlp::kHigh[Channel] : dlp::kLow[Channel])});
    }
    Advance();
  } else if (!Awaiting) {
    SendRequest();
  } else {
    ReadReply();
  }
}

TDLP_IO8::TDLP_IO8() {
  Name = "DLP-IO8";
  FreePorts();
  AddPort(std::make_unique<TDLP_IO8Port>());
  OutputCount = 0;
  BuildPinList();
  HelpContext = 37000;
  UpdatePorts();
}

void TDLP_IO8::SetDeviceDefaults(serial::TCate& c) { SetDlpDefaults(c, serial::br115200); }

void TDLP_IO8::SetChannel(int i, int mode, int direction, bool disabled) {
  TPin& p = Port(0).Pin(i);
  // The mode is limited first, since the direction depends on it: direction 1 with an analog mode
  // is stored as 0, an input.
  p.PinKind = static_cast<std::uint8_t>(std::clamp(mode, 0, 2));
  p.Direction = p.PinKind == dlpDigital && direction == 1 ? 1 : 0;
  p.Params[3] = disabled ? 1 : 0;
  BuildPinList();
}

int TDLP_IO8::EditChannel(int i) {
  // The pin editor passes its current row as the index, so a row without a channel ends here as if
  // cancelled.
  if (i < 0 || i >= Port(0).PinCount()) return 0;
  TPin& pin = Port(0).Pin(i);
  auto dlg = NewOptionsDialog();
  dlg->SetCaption(pin.Description);
  dlg->SetHelpContext(0);
  dlg->ShowPinButton(false);
  // These are copies: mode, direction and the off switch reach the pin only through SetChannel,
  // and only when the dialog returns 1.
  std::int32_t mode = pin.PinKind, direction = pin.Direction;
  bool disabled = pin.Params[3] == 1;
  static std::vector<std::string> modes, directions;
  modes = {Translate("Analog"), Translate("Digital"), Translate("Temperatur")};
  directions = {Translate("Eingang"), Translate("Ausgang")};
  static const std::vector<std::string> sensors = {"DS1820", "DS18S20", "DS18B20"};
  static const std::vector<std::string> units = {"\xB0" "C", "\xB0" "F", "\xB0" "K"};
  TPropRows& rows = dlg->Rows();
  // The mode and the direction set the channel's kind and its side of the component; a running
  // board keeps its pins, so then only the sensor, the unit and switching it off can change.
  const bool pinsFixed = SimRunning || CompiledMode;
  const int modeNow = mode;
  TPropRow* modeRow = pinsFixed ? nullptr : &rows.AddComboProp(Translate("Modus"), mode, 150, modes);
  TPropRow* dirRow = pinsFixed ? nullptr : &rows.AddComboProp(Translate("Richtung"), direction, 150, directions);
  TPropRow& sensorRow = rows.AddComboProp(Translate("Sensor"), pin.Params[1], 150, sensors);
  TPropRow& unitRow = rows.AddComboProp(Translate("Einheit"), pin.Params[2], 150, units);
  TPropRow& offRow = rows.AddCheckProp(Translate("Kanal deaktivieren"), disabled);
  // The rows for mode and direction may be missing, so every use tests the pointer, and the kind
  // then comes from modeNow. The lambda holds references to locals, which live until ShowModal has
  // returned.
  auto update = [&](TPropRow&) {
    const bool off = offRow.Checked();
    if (modeRow) modeRow->SetEnabled(!off);
    const int m = modeRow ? modeRow->ItemIndex() : modeNow;
    sensorRow.SetEnabled(!off && m == dlpTemperature);
    unitRow.SetEnabled(!off && m == dlpTemperature);
    if (!dirRow) return;
    dirRow->SetEnabled(!off && m == dlpDigital);
    // Only a digital channel can be an output, so the row goes back to input, as SetChannel would
    // store it.
    if (!off && m != dlpDigital) dirRow->SetItemIndex(0);
  };
  for (TPropRow* r : {modeRow, dirRow, &sensorRow, &unitRow, &offRow})
    if (r) r->OnChange = update;
  // Called once by hand so that the rows start out enabled or disabled to fit the channel.
  update(offRow);
  const int result = dlg->ShowModal();
  if (result == 1) SetChannel(i, mode, direction, disabled);
  PinEditor().OnEditPin = [this](TPinEdit& e) { EditChannel(e.CurrentRow); };
  return result;
}

void TDLP_IO8::getKonfigData() {
  TSerialInterface::getKonfigData();
  PinEditor().OnEditPin = [this](TPinEdit& e) { EditChannel(e.CurrentRow); };
}

void TDLP_IO8::setKonfigData() {
  TSerialInterface::setKonfigData();
  BuildPinList();
  UpdatePorts();
}

void TDLP_IO8::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  w.Integer(ComNumber);
}

void TDLP_IO8::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  // The port count is checked before Port(0) is used, and the pin count because MachEsJetzt does
  // nothing unless there are eight.
  RequirePortCount(*this, 1);
  relayio::RequirePins(Port(0), 8);
  TRecordField field("COM port");
  SetCom(r.Integer());
  UpdatePorts();
}

// ---- DLP-IOR4 -------------------------------------------------------------------------------

TDLP_IOR4Port::TDLP_IOR4Port() {
  Name = Translate("Kan\xE4le");
  for (int k = 1; k <= 4; ++k) AddPin(Translate("Relais") + " " + std::to_string(k), "RL" + std::to_string(k), 0, 5.0L, false);
  SetInputPort(false);
}

void TDLP_IOR4Port::SimStart() {
  TSerialPort::SimStart();
  if (relayio::IsOpen(Comm)) Comm->PurgeIn();
}

// Looks at one relay per step, sent or not, so a change may wait up to four steps for its turn.
void TDLP_IOR4Port::MachEsJetzt() {
  if (!relayio::IsOpen(Comm) || PinCount() != 4) return;
  if (Relay > 3) Relay = 0;
  TPin& p = Pin(Relay);
  const bool high = p.GetValue() > 2.5L;
  if (high != p.LastState) {
    p.LastState = high;
    relayio::Send(*Comm, {static_cast<std::uint8_t>(high ? dlp::kHigh[Relay] : dlp::kLow[Relay])});
  }
  Relay = static_cast<std::uint8_t>((Relay + 1) % 4);
}

TDLP_IOR4::TDLP_IOR4() {
  Name = "DLP-IOR4";
  FreePorts();
  AddPort(std::make_unique<TDLP_IOR4Port>());
  OutputCount = 4;
  BuildPinList();
  HelpContext = 37000;
  UpdatePorts();
}

void TDLP_IOR4::SetDeviceDefaults(serial::TCate& c) { SetDlpDefaults(c, serial::br9600); }

void TDLP_IOR4::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  w.Integer(ComNumber);
}

void TDLP_IOR4::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  RequirePortCount(*this, 1);
  relayio::RequirePins(Port(0), 4);
  TRecordField field("COM port");
  SetCom(r.Integer());
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TDLP_IO8, "HW_Andere.bib");
KEL_REGISTER_INTERFACE(TDLP_IOR4, "HW_Andere.bib");
