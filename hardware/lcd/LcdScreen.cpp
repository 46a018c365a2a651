/*
 * Turns a screen's inserts into four text lines, carries the inserts to and from a record stream,
 * and answers questions about the display types. Render blanks the lines and asks each insert with
 * a valid position for its text. FormatText works in two stages: it first puts a sample into the
 * shared preview sources, then formats whatever the insert's references point at. An insert
 * without references is tied to those sources and so shows the sample, while a bound one shows its
 * own value. WriteToStream and ReadFromStream must keep the same field order.
 */
#include "hardware/lcd/LcdScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "core/RecordError.h"
#include "core/formats.h"
#include "platform/Clock.h"
#include "platform/Locale.h"

namespace {

// Indexed by the stored kind code, so the order must stay that of TInsertKind.
const char* const kKindNames[kInsertKinds] = {"TEXT", "INT",  "FIXED", "FLOAT", "EXP",  "HEX",
                                              "BOOL", "BIN",  "%BAR",  "TIME",  "DATE", "STRING"};

// Halves to even, as the display always rounded; saturated to the 32-bit range a file's field
// width of 50 nines would overflow.
std::int32_t Round32(Value x) {
  // NaN would pass both limit checks below and reach the cast, whose result is then undefined.
  if (std::isnan(x)) return 0;
  const Value r = std::nearbyintl(x);
  if (r >= static_cast<Value>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  if (r <= static_cast<Value>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}

// Only ever widens: a text already longer than n comes back uncut.
std::string PadLeft(std::string s, int n) {
  if (static_cast<int>(s.size()) < n) s.insert(0, static_cast<std::size_t>(n) - s.size(), ' ');
  return s;
}

std::string Nines(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), '9'); }

std::string Trimmed(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string Overflow(int digits) { return std::string(static_cast<std::size_t>(std::max(digits, 0)), '>'); }

// d.ddddE+xx with `digits` significant digits and the locale's decimal separator.
std::string ExpText(Value v, int digits) {
  // Large enough for the 50 digits FormatText allows, plus sign, separator and exponent.
  char buf[128];
  // The precision counts digits after the point, hence one less: 5 digits make 1234.5 into
  // 1.2345E+03. With 1 digit no point is printed, so the search below may find none.
  std::snprintf(buf, sizeof buf, "%.*LE", std::max(digits, 1) - 1, v);
  std::string s = buf;
  const auto dot = s.find('.');
  if (dot != std::string::npos) s.replace(dot, 1, Locale().DecimalSeparator());
  return s;
}

std::tm NowTm() {
  const WallTime w = WallNow();
  std::tm t{};
  t.tm_year = w.Year - 1900;
  t.tm_mon = w.Month - 1;
  t.tm_mday = w.Day;
  t.tm_wday = w.DayOfWeek;
  t.tm_hour = w.Hour;
  t.tm_min = w.Minute;
  t.tm_sec = w.Second;
  return t;
}

// The smallest insert record: twelve typed values of at least one byte each.
constexpr std::size_t kMinInsertRecord = 12;

}  // namespace

const char* InsertKindName(int code) { return code >= 0 && code < kInsertKinds ? kKindNames[code] : "???"; }

// One value for all unbound inserts: each number insert formatted overwrites it, so it holds a
// sample only until the next FormatText.
Value& PreviewValue() {
  static Value v = 0;
  return v;
}

std::string& PreviewText() {
  static std::string t;
  return t;
}

// An unknown kind is ruled out first; it would otherwise count as using a channel.
bool TInsert::UsesChannel() const {
  const auto k = static_cast<TInsertKind>(Kind);
  return Kind < kInsertKinds && k != TInsertKind::Text && k != TInsertKind::Time && k != TInsertKind::Date;
}

std::string TInsert::ListText() const {
  if (Kind >= kInsertKinds) return "???";
  switch (static_cast<TInsertKind>(Kind)) {
    case TInsertKind::Text: return "TEXT(\"" + Text + "\")";
    case TInsertKind::Time: return "TIME";
    case TInsertKind::Date: return "DATE";
    case TInsertKind::String: return "$STRING";
    default: return std::string(kKindNames[Kind]) + "(IN" + std::to_string(Channel) + ")";
  }
}

// Not const: it ties missing references to the preview sources and fills in empty BIN texts.
std::string TInsert::FormatText() {
  if (!ValueRef) ValueRef = &PreviewValue();
  if (!TextRef) TextRef = &PreviewText();
  const std::string sign = ShowSign ? "-" : "";
  // Clamped again here, as the public fields can be set without passing through ReadFromStream.
  const int digits = std::clamp(Digits, 1, kLcdMaxDigits);
  const int decimals = std::clamp(Decimals, 0, kLcdMaxDecimals);
  if (Kind >= kInsertKinds) return {};
  const auto kind = static_cast<TInsertKind>(Kind);
  switch (kind) {
    // 5 digits with sign give -99999. From 10 digits on the nines exceed 32 bits and saturate, so
    // the sample becomes -2147483647 or its like at the limit.
    case TInsertKind::Int: PreviewValue() = Round32(TextToNumber(sign + Nines(digits))); break;
    case TInsertKind::Fixed: PreviewValue() = TextToNumber(sign + Nines(digits) + "." + Nines(decimals)); break;
    // The nine after the point counts as one of the digits: 5 digits give -9999.9.
    case TInsertKind::Float: PreviewValue() = TextToNumber(sign + Nines(digits - 1) + ".9"); break;
    case TInsertKind::Exp: PreviewValue() = -1.2345678E12L; break;
    case TInsertKind::Hex: PreviewValue() = Round32(TextToNumber(Nines(digits))); break;
    case TInsertKind::Bool:
    case TInsertKind::Bin: PreviewValue() = 0; break;
    case TInsertKind::Bar: PreviewValue() = 100; break;
    case TInsertKind::String: {
      std::string t = "$";
      // Letters advance every second place, so 50 digits end at Z. For 5 digits this builds
      // $ABBCC, which the String case below cuts to $ABBC.
      for (int i = 1; i <= digits; ++i) t += static_cast<char>(65 + i / 2);
      PreviewText() = t;
      break;
    }
    default: break;
  }
  // Must come after the sample is stored, or an unbound insert would show the previous insert's
  // value.
  const Value v = *ValueRef;
  switch (kind) {
    case TInsertKind::Text: return Text;
    case TInsertKind::Int: {
      std::int32_t n = Round32(v);
      // Without a sign a negative integer shows as 0, whereas EXP drops the minus and keeps the
      // magnitude.
      if (!ShowSign && n < 0) n = 0;
      std::string s = std::to_string(n);
      const bool negative = !s.empty() && s[0] == '-';
      if (negative) s.erase(0, 1);
      // The minus is already off, so only digits count: with 5 digits 99999 fits and 100000
      // becomes >>>>>.
      if (static_cast<int>(s.size()) > digits)
        s = Overflow(digits);
      else if (LeadingZeros && static_cast<int>(s.size()) < digits)
        s.insert(0, static_cast<std::size_t>(digits) - s.size(), '0');
      // A blank holds the sign's place for values from 0 up, so the digits do not shift when the
      // sign changes.
      if (ShowSign) s.insert(0, negative ? "-" : " ");
      return FlushRight ? PadLeft(s, ShowSign ? digits + 1 : digits) : s;
    }
    case TInsertKind::Fixed:
    case TInsertKind::Float: {
      const bool fixed = kind == TInsertKind::Fixed;
      TFormatOptions o = fixed ? TFormatOptions{TFormatOption::Fixed} : TFormatOptions{TFormatOption::Float};
      if (!LeadingZeros) o.Include(TFormatOption::NoZero);
      std::string s = Trimmed(FormatNumber(o, digits, decimals, v));
      if (!ShowSign && v < 0 && !s.empty()) s.erase(0, 1);
      if (!FlushRight) return s;
      // Fixed adds the decimals and the separator, 5 + 2 + 1 = 8; Float's decimals are among its
      // digits, so 5 + 1 = 6. A shown sign takes one more.
      const int width = fixed ? digits + decimals + 1 : digits + 1;
      return PadLeft(s, ShowSign ? width + 1 : width);
    }
    case TInsertKind::Exp: {
      std::string s = ExpText(v, digits);
      if (!ShowSign && v < 0 && !s.empty()) s.erase(0, 1);
      // The separator and a four-character exponent add 5 to the digits, the sign one more:
      // -1.2346E+12 has 11 characters for 5 digits.
      return FlushRight ? PadLeft(s, ShowSign ? digits + 6 : digits + 5) : s;
    }
    case TInsertKind::Hex: {
      const std::int32_t n = Round32(v);
      char buf[16];
      // A negative number prints as its 32-bit pattern: -1 is FFFFFFFF, which overflows below 8
      // digits. The field width stops at 8 to stay inside buf; the next line adds further zeros.
      std::snprintf(buf, sizeof buf, "%0*X", std::min(digits, 8), static_cast<unsigned>(n));
      std::string s = buf;
      if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<std::size_t>(digits) - s.size(), '0');
      return static_cast<int>(s.size()) > digits ? Overflow(digits) : s;
    }
    case TInsertKind::Bool: return v > 2.5L ? HighText : LowText;
    case TInsertKind::Bin: {
      // Only the first character of each text is used below, so neither may be empty. The default
      // stays in the insert.
      if (HighText.empty()) HighText = "1";
      if (LowText.empty()) LowText = "0";
      const std::int32_t n = Round32(v);
      // Compared in floating point because digits may reach 50, too far for a 32-bit shift. 4
      // digits accept 0 to 15.
      if (n < 0 || static_cast<long double>(n) >= std::ldexp(1.0L, digits)) return Overflow(digits);
      std::string s;
      // Places from 31 up are zero for a non-negative n, and shifting by 32 or more would be
      // undefined.
      for (int i = digits - 1; i >= 0; --i) s += (i < 31 && (n >> i) & 1) ? HighText[0] : LowText[0];
      return s;
    }
    case TInsertKind::Bar: {
      // Written as a negation so that NaN lands in the overflow too.
      if (!(v >= 0 && v <= 100)) return Overflow(digits);
      // Cells in proportion to the percentage: 20 digits at 37 give 7.4, so 7 cells. Flush right,
      // the bar grows from the right edge.
      const std::int32_t k = Round32(static_cast<Value>(digits) / 100.0L * v);
      const std::string s(static_cast<std::size_t>(std::clamp(k, 0, digits)), '\xFF');
      return FlushRight ? PadLeft(s, digits) : s;
    }
    case TInsertKind::Time: return Locale().FormatTime(Locale().LongTimeFormat(), NowTm());
    case TInsertKind::Date: return Locale().FormatTime(Locale().ShortDateFormat(), NowTm());
    case TInsertKind::String: {
      const std::string s = TextRef->substr(0, static_cast<std::size_t>(digits));
      return FlushRight ? PadLeft(s, digits) : s;
    }
  }
  return {};
}

