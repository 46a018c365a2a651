/*
 * Gives the elements of a front panel their common behaviour: frame and colours, the stored
 * record, painting, number texts and HTML output. The frame setters feed FrameWidth, from which
 * the client children are laid out again. writeToStream and readFromStream must agree field by
 * field, with older versions stopping earlier. For the web, an element saves itself as a JPEG and
 * then writes HTML that refers to it; file and field names derive from FullPath, which
 * MatchSection sets as a side effect, so it has to run first. New elements share one cascade
 * position that moves on with each construction.
 */
#include "panel/FP_Element.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/Iobt.h"
#include "core/Limits.h"
#include "core/Props.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Locale.h"
#include "panel/FP_Designer.h"
#include "panel/FP_Paint.h"
#include "platform/qt/QtCanvas.h"
#include "panel/FP_Stream.h"
#include "panel/web/FP_Web.h"
#include "platform/Files.h"
#include "platform/qt/JpegFile.h"

TColor PanelColor = kDefaultPanelColor;
int GridStep = 16;
bool GridVisible = false;
TColor GridColor = 8421504;
// GetWebName cuts this name out of the paths.
std::string MainDesignName;
int WebClientNo = 0;
std::string WebBaseFolder;
// Null while no panel is set; IsParkingPanel then goes by the widget's property alone.
QWidget* HiddenPanel = nullptr;
TCascadePoint NewElementPos;
// Running is defined with the run control (core/RunControl.cpp), CompiledMode with the main
// window's flags (core/MainFlags.cpp).
bool SnapshotDue = false;

// May stay unset; EditFrame then only repaints.
std::function<int(TFP_Element&)> TFP_Element::FrameDialogHook;

// Runs through 25 places: x goes 32, 64, 96, 128, 160, then back to 32 with y one step lower.
// After (160, 160) it starts again at (32, 32).
void NextCascadePosition() {
  NewElementPos.x += 32;
  if (NewElementPos.x >= 161) {
    NewElementPos.x = 32;
    NewElementPos.y += 32;
    if (NewElementPos.y >= 161) NewElementPos = {32, 32};
  }
}

void ResetCascadePosition() { NewElementPos = {32, 32}; }

