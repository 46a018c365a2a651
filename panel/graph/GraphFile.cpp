/*
 * Turns a recording into the text of a graph file and back. No line names its field, so the
 * writing and reading functions must go through the same fields in the same order; a field added
 * to one belongs in the other, behind a version test. Writer gathers lines in one string, while
 * Reader cuts the input into lines and moves through them once, forwards. Input that does not fit
 * ends in a GraphFileError carrying a line number, before a result is returned.
 */
#include "panel/graph/GraphFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/formats.h"

// Prints 15 digits and then rebuilds the exponent, whose width in printf is shorter: 1500 gives "
// 1.50000000000000E+0003" and -0.5 gives "-5.00000000000000E-0001". NaN, infinity and values
// beyond the range of double are written as 0.
std::string GraphFileFloat(long double v) {
  if (!std::isfinite(static_cast<double>(v))) v = 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14LE", v);
  // buf: [-]d.ddddddddddddddE[+-]xx..; the file writes four exponent digits.
  std::string s = buf;
  const auto e = s.find('E');
  std::string mant = s.substr(0, e);
  const char sign = s[e + 1];
  int exp = std::atoi(s.c_str() + e + 2);
  char ex[16];
  std::snprintf(ex, sizeof ex, "%04d", exp);
  if (mant[0] != '-') mant.insert(mant.begin(), ' ');
  return mant + "E" + sign + ex;
}

namespace {

class Writer {
 public:
  // The text must not contain a line break, as that would shift every field after it.
  void Line(const std::string& s) {
    out += s;
    out += "\r\n";
  }
  void Int(long long v) { Line(std::to_string(v)); }
  void Float(long double v) { Line(GraphFileFloat(v)); }
  std::string out;
};

class Reader {
 public:
  // Keeps views into the caller's bytes, which must outlive the reader. A final line without a
  // break counts, but a closing break adds no empty line: "a\r\nb" gives two lines and "a\r\n"
  // one. Empty lines in between are kept, since a text field may be empty.
  explicit Reader(std::string_view bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
      std::size_t nl = bytes.find('\n', pos);
      std::size_t end = nl == std::string_view::npos ? bytes.size() : nl;
      std::size_t stop = end;
      if (stop > pos && bytes[stop - 1] == '\r') --stop;
      lines_.push_back(bytes.substr(pos, stop - pos));
      if (nl == std::string_view::npos) break;
      pos = nl + 1;
    }
  }
  std::size_t Left() const { return lines_.size() - next_; }
  // Once a line has been taken, next_ equals its 1-based number, so errors raised after Text name
  // the line just read.
  int LineNo() const { return static_cast<int>(next_); }
  std::string Text() {
    Need(1);
    return std::string(lines_[next_++]);
  }
  std::string_view Peek() const { return next_ < lines_.size() ? lines_[next_] : std::string_view(); }
  void Need(std::size_t n) const {
    // Names the line after the last one, where the absent value would have stood.
    if (Left() < n) throw GraphFileError("the file ends too early", static_cast<int>(lines_.size()) + 1);
  }
  long long Int() {
    const std::string s = Trimmed(Text());
    long long v = 0;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    if (b != e && *b == '+') ++b;
    auto r = std::from_chars(b, e, v);
    // The whole line must be the number: "12a" stops before its end and is refused, as are an
    // empty line and a value too large for long long.
    if (s.empty() || r.ec != std::errc() || r.ptr != e) throw GraphFileError("a whole number is expected", LineNo());
    return v;
  }
  // A count of things that each take `linesEach` lines: never more than the lines left.
  std::size_t Count(std::size_t linesEach) {
    const long long n = Int();
    // Dividing the lines left avoids the overflow that n * linesEach could have: with 10 lines
    // left and 4 per item, 2 passes and 3 is refused.
    if (n < 0 || static_cast<unsigned long long>(n) > Left() / linesEach)
      throw GraphFileError("a count is larger than the file", LineNo());
    return static_cast<std::size_t>(n);
  }
  // Parses as double, so digits beyond that precision are lost despite the return type.
  long double Float() {
    const std::string s = Trimmed(Text());
    double v = 0;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    if (b != e && *b == '+') ++b;
    // Files of other writers may use a comma as the point.
    std::string dot(b, e);
    for (char& c : dot)
      if (c == ',') c = '.';
    auto r = std::from_chars(dot.data(), dot.data() + dot.size(), v);
    // "1,5" reads as 1.5, but "1.234,5" turns into "1.234.5", is not used up and is refused. The
    // parser accepts "inf" and "nan", hence the separate finite test.
    if (dot.empty() || r.ec != std::errc() || r.ptr != dot.data() + dot.size() || !std::isfinite(v))
      throw GraphFileError("a number is expected", LineNo());
    return v;
  }
  static std::string Trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
  }

 private:
  std::vector<std::string_view> lines_;
  std::size_t next_ = 0;
};

constexpr const char* kVersionMark = "#FileVersion";

}  // namespace

