#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/ShownNames.h"

namespace files {

namespace {
// Characters that draw nothing, draw as a blank, break the line or turn the line around: a name
// holding one would read as another name (U+202E before "hs.loot" shows "tool.sh"). The controls,
// every format character, the spaces other than the plain one (a trailing no-break space names
// another file and needs no quoting), the line and paragraph separators, the joiners and variation
// selectors, the code points a renderer hides and the fillers that stand for a letter without
// drawing one.
bool Invisible(char32_t cp) {
  static constexpr std::pair<char32_t, char32_t> kRanges[] = {
      {0x0000, 0x001F}, {0x007F, 0x00A0}, {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x0600, 0x0605}, {0x061C, 0x061C},
      {0x06DD, 0x06DD}, {0x070F, 0x070F}, {0x0890, 0x0891}, {0x08E2, 0x08E2}, {0x115F, 0x1160}, {0x17B4, 0x17B5},
      {0x180B, 0x180F}, {0x2000, 0x200F}, {0x2028, 0x202F}, {0x205F, 0x206F}, {0x2800, 0x2800}, {0x3000, 0x3000}, {0x3164, 0x3164}, {0xFE00, 0xFE0F},
      {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFFB}, {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F},
      {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF}};
  for (const auto& [from, to] : kRanges)
    if (cp >= from && cp <= to) return true;
  return false;
}

// Letters written from right to left (Hebrew, Arabic, Syriac, Thaana, N'Ko and their kin, their
// presentation forms, the old scripts of the same direction).
bool RightToLeft(char32_t cp) {
  return (cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFE) ||
         (cp >= 0x10800 && cp <= 0x10FFF) || (cp >= 0x1E800 && cp <= 0x1EFFF);
}

std::string Mark(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "<U+%04X>", static_cast<unsigned>(cp));
  return buf;
}

// One character of the program's text at text[i]: its code point and length - an escape of the
// path crossing as the letter it stands for (files::HasEscape tells one the writer makes), any
// other byte as the code page's letter. `escape`: true for an escape of the crossing.
std::size_t CharAt(const std::string& text, std::size_t i, char32_t& cp, bool& escape) {
  escape = false;
  const unsigned char c = static_cast<unsigned char>(text[i]);
  if (c == 0x81) {
    const std::size_t close = text.find('\x8D', i + 1);
    const std::string body = close == std::string::npos ? std::string() : text.substr(i + 1, close - i - 1);
    // A name's byte that is no UTF-8 stays as its escape: the screen shows it as such.
    if (body.size() == 3 && body[0] == '-' && files::HasEscape(text.substr(i, close - i + 1))) {
      cp = 0xFFFD;
      escape = true;
      return close - i + 1;
    }
    if (body.size() >= 2 && body.size() <= 6 && body.find_first_not_of("0123456789ABCDEF") == std::string::npos &&
        files::HasEscape(text.substr(i, close - i + 1))) {
      cp = static_cast<char32_t>(std::stoul(body, nullptr, 16));
      escape = true;
      return close - i + 1;
    }
  }
  cp = AnsiToCodePoint(c);
  return 1;
}

// A mark the rule wrote ("<U+202E>" for a character that draws nothing): read again as the one
// piece it stands for, so that a second pass neither splits a right-to-left run at its letters
// nor marks it anew. Only marks of characters the rule marks count.
std::size_t MarkAt(const std::string& text, std::size_t i, char32_t& cp) {
  if (text.compare(i, 3, "<U+") != 0) return 0;
  std::size_t j = i + 3;
  while (j < text.size() && j - i - 3 < 6 && std::isxdigit(static_cast<unsigned char>(text[j])) &&
         !std::islower(static_cast<unsigned char>(text[j])))
    ++j;
  const std::size_t digits = j - i - 3;
  if (digits < 4 || j >= text.size() || text[j] != '>') return 0;
  const char32_t v = static_cast<char32_t>(std::stoul(text.substr(i + 3, digits), nullptr, 16));
  if (!Invisible(v) || v == U'\r' || v == U'\n' || Mark(v) != text.substr(i, j + 1 - i)) return 0;
  cp = v;
  return j + 1 - i;
}

constexpr char32_t kRli = 0x2067, kPdi = 0x2069;

}  // namespace

