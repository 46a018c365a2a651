/*
 * Draws date and time and moves a list of switching times between the element and a stream, a
 * settings file, a dialog and a web page. One base element serves both variants: the flag given to
 * werk_ at construction makes Week() add the weekday to entries in the settings and on the web
 * page. The stream, settings and web readers build their new list aside and move it into werk_
 * after their checks, so refused input leaves the old list whole. The settings and web paths also
 * call Resync() once the list is settled.
 */
#include "panel/timers/FP_Schaltuhr.h"

#include <charconv>

#include "core/Gradient.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Registry.h"
#include "panel/web/FP_Web.h"
#include "panel/InputCommon.h"
#include "panel/dialogs/DLG_WochenUhr.h"
#include "platform/Canvas.h"
#include "platform/IniFile.h"

// These objects register the classes while static data is initialised. Each string matches what
// the class returns from ClassName(), so a rename has to change both.
static TFPElementRegistrar<TTagesSchaltuhr> g_regTag("TTagesSchaltuhr");
static TFPElementRegistrar<TWochenSchaltuhr> g_regWoche("TWochenSchaltuhr");

namespace {
// Text of nothing but blanks gives an empty string, which WebSetValue takes as a field to skip.
std::string Trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  const std::size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// Succeeds only when the whole text is one number that fits an int: "12x" stops before the end,
// and an overflowing value sets ec. std::from_chars takes no leading plus, so it is stepped over
// first; a lone "+" then leaves nothing to parse and fails.
bool ParseInt(const std::string& s, int& v) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = b + s.size();
  if (*b == '+') ++b;
  const auto res = std::from_chars(b, e, v);
  return res.ec == std::errc() && res.ptr == e;
}
}  // namespace

TSchaltuhrElement::TSchaltuhrElement(QWidget* owner, bool week) : TFP_Element(owner), werk_(week) {
  SetBevelOuter(bvLowered);
  SetBevelWidth(2);
  SetHintergrundFarbe(0xC0C0C0);
  Einstellbar = true;
  setGeometry(x(), y(), 128, 48);
}

TTagesSchaltuhr::TTagesSchaltuhr(QWidget* owner) : TSchaltuhrElement(owner, false) {
  static const std::string hints[3] = {"Tagesschaltuhr", "Day timer", "Timer journalier"};
  Hint = ByLanguage(hints);
}

TWochenSchaltuhr::TWochenSchaltuhr(QWidget* owner) : TSchaltuhrElement(owner, true) {
  static const std::string hints[3] = {"Wochenschaltuhr", "Week timer", "Timer semaine"};
  Hint = ByLanguage(hints);
}

void TSchaltuhrElement::InvalidateFace() {
  const int f = FrameWidth();
  // A frame wider than the element would give a negative size, so both sides are held at 0.
  update(QRect(f, f, std::max(width() - 2 * f, 0), std::max(height() - 2 * f, 0)));
}

void TSchaltuhrElement::Paint(Canvas& c) {
  TFP_Element::Paint(c);
  const int f = FrameWidth(), h = height();
  const TRect r{f, f, width() - f, h - f};
  if (!GetBisteTransparent() && !HintergrundWieFrontplatte)
    GradientRect(c, r, HintergrundFarbe(), true, true, ScaleColor(HintergrundFarbe(), 0.92));
  c.Save();
  c.SetClipRect(r);
  c.Font.SetName("Arial");
  // Two rows share the height inside the frame less 4 pixels: 48 high with a frame of 2 gives (48
  // - 4 - 4) / 2 = 20. The floor of 1 keeps a very low element from asking for a zero or negative
  // font height.
  c.Font.SetHeight(std::max((h - 2 * f - 4) / 2, 1));
  c.Font.SetStyle(0);
  c.Font.SetColor(TextColor);
  c.Brush.SetStyle(bsClear);
  // One reading of the clock serves both rows, so date and time cannot come from different sides
  // of midnight.
  const WallTime now = WallNow();
  c.TextOut(f + h / 6 + 2, f + 2, ShortDateText(now));
  c.TextOut(f + h / 6 + 2, h / 2, LongTimeText(now.Hour, now.Minute, now.Second));
  c.Brush.SetStyle(bsSolid);
  c.Restore();
}

// ---- record ---------------------------------------------------------------------------------

