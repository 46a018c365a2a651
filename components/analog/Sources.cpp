/*
 * Signal sources for the board: a supply pin, random numbers, a triggered ramp, a pulse train and
 * a set of periodic waveforms. The ramp, pulse and signal generators work in real time: SimStart
 * notes the performance counter, and Calculate turns the ticks passed since then into seconds, so
 * their speed does not depend on how often they are called. The random source counts calls
 * instead. SimStart has to run before the first Calculate, because it sets the time base or seeds
 * the generator. When loading, the base class reads its part first and the pin counts are checked
 * afterwards.
 */
#include "components/analog/Sources.h"

#include <chrono>
#include <cmath>
#include <vector>

#include "components/analog/AnalogCommon.h"
#include "components/digital/DigitalCommon.h"
#include "core/Props.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"

KEL_REGISTER_CLASS(TBTVcc);
KEL_REGISTER_CLASS(TBTRandom);
KEL_REGISTER_CLASS(TBTRampenGenerator);
KEL_REGISTER_CLASS(TBTPulse);
KEL_REGISTER_CLASS(TBTFktGenerator);

namespace {
// Converts counter ticks to seconds: 5,000,000 ticks at 10,000,000 per second give 0.5. A
// frequency of 0 yields 0 instead of a division by zero, and time then stands still.
double Seconds(std::int64_t from, std::int64_t to) {
  const std::int64_t f = PerformanceFrequency();
  return f > 0 ? static_cast<double>(to - from) / static_cast<double>(f) : 0.0;
}

// Leaves the pen two pixels wide; the Paint methods that call it set the width back to 1 when
// done.
void Pen2(Canvas& c, const TIOBauteil& b) {
  c.Pen.SetStyle(psSolid);
  c.Pen.SetWidth(2);
  c.Pen.SetColor(analog::Colour(b));
}
}  // namespace

// ---- supply ---------------------------------------------------------------------------------

TBTVcc::TBTVcc() {
  SetInputCount(0);
  SetOutputCount(1);
  HelpContext = 18530;
}
void TBTVcc::NameOutputs() { digital::NamePins(Outputs(), {""}); }
void TBTVcc::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 0, 1);
}
void TBTVcc::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  digital::DrawMarkText(c, *this, analog::Mx(*this) - 22, analog::My(*this) - 38, 80, "+");
}

// ---- random value ---------------------------------------------------------------------------

TBTRandom::TBTRandom() {
  SetInputCount(0);
  SetOutputCount(1);
  Prefix = "RND";
  HasOptions = true;
  HelpContext = 18545;
}

std::string TBTRandom::BiboName() const { return digital::ByLanguage("Random\rZufallswert", "Random", "Aléatoire"); }

// Number of binary digits for the maximum: 255 is halved seven times until it reaches 1, giving 8,
// and 256 gives 9. Values of 1 or less, negative ones included, skip the loop and give 1.
int TBTRandom::BitCount(std::int32_t maximum) {
  int k = 1;
  for (std::int32_t m = maximum; m > 1; m /= 2) ++k;
  return k;
}

void TBTRandom::NameOutputs() {
  const int k = OutputCount();
  if (Digital) {
    // Names run downwards, since output 0 carries the highest bit: four outputs are called B3, B2,
    // B1, B0. Calculate uses the same order.
    for (int j = 0; j < k; ++j) Output(j).SetName("B" + std::to_string(k - 1 - j));
  } else {
    digital::NamePins(Outputs(), {"A"});
  }
}

// The count has to be set before naming, because NameOutputs works from the current number of
// pins.
void TBTRandom::ApplyMode() {
  SetOutputCount(Digital ? BitCount(Maximum) : 1);
  NameOutputs();
}

void TBTRandom::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  w.Boolean(Digital);
  w.Integer(Minimum);
  w.Integer(Maximum);
}

// The pins come from the component record: an analog source has one output, a digital one at
// most the 32 bits a number has.
void TBTRandom::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  bool digital = r.Boolean();
  std::int32_t lo = r.Integer(), hi = r.Integer();
  // Checked before the members are assigned, so a rejected record leaves the three settings as
  // they were.
  if (InputCount() != 0 || OutputCount() < 1 || OutputCount() > 32 || (!digital && OutputCount() != 1))
    throw StreamError(StreamError::InvalidValue);
  Digital = digital;
  Minimum = lo;
  Maximum = hi;
  NameOutputs();
}

