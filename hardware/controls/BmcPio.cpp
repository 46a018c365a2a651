/*
 * Drives a 24-line digital module as four groups of pins, each an input or an output, through one
 * device control. The Mode byte is the source of the directions: records and the dialog set it,
 * and UpdatePorts() turns its bits into MakeInput() or MakeOutput() on the groups, which also tell
 * the control. In a run the interface refreshes the control at intervals and lets the ports
 * transfer. Ports A and B work alone, while the halves of port C share one byte, so the low half
 * must run before the high half. Output bytes are sent when they differ from LastWritten.
 */
#include "hardware/controls/BmcPio.h"

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"

namespace bmcpio {
const ctl::TControlClass kMeMPIO{"TmeMPIO", "{EF954698-F5A8-11D3-8314-00105A3831C1}", "meMPIO.ocx"};
}  // namespace bmcpio

using ctl::TVariant;

namespace {

// Per group: pin letter, first bit, pin count, the mode bit that makes it an input.
struct GroupRow {
  // The row number is at once the port's index in the interface, its Group and its offset from the
  // first direction DISPID, so rows can't be reordered alone.
  const char* letter;
  int first, count;
  std::uint8_t modeBit;
  const char* suffix;  // after the direction words
};
constexpr GroupRow kGroups[4] = {{"A", 0, 8, 0x10, ""},
                                 {"B", 0, 8, 0x02, ""},
                                 {"C", 0, 4, 0x01, " (Bit 0..3)"},
                                 {"C", 4, 4, 0x08, " (Bit 4..7)"}};

}  // namespace

// ---- ports --------------------------------------------------------------------------------------

TMEMPIOPort::TMEMPIOPort(TControlHolder& h, int group) : Holder(h), Group(group) {
  // Built as an output in name and direction only; the control hears nothing until Direct() runs
  // with a device number set.
  FreePins();
  const GroupRow& g = kGroups[group];
  Name = NameFor(false);
  for (int n = g.first; n < g.first + g.count; ++n)
    AddPin(std::string("Port ") + g.letter + " - Bit " + std::to_string(n), g.letter + std::to_string(n), 0, 5, false);
  SetInputPort(false);
}

std::string TMEMPIOPort::NameFor(bool input) const {
  const GroupRow& g = kGroups[Group];
  const std::string port = std::string("Port ") + g.letter;
  return input ? ByLanguage(port + " als Eingang", port + " as input", port + " en entr\xE9" "e") + g.suffix
               : ByLanguage(port + " als Ausgang", port + " as output", port + " en sortie") + g.suffix;
}

// Live() gives no control while BaseAddress is 0, so the port's number must be set before this
// call if the module is to hear the direction. Name and pin names are renewed either way.
void TMEMPIOPort::Direct(bool input) {
  SetInputPort(input);
  if (ctl::TControl* c = Live()) c->Put(bmcpio::kDirPort1 + Group, {TVariant::Integer(input ? 0 : 1)});
  Name = NameFor(input);
  // The short names stay those of the table (a record may have brought others).
  const GroupRow& g = kGroups[Group];
  // Counting starts at the group's first bit, so the high half of port C gets C4 to C7.
  for (int i = 0; i < PinCount(); ++i) Pin(i).Name = g.letter + std::to_string(g.first + i);
}

void TMEMPIOPort::MakeInput() { Direct(true); }
void TMEMPIOPort::MakeOutput() { Direct(false); }

void TMEMPIOPort::TransferWholePort() {
  ctl::TControl* c = Live();
  if (!c) return;
  // Ports are numbered from 1 at the control: A is 1, B is 2. Port C doesn't come through here,
  // since its two halves would both need number 3.
  const std::int16_t port = static_cast<std::int16_t>(Group + 1);
  if (InputPort) {
    SetPinsFromWord(static_cast<std::uint16_t>(c->Get(bmcpio::kInput, {TVariant::Smallint(port)}).AsInteger()));
    // Following the inputs keeps the comparison meaningful after a change of direction: as an
    // output the port is then written once its pins differ from what was last read.
    LastWritten = PinsToWord();
    return;
  }
  const std::uint16_t v = PinsToWord();
  if (v != LastWritten) c->Put(bmcpio::kOutput, {TVariant::Smallint(port), TVariant::Integer(v)});
  LastWritten = v;
}

