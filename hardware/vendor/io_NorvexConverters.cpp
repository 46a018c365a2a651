/*
 * Reads the QB704 module's A/D converter by a scan, as voltages or as PT100 temperatures, and
 * drives its D/A converter from two pins. For input, Due limits the rate, Step calls Convert,
 * stores counts in Raw and moves Current and Next, and MachEsJetzt turns those counts into pin
 * values. A result belongs to the channel addressed one conversion earlier, so the scan state has
 * to survive between cycles. For output, DacBitStream packs both raw values into one byte stream,
 * sent only after a change. AfterOpen sets up the module before the first cycle.
 */
#include "hardware/vendor/io_NorvexConverters.h"

#include <algorithm>
#include <cmath>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Pin_edit.h"
#include "platform/Clock.h"

namespace {

constexpr std::uint8_t kSingleCodes[8] = {0x80, 0xC0, 0x90, 0xD0, 0xA0, 0xE0, 0xB0, 0xF0};
constexpr std::uint8_t kDiffCodes[4] = {0x00, 0x10, 0x20, 0x30};
constexpr int kDisabled = 8, kShunt = 5;  // TPin::Params slots

// The per-pin settings of the converters: disable a channel; a PT100's shunt resistance.
void EditConverterPin(TPinEdit& editor, bool pt100) {
  TPin* pin = editor.CurrentPin;
  if (!pin) return;
  auto dlg = NewOptionsDialog();
  dlg->SetCaption(pin->Description);
  dlg->ShowPinButton(false);
  bool disabled = pin->Params[kDisabled] != 0;
  std::int32_t shunt = pin->Params[kShunt];
  dlg->Rows().AddCheckProp(Translate("Kanal deaktivieren"), disabled);
  if (pt100) dlg->Rows().AddSpinProp("R shunt [OHM]", shunt, 60, 1000, 10);
  // The rows edit local copies, so leaving without OK keeps the pin's settings.
  if (dlg->ShowModal() != mrOK) return;
  pin->Params[kDisabled] = disabled ? 1 : 0;
  if (pt100) pin->Params[kShunt] = std::clamp(shunt, 10, 1000);
}

}  // namespace

// ---- scan ---------------------------------------------------------------------------------------

std::int32_t TNorvexConverterPort::Convert(int ch) {
  const QB704StreamI2CFn fn = QB704().StreamI2C;
  if (!fn || ch < 0 || ch > 11) return 0;
  // Channels 8 to 11 are the differential pairs 0 to 3. Channel 9 with Polarity 0x40 and RangeBit
  // 0x08 sends 0x10 + 0x40 + 0x08 = 0x58.
  const std::uint8_t code = ch < 8 ? kSingleCodes[ch] : static_cast<std::uint8_t>(kDiffCodes[ch - 8] + Polarity[static_cast<std::size_t>(ch - 8)]);
  const std::uint8_t cmd[2] = {0x10, static_cast<std::uint8_t>(RangeBit[static_cast<std::size_t>(ch)] + code)};
  std::uint8_t result[2] = {0, 0};
  fn(BaseAddress, 2, cmd, 2, result);
  // The 12 bits sit at the top of the two bytes: 0x7F, 0xF0 gives 0x7FF0 >> 4 = 2047.
  return ((result[0] << 8) | result[1]) >> 4;
}

