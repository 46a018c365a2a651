#include "platform/IniFile.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "platform/Ansi.h"
#include "platform/Files.h"

namespace {

// Windows compared names with the locale's case folding: ASCII and the letters of
// Windows-1252 ("Ä" equals "ä", "Š" equals "š").
unsigned char FoldAnsi(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  switch (c) {
    case 0x8A: return 0x9A;  // Š
    case 0x8C: return 0x9C;  // Œ
    case 0x8E: return 0x9E;  // Ž
    case 0x9F: return 0xFF;  // Ÿ
    default: return c;
  }
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldAnsi(static_cast<unsigned char>(a[i])) != FoldAnsi(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The form under which names are looked up: case folded as SameName compares them.
std::string Folded(const std::string& s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(FoldAnsi(static_cast<unsigned char>(c)));
  return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

bool EnclosedInQuotes(const std::string& s) {
  return s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front();
}

// The text of a value as it goes into the file (see the header: quoting keeps it readable back).
std::string EncodeValue(std::string v) {
  for (char& c : v)
    if (c == '\r' || c == '\n') c = ' ';
  if (!v.empty() && (IsBlank(v.front()) || IsBlank(v.back()) || EnclosedInQuotes(v))) return '"' + v + '"';
  return v;
}

std::string DecodeValue(const std::string& raw) {
  std::string v = Trim(raw);
  if (EnclosedInQuotes(v)) return v.substr(1, v.size() - 2);
  return v;
}

}  // namespace

// One line of the file as it stands, with what it means.
struct IniLine {
  enum Kind { Blank, Comment, Section, Entry, Other };
  std::string text;  // without the line end
  std::string eol;   // "\r\n", "\n", or "" for a last line without one
  Kind kind = Other;
  std::string name;  // section name or key, trimmed
  size_t valuePos = 0;

  void Classify() {
    name.clear();
    std::string t = Trim(text);
    if (t.empty()) {
      kind = Blank;
    } else if (t[0] == ';') {
      kind = Comment;
    } else if (t[0] == '[' && t.find(']') != std::string::npos) {
      // The last "]" closes the name, so a name holding "]" (a panel title) reads back whole.
      kind = Section;
      name = Trim(t.substr(1, t.rfind(']') - 1));
    } else if (size_t eq = text.find('='); eq != std::string::npos && !Trim(text.substr(0, eq)).empty()) {
      kind = Entry;
      name = Trim(text.substr(0, eq));
      valuePos = eq + 1;
    } else {
      kind = Other;  // kept as it stands
    }
  }
  std::string RawValue() const { return text.substr(valuePos); }
};

struct TCustomIniFile::Doc {
  std::string bom;  // a UTF-8 byte order mark some editors put in front, kept
  std::vector<IniLine> lines;

  // The header lines of each section name (folded), in file order. A run's values file holds
  // a small section per component: a lookup must not walk every line before it, or writing and
  // reading the file grows with the square of the board. Built on the first lookup, kept while
  // lines are only appended or changed in place, dropped when headers move.
  mutable std::unordered_map<std::string, std::vector<size_t>> headers;
  mutable bool indexed = false;
  mutable size_t lastHeader = 0;  // index of the last header line plus one; 0: none

  void Index() const {
    headers.clear();
    lastHeader = 0;
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].kind == IniLine::Section) {
        headers[Folded(lines[i].name)].push_back(i);
        lastHeader = i + 1;
      }
    indexed = true;
  }

  void Parse(const std::string& data) {
    indexed = false;
    bom.clear();
    lines.clear();
    size_t pos = 0;
    if (data.compare(0, 3, "\xEF\xBB\xBF") == 0) {
      bom = data.substr(0, 3);
      pos = 3;
    }
    while (pos < data.size()) {
      size_t nl = data.find('\n', pos);
      IniLine l;
      if (nl == std::string::npos) {
        l.text = data.substr(pos);
        pos = data.size();
      } else {
        size_t end = nl;
        if (end > pos && data[end - 1] == '\r') --end;
        l.text = data.substr(pos, end - pos);
        l.eol = data.substr(end, nl + 1 - end);
        pos = nl + 1;
      }
      l.Classify();
      lines.push_back(std::move(l));
    }
  }

  std::string Text() const {
    std::string out = bom;
    size_t size = out.size();
    for (const auto& l : lines) size += l.text.size() + l.eol.size();
    out.reserve(size);
    for (const auto& l : lines) {
      out += l.text;
      out += l.eol;
    }
    return out;
  }

  // New lines take the line end the file already uses; Windows' own is CR LF.
  std::string Eol() const {
    for (const auto& l : lines)
      if (!l.eol.empty()) return l.eol;
    return "\r\n";
  }

  // The end a last line gets when a line follows it. A line whose text ends in a CR keeps it
  // only before CR LF: the reader takes a CR in front of LF as part of the line end.
  static std::string EndFor(const IniLine& l, const std::string& eol) {
    return !l.text.empty() && l.text.back() == '\r' ? "\r\n" : eol;
  }

  // Calls f(index of the header, end index) for each section of that name.
  // f may change the lines only when it then returns false.
  void ForSections(const std::string& section, const std::function<bool(size_t, size_t)>& f) const {
    if (!indexed) Index();
    auto it = headers.find(Folded(section));
    if (it == headers.end()) return;
    for (size_t i : it->second) {
      size_t e = i + 1;
      while (e < lines.size() && lines[e].kind != IniLine::Section) ++e;
      if (!f(i, e)) return;
    }
  }

  const IniLine* FindEntry(const std::string& section, const std::string& key, size_t* index = nullptr) const {
    const IniLine* found = nullptr;
    ForSections(section, [&](size_t b, size_t e) {
      for (size_t i = b + 1; i < e; ++i)
        if (lines[i].kind == IniLine::Entry && SameName(lines[i].name, key)) {
          found = &lines[i];
          if (index) *index = i;
          return false;
        }
      return true;
    });
    return found;
  }

  // Returns whether the text changed.
  bool Write(const std::string& section, const std::string& key, const std::string& value) {
    std::string encoded = EncodeValue(value);
    size_t at = 0;
    if (FindEntry(section, key, &at)) {
      IniLine& l = lines[at];
      std::string text = l.name + "=" + encoded;
      if (text == l.text) return false;
      l.text = text;
      l.Classify();
      return true;
    }
    IniLine entry;
    entry.text = key + "=" + encoded;
    entry.eol = Eol();
    entry.Classify();
    bool inserted = false;
    ForSections(section, [&](size_t b, size_t e) {
      size_t after = b;
      for (size_t i = b + 1; i < e; ++i)
        if (lines[i].kind == IniLine::Entry || lines[i].kind == IniLine::Other) after = i;
      if (lines[after].eol.empty()) lines[after].eol = EndFor(lines[after], entry.eol);
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(after + 1), entry);
      if (after + 1 < lastHeader) indexed = false;  // later headers moved down
      inserted = true;
      return false;
    });
    if (inserted) return true;
    if (!lines.empty() && lines.back().eol.empty()) lines.back().eol = EndFor(lines.back(), entry.eol);
    IniLine header;
    header.text = "[" + section + "]";
    header.eol = entry.eol;
    header.Classify();
    if (indexed) {
      headers[Folded(header.name)].push_back(lines.size());
      lastHeader = lines.size() + 1;
    }
    lines.push_back(header);
    lines.push_back(entry);
    return true;
  }

