/*
 * Maps the pins of four boards to the calls of their vendor libraries. Input ports copy readings
 * into their pins; output ports remember what they sent last and call the library only on a
 * difference. K8055 and K8061 open their library at the simulation start, and their ports check
 * Live before touching it. The two K8000 variants share a base that must first be granted four I/O
 * addresses, then starts the library and lets the ports run only at a set interval. The address
 * and card chosen in the settings reach the ports through UpdatePorts.
 */
#include "hardware/vendor/io_Velleman.h"

#include <algorithm>
#include <cstdlib>

#include "core/Props.h"
#include "core/Translator.h"
#include "hardware/DRV_NT40.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "hardware/vendor/DLL_Velleman.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

namespace {

std::string N(int i) { return std::to_string(i); }

// count pins "<prefix>1".., described "<text>1"..; raw range 0..rawMax where the pin is scaled.
void AddPins(TIOPort& p, const std::string& text, const std::string& prefix, int count, Value max, bool editable,
             std::uint16_t rawMax = 255, int first = 1) {
  // The names count from 1 while pin indexes count from 0: "AI1" is Pin(0). A maximum of 5 with
  // the raw limit 255 makes raw 128 about 2.5.
  for (int i = first; i < first + count; ++i) p.AddPin(text + N(i), prefix + N(i), 0, max, editable).RawMax = rawMax;
}

void PortsToPinEditor(TIOInterface& itf) {
  std::vector<TIOPort*> ports;
  // The editor gets plain pointers; the interface goes on owning the ports.
  for (auto& p : itf.Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
}

// A library that is there but lacks an entry the board calls: named once; a missing library
// is silent for these boards.
bool Usable(TVendorBinding& b, const std::string& device) {
  const TVendorCheck c = b.Check();
  if (!c.Loaded) return false;
  return EnsureVendorLibrary(c, device);
}

// Drops the two leading digits, so only values up to 0xFF survive: 0x0021 gives "21".
std::string HexByte(std::uint16_t v) { return HexWord(v).substr(2); }

}  // namespace

// ---- K8055 ------------------------------------------------------------------------------------

bool TK8055Port::Live() const { return Owner && Owner->Opened && PortRunning && K8055Binding().Loaded(); }

TK8055_AInPort::TK8055_AInPort() {
  Name = ByLanguage("Analogeing\xE4nge", "Analogue inputs", "Entr\xE9""es analogiques");
  AddPins(*this, ByLanguage("Analogeingang ", "Analogue input ", "Entr\xE9""e analogique "), "AI", 2, 5.0L, true);
  SetInputPort(true);
}
void TK8055_AInPort::MachEsJetzt() {
  if (!Live()) return;
  std::int32_t d1 = 0, d2 = 0;
  K8055().ReadAllAnalog(&d1, &d2);
  // Both channels come from one call, and the count tests keep a port with fewer pins from being
  // indexed past its end.
  if (PinCount() > 0) Pin(0).SetRaw(static_cast<std::uint16_t>(d1));
  if (PinCount() > 1) Pin(1).SetRaw(static_cast<std::uint16_t>(d2));
  Wait(TK8055::kWaitMs);
}

TK8055_DInPort::TK8055_DInPort() {
  Name = ByLanguage("Digitaleing\xE4nge", "Digital inputs", "Entr\xE9""es digitales");
  AddPins(*this, ByLanguage("Digitaleingang ", "Digital input ", "Entr\xE9""e digitale "), "DI", 5, 5.0L, false);
  SetInputPort(true);
}
void TK8055_DInPort::MachEsJetzt() {
  if (!Live()) return;
  // Keeps the five bits that have a pin: 0x25 becomes 0x05, which is DI1 and DI3 high.
  SetPinsFromWord(static_cast<std::uint16_t>(K8055().ReadAllDigital() & 0x1F));
  Wait(TK8055::kWaitMs);
}

TK8055_AOutPort::TK8055_AOutPort() {
  Name = ByLanguage("Analogausg\xE4nge", "Analogue outputs", "Sorties analogiques");
  AddPins(*this, ByLanguage("Analogausgang ", "Analogue output ", "Sortie analogique "), "AO", 2, 5.0L, true);
  SetInputPort(false);
}
void TK8055_AOutPort::SimStart() {
  TIOPort::SimStart();
  // Lies outside the raw range 0..255, so the first step finds a difference and writes both
  // outputs.
  Last = {65535, 65535};
}
void TK8055_AOutPort::MachEsJetzt() {
  if (!Live()) return;
  const std::uint16_t r1 = PinCount() > 0 ? Pin(0).GetRaw() : 0, r2 = PinCount() > 1 ? Pin(1).GetRaw() : 0;
  // The library takes both outputs in one call, so a change in either sends both. An unchanged
  // pair returns before the wait and costs no time.
  if (r1 == Last[0] && r2 == Last[1]) return;
  K8055().OutputAllAnalog(r1, r2);
  Last = {r1, r2};
  Wait(TK8055::kWaitMs);
}

TK8055_DOutPort::TK8055_DOutPort() {
  Name = ByLanguage("Digitalausg\xE4nge", "Digital outputs", "Sorties digitales");
  AddPins(*this, ByLanguage("Digitalausgang ", "Digital output ", "Sortie digitale "), "DO", 8, 5.0L, false);
  SetInputPort(false);
}
void TK8055_DOutPort::SimStart() {
  TIOPort::SimStart();
  // The mask compared in the step has at most eight bits, so 65535 never equals it and the first
  // step writes even if all outputs are low.
  LastMask = 65535;
}
void TK8055_DOutPort::MachEsJetzt() {
  if (!Live()) return;
  const std::uint16_t m = PinsToWord() & 0xFF;
  if (m == LastMask) return;
  K8055().WriteAllDigital(m);
  LastMask = m;
  Wait(TK8055::kWaitMs);
}

TK8055_CInPort::TK8055_CInPort() {
  Name = ByLanguage("Z\xE4hler", "Counter", "Compteur");
  AddPins(*this, ByLanguage("Z\xE4hler ", "Counter ", "Compteur "), "C", 2, 65535.0L, true);
  SetInputPort(true);
}
void TK8055_CInPort::MachEsJetzt() {
  if (!Live()) return;
  // The count as read: the pin's range only describes it.
  for (int n = 1; n <= 2 && n <= PinCount(); ++n) Pin(n - 1).SetValue(K8055().ReadCounter(n));
  Wait(TK8055::kWaitMs);
}

TK8055_CCPort::TK8055_CCPort() {
  Name = ByLanguage("Z\xE4hler Reset", "Counter control", "Compteur reset");
  AddPins(*this, ByLanguage("Reset Z\xE4hler", "Reset counter ", "Compteur reset "), "/RC", 2, 5.0L, false);
  SetInputPort(false);
}
void TK8055_CCPort::SimStart() {
  TIOPort::SimStart();
  // A reset pin that is already low at the start counts as a fall, so its counter is reset in the
  // first step.
  WasLow = {false, false};
}
void TK8055_CCPort::MachEsJetzt() {
  if (!Live()) return;
  for (int n = 1; n <= 2 && n <= PinCount(); ++n) {
    // Half of the pin's 0..5 range separates low from high. The values 5, 0, 0, 5 over four steps
    // give one reset, at the second; the return to 5 only arms the next one, though it waits as
    // well.
    const bool low = Pin(n - 1).GetValue() < 2.5L;
    if (low == WasLow[n - 1]) continue;
    // Once on each fall, not while the input stays low.
    if (low) K8055().ResetCounter(n);
    WasLow[n - 1] = low;
    Wait(TK8055::kWaitMs);
  }
}

TK8055::TK8055() {
  Name = "Velleman K8055";
  FreePorts();
  // Each port needs its Owner, as Live answers false without one and the port would never reach
  // the board.
  AddPort(std::make_unique<TK8055_AInPort>()).Owner = this;
  AddPort(std::make_unique<TK8055_DInPort>()).Owner = this;
  AddPort(std::make_unique<TK8055_AOutPort>()).Owner = this;
  AddPort(std::make_unique<TK8055_DOutPort>()).Owner = this;
  AddPort(std::make_unique<TK8055_CInPort>()).Owner = this;
  AddPort(std::make_unique<TK8055_CCPort>()).Owner = this;
  BaseAddress = 0;
  UpdatePorts();
  BuildPinList();
  HelpContext = 41320;
}

void TK8055::getKonfigData() {
  TIOInterface::getKonfigData();
  if (!KonfigDlg) return;
  PortsToPinEditor(*this);
  KonfigDlg->Rows().AddSpinProp(Translate("Adresse") + " [0..3]", PendingAddress, 50, 3, 0);
}

void TK8055::setKonfigData() {
  TIOInterface::setKonfigData();
  // Limits the address to what the dialog offers, so a pending 7 would become 3.
  BaseAddress = static_cast<std::uint16_t>(std::clamp(PendingAddress, 0, 3));
  UpdatePorts();
}

void TK8055::SimStart() {
  // Cleared before the library check, so that a start that gives up leaves the ports idle.
  Opened = false;
  if (!Usable(K8055Binding(), Name)) return;
  K8055().OpenDevice(BaseAddress);
  Opened = true;
  UpdatePorts();
  TIOInterface::SimStart();
}

void TK8055::SimStop() {
  // The ports stop before the device is closed, so none of them is still running on a closed
  // board.
  TIOInterface::SimStop();
  if (Opened && K8055Binding().Loaded()) K8055().CloseDevice();
  Opened = false;
}

void TK8055::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteString(section, "Device", HexWord(BaseAddress));
}

