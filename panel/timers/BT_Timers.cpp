/*
 * Runs the circuit side of the clock elements on the front panel: day and week timers, an alarm
 * clock and a stop watch. A component gets its panel element through SetFPElement and keeps a
 * typed pointer to it, which is null while there is no fitting element, so the methods test it
 * before use. The element holds the settings and the counts; the component turns them into output
 * pins. The timers and the alarm clock do their work on every twentieth TimerTick, while the stop
 * watch moves on in Calculate. The alarm clock and the stop watch also hang callbacks on the
 * element, which must be taken off before the component lets go of it.
 */
#include "panel/timers/BT_Timers.h"

#include <cmath>

#include "components/digital/DigitalCommon.h"
#include "core/Props.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "panel/timers/FP_Schaltuhr.h"
#include "panel/timers/FP_StopUhr.h"
#include "panel/timers/FP_Wecker.h"
#include "panel/timers/SchaltZeit.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

KEL_REGISTER_CLASS(TBTTagesSchaltuhr);
KEL_REGISTER_CLASS(TBTWochenSchaltuhr);
KEL_REGISTER_CLASS(TBTSchaltUhr);
KEL_REGISTER_CLASS(TBTStopUhr);

namespace {
// Halves the extent instead of the sum of both edges; an odd extent rounds down, so edges 10 and
// 15 give 12.
int Cx(const TRect& b) { return b.Left + (b.Right - b.Left) / 2; }
int Cy(const TRect& b) { return b.Top + (b.Bottom - b.Top) / 2; }
void Line(Canvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}
}  // namespace

// The centre lies 12 above the middle of the body. In a body from 0 to 80 the middle is 40, so cy
// is 28 and the outer ring spans 6 to 50. The hands point to twelve and three whatever the time
// is.
void DrawTimerClockFace(Canvas& c, const TRect& body, bool selected) {
  const int cx = Cx(body), cy = Cy(body) - 12;
  const TColor pen = selected ? 0x0000FF : 0x000000;
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetColor(pen);
  c.Pen.SetWidth(3);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(0xFFFFFF);
  c.Ellipse(cx - 16, cy - 16, cx + 16, cy + 16);
  c.Brush.SetStyle(bsClear);
  c.Pen.SetWidth(2);
  c.Arc(cx - 22, cy - 22, cx + 22, cy + 22, cx + 22, cy - 22, cx - 22, cy - 22);
  c.Arc(cx - 22, cy - 22, cx + 22, cy + 22, cx - 22, cy + 22, cx + 22, cy + 22);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(pen);
  c.Ellipse(cx - 2, cy - 2, cx + 3, cy + 3);
  Line(c, cx, cy, cx, cy - 12);
  Line(c, cx, cy, cx + 10, cy);
  c.Pen.SetWidth(1);
}

// ---- day and week timers --------------------------------------------------------------------

TBTSchaltuhrBase::TBTSchaltuhrBase(const char* prefix, const char* elementClass, int help) {
  FPElementClass = elementClass;
  Prefix = prefix;
  HelpContext = help;
  Ticked = true;
  SetInputCount(0);
  SetOutputCount(1);
}

void TBTSchaltuhrBase::SetFPElement(TFP_Element* e) {
  TBTFront::SetFPElement(e);
  // The cast gives null for an element of another class as well as for none, so the one null test
  // elsewhere covers both.
  element_ = qobject_cast<TSchaltuhrElement*>(e);
}

void TBTSchaltuhrBase::NameOutputs() { digital::NamePins(Outputs(), {"Q"}); }

void TBTSchaltuhrBase::Paint(Canvas& c) {
  TBTFront::Paint(c);
  DrawTimerClockFace(c, Body, Selected);
}

// Brings the element up to date before its state is read, so that the output is right from the
// start and not only after the first twenty ticks.
void TBTSchaltuhrBase::SimStart() {
  ticks_ = 0;
  if (!element_) return;
  element_->Resync();
  if (OutputCount() > 0) SetOutputBool(0, element_->State());
}

