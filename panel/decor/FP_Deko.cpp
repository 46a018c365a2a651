/*
 * Implements four panel decorations: a bevelled frame or line, a text label, a geometric shape and
 * a bitmap. The label paints itself, while the other three leave the drawing to a child control
 * aligned to their client area. An element is restored by readFromStream, edited through
 * Eigenschaften and saved by writeToStream. The stream methods write bare values without tags, so
 * both must keep the same fields in the same order. The dialogs work on local copies that are
 * stored only on mrOK, except for the Einstellbar row, which gets the member itself.
 */
#include "panel/decor/FP_Deko.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <algorithm>

#include "core/Limits.h"
#include "core/Props.h"
#include "core/Publics.h"
#include "core/Translator.h"
#include "panel/FP_Registry.h"
#include "panel/FP_Stream.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtStrings.h"

// These objects register the classes during static initialisation. The name is a string of its
// own, so renaming the C++ class does not change the registered name.
static TFPElementRegistrar<TRahmen> g_regRahmen("TRahmen");
static TFPElementRegistrar<TBeschriftung> g_regText("TBeschriftung");
static TFPElementRegistrar<TFlaeche> g_regFlaeche("TFlaeche");
static TFPElementRegistrar<TLogo> g_regLogo("TLogo");

namespace {

std::string T(const std::string& germanKey) { return Translate(germanKey); }

// The row every decoration dialog ends with, offered only on the design.
void AddAdjustableRow(TFP_Element& e) {
  // The row is given the member itself, which is why the dialog methods below have no line that
  // stores it after mrOK.
  if (e.userEdit) OptionsDialog().Rows().AddCheckProp(T("Zur Laufzeit einstellbar"), e.Einstellbar);
}

void WriteSize(TWriter& w, const QWidget& e) {
  w.RawI16(static_cast<std::int16_t>(e.width()));
  w.RawI16(static_cast<std::int16_t>(e.height()));
}

// Width comes before height, as WriteSize puts them. Both pass through limits::Extent, so a
// damaged record does not hand its raw numbers to resize.
QSize ReadSize(TReader& r) {
  const int w = r.RawI16(), h = r.RawI16();
  return QSize(limits::Extent(w), limits::Extent(h));
}

}  // namespace

// ---- frame or line ------------------------------------------------------------------------

TBevelControl::TBevelControl(QWidget* owner) : QWidget(owner) {}

void TBevelControl::paintEvent(QPaintEvent*) {
  QtCanvas c(this);
  PaintTo(c);
}

void TBevelControl::PaintTo(Canvas& c) {
  // Light falls from the top left: shadow above and highlight below look sunken. Swapping the two
  // colours gives the raised look with the same drawing code.
  TColor c1 = clBtnShadow, c2 = clBtnHighlight;
  if (Style == bsRaised) std::swap(c1, c2);
  const int W = width(), H = height();
  c.Pen.SetStyle(psSolid);
  c.Pen.SetWidth(1);
  c.Pen.SetMode(pmCopy);
  auto line = [&](TColor col, int x1, int y1, int x2, int y2) {
    c.Pen.SetColor(col);
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
  };
  auto rect = [&](TColor top, TColor bottom, int l, int t, int r, int b) {
    c.Pen.SetColor(top);
    c.Polyline({{l, b}, {l, t}, {r, t}});
    c.Pen.SetColor(bottom);
    c.Polyline({{r, t}, {r, b}, {l, b}});
  };
  switch (Shape) {
    case bsBox: rect(c1, c2, 0, 0, W - 1, H - 1); break;
    case bsFrame:
      // Two one-pixel rectangles, offset by one pixel, form the groove or ridge. The c1 rectangle
      // must come second, because it has to cover the c2 pixels where the two cross.
      rect(c2, c2, 1, 1, W - 1, H - 1);
      rect(c1, c1, 0, 0, W - 2, H - 2);
      break;
    case bsTopLine:
      line(c1, 0, 0, W, 0);
      line(c2, 0, 1, W, 1);
      break;
    case bsBottomLine:
      line(c1, 0, H - 2, W, H - 2);
      line(c2, 0, H - 1, W, H - 1);
      break;
    case bsLeftLine:
      line(c1, 0, 0, 0, H);
      line(c2, 1, 0, 1, H);
      break;
    case bsRightLine:
      line(c1, W - 2, 0, W - 2, H);
      line(c2, W - 1, 0, W - 1, H);
      break;
  }
}

