/*
 * Shows the current weekday and time above an alarm setting that a dialog, a stream, a settings
 * file and a web page can change. AlarmTime and AlarmDay are the state they all share; where
 * single parts are needed, the time is split by DayTimeToHMS and put together again by
 * HMSToDayTime. Nothing here compares the alarm with the clock, and the hotkeys act only through
 * the OnAlarmReset callback. The order of DayList is tied to the numbering of AlarmDay, on which
 * both the dialog and the web page rely.
 */
#include "panel/timers/FP_Wecker.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "core/Gradient.h"
#include "core/Props.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Registry.h"
#include "panel/web/FP_Web.h"
#include "panel/InputCommon.h"
#include "panel/timers/SchaltZeit.h"
#include "panel/timers/TimerTexts.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"
#include "platform/IniFile.h"

// The string has to stay equal to what ClassName() returns.
static TFPElementRegistrar<TSchaltUhr> g_regWecker("TSchaltUhr");

TSchaltUhr::TSchaltUhr(QWidget* owner) : TFP_Element(owner) {
  SetBevelOuter(bvLowered);
  SetBevelWidth(2);
  SetHintergrundFarbe(0xC0C0C0);
  Einstellbar = true;
  static const std::string hints[3] = {"Wecker", "Alarm clock", "Heure d'alarme"};
  Hint = ByLanguage(hints);
  // The index in this list is the value of AlarmDay: 0 is the daily entry, 1 Sunday and 7
  // Saturday. Reordering it would give stored alarms another day.
  DayList.push_back(TimerText(kTextTaeglich));
  for (const char* d : {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"})
    DayList.push_back(Translate(d));
  // Action 1 is the entry "= RST" below and the only one HotkeyPressed acts on; 0 does nothing.
  for (int i = 0; i < 5; ++i) AddHotkey().OnKeyDown = [this](THotkey& h) { HotkeyPressed(h); };
  ActionNames = std::make_unique<std::vector<std::string>>(std::vector<std::string>{" ---", "= RST"});
  setGeometry(x(), y(), 128, 48);
}

std::string TSchaltUhr::DayText(int day) {
  static const std::string days[3][7] = {{"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"},
                                         {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"},
                                         {"Di", "Lu", "Ma", "Me", "Ju", "Ve", "Sa"}};
  if (day < 1 || day > 7) return {};
  // An index beyond the three languages falls back to the first row. Day 2 there is element 1,
  // "Mo".
  return days[LanguageIndex < 3 ? LanguageIndex : 0][day - 1];
}

int TSchaltUhr::AlarmSeconds() const {
  int h = 0, m = 0, s = 0;
  DayTimeToHMS(AlarmTime, h, m, s);
  // An alarm at 07:30:00 gives 7 * 3600 + 30 * 60 = 27000.
  return h * 3600 + m * 60 + s;
}

void TSchaltUhr::HotkeyPressed(THotkey& h) {
  if (h.Action == 1 && OnAlarmReset) OnAlarmReset(*this);
}

void TSchaltUhr::InvalidateClock() {
  const int f = FrameWidth();
  // A QRect made from two points includes both corners, hence the extra -1 on the right. At a
  // height of 48 the area ends at row 22, above the alarm text that starts at 24.
  update(QRect(QPoint(f, f), QPoint(width() - f - 1, height() / 2 - 2)));
}

void TSchaltUhr::Paint(Canvas& c) {
  TFP_Element::Paint(c);
  const int f = FrameWidth(), h = height();
  const TRect r{f, f, width() - f, h - f};
  if (!GetBisteTransparent() && !HintergrundWieFrontplatte)
    GradientRect(c, r, HintergrundFarbe(), true, true, ScaleColor(HintergrundFarbe(), 0.92));
  // Half the inner height for each row: 48 high with a frame of 2 gives 20. The day column then
  // starts at 2 + 8 + 2 = 12 and the time column at 12 + 34 = 46.
  const int fontHeight = std::max((h - 2 * f - 4) / 2, 1);
  c.Font.SetName("Arial");
  c.Font.SetHeight(fontHeight);
  c.Font.SetStyle(0);
  c.Save();
  c.SetClipRect(r);
  c.Brush.SetStyle(bsClear);
  const int x1 = f + h / 6 + 2;
  const int x2 = x1 + static_cast<int>(std::lround(1.7 * fontHeight));
  int ah = 0, am = 0, as = 0;
  DayTimeToHMS(AlarmTime, ah, am, as);
  c.Font.SetColor(AlarmColor);
  // Day 0 draws no weekday, but the time keeps its column, so it stays lined up with the clock
  // above.
  if (AlarmDay > 0) c.TextOut(x1, h / 2, DayText(AlarmDay) + ", ");
  c.TextOut(x2, h / 2, LongTimeText(ah, am, as));
  // Weekday and time come from one reading, so they cannot disagree around midnight.
  const WallTime now = WallNow();
  c.Font.SetColor(ClockColor);
  c.TextOut(x1, f + 2, DayText(WeekdayOf(now)) + ", ");
  c.TextOut(x2, f + 2, LongTimeText(now.Hour, now.Minute, now.Second));
  c.Brush.SetStyle(bsSolid);
  c.Restore();
}

// ---- record ---------------------------------------------------------------------------------

void TSchaltUhr::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  w.RawI16(static_cast<std::int16_t>(width()));
  w.RawI16(static_cast<std::int16_t>(height()));
  w.RawI32(ClockColor);
  w.RawI32(HintergrundFarbe());
  w.RawI32(AlarmColor);
  // The double goes out as its eight bytes in memory order, with no conversion; readFromStream
  // copies them back the same way.
  std::uint8_t raw[8];
  std::memcpy(raw, &AlarmTime, 8);
  w.Raw(raw, 8);
  w.Integer(AlarmDay);
}

void TSchaltUhr::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  // Nothing is assigned to the element's own fields until the last value is read and the time is
  // checked, so a throw leaves the alarm, colours and size as they were.
  const int w = r.RawI16(), h = r.RawI16();
  const TColor clock = r.RawI32(), back = r.RawI32(), alarm = r.RawI32();
  double t = 0;
  std::uint8_t raw[8];
  r.Raw(raw, 8);
  std::memcpy(&t, raw, 8);
  // No time of day can be taken from a value that is no number.
  if (!std::isfinite(t)) throw StreamError(StreamError::InvalidValue);
  // The low byte of the version tells whether the record holds a day. Below 2 it does not, and
  // reading one would consume bytes of whatever follows, so the current day is kept.
  const std::int32_t day = (version & 0xFF) >= 2 ? r.Integer() : AlarmDay;
  resize(ClampRecordSize(w), ClampRecordSize(h));
  ClockColor = clock;
  TFP_Element::SetHintergrundFarbe(back);
  AlarmColor = alarm;
  AlarmTime = t;
  AlarmDay = day;
  update();
}

// ---- settings -------------------------------------------------------------------------------

int TSchaltUhr::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(18205);
  // The dialog rows work on these locals, which are copied back after ShowModal() whatever it
  // returns.
  double time = AlarmTime;
  std::int32_t day = AlarmDay, clock = ClockColor, alarm = AlarmColor, back = HintergrundFarbe();
  rows.AddCaptionProp(Translate("Alarm"));
  rows.AddDayTimeProp(TimerText(kTextZeit), time);
  // The combo's position in DayList serves directly as the day number.
  rows.AddComboProp(TimerText(kTextWochentag), day, 120, DayList);
  rows.AddCaptionProp(Translate("Farbe"));
  rows.AddColorProp(TimerText(kTextZeit), clock);
  rows.AddColorProp(Translate("Alarm"), alarm);
  // Taken before the dialog opens: the background is written back only if its row was offered,
  // even if the flags change meanwhile.
  const bool ownBack = !HintergrundWieFrontplatte && !GetBisteTransparent();
  if (ownBack) rows.AddColorProp(Translate("Hintergrund"), back);
  AddHotkeyRows(*this, rows);
  AddOptionRows(*this, rows);
  const int result = dlg.ShowModal();
  AlarmTime = time;
  AlarmDay = day;
  ClockColor = clock;
  AlarmColor = alarm;
  if (ownBack) SetHintergrundFarbe(back);
  update();
  return result;
}