int TBTRandom::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(BiboName());
  dlg.SetHelpContext(HelpContext);
  std::int32_t mode = Digital ? 1 : 0;
  dlg.Rows().AddComboProp(Translate("Ausgang"), mode, 90, {Translate("Analog"), Translate("Digital")});
  std::int32_t lo = Minimum, hi = Maximum;
  dlg.Rows().AddSpinProp(Translate("Bereich") + " [min]", lo, 64, 99999, -99999);
  dlg.Rows().AddSpinProp(Translate("Bereich") + " [max]", hi, 64, 99999, -99999);
  int result = dlg.ShowModal();
  Digital = mode == 1;
  Minimum = lo;
  Maximum = hi;
  // Must come after the assignments, as the pin count derives from Digital and Maximum. In digital
  // mode, raising the maximum from 255 to 256 adds a ninth output.
  ApplyMode();
  return result;
}

std::string TBTRandom::GetHinweistext() const {
  std::string h = TGrundBT::GetHinweistext() + "\r";
  if (Digital) return h + "digital";
  return h + std::to_string(Minimum) + "..." + std::to_string(Maximum);
}

void TBTRandom::SimStart() {
  // Mixes wall clock and performance counter into the seed, so that successive runs normally give
  // different sequences.
  Generator = std::mt19937(static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
                           static_cast<std::uint32_t>(PerformanceCounter()));
  steps_ = 0;
}

void TBTRandom::Calculate() {
  // Draws a new value on each fifth call only; the calls in between leave the outputs as they are.
  if (++steps_ < 5) return;
  steps_ = 0;
  // Widened to 64 bits because the difference of two 32-bit limits may not fit into 32 bits.
  const std::int64_t lo = Minimum, hi = Maximum;
  if (Digital) {
    // Draw from 0 .. |max - min + 1| - 1; a range of 0 draws 0.
    const std::int64_t span = std::llabs(hi - lo + 1);
    std::int64_t b = lo;
    // Limits of 3 and 6 give a span of 4, a draw of 0 to 3 and so a result of 3 to 6. The guard
    // matters because a distribution from 0 to -1 is not allowed.
    if (span > 0) b += std::uniform_int_distribution<std::int64_t>(0, span - 1)(Generator);
    // Negative numbers appear as two's complement: -1 sets all bits, so each output goes high.
    const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(b));
    const int k = OutputCount();
    for (int j = 0; j < k; ++j) {
      const int bit = k - 1 - j;
      // With four outputs, the value 5 (binary 0101) gives low, high, low, high from output 0 on.
      // The test for 32 guards the shift, which is undefined from the full width upwards.
      SetOutputBool(j, bit < 32 && ((bits >> bit) & 1u) != 0);
    }
  } else {
    const double x = std::uniform_real_distribution<double>(0.0, 1.0)(Generator);
    // Scales the draw to the range: limits of -10 and 10 with x = 0.25 give 0.25 × 20 - 10 = -5.
    SetOutputValue(0, static_cast<double>(x * static_cast<double>(std::llabs(hi - lo)) + static_cast<double>(lo)));
  }
}

void TBTRandom::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  digital::DrawMarkText(c, *this, analog::Mx(*this) - 10, analog::My(*this) - 34, 40, "?");
}

// ---- ramp generator -------------------------------------------------------------------------

TBTRampenGenerator::TBTRampenGenerator() {
  SetInputCount(5);
  SetOutputCount(3);
  Prefix = "RG";
  HelpContext = 18446;
}

std::string TBTRampenGenerator::BiboName() const {
  return digital::ByLanguage("Rampengenerator", "Ramp generator", "Rampe");
}
void TBTRampenGenerator::NameInputs() { digital::NamePins(Inputs(), {"Y1", "Y2", "T", "Y0", "|RUN"}); }
void TBTRampenGenerator::NameOutputs() { digital::NamePins(Outputs(), {"RUN", "T", "Y"}); }
void TBTRampenGenerator::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 5, 3);
}

void TBTRampenGenerator::SimStart() {
  SetOutputValue(0, 0);
  start_ = PerformanceCounter();
  elapsed_ = 0;
  running_ = false;
  // The control input counts as low before the first step. A ramp therefore needs a high level
  // first and then a falling edge; an input that is low from the start triggers nothing.
  lastRun_ = false;
}