// Both colours start as the panel colour of the moment; a later change of PanelColor does not
// reach existing elements by itself.
TFP_Element::TFP_Element(QWidget* owner)
    : QWidget(owner), hintergrundFarbe_(PanelColor), color_(PanelColor) {
  // Brings a position that was never set, or set too small, to the start of the cascade.
  if (NewElementPos.x < 32) NewElementPos.x = 32;
  if (NewElementPos.y < 32) NewElementPos.y = 32;
  // A panel of the class library starts 185 x 41.
  setGeometry(NewElementPos.x, NewElementPos.y, 185, 41);
  // The one clamp of every element size: whatever a record, a fitting to the contents or a
  // dialog asks, the toolkit keeps the element within it, so no image of it can grow beyond.
  setMaximumSize(limits::kMaxElementExtent, limits::kMaxElementExtent);
  // Every construction moves the cascade on, also that of elements read from a record or made as
  // copies.
  NextCascadePosition();
  setFocusPolicy(Qt::NoFocus);
  // The element covers its area completely; nothing of the parent needs to show through
  // except where it paints the background snapshot itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TFP_Element::~TFP_Element() = default;

// The reference stays valid when further hotkeys are added, because the vector holds pointers to
// them. The order of adding is also their order in the record.
THotkey& TFP_Element::AddHotkey() {
  Hotkeys.push_back(std::make_unique<THotkey>());
  return *Hotkeys.back();
}

// ---- properties ---------------------------------------------------------------------------

void TFP_Element::SetHintergrundFarbe(TColor value) {
  // The background carries color_ along, so a differing colour has to be set after it. An
  // unchanged background returns early and leaves color_ as it is.
  if (value == hintergrundFarbe_) return;
  hintergrundFarbe_ = value;
  update();
  color_ = value;
}

void TFP_Element::SetColor(TColor value) {
  if (value == color_) return;
  color_ = value;
  update();
}

// Values come straight from records, so anything but 1 and 2 becomes bvNone: a stored 7 gives no
// bevel.
static TBevelCut ToBevel(int v) { return (v == 1 || v == 2) ? static_cast<TBevelCut>(v) : bvNone; }

// A bevel that appears or goes changes FrameWidth, so the aligned children must be laid out again.
void TFP_Element::SetBevelInner(TBevelCut v) {
  bevelInner_ = ToBevel(v);
  LayoutClientChildren();
  update();
}
void TFP_Element::SetBevelOuter(TBevelCut v) {
  bevelOuter_ = ToBevel(v);
  LayoutClientChildren();
  update();
}
void TFP_Element::SetBevelWidth(int v) {
  // The class library refuses widths below 1.
  bevelWidth_ = v < 1 ? 1 : v;
  LayoutClientChildren();
  update();
}
void TFP_Element::SetBorderWidth(int v) {
  borderWidth_ = v < 0 ? 0 : v;
  LayoutClientChildren();
  update();
}

// The child fills the area inside the frame from now on, following every change of size, bevel and
// border.
void TFP_Element::AlignToClient(QWidget* child) {
  clientAligned_.push_back(child);
  LayoutClientChildren();
}

void TFP_Element::LayoutClientChildren() {
  const int f = FrameWidth();
  // At 185 x 41 with a frame of 3 the children get (3, 3) and 179 x 35. An element smaller than
  // its frame gives size 0, never a negative one.
  const QRect r(f, f, std::max(width() - 2 * f, 0), std::max(height() - 2 * f, 0));
  for (auto& c : clientAligned_)
    if (c && c->geometry() != r) c->setGeometry(r);
}

void TFP_Element::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  LayoutClientChildren();
}

// A bevel counts only if it is switched on: border 2 with both bevels at width 1 gives 4, with one
// bevel 3.
int TFP_Element::FrameWidth() const {
  int w = borderWidth_;
  if (bevelOuter_ != bvNone) w += bevelWidth_;
  if (bevelInner_ != bvNone) w += bevelWidth_;
  return w;
}

QRect TFP_Element::InnerRect() const {
  int f = FrameWidth();
  // A QRect made from two points includes both. With width 185 and frame 4 it runs from 4 to 180,
  // which is 177 = 185 - 8 pixels.
  return QRect(QPoint(f, f), QPoint(width() - f - 1, height() - f - 1));
}

void TFP_Element::SetBisteTransparent(bool value) {
  transparent_ = value;
  update();
}

bool IsParkingPanel(const QWidget* w) {
  // Either the window's shared panel or a panel that a design marked as its own by the property.
  return w && (w == HiddenPanel || w->property(kParkingPanelProperty).toBool());
}

bool TFP_Element::OnHiddenPanel() const { return IsParkingPanel(parentWidget()); }

// ---- record -------------------------------------------------------------------------------

void TFP_Element::writeToStream(TWriter& w) {
  // The order of these calls is the file format. A new field may only go to the end, with a
  // version check in readFromStream.
  w.Integer(ZIndex);
  w.Boolean(GetBisteTransparent());
  // The offset makes the number negative, which tells the reader that a size follows: panel 3 is
  // written as -9997, then width and height as 16-bit values.
  std::int32_t nr = frontplattenNR_ - 10000;
  w.Integer(nr);
  if (nr < 0) {
    w.RawI16(static_cast<std::int16_t>(width()));
    w.RawI16(static_cast<std::int16_t>(height()));
  }
  w.String(Hint);
  w.Boolean(Einstellbar);
  w.Integer(borderWidth_);
  w.Integer(bevelWidth_);
  w.Integer(bevelInner_);
  w.Integer(bevelOuter_);
  w.Integer(hintergrundFarbe_);
  w.Integer(color_);
  w.Boolean(RahmenWieFrontplatte);
  w.Boolean(HintergrundWieFrontplatte);
  // No count is written. An element must have created the same hotkeys in the same order before it
  // is read, or all later fields shift.
  for (auto& h : Hotkeys) h->writeToStream(w);
  w.Integer(WebSortOrder);
  // Written through the virtual query, so a class that overrides it decides what is stored;
  // reading puts the value into WebPublish.
  w.Boolean(IsPublished());
  w.Boolean(WebTitle);
  WriteLines(w, HtmlHead);
  WriteLines(w, HtmlFoot);
}