void TSchaltUhr::EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) {
  const std::string s = prefix + "." + ElementName;
  int h = 0, m = 0, sec = 0;
  // Only hour, minute and second are stored, so a date part in AlarmTime does not reach the file.
  DayTimeToHMS(AlarmTime, h, m, sec);
  ini.WriteInteger(s, "Hour", h);
  ini.WriteInteger(s, "Minute", m);
  ini.WriteInteger(s, "Second", sec);
  ini.WriteInteger(s, "Day", AlarmDay);
}

bool TSchaltUhr::EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) {
  const std::string s = prefix + "." + ElementName;
  if (checkOnly) {
    // The check wants all four keys, whereas loading below accepts a file that lacks some of them.
    for (const char* k : {"Hour", "Minute", "Second", "Day"})
      if (!ini.ValueExists(s, k)) return false;
    return true;
  }
  // Missing keys (a project's first run) keep the alarm as it is set.
  int h = 0, m = 0, sec = 0;
  // The parts of the present alarm serve as defaults, so a file with only "Minute" = 30 turns
  // 07:15:00 into 07:30:00.
  DayTimeToHMS(AlarmTime, h, m, sec);
  h = ini.ReadInteger(s, "Hour", h);
  m = ini.ReadInteger(s, "Minute", m);
  sec = ini.ReadInteger(s, "Second", sec);
  // A time of day that does not exist is no alarm time: the alarm time stays.
  if (h >= 0 && h <= 23 && m >= 0 && m <= 59 && sec >= 0 && sec <= 59) AlarmTime = HMSToDayTime(h, m, sec);
  AlarmDay = ini.ReadInteger(s, "Day", AlarmDay);
  update();
  return true;
}