void TK8055::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  BaseAddress = HexToWord(ini.ReadString(section, "Device", "0000"));
  UpdatePorts();
}

// ---- K8061 ------------------------------------------------------------------------------------

bool TK8061Port::Live() const { return Owner && Owner->Opened && PortRunning && K8061Binding().Loaded(); }

TK8061_AInPort::TK8061_AInPort() {
  Name = ByLanguage("Analogeing\xE4nge", "Analogue inputs", "Entr\xE9""es analogiques");
  // These inputs have the raw limit 1023 instead of 255, so one raw step is about 0.01 of the
  // 0..10 range.
  AddPins(*this, ByLanguage("Analogeingang ", "Analogue input ", "Entr\xE9""e analogique "), "AI", 8, 10.0L, true, 1023);
  SetInputPort(true);
}
void TK8061_AInPort::MachEsJetzt() {
  if (!Live()) return;
  std::int32_t buf[8] = {};
  K8061().ReadAllAnalog(BaseAddress, buf);
  for (int i = 0; i < 8 && i < PinCount(); ++i) Pin(i).SetRaw(static_cast<std::uint16_t>(buf[i]));
  Wait(kWaitMs);
}

TK8061_DInPort::TK8061_DInPort() {
  Name = ByLanguage("Digitaleing\xE4nge", "Digital inputs", "Entr\xE9""es digitales");
  AddPins(*this, ByLanguage("Digitaleingang ", "Digital input ", "Entr\xE9""e digitale "), "DI", 8, 5.0L, false);
  SetInputPort(true);
}
void TK8061_DInPort::MachEsJetzt() {
  if (!Live()) return;
  SetPinsFromWord(static_cast<std::uint16_t>(K8061().ReadAllDigital(BaseAddress) & 0xFF));
  Wait(kWaitMs);
}