void TBTSchaltuhrBase::TimerTick() {
  // The old value is compared: 0 to 18 return, and the twentieth call finds 19 and goes on. The
  // count starts again even without an element.
  if (ticks_++ < 19) return;
  ticks_ = 0;
  if (!element_) return;
  element_->InvalidateFace();
  element_->Check();
  if (OutputCount() > 0) SetOutputBool(0, element_->State());
}

TBTTagesSchaltuhr::TBTTagesSchaltuhr() : TBTSchaltuhrBase("DTi", "TTagesSchaltuhr", 18210) {}
std::string TBTTagesSchaltuhr::BiboName() const {
  return digital::ByLanguage("Tagesschaltuhr", "Day timer", "Timer journalier");
}

TBTWochenSchaltuhr::TBTWochenSchaltuhr() : TBTSchaltuhrBase("WTi", "TWochenSchaltuhr", 18215) {}
std::string TBTWochenSchaltuhr::BiboName() const {
  return digital::ByLanguage("Wochenschaltuhr", "Week timer", "Timer semaine");
}

// ---- alarm clock ----------------------------------------------------------------------------

TBTSchaltUhr::TBTSchaltUhr() {
  FPElementClass = "TSchaltUhr";
  Prefix = "Ti";
  HelpContext = 18205;
  Ticked = true;
  SetInputCount(1);
  SetOutputCount(1);
}

// The element may outlive its component: it must not call a reset that is gone.
TBTSchaltUhr::~TBTSchaltUhr() {
  // The callback captures this component.
  if (element_) element_->OnAlarmReset = nullptr;
}

std::string TBTSchaltUhr::BiboName() const { return digital::ByLanguage("Wecker", "Alarm clock", "Alarme horloge"); }

// Adds a second line to the inherited hint: the alarm's day, if it has a text, then its time.
// Without an element the inherited hint stands alone.
std::string TBTSchaltUhr::GetHinweistext() const {
  std::string h = TBTFront::GetHinweistext();
  if (!element_) return h;
  h += "\r";
  const std::string day = TSchaltUhr::DayText(element_->AlarmDay);
  if (!day.empty()) h += day + ". ";
  int hh = 0, mm = 0, ss = 0;
  DayTimeToHMS(element_->AlarmTime, hh, mm, ss);
  return h + LongTimeText(hh, mm, ss);
}

void TBTSchaltUhr::SetFPElement(TFP_Element* e) {
  // Unhooks the old element while the pointer still names it; otherwise it would go on resetting
  // this component after the change.
  if (element_) element_->OnAlarmReset = nullptr;
  TBTFront::SetFPElement(e);
  element_ = qobject_cast<TSchaltUhr*>(e);
  if (element_) element_->OnAlarmReset = [this](TSchaltUhr&) { ResetAlarm(); };
}

void TBTSchaltUhr::NameInputs() { digital::NamePins(Inputs(), {"|RST"}); }
void TBTSchaltUhr::NameOutputs() { digital::NamePins(Outputs(), {"Q"}); }

void TBTSchaltUhr::Paint(Canvas& c) {
  TBTFront::Paint(c);
  DrawTimerClockFace(c, Body, Selected);
}

void TBTSchaltUhr::SimStart() {
  if (element_) element_->OnAlarmReset = [this](TSchaltUhr&) { ResetAlarm(); };
  ticks_ = 0;
  if (OutputCount() > 0) SetOutputBool(0, false);
  lastRst_ = false;
  // The first check looks back only as far as this moment, so an alarm time that passed before the
  // start or the reset does not fire afterwards.
  lastCheck_ = WallSeconds(WallNow());
  triggered_ = false;
}

void TBTSchaltUhr::Calculate() {
  if (InputCount() < 1) return;
  const bool rst = GetInputBool(0);
  // Resets on the falling edge only: inputs 1, 1, 0, 0 reset once, at the third call. SimStart
  // clears lastRst_, so the new level must be stored after it.
  if (lastRst_ && !rst) SimStart();
  lastRst_ = rst;
}

