/*
 * Drives the BMC measuring modules through their device controls. An interface object owns the
 * control in holder_, and the ports it adds refer to that holder and do nothing while it is empty.
 * EnsureControl creates the control for the settings dialog or the run start, SimStart gives it
 * the module number, and MachEsJetzt refreshes it at intervals before passing the step to the base
 * class. The output ports here remember what they last wrote and write again only on a change.
 */
#include "hardware/controls/BmcMem.h"

#include <cmath>

#include "core/Props.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "platform/Clock.h"

namespace bmc {
const ctl::TControlClass kMeMADDA{"TmeMADDA", "{5653F80C-009B-11D4-831F-00105A3831C1}", "meMADDA.ocx"};
const ctl::TControlClass kMeMADfo{"TmeMADfo", "{119E24F6-A019-11D4-83B3-00105A3831C1}", "meMADfo.ocx"};
}  // namespace bmc

using ctl::TVariant;

namespace {

// Channels count from 1 and pins from 0, so AI1 is Pin(0) and AI16 is Pin(15); the reading loop
// relies on this order.
void AddAnalogInputs(TIOPort& p) {
  for (int n = 1; n <= 16; ++n)
    p.AddPin(ByLanguage("Analog IN", "Analogue IN", "Analogue IN") + std::to_string(n), "AI" + std::to_string(n), -5, 5, false);
}

}  // namespace

// ---- ports --------------------------------------------------------------------------------------

TBMCMEMADDA_AIN::TBMCMEMADDA_AIN(TControlHolder& h) : Holder(h) {
  // The French literal is split because a hex escape takes in every hex digit that follows, and
  // the e would become part of the character code.
  Name = ByLanguage("Analogeing\xE4nge", "Analogue inputs", "Entr\xE9" "es analogiques");
  FreePins();
  AddAnalogInputs(*this);
  SetInputPort(true);
}

void TBMCMEMADDA_AIN::MachEsJetzt() {
  ctl::TControl* c = Holder.Control.get();
  if (!c) return;
  for (int i = 1; i <= 16 && i <= PinCount(); ++i) Pin(i - 1).SetValue(c->Get(bmc::kAnalogIn, {TVariant::Integer(i)}).AsSingle());
}

TBMCMEMADDA_AOUT::TBMCMEMADDA_AOUT(TControlHolder& h) : Holder(h) {
  Name = ByLanguage("Analogausg\xE4nge", "Analogue outputs", "Sorties analogiques");
  FreePins();
  AddPin(ByLanguage("Analog OUT1", "Analogue OUT1", "Analogique OUT1"), "AO1", -5, 5, false);
  SetInputPort(false);
}

void TBMCMEMADDA_AOUT::SimStart() {
  TAOutPort::SimStart();
  LastValue = -99;  // no pin gives it: the first step writes
}

// The value is limited before it is compared, so changes beyond the range cause no write: 7 and
// then 8 both become 5, and only the first is put. A NaN left as it is would never equal LastValue
// and would be written on each step. LastValue is set after the Put, so a write that throws is
// tried again.
void TBMCMEMADDA_AOUT::MachEsJetzt() {
  ctl::TControl* c = Holder.Control.get();
  if (!c || PinCount() < 1) return;
  Value v = Pin(0).GetValue();
  if (v > 5) v = 5;
  if (!(v >= -5)) v = -5;  // also NaN
  if (v == LastValue) return;
  c->Put(bmc::kAnalogOut, {TVariant::Integer(1), TVariant::Single(static_cast<float>(v))});
  LastValue = v;
}

TBMCMEMADDA_DIN::TBMCMEMADDA_DIN(TControlHolder& h) : Holder(h) {
  Name = ByLanguage("Digitaleing\xE4nge", "Digital inputs", "Entr\xE9" "es digitales");
  FreePins();
  for (int n = 1; n <= 4; ++n) AddPin("DIn " + std::to_string(n), "DI" + std::to_string(n), 0, 5, false);
  SetInputPort(true);
}