TK8061_AOutPort::TK8061_AOutPort() {
  Name = ByLanguage("Analogausg\xE4nge", "Analogue outputs", "Sorties analogiques");
  AddPins(*this, ByLanguage("Analogausgang ", "Analogue output ", "Sortie analogique "), "AO", 8, 10.0L, true);
  SetInputPort(false);
}
void TK8061_AOutPort::SimStart() {
  TIOPort::SimStart();
  // A remembered -1 is no raw value: the first step writes all eight.
  if (PinCount() > 0) Pin(0).LastValue = -1;
}
void TK8061_AOutPort::MachEsJetzt() {
  if (!Live()) return;
  std::int32_t buf[8] = {};
  bool changed = false;
  // The loop runs to the end even after a difference is found, since the library is given all
  // eight values at once.
  for (int i = 0; i < 8 && i < PinCount(); ++i) {
    buf[i] = Pin(i).GetRaw();
    if (static_cast<Value>(buf[i]) != Pin(i).LastValue) {
      Pin(i).LastValue = buf[i];
      changed = true;
    }
  }
  if (changed) K8061().OutputAllAnalog(BaseAddress, buf);
  // This port waits in every step, also when nothing was sent, unlike the digital and PWM outputs
  // of the board.
  Wait(kWaitMs);
}