// Small state machine on input 4: a falling edge starts the ramp, a rising edge aborts it. The
// step that sees an edge only switches the state and returns, so Y moves from the next step on.
void TBTRampenGenerator::Calculate() {
  const bool run = GetInputBool(4);
  if (run != lastRun_) {
    lastRun_ = run;
    if (!run) {
      start_ = PerformanceCounter();
      running_ = true;
      SetOutputBool(0, true);
      // Start, end and duration are latched here, so changes on these inputs during a ramp have no
      // effect until the next start.
      y1_ = GetInputValue(0);
      y2_ = GetInputValue(1);
      t_ = GetInputValue(2);
    } else {
      running_ = false;
      SetOutputBool(0, false);
    }
    return;
  }
  if (running_) {
    elapsed_ = Seconds(start_, PerformanceCounter());
    if (t_ >= elapsed_) {
      // From 0 to 10 in 4 seconds, Y is 2.5 after one second. A duration of 0 gets here only while
      // the elapsed time is 0 too, and the special case avoids dividing 0 by 0.
      const Value y = t_ == 0 ? y2_ : y1_ + (y2_ - y1_) * elapsed_ / t_;
      SetOutputValue(2, y);
      SetOutputValue(1, elapsed_);
    } else {
      SetOutputBool(0, false);
      running_ = false;
      // Shows the exact duration, because the step that notices the end has usually overshot it.
      SetOutputValue(1, t_);
    }
    return;
  }
  // While idle, Y follows the Y0 input directly, both before the first ramp and after one has
  // ended or was aborted.
  SetOutputValue(2, GetInputValue(3));
}

void TBTRampenGenerator::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  const int cx = analog::Mx(*this), cy = analog::My(*this);
  Pen2(c, *this);
  c.Polyline({{cx + 40, cy + 6}, {cx + 30, cy + 6}, {cx + 30, cy - 34}, {cx - 30, cy + 6}, {cx - 40, cy + 6}});
  c.Pen.SetWidth(1);
}

// ---- pulse generator ------------------------------------------------------------------------

TBTPulse::TBTPulse() {
  SetInputCount(2);
  SetOutputCount(1);
  Prefix = "PG";
  HelpContext = 18296;
}

std::string TBTPulse::BiboName() const {
  return digital::ByLanguage("Pulsgenerator", "Pulse generator", "Générateur\rde impulsion");
}
void TBTPulse::NameInputs() { digital::NamePins(Inputs(), {"TH", "TL"}); }
void TBTPulse::NameOutputs() { digital::NamePins(Outputs(), {"CLK"}); }
void TBTPulse::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 2, 1);
}

void TBTPulse::SimStart() {
  SetOutputBool(0, false);
  last_ = PerformanceCounter();
  time_ = 0;
  // The train begins with the low phase, so the first rising edge comes after TL.
  state_ = false;
}

void TBTPulse::Calculate() {
  const std::int64_t now = PerformanceCounter();
  time_ += Seconds(last_, now);
  double th = static_cast<double>(GetInputValue(0)), tl = static_cast<double>(GetInputValue(1));
  // Negative durations count as 0; otherwise subtracting them below would add time instead of
  // using it up.
  if (th < 0) th = 0;
  if (tl < 0) tl = 0;
  // The remainder is carried over, so that long steps keep the mean period at TH + TL.
  if (state_) {
    if (time_ > th) {
      // With TH = 0.5 and 0.53 seconds gathered, 0.03 goes over to the low phase. A call makes at
      // most one change, so a longer backlog is worked off over the following calls.
      time_ -= th;
      state_ = false;
      SetOutputBool(0, false);
    }
  } else if (time_ > tl) {
    time_ -= tl;
    state_ = true;
    SetOutputBool(0, true);
  }
  last_ = now;
}

void TBTPulse::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  const int cx = analog::Mx(*this), top = Body.Top;
  Pen2(c, *this);
  c.Polyline({{cx - 25, top + 40},
              {cx - 20, top + 40},
              {cx - 20, top + 20},
              {cx - 10, top + 20},
              {cx - 10, top + 40},
              {cx + 20, top + 40},
              {cx + 20, top + 20},
              {cx + 25, top + 20}});
  c.Pen.SetWidth(1);
}

// ---- signal generator -----------------------------------------------------------------------