void TBMCMEMADDA_DIN::MachEsJetzt() {
  ctl::TControl* c = Holder.Control.get();
  if (!c) return;
  const std::int32_t mask = c->Get(bmc::kDigitalIn, {TVariant::Smallint(1)}).AsInteger();
  SetPinsFromWord(static_cast<std::uint16_t>(mask & 0xFF));
}

TBMCMEMADDA_DOUT::TBMCMEMADDA_DOUT(TControlHolder& h) : Holder(h) {
  Name = ByLanguage("Digitalausg\xE4nge", "Digital outputs", "Sorties digitales");
  FreePins();
  for (int n = 1; n <= 4; ++n) AddPin("DOut " + std::to_string(n), "DO" + std::to_string(n), 0, 5, false);
  SetInputPort(false);
}

// The start mark 0xFFFF works only while the port has fewer than sixteen pins: four outputs give
// at most 0x000F, the eight relays of the derived port 0x00FF.
void TBMCMEMADDA_DOUT::SimStart() {
  TDOutPort::SimStart();
  LastMask = 0xFFFF;  // no pin pattern gives it: the first step writes
}

void TBMCMEMADDA_DOUT::MachEsJetzt() {
  ctl::TControl* c = Holder.Control.get();
  if (!c) return;
  const std::uint16_t mask = PinsToWord();
  if (mask == LastMask) return;
  c->Put(bmc::kDigitalOut, {TVariant::Smallint(2), TVariant::Integer(mask)});
  LastMask = mask;
}

TBMCMEMADFO_Relais::TBMCMEMADFO_Relais(TControlHolder& h) : TBMCMEMADDA_DOUT(h) {
  Name = ByLanguage("Relais", "Relays", "Relais");
  // The base constructor has already added its four outputs; without this the relays would follow
  // them instead of starting at the first pin. The inherited step then writes the relay pins.
  FreePins();
  for (int n = 1; n <= 8; ++n) AddPin(ByLanguage("Relais ", "Relay ", "Relais ") + std::to_string(n), "R" + std::to_string(n), 0, 5, false);
  SetInputPort(false);
}

TBMCMEMADFO_Opto::TBMCMEMADFO_Opto(TControlHolder& h) : Holder(h) {
  Name = ByLanguage("Optoeing\xE4nge", "Opto inputs", "Entr\xE9" "es opto");
  FreePins();
  for (int n = 1; n <= 8; ++n) AddPin("Opto IN" + std::to_string(n), "D" + std::to_string(n), 0, 5, false);
  SetInputPort(true);
}

void TBMCMEMADFO_Opto::MachEsJetzt() {
  ctl::TControl* c = Holder.Control.get();
  if (!c) return;
  // The whole mask: bits above the eight inputs have no pin.
  SetPinsFromLong(static_cast<std::uint32_t>(c->Get(bmc::kDigitalIn, {TVariant::Smallint(1)}).AsInteger()));
}

// ---- the interfaces -----------------------------------------------------------------------------

TBmcMemInterface::TBmcMemInterface(const ctl::TControlClass& cls) : cls_(cls) {
  ListedLast = true;
  FreePorts();
}

// The new control stays in a local pointer until both settings are accepted, so the ports do not
// see it half set up, and an error leaves holder_ empty for the next try. Null means that no
// control could be created.
ctl::TControl* TBmcMemInterface::EnsureControl() {
  if (holder_.Control) return holder_.Control.get();
  std::unique_ptr<ctl::TControl> c = ctl::Create(cls_);
  if (!c) return nullptr;
  // The module's own error boxes stay off; the number of the configured module is set at run
  // start. A control that refuses these is dropped and raises its error (reported per device).
  c->Put(bmc::kDisableErrors, {TVariant::WordBool(true)});
  c->Put(bmc::kCardId, {TVariant::Integer(0)});
  holder_.Control = std::move(c);
  return holder_.Control.get();
}

