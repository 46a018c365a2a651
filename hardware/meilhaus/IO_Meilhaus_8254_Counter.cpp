/*
 * Lets a circuit load and read one 8254 counter on a Meilhaus card. The interface holds the card
 * family, counter, mode and clock source, which come from the dialog or the stream, and
 * UpdatePorts copies what the ports need into them. In each step the load port watches its load
 * pin and writes the start value on a falling edge, while the count port reads the counter into
 * its pin. Both reach the card through the function table chosen by the family, and do nothing
 * while that library is not loaded.
 */
#include "hardware/meilhaus/IO_Meilhaus_8254_Counter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "hardware/meilhaus/IO_Meilhaus_Digital.h"
#include "hardware/meilhaus/MeilhausApi.h"

namespace {
std::string N(int i) { return std::to_string(i); }
// Bounds the dialog list, the dialog's result and the stream check alike, so the valid counters
// are 0 to 29 everywhere.
constexpr int kCounters = 30;
}  // namespace

TME8254LadeRegister::TME8254LadeRegister() {
  Name = ByLanguage("Laderegister", "Load register", "Load register");
  AddPin(ByLanguage("Startwert", "Initial value", "Initial value"), "I", 0, 0, false);
  AddPin(ByLanguage("Laden", "Load", "Load"), "|LD", 0, 5, false);
  SetInputPort(false);
}

// Family 1 takes the mode as an offset from a base code, so mode 3 becomes 0x50104; the other
// families take 3 as it is.
std::int32_t TME8254LadeRegister::ModeCode() const { return Family == 1 ? 0x50101 + Mode : Mode; }

void TME8254LadeRegister::MachEsJetzt() {
  if (!PortRunning || !Me8254Binding(Family).Loaded() || PinCount() < 2) return;
  const bool l = Pin(1).GetDigital();
  // Only a change of level goes on, and only the change to low loads. PreviousLoad begins false,
  // so a pin that is low from the start loads nothing until it has been high once.
  if (l == PreviousLoad) return;
  if (!l) {
    // The clamp comes before the conversion to 16 bits, so 70000 loads 65535 and -5 loads 0
    // instead of wrapping round.
    const auto value = static_cast<std::uint16_t>(Pin(0).DeviceInt(std::clamp(Pin(0).GetValue(), 0.0L, 65535.0L), 0, 65535));
    Me8254(Family).CntWrite(BaseAddress, Counter, ModeCode(), value);
  }
  PreviousLoad = l;
}

TME8254CounterRegister::TME8254CounterRegister() {
  // The escape \xE4 is the one-byte a-umlaut. It ends at the "h" only because that is no hex
  // digit; a letter from a to f there would be drawn into it.
  Name = ByLanguage("Z\xE4hler", "Counter", "Compteur");
  AddPin(ByLanguage("Z\xE4hlerstand", "Count", "Count"), "Z", 0, 0, false);
  SetInputPort(true);
}

void TME8254CounterRegister::MachEsJetzt() {
  if (!PortRunning || !Me8254Binding(Family).Loaded() || PinCount() < 1) return;
  MeInt count = 0;
  Me8254(Family).CntRead(BaseAddress, Counter, &count);
  Pin(0).SetValue(count);
  Wait(10);
}

TME8254::TME8254() {
  Name = ByLanguage("Meilhaus 8254-Z\xE4hler", "Meilhaus 8254 counter", "Meilhaus 8254 counter");
  FreePorts();
  // The interface's port list owns both ports; Load and Count only point into it.
  Load = &AddPort(std::make_unique<TME8254LadeRegister>());
  Count = &AddPort(std::make_unique<TME8254CounterRegister>());
  BuildPinList();
  BaseAddress = 0;
  UpdatePorts();
  HelpContext = 36027;
}

std::string TME8254::BiboName() const {
  return "Meilhaus\r" + ByLanguage("8254-Z\xE4hler", "8254 counter", "Compteur 8254");
}

bool TME8254::DriverLoaded() { return EnsureVendorLibrary(Me8254Binding(Family).Check(), Name); }

void TME8254::getKonfigData() {
  TIOInterface::getKonfigData();
  if (!KonfigDlg) return;
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  std::vector<std::string> counters, modes;
  for (int n = 0; n < kCounters; ++n) counters.push_back(Translate("Z\xE4hler") + " " + N(n));
  for (int n = 0; n <= 5; ++n) modes.push_back(Translate("Modus") + " " + N(n));
  TypeRow = Family;
  CardRow = std::clamp<int>(BaseAddress, 0, 31);
  CounterRow = Counter;
  ModeRow = Mode;
  SourceRow = Source;
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddComboProp(Translate("Typ"), TypeRow, 135, {"ME-1400", "ME-4600", "ME-8100"});
  rows.AddComboProp(Translate("Karte"), CardRow, 135, MeilhausCardList());
  rows.AddComboProp(Translate("Z\xE4hler"), CounterRow, 135, counters);
  rows.AddComboProp(Translate("Modus"), ModeRow, 135, modes);
  rows.AddComboProp("Source", SourceRow, 135, {"SUB D", "1 MHZ", "10 MHZ", "PREVIOUS"});
}

void TME8254::setKonfigData() {
  BaseAddress = static_cast<std::uint16_t>(std::clamp(CardRow, 0, 31));
  Family = static_cast<std::uint8_t>(std::clamp(TypeRow, 0, 2));
  Counter = std::clamp(CounterRow, 0, kCounters - 1);
  Mode = static_cast<std::uint8_t>(std::clamp(ModeRow, 0, 5));
  Source = static_cast<std::uint8_t>(std::clamp(SourceRow, 0, 3));
  TIOInterface::setKonfigData();
  BuildPinList();
  UpdatePorts();
}

void TME8254::UpdatePorts() {
  TIOInterface::UpdatePorts();
  // Either pointer is null until the constructor has added its port.
  for (TME8254Port* p : {static_cast<TME8254Port*>(Load), static_cast<TME8254Port*>(Count)}) {
    if (!p) continue;
    p->Family = Family;
    p->Counter = Counter;
    p->Mode = Mode;
  }
}

void TME8254::SimStart() {
  TIOInterface::SimStart();
  UpdatePorts();
  // Only family 0 is given a clock source, and the function pointer is tested because the table
  // may lack that entry.
  if (DriverLoaded() && Family == 0 && Me8254(0).CntInitSrc) Me8254(0).CntInitSrc(BaseAddress, Counter, Source);
}

void TME8254::writeToStream(TWriter& w) {
  TIOInterface::writeToStream(w);
  w.Integer(Family);
  w.Integer(Counter);
  w.Integer(Mode);
  w.Integer(Source);
}

void TME8254::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  TRecordField field("Card family");
  const std::int32_t family = field.Checked(r.Integer(), 0, 2);
  field.Is("Counter");
  const std::int32_t counter = field.Checked(r.Integer(), 0, kCounters - 1);
  field.Is("Mode");
  const std::int32_t mode = field.Checked(r.Integer(), 0, 5);
  field.Is("Clock source");
  const std::int32_t source = field.Checked(r.Integer(), 0, 3);
  // Assigned only after all four values are read and checked, in the order writeToStream wrote
  // them.
  Family = static_cast<std::uint8_t>(family);
  Counter = counter;
  Mode = static_cast<std::uint8_t>(mode);
  Source = static_cast<std::uint8_t>(source);
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TME8254, "meilhaus.bib");