// ---- web ------------------------------------------------------------------------------------

void TSchaltUhr::WriteHtmlPage(std::vector<std::string>& lines) {
  // Without Einstellbar the page gets just the element's block and no form.
  if (!Einstellbar) {
    WriteHtmlBlock(lines);
    return;
  }
  WriteHtmlTitle(lines);
  lines.push_back("</BR>");
  lines.push_back(HtmlEscape(Translate("Alarm") + " (H:M:S-" + TimerText(kTextWochentag) + ")"));
  lines.push_back("<form action=\"/Submit\">");
  int ah = 0, am = 0, as = 0;
  DayTimeToHMS(AlarmTime, ah, am, as);
  const std::string name = HtmlEscape(WebFieldName());
  struct List {
    const char* head;
    char letter;
    int count;
    int current;
    const char* tail;
  };
  // All four lists share one field name, so the letter in front of each value, as in "M30", is
  // what tells WebSetValue which part it sets. The 8 days match the entries of DayList, which is
  // indexed by the same number below.
  const List lists[4] = {{"<select name=\"", 'H', 24, ah, "</select>"},
                         {":<select name=\"", 'M', 60, am, "</select>"},
                         {":<select name=\"", 'S', 60, as, "</select>"},
                         {"-<select name=\"", 'D', 8, AlarmDay, "</select></BR></BR>"}};
  for (const List& l : lists) {
    std::string s = std::string(l.head) + name + "\">";
    for (int i = 0; i < l.count; ++i) {
      // The quote opened here is closed by the next statement, which also marks the current value
      // as selected.
      s += "<option VALUE=\"" + std::string(1, l.letter) + std::to_string(i);
      s += i == l.current ? "\"selected>" : "\">";
      s += l.letter == 'D' ? HtmlEscape(DayList[static_cast<std::size_t>(i)]) : std::to_string(i);
    }
    lines.push_back(s + l.tail);
  }
  lines.push_back(HtmlSubmitButton());
  lines.push_back("</form>");
}

void TSchaltUhr::WebSetValue(const std::string& text) {
  // A letter and at least one more character are needed; this also makes reading *b below valid.
  if (text.size() < 2) return;
  const std::string num = text.substr(1, 1000);
  int v = 0;
  const char* b = num.data();
  const char* e = b + num.size();
  // std::from_chars accepts a minus but no plus, so a plus is skipped by hand.
  if (*b == '+') ++b;
  const auto res = std::from_chars(b, e, v);
  // The number has to reach the end of the text: "H7x" and an overflowing value change nothing.
  if (res.ec != std::errc() || res.ptr != e) return;
  int h = 0, m = 0, s = 0;
  // The present time is split so that one letter replaces one part: "M30" turns 07:15:00 into
  // 07:30:00. For "D" the parts stay as they are and the same time of day is put together again.
  DayTimeToHMS(AlarmTime, h, m, s);
  switch (text[0]) {
    case 'D': AlarmDay = v; break;
    case 'H': h = v; break;
    case 'M': m = v; break;
    case 'S': s = v; break;
    default: return;
  }
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return;
  AlarmTime = HMSToDayTime(h, m, s);
  update();
}
