#include <cmath>

#include "components/digital/DigitalCommon.h"
#include "components/digital/Optionen.h"
#include "components/digital/Timing.h"
#include "components/digital/TimingMarks.h"
#include "core/Props.h"
#include "core/Registry.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

KEL_REGISTER_CLASS(TBTMonoFlopDyn);

TBTMonoFlopDyn::TBTMonoFlopDyn() {
  SetInputCount(3);
  SetOutputCount(2);
  Prefix = "MFD";
  HasOptions = true;
  Ticked = true;  // asked for, though the tick has nothing to do
  HelpContext = 18281;
}

std::string TBTMonoFlopDyn::BiboName() const {
  return digital::ByLanguage("MonoFlop, einstellbar", "Mono-flop", "Monoflop ajustable");
}

void TBTMonoFlopDyn::NameInputs() { digital::NamePins(Inputs(), {"|E", "T", "/RST"}); }
void TBTMonoFlopDyn::NameOutputs() { digital::NamePins(Outputs(), {"/Q", "Q"}); }

void TBTMonoFlopDyn::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  w.Boolean(Retrigger);
}

void TBTMonoFlopDyn::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 3, 2);
  Retrigger = r.Boolean();
}

// The previous trigger input carries over, so a level held across the start is no edge.
void TBTMonoFlopDyn::SimStart() {
  digital::WriteQ(*this, false);
  Triggered = false;
}

void TBTMonoFlopDyn::Calculate() {
  bool e = GetInputBool(0);
  // Kept within the integer range before it becomes one; no number counts as 0 ms.
  Value ms = std::nearbyint(GetInputValue(1) * 1000.0L);
  PulseMs = std::isnan(ms) ? 0 : ms < -2e9L ? -2000000000 : ms > 2e9L ? 2000000000 : static_cast<std::int32_t>(ms);
  if (!GetInputBool(2)) {
    SimStart();
  } else {
    // Falling edge; with retrigger on, every one restarts the time.
    if (!e && PrevTrigger && (Retrigger || !Triggered)) {
      Triggered = true;
      digital::WriteQ(*this, true);
      StartTime = PerformanceCounter();
    }
    if (Triggered) {
      long double elapsed = static_cast<long double>(PerformanceCounter() - StartTime) /
                            static_cast<long double>(PerformanceFrequency()) * 1000.0L;
      if (elapsed >= PulseMs) SimStart();
    }
  }
  PrevTrigger = e;
}

int TBTMonoFlopDyn::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(GetLabel());
  dlg.SetHelpContext(HelpContext);
  dlg.Rows().AddCheckProp("Retrigger", Retrigger);
  digital::TOptionenSection options;
  options.Add(dlg.Rows(), *this);
  int result = dlg.ShowModal();
  options.Apply(*this);
  return result;
}

void TBTMonoFlopDyn::SaveDefaultSet(TCustomIniFile& ini, const std::string& section) {
  ini.WriteBool(digital::ValueSection(section, *this), "Triggered", Triggered);
}

// A pulse that was running at the stop runs again in full.
void TBTMonoFlopDyn::LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) {
  Triggered = ini.ReadBool(digital::ValueSection(section, *this), "Triggered", false);
  digital::WriteQ(*this, Triggered);
  StartTime = PerformanceCounter();
}

void TBTMonoFlopDyn::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  int cx = (Body.Left + Body.Right) / 2, cy = (Body.Top + Body.Bottom) / 2;
  digital::DrawMarkLine(c, *this, {{cx - 15, cy - 40}, {cx - 8, cy - 40}, {cx - 8, cy - 56}, {cx + 8, cy - 56},
                                   {cx + 8, cy - 40}, {cx + 15, cy - 40}});
  digital::DrawEdgeWedge(c, *this);
}