// Range bit 0x08 gives plain counts up to 4095, range bit 0 signed ones. Switching up above 1500
// and down below 500 leaves a gap, so a count of 1000 keeps either range. When no usable channel
// is left before the end, the step only wraps Next to 0.
void TNorvexConverterPort::Step() {
  bool found = false;
  int index = 0;
  while (Next < 12) {
    index = Next++;
    if (Usable(index)) {
      found = true;
      break;
    }
  }
  if (found) {
    std::int32_t c = Convert(index);
    const int cur = std::clamp(Current, 0, 11);
    const auto k = static_cast<std::size_t>(cur);
    if (!Usable(cur)) c = 0;
    // If the scan came back to the same channel, it was just addressed with its old range;
    // addressing it again makes the next result match the new RangeBit.
    auto again = [&] {
      if (index == cur) Convert(index);
    };
    auto signRule = [&] {
      // Bit 11 marks a negative count: 0x800 becomes -2047 and 0xFFF becomes 0.
      if (c & 0x800) c = (c & 0x7FF) - 2047;
    };
    if (cur < 8) {
      if (RangeBit[k] == 0x08) {
        if (c != 0) Raw[k] = c;
        if (c < 500) {
          RangeBit[k] = 0;
          again();
        }
      } else {
        signRule();
        // A count at the upper end stop is not stored; Raw keeps its last value while the range
        // switches.
        if (c != 2047) Raw[k] = c;
        if (c > 1500) {
          RangeBit[k] = 0x08;
          again();
        }
      }
    } else {
      std::uint8_t& pol = Polarity[k - 8];
      if (RangeBit[k] == 0x08) {
        // Taken before the reset below, because this count was still measured with the old
        // polarity: 300 at polarity 0x40 is stored as -300.
        const bool negative = pol != 0;
        if (c < 500) {
          RangeBit[k] = 0;
          pol = 0;
          again();
        }
        if (negative) c = -c;
        if (c != 0) Raw[k] = c;
      } else {
        signRule();
        if (c != 2047 && c != -2046) Raw[k] = c;
        if (std::abs(c) > 1500) {
          RangeBit[k] = 0x08;
          // The upper range has no sign, so a negative difference is measured reversed: -1600 sets
          // 0x40, and later counts are negated.
          if (c < 0) pol = 0x40;
          again();
        }
      }
    }
  }
  if (Next > 11) Next = 0;
  if (found) Current = index;
}

TNORVEX_ADC_Port::TNORVEX_ADC_Port() {
  Name = "ADC";
  // Pins are added in channel order, so pin index equals channel number; Usable and MachEsJetzt
  // depend on it.
  for (int n = 0; n < 8; ++n) AddPin("Single ended CH" + std::to_string(n), "CH" + std::to_string(n), -2.047L, 4.095L, true);
  for (int k = 0; k < 4; ++k)
    AddPin("Differential CH" + std::to_string(2 * k) + "-CH" + std::to_string(2 * k + 1),
           "DIF" + std::to_string(2 * k) + std::to_string(2 * k + 1), -4.095L, 4.095L, true);
  SetInputPort(true);
}

bool TNORVEX_ADC_Port::Usable(int ch) const {
  return ch >= 0 && ch < PinCount() && Pin(ch).Params[kDisabled] == 0;
}

TNORVEX_ADC_PT100_Port::TNORVEX_ADC_PT100_Port() {
  Name = "TEMP";
  for (int i = 1; i <= 4; ++i) {
    TPin& p = AddPin("T" + std::to_string(i) + " [\xB0" "C] (CH" + std::to_string(2 * i - 2) + ",CH" + std::to_string(2 * i - 1) + ")",
                     "T" + std::to_string(i), -80, 900, true);
    p.PinKind = 2;
    p.Params[kShunt] = 220;
  }
  SetInputPort(true);
}

// Solves r = 100 + a*t - half*t*t for the smaller root, with b = 2 * half and a squared written
// out as a constant. 100 ohms gives 0, 138.5 ohms gives 100. Above about 758 ohms the root turns
// negative and 10000 is returned.
Value Pt100Temperature(Value r) {
  constexpr long double a = 0.390802L, b = 0.00011604L, half = 0.00005802L;
  const long double root = 0.152726203204L / (b * b) - (r - 100) / half;
  if (!std::isfinite(r) || !(root >= 0)) return 10000;
  return a / b - std::sqrt(root);
}

// ---- A/D converter ------------------------------------------------------------------------------

TNORVEX_ADC::TNORVEX_ADC() {
  Name = "USB ADC";
  FreePorts();
  AddPort(std::make_unique<TNORVEX_ADC_Port>());
  BuildPinList();
  HelpContext = 41313;
}

std::vector<const char*> TNORVEX_ADC::Entries() const {
  return {"QB704OpenDevice", "QB704CloseDevice", "QB704SetStream", "QB704StreamI2C"};
}

