/*
 * Moves values between the program's pins and a PC16/PC20 card through its device control. One
 * interface object owns the control in a holder, and the ports keep a reference to that holder, so
 * a control made later is seen by ports built earlier. Settings arrive from the dialog or from a
 * project record, stay in the interface and the four digital groups, and are sent to the control
 * at run start. During a run each port fetches the control through Begin() and then transfers
 * channel by channel. Started gates the transfers, so a run without a device number moves nothing.
 */
#include "hardware/controls/BmcPc20.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"

namespace pc20 {
const ctl::TControlClass kPC20{"TPC20", "{E827D883-C8F2-11CF-BC1A-0080489D4CB5}", "PC20.ocx"};

// The list is built on the first call and then shared by reference. Its order is fixed: the index
// is the RangeCode kept in projects and sent to the control, so code 2 means " 2 V".
const std::vector<std::string>& RangeTexts() {
  static const std::vector<std::string> texts{"10 V", " 5 V", " 2 V", " 1 V"};
  return texts;
}
}  // namespace pc20

using ctl::TVariant;

namespace {

// The device row's decimal number; anything else raises the run-time's message.
std::uint16_t DeviceNumberText(const std::string& s) {
  // strtol reports an overflow only through errno and never clears it, so it is zeroed first. The
  // end pointer catches trailing text: "12" gives 12, "12a" stops at the a and raises, and "70000"
  // converts but exceeds 0xFFFF and raises too.
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end != 0 || errno != 0 || v < 0 || v > 0xFFFF)
    throw std::runtime_error(ByLanguage("'" + s + "' ist kein g\xFCltiger Integerwert", "'" + s + "' is not a valid integer value",
                                        "'" + s + "' n'est pas une valeur enti\xE8re valide"));
  return static_cast<std::uint16_t>(v);
}

}  // namespace

// ---- ports --------------------------------------------------------------------------------------

ctl::TControl* TBMC_PC20Port::Begin() {
  // PortRunning is tested again and the control fetched anew after the wait, so a run that ended
  // meanwhile gives nullptr rather than a late transfer. Callers must use the returned pointer and
  // not one they took before.
  ctl::TControl* c = Holder.Control.get();
  if (!c || !PortRunning) return nullptr;
  Wait(0.1);
  return PortRunning ? Holder.Control.get() : nullptr;
}

TBMC_PC20_AInPort::TBMC_PC20_AInPort(TControlHolder& h) : TBMC_PC20Port(h) {
  Name = ByLanguage("Analogeing\xE4nge", "Analogue inputs", "Entr\xE9" "es analogiques");
  FreePins();
  // Channels count from 1 and pins from 0, so channel n belongs to pin n - 1 here and in the
  // transfer.
  for (int n = 1; n <= 16; ++n)
    AddPin(ByLanguage("Analog In", "Analogue In", "Analogique In") + std::to_string(n), "An" + std::to_string(n), 0, 10, false);
  SetInputPort(true);
}

void TBMC_PC20_AInPort::MachEsJetzt() {
  ctl::TControl* c = Begin();
  if (!c) return;
  // The bound on PinCount() keeps the loop inside the pin list should it hold fewer than 16 pins.
  for (int n = 1; n <= 16 && n <= PinCount(); ++n)
    Pin(n - 1).SetValue(c->Get(pc20::kAnalogIn, {TVariant::Smallint(static_cast<std::int16_t>(n))}).AsDouble());
}

TBMC_PC20_AOutPort::TBMC_PC20_AOutPort(TControlHolder& h) : TBMC_PC20Port(h) {
  Name = ByLanguage("Analogausg\xE4nge", "Analogue outputs", "Sorties analogiques");
  FreePins();
  for (int n = 1; n <= 2; ++n)
    AddPin(ByLanguage("Analog Out", "Analogue Out", "Analogique Out") + std::to_string(n), "AO" + std::to_string(n), 0, 10, false);
  SetInputPort(false);
}