  bool Erase(const std::string& section) {
    bool changed = false;
    for (;;) {
      size_t b = 0, e = 0;
      bool found = false;
      ForSections(section, [&](size_t hb, size_t he) {
        b = hb, e = he, found = true;
        return false;
      });
      if (!found) return changed;
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(b), lines.begin() + static_cast<std::ptrdiff_t>(e));
      indexed = false;
      changed = true;
    }
  }

  bool Delete(const std::string& section, const std::string& key) {
    bool changed = false;
    size_t at = 0;
    while (FindEntry(section, key, &at)) {
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
      if (at < lastHeader) indexed = false;
      changed = true;
    }
    return changed;
  }
};

namespace {
void CheckSection(const std::string& section) {
  if (HasLineBreak(section)) throw EIniFileException("Invalid INI section name");
}
bool StorableKey(const std::string& key) {
  return !key.empty() && !HasLineBreak(key) && key.find('=') == std::string::npos && key[0] != ';' && key[0] != '[';
}
void CheckKey(const std::string& key) {
  if (!StorableKey(key)) throw EIniFileException("Invalid INI key name: " + key);
}
}  // namespace

bool TCustomIniFile::CanWriteKey(const std::string& ident) { return StorableKey(Trim(ident)); }

TCustomIniFile::TCustomIniFile(std::string fileName) : fileName_(std::move(fileName)), doc_(std::make_unique<Doc>()) {}
TCustomIniFile::~TCustomIniFile() = default;