TRahmen::TRahmen(QWidget* owner) : TFP_Element(owner) {
  bevel_ = new TBevelControl(this);
  // A disabled Qt child does not handle mouse events, so they go on to the element that holds it.
  bevel_->setEnabled(false);
  AlignToClient(bevel_);
  HintergrundWieFrontplatte = true;
}

// The order is tied to the map in ShapeOfEntry: entry 2, the left line, must stand where the map
// has bsLeftLine. Change both together.
std::vector<std::string> TRahmen::ShapeNames() {
  return {T("Rahmen"), T("Panel"), T("Linie") + " " + T("Links"), T("Linie") + " " + T("Rechts"),
          T("Linie") + " " + T("Oben"), T("Linie") + " " + T("Unten")};
}

TBevelShape TRahmen::ShapeOfEntry(int index) {
  static const TBevelShape map[6] = {bsFrame, bsBox, bsLeftLine, bsRightLine, bsTopLine, bsBottomLine};
  return (index >= 0 && index < 6) ? map[index] : bsBox;
}

// Searches ShapeOfEntry for the inverse, so there is only one table to maintain. A shape not found
// gives 1, the entry of bsBox, which is also ShapeOfEntry's fallback.
int TRahmen::EntryOfShape(TBevelShape s) {
  for (int i = 0; i < 6; ++i)
    if (ShapeOfEntry(i) == s) return i;
  return 1;
}

void TRahmen::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  WriteSize(w, *this);
  w.RawU8(bevel_->Shape);
  w.RawU8(bevel_->Style);
}

void TRahmen::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  const QSize s = ReadSize(r);
  const std::uint8_t shape = r.RawU8(), style = r.RawU8();
  // The byte is checked before the cast, since PaintTo's switch has no default and would draw
  // nothing for an unknown shape.
  bevel_->Shape = shape <= bsRightLine ? static_cast<TBevelShape>(shape) : bsBox;
  bevel_->Style = style <= bsRaised ? static_cast<TBevelStyle>(style) : bsLowered;
  resize(s);
  bevel_->update();
}

int TRahmen::Eigenschaften() {
  TOptionsDialog& d = OptionsDialog();
  d.SetCaption(T("Rahmen"));
  d.SetHelpContext(0);
  std::int32_t shape = EntryOfShape(bevel_->Shape);
  // The combo lists the raised style first, so index 1 means lowered; this is an entry number, not
  // the enum value that goes into the stream.
  std::int32_t style = bevel_->Style == bsLowered ? 1 : 0;
  d.Rows().AddComboProp(T("Stil"), shape, 130, ShapeNames());
  d.Rows().AddComboProp(T("Linie"), style, 130, {T("Erhöhung"_a), T("Vertiefung")});
  AddAdjustableRow(*this);
  const int result = d.ShowModal();
  if (result == mrOK) {
    bevel_->Shape = ShapeOfEntry(shape);
    bevel_->Style = style == 1 ? bsLowered : bsRaised;
    bevel_->update();
  }
  return result;
}

// ---- text label ---------------------------------------------------------------------------

TBeschriftung::TBeschriftung(QWidget* owner) : TFP_Element(owner) {
  resize(60, 20);
  SetColor(PanelColor);
  HintergrundWieFrontplatte = true;
  WebTitle = false;
  Font.SetName("Arial");
  Font.SetSize(9);
  Font.SetColor(clBlack);
}

void TBeschriftung::SetText(const std::string& t) {
  // The limit of 60 bytes is the one used by the stream's short string and by the dialog's edit
  // row, so a text set here is saved whole.
  text_ = t.substr(0, 60);
  update();
}

void TBeschriftung::Paint(Canvas& c) {
  TFP_Element::Paint(c);
  const int f = FrameWidth();
  c.Save();
  // Keeps the text off the frame. A text wider than the element is cut here: centred, with width
  // 60 and text width 80, x becomes -10 and both ends are lost.
  c.IntersectClipRect(Rect(f, f, width() - f, height() - f));
  c.Brush.SetStyle(bsClear);
  c.Font = Font;
  const TSize ext = c.TextExtent(text_);
  const int y = (height() - ext.cy) / 2;
  int x = f;
  if (Alignment == taRightJustify) x = width() - f - ext.cx;
  else if (Alignment == taCenter) x = (width() - ext.cx) / 2;
  c.TextOut(x, y, text_);
  c.Restore();
}

