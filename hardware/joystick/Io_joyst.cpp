/*
 * Feeds a game controller's axes, buttons and hat into the simulation as input pins. Each port
 * polls the back end for itself: SimStart settles whether the controller counts as absent for the
 * run, and MachEsJetzt limits the polling and hands a good reading to the port's own Show, which
 * spreads it over the pins. The ports use their own BaseAddress, so UpdatePorts follows each
 * change of the number. TGamePad takes over the dialog and settings code of TJoystick and brings
 * its own ports.
 */
#include "hardware/joystick/Io_joyst.h"

#include <algorithm>

#include "core/Props.h"
#include "core/Translator.h"
#include "hardware/HardwareConnections.h"
#include "hardware/Pin_edit.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

namespace {
constexpr std::uint32_t kInterval = 25;

TPin& AxisPin(TIOPort& p, const std::string& description, const std::string& name) {
  TPin& pin = p.AddPin(description, name, -100, 100, true);
  pin.RawMin = 0;
  pin.RawMax = 65535;
  return pin;
}

// Identifier of the joystick number, -1 for none.
int IdOf(int number) { return number > 0 ? number - 1 : -1; }
}  // namespace

void TJoyPortBase::SimStart() {
  TIOPort::SimStart();
  const int id = IdOf(BaseAddress);
  joy::TJoyState s;
  // The order of the tests matters: number 0 gives id -1 and never reaches the back end, and
  // number 3 (id 2) needs at least 3 devices. The state read here is dropped; only the answer
  // counts.
  Absent = id < 0 || joy::Backend().NumDevs() <= id || !joy::Backend().Query(id, s);
  LastReading = TickCount();
}

void TJoyPortBase::MachEsJetzt() {
  if (Absent) return;
  const std::uint32_t now = TickCount();
  // A tick count that went backwards starts the interval anew.
  if (now < LastReading) LastReading = now;
  // After a reading at 1000, a call at 1024 returns and one at 1025 reads. The subtraction is
  // unsigned, so without the reset above a smaller tick count would wrap to a huge difference.
  if (now - LastReading < kInterval) return;
  // Set before the query, so a controller that fails is also asked only once per interval.
  LastReading = now;
  joy::TJoyState s;
  if (!joy::Backend().Query(IdOf(BaseAddress), s)) return;
  Show(s);
}

TJoystickAInPort::TJoystickAInPort() {
  Name = ByLanguage("Joystick-Achsen", "Joystick axes", "Axes joystick");
  Pins.clear();
  AxisPin(*this, ByLanguage("X-Achse", "x-axis", "Axe-x"), "X");
  AxisPin(*this, ByLanguage("Y-Achse", "y-axis", "Axe-y"), "Y");
  AxisPin(*this, ByLanguage("Z-Achse", "z-axis", "Axe-Z"), "Z");
  SetInputPort(true);
}

// The flip works on Val after SetRaw has written it, so the two steps cannot be swapped; a Y of
// -40 becomes 40.
void TJoystickAInPort::Show(const joy::TJoyState& s) {
  for (int i = 0; i < 3 && i < PinCount(); ++i) Pin(i).SetRaw(s.Axes[static_cast<std::size_t>(i)]);
  // The Y axis points up.
  if (PinCount() > 1) Pin(1).Val = -Pin(1).Val;
}

TJoystickDInPort::TJoystickDInPort() {
  Name = ByLanguage("Joystick-Buttons", "Joystick buttons", "Boutons joystick");
  Pins.clear();
  for (int i = 0; i < 4; ++i) AddPin("Button " + std::to_string(i + 1), "B" + std::to_string(i), 0, 5, false);
  SetInputPort(true);
}

void TJoystickDInPort::Show(const joy::TJoyState& s) {
  for (int i = 0; i < 4 && i < PinCount(); ++i) Pin(i).SetDigital((s.Buttons >> i) & 1u);
}

TGamePadAchsenPort::TGamePadAchsenPort() {
  Name = Translate("Achsen");
  Pins.clear();
  // Show fills the pins by index from Axes, so this order decides which axis of the reading each
  // name gets.
  for (const char* n : {"X", "Y", "Z", "U", "V", "R"}) AxisPin(*this, n, n);
  SetInputPort(true);
}

void TGamePadAchsenPort::Show(const joy::TJoyState& s) {
  for (int i = 0; i < 6 && i < PinCount(); ++i) Pin(i).SetRaw(s.Axes[static_cast<std::size_t>(i)]);
  if (PinCount() > 1) Pin(1).Val = -Pin(1).Val;
}

TGamePadSteuerPort::TGamePadSteuerPort() {
  Name = ByLanguage("Steuerkreuz", "Point of view", "Position");
  Pins.clear();
  AddPin(Translate("Links"), "PL", 0, 5, false);
  AddPin(Translate("Rechts"), "PR", 0, 5, false);
  AddPin(Translate("Auf"), "PU", 0, 5, false);
  AddPin(Translate("Ab"), "PD", 0, 5, false);
  AddPin(Translate("Point of view"), "POV", 0, 5, false);
  SetInputPort(true);
}