// The low half never writes to the control. As an output it leaves its nibble for the high half;
// as an input it leaves LowNibble as it was, so the shared byte keeps those bits steady.
void TMEMPIOPortCL::MachEsJetzt() {
  ctl::TControl* c = Live();
  if (!c) return;
  if (InputPort)
    SetPinsFromWord(static_cast<std::uint16_t>(c->Get(bmcpio::kInput, {TVariant::Smallint(3)}).AsInteger() & 0x0F));
  else
    LowNibble = PinsToWord() & 0x0F;
}

void TMEMPIOPortCH::MachEsJetzt() {
  ctl::TControl* c = Live();
  if (!c) return;
  // Collects the byte for all of port C. With C5 high as an output and a low nibble of 0x03 it
  // becomes 0x20 | 0x03 = 0x23; with the high half as an input its four bits stay 0 and the byte
  // is 0x03.
  std::uint16_t bits = 0;
  if (InputPort) {
    const std::int32_t m = c->Get(bmcpio::kInput, {TVariant::Smallint(3)}).AsInteger();
    for (int i = 0; i < PinCount() && i < 4; ++i) Pin(i).SetValue((m >> (4 + i) & 1) ? 5.0L : 0.0L);
  } else {
    for (int i = 0; i < PinCount() && i < 4; ++i)
      if (Pin(i).GetDigital()) bits |= static_cast<std::uint16_t>(1u << (4 + i));
  }
  // Done for either direction of the high half, because the low half may be an output while this
  // one reads. LowNibble is current only if the low half has already run in this pass.
  bits |= Low.LowNibble;
  if (bits != LastWritten) c->Put(bmcpio::kOutput, {TVariant::Smallint(3), TVariant::Integer(bits)});
  LastWritten = bits;
}

// ---- the interface ------------------------------------------------------------------------------

TBMCMEMPIO::TBMCMEMPIO() {
  ListedLast = true;
  FreePorts();
  Name = "BMC meM-PIO";
  // The directions match the starting mode 0x8A, that is 0x80 with the bits for B (0x02) and C
  // high (0x08) as inputs. The low half of C is added before the high half, which keeps a
  // reference to it and depends on its earlier turn.
  AddPort(std::make_unique<TMEMPIOPortA>(holder_)).MakeOutput();
  AddPort(std::make_unique<TMEMPIOPortB>(holder_)).MakeInput();
  auto& low = AddPort(std::make_unique<TMEMPIOPortCL>(holder_));
  low.MakeOutput();
  AddPort(std::make_unique<TMEMPIOPortCH>(holder_, low)).MakeInput();
  // Eight lines of port A and four of C low are outputs at the start.
  OutputCount = 12;
  BaseAddress = 0;
  Mode = bmcpio::kNewMode;
  HelpContext = 41706;
  UpdatePorts();
  BuildPinList();
}

TBMCUSBPIO::TBMCUSBPIO() {
  Name = "BMC USB-PIO";
  HelpContext = 41707;
}

ctl::TControl* TBMCMEMPIO::EnsureControl() {
  if (holder_.Control) return holder_.Control.get();
  std::unique_ptr<ctl::TControl> c = ctl::Create(bmcpio::kMeMPIO);
  if (!c) return nullptr;
  // The module's own error boxes stay off; a control that refuses this is dropped and raises.
  c->Put(bmcpio::kDisableErrors, {TVariant::WordBool(true)});
  c->Put(bmcpio::kCardId, {TVariant::Integer(0)});
  // Stored only after both settings went through. If one raises, the local pointer destroys the
  // control and the holder stays empty for the next attempt.
  holder_.Control = std::move(c);
  return holder_.Control.get();
}

void TBMCMEMPIO::UpdatePorts() {
  for (int g = 0; g < 4 && g < static_cast<int>(Ports.size()); ++g) {
    TMEMPIOPort& p = Group(g);
    // Set before the direction, since the call below reaches the control only with a nonzero
    // number.
    p.BaseAddress = BaseAddress;
    if (Mode & kGroups[g].modeBit)
      p.MakeInput();
    else
      p.MakeOutput();
  }
}

void TBMCMEMPIO::getKonfigData() {
  TIOInterface::getKonfigData();
  PendingAddressText = HexWord(BaseAddress);
  // Row pointers from an earlier dialog must not survive into this one; DirectionChanged() skips
  // the empty entries.
  dirRows_ = {};
  if (dirTexts_.empty()) dirTexts_ = {Translate("Eingang"), Translate("Ausgang")};
  EnsureControl();
  if (!KonfigDlg) return;
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddEditProp(Translate("Ger\xE4t") + " [hex]", PendingAddressText, 50, 4);
  if (CompiledMode || SimRunning) return;
  rows.AddCaptionProp(Translate("Richtung"));
  static const char* const kRows[4] = {"Port A", "Port B", "Port CL", "Port CH"};
  for (int g = 0; g < 4; ++g) {
    // Left unfilled when the rows are not offered; setKonfigData() tests the same condition before
    // it reads the choices.
    DirChoice[static_cast<std::size_t>(g)] = (Mode & kGroups[g].modeBit) ? 0 : 1;
    TPropRow& row = rows.AddComboProp(kRows[g], DirChoice[static_cast<std::size_t>(g)], 100, dirTexts_);
    row.OnChange = [this](TPropRow&) { DirectionChanged(); };
    dirRows_[static_cast<std::size_t>(g)] = &row;
  }
  DirectionChanged();
}