void TFP_Element::readFromStream(TReader& r, int version) {
  // Only the low byte is the record version. The 255 passed for copies within the program is above
  // every check, so they are read in full.
  const int v = version & 0xFF;
  ZIndex = r.Integer();
  SetBisteTransparent(r.Boolean());
  // Records up to version 2 end here; the other fields keep the values they have.
  if (v <= 2) return;
  // A number below -10000 is no panel; an old record's number (0 or more) beyond the highest
  // panel neither. The size is what a panel can show.
  std::int32_t n = r.Integer();
  // Negative is the newer form with a size: -9997 + 10000 is panel 3. Zero or more is the plain
  // number of an older record without a size.
  if (n < 0) {
    SetFrontplattenNR(limits::PanelNumber(n + 10000));
    int w = r.RawI16();
    int h = r.RawI16();
    // The position is not part of this record, so the present one is kept.
    setGeometry(x(), y(), limits::Extent(w), limits::Extent(h));
  } else {
    SetFrontplattenNR(limits::PanelNumber(n));
  }
  Hint = r.String();
  Einstellbar = r.Boolean();
  if (v <= 39) return;
  SetBorderWidth(limits::FrameWidth(r.Integer()));
  SetBevelWidth(limits::FrameWidth(r.Integer()));
  SetBevelInner(static_cast<TBevelCut>(r.Integer()));
  SetBevelOuter(static_cast<TBevelCut>(r.Integer()));
  // Assigned directly, because the record holds color_ separately and the next line sets it.
  hintergrundFarbe_ = r.Integer();
  SetColor(r.Integer());
  RahmenWieFrontplatte = r.Boolean();
  HintergrundWieFrontplatte = r.Boolean();
  for (auto& h : Hotkeys) h->readFromStream(r, v);
  // Records before version 43 have no web fields; the stacking index serves as the sort order.
  if (v < 43) {
    WebSortOrder = ZIndex;
    return;
  }
  WebSortOrder = r.Integer();
  WebPublish = r.Boolean();
  WebTitle = r.Boolean();
  ReadLines(r, HtmlHead);
  ReadLines(r, HtmlFoot);
}

// ---- run-time values ----------------------------------------------------------------------

void TFP_Element::EinstellungenSpeichern(TCustomIniFile&, const std::string&) {}

// An element without run-time values has nothing to load, which counts as success.
bool TFP_Element::EinstellungenLaden(TCustomIniFile&, const std::string&, bool) { return true; }

bool TFP_Element::MatchSection(const std::string& prefix, const std::string& section) {
  // The path is stored even if the section does not match, since the web names are built from it.
  // Prefix "Main" and element "Dial" give "Main.Dial".
  FullPath = prefix + "." + ElementName;
  return FullPath == section;
}

void TFP_Element::HotkeyDown(std::uint16_t key, TShiftState shift) {
  for (auto& h : Hotkeys) h->KeyDown(key, shift);
}

void TFP_Element::HotkeyUp(std::uint16_t key, TShiftState) {
  // A release is passed on by key alone; the modifiers may have been let go earlier.
  for (auto& h : Hotkeys) h->KeyUp(key);
}

// ---- dialogs and events -------------------------------------------------------------------