void TCustomIniFile::LoadFromFile() const {
  if (fileName_.empty()) return;
  auto data = files::ReadAll(fileName_);
  doc_->Parse(data ? std::string(data->begin(), data->end()) : std::string());
}

void TCustomIniFile::SaveToFile() const {
  if (fileName_.empty()) return;
  if (!files::WriteAllAtomic(fileName_, doc_->Text()))
    throw EIniFileException("Unable to write to " + fileName_);
}

std::string TCustomIniFile::ReadString(const std::string& section, const std::string& ident,
                                       const std::string& def) const {
  BeforeAccess();
  const IniLine* l = doc_->FindEntry(Trim(section), Trim(ident));
  return l ? DecodeValue(l->RawValue()) : def;
}

int TCustomIniFile::ReadInteger(const std::string& section, const std::string& ident, int def) const {
  int v = 0;
  return IniTextToInteger(ReadString(section, ident, std::string()), v) ? v : def;
}

bool TCustomIniFile::ReadBool(const std::string& section, const std::string& ident, bool def) const {
  return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

double TCustomIniFile::ReadFloat(const std::string& section, const std::string& ident, double def) const {
  double v = 0;
  return IniTextToFloat(ReadString(section, ident, std::string()), v) ? v : def;
}

void TCustomIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
  CheckSection(Trim(section));
  CheckKey(Trim(ident));
  BeforeAccess();
  if (doc_->Write(Trim(section), Trim(ident), value)) Changed();
}

void TCustomIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
  WriteString(section, ident, std::to_string(value));
}

void TCustomIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

void TCustomIniFile::WriteFloat(const std::string& section, const std::string& ident, double value) {
  WriteString(section, ident, FloatToIniText(value));
}

bool TCustomIniFile::SectionExists(const std::string& section) const {
  BeforeAccess();
  bool found = false;
  doc_->ForSections(Trim(section), [&](size_t, size_t) { return !(found = true); });
  return found;
}

bool TCustomIniFile::ValueExists(const std::string& section, const std::string& ident) const {
  BeforeAccess();
  return doc_->FindEntry(Trim(section), Trim(ident)) != nullptr;
}

std::vector<std::string> TCustomIniFile::ReadSections() const {
  BeforeAccess();
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  for (const auto& l : doc_->lines)
    if (l.kind == IniLine::Section && seen.insert(Folded(l.name)).second) out.push_back(l.name);
  return out;
}

std::vector<std::string> TCustomIniFile::ReadSection(const std::string& section) const {
  BeforeAccess();
  std::vector<std::string> out;
  doc_->ForSections(Trim(section), [&](size_t b, size_t e) {
    for (size_t i = b + 1; i < e; ++i) {
      const IniLine& l = doc_->lines[i];
      if (l.kind != IniLine::Entry) continue;
      bool dup = false;
      for (const auto& k : out) dup = dup || SameName(k, l.name);
      if (!dup) out.push_back(l.name);
    }
    return true;
  });
  return out;
}

std::vector<std::string> TCustomIniFile::ReadSectionValues(const std::string& section) const {
  std::vector<std::string> out;
  for (const auto& key : ReadSection(section)) out.push_back(key + "=" + ReadString(section, key, std::string()));
  return out;
}

void TCustomIniFile::EraseSection(const std::string& section) {
  BeforeAccess();
  if (doc_->Erase(Trim(section))) Changed();
}

void TCustomIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  BeforeAccess();
  if (doc_->Delete(Trim(section), Trim(ident))) Changed();
}

std::string TCustomIniFile::FloatToIniText(double value) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  std::string s(buf, res.ptr);
  // The exponent as the class library wrote it: "1E20", "1E-5".
  if (size_t e = s.find('e'); e != std::string::npos) {
    std::string mant = s.substr(0, e);
    std::string exp = s.substr(e + 1);
    std::string sign;
    if (!exp.empty() && (exp[0] == '+' || exp[0] == '-')) {
      if (exp[0] == '-') sign = "-";
      exp.erase(0, 1);
    }
    while (exp.size() > 1 && exp[0] == '0') exp.erase(0, 1);
    s = mant + "E" + sign + exp;
  }
  return s;
}

bool TCustomIniFile::IniTextToFloat(const std::string& text, double& value) {
  std::string t = Trim(text);
  for (char& c : t)
    if (c == ',') c = '.';
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  if (t.empty() || t[0] == '+' || (t.size() > 1 && t[0] == '-' && t[1] == '+')) return false;
  double v = 0;
  auto res = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  if (res.ec != std::errc() || res.ptr != t.data() + t.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

bool TCustomIniFile::IniTextToInteger(const std::string& text, int& value) {
  std::string t = Trim(text);
  bool neg = false;
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
  int base = 10;
  if (i < t.size() && t[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= t.size()) return false;
  std::uint64_t v = 0;
  auto res = std::from_chars(t.data() + i, t.data() + t.size(), v, base);
  if (res.ec != std::errc() || res.ptr != t.data() + t.size()) return false;
  std::int64_t r;
  if (base == 16) {
    // Hexadecimal fills the 32 bits: "$FFFFFFFF" is -1.
    if (v > 0xFFFFFFFFull) return false;
    r = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  } else {
    if (v > 0x80000000ull) return false;
    r = static_cast<std::int64_t>(v);
  }
  if (neg) r = -r;
  if (r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max()) return false;
  value = static_cast<int>(r);
  return true;
}

// ---- TIniFile ---------------------------------------------------------------------------------

struct TIniFile::Stamp {
  bool valid = false;  // the document reflects the file with this stamp
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{};

  static Stamp Of(const std::string& path) {
    Stamp s;
    s.valid = true;
    struct stat st;
    if (!path.empty() && ::stat(files::OsPath(path).c_str(), &st) == 0) {
      s.exists = true;
      s.dev = st.st_dev;
      s.ino = st.st_ino;
      s.size = st.st_size;
      s.mtime = st.st_mtim;
    }
    return s;
  }
  bool operator==(const Stamp& o) const {
    return valid && o.valid && exists == o.exists && dev == o.dev && ino == o.ino && size == o.size &&
           mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
  }
};

namespace {
std::string UsedName(const std::string& fileName) {
  return fileName.empty() ? fileName : files::ResolveNoCase(fileName);
}
}  // namespace

TIniFile::TIniFile(const std::string& fileName)
    : TCustomIniFile(UsedName(fileName)), stamp_(std::make_unique<Stamp>()) {}
TIniFile::~TIniFile() = default;

void TIniFile::BeforeAccess() const {
  Stamp now = Stamp::Of(fileName_);
  if (now == *stamp_) return;
  LoadFromFile();
  *stamp_ = now;
}

void TIniFile::Changed() {
  try {
    SaveToFile();
  } catch (...) {
    // The file kept its former text (it is replaced only by a complete new one): so does this.
    LoadFromFile();
    *stamp_ = Stamp::Of(fileName_);
    throw;
  }
  *stamp_ = Stamp::Of(fileName_);
}

// ---- TMemIniFile ------------------------------------------------------------------------------

TMemIniFile::TMemIniFile(const std::string& fileName) : TCustomIniFile(UsedName(fileName)) { LoadFromFile(); }
TMemIniFile::~TMemIniFile() = default;

void TMemIniFile::UpdateFile() { SaveToFile(); }
std::string TMemIniFile::GetText() const { return doc_->Text(); }
void TMemIniFile::SetText(const std::string& text) { doc_->Parse(text); }