// The French prefix is chosen at creation; a stored one is kept as read.
TBTFktGenerator::TBTFktGenerator() {
  SetInputCount(2);
  SetOutputCount(5);
  Prefix = LanguageIndex == 2 ? "GS" : "SG";
  HelpContext = 18445;
}

std::string TBTFktGenerator::BiboName() const {
  return digital::ByLanguage("Signalgenerator", "Signal generator", "Générateur\rde signal");
}
void TBTFktGenerator::NameInputs() { digital::NamePins(Inputs(), {"f", "A"}); }
void TBTFktGenerator::NameOutputs() { digital::NamePins(Outputs(), {"DWN", "RUP", "TRI", "REC", "SIN"}); }
void TBTFktGenerator::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 2, 5);
}

void TBTFktGenerator::SimStart() {
  SetOutputValue(0, 0);
  last_ = PerformanceCounter();
  phaseTime_ = 0;
}

void TBTFktGenerator::Calculate() {
  const std::int64_t now = PerformanceCounter();
  phaseTime_ += Seconds(last_, now);
  double f = static_cast<double>(GetInputValue(0));
  // The lower bound keeps the division below away from zero and negative frequencies; the longest
  // period is 1000 seconds.
  if (f < 0.001) f = 0.001;
  const Value a = GetInputValue(1);
  const double period = 1 / f;
  // Subtracts instead of clearing, so the overshoot is not lost: at a period of 1 second, 1.02
  // continues at 0.02.
  if (phaseTime_ > period) phaseTime_ -= period;
  const double phase = phaseTime_ / period;
  const Value saw = a * phase;
  const Value sine = a * std::sin(6.283185307179586477L * phase);
  SetOutputValue(4, sine);
  // The sign of the sine tells the two half periods apart. With a = 1 the triangle climbs from -1
  // at phase 0 through 0 at 0.25 to 1 at 0.5, and the other branch brings it back to 0 at 0.75.
  if (sine >= 0) {
    SetOutputValue(3, a);
    SetOutputValue(2, 4 * saw - a);
  } else {
    SetOutputValue(3, -a);
    SetOutputValue(2, 4 * (a - saw) - a);
  }
  // The two saw teeth are negatives of each other: at a = 1 and phase 0.25 the rising one is at
  // -0.5, the falling one at 0.5.
  SetOutputValue(1, 2 * saw - a);
  SetOutputValue(0, a - 2 * saw);
  last_ = now;
}

void TBTFktGenerator::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  Pen2(c, *this);
  // One picture per output row, the last output (SIN) at the top.
  const int w = 28, h = 16;
  // A mirrored component has its pictures on the opposite side and counts the rows from the bottom
  // edge, so both expressions must switch together.
  const int x0 = Mirrored() ? Body.Left + 30 : Body.Right - 30 - w;
  for (int row = 0; row < 5; ++row) {
    const int yc = Mirrored() ? Body.Bottom - 40 * (row + 1) : Body.Top + 40 * (row + 1);
    const int top = yc - h / 2, bottom = yc + h / 2, mid = yc;
    switch (row) {
      case 0: {  // sine
        std::vector<TPoint> p;
        // Fifteen points span one full period, both ends included. The sine is subtracted from the
        // middle because canvas coordinates grow downwards.
        for (int k = 0; k <= 14; ++k)
          p.push_back({x0 + k * w / 14, mid - static_cast<int>(std::lround(h / 2.0 * std::sin(k * 6.283185307179586 / 14)))});
        c.Polyline(p);
        break;
      }
      case 1:  // square
        c.Polyline({{x0, bottom}, {x0, top}, {x0 + w / 2, top}, {x0 + w / 2, bottom}, {x0 + w, bottom}, {x0 + w, top}});
        break;
      case 2:  // triangle
        c.Polyline({{x0, bottom}, {x0 + w / 4, top}, {x0 + w / 2, bottom}, {x0 + 3 * w / 4, top}, {x0 + w, bottom}});
        break;
      case 3:  // rising saw tooth
        c.Polyline({{x0, bottom}, {x0 + w / 2, top}, {x0 + w / 2, bottom}, {x0 + w, top}, {x0 + w, bottom}});
        break;
      case 4:  // falling saw tooth
        c.Polyline({{x0, bottom}, {x0, top}, {x0 + w / 2, bottom}, {x0 + w / 2, top}, {x0 + w, bottom}});
        break;
    }
  }
  c.Pen.SetWidth(1);
}