TK8061_DOutPort::TK8061_DOutPort() {
  Name = ByLanguage("Digitalausg\xE4nge", "Digital outputs", "Sorties digitales");
  AddPins(*this, ByLanguage("Digitalausgang ", "Digital output ", "Sortie digitale "), "DO", 8, 5.0L, false);
  SetInputPort(false);
}
void TK8061_DOutPort::SimStart() {
  TIOPort::SimStart();
  LastMask = 65535;
}
void TK8061_DOutPort::MachEsJetzt() {
  if (!Live()) return;
  const std::uint16_t m = PinsToWord() & 0xFF;
  if (m == LastMask) return;
  K8061().OutputAllDigital(BaseAddress, m);
  LastMask = m;
  Wait(kWaitMs);
}

TK8061_PWMPort::TK8061_PWMPort() {
  Name = "PWM";
  AddPin("Pulse width [%]", "PWM", 0, 100.0L, false).RawMax = 1023;
  SetInputPort(false);
}
void TK8061_PWMPort::SimStart() {
  TIOPort::SimStart();
  // No raw value is negative, so the first step sends the pulse width even when it is 0.
  if (PinCount() > 0) Pin(0).LastValue = -1;
}
void TK8061_PWMPort::MachEsJetzt() {
  if (!Live() || PinCount() < 1) return;
  // The percentage is sent as a raw number from 0 to 1023; 50 % is about 512.
  const std::uint16_t r = Pin(0).GetRaw();
  if (static_cast<Value>(r) == Pin(0).LastValue) return;
  Pin(0).LastValue = r;
  K8061().OutputPWM(BaseAddress, r);
  Wait(kWaitMs);
}

TK8061::TK8061() {
  Name = "Velleman K8061";
  FreePorts();
  AddPort(std::make_unique<TK8061_AInPort>()).Owner = this;
  AddPort(std::make_unique<TK8061_DInPort>()).Owner = this;
  AddPort(std::make_unique<TK8061_AOutPort>()).Owner = this;
  AddPort(std::make_unique<TK8061_DOutPort>()).Owner = this;
  AddPort(std::make_unique<TK8061_PWMPort>()).Owner = this;
  BaseAddress = 0;
  UpdatePorts();
  BuildPinList();
  HelpContext = 41321;
}

void TK8061::getKonfigData() {
  TIOInterface::getKonfigData();
  if (!KonfigDlg) return;
  PortsToPinEditor(*this);
  KonfigDlg->Rows().AddSpinProp(Translate("Adresse") + " [0..7]", PendingAddress, 50, 7, 0);
}

void TK8061::setKonfigData() {
  TIOInterface::setKonfigData();
  BaseAddress = static_cast<std::uint16_t>(std::clamp(PendingAddress, 0, 7));
  UpdatePorts();
}

void TK8061::SimStart() {
  Opened = false;
  if (!Usable(K8061Binding(), Name)) return;
  // The library opens every board it finds, one call each.
  for (int i = 0; i < 8; ++i) K8061().OpenDevice();
  // Must be true before the ports run, as Live tests it. Each port then names its board by address
  // in its calls.
  Opened = true;
  UpdatePorts();
  TIOInterface::SimStart();
}