std::string Readable(const std::string& text) {
  // Every character that draws nothing or turns the line around is drawn as its mark: what is
  // left of a name are letters that draw themselves, and no control to embed, override or
  // isolate anything. Right-to-left letters still order themselves and the digits and signs
  // beside them: each run of them inside a word (no blank, no left-to-right letter between) is
  // isolated (RLI .. PDI), so that it cannot draw the line's own words or a neighbouring name
  // out of their place.
  struct Piece {
    std::string bytes;
    char32_t cp;
    bool rtl, strongLeft, blank;
    bool written;  // a mark the rule wrote: it stays as it is
    bool escaped;  // an escape of the crossing (an isolate the rule wrote is one)
  };
  std::vector<Piece> pieces;
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    bool escape = false;
    if (const std::size_t m = MarkAt(text, i, cp)) {
      pieces.push_back({text.substr(i, m), cp, false, false, cp == U'\t', true, false});
      i += m;
      continue;
    }
    const std::size_t n = CharAt(text, i, cp, escape);
    const unsigned char c = static_cast<unsigned char>(text[i]);
    Piece p{text.substr(i, n), cp, false, false, false, false, escape};
    if (Invisible(cp)) {
    } else if (escape) {
      p.rtl = RightToLeft(cp);
      p.strongLeft = !p.rtl;
    } else {
      p.strongLeft = std::isalpha(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7) || c == 0xAA || c == 0xB5 || c == 0xBA;
    }
    p.blank = cp == U' ' || cp == U'\r' || cp == U'\n' || cp == U'\t';
    pieces.push_back(std::move(p));
    i += n;
  }
  // The text's own line ends stay what they are; every other character that draws nothing is
  // drawn as its mark.
  auto shown = [](const Piece& q) {
    return q.written || q.cp == U'\r' || q.cp == U'\n' || !Invisible(q.cp) ? q.bytes : Mark(q.cp);
  };
  // An isolate exactly as the rule writes one (from a right-to-left letter to the last one before
  // a blank or a left-to-right letter, nothing between that draws nothing unmarked) stays: the
  // text went through the rule already.
  auto keptIsolate = [&](std::size_t at) -> std::size_t {
    if (pieces[at].cp != kRli || !pieces[at].escaped) return 0;
    std::size_t end = at + 1;
    for (; end < pieces.size(); ++end) {
      const Piece& q = pieces[end];
      if (q.cp == kPdi && q.escaped) break;
      if (q.blank || q.strongLeft || (Invisible(q.cp) && !q.written)) return 0;
    }
    if (end >= pieces.size() || end == at + 1 || !pieces[at + 1].rtl || !pieces[end - 1].rtl) return 0;
    // Right-to-left letters right after it belonged to the same run: the rule would have taken
    // them in.
    for (std::size_t j = end + 1; j < pieces.size() && !pieces[j].blank && !pieces[j].strongLeft; ++j)
      if (pieces[j].rtl) return 0;
    return end;
  };
  static const std::string kIsolate = "\x81" "2067" "\x8D", kPop = "\x81" "2069" "\x8D";
  std::string out;
  for (std::size_t i = 0; i < pieces.size();) {
    if (const std::size_t end = keptIsolate(i)) {
      for (; i <= end; ++i) out += pieces[i].bytes;
      continue;
    }
    if (!pieces[i].rtl) {
      out += shown(pieces[i++]);
      continue;
    }
    std::size_t last = i;
    for (std::size_t j = i; j < pieces.size() && !pieces[j].blank && !pieces[j].strongLeft; ++j)
      if (pieces[j].rtl) last = j;
    out += kIsolate;
    for (; i <= last; ++i) out += shown(pieces[i]);
    out += kPop;
  }
  return out;
}

std::string ShownName(const std::string& ansi) { return Shown(Readable(ansi)); }

}  // namespace files