void TBTSchaltUhr::TimerTick() {
  if (++ticks_ < 20) return;
  ticks_ = 0;
  if (!element_) return;
  element_->InvalidateClock();
  // Every check moves the last-check time on, also on days that are not the alarm's: the
  // alarm fires when its moment on its day lies between two checks, and only then.
  const std::int64_t now = WallSeconds(WallNow());
  if (AlarmDue(lastCheck_, now, element_->AlarmSeconds(), element_->AlarmDay)) {
    // The output stays on once the alarm has fired; later checks never clear it, a reset does.
    if (OutputCount() > 0) SetOutputBool(0, true);
    triggered_ = true;
  }
  lastCheck_ = now;
}

void TBTSchaltUhr::SaveDefaultSet(TCustomIniFile& ini, const std::string& section) {
  ini.WriteBool(digital::ValueSection(section, *this), "Triggered", triggered_);
}

void TBTSchaltUhr::LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int) {
  triggered_ = ini.ReadBool(digital::ValueSection(section, *this), "Triggered", false);
  // Puts the saved alarm back on the output; a file without the entry gives off.
  if (OutputCount() > 0) SetOutputBool(0, triggered_);
}

// ---- stop watch -----------------------------------------------------------------------------

TBTStopUhr::TBTStopUhr() {
  FPElementClass = "TStopUhr";
  Prefix = "Stp";
  HelpContext = 18200;
  SetInputCount(3);
  SetOutputCount(2);
}

TBTStopUhr::~TBTStopUhr() {
  if (element_) element_->OnStart = element_->OnStop = element_->OnReset = nullptr;
}

std::string TBTStopUhr::BiboName() const {
  return digital::ByLanguage("Stoppuhr", "Stop watch", "Chronomètre");
}

void TBTStopUhr::SetFPElement(TFP_Element* e) {
  if (element_) element_->OnStart = element_->OnStop = element_->OnReset = nullptr;
  TBTFront::SetFPElement(e);
  element_ = qobject_cast<TStopUhr*>(e);
  if (!element_) return;
  element_->OnStart = [this](TStopUhr&) { StartWatch(); };
  element_->OnStop = [this](TStopUhr&) { StopWatch(); };
  element_->OnReset = [this](TStopUhr&) { ResetWatch(); };
}

void TBTStopUhr::NameInputs() { digital::NamePins(Inputs(), {"|RUN", "|STP", "|RST"}); }

void TBTStopUhr::NameOutputs() {
  if (OutputCount() > 0) Output(0).SetName("T");
  if (OutputCount() > 1) Output(1).SetName("$T");
}

double TBTStopUhr::ElapsedSeconds() const {
  if (!element_) return 0;
  // The lower bound of 1 keeps the division defined if the frequency is reported as zero. 2500
  // ticks at 1000 per second give 2.5.
  return static_cast<double>(element_->ElapsedTicks()) / static_cast<double>(std::max<std::int64_t>(PerformanceFrequency(), 1));
}

void TBTStopUhr::StartWatch() {
  if (!element_) return;
  if (!element_->Running) {
    const std::int64_t now = PerformanceCounter();
    // Moves the start forward by the length of the pause, so the time already measured is kept.
    // Start 100, stopped at 400, resumed at 1000: the start becomes 700 and the gap is still 300.
    // A watch that is already running skips this.
    element_->StartCount += now - element_->CurrentCount;
    element_->CurrentCount = now;
  }
  element_->Running = true;
  element_->UpdateDisplay();
  element_->update();
}

void TBTStopUhr::StopWatch() {
  if (!element_ || !element_->Running) return;
  element_->CurrentCount = PerformanceCounter();
  element_->Running = false;
  element_->UpdateDisplay();
  element_->update();
  // The final time is rounded to milliseconds, 1.23456 to 1.235; while the watch runs, Calculate
  // sends it unrounded.
  if (OutputCount() > 0) SetOutputValue(0, std::round(ElapsedSeconds() * 1000) / 1000);
  if (OutputCount() > 1) SetOutputString(1, element_->TimeText);
}

void TBTStopUhr::ResetWatch() {
  SimStart();
  if (!element_) return;
  element_->UpdateDisplay();
  element_->update();
}