void TNORVEX_ADC::AfterOpen() {
  QB704().SetStream(Device(), 2);
  // The scan skips disabled channels, so their pins start at 0 instead of an old reading.
  for (auto& p : Port(0).Pins)
    if (p->Params[kDisabled] != 0) p->SetValue(0);
}

// Time is taken only when the answer is true, so refused calls add up towards the delay. A
// LastTime ahead of the counter is pulled back to now, which restarts the wait.
bool TNORVEX_ADC::Due() {
  auto& port = static_cast<TNorvexConverterPort&>(Port(0));
  const std::int64_t now = PerformanceCounter();
  if (port.LastTime > now) port.LastTime = now;
  const long double ms = static_cast<long double>(now - port.LastTime) * 1000.0L /
                         static_cast<long double>(std::max<std::int64_t>(1, PerformanceFrequency()));
  if (ms < RequestDelay) return false;
  port.LastTime = now;
  return true;
}

void TNORVEX_ADC::MachEsJetzt() {
  if (!Opened || !PortRunning || !Due()) return;
  auto& port = static_cast<TNorvexConverterPort&>(Port(0));
  port.Step();
  const auto k = static_cast<std::size_t>(std::clamp(port.Current, 0, 11));
  // At RefMV 4095 one count is 1 mV: Raw 2000 shows 2.000 V.
  port.Pin(static_cast<int>(k)).SetValue(static_cast<Value>(port.Raw[k]) / 1000.0L * (static_cast<Value>(RefMV) / 4095.0L));
}

void TNORVEX_ADC::getKonfigData() {
  TQB704Interface::getKonfigData();
  PinEditor().OnEditPin = [](TPinEdit& e) { EditConverterPin(e, false); };
  if (!KonfigDlg) return;
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddCaptionProp(Translate("Optionen"));
  rows.AddSpinProp("REFCMP [mV]", RefMV, 60, 5200, 1);
  rows.AddSpinProp("Request Delay [ms]", RequestDelay, 60, 1000, 0);
}

void TNORVEX_ADC::writeToStream(TWriter& w) {
  TIOInterface::writeToStream(w);
  w.Integer(RefMV);
  w.Integer(RequestDelay);
}

// The order must match writeToStream. Values are clamped after reading, so a stored reference of 0
// becomes 1.
void TNORVEX_ADC::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  TRecordField field("Reference voltage");
  const std::int32_t ref = r.Integer();
  field.Is("Request delay");
  const std::int32_t delay = r.Integer();
  RefMV = std::clamp(ref, 1, 5200);
  RequestDelay = std::clamp(delay, 0, 1000);
}

// ---- PT100 converter ----------------------------------------------------------------------------

TNORVEX_ADC_PT100::TNORVEX_ADC_PT100() {
  Name = "USB ADC (PT100)";
  // The base constructor has already added the voltage port; it must go, as the scan works on
  // Port(0).
  FreePorts();
  AddPort(std::make_unique<TNORVEX_ADC_PT100_Port>());
  BuildPinList();
  HelpContext = 41314;
}

void TNORVEX_ADC_PT100::AfterOpen() {
  QB704().SetStream(Device(), 2);
  for (auto& p : Port(0).Pins) {
    p->SetValue(0);
    p->FilterLength = 99;
  }
}

void TNORVEX_ADC_PT100::MachEsJetzt() {
  if (!Opened || !PortRunning || !Due()) return;
  auto& port = static_cast<TNorvexConverterPort&>(Port(0));
  // A full pass takes nine steps, eight channels and one that only wraps, so 13 steps reach each
  // sensor at least once per cycle.
  for (int i = 0; i < 13; ++i) {
    port.Step();
    const int cur = port.Current;
    if (cur != 1 && cur != 3 && cur != 5 && cur != 7) continue;
    TPin& pin = port.Pin(cur / 2);
    pin.Editable = true;
    const Value u = port.Raw[static_cast<std::size_t>(cur - 1)], v = port.Raw[static_cast<std::size_t>(cur)];
    // u lies across sensor and shunt, v across the shunt alone. Counts 3200 and 2200 with 220 ohms
    // give (3200 / 2200 - 1) * 220 = 100 ohms, so 0 degrees.
    pin.SetValue(v == 0 ? 10000 : Pt100Temperature((u / v - 1) * pin.Params[kShunt]));
  }
}