void TFP_Element::AddWebProperties() {
  TOptionsDialog& d = OptionsDialog();
  d.SetCaption(Hint);
  TPropRows& rows = d.Rows();
  rows.AddCaptionProp("Web");
  rows.AddCheckProp(Translate("Veröffentlichen"_a), WebPublish);
  rows.AddCheckProp(Translate("Titel"), WebTitle);
  rows.AddSpinProp(Translate("Sortierung"), WebSortOrder, 60, 10000, -1);
  rows.AddMemoProp("HTML (" + Translate("Kopf") + ")", HtmlHead, 150, 250);
  rows.AddMemoProp("HTML (" + Translate("Fuss") + ")", HtmlFoot, 150, 250);
}

int TFP_Element::ShowPropertyDialog() {
  // The same dialog that AddWebProperties and its like have filled with rows before this call.
  TOptionsDialog& d = OptionsDialog();
  d.SetHelpContext(48100);
  const int result = d.ShowModal();
  // The values are applied only on OK; any other result leaves the element as it was.
  if (result == mrOK) ApplyProperties();
  return result;
}

void TFP_Element::EditFrame() {
  if (FrameDialogHook) FrameDialogHook(*this);
  update();
}

void TFP_Element::OpenSettingsOnDblClick() {
  // Outside user editing, the dialog opens only for elements marked as adjustable.
  if (userEdit || Einstellbar) {
    Eigenschaften();
    update();
  }
}

void TFP_Element::FocusOnClick() {
  if (isEnabled() && isVisible()) setFocus(Qt::MouseFocusReason);
}

void TFP_Element::mouseDoubleClickEvent(QMouseEvent* e) {
  OpenSettingsOnDblClick();
  // Accepted, so that the double-click does not travel on to the design below.
  e->accept();
}

void TFP_Element::mouseReleaseEvent(QMouseEvent* e) {
  // A release outside the element gives it no focus, so a press can still be withdrawn by moving
  // off.
  if (rect().contains(e->position().toPoint())) FocusOnClick();
  QWidget::mouseReleaseEvent(e);
}

void TFP_Element::focusInEvent(QFocusEvent* e) {
  update();
  QWidget::focusInEvent(e);
}

void TFP_Element::focusOutEvent(QFocusEvent* e) {
  update();
  QWidget::focusOutEvent(e);
}

// ---- transparency and painting ----------------------------------------------------------

void TFP_Element::GrabBackground() {
  // Made new before the checks, so an element without a parent does not keep an old background.
  BackgroundSnapshot = TBitmap(width(), height());
  QWidget* p = parentWidget();
  if (!p || width() <= 0 || height() <= 0) return;
  QRect area = geometry();
  // A selected element lies in its frame, which is hidden while the background is taken: what
  // lies under it is the design around the frame.
  if (qobject_cast<TSizer*>(p) && p->parentWidget()) {
    // The element's position counts from the frame. Adding the frame's own turns it into design
    // coordinates: (6, 6) in a frame at (100, 50) becomes (106, 56).
    area.translate(p->pos());
    p = p->parentWidget();
  }
  // What lies under the element: the parent with its other children, rendered off screen, so
  // the snapshot does not depend on the window being on screen or uncovered.
  TakeBackground(p->grab().toImage(), area);
}

void TFP_Element::TakeBackground(const QImage& under, const QRect& area) {
  BackgroundSnapshot = TBitmap(width(), height());
  if (width() <= 0 || height() <= 0 || under.isNull()) return;
  // The whole parent is drawn and the part cut out: the canvas loses outline pixels of
  // children drawn into a part of a widget at an offset.
  QtCanvas c(BackgroundSnapshot);
  if (QPainter* painter = c.Painter()) painter->drawImage(QPoint(0, 0), under, area);
}

QImage TFP_Element::RenderToImage() {
  QImage img(size(), QImage::Format_RGB32);
  img.fill(Qt::white);
  // Without the flag for the window background, the white fill shows wherever nothing is painted.
  render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
  return img;
}

void TFP_Element::paintEvent(QPaintEvent*) { PaintWidget(*this, [this](Canvas& c) { Paint(c); }); }

void TFP_Element::Paint(Canvas& c) { PaintElementBase(*this, c); }