void TInsert::WriteToStream(TWriter& w) const {
  w.Integer(Row);
  w.Integer(Column);
  w.Integer(Kind);
  w.String(Text);
  w.Integer(Channel);
  w.Integer(Digits);
  w.Integer(Decimals);
  w.Boolean(ShowSign);
  w.Boolean(LeadingZeros);
  w.Boolean(FlushRight);
  w.String(HighText);
  w.String(LowText);
}

// Reads all twelve fields before judging the position, so that a skipped insert still leaves the
// reader at the next record.
bool TInsert::ReadFromStream(TReader& r) {
  TRecordField field("Row");
  Row = r.Integer();
  field.Is("Column");
  Column = r.Integer();
  field.Is("Kind");
  Kind = static_cast<std::uint8_t>(r.Integer());
  field.Is("Text");
  Text = r.String();
  field.Is("Channel");
  Channel = r.Integer();
  field.Is("Digits");
  Digits = r.Integer();
  field.Is("Decimals");
  Decimals = r.Integer();
  field.Is("Sign");
  ShowSign = r.Boolean();
  field.Is("Leading zeros");
  LeadingZeros = r.Boolean();
  field.Is("Flush right");
  FlushRight = r.Boolean();
  field.Is("High text");
  HighText = r.String();
  field.Is("Low text");
  LowText = r.String();
  // Rows, columns and widths position text in the line buffer and size the texts made from it.
  Digits = std::clamp(Digits, 1, kLcdMaxDigits);
  Decimals = std::clamp(Decimals, 0, kLcdMaxDecimals);
  // An invalid channel falls back to the first one, not to the nearest.
  if (Channel < 0 || Channel >= kLcdChannels) Channel = 0;
  // The column has no upper limit here; Render cuts at the end of the line.
  return Row >= 1 && Row <= kLcdRows && Column >= 1;
}