void TBMC_PC20_AOutPort::MachEsJetzt() {
  ctl::TControl* c = Begin();
  if (!c) return;
  // Both outputs are written in each pass, with no comparison against the value sent before.
  for (int n = 1; n <= 2 && n <= PinCount(); ++n)
    c->Put(pc20::kAnalogOut, {TVariant::Smallint(static_cast<std::int16_t>(n)), TVariant::Double(static_cast<double>(Pin(n - 1).GetValue()))});
}

// The line numbers follow from first: 9 gives the name range 9..16 and the pins D9 to D16. A group
// begins as an input until the dialog or a record says otherwise.
TBMC_PC20_Digital::TBMC_PC20_Digital(TControlHolder& h, int first) : TBMC_PC20Port(h), First(first) {
  const std::string range = std::to_string(first) + ".." + std::to_string(first + 7);
  Name = ByLanguage("Digital ", "Digital ", "Digitale ") + range;
  FreePins();
  for (int n = first; n < first + 8; ++n)
    AddPin(ByLanguage("Digital ", "Digital ", "Digitale ") + std::to_string(n), "D" + std::to_string(n), 0, 5, false);
  SetInputPort(true);
}

void TBMC_PC20_Digital::MachEsJetzt() {
  ctl::TControl* c = Begin();
  if (!c) return;
  for (int i = 0; i < 8 && i < PinCount(); ++i) {
    const TVariant line = TVariant::Smallint(static_cast<std::int16_t>(First + i));
    if (InputPort)
      Pin(i).SetValue(c->Get(pc20::kLine, {line}).AsInteger() > 0 ? 5.0L : 0.0L);
    else
      c->Put(pc20::kLine, {line, TVariant::Integer(Pin(i).GetDigital() ? 1 : 0)});
  }
}

// ---- the interface ------------------------------------------------------------------------------

TBMC_PC20::TBMC_PC20() {
  // The order of the ports is part of the design: Group(g) casts Port(2 + g) to a digital group
  // without a check, so the two analogue ports must stay first and the four groups must follow in
  // ascending order.
  ListedLast = true;
  FreePorts();
  Name = "BMC-PC20";
  AddPort(std::make_unique<TBMC_PC20_AInPort>(holder_));
  AddPort(std::make_unique<TBMC_PC20_AOutPort>(holder_));
  AddPort(std::make_unique<TBMC_PC20_Digital1bis8>(holder_));
  AddPort(std::make_unique<TBMC_PC20_Digital9bis16>(holder_));
  AddPort(std::make_unique<TBMC_PC20_Digital17bis24>(holder_));
  AddPort(std::make_unique<TBMC_PC20_Digital25bis32>(holder_));
  RangeCode = 0;
  OutputCount = 2;
  BaseAddress = 0;
  HelpContext = 41708;
  UpdatePorts();
  BuildPinList();
}

// A failed creation leaves the holder empty, so the next call tries again.
ctl::TControl* TBMC_PC20::EnsureControl() {
  if (!holder_.Control) holder_.Control = ctl::Create(pc20::kPC20);
  return holder_.Control.get();
}

void TBMC_PC20::UpdatePorts() {
  // The ports reach the control through the shared holder; they keep the device number.
  for (auto& p : Ports) p->BaseAddress = BaseAddress;
}

