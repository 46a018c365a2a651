/*
 * Turns a design into HTML lines and passes what a browser submits back to the design's elements.
 * WriteElementsHtml walks the elements in web order and descends into nested designs; HtmlEscape
 * guards the texts put into the title table. On the way back a query is split at "&", cut into key
 * and value, and offered to the elements whose web name equals the key. The link between both
 * directions is GetWebName, and the order on the page is WebSortOrder, which WebDialogClick
 * renumbers.
 */
#include "panel/web/FP_Web.h"

#include <algorithm>
#include <cmath>

#include "core/RunControl.h"
#include "panel/FP_Designer.h"
#include "panel/FP_Element.h"
#include "platform/Ansi.h"
#include "platform/Files.h"

std::string HtmlEscape(const std::string& ansi) {
  std::string out;
  out.reserve(ansi.size());
  for (char ch : ansi) {
    // Plain char may be signed; without the cast, bytes from 0x80 up would be negative and fail
    // the range tests below.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
        if (c < 0x20 || c >= 0x7F) {
          // Control characters are their own code point, so a line feed becomes &#10;. Bytes from
          // 0x80 up need the table: 0x80, the euro sign in Windows-1252, becomes &#8364;.
          const char32_t cp = c < 0x20 || c == 0x7F ? c : AnsiToCodePoint(c);
          out += "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";";
        } else {
          out += ch;
        }
    }
  }
  return out;
}

// A blank becomes %20 and never "+", so UrlDecode restores it with either setting of plusIsBlank.
// The byte 0xE4 gives "%E4".
std::string UrlEncode(const std::string& ansi) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (char ch : ansi) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes in a single pass: "%2541" becomes "%41" and is not decoded again. "%2B" gives a real
// plus (2 * 16 + 11 = 43) even when plusIsBlank is set, and a "%4" at the end stays as it is.
std::string UrlDecode(const std::string& text, bool plusIsBlank) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+' && plusIsBlank) {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// Different names can give the same file name: "a/b" and "a_b" both become "a_b". An empty name
// becomes "_" and ".." becomes "_..", because neither holds a character other than a dot.
std::string WebSafeFileName(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    if (c == ':') c = ' ';
    const auto u = static_cast<unsigned char>(c);
    const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == ' ' ||
                    u == '-' || u == '_' || u == '.';
    if (!ok) c = '_';
  }
  // A name of dots alone would still name a folder.
  if (out.find_first_not_of('.') == std::string::npos) out.insert(0, "_");
  return out;
}

std::string WebPublishFolder() { return files::UserDir() + "WebServer/"; }

// ---- pages --------------------------------------------------------------------------------

void WriteDesignHtmlTitle(TDesign& design, THtmlLines& lines) {
  auto cell = [](const std::string& text) {
    return "<th><div align=\"left\"><FONT SIZE=\"2\"><FONT COLOR=#FFFFFF>" + HtmlEscape(text) + "</div></th>";
  };
  if (design.WebTitle) lines.push_back("</BR></BR>");
  lines.push_back(
      "<table border=\"0\" width=\"100%\" bgcolor=#666666><colgroup><col width=\"40\"><col width=\"100\"><col "
      "width=\"150\"></colgroup><tr>");
  // Both branches write three cells to match the three columns above; the web name is shown only
  // while the program is not running.
  if (Running) {
    lines.push_back(cell(""));
    lines.push_back(cell(""));
    lines.push_back(cell(design.ElementName));
  } else {
    lines.push_back(cell(""));
    lines.push_back(cell(design.GetWebName()));
    lines.push_back(cell(design.ElementName));
  }
  lines.push_back("</tr></table>");
}

void WriteElementsHtml(TDesign& design, int panelNo, const std::string& name, THtmlLines& lines) {
  std::vector<TFP_Element*> sorted = design.Elements();
  // The sort is stable, so elements with the same web order keep their order in the design.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const TFP_Element* a, const TFP_Element* b) { return a->WebSortOrder < b->WebSortOrder; });
  for (TFP_Element* e : sorted) {
    if (panelNo >= 0 && e->FrontplattenNR() != panelNo) continue;
    // This test comes before the descent, so an unpublished nested design hides everything inside
    // it.
    if (!e->IsPublished()) continue;
    auto* sub = dynamic_cast<TDesign*>(e);
    if (!name.empty()) {
      if (e->GetWebName() == name) e->WriteHtmlPage(lines);
      if (sub) WriteElementsHtml(*sub, panelNo, name, lines);
    } else if (sub) {
      if (sub->WebTitle) sub->WriteHtmlTitle(lines);
      lines.insert(lines.end(), sub->HtmlHead.begin(), sub->HtmlHead.end());
      // The nested design has already passed the panel test, so its elements are taken whatever
      // panel number they report.
      WriteElementsHtml(*sub, -1, "", lines);
      lines.insert(lines.end(), sub->HtmlFoot.begin(), sub->HtmlFoot.end());
      if (sub->WebTitle) lines.push_back("<HR>");
    } else {
      if (e->WebTitle) lines.push_back("</BR>");
      e->WriteHtmlBlock(lines);
    }
  }
}