std::string WriteGraphFile(const TGraphFileData& d) {
  Writer w;
  w.Int(d.TimeBaseIndex);
  w.Line(d.XLabel);
  w.Line(d.YLabel);
  w.Float(d.XMin);
  w.Float(d.XMax);
  w.Float(d.YMin);
  w.Float(d.YMax);
  w.Float(d.XMinLimit);
  w.Float(d.XMaxLimit);
  w.Float(d.YMinLimit);
  w.Float(d.YMaxLimit);
  // The version shares the headline's line, as in "Test#FileVersion40". It is 40 whatever
  // d.Version holds, so the mode and reference time must follow.
  w.Line(d.Headline + kVersionMark + "40");
  w.Int(d.TimeMode);
  w.Float(d.StartZeit);
  w.Int(static_cast<long long>(d.Comments.size()));
  for (const std::string& c : d.Comments) w.Line(c);
  w.Int(static_cast<long long>(d.Channels.size()));
  for (const TGraphFileChannel& ch : d.Channels) {
    w.Line(ch.Unit);
    w.Line(ch.Name);
    w.Int(ch.Color);
    w.Int(static_cast<long long>(ch.Samples.size()));
    for (const TGraphFileSample& s : ch.Samples) {
      w.Float(s.x);
      w.Float(s.y);
    }
  }
  w.Int(static_cast<long long>(d.Inscriptions.size()));
  for (const TGraphFileInscription& i : d.Inscriptions) {
    w.Line(i.Text);
    w.Float(i.LabelX);
    w.Float(i.LabelY);
    w.Float(i.PointX);
    w.Float(i.PointY);
  }
  // A member is not moved by a plain return, so the move spares a copy of the whole text.
  return std::move(w.out);
}

TGraphFileData ReadGraphFile(std::string_view bytes) {
  Reader r(bytes);
  TGraphFileData d;
  // The older form starts with the X axis label; a label is anything that does not read as a
  // number other than 0, or that reads 0 without being "0".
  const std::string first = r.Text();
  const Value tb = TextToNumber(first);
  const double rounded = std::nearbyint(static_cast<double>(tb));
  // Besides telling a label from an index, the limit of 1e9 keeps the cast to int below within
  // range.
  if ((rounded == 0 && first != "0") || !std::isfinite(rounded) || std::fabs(rounded) > 1e9) {
    d.OlderForm = true;
    d.TimeBaseIndex = 6;
    d.XLabel = first;
  } else {
    d.TimeBaseIndex = static_cast<int>(rounded);
    d.XLabel = r.Text();
  }
  d.YLabel = r.Text();
  d.XMin = r.Float();
  d.XMax = r.Float();
  d.YMin = r.Float();
  d.YMax = r.Float();
  d.XMinLimit = r.Float();
  d.XMaxLimit = r.Float();
  d.YMinLimit = r.Float();
  d.YMaxLimit = r.Float();
  const std::string head = r.Text();
  const auto mark = head.find(kVersionMark);
  // Without the mark the whole line is the headline and version 0 skips the mode and time lines;
  // "Test#FileVersion40" splits into "Test" and 40.
  if (mark == std::string::npos) {
    d.Headline = head;
    d.Version = 0;
  } else {
    d.Headline = head.substr(0, mark);
    const std::string v = Reader::Trimmed(head.substr(mark + std::string(kVersionMark).size(), 10));
    int ver = 0;
    auto res = std::from_chars(v.data(), v.data() + v.size(), ver);
    if (v.empty() || res.ec != std::errc() || res.ptr != v.data() + v.size())
      throw GraphFileError("the file version is no number", r.LineNo());
    d.Version = ver;
  }
  // Files up to version 39 lack these two lines; the fields then keep their defaults, mode 1 and
  // time 0.
  if (d.Version > 39) {
    const long long mode = r.Int();
    if (mode < 0 || mode > 2) throw GraphFileError("unknown X axis mode", r.LineNo());
    d.TimeMode = static_cast<int>(mode);
    d.StartZeit = static_cast<double>(r.Float());
  }
  const std::size_t c = r.Count(1);
  d.Comments.reserve(c);
  for (std::size_t i = 0; i < c; ++i) d.Comments.push_back(r.Text());
  // A channel takes at least four lines (unit, name, colour, sample count).
  const std::size_t n = r.Count(4);
  // Count has already limited n to a quarter of the lines left, so a damaged count cannot ask for
  // a huge allocation.
  d.Channels.resize(n);
  for (TGraphFileChannel& ch : d.Channels) {
    ch.Unit = r.Text();
    ch.Name = r.Text();
    const long long col = r.Int();
    // Checked before the cast, which would otherwise change the value without notice.
    if (col < INT32_MIN || col > INT32_MAX) throw GraphFileError("a colour is out of range", r.LineNo());
    ch.Color = static_cast<std::int32_t>(col);
    const std::size_t k = r.Count(2);
    ch.Samples.reserve(k);
    for (std::size_t i = 0; i < k; ++i) {
      TGraphFileSample s;
      s.x = static_cast<double>(r.Float());
      s.y = static_cast<double>(r.Float());
      ch.Samples.push_back(s);
    }
  }
  // The inscription count is the file's last required line; a file cut before it is refused.
  const std::size_t m = r.Count(5);
  d.Inscriptions.resize(m);
  for (TGraphFileInscription& i : d.Inscriptions) {
    i.Text = r.Text();
    i.LabelX = r.Float();
    i.LabelY = r.Float();
    i.PointX = r.Float();
    i.PointY = r.Float();
  }
  // Lines after the last inscription are not looked at and cause no error.
  return d;
}
