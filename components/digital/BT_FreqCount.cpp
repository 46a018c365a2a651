#include <cmath>

#include "components/digital/DigitalCommon.h"
#include "components/digital/Timing.h"
#include "core/Registry.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"

KEL_REGISTER_CLASS(TBTFreqCount);

TBTFreqCount::TBTFreqCount() {
  SetInputCount(1);
  SetOutputCount(1);
  Prefix = "FC";
  Ticked = true;  // asked for, though the tick has nothing to do
  HelpContext = 18510;
}

std::string TBTFreqCount::BiboName() const {
  return digital::ByLanguage("Frequenzzähler", "Frequency\rcounter", "Compteur\rfréquence");
}

void TBTFreqCount::NameInputs() { digital::NamePins(Inputs(), {"CLK"}); }
void TBTFreqCount::NameOutputs() { digital::NamePins(Outputs(), {"f"}); }

void TBTFreqCount::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 1, 1);
}

// The previous input and the last edge time carry over from the last run.
void TBTFreqCount::SimStart() {
  Edges = 0;
  SetOutputValue(0, 0.0L);
  Smoothed = 0.0L;
  WindowStart = PerformanceCounter();
}

void TBTFreqCount::Calculate() {
  const std::int64_t now = PerformanceCounter();
  const long double freq = static_cast<long double>(PerformanceFrequency());
  bool in = GetInputBool(0);
  if (in && !PrevInput) {
    if (LastEdge != now) {
      // The newest period weighs almost all: the display follows a changing frequency at once.
      long double period = static_cast<long double>(now - LastEdge) / freq;
      Smoothed = (9999.0L / period + Smoothed) / 10000.0L;
    }
    ++Edges;
    LastEdge = now;
  }
  PrevInput = in;
  if (std::nearbyint(static_cast<long double>(now - WindowStart) / freq * 100000.0L) < 100000.0L) return;
  // Above 100 Hz the count of the window is the better reading; it is not divided by the
  // window's length, which is at least one second.
  SetOutputValue(0, Smoothed > 100.0L ? static_cast<Value>(Edges) : Smoothed);
  Edges = 0;
  WindowStart = now;
}

void TBTFreqCount::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  int cx = (Body.Left + Body.Right) / 2, cy = (Body.Top + Body.Bottom) / 2;
  c.Font.SetName("ARIAL");
  c.Font.SetHeight(60);
  c.Font.SetStyle(fsItalic);
  c.Font.SetOrientation(0);
  c.Font.SetColor(digital::MarkColor(*this, clBlack));
  c.Brush.SetStyle(bsClear);
  c.TextOut(cx - 10, cy - 42, "f");
}
