/*
 * Produces a pulse of Duration seconds on Q when the trigger input falls. Calculate watches for
 * the edge, starts the pulse and ends it by comparing the performance counter with StartTime;
 * Triggered marks a running pulse. SimStart is the common way back to rest, used at the start, on
 * reset and when the time is up.
 */
#include "components/digital/DigitalCommon.h"
#include "components/digital/Optionen.h"
#include "components/digital/Timing.h"
#include "components/digital/TimingMarks.h"
#include "core/Props.h"
#include "core/Publics.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

KEL_REGISTER_CLASS(TBTMonoFlop);

TBTMonoFlop::TBTMonoFlop() {
  SetInputCount(2);
  SetOutputCount(2);
  Prefix = "MF";
  HasOptions = true;
  Ticked = true;  // asked for, though the tick has nothing to do
  HelpContext = 18280;
}

std::string TBTMonoFlop::BiboName() const { return digital::ByLanguage("MonoFlop", "Mono-flop", "Monoflop"); }

void TBTMonoFlop::NameInputs() { digital::NamePins(Inputs(), {"|E", "/RST"}); }
void TBTMonoFlop::NameOutputs() { digital::NamePins(Outputs(), {"/Q", "Q"}); }

// The Integer once held the duration in ticks of 50 ms; it stays in the record as 0 so that
// older versions still read it.
void TBTMonoFlop::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  w.Integer(0);
  w.Boolean(Retrigger);
  w.Float(Duration);
}

void TBTMonoFlop::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 2, 2);
  // Records before version 40 hold only this tick count: 40 gives 40 * 0.05 = 2 s. From version 40
  // on, the Float read below replaces the result.
  Duration = static_cast<Value>(r.Integer()) * 0.05L;
  if (fileVersion >= 40) {
    Retrigger = r.Boolean();
    Duration = r.Float();
  }
}

void TBTMonoFlop::SimStart() {
  // PrevTrigger is left alone, because Calculate also comes through here and keeps its own record
  // of the input.
  digital::WriteQ(*this, false);
  Triggered = false;
}

void TBTMonoFlop::Calculate() {
  bool e = GetInputBool(0);
  // The reset is active low and goes before the trigger: while it is low, Q is held off and no
  // edge can start a pulse.
  if (!GetInputBool(1)) {
    SimStart();
  } else {
    // A falling edge is high in the last step and low in this one. Without Retrigger, edges during
    // a running pulse are ignored; with it, each one moves StartTime and so lengthens the pulse.
    if (!e && PrevTrigger && (Retrigger || !Triggered)) {
      Triggered = true;
      digital::WriteQ(*this, true);
      StartTime = PerformanceCounter();
    }
    if (Triggered) {
      long double elapsed = static_cast<long double>(PerformanceCounter() - StartTime) /
                            static_cast<long double>(PerformanceFrequency());
      // Checked in the step that starts the pulse too, so a Duration of 0 ends it at once.
      if (elapsed >= Duration) SimStart();
    }
  }
  // Updated during a reset as well, so an edge that fell while reset was low is not made up for
  // afterwards.
  PrevTrigger = e;
}

int TBTMonoFlop::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(GetLabel());
  dlg.SetHelpContext(HelpContext);
  std::string text = ValueToStr(Duration);
  dlg.Rows().AddEditProp(Translate("Dauer") + " [s]", text, 64, 0);
  dlg.Rows().AddCheckProp("Retrigger", Retrigger);
  digital::TOptionenSection options;
  options.Add(dlg.Rows(), *this);
  int result = dlg.ShowModal();
  // The dialog edits a text copy, which becomes the duration only on OK.
  if (result == mrOK) Duration = StrToValue(text);
  options.Apply(*this);
  return result;
}

std::string TBTMonoFlop::GetHinweistext() const {
  return TGrundBT::GetHinweistext() + "\r" + digital::FloatToStr(Duration) + " s";
}

void TBTMonoFlop::SaveDefaultSet(TCustomIniFile& ini, const std::string& section) {
  ini.WriteBool(digital::ValueSection(section, *this), "Triggered", Triggered);
}

void TBTMonoFlop::LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) {
  // With no saved entry the part comes up at rest. The elapsed time is not saved, so a restored
  // pulse runs its whole Duration again from now.
  Triggered = ini.ReadBool(digital::ValueSection(section, *this), "Triggered", false);
  digital::WriteQ(*this, Triggered);
  StartTime = PerformanceCounter();
}

void TBTMonoFlop::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  int cx = (Body.Left + Body.Right) / 2, t = Body.Top;
  digital::DrawMarkLine(c, *this, {{cx - 15, t + 40}, {cx - 8, t + 40}, {cx - 8, t + 24}, {cx + 8, t + 24},
                                   {cx + 8, t + 40}, {cx + 15, t + 40}});
  digital::DrawEdgeWedge(c, *this);
}
