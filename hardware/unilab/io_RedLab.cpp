/*
 * Drives RedLab temperature, voltage, counter and analog output modules through the Universal
 * Library, and builds interfaces from these ports plus digital lines. An interface constructor
 * replaces its ports first and builds the pin list last. Board settings run from the dialog
 * through setKonfigData and TakeBoard to ApplyConfiguration, which sends the line directions. Pin
 * settings live in Params, where the pin dialogs store them and the ports read them at transfer
 * time. Temperatures and voltages are polled once a second, the counter is read each cycle, and
 * analog outputs are written on change.
 */
#include "hardware/unilab/io_RedLab.h"

#include <algorithm>

#include "core/Props.h"
#include "core/Translator.h"
#include "hardware/Pin_edit.h"
#include "platform/Clock.h"

namespace {

std::string N(int i) { return std::to_string(i); }

// Once a second on the wrapping tick count: a tick below the last one restarts the interval.
bool SecondElapsed(std::uint32_t& last) {
  // With last at 4294967000 and now at 200 after a wrap, last becomes 200 and the next true comes
  // at 1200 or later. The tick is stored on success, so a late call delays the following interval
  // instead of causing a burst.
  const std::uint32_t now = TickCount();
  if (now < last) last = now;
  if (now - last < 1000) return false;
  last = now;
  return true;
}

// Returns a raw pointer that the caller must own; the constructors here wrap it in a unique_ptr at
// once.
TPMDLinePort* RedLabLines(const std::string& name, const std::string& prefix) {
  auto* p = new TPMDLinePort(name, prefix, "Digital IO");
  p->WriteOnChange = true;
  return p;
}

std::unique_ptr<TOptionsDialog> PinDialog(const TPin& pin) {
  auto dlg = NewOptionsDialog();
  dlg->SetCaption(pin.Description);
  dlg->SetHelpContext(0);
  dlg->ShowPinButton(false);
  return dlg;
}

}  // namespace

namespace redlab {

// The row order is the meaning of Params[2] on an output pin, so reordering would change the range
// of saved settings. Code 1 marks the bipolar row, which the pin dialog tests to set Min.
const std::vector<pmd::TRange>& OutputRanges() {
  static const std::vector<pmd::TRange> t = {{"0...10V", 10, ul::kOut0to10}, {"+/- 10V", 10, 1}, {"0...20 mA", 20, ul::kOut0to20mA}};
  return t;
}

// The index into this list goes to ul::TIn unchanged as the temperature scale, so the order must
// stay that of the library.
const std::vector<std::string>& Units() {
  static const std::vector<std::string> u = {"Celsius", "Fahrenheit", "Kelvin"};
  return u;
}

}  // namespace redlab

// ---- ports --------------------------------------------------------------------------------------

TPMD_Temp_Temp::TPMD_Temp_Temp(int channels, int cjc) : CjcCount(cjc) {
  Name = Translate("Temperatur");
  const std::string t = Translate("Temperatur");
  // PinKind 2 makes the pin editor offer unit and filter for these pins.
  for (int i = 0; i < channels; ++i) AddPin(t + " " + N(i), "T" + N(i), -10000, 10000, true).PinKind = 2;
  for (int m = 0; m < cjc; ++m) {
    const std::string s = cjc == 1 ? "" : N(m);
    AddPin(t + " CJC" + s, "CJC" + s, -10000, 10000, true).PinKind = 2;
  }
  SetInputPort(true);
}

// The last CjcCount pins are the cold junction sensors, which the library addresses from channel
// 128 up. With 10 pins and 2 sensors, pin 7 is channel 7, pin 8 is 128 and pin 9 is 129. The clamp
// keeps the split within the pins present.
int TPMD_Temp_Temp::Channel(int i) const {
  const int n = PinCount();
  const int cjc = std::clamp<int>(CjcCount, 0, n);
  return i < n - cjc ? i : 128 + (i - (n - cjc));
}

void TPMD_Temp_Temp::SimStart() {
  // Starting the interval here puts the first reading a full second after run start.
  LastTick = TickCount();
  TPMDPort::SimStart();
}

void TPMD_Temp_Temp::MachEsJetzt() {
  if (!Live() || !SecondElapsed(LastTick)) return;
  // A record may bring any count; the modules have at most ten channels.
  for (int i = 0; i < std::min(PinCount(), 10); ++i) {
    TPin& pin = Pin(i);
    const int unit = std::clamp<std::int32_t>(pin.Params[1], 0, 2);
    const int options = pin.Params[2] == redlab::kFilter ? redlab::kFilter : 0;
    float v = 0;
    // A failed read keeps the pin's previous temperature, and the remaining channels are still
    // tried.
    if (ul::TIn(Board(), Channel(i), unit, options, v)) pin.SetValue(v);
  }
}

