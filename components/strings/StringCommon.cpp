// What the string components share: texts by language, the symbol text, and the text
// operations themselves.
#include <algorithm>

#include "components/strings/Strings.h"
#include "core/MainFlags.h"
#include "core/RunControl.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"

namespace strings {

// The texts are written in this source as UTF-8.
std::string ByLanguage(const char* de, const char* en, const char* fr) {
  // The "::" is needed: without it the name would find this function, which hides the global one.
  return ::ByLanguage(Utf8ToAnsi(de), Utf8ToAnsi(en), Utf8ToAnsi(fr));
}

char AnsiUpper(char ch) {
  auto c = static_cast<unsigned char>(ch);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
  // These letters lie 32 above their capitals, as 0xE9 (é) does above 0xC9 (É). 0xF7 is the
  // division sign and has no capital.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char>(c - 32);
  // The capitals of these four are not 32 below; 0xFF less 32 would be 0xDF, the ß.
  switch (c) {
    case 0x9A: return static_cast<char>(0x8A);  // š
    case 0x9C: return static_cast<char>(0x8C);  // œ
    case 0x9E: return static_cast<char>(0x8E);  // ž
    case 0xFF: return static_cast<char>(0x9F);  // ÿ
    default: return ch;
  }
}

void DrawCentredText(Canvas& c, const TIOBauteil& b, const std::string& text) {
  // The font is set before TextWidth is asked, since the centring depends on the width in this
  // very font.
  c.Font.SetName("ARIAL");
  c.Font.SetHeight(38);
  c.Font.SetStyle(0);
  c.Font.SetOrientation(0);
  c.Font.SetColor(b.Selected ? clRed : clBlack);
  c.Brush.SetStyle(bsClear);
  int cx = b.Body.Left + (b.Body.Right - b.Body.Left) / 2;
  int cy = b.Body.Top + (b.Body.Bottom - b.Body.Top) / 2;
  c.TextOut(cx - c.TextWidth(text) / 2, cy - 24, text);
  c.Brush.SetStyle(bsSolid);
}

void NamePins(std::vector<TBauteilPin>& pins, std::initializer_list<const char*> names) {
  std::size_t i = 0;
  for (const char* n : names)
    if (i < pins.size()) pins[i++].SetName(n);
}

bool DesignTime() { return !Running && !CompiledMode; }

std::string Delete(const std::string& t, int p, int n) {
  // A position outside the text leaves it unchanged, while a count beyond the end is cut by erase.
  // Deleting 3 from position 2 of "abcdef" leaves "aef".
  if (p <= 0 || n <= 0 || static_cast<std::size_t>(p) > t.size()) return t;
  std::string r = t;
  r.erase(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(n));
  return r;
}

std::string Index(const std::string& t, int i) {
  if (i < 1 || static_cast<std::size_t>(i) > t.size()) return {};
  return t.substr(static_cast<std::size_t>(i - 1), 1);
}

std::string Copy(const std::string& t, int p, int n) {
  // Keeps substr from throwing on a start behind the end. A start below 1 is moved to 1 without
  // shortening the count: p = -2, n = 3 on "abcdef" gives "abc".
  if (t.size() < static_cast<std::size_t>(std::max(p, 0))) return {};
  if (p < 1) p = 1;
  if (n <= 0) return {};
  return t.substr(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(n));
}

std::string Insert(const std::string& t, const std::string& ins, int p) {
  if (p < 1) p = 1;
  // A position behind the end appends: "X" put at 9 into "abc" gives "abcX".
  std::size_t at = std::min(static_cast<std::size_t>(p - 1), t.size());
  std::string r = t;
  r.insert(at, ins);
  return r;
}

int Pos(const std::string& m, const std::string& s) {
  // find would report an empty search text at the very start; here it counts as not found, which
  // is 0.
  if (s.empty()) return 0;
  std::size_t at = m.find(s);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

std::string Replace(const std::string& t, const std::string& from, const std::string& to, bool all, bool caseSensitive) {
  // An empty search text would match everywhere without moving the position on, so the loop below
  // would not end.
  if (from.empty()) return t;
  auto fold = [&](std::string s) {
    if (!caseSensitive)
      for (char& c : s) c = AnsiUpper(c);
    return s;
  };
  // Folding changes bytes one for one, so a position found in hay is valid in t, and the parts
  // between matches are copied from t with their case intact.
  const std::string hay = fold(t), needle = fold(from);
  std::string out;
  std::size_t at = 0;
  while (at <= t.size()) {
    std::size_t hit = hay.find(needle, at);
    if (hit == std::string::npos) break;
    out.append(t, at, hit - at);
    out += to;
    // Continues behind the match in the source, so inserted text is not searched again. "Abab"
    // with "AB" replaced by "x", ignoring case, gives "xx".
    at = hit + from.size();
    if (!all) break;
  }
  if (at < t.size()) out.append(t, at, std::string::npos);
  return out;
}

int Compare(const std::string& a, const std::string& b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so that accented letters come after ASCII instead of before it.
    auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string Trim(const std::string& t, bool left, bool right) {
  std::size_t from = 0, to = t.size();
  // Control characters count as blank too. Without the cast, accented letters could be negative
  // and be trimmed away.
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  if (left)
    while (from < to && blank(t[from])) ++from;
  if (right)
    while (to > from && blank(t[to - 1])) --to;
  return t.substr(from, to - from);
}

// Changes only the ASCII letters; unlike AnsiUpper it leaves accented ones as they are.
std::string UpperLower(const std::string& t, bool upper) {
  std::string r = t;
  for (char& c : r) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return r;
}

}  // namespace strings

TBTStrOp::TBTStrOp(const char* prefix, const char* symbolText, int inputs, int outputs)
    : symbolText_(symbolText), fixedInputs_(inputs), fixedOutputs_(outputs) {
  Prefix = prefix;
  HelpContext = 35010;
}

void TBTStrOp::Paint(Canvas& c) {
  // The base paints first, so that the symbol text lies on top.
  TGrundBT::Paint(c);
  strings::DrawCentredText(c, *this, symbolText_);
}

void TBTStrOp::readFromStream(TReader& r, int fileVersion) {
  // The base has to read the record first, because the pin counts checked below come from it.
  TGrundBT::readFromStream(r, fileVersion);
  // A record that gives a component of fixed shape other pin counts is damaged: its step
  // would read pins it does not have.
  if ((fixedInputs_ >= 0 && InputCount() != fixedInputs_) || (fixedOutputs_ >= 0 && OutputCount() != fixedOutputs_))
    throw StreamError(StreamError::InvalidValue);
}