void TBeschriftung::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  WriteShortString(w, Font.Name(), 31);
  // The height is stored, not the size given in the constructor; readFromStream sets it back with
  // SetHeight.
  w.RawI16(static_cast<std::int16_t>(Font.Height()));
  w.RawU8(static_cast<std::uint8_t>(Font.Style()));
  w.RawI32(Font.Color());
  w.RawI32(Alignment);
  WriteShortString(w, text_, 60);
  WriteSize(w, *this);
}

void TBeschriftung::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  Font.SetName(ReadShortString(r, 31));
  Font.SetHeight(limits::FontHeight(r.RawI16()));
  Font.SetStyle(r.RawU8() & 0x0F);
  Font.SetColor(r.RawI32());
  const std::int32_t align = r.RawI32();
  // The alignment is read from the stream in every case, so that the text after it is found at the
  // right place, but it is applied only when the low byte of the version is above 2. With version
  // 0x0102 that byte is 2, and the present alignment stays. Values outside 0..2 are ignored too.
  if ((version & 0xFF) > 2 && align >= 0 && align <= 2) Alignment = static_cast<TAlignment>(align);
  text_ = ReadShortString(r, 60);
  resize(ReadSize(r));
  update();
}

int TBeschriftung::Eigenschaften() {
  TOptionsDialog& d = OptionsDialog();
  d.SetCaption(T("Text"));
  d.SetHelpContext(0);
  std::string text = text_;
  TFont font = Font;
  std::int32_t colour = Font.Color();
  std::int32_t background = HintergrundFarbe();
  // Entries: left, centre, right.
  std::int32_t align = Alignment == taCenter ? 1 : Alignment == taRightJustify ? 2 : 0;
  d.Rows().AddEditProp(T("Text"), text, 190, 60);
  d.Rows().AddFontNameProp(T("Schriftart"), font);
  d.Rows().AddFontStyleProp(T("Stil"), font);
  d.Rows().AddColorProp(T("Farbe"), colour);
  // Decided once before the dialog opens, so the background is written back only if its row was
  // offered.
  const bool ownBackground = !HintergrundWieFrontplatte && !GetBisteTransparent();
  if (ownBackground) d.Rows().AddColorProp(T("Hintergrund"), background);
  d.Rows().AddComboProp(T("Ausrichtung"), align, 80, {T("Links"), T("Mitte"), T("Rechts")});
  AddAdjustableRow(*this);
  const int result = d.ShowModal();
  if (result == mrOK) {
    // The colour was edited apart from the font copy and must be put into it first, or storing the
    // copy would bring the old colour back.
    font.SetColor(colour);
    Font = font;
    if (ownBackground) SetHintergrundFarbe(background);
    SetText(text);
    Alignment = align == 1 ? taCenter : align == 2 ? taRightJustify : taLeftJustify;
    update();
  }
  return result;
}

// ---- shape --------------------------------------------------------------------------------

TShapeControl::TShapeControl(QWidget* owner) : QWidget(owner) {}

void TShapeControl::paintEvent(QPaintEvent*) {
  QtCanvas c(this);
  PaintTo(c);
}

void TShapeControl::PaintTo(Canvas& c) {
  c.Pen = Pen;
  c.Brush = Brush;
  const int pw = Pen.Width();
  // Insets the shape by half the pen width so that a thick outline stays inside the control. For
  // width 40 and pen 4, x is 2 and w is 37, giving a right edge of 39. Pen 0 would give w = 41, so
  // it is reduced by one and has the same geometry as pen 1.
  int x = pw / 2, y = pw / 2;
  int w = width() - pw + 1, h = height() - pw + 1;
  if (pw == 0) {
    --w;
    --h;
  }
  const int s = std::min(w, h);
  // The equal-sided shapes use the shorter side and are centred along the longer one: 60 x 40 with
  // pen 1 gives a side of 40 starting at x = 10.
  if (Shape == stSquare || Shape == stRoundSquare || Shape == stCircle) {
    x += (w - s) / 2;
    y += (h - s) / 2;
    w = h = s;
  }
  switch (Shape) {
    case stRectangle:
    case stSquare: c.Rectangle(x, y, x + w, y + h); break;
    case stRoundRect:
    case stRoundSquare: c.RoundRect(x, y, x + w, y + h, s / 4, s / 4); break;
    case stEllipse:
    case stCircle: c.Ellipse(x, y, x + w, y + h); break;
  }
}