// Only the ports follow the drop-downs here. Mode is left alone until setKonfigData(), so
// UpdatePorts() can still bring the old directions back.
void TBMCMEMPIO::DirectionChanged() {
  if (CompiledMode || SimRunning) return;
  try {
    for (int g = 0; g < 4; ++g) {
      TPropRow* row = dirRows_[static_cast<std::size_t>(g)];
      if (!row) continue;
      if (row->ItemIndex() != 0)
        Group(g).MakeOutput();
      else
        Group(g).MakeInput();
    }
  } catch (const ctl::TControlError& e) {
    // The choice still shows; the control hears the directions again at run start.
    ui::Ui().MessageBox(Name, e.what(), ui::Buttons::OK, ui::Icon::Error);
  }
  // Handed over again so that the pin editor shows the renamed ports.
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
}

// Without the control the dialog isn't opened at all: the saved settings are restored and mrNone
// returned.
int TBMCMEMPIO::ShowKonfigDialog() {
  if (!holder_.Control) {
    ShowDriverMissing(Name);
    RestoreKonfigData();
    return mrNone;
  }
  const int result = TIOInterface::ShowKonfigDialog();
  // The pointers are of use only while the dialog is open.
  dirRows_ = {};
  return result;
}

void TBMCMEMPIO::setKonfigData() {
  TIOInterface::setKonfigData();
  dirRows_ = {};
  BaseAddress = HexToWord(PendingAddressText);
  if (!CompiledMode && !SimRunning) {
    // Built anew from bit 7 alone, so cleared inputs don't linger. With A and B as inputs and both
    // halves of C as outputs the result is 0x80 | 0x10 | 0x02 = 0x92.
    Mode = 0x80;
    for (int g = 0; g < 4; ++g) {
      const bool input = DirChoice[static_cast<std::size_t>(g)] == 0;
      if (input) Mode |= kGroups[g].modeBit;
    }
  }
  UpdatePorts();
  BuildPinList();
}

void TBMCMEMPIO::writeToStream(TWriter& w) {
  TIOInterface::writeToStream(w);
  w.Integer(Mode);
}

void TBMCMEMPIO::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  TRecordField field("Mode");
  const std::int32_t mode = r.Integer();
  // Only the low byte is the mode; the directions follow from it.
  Mode = static_cast<std::uint8_t>(mode & 0xFF);
  UpdatePorts();
  BuildPinList();
}

// The device number goes out before UpdatePorts() sends the directions, so they reach the chosen
// module. The comparison values are inverted last, after the pins are reset: 0x0005 becomes
// 0xFFFA, which no output byte can match.
void TBMCMEMPIO::SimStart() {
  TIOInterface::SimStart();
  if (ctl::TControl* c = EnsureControl()) c->Put(bmcpio::kCardId, {TVariant::Integer(BaseAddress)});
  UpdatePorts();
  ResetPins();
  // No 8-bit value equals the complement of another: every output group is written once.
  for (int g = 0; g < 4; ++g) Group(g).LastWritten = static_cast<std::uint16_t>(~Group(g).LastWritten);
  LastRefresh = TickCount();
}

void TBMCMEMPIO::MachEsJetzt() {
  ctl::TControl* c = holder_.Control.get();
  if (!c || BaseAddress == 0 || !PortRunning) return;
  const std::uint32_t now = TickCount();
  // The difference is then 0, so the next refresh comes a full interval later instead of at once.
  if (now < LastRefresh) LastRefresh = now;  // the tick count wrapped
  if (now - LastRefresh > 50) {
    c->Call(bmcpio::kRefresh);
    LastRefresh = now;
  }
  // The ports transfer in each pass, also in those without a refresh.
  TIOInterface::MachEsJetzt();
}

KEL_REGISTER_INTERFACE(TBMCMEMPIO, "bmc.bib");
KEL_REGISTER_INTERFACE(TBMCUSBPIO, "bmc.bib");
