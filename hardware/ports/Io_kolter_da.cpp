/*
 * Drives three Kolter cards through direct port I/O: two with analogue outputs and one with
 * counters. Each card class owns port objects, and a port's MachEsJetzt moves data between its
 * pins and the registers relative to its own BaseAddress, doing nothing while that lies below
 * kFirstCardAddress. Card settings go to choice fields in getKonfigData and come back in
 * setKonfigData, which also runs UpdatePorts so that the ports follow a new address. Streamed
 * settings come after the base class's part and have to be read in the order they were written.
 */
#include "hardware/ports/Io_kolter_da.h"

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "platform/UiServices.h"

namespace {
// The cast keeps the sum to 16 bits, the width of an I/O address: base 0xC000 with offset 252
// gives 0xC0FC.
std::uint16_t Reg(const TIOPort& p, int offset) { return static_cast<std::uint16_t>(p.BaseAddress + offset); }
}  // namespace

// ---- PCI-DAC 416/412 ---------------------------------------------------------------------------

TDAC416AOutPort::TDAC416AOutPort() {
  // The limits given here are those SetRange derives from the defaults, range 0 and bipolar, so
  // pins and settings agree from the start.
  for (int n = 1; n <= 4; ++n)
    AddRawPin(*this, "DAC " + std::to_string(n) + " out", "DA" + std::to_string(n), -2.5L, 2.5L, true, 65535);
  SetInputPort(false);
  SetRange();
}

// The pins keep limits of their own, so the dialog code calls this after it changes OutputRange or
// Unipolar. The raw span stays the same whatever the voltage: with range 1 it covers -5..5 V in
// bipolar mode and 0..5 V in unipolar mode.
void TDAC416AOutPort::SetRange() {
  const Value max = OutputRange == 0 ? 2.5L : OutputRange == 1 ? 5.0L : 10.0L;
  for (auto& p : Pins) {
    p->Max = max;
    p->Min = Unipolar ? 0.0L : -max;
    p->RawMin = 0;
    p->RawMax = 65535;
  }
}

void TDAC416AOutPort::MachEsJetzt() {
  if (BaseAddress < kFirstCardAddress) return;
  // The outputs sit four bytes apart, DA1 at offset 0 to DA4 at 12, and take one word each. The
  // PinCount test keeps a port with fewer pins from being indexed past its end.
  for (int i = 0; i < 4 && i < PinCount(); ++i) PortOutWord(Reg(*this, 4 * i), Pin(i).GetRaw());
  PortOutByte(Reg(*this, 56), 0);
}

void TDAC416AOutPort::writeToStream(TWriter& w) {
  TAOutPort::writeToStream(w);
  w.Integer(OutputRange);
  w.Boolean(Unipolar);
}

void TDAC416AOutPort::readFromStream(TReader& r) {
  TAOutPort::readFromStream(r);
  TRecordField port("Port", -1, &Name);
  TRecordField field("Output range");
  // Range first, then mode, as in writeToStream; a swap would misread stored records. The number
  // is cut to a byte.
  OutputRange = static_cast<std::uint8_t>(r.Integer());
  field.Is("Unipolar");
  Unipolar = r.Boolean();
}

TDAC416DigitalOutPort::TDAC416DigitalOutPort() { AddDigitalPins(*this, {"Digital 0 out", "Digital 1 out"}, {"D0", "D1"}); }

void TDAC416DigitalOutPort::MachEsJetzt() {
  if (BaseAddress < kFirstCardAddress) return;
  std::uint8_t v = 0;
  // Pin i becomes bit i: with only D1 on, v is 2.
  for (int i = 0; i < 2 && i < PinCount(); ++i)
    if (Pin(i).GetDigital()) v = static_cast<std::uint8_t>(v | 1u << i);
  PortOutByte(Reg(*this, 60), v);
}

TDAC416::TDAC416() {
  Name = "Kolter PCI-DAC 416/412";
  ListedLast = true;
  AddPort(std::make_unique<TDAC416AOutPort>()).Name =
      ByLanguage("Analogausg\xE4nge", "Analogue outputs", "Sorties analogiques");
  AddPort(std::make_unique<TDAC416DigitalOutPort>()).Name =
      ByLanguage("Digitalausg\xE4nge", "Digital outputs", "Sorties digitales");
  BaseAddress = 0;
  UpdatePorts();
  BuildPinList();
}