// ---- actions ------------------------------------------------------------------------------

static void DispatchPart(TDesign& design, const std::string& key, const std::string& value, int code) {
  // The list is copied: an element's action may change the design.
  const std::vector<TFP_Element*> els = design.Elements();
  for (TFP_Element* e : els) {
    // An earlier action may have removed this element, so the pointer is looked up in the design
    // before it is used.
    if (design.IndexOfElement(e) < 0) continue;
    if (e->GetWebName() == key && e->IsPublished()) {
      if (code == 12) e->WebSetValue(value);
      else e->WebAction(code);
    }
    if (auto* sub = dynamic_cast<TDesign*>(e)) DispatchPart(*sub, key, value, code);
  }
}

static void DispatchDecodedPart(TDesign& design, std::string part, int code) {
  const size_t m = part.find("MainModul");
  // Text ahead of the marker is dropped: "xyMainModul.A=5" gives the key "MainModul.A" and the
  // value "5".
  if (m != std::string::npos) part.erase(0, m);
  // Only the first "=" separates, so "K=a=b" has the value "a=b". Without one the whole part is
  // the key and the value is empty.
  const size_t eq = part.find('=');
  const std::string key = part.substr(0, eq);
  const std::string value = eq == std::string::npos ? std::string() : part.substr(eq + 1);
  DispatchPart(design, key, value, code);
}

static std::vector<std::string> SplitAmp(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t a = text.find('&', start);
    parts.push_back(text.substr(start, a == std::string::npos ? std::string::npos : a - start));
    if (a == std::string::npos) break;
    start = a + 1;
  }
  return parts;
}

void DispatchWebAction(TDesign& design, const std::string& text, int code) {
  for (const std::string& part : SplitAmp(text)) DispatchDecodedPart(design, part, code);
}

void DispatchWebData(TDesign& design, const std::string& encoded, int code) {
  // "A=x%26y&B=1" gives two parts, and A receives "x&y"; decoding before the split would have made
  // three.
  for (const std::string& part : SplitAmp(encoded)) DispatchDecodedPart(design, UrlDecode(part, true), code);
}

// IsPublished can depend on more than the flag, so it is asked with WebPublish set, and the old
// flag is put back before returning.
bool CanPublish(TFP_Element& e) {
  if (e.IsPublished()) return true;
  const bool keep = e.WebPublish;
  e.WebPublish = true;
  const bool r = e.IsPublished();
  e.WebPublish = keep;
  return r;
}

int WebDialogClick(TDesign& design, TFP_Element& e) {
  const double ratio = e.GetAspectRatio();
  if (ratio > 0) {
    const int f = e.FrameWidth();
    // The ratio applies to the area inside the frame: height 104, frame 2 and ratio 1.5 give 100 *
    // 1.5 + 4 = 154.
    e.resize(static_cast<int>(std::nearbyint((e.height() - 2 * f) * ratio)) + 2 * f, e.height());
  }
  e.update();
  e.AddWebProperties();
  const int result = e.ShowPropertyDialog();
  if (result == 1) {
    // Makes room for the edited element at its number. With A 1, B 2 and C changed from 3 to 1, A
    // and B move to 2 and 3, and the sort gives C, A, B.
    for (TFP_Element* o : design.Elements())
      if (o != &e && o->WebSortOrder >= e.WebSortOrder) ++o->WebSortOrder;
    std::vector<TFP_Element*> sorted = design.Elements();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TFP_Element* a, const TFP_Element* b) { return a->WebSortOrder < b->WebSortOrder; });
    // Unpublished elements take no number, so the published ones have no gaps.
    int n = 0;
    for (TFP_Element* o : sorted)
      if (o->IsPublished()) o->WebSortOrder = ++n;
  }
  design.Deselect(-1);
  return result;
}