TLCDScreen::TLCDScreen() { Inserts.push_back(std::make_unique<TInsert>()); }

// src must be another screen, since the clear comes first; operator= checks for that.
void TLCDScreen::Assign(const TLCDScreen& src) {
  ClearInserts();
  for (int i = 0; i < kLcdRows; ++i) Lines[i] = src.Lines[i].substr(0, kLcdLineLength);
  for (const auto& in : src.Inserts) {
    auto copy = std::make_unique<TInsert>();
    copy->Assign(*in);
    Inserts.push_back(std::move(copy));
  }
}

void TLCDScreen::Render() {
  for (auto& l : Lines) l.assign(kLcdLineLength, ' ');
  for (auto& in : Inserts) {
    if (in->Row < 1 || in->Row > kLcdRows || in->Column < 1) continue;
    const std::string s = in->FormatText();
    std::string& line = Lines[static_cast<std::size_t>(in->Row - 1)];
    // Padding blanks are written as well, so they also cover earlier inserts.
    for (std::size_t j = 0; j < s.size(); ++j) {
      // Widened because a stored column near the 32-bit limit would overflow in the sum. Column 49
      // with ABC fills indexes 48 and 49 and drops the C.
      const long long p = static_cast<long long>(in->Column) + static_cast<long long>(j);
      if (p > kLcdLineLength) break;
      line[static_cast<std::size_t>(p - 1)] = s[j];
    }
  }
}