void TK8061::SimStop() {
  // The ports have to stop first, because the library is unloaded below.
  TIOInterface::SimStop();
  // The first board to stop closes them all and frees the library; the others' ports idle
  // until the next start loads it again.
  if (Opened && K8061Binding().Loaded()) {
    K8061().CloseDevices();
    UnloadK8061DLL();
  }
  Opened = false;
}

void TK8061::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteString(section, "Device", HexWord(BaseAddress));
}

void TK8061::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  BaseAddress = HexToWord(ini.ReadString(section, "Device", "0000"));
  UpdatePorts();
}

// ---- K8000 ------------------------------------------------------------------------------------

TK8000_DOutPort::TK8000_DOutPort() {
  Name = ByLanguage("Digitalausg\xE4nge", "Digital outputs", "Sorties digitales");
  AddPins(*this, ByLanguage("Digitalausgang ", "Digital output ", "Sortie digitale "), "IO", 16, 5.0L, false);
  SetInputPort(false);
}
void TK8000_DOutPort::SimStart() {
  TIOPort::SimStart();
  LastMask = 65535;
}
void TK8000_DOutPort::MachEsJetzt() {
  const std::uint16_t m = PinsToWord();
  // Each card has two chips of eight lines, numbered on across the cards: card 1 uses chips 2 and
  // 3. The word 0x0102 sends 0x02 to chip 2 and 0x01 to chip 3, and a half that has not changed is
  // not sent.
  if ((m & 0xFF) != (LastMask & 0xFF)) K8D().IOoutput(2 * Card, m & 0xFF);
  if ((m >> 8) != (LastMask >> 8)) K8D().IOoutput(2 * Card + 1, m >> 8);
  LastMask = m;
}

TK8000_DInPort::TK8000_DInPort() {
  Name = ByLanguage("Digitaleing\xE4nge", "Digital inputs", "Entr\xE9""es digitales");
  AddPins(*this, ByLanguage("Digitaleingang ", "Digital input ", "Entr\xE9""e digitale "), "IO", 16, 5.0L, false);
  SetInputPort(true);
}
void TK8000_DInPort::MachEsJetzt() {
  const auto lo = static_cast<std::uint16_t>(K8D().ReadIOchip(2 * Card) & 0xFF);
  const auto hi = static_cast<std::uint16_t>(K8D().ReadIOchip(2 * Card + 1) & 0xFF);
  // The second chip supplies the upper eight pins: lo 0x0F and hi 0x80 give 0x800F.
  SetPinsFromWord(static_cast<std::uint16_t>(lo | hi << 8));
}

TK8000_AInPort::TK8000_AInPort() {
  Name = ByLanguage("Analogeing\xE4nge", "Analogue inputs", "Entr\xE9""es analogiques");
  AddPins(*this, "AD ", "AD", 4, 5.0L, true);
  SetInputPort(true);
}
void TK8000_AInPort::MachEsJetzt() {
  // Channels count from 1 and run on across the cards, so card 2 reads channels 9 to 12.
  for (int i = 1; i <= 4 && i <= PinCount(); ++i)
    Pin(i - 1).SetRaw(static_cast<std::uint16_t>(K8D().ReadADchannel(4 * Card + i)));
}

TK8000_AOutPort::TK8000_AOutPort() {
  Name = ByLanguage("Analogausg\xE4nge", "Analogue outputs", "Sorties analogiques");
  AddPins(*this, "DAC ", "DAC", 8, 10.0L, true, 63);
  // The ninth pin is a different converter with its own range: 2.55 over 255 raw steps is 0.01 a
  // step.
  AddPin("DA1", "DA1", 0, 2.55L, true).RawMax = 255;
  SetInputPort(false);
}
void TK8000_AOutPort::MachEsJetzt() {
  for (int i = 0; i < 9 && i < PinCount(); ++i) {
    const std::uint16_t r = Pin(i).GetRaw();
    // Each pin is compared on its own, so one changed value costs one call. The eight DAC pins of
    // card 1 go to channels 9 to 16, while its DA1 pin goes to channel 2 of the other numbering.
    if (r == Last[static_cast<std::size_t>(i)]) continue;
    Last[static_cast<std::size_t>(i)] = r;
    if (i < 8)
      K8D().OutputDACchannel(8 * Card + i + 1, r);
    else
      K8D().OutputDAchannel(Card + 1, r);
  }
}