void TPMD_Temp_Temp::readFromStream(TReader& r) {
  TPMDPort::readFromStream(r);
  // PinKind is set again after loading, so restored pins still open the temperature dialog.
  for (auto& p : Pins) p->PinKind = 2;
}

TPMD_Temp_AIN::TPMD_Temp_AIN() {
  Name = Translate("Analog");
  for (int i = 0; i < 4; ++i) AddPin(Translate("Spannung") + " " + N(i), "V" + N(i), -10, 10, true).RawMax = 65535;
  SetInputPort(true);
}

void TPMD_Temp_AIN::SimStart() {
  LastTick = TickCount();
  TPMDPort::SimStart();
}

void TPMD_Temp_AIN::MachEsJetzt() {
  if (!Live() || !SecondElapsed(LastTick)) return;
  for (int i = 0; i < std::min(PinCount(), 4); ++i) {
    float v = 0;
    if (ul::VIn(Board(), i, v)) Pin(i).SetValue(v);
  }
}

TPMD_Temp_Counter::TPMD_Temp_Counter() {
  Name = "Counter";
  AddPin("Counter value", "CNT", 0, 4294967295.0L, false).Direction = 0;
  AddPin("Counter reset", "|RST", 0, 5, false).Direction = 1;
}

void TPMD_Temp_Counter::MachEsJetzt() {
  if (!Live() || PinCount() < 2) return;
  TPin& reset = Pin(1);
  const bool level = reset.GetDigital();
  // Both edges are remembered but only the falling one clears the counter. The clear precedes the
  // read below, so the same cycle already fetches the count after the reset.
  if (level != reset.LastState) {
    reset.LastState = level;
    if (!level && UniLab().CLoad32) UniLab().CLoad32(Board(), ul::kCounter, 0);
  }
  std::uint32_t count = 0;
  if (ul::CIn32(Board(), count)) Pin(0).SetValue(count);
  Wait(pmd::kWaitMs);
}

TPMD_UOutPort::TPMD_UOutPort() {
  Name = Translate("Analog");
  SetChannelCount(8);
}

void TPMD_UOutPort::SetChannelCount(int n) {
  // All pins are rebuilt, so ranges and values set on the old ones are lost.
  FreePins();
  for (int i = 0; i < n; ++i) AddPin(Translate("Kanal") + " " + N(i), "CH" + N(i), 0, 10, true);
  SetInputPort(false);
}

void TPMD_UOutPort::MachEsJetzt() {
  if (!Live()) return;
  for (int i = 0; i < std::min(PinCount(), 16); ++i) {
    TPin& pin = Pin(i);
    const Value v = pin.GetValue();
    // Unchanged channels cost neither a transfer nor a wait; 16 changed channels wait 16 times 2
    // ms in one cycle.
    if (v == pin.LastValue) continue;
    pin.LastValue = v;
    const auto& ranges = redlab::OutputRanges();
    // The clamp keeps a stored index inside the three rows: 5 selects row 2, the current output.
    const int code = ranges[static_cast<std::size_t>(std::clamp<std::int32_t>(pin.Params[2], 0, 2))].Code;
    std::uint16_t raw = 0;
    if (ul::FromEngUnits(Board(), code, static_cast<float>(v), raw) && UniLab().AOut) UniLab().AOut(Board(), i, code, raw);
    Wait(pmd::kWaitMs);
  }
}

// ---- temperature modules ------------------------------------------------------------------------

TPMD_Temp::TPMD_Temp() {
  Name = "RedLab TEMP / TC";
  FreePorts();
  AddPort(std::make_unique<TPMD_Temp_Temp>(8, 2));
  // Digital points into the port list, which owns the port; it must be set anew whenever the ports
  // are replaced.
  Digital = &AddPort(std::unique_ptr<TPMDLinePort>(RedLabLines("Digital IO", "IO")));
  BaseAddress = 0;
  UpdatePorts();
  BuildPinList();
}

void TPMD_Temp::ApplyConfiguration() {
  UpdatePorts();
  Digital->SetConfig();
  BuildPinList();
}

void TPMD_Temp::getKonfigData() {
  TIOInterface::getKonfigData();
  if (!KonfigDlg) return;
  AddBoardRow(100);
  InstallPinEditor();
}

void TPMD_Temp::setKonfigData() {
  TIOInterface::setKonfigData();
  // The board row is taken over before ApplyConfiguration, so the directions go to the newly
  // chosen board.
  TakeBoard();
  ApplyConfiguration();
}