void TBmcMemInterface::getKonfigData() {
  TIOInterface::getKonfigData();
  PendingAddressText = HexWord(BaseAddress);
  EnsureControl();
  if (!KonfigDlg) return;
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  KonfigDlg->Rows().AddEditProp(Translate("Ger\xE4t") + " [hex]", PendingAddressText, 50, 4);
}

void TBmcMemInterface::setKonfigData() {
  TIOInterface::setKonfigData();
  BaseAddress = HexToWord(PendingAddressText);
  BuildPinList();
}

// Only checks for the control that getKonfigData tried to create, so that call has to come first.
int TBmcMemInterface::ShowKonfigDialog() {
  if (!holder_.Control) {
    ShowDriverMissing(Name);
    RestoreKonfigData();
    return 0;
  }
  return TIOInterface::ShowKonfigDialog();
}

void TBmcMemInterface::SimStart() {
  TIOInterface::SimStart();
  // EnsureControl sets a new control to number 0, so the configured number has to be put after it,
  // at each run start.
  if (ctl::TControl* c = EnsureControl()) c->Put(bmc::kCardId, {TVariant::Integer(BaseAddress)});
  ResetPins();
  LastRefresh = TickCount();
}

// The refresh comes before the base class's step, so what the ports do follows it. With
// LastRefresh at 1000, a step at 1050 does not refresh and one at 1051 does. After a wrap the
// interval starts again from the present tick.
void TBmcMemInterface::MachEsJetzt() {
  ctl::TControl* c = holder_.Control.get();
  if (!c || !PortRunning) return;
  const std::uint32_t now = TickCount();
  if (now < LastRefresh) LastRefresh = now;  // the tick count wrapped
  if (now - LastRefresh > 50) {
    c->Call(bmc::kRefresh);
    LastRefresh = now;
  }
  TIOInterface::MachEsJetzt();
}

void TBmcMemInterface::readFromStream(TReader& r) { TIOInterface::readFromStream(r); }

TBMCMEMADDA::TBMCMEMADDA() : TBmcMemInterface(bmc::kMeMADDA) {
  // A virtual call in a constructor does not reach an override in a class derived from this one,
  // so a derived class with its own BiboName has to set Name again itself.
  Name = BiboName();
  AddPort(std::make_unique<TBMCMEMADDA_AIN>(holder_));
  AddPort(std::make_unique<TBMCMEMADDA_AOUT>(holder_));
  AddPort(std::make_unique<TBMCMEMADDA_DIN>(holder_));
  AddPort(std::make_unique<TBMCMEMADDA_DOUT>(holder_));
  // One analogue and four digital outputs, the pins of the two output ports added above.
  OutputCount = 5;
  BaseAddress = 0;
  HelpContext = 41700;
  BuildPinList();
}

TBMC_USB_AD12::TBMC_USB_AD12() {
  Name = BiboName();
  HelpContext = 41701;
}

// The ports take the holder and not the control, because no control exists yet: it is created
// later, by EnsureControl. BuildPinList comes last, when the ports and their pins are in place.
TBMCMEMADFO::TBMCMEMADFO() : TBmcMemInterface(bmc::kMeMADfo) {
  Name = "BMC meM-ADfo";
  AddPort(std::make_unique<TBMCMEMADFO_Relais>(holder_));
  AddPort(std::make_unique<TBMCMEMADFO_Opto>(holder_));
  AddPort(std::make_unique<TBMCMEMADFO_AIN>(holder_));
  AddPort(std::make_unique<TBMCMEMADFO_AOUT>(holder_));
  OutputCount = 9;
  BaseAddress = 0;
  HelpContext = 41702;
  BuildPinList();
}

KEL_REGISTER_INTERFACE(TBMCMEMADDA, "bmc.bib");
KEL_REGISTER_INTERFACE(TBMC_USB_AD12, "bmc.bib");
KEL_REGISTER_INTERFACE(TBMCMEMADFO, "bmc.bib");