void TFP_Element::DrawFocusMark(Canvas& c) { PaintFocusMark(c); }

// ---- number texts -------------------------------------------------------------------------

std::string TFP_Element::FloatToText(double x) {
  // General format with 8 significant digits: fixed notation unless the number needs more
  // than 8 integer digits or is below 0.00001, then scientific with at least 4 exponent digits;
  // the locale's decimal separator.
  const std::string sep = Locale().DecimalSeparator();
  // Zero and the non-finite values have no usable exponent and are answered before the digits are
  // taken apart.
  if (x == 0 || !std::isfinite(x)) {
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
    return "0";
  }
  char buf[64];
  // One digit before and seven after the point make 8 significant digits; the only rounding
  // happens here.
  std::snprintf(buf, sizeof buf, "%.7e", x);
  // buf: [-]d.ddddddde[+-]xx
  std::string s(buf);
  size_t epos = s.find('e');
  int exp = std::atoi(s.c_str() + epos + 1);
  std::string digits;
  bool neg = s[0] == '-';
  for (size_t i = neg ? 1 : 0; i < epos; ++i)
    if (s[i] != '.') digits += s[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = neg ? "-" : "";
  // 123456789 is 1.2345679e+08 here and, with a point as separator, becomes 1.2345679E+0008.
  if (exp >= 8 || std::fabs(x) < 0.00001) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += sep + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "E%c%04d", exp < 0 ? '-' : '+', std::abs(exp));
    return out + e;
  }
  // 0.00123 has the digits 123 and exponent -3: "0", the separator, two zeros, then the digits.
  if (exp < 0) {
    out += "0" + sep;
    out += std::string(static_cast<size_t>(-exp - 1), '0');
    out += digits;
    return out;
  }
  // 1500 has the digits 15 and needs 4 integer digits, so two zeros are appended. 12.5 has the
  // digits 125 and needs 2, so the separator goes after the 12.
  size_t intDigits = static_cast<size_t>(exp) + 1;
  if (digits.size() <= intDigits) {
    out += digits + std::string(intDigits - digits.size(), '0');
  } else {
    out += digits.substr(0, intDigits) + sep + digits.substr(intDigits);
  }
  return out;
}

// Takes comma or point whatever the locale, with blanks around: " +3,5 " gives 3.5. Anything
// unreadable gives 0, which the caller cannot tell from a real zero.
double TFP_Element::TextToFloat(const std::string& s) {
  std::string t = s;
  size_t c = t.find(',');
  // Only the first comma is replaced, so "1.234,5" gets two points and fails below.
  if (c != std::string::npos) t[c] = '.';
  size_t b = t.find_first_not_of(' ');
  if (b == std::string::npos) return 0;
  size_t e = t.find_last_not_of(' ') + 1;
  // from_chars does not accept a leading plus sign.
  if (t[b] == '+') ++b;
  double v = 0;
  auto res = std::from_chars(t.data() + b, t.data() + e, v);
  // The whole text must be used up: "3x" gives 0, not 3.
  if (res.ec != std::errc() || res.ptr != t.data() + e) return 0;
  return v;
}

// ---- web ----------------------------------------------------------------------------------

std::string TFP_Element::GetWebName() const {
  if (MainDesignName.empty()) return FullPath;
  // The point belongs to the cut, so only the name at the end of a path part matches. With "Main",
  // both "Main.Sub.Dial" and "Sub.Main.Dial" become "Sub.Dial".
  const std::string cut = MainDesignName + ".";
  std::string out;
  size_t i = 0;
  while (i < FullPath.size()) {
    if (FullPath.compare(i, cut.size(), cut) == 0) {
      i += cut.size();
    } else {
      out += FullPath[i];
      ++i;
    }
  }
  return out;
}

std::string TFP_Element::WebFileName() const { return WebSafeFileName(GetWebName()); }