void TPMD_Temp::EditPin(TPinEdit& editor) {
  TPin* pin = editor.CurrentPin;
  if (pin && pin->Editable) {
    if (pin->PinKind == 1) {
      pmd::EditDirection(*pin, 120);
    } else if (pin->PinKind == 2) {
      auto dlg = PinDialog(*pin);
      // The dialog edits local copies, so Cancel leaves Params untouched.
      std::int32_t unit = std::clamp<std::int32_t>(pin->Params[1], 0, 2);
      bool filter = pin->Params[2] == redlab::kFilter;
      dlg->Rows().AddComboProp(Translate("Einheit"), unit, 120, redlab::Units());
      dlg->Rows().AddCheckProp(Translate("Filter"), filter);
      if (dlg->ShowModal() == mrOK) {
        pin->Params[1] = std::clamp<std::int32_t>(unit, 0, 2);
        pin->Params[2] = filter ? redlab::kFilter : 0;
      }
    } else {
      auto dlg = PinDialog(*pin);
      dlg->Rows().AddCaptionProp("To be configured with InstaCal!");
      dlg->ShowModal();
    }
    BuildPinList();
    editor.ShowPin(pin);
  }
  InstallPinEditor();
}

TPMD_RLTempAI::TPMD_RLTempAI() {
  Name = "RL TEMP/TC-AI";
  // Drops the ports already present before building this module's own set, and Digital is then
  // pointed at the new line port. With 4 channels and one sensor, pin 4 is named CJC without a
  // number and reads channel 128.
  FreePorts();
  AddPort(std::make_unique<TPMD_Temp_Temp>(4, 1));
  AddPort(std::make_unique<TPMD_Temp_AIN>());
  Digital = &AddPort(std::unique_ptr<TPMDLinePort>(RedLabLines("Digital IO", "IO")));
  AddPort(std::make_unique<TPMD_Temp_Counter>());
  UpdatePorts();
  BuildPinList();
}

// ---- PMD 31xx -----------------------------------------------------------------------------------

TPMD_31xx::TPMD_31xx() {
  Name = "RedLab PMD 31xx";
  FreePorts();
  AddPort(std::make_unique<TPMDControlPort>());
  AddPort(std::make_unique<TPMDCounterPort>());
  Outputs = &AddPort(std::make_unique<TPMD_UOutPort>());
  // Replaces the 8 channels the port starts with by 16, the most its transfer loop serves.
  Outputs->SetChannelCount(16);
  Digital = &AddPort(std::unique_ptr<TPMDLinePort>(RedLabLines(Translate("Digital"), "DIO")));
  BaseAddress = 0;
  UpdatePorts();
  BuildPinList();
}

void TPMD_31xx::ApplyConfiguration() {
  UpdatePorts();
  Digital->SetConfig();
  BuildPinList();
}

void TPMD_31xx::getKonfigData() {
  TIOInterface::getKonfigData();
  if (!KonfigDlg) return;
  AddBoardRow(100);
  InstallPinEditor();
}

void TPMD_31xx::setKonfigData() {
  TIOInterface::setKonfigData();
  TakeBoard();
  ApplyConfiguration();
}

void TPMD_31xx::EditPin(TPinEdit& editor) {
  TPin* pin = editor.CurrentPin;
  if (pin && pin->Editable) {
    if (pin->PinKind == 1) {
      pmd::EditDirection(*pin, 120);
    } else {
      auto dlg = PinDialog(*pin);
      std::vector<std::string> texts;
      for (const auto& r : redlab::OutputRanges()) texts.push_back(r.Text);
      std::int32_t index = std::clamp<std::int32_t>(pin->Params[2], 0, 2);
      dlg->Rows().AddComboProp(Translate("Bereich") + " ( InstaCal )", index, 120, texts);
      dlg->ShowModal();
      // OK or not, the range follows the index in force.
      pin->Params[2] = std::clamp<std::int32_t>(index, 0, 2);
      const auto& r = redlab::OutputRanges()[static_cast<std::size_t>(pin->Params[2])];
      pin->Max = static_cast<Value>(r.Max);
      // Row 1 gives -10 to 10, row 0 gives 0 to 10 and row 2 gives 0 to 20.
      pin->Min = r.Code == 1 ? -pin->Max : 0;
    }
    BuildPinList();
    editor.ShowPin(pin);
  }
  // Runs even when no editable pin was selected, so the custom editor stays available for the next
  // pin.
  InstallPinEditor();
}

KEL_REGISTER_INTERFACE(TPMD_Temp, "HW_Andere.bib");
KEL_REGISTER_INTERFACE(TPMD_RL5201, "HW_Andere.bib");
KEL_REGISTER_INTERFACE(TPMD_RL5203, "HW_Andere.bib");
KEL_REGISTER_INTERFACE(TPMD_RLTempAI, "HW_Andere.bib");
KEL_REGISTER_INTERFACE(TPMD_31xx, "HW_Andere.bib");