// Bypasses the voltage converter's rows: the reference cancels out in u / v, so no REFCMP row is
// offered.
void TNORVEX_ADC_PT100::getKonfigData() {
  TQB704Interface::getKonfigData();
  PinEditor().OnEditPin = [](TPinEdit& e) { EditConverterPin(e, true); };
  if (!KonfigDlg) return;
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddCaptionProp(Translate("Optionen"));
  rows.AddSpinProp("Request Delay [ms]", RequestDelay, 60, 1000, 0);
}

// Unused fills the place where the base class writes RefMV, which keeps the record at two
// integers.
void TNORVEX_ADC_PT100::writeToStream(TWriter& w) {
  TIOInterface::writeToStream(w);
  w.Integer(Unused);
  w.Integer(RequestDelay);
}

void TNORVEX_ADC_PT100::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  TRecordField field("Unused");
  Unused = r.Integer();
  field.Is("Request delay");
  RequestDelay = std::clamp(r.Integer(), 0, 1000);
}

// ---- D/A converter ------------------------------------------------------------------------------

TNORVEX_DAC_Port::TNORVEX_DAC_Port() {
  Name = "DAC";
  for (const char* n : {"A", "B"}) {
    TPin& p = AddPin(std::string("DAC ") + n, n, 0, 4.095L, true);
    p.RawMin = 0;
    p.RawMax = 4095;
  }
  SetInputPort(false);
}

// Each frame is a 0x00, two bytes per bit from the highest down, and a closing 0x01: 50 bytes. A
// one is sent as 0x10, 0x14 and a zero as 0x00, 0x04. With b = 1 the second word is 0x210010.
// Values above 4095 lose their upper bits.
std::vector<std::uint8_t> DacBitStream(std::uint16_t a, std::uint16_t b) {
  std::vector<std::uint8_t> out;
  out.reserve(100);
  for (std::uint32_t word : {(0x00u << 16) + (a & 0xFFFu) * 16u, (0x21u << 16) + (b & 0xFFFu) * 16u}) {
    out.push_back(0x00);
    for (int bit = 23; bit >= 0; --bit) {
      const std::uint8_t d = (word >> bit) & 1 ? 0x10 : 0x00;
      out.push_back(d);
      out.push_back(static_cast<std::uint8_t>(d + 0x04));
    }
    out.push_back(0x01);
  }
  return out;
}

TNORVEX_DAC::TNORVEX_DAC() {
  Name = "USB DAC";
  FreePorts();
  AddPort(std::make_unique<TNORVEX_DAC_Port>());
  BuildPinList();
  HelpContext = 41315;
}

std::vector<const char*> TNORVEX_DAC::Entries() const {
  return {"QB704OpenDevice", "QB704CloseDevice", "QB704Set_D5_D0", "QB704BitStreamSPI"};
}

void TNORVEX_DAC::AfterOpen() {
  QB704().Set_D5_D0(Device(), 0x3F, 1);
  auto& port = static_cast<TNORVEX_DAC_Port&>(Port(0));
  // Raw values run from 0 to 4095, so -1 matches none and the first cycle sends.
  port.LastA = port.LastB = -1;
}

void TNORVEX_DAC::MachEsJetzt() {
  if (!Opened || !PortRunning) return;
  auto& port = static_cast<TNORVEX_DAC_Port&>(Port(0));
  const std::int32_t a = port.Pin(0).GetRaw(), b = port.Pin(1).GetRaw();
  if (a == port.LastA && b == port.LastB) return;
  port.LastA = a;
  port.LastB = b;
  std::vector<std::uint8_t> stream = DacBitStream(static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b));
  QB704().BitStreamSPI(Device(), static_cast<std::int32_t>(stream.size()), stream.data());
}

KEL_REGISTER_INTERFACE(TNORVEX_ADC, "Norvex.bib");
KEL_REGISTER_INTERFACE(TNORVEX_ADC_PT100, "Norvex.bib");
KEL_REGISTER_INTERFACE(TNORVEX_DAC, "Norvex.bib");