// The order of the ports matters: TK8000N looks for its card number in port 1, the digital inputs.
// UpdatePorts is left to the derived constructors, whose versions also give the ports their card.
template <class DOut, class DIn, class AIn, class AOut>
void TK8000Base::MakePorts() {
  Name = "Velleman K8000";
  ListedLast = true;
  FreePorts();
  AddPort(std::make_unique<DOut>());
  AddPort(std::make_unique<DIn>());
  AddPort(std::make_unique<AIn>());
  AddPort(std::make_unique<AOut>());
  BaseAddress = 0;
  BuildPinList();
}

int TK8000Base::RequestPortAccess() {
  const std::uint16_t first = PrinterPort();
  // An address of 0 means that no printer port is chosen, so nothing is requested. Otherwise four
  // addresses are asked for, such as 0x378 to 0x37B.
  if (first == 0) return 0;
  return PortAccess().SetPortAccess(first, static_cast<std::uint16_t>(first + 3), true);
}

void TK8000Base::SimStart() {
  ready_ = false;
  UpdatePorts();
  // The port range first: the library drives the printer port from this process, so it may
  // not run before the four addresses are ours (a refusal is reported once by the port access).
  TIOInterface::SimStart();
  const std::uint32_t first = PrinterPort();
  // The sum is formed in 32 bits so that it cannot wrap: 0xFFFE + 3 is 0x10001 and is refused.
  if (first == 0 || first + 3 > 0xFFFF) return;
  for (std::uint32_t p = first; p <= first + 3; ++p)
    if (!PortAccess().Granted(static_cast<std::uint16_t>(p))) return;
  if (!Usable(K8DBinding(), Name)) return;
  K8D().Start_K8000();
  // The port is selected after the library has started and before the first command to the board,
  // which is the configuration below.
  SelectPort();
  K8D().ConfigAllIOasOutput();
  // The interval counts from here, so the first poll comes kPollMs after the start.
  PollStart = TickCount();
  ready_ = true;
}

void TK8000Base::SimStop() {
  TIOInterface::SimStop();
  // ready_ is true only after a complete start, so a start that gave up is not followed by a stop
  // call.
  if (ready_ && K8DBinding().Loaded()) K8D().Stop_K8000();
  ready_ = false;
}

void TK8000Base::MachEsJetzt() {
  if (!ready_ || !K8DBinding().Loaded()) return;
  const std::uint32_t now = TickCount();
  // Both ways round, as the tick count may wrap.
  const std::uint32_t a = now - PollStart, b = PollStart - now;
  if (std::min(a, b) < kPollMs) return;
  PollStart = now;
  TIOInterface::MachEsJetzt();
}

TK8000::TK8000() {
  MakePorts<TK8000_DOutPort, TK8000_DInPort, TK8000_AInPort, TK8000_AOutPort>();
  UpdatePorts();
  HelpContext = 41322;
}

std::uint16_t TK8000::PrinterPort() const {
  switch (BaseAddress & 0x0F) {
    case 0: return 0x378;
    case 1: return 0x278;
    case 2: return 0x3BC;
    // Any other code yields 0, which makes both the port request and the simulation start give up.
    default: return 0;
  }
}

void TK8000::SelectPort() {
  // Translates the stored port code into the library's numbering: code 0 becomes 1, 1 becomes 2
  // and 2 becomes 0. The test below keeps the index inside the table.
  static const std::int32_t code[3] = {1, 2, 0};
  if ((BaseAddress & 0x0F) < 3) K8D().SelectI2CprinterPort(code[BaseAddress & 0x0F]);
}