std::string TFP_Element::WebSnapshotPath() const {
  // The empty path tells SaveWebSnapshot that there is nowhere to write.
  if (WebBaseFolder.empty()) return {};
  return files::WithSlash(WebBaseFolder) + "TempFiles/" + WebFileName() + ".jpg";
}

bool TFP_Element::SaveWebSnapshot() {
  const std::string path = WebSnapshotPath();
  if (path.empty()) return false;
  files::MakeDirs(files::FolderPart(path));
  return SaveElementJpeg(path, *this);
}

bool TFP_Element::SaveElementJpeg(const std::string& fileName, TFP_Element& element) {
  // An element without area has no picture, and no file is written.
  if (element.width() <= 0 || element.height() <= 0) return false;
  QImage img(element.width(), element.height(), QImage::Format_RGB32);
  img.fill(Qt::white);
  element.PaintToBitmap(img);
  return SaveJpegFile(img, fileName);
}

void TFP_Element::PaintToBitmap(QImage& image) {
  render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
}

void TFP_Element::WebAction(int code) {
  // Code 1 renews the stored picture; other codes do nothing at this level.
  if (code == 1) SaveWebSnapshot();
}

std::string TFP_Element::WebQuery(int code) const {
  // Only the name needs encoding, the other values are numbers. HTML escaping is left to WebHref,
  // so that the query can be used outside HTML too.
  return "ClientNo=" + std::to_string(WebClientNo) + "&FPLNo=" + std::to_string(FrontplattenNR()) +
         "&Control=" + UrlEncode(GetWebName()) + "&Action=" + std::to_string(code);
}

std::string TFP_Element::WebHref(int code) const {
  // The query's values are URL-encoded; its "&" separators are written "&amp;" in HTML.
  return "HREF=\"/Details?" + HtmlEscape(WebQuery(code)) + "\"";
}

std::string TFP_Element::WebImageLink(const std::string& imageFile, const std::string& altText, int code) const {
  return "<A " + WebHref(code) + "><IMG BORDER=\"0\" SRC=\"" + HtmlEscape(imageFile) + "\" Alt=\"" +
         HtmlEscape(altText) + "\"></A> ";
}

std::string TFP_Element::HtmlAreaRect(int code, const TRect& r, const std::string& text) const {
  const std::string t = HtmlEscape(text);
  return "<area shape=\"rect\" coords=\"" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," +
         std::to_string(r.Right) + "," + std::to_string(r.Bottom) + "\" " + WebHref(code) + " alt=\"" + t +
         "\" title=\"" + t + "\">";
}

std::string TFP_Element::HtmlAreaPoly(int code, const TPoint (&points)[3], const std::string& text) const {
  const std::string t = HtmlEscape(text);
  std::string coords;
  for (int i = 0; i < 3; ++i) {
    if (i) coords += ",";
    coords += std::to_string(points[i].X) + "," + std::to_string(points[i].Y);
  }
  return "<area shape=\"poly\" coords=\"" + coords + "\" " + WebHref(code) + " alt=\"" + t + "\" title=\"" + t +
         "\">";
}

TRect TFP_Element::ChildRect(const QWidget* child) const {
  if (!child) return {};
  // Counts from this element however deep the child is nested; the child must lie within it. Right
  // and bottom are one past the last pixel.
  const QPoint tl = child->mapTo(this, QPoint(0, 0));
  return TRect{tl.x(), tl.y(), tl.x() + child->width(), tl.y() + child->height()};
}

std::string TFP_Element::WebFieldName() const {
  return "Client" + std::to_string(WebClientNo) + ".FPL" + std::to_string(FrontplattenNR()) + "." + GetWebName();
}

static int RoundHalfEven(double x) { return static_cast<int>(std::nearbyint(x)); }