void TDAC416::getKonfigData() {
  TIOInterface::getKonfigData();
  ShowPortsInPinEditor();
  AddAddressRow(Translate("Basisadresse"));
  rangeRow_ = modeRow_ = nullptr;
  // The choices are filled before the test for a dialog, so a setKonfigData without one writes
  // back what the port already has. ModeChoice is a list index with unipolar first, hence 0 for
  // true.
  RangeChoice = Outputs().OutputRange;
  ModeChoice = Outputs().Unipolar ? 0 : 1;
  if (!KonfigDlg) return;
  static const std::vector<std::string> ranges = {"2,5 Volt", "5 Volt", "10 Volt"};
  rangeRow_ = &KonfigDlg->Rows().AddComboProp(Translate("Bereich"), RangeChoice, 100, ranges);
  modeRow_ = &KonfigDlg->Rows().AddComboProp(Translate("Modus"), ModeChoice, 100, {Translate("Unipolar"), Translate("Bipolar")});
  // Both rows call back into this object, which therefore has to outlive them.
  rangeRow_->OnChange = [this](TPropRow&) { RangeChanged(); };
  modeRow_->OnChange = [this](TPropRow&) { RangeChanged(); };
}

// Writes straight to the port, ahead of setKonfigData, so that the pin editor can show the new
// limits. A range index of -1, nothing selected, leaves the range as it was.
void TDAC416::RangeChanged() {
  if (rangeRow_ && rangeRow_->ItemIndex() >= 0) Outputs().OutputRange = static_cast<std::uint8_t>(rangeRow_->ItemIndex());
  if (modeRow_) Outputs().Unipolar = modeRow_->ItemIndex() == 0;
  Outputs().SetRange();
  ShowPortsInPinEditor();
}

// Takes the settings from the choice fields and not from the rows, whose pointers are dropped
// first. SetRange comes before BuildPinList, so the limits are current when the list is made.
void TDAC416::setKonfigData() {
  rangeRow_ = modeRow_ = nullptr;
  TakePendingAddress();
  if (RangeChoice >= 0) Outputs().OutputRange = static_cast<std::uint8_t>(RangeChoice);
  Outputs().Unipolar = ModeChoice == 0;
  Outputs().SetRange();
  BuildPinList();
  UpdatePorts();
  TIOInterface::setKonfigData();
}

// The row pointers are cleared so that a later RangeChanged finds null and cannot touch rows of a
// closed dialog.
void TDAC416::RestoreKonfigData() {
  rangeRow_ = modeRow_ = nullptr;
  TIOInterface::RestoreKonfigData();
}

// ---- DAC-4 -------------------------------------------------------------------------------------

TDAC4AOutPort::TDAC4AOutPort() {
  const std::string d = ByLanguage("Kanal ", "Channel ", "Canal ");
  // Raw 0..4095 spans 20 V here, so one step is about 4.9 mV.
  for (int n = 1; n <= 4; ++n) AddRawPin(*this, d + std::to_string(n), "K" + std::to_string(n), -10, 10, false, 4095);
  SetInputPort(false);
}

void TDAC4AOutPort::MachEsJetzt() {
  if (BaseAddress < kFirstCardAddress) return;
  // These registers are two bytes apart, offsets 0 to 6. The words have to be out before the read
  // that follows, or the card would latch old values.
  for (int i = 0; i < 4 && i < PinCount(); ++i) PortOutWord(Reg(*this, 2 * i), Pin(i).GetRaw());
  (void)PortInByte(BaseAddress);  // the card latches the four words with this read
}

TDAC4::TDAC4() {
  Name = "Kolter DAC4";
  ListedLast = true;
  AddPort(std::make_unique<TDAC4AOutPort>()).Name =
      ByLanguage("DAC4 Analogausg\xE4nge", "DAC4 Analogue outputs", "Sorties analogiques DAC4");
  BaseAddress = 0x0300;
  UpdatePorts();
  BuildPinList();
}

void TDAC4::SimStart() {
  TDirectPortInterface::SimStart();
  TIOInterface::ResetPins();  // the card gets 0 V on every output in the first step
}

int TDAC4::ShowKonfigDialog() {
  const std::string text =
      ByLanguage("4 Analogausg\xE4nge\rAusgangsspannung: -10V..+10V\rAufl\xF6sung: 12 Bit\rBasisadresse:   $300 (fest)",
                 "4 Anlogue outputs\rOutput range: -10V..+10V\rResolution: 12 Bit\rPort address:   $300 (fixed)",
                 "4 sorties analogiques\rPlage sortie: -10V..+10V\rR\xE9solution: 12 Bits\rAdresse port:   $300 (fixed)");
  ui::Ui().MessageBox("Kolter DAC-4", text, ui::Buttons::OK, ui::Icon::Information);
  return mrOK;
}

// No pending address is taken, since the dialog only shows a message; UpdatePorts applies the
// address the card already has.
void TDAC4::setKonfigData() {
  UpdatePorts();
  TIOInterface::setKonfigData();
}

// ---- PCI-Counter -------------------------------------------------------------------------------