void TSchaltuhrElement::writeToStream(TWriter& w) {
  // The order and widths of these writes are the format: readFromStream takes the same fields in
  // the same order, so a change here needs the matching one there.
  TFP_Element::writeToStream(w);
  w.RawI16(static_cast<std::int16_t>(width()));
  w.RawI16(static_cast<std::int16_t>(height()));
  w.RawI32(TextColor);
  w.RawI32(HintergrundFarbe());
  w.Integer(Tag);
  w.Integer(static_cast<std::int32_t>(werk_.Zeiten.size()));
  for (const TSchaltZeit& z : werk_.Zeiten) z.WriteRecord(w);
}

void TSchaltuhrElement::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  // The fields go into locals first, so a throw while reading leaves size, colours, Tag and list
  // as they were; only the base part has been taken in by then. Declarators are evaluated left to
  // right, so the width leaves the stream before the height.
  const int w = r.RawI16(), h = r.RawI16();
  const TColor text = r.RawI32(), back = r.RawI32();
  const std::int32_t tag = r.Integer();
  const std::int32_t n = r.Integer();
  // The count sizes the list: it must fit the limit and the bytes that follow.
  if (n < 0 || n > kMaxZeiten || static_cast<std::size_t>(n) * kSchaltZeitRecordSize > r.Remaining())
    throw StreamError(StreamError::InvalidValue);
  std::vector<TSchaltZeit> list(static_cast<std::size_t>(n));
  for (TSchaltZeit& z : list) z.ReadRecord(r);
  resize(ClampRecordSize(w), ClampRecordSize(h));
  TextColor = text;
  TFP_Element::SetHintergrundFarbe(back);
  Tag = tag;
  werk_.Zeiten = std::move(list);
  update();
}

// ---- settings -------------------------------------------------------------------------------

int TSchaltuhrElement::Eigenschaften() { return WochenUhrEigenschaften(*this); }

void TSchaltuhrElement::EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) {
  const std::string s = prefix + "." + ElementName;
  // Entries are numbered from 1, so the second one's hour is "Hour2". Loading reads only numbers
  // up to ActionCount, so higher keys left from a longer list have no effect.
  ini.WriteInteger(s, "ActionCount", static_cast<int>(werk_.Zeiten.size()));
  int n = 0;
  for (const TSchaltZeit& z : werk_.Zeiten) {
    const std::string k = std::to_string(++n);
    ini.WriteInteger(s, "Hour" + k, z.Hour);
    ini.WriteInteger(s, "Minute" + k, z.Minute);
    ini.WriteInteger(s, "Second" + k, z.Second);
    if (Week()) ini.WriteInteger(s, "Day" + k, z.Day);
    ini.WriteBool(s, "Action" + k, z.Action);
  }
}

bool TSchaltuhrElement::EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) {
  const std::string s = prefix + "." + ElementName;
  const int count = ini.ReadInteger(s, "ActionCount", 0);
  // The check looks for the keys and changes nothing. It is stricter than loading: a missing
  // ActionCount fails here but keeps the list there, and a missing entry key fails here but loads
  // as 0 or false.
  if (checkOnly) {
    if (!ini.ValueExists(s, "ActionCount") || count < 0 || count > kMaxZeiten) return false;
    for (int n = 1; n <= count; ++n) {
      const std::string k = std::to_string(n);
      for (const char* key : {"Hour", "Minute", "Second", "Day", "Action"}) {
        if (!Week() && std::string(key) == "Day") continue;
        if (!ini.ValueExists(s, key + k)) return false;
      }
    }
    return true;
  }
  // A file without the list (a project's first run) keeps the list the element has; a count
  // beyond what a list holds is no list of ours: the list stays as it is then too.
  if (!ini.ValueExists(s, "ActionCount")) {
    werk_.Resync();
    update();
    return true;
  }
  // Refused before reserve(), since a negative count cast to size_t would ask for an enormous
  // block.
  if (count < 0 || count > kMaxZeiten) return false;
  std::vector<TSchaltZeit> list;
  list.reserve(static_cast<std::size_t>(count));
  for (int n = 1; n <= count; ++n) {
    const std::string k = std::to_string(n);
    TSchaltZeit z;
    z.Hour = static_cast<std::uint16_t>(ini.ReadInteger(s, "Hour" + k, 0));
    z.Minute = static_cast<std::uint16_t>(ini.ReadInteger(s, "Minute" + k, 0));
    z.Second = static_cast<std::uint16_t>(ini.ReadInteger(s, "Second" + k, 0));
    z.Day = Week() ? static_cast<std::uint16_t>(ini.ReadInteger(s, "Day" + k, 0)) : 0;
    z.Action = ini.ReadBool(s, "Action" + k, false);
    list.push_back(z);
  }
  werk_.Zeiten = std::move(list);
  // Comes after the move, so that werk_ is resynced with the new entries in place.
  werk_.Resync();
  update();
  return true;
}