TFlaeche::TFlaeche(QWidget* owner) : TFP_Element(owner) {
  shape_ = new TShapeControl(this);
  shape_->setEnabled(false);
  AlignToClient(shape_);
}

// The entries must stay in the order of the map in ShapeOfEntry, which turns the chosen index into
// the shape.
std::vector<std::string> TFlaeche::ShapeNames() {
  return {T("Kreis"), T("Ellipse"), T("Rechteck"), T("Rechteck, abgerundet"), T("Quadrat"), T("Quadrat, abgerundet")};
}

TShapeType TFlaeche::ShapeOfEntry(int index) {
  static const TShapeType map[6] = {stCircle, stEllipse, stRectangle, stRoundRect, stSquare, stRoundSquare};
  return (index >= 0 && index < 6) ? map[index] : stRectangle;
}

int TFlaeche::EntryOfShape(TShapeType s) {
  for (int i = 0; i < 6; ++i)
    if (ShapeOfEntry(i) == s) return i;
  // Entry 2 is the rectangle, the same fallback that ShapeOfEntry uses for an index outside the
  // list.
  return 2;
}

void TFlaeche::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  w.RawU8(shape_->Shape);
  w.RawI32(shape_->Brush.Color());
  w.RawI32(shape_->Pen.Color());
  w.RawI16(static_cast<std::int16_t>(shape_->Pen.Width()));
  // The size closes this record, whereas in TRahmen it comes before the shape; the reading side
  // follows the same order.
  WriteSize(w, *this);
}

void TFlaeche::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  const std::uint8_t shape = r.RawU8();
  shape_->Shape = shape <= stCircle ? static_cast<TShapeType>(shape) : stRectangle;
  shape_->Brush.SetColor(r.RawI32());
  shape_->Pen.SetColor(r.RawI32());
  shape_->Pen.SetWidth(limits::FrameWidth(r.RawI16()));
  resize(ReadSize(r));
  shape_->update();
}

int TFlaeche::Eigenschaften() {
  TOptionsDialog& d = OptionsDialog();
  d.SetCaption(T("Fläche"_a));
  d.SetHelpContext(0);
  std::int32_t shape = EntryOfShape(shape_->Shape);
  std::int32_t penWidth = shape_->Pen.Width();
  std::int32_t pen = shape_->Pen.Color(), fill = shape_->Brush.Color();
  d.Rows().AddComboProp(T("Stil"), shape, 130, ShapeNames());
  d.Rows().AddSpinProp(T("Stiftbreite"), penWidth, 64, 20, 0);
  d.Rows().AddColorProp(T("Stiftfarbe"), pen);
  d.Rows().AddColorProp(T("Füllfarbe"_a), fill);
  AddAdjustableRow(*this);
  const int result = d.ShowModal();
  if (result == mrOK) {
    // Limits the width once more before it is stored: 25 would become 20, and a negative value 0.
    shape_->Pen.SetWidth(std::clamp<std::int32_t>(penWidth, 0, 20));
    shape_->Pen.SetColor(pen);
    shape_->Brush.SetColor(fill);
    shape_->Shape = ShapeOfEntry(shape);
    shape_->update();
  }
  return result;
}

// ---- bitmap -------------------------------------------------------------------------------

TImageControl::TImageControl(QWidget* owner) : QWidget(owner) {}

void TImageControl::paintEvent(QPaintEvent*) {
  if (Picture.Empty()) return;
  QtCanvas c(this);
  // Fills the whole control without regard to proportions: a 40 x 40 picture in an 80 x 40 control
  // appears twice as wide.
  c.StretchDraw(Rect(0, 0, width(), height()), Picture);
}

TLogo::TLogo(QWidget* owner) : TFP_Element(owner) {
  image_ = new TImageControl(this);
  image_->setEnabled(false);
  AlignToClient(image_);
  Hint = "Bitmap";
  // Needs image_ to exist already, and also gives the new element its first size.
  MakePlaceholder();
}

void TLogo::MakePlaceholder() {
  TBitmap b(40, 40, clWhite);
  {
    QtCanvas c(b);
    c.Pen.SetColor(clBlack);
    c.Pen.SetWidth(1);
    c.Brush.SetStyle(bsClear);
    c.Rectangle(0, 0, 40, 40);
    c.MoveTo(0, 0);
    c.LineTo(40, 40);
    c.MoveTo(39, 0);
    // The end lies one step beyond the corner pixel (0, 39), so that pixel is drawn whether or not
    // a line includes its end point.
    c.LineTo(-1, 40);
  }
  image_->Picture = b;
  // Changes the element's size as well as its picture, so a failed LoadPicture also resizes the
  // element.
  resize(40 + 2 * FrameWidth(), 40 + 2 * FrameWidth());
  image_->update();
}

