/*
 * Repeats its input at the output, with separate delays for rising and falling edges. Calculate
 * detects an edge, notes its direction and restarts the count; TimerTick does the counting and
 * writes the level when the delay is over. PrevInput has to be updated in each Calculate, or the
 * same edge would restart the count again and again. A pulse shorter than the switch-on delay does
 * not reach a low output, since the falling edge turns the direction round first.
 */
#include "components/digital/DigitalCommon.h"
#include "components/digital/Optionen.h"
#include "components/digital/Timing.h"
#include "components/digital/TimingMarks.h"
#include "core/Props.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "platform/Ansi.h"

KEL_REGISTER_CLASS(TBTOnOffDelay);

TBTOnOffDelay::TBTOnOffDelay() {
  SetInputCount(1);
  SetOutputCount(1);
  Prefix = "DLY";
  HasOptions = true;
  Ticked = true;
  HelpContext = 18295;
}

std::string TBTOnOffDelay::BiboName() const {
  return digital::ByLanguage("Schaltverzögerung", "Switch delay", "Interrupteur\rtemporisé");
}

void TBTOnOffDelay::NameInputs() { digital::NamePins(Inputs(), {"In"}); }
void TBTOnOffDelay::NameOutputs() { digital::NamePins(Outputs(), {"Out"}); }

void TBTOnOffDelay::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  w.Integer(OnDelay);
  w.Integer(OffDelay);
}

void TBTOnOffDelay::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 1, 1);
  OnDelay = r.Integer();
  OffDelay = r.Integer();
}

// Direction and previous input carry over from the last run.
void TBTOnOffDelay::SimStart() {
  TickCounter = 0;
  // The output takes the input's level without any delay at the start of a run.
  SetOutputBool(0, GetInputBool(0));
}

// An edge restarts the count in its direction; a delay of 0 switches at once.
void TBTOnOffDelay::Calculate() {
  bool in = GetInputBool(0);
  if (in && !PrevInput) {
    Direction = true;
    TickCounter = 0;
    if (OnDelay == 0) SetOutputBool(0, true);
  } else if (!in && PrevInput) {
    Direction = false;
    TickCounter = 0;
    if (OffDelay == 0) SetOutputBool(0, false);
  }
  PrevInput = in;
}

// Once a delay has run out, its level is written again every delay ticks.
void TBTOnOffDelay::TimerTick() {
  ++TickCounter;
  // Chosen anew at each tick, so a delay changed in the dialog also affects a count already under
  // way. Since the counter was raised first, a delay of 3 switches on the third tick after the
  // edge.
  std::int32_t delay = Direction ? OnDelay : OffDelay;
  if (delay == 0 || TickCounter >= delay) {
    TickCounter = 0;
    Level = Direction;
    SetOutputBool(0, Level);
  }
}

int TBTOnOffDelay::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(GetLabel());
  dlg.SetHelpContext(HelpContext);
  // The last two arguments are the maximum and the minimum. In the unit shown, 20 means one second
  // and 9999 about 500 seconds.
  dlg.Rows().AddSpinProp(Translate("Einschaltverzögerung"_a) + " [x 50ms]", OnDelay, 64, 9999, 0);
  dlg.Rows().AddSpinProp(Translate("Ausschaltverzögerung"_a) + " [x 50ms]", OffDelay, 64, 9999, 0);
  digital::TOptionenSection options;
  options.Add(dlg.Rows(), *this);
  int result = dlg.ShowModal();
  options.Apply(*this);
  return result;
}

void TBTOnOffDelay::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  int cx = (Body.Left + Body.Right) / 2, t = Body.Top;
  digital::DrawMarkLine(c, *this, {{cx - 25, t + 40}, {cx - 20, t + 40}, {cx - 20, t + 20}, {cx + 20, t + 20},
                                   {cx + 20, t + 40}, {cx + 25, t + 40}});
  digital::DrawMarkLine(c, *this, {{cx - 20, t + 40}, {cx - 10, t + 40}, {cx - 10, t + 20}});
  digital::DrawMarkLine(c, *this, {{cx + 10, t + 20}, {cx + 10, t + 40}, {cx + 20, t + 40}});
}