TCounter1CounterPort::TCounter1CounterPort() {
  AddDigitalPins(*this, Numbered(ByLanguage("Z\xE4hler ", "Counter ", "Compteur "), 1, 3), Numbered("Z", 1, 3));
  SetInputPort(true);
}

// Each counter has a block of 32 bytes: the latch read at its start, three count bytes at +4, +8
// and +12, lowest first, and a sign at +16. The latch read must come first, so that the three
// bytes belong to one count even while the counter runs on.
void TCounter1CounterPort::MachEsJetzt() {
  if (BaseAddress < kFirstCardAddress) return;
  for (int k = 0; k < 3 && k < PinCount(); ++k) {
    const int b = 32 * k;
    (void)PortInByte(Reg(*this, b));  // latches counter k
    const std::uint8_t b0 = PortInByte(Reg(*this, b + 4));
    const std::uint8_t b1 = PortInByte(Reg(*this, b + 8));
    const std::uint8_t b2 = PortInByte(Reg(*this, b + 12));
    // Three bytes make at most 16777215, so the value fits and is not negative yet. Bytes 0x10,
    // 0x27, 0x00 give 10000; a nonzero sign byte then turns the pin to -10000.
    const std::int32_t count = b0 | b1 << 8 | b2 << 16;
    Pin(k).SetValue(count);
    if (PortInByte(Reg(*this, b + 16)) != 0) Pin(k).SetValue(-Pin(k).Val);
  }
}

TCounter1DigitalPort::TCounter1DigitalPort() {
  AddDigitalPins(*this, Numbered("Out ", 1, 3), Numbered("DIO", 1, 3));
  SetInputPort(false);
}

void TCounter1DigitalPort::MachEsJetzt() {
  if (BaseAddress < kFirstCardAddress) return;
  PortOutByte(Reg(*this, 252), static_cast<std::uint8_t>(PinsToWord() & 0xFF));
}

TCounter1::TCounter1() {
  Name = "Kolter PCI-COUNTER";
  ListedLast = true;
  AddPort(std::make_unique<TCounter1CounterPort>()).Name =
      ByLanguage("Z\xE4hlereing\xE4nge", "Counter inputs", "Entr\xE9" "es compteur");
  AddPort(std::make_unique<TCounter1DigitalPort>()).Name =
      ByLanguage("Digitalausg\xE4nge", "Digital outputs", "Sorties digitales");
  BaseAddress = 0xC000;
  Oscillator = 2;
  UpdatePorts();
  BuildPinList();
}

// The card is written only when it has an address and its ports are ready; the pins are reset
// either way. The code sent is one above the list index, so 20 MHz, index 2, goes out as 3. Then 0
// is written to the first register of each counter, at offsets 0, 32 and 64.
void TCounter1::ResetPins() {
  if (BaseAddress >= kFirstCardAddress && PortsReady()) {
    PortOutByte(static_cast<std::uint16_t>(BaseAddress + 248), static_cast<std::uint8_t>(Oscillator + 1));
    for (int k = 0; k < 3; ++k) PortOutByte(static_cast<std::uint16_t>(BaseAddress + 32 * k), 0);
  }
  TIOInterface::ResetPins();
}

// setKonfigData only stores a changed oscillator; the reset made here sends it to the card at the
// start of the run.
void TCounter1::SimStart() {
  TDirectPortInterface::SimStart();
  ResetPins();
}

void TCounter1::getKonfigData() {
  TIOInterface::getKonfigData();
  ShowPortsInPinEditor();
  AddAddressRow(Translate("Basisadresse"));
  OscillatorChoice = Oscillator;
  static const std::vector<std::string> items = {"Ext. via [21]", "4 MHz (Option)", "20MHz"};
  if (KonfigDlg) KonfigDlg->Rows().AddComboProp(Translate("Oszillator"), OscillatorChoice, 100, items);
}

void TCounter1::setKonfigData() {
  TakePendingAddress();
  // A negative choice, nothing selected, keeps the former oscillator.
  if (OscillatorChoice >= 0) Oscillator = static_cast<std::uint8_t>(OscillatorChoice);
  UpdatePorts();
  TIOInterface::setKonfigData();
}

void TCounter1::writeToStream(TWriter& w) {
  TIOInterface::writeToStream(w);
  w.Integer(Oscillator);
}

void TCounter1::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  TRecordField field("Oscillator");
  Oscillator = static_cast<std::uint8_t>(r.Integer());
}

KEL_REGISTER_INTERFACE(TDAC416, "kolter.bib");
KEL_REGISTER_INTERFACE(TDAC4, "kolter.bib");
KEL_REGISTER_INTERFACE(TCounter1, "kolter.bib");