void TBTStopUhr::SimStart() {
  if (!element_) return;
  // Equal counts mean no elapsed time, and StartWatch relies only on their gap, so neither has to
  // be zero.
  element_->CurrentCount = element_->StartCount;
  element_->Running = false;
  element_->UpdateDisplay();
  element_->update();
  if (OutputCount() > 0) SetOutputValue(0, 0);
  if (OutputCount() > 1) SetOutputString(1, element_->TimeText);
}

void TBTStopUhr::Calculate() {
  if (InputCount() < 3) return;
  const bool run = GetInputBool(0), stp = GetInputBool(1), rst = GetInputBool(2);
  // Each input acts on its falling edge, in this order. When all three fall together the reset
  // comes last and leaves the watch stopped at zero; when run and stop fall together, it ends up
  // stopped.
  if (lastRun_ && !run) StartWatch();
  if (lastStp_ && !stp) StopWatch();
  if (lastRst_ && !rst) ResetWatch();
  if (element_ && element_->Running) {
    element_->CurrentCount = PerformanceCounter();
    element_->UpdateDisplay();
    if (OutputCount() > 0) SetOutputValue(0, ElapsedSeconds());
    if (OutputCount() > 1) SetOutputString(1, element_->TimeText);
  }
  lastRun_ = run;
  lastStp_ = stp;
  lastRst_ = rst;
}

void TBTStopUhr::SaveDefaultSet(TCustomIniFile& ini, const std::string& section) {
  if (!element_) return;
  const std::string s = digital::ValueSection(section, *this);
  // Saves the elapsed ticks, not the two counts, since a counter reading means nothing in a later
  // session. The 64 bits go out as two signed 32-bit halves: 6442450944 becomes TimeH 1 and TimeL
  // -2147483648.
  const auto elapsed = static_cast<std::uint64_t>(element_->ElapsedTicks());
  ini.WriteBool(s, "Running", element_->Running);
  ini.WriteInteger(s, "TimeH", static_cast<std::int32_t>(static_cast<std::uint32_t>(elapsed >> 32)));
  ini.WriteInteger(s, "TimeL", static_cast<std::int32_t>(static_cast<std::uint32_t>(elapsed & 0xFFFFFFFFu)));
}

void TBTStopUhr::LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int) {
  if (!element_) return;
  const std::string s = digital::ValueSection(section, *this);
  const auto hi = static_cast<std::uint32_t>(ini.ReadInteger(s, "TimeH", 0));
  // Back to unsigned before joining: a negative low half would otherwise extend its sign over the
  // high half.
  const auto lo = static_cast<std::uint32_t>(ini.ReadInteger(s, "TimeL", 0));
  // A negative time (a damaged file) restores as zero.
  const std::int64_t elapsed = std::max<std::int64_t>(static_cast<std::int64_t>((std::uint64_t{hi} << 32) | lo), 0);
  const std::int64_t now = PerformanceCounter();
  // Rebuilds the counts around the present reading: with 300 elapsed and a counter at 5000, the
  // start is 4700. A watch saved while running goes on from there, without the time between saving
  // and loading.
  element_->StartCount = now - elapsed;
  element_->CurrentCount = now;
  element_->Running = ini.ReadBool(s, "Running", false);
  element_->UpdateDisplay();
  element_->update();
  if (OutputCount() > 0) SetOutputValue(0, std::round(ElapsedSeconds() * 1000) / 1000);
  if (OutputCount() > 1) SetOutputString(1, element_->TimeText);
}

// The watch: a large face with a heavy centre, hands at twelve and three.
void TBTStopUhr::Paint(Canvas& c) {
  TBTFront::Paint(c);
  const int cx = Cx(Body), cy = Cy(Body) - 14;
  const TColor pen = Selected ? 0x0000FF : 0x000000;
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetColor(pen);
  c.Pen.SetWidth(3);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(0xFFFFFF);
  c.Ellipse(cx - 30, cy - 30, cx + 30, cy + 30);
  c.Brush.SetColor(pen);
  c.Ellipse(cx - 3, cy - 3, cx + 4, cy + 4);
  c.Pen.SetWidth(2);
  Line(c, cx, cy, cx, cy - 26);
  Line(c, cx, cy, cx + 20, cy);
  c.Pen.SetWidth(1);
}