// ---- web ------------------------------------------------------------------------------------

std::string TSchaltuhrElement::EntryText(const TSchaltZeit& z) const {
  std::string line;
  if (Week()) line = z.DayText() + ". ";
  return line + LongTimeText(z.Hour, z.Minute, z.Second) + " " + z.ActionText();
}

void TSchaltuhrElement::WriteHtmlPage(std::vector<std::string>& lines) {
  if (!Einstellbar) {
    WriteHtmlBlock(lines);
    return;
  }
  WriteHtmlTitle(lines);
  lines.push_back("</BR>");
  for (const TSchaltZeit& z : werk_.Zeiten) lines.push_back(HtmlEscape(EntryText(z)) + "</BR>");
  lines.push_back("</BR>");
  lines.push_back(Week() ? "H;M;S;D;STAT</BR>" : "H;M;S;STAT</BR>");
  lines.push_back("<form action=\"/Submit\">");
  std::string area = "<textarea name=\"" + HtmlEscape(WebFieldName()) + "\" cols=\"20\" rows=\"10\" wrap=\"off\">";
  // Entries are written in the form WebSetValue parses, so the page can be submitted unchanged.
  // 07:30:00 with Action set is "7;30;0;1" for the day timer and, on day 2, "7;30;0;2;1" for the
  // week timer.
  for (const TSchaltZeit& z : werk_.Zeiten) {
    area += std::to_string(z.Hour) + ";" + std::to_string(z.Minute) + ";" + std::to_string(z.Second) + ";";
    if (Week()) area += std::to_string(z.Day) + ";";
    area += z.Action ? "1" : "0";
    area += "\r";
  }
  lines.push_back(area + "</textarea></BR>");
  lines.push_back(HtmlSubmitButton());
  lines.push_back("</form>");
}

void TSchaltuhrElement::WebSetValue(const std::string& text) {
  // Lines end at CR, LF or CR LF: browsers send CR LF, the page itself writes CR alone.
  std::vector<std::string> lines;
  std::string cur;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '\r' || ch == '\n') {
      if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      // Empty lines vanish here. An empty text therefore leaves no lines at all, and the loop
      // below then yields an empty list, which clears the element's.
      if (!cur.empty()) lines.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  if (!cur.empty()) lines.push_back(cur);

  const std::size_t want = Week() ? 5 : 4;
  std::vector<TSchaltZeit> list;
  for (const std::string& line : lines) {
    std::vector<int> v;
    std::size_t start = 0;
    bool bad = false;
    // The <= gives the text after the last semicolon its turn. Empty fields are skipped, so
    // "7;30;0;1;" still has four, while "7;30;;1" has three and is refused.
    while (start <= line.size()) {
      std::size_t semi = line.find(';', start);
      if (semi == std::string::npos) semi = line.size();
      const std::string field = Trim(line.substr(start, semi - start));
      start = semi + 1;
      if (field.empty()) continue;
      int x = 0;
      if (!ParseInt(field, x)) bad = true;
      v.push_back(x);
    }
    // A line of another number of fields says nothing sure about any entry: it fails the
    // input as a bad number does.
    if (bad || v.size() != want) return;
    TSchaltZeit z;
    // Checked while still int: cast to 16 bits first, 65543 would pass as hour 7.
    if (v[0] < 0 || v[0] > 23 || v[1] < 0 || v[1] > 59 || v[2] < 0 || v[2] > 59) return;
    z.Hour = static_cast<std::uint16_t>(v[0]);
    z.Minute = static_cast<std::uint16_t>(v[1]);
    z.Second = static_cast<std::uint16_t>(v[2]);
    if (Week()) {
      if (v[3] < 1 || v[3] > 7) return;
      z.Day = static_cast<std::uint16_t>(v[3]);
    }
    // The state is the last field in both formats; a number other than 0 sets it.
    z.Action = v[want - 1] != 0;
    list.push_back(z);
    // One entry over the limit refuses the whole input instead of cutting the list off.
    if (list.size() > static_cast<std::size_t>(kMaxZeiten)) return;
  }
  werk_.Zeiten = std::move(list);
  // Lines may be typed in any order, so the list is sorted before werk_ is resynced to it.
  SortSchaltZeiten(werk_.Zeiten);
  werk_.Resync();
  update();
}