void TLCDScreen::WriteInserts(TWriter& w) const {
  w.Integer(static_cast<std::int32_t>(Inserts.size()));
  for (const auto& in : Inserts) in->WriteToStream(w);
}

void TLCDScreen::ReadInserts(TReader& r) {
  TRecordField field("Insert count");
  const std::int32_t n = r.Integer();
  // Bounds the count by the bytes left before looping: 30 bytes allow at most 2 inserts.
  field.Check(n >= 0 && static_cast<std::size_t>(n) <= r.Remaining() / kMinInsertRecord);
  // Collected aside and moved in only after the last record, so an exception midway leaves Inserts
  // untouched.
  std::vector<std::unique_ptr<TInsert>> inserts;
  for (std::int32_t i = 0; i < n; ++i) {
    field.Is("Insert", i + 1);
    auto in = std::make_unique<TInsert>();
    if (in->ReadFromStream(r)) inserts.push_back(std::move(in));
  }
  Inserts = std::move(inserts);
}

// ---- display types ----------------------------------------------------------------------------

namespace {
struct LcdType {
  const char* Name;
  int Rows, Columns;
};
// The position is the type code. LCDLineAddress relies on 11 and 12 being the four-row types and
// kLcdType8Plus8 on index 2, so entries must not be reordered.
constexpr LcdType kTypes[kLcdTypes] = {{"1x8", 1, 8},   {"1x16", 1, 16}, {"8+8", 1, 16},  {"1x20", 1, 20}, {"1x40", 1, 40},
                                       {"2x8", 2, 8},   {"2x12", 2, 12}, {"2x16", 2, 16}, {"2x20", 2, 20}, {"2x24", 2, 24},
                                       {"2x40", 2, 40}, {"4x16", 4, 16}, {"4x20", 4, 20}};
bool Known(int type) { return type >= 0 && type < kLcdTypes; }
}  // namespace

const char* LCDTypeName(int type) { return Known(type) ? kTypes[type].Name : ""; }
int LCDRows(int type) { return Known(type) ? kTypes[type].Rows : 1; }
int LCDColumns(int type) { return Known(type) ? kTypes[type].Columns : 1; }

std::uint8_t LCDLineAddress(int type, int row) {
  if (!Known(type) || row < 1 || row > 4) return 0x00;
  // Rows 3 and 4 continue rows 1 and 2 after their last column: 16 columns add 0x10, and the 20 of
  // the next type add 0x14.
  if (type == 11) return std::array<std::uint8_t, 4>{0x00, 0x40, 0x10, 0x50}[static_cast<std::size_t>(row - 1)];
  if (type == 12) return std::array<std::uint8_t, 4>{0x00, 0x40, 0x14, 0x54}[static_cast<std::size_t>(row - 1)];
  // 8+8 has one row in the table, yet its row 2 gets 0x40 like that of a two-row type.
  if (type == kLcdType8Plus8 || LCDRows(type) == 2) return row % 2 == 0 ? 0x40 : 0x00;
  return 0x00;
}