void TK8000::UpdatePorts() {
  TIOInterface::UpdatePorts();
  for (auto& p : Ports) static_cast<TK8000Port&>(*p).Card = Card();
}

namespace {
std::vector<std::string> CardItems() {
  std::vector<std::string> items;
  for (int c = 0; c < 4; ++c) items.push_back(Translate("Karte") + " #" + N(c));
  return items;
}
}  // namespace

void TK8000::getKonfigData() {
  TIOInterface::getKonfigData();
  if (!KonfigDlg) return;
  PortsToPinEditor(*this);
  // One byte holds both settings, the port in the low four bits and the card in the high four:
  // 0x21 is port code 1 on card 2.
  PendingPort = BaseAddress & 0x0F;
  PendingCard = (BaseAddress >> 4) & 0x0F;
  static const std::vector<std::string> ports = {"LPT 1 ($378)", "LPT 2 ($278)", "LPT 3 ($3BC)"};
  KonfigDlg->Rows().AddComboProp("Port [LPT]", PendingPort, 140, ports);
  KonfigDlg->Rows().AddComboProp(Translate("Karte"), PendingCard, 140, CardItems());
}

void TK8000::setKonfigData() {
  TIOInterface::setKonfigData();
  // Packs the two choices the way getKonfigData unpacks them: card 2 and port code 1 give 2 * 16 +
  // 1 = 0x21.
  BaseAddress = static_cast<std::uint16_t>(std::clamp(PendingCard, 0, 3) * 16 + (std::clamp(PendingPort, 0, 2) & 15));
  UpdatePorts();
}

void TK8000::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteString(section, "Device", HexByte(BaseAddress));
}

void TK8000::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  // Only the low byte carries settings here, so anything above it is dropped. A missing entry
  // gives the first port and card 0.
  BaseAddress = HexToWord(ini.ReadString(section, "Device", "00")) & 0xFF;
  UpdatePorts();
}

TK8000N::TK8000N() {
  MakePorts<TK8000N_DOutPort, TK8000N_DInPort, TK8000N_AInPort, TK8000N_AOutPort>();
  UpdatePorts();
  HelpContext = 41323;
}

std::int32_t TK8000N::Card() const {
  const TIOPort& in = *Ports.at(1);
  // BaseAddress holds a full port address in this variant and has no room for the card, so the
  // number lives in a parameter of the first digital input pin. Without pins the card is 0.
  return in.PinCount() > 0 ? std::clamp(in.Pin(0).Params[9], 0, 3) : 0;
}

void TK8000N::SetCard(std::int32_t card) {
  if (Port(1).PinCount() > 0) Port(1).Pin(0).Params[9] = std::clamp(card, 0, 3);
  // The ports keep their own copy of the card number, which is renewed here.
  UpdatePorts();
}

void TK8000N::SelectPort() { K8D().SetI2CprinterPortAddress(BaseAddress); }

void TK8000N::UpdatePorts() {
  for (auto& p : Ports) static_cast<TK8000Port&>(*p).Card = Card();
  TIOInterface::UpdatePorts();
}

void TK8000N::getKonfigData() {
  TIOInterface::getKonfigData();
  if (!KonfigDlg) return;
  PortsToPinEditor(*this);
  PendingCard = Card();
  KonfigDlg->Rows().AddEditProp(Translate("Adresse") + " [hex]", PendingAddressText, 50, 4);
  KonfigDlg->Rows().AddComboProp(Translate("Karte"), PendingCard, 140, CardItems());
}

void TK8000N::setKonfigData() {
  TIOInterface::setKonfigData();
  BaseAddress = HexToWord(PendingAddressText);
  // Comes after the new address is set, because SetCard ends in UpdatePorts, which then passes on
  // both.
  SetCard(PendingCard);
}

KEL_REGISTER_INTERFACE(TK8055, "Velleman.bib");
KEL_REGISTER_INTERFACE(TK8061, "Velleman.bib");
KEL_REGISTER_INTERFACE(TK8000, "Velleman.bib");
KEL_REGISTER_INTERFACE(TK8000N, "Velleman.bib");