// The picture fits one to one inside the frame: 100 x 50 with frame width 2 gives an element of
// 104 x 54.
void TLogo::SizeToPicture() {
  resize(image_->Picture.Width() + 2 * FrameWidth(), image_->Picture.Height() + 2 * FrameWidth());
}

// The extension, in either case, selects the format, so "scan.JPEG" is read as jpg; a name without
// a dot or with another extension is refused. The output bitmap is replaced only after the picture
// has been decoded.
static bool LoadImageFile(const std::string& path, TBitmap& out) {
  std::string ext = path.substr(path.find_last_of('.') == std::string::npos ? path.size() : path.find_last_of('.') + 1);
  for (auto& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  QByteArray format;
  if (ext == "bmp") format = "bmp";
  else if (ext == "gif") format = "gif";
  else if (ext == "jpg" || ext == "jpeg") format = "jpg";
  else return false;
  QImageReader reader(PathQ(path), format);
  // A picture larger than any panel is refused rather than held in memory.
  const QSize size = reader.size();
  if (size.isValid() && (size.width() > limits::kMaxElementExtent || size.height() > limits::kMaxElementExtent))
    return false;
  QImage img = reader.read();
  if (img.isNull()) return false;
  // Gives every pixel exactly one 32-bit QRgb, which the row copy below relies on when it casts
  // the scan lines.
  img = img.convertToFormat(QImage::Format_RGB32);
  out = TBitmap(img.width(), img.height());
  for (int y = 0; y < img.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    // Rows lie in the target without gaps: at width 100, row 2 starts at pixel 200.
    std::copy(line, line + img.width(), out.Bits() + static_cast<size_t>(y) * img.width());
  }
  return true;
}

// Keeps the path found, cut to the 255 bytes the record can hold, even when loading fails, so a
// missing picture does not lose its name on saving. Success leaves the element's size alone;
// failure or an empty name shows the placeholder and returns false.
bool TLogo::LoadPicture(const std::string& name) {
  fileName_ = name.empty() ? std::string() : FindDataFile(name).substr(0, 255);
  TBitmap pic;
  if (!fileName_.empty() && files::FileExists(fileName_) && LoadImageFile(fileName_, pic)) {
    image_->Picture = pic;
    image_->update();
    return true;
  }
  MakePlaceholder();
  return false;
}

void TLogo::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  WriteShortString(w, fileName_, 255);
  WriteSize(w, *this);
}

void TLogo::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  std::string name = ReadShortString(r, 255);
  const int w = r.RawI16(), h = r.RawI16();
  fileName_ = name;
  // With a width or height of 0 the name is kept but no picture is loaded.
  if (w != 0 && h != 0) {
    // A picture that is there leaves the size of the record; the placeholder sets its own.
    const QSize keep = size();
    if (LoadPicture(name)) resize(keep);
  }
}

int TLogo::Eigenschaften() {
  TOptionsDialog& d = OptionsDialog();
  d.SetCaption(Hint);
  d.SetHelpContext(0);
  std::string file = fileName_;
  // A one-time request rather than a stored setting: it starts unticked whenever the dialog opens.
  bool oneToOne = false;
  d.Rows().AddFileProp("Bitmap", file, "BMP", "Bitmap (*.bmp)|*.bmp|Bitmap (*.gif)|*.gif|Bitmap (*.jpg)|*.jpg", 300,
                       255);
  d.Rows().AddCheckProp(T("Größe"_a) + " 1:1", oneToOne);
  AddAdjustableRow(*this);
  const int result = d.ShowModal();
  if (result == mrOK) {
    LoadPicture(file);
    // Must follow LoadPicture, because it measures the picture now held, which may be the
    // placeholder.
    if (oneToOne) SizeToPicture();
    update();
  }
  return result;
}

void TLogo::EditFrame() {
  TFP_Element::EditFrame();
  // A new frame width changes the room left for the picture, so the outer size is worked out
  // again; a size the element had been stretched to is replaced.
  SizeToPicture();
  update();
}

// Goes by the stored name alone, so the file is listed even while the placeholder is showing.
std::vector<std::string> TLogo::CompileFiles() const {
  if (fileName_.empty()) return {};
  return {fileName_};
}