void TFP_Element::WriteHtmlSelect(std::vector<std::string>& lines, int width, const std::vector<std::string>& items,
                                  int selected, const std::string& hint, char prefix) const {
  // The list is made half as wide again as the element; halves go to the even number, so 75 gives
  // 112 pixels.
  lines.push_back("<select style=\"width:" + std::to_string(RoundHalfEven(1.5 * width)) + "px;\" name=\"" +
                  HtmlEscape(WebFieldName()) + "\">");
  const std::string p = HtmlEscape(std::string(1, prefix));
  for (size_t i = 0; i < items.size(); ++i) {
    // An option's value is the prefix followed by its index from 0. A selected index outside the
    // list marks none.
    const std::string v = p + std::to_string(i);
    if (static_cast<int>(i) == selected)
      lines.push_back("<option VALUE=\"" + v + "\"selected>" + HtmlEscape(items[i]));
    else
      lines.push_back("<option VALUE=\"" + v + "\">" + HtmlEscape(items[i]));
  }
  lines.push_back("</select> " + HtmlEscape(hint) + "</BR>");
}

void TFP_Element::WriteHtmlMapImage(std::vector<std::string>& lines) const {
  const std::string n = HtmlEscape(WebFileName());
  lines.push_back("<img src=\"\\TempFiles\\" + n + ".jpg\" border=\"0\" alt=\"" + HtmlEscape(Hint) +
                  "\" usemap=\"#" + n + "\">");
  // The map is left open here: the caller has to add the areas and the closing tag.
  lines.push_back("<map name=\"" + n + "\">");
}

void TFP_Element::WriteHtmlTitle(std::vector<std::string>& lines) {
  if (auto* d = dynamic_cast<TDesign*>(this)) {
    WriteDesignHtmlTitle(*d, lines);
    return;
  }
  static const char* kOpen =
      "</BR><table border=\"0\" width=\"100%\" bgcolor=#CCCCCC><colgroup><col width=\"40\"><col "
      "width=\"100\"><col width=\"150\"></colgroup><tr>";
  auto cell = [](const std::string& text) {
    return "<th><div align=\"left\"><FONT SIZE=\"2\">" + HtmlEscape(text) + "</div></th>";
  };
  lines.push_back(kOpen);
  // While running, name and owner stay blank, but their cells remain so that the hint keeps its
  // column.
  if (Running) {
    lines.push_back(cell(""));
    lines.push_back(cell(""));
  } else {
    lines.push_back(cell(ElementName));
    if (OwnerComponent) lines.push_back(cell(OwnerComponent->GetLabel()));
  }
  lines.push_back(cell(Hint));
  lines.push_back("</tr></table></BR>");
}

void TFP_Element::WriteHtmlBlock(std::vector<std::string>& lines) {
  if (WebTitle) WriteHtmlTitle(lines);
  lines.insert(lines.end(), HtmlHead.begin(), HtmlHead.end());
  WriteHtmlBody(lines);
  lines.insert(lines.end(), HtmlFoot.begin(), HtmlFoot.end());
}

void TFP_Element::WriteHtmlBody(std::vector<std::string>& lines) {
  // The picture is saved before the link is written, so the link meets a current file. A failed
  // save does not stop the output.
  SaveWebSnapshot();
  lines.push_back(WebImageLink("\\TempFiles\\" + WebFileName() + ".jpg", Hint, 1));
  WriteHtmlMap(lines);
}

void TFP_Element::WriteHtmlPage(std::vector<std::string>& lines) {
  WriteHtmlTitle(lines);
  lines.insert(lines.end(), HtmlHead.begin(), HtmlHead.end());
  SaveWebSnapshot();
  // The refresh makes the browser ask for the page again after 3 seconds, and each request runs
  // this method and renews the picture.
  lines.push_back("<meta http-equiv=\"refresh\" content=\"3\"><img src=\"/TempFiles/" + HtmlEscape(WebFileName()) +
                  ".jpg\" Alt=\"" + HtmlEscape(Hint) + "\"> ");
  WriteHtmlMap(lines);
  lines.insert(lines.end(), HtmlFoot.begin(), HtmlFoot.end());
  // A design's page goes on with the blocks of all its elements.
  if (auto* d = dynamic_cast<TDesign*>(this)) WriteElementsHtml(*d, -1, "", lines);
}