void TBMC_PC20::getKonfigData() {
  TIOInterface::getKonfigData();
  if (dirTexts_.empty()) dirTexts_ = {Translate("Eingang"), Translate("Ausgang")};
  PendingAddressText = std::to_string(BaseAddress);
  EnsureControl();
  // Filled before the early returns below, because setKonfigData() applies all four choices even
  // when the direction rows were not offered. Without this, stale choices would turn the groups
  // round.
  for (int g = 0; g < 4; ++g) DirChoice[static_cast<std::size_t>(g)] = Group(g).InputPort ? 0 : 1;
  if (!KonfigDlg) return;
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddEditProp(Translate("Ger\xE4t"), PendingAddressText, 50, 4);
  rows.AddCaptionProp(Translate("Spannung"));
  rows.AddComboProp(Translate("Bereich") + " [Jumper]", RangeCode, 130, pc20::RangeTexts());
  // Directions reach the card at run start, so they are not offered while a run is on.
  if (CompiledMode || SimRunning) return;
  rows.AddCaptionProp(Translate("Richtung"));
  static const char* const kRows[4] = {" [01..08]", " [09..16]", " [17..24]", " [25..32]"};
  for (int g = 0; g < 4; ++g)
    rows.AddComboProp(ByLanguage("Digital", "Digital", "Digitale") + kRows[g], DirChoice[static_cast<std::size_t>(g)], 130, dirTexts_);
}

int TBMC_PC20::ShowKonfigDialog() {
  // The warning, then the settings all the same: a project is set up without the device.
  if (!holder_.Control) ShowDriverMissing(Name);
  return TIOInterface::ShowKonfigDialog();
}

void TBMC_PC20::setKonfigData() {
  TIOInterface::setKonfigData();
  // A text that is no number raises here, before the device number, the range or a direction has
  // changed.
  BaseAddress = DeviceNumberText(PendingAddressText);
  if (RangeCode < 0 || RangeCode > 3) RangeCode = 0;
  for (int g = 0; g < 4; ++g) Group(g).SetInputPort(DirChoice[static_cast<std::size_t>(g)] == 0);
  UpdatePorts();
  BuildPinList();
}

void TBMC_PC20::writeToStream(TWriter& w) {
  TIOInterface::writeToStream(w);
  // The range code and then the four directions, in the order readFromStream() takes them; true
  // stands for an input.
  w.Integer(RangeCode);
  for (int g = 0; g < 4; ++g) w.Boolean(Group(g).InputPort);
}

void TBMC_PC20::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  TRecordField field("Range");
  // The code picks one of four jumper texts.
  const std::int32_t range = field.Checked(r.Integer(), 0, 3);
  // The directions are gathered first and applied after the last read, so a record that breaks off
  // in between leaves the range and the groups as they were.
  bool inputs[4];
  for (int g = 0; g < 4; ++g) {
    field.Is("Input port", g + 1);
    inputs[g] = r.Boolean();
  }
  RangeCode = range;
  for (int g = 0; g < 4; ++g) Group(g).SetInputPort(inputs[g]);
  UpdatePorts();
  BuildPinList();
}

// The card's settings go out before the base class starts the run. With number 0 the early return
// also skips the base start, and Started stays false.
void TBMC_PC20::SimStart() {
  // Device number 0: the card stays out of this run.
  if (BaseAddress == 0) return;
  if (ctl::TControl* c = EnsureControl()) {
    c->Put(pc20::kCardId, {TVariant::Integer(BaseAddress)});
    c->Put(pc20::kRange, {TVariant::Integer(RangeCode)});
    // The four direction DISPIDs are consecutive, so group 3 is 6 + 3 = 9. The control takes 0 for
    // input and 1 for output, the reverse of InputPort.
    for (int g = 0; g < 4; ++g) c->Put(pc20::kDir1 + g, {TVariant::Integer(Group(g).InputPort ? 0 : 1)});
  }
  UpdatePorts();
  TIOInterface::SimStart();
  // Set even when the control is missing; the ports then get nullptr from Begin() and do nothing.
  Started = true;
}

void TBMC_PC20::SimStop() {
  // Cleared before the base class stops, so a transfer asked for during the stop is already
  // refused.
  Started = false;
  TIOInterface::SimStop();
}

void TBMC_PC20::MachEsJetzt() {
  if (Started) TIOInterface::MachEsJetzt();
}

KEL_REGISTER_INTERFACE(TBMC_PC20, "bmc.bib");