// Directions come in hundredths of a degree and must match exactly: 4500, up-right, leaves the
// four direction pins low and shows only on POV, as 45.
void TGamePadSteuerPort::Show(const joy::TJoyState& s) {
  if (PinCount() < 5) return;
  Pin(0).SetDigital(s.Pov == 27000);
  Pin(1).SetDigital(s.Pov == 9000);
  Pin(2).SetDigital(s.Pov == 0);
  Pin(3).SetDigital(s.Pov == 18000);
  Pin(4).SetValue(static_cast<Value>(s.Pov) / 100);
}

TGamePadButtonPort::TGamePadButtonPort() {
  Name = Translate("Kn\xF6pfe");
  Pins.clear();
  AddPin(Translate("Kn\xF6pfe"), "BTN", 0, 5, false);
  SetInputPort(true);
}

void TGamePadButtonPort::Show(const joy::TJoyState& s) {
  if (PinCount() > 0) Pin(0).SetValue(static_cast<Value>(s.Buttons));
}

TJoystick::TJoystick() {
  Name = ByLanguage("Joystick-Interface", "Joystick interface", "Interface joystick");
  FreePorts();
  Ports.push_back(std::make_unique<TJoystickAInPort>());
  Ports.push_back(std::make_unique<TJoystickDInPort>());
  OutputCount = 0;
  BaseAddress = 0;
  BuildPinList();
  UpdatePorts();
  HelpContext = 18775;
}

TGamePad::TGamePad() {
  Name = "GamePad";
  // The TJoystick constructor has already filled Ports with its own two, so they go first; it also
  // left BaseAddress at 0.
  FreePorts();
  Ports.push_back(std::make_unique<TGamePadAchsenPort>());
  Ports.push_back(std::make_unique<TGamePadSteuerPort>());
  Ports.push_back(std::make_unique<TGamePadButtonPort>());
  OutputCount = 0;
  BuildPinList();
  UpdatePorts();
  HelpContext = 18776;
}

// Builds two lists that share their index. With ids 0 and 2 present and number 2 stored, the
// numbers 1, 3 become 1, 2, 3, so confirming the dialog while the chosen controller is unplugged
// does not lose the choice.
void TJoystick::MakeChoices() {
  Choices.assign(1, Translate("Kein"));
  ChoiceNumbers.assign(1, 0);
  std::vector<int> numbers;
  for (int id : joy::PresentIds()) numbers.push_back(id + 1);
  if (BaseAddress > 0 && std::find(numbers.begin(), numbers.end(), BaseAddress) == numbers.end()) {
    numbers.push_back(BaseAddress);
    std::sort(numbers.begin(), numbers.end());
  }
  for (int n : numbers) {
    Choices.push_back("Joystick #" + std::to_string(n));
    ChoiceNumbers.push_back(n);
  }
}

void TJoystick::getKonfigData() {
  TIOInterface::getKonfigData();
  MakeChoices();
  const auto at = std::find(ChoiceNumbers.begin(), ChoiceNumbers.end(), static_cast<int>(PendingAddress));
  choiceIndex_ = at == ChoiceNumbers.end() ? 0 : static_cast<std::int32_t>(at - ChoiceNumbers.begin());
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  if (KonfigDlg) KonfigDlg->Rows().AddComboProp("Joystick", choiceIndex_, 130, Choices);
}

void TJoystick::setKonfigData() {
  // The numbers can have gaps: with 0, 1, 3 listed, index 2 means number 3. An index outside the
  // list leaves the pending number alone.
  if (choiceIndex_ >= 0 && choiceIndex_ < static_cast<std::int32_t>(ChoiceNumbers.size()))
    PendingAddress = ChoiceNumbers[static_cast<std::size_t>(choiceIndex_)];
  BaseAddress = static_cast<std::uint16_t>(std::clamp(PendingAddress, 0, 255));
  UpdatePorts();
  TIOInterface::setKonfigData();
}

void TJoystick::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteInteger(section, "Joystick#", BaseAddress);
}

void TJoystick::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  // The clamp comes before the narrowing cast, so a stored 300 gives 255 and -1 gives 0 rather
  // than a wrapped number; a missing key reads as 0.
  BaseAddress = static_cast<std::uint16_t>(std::clamp(ini.ReadInteger(section, "Joystick#", 0), 0, 255));
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TJoystick, "hardware.bib");
KEL_REGISTER_INTERFACE(TGamePad, "hardware.bib");

namespace {
// The connections dialog's joystick row lists the controllers that answer.
const bool kJoystickList = (SetJoystickProvider([] { return joy::PresentIds(); }), true);
}  // namespace
