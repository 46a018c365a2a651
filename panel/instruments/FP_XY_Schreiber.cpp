/*
 * Plots one value over another on a graph control, with at most one point kept for each pixel
 * column of the plot. AddPoint turns x into a bin index, stores the point there and lets
 * RebuildCurve hand the graph pointers to the occupied bins. Bins and ranges belong together:
 * Reset sizes the bins from the plot's current width and empties them, and AddPoint calls it when
 * that width has changed. The ranges and units arrive from the options dialog, the panel record or
 * an ini section, and reach the graph through ApplyUnitsAndZoom.
 */
#include "panel/instruments/FP_XY_Schreiber.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/Props.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Paint.h"
#include "panel/FP_Registry.h"
#include "panel/FP_Stream.h"
#include "panel/InputCommon.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/qt/QtStrings.h"

static TFPElementRegistrar<TFPXY> g_regXY("TFPXY");

namespace {

// A value as its 6-byte record form holds it.
double Real48(double v) {
  std::uint8_t b[6];
  EncodeReal48(v, b);
  return DecodeReal48(b);
}

// Longest unit text in bytes. The record's string fields, the dialog result and the ini values all
// use this limit, so a unit survives being stored.
constexpr std::size_t kUnitLength = 10;

// Local days since 30 December 1899, with the time of day as the fraction: 1 January 1900 at 06:00
// gives 2 + 21600 / 86400 = 2.25.
TDateTime NowDateTime() {
  using namespace std::chrono;
  const WallTime w = WallNow();
  const sys_days day = year_month_day{year{w.Year}, month{static_cast<unsigned>(w.Month)}, std::chrono::day{static_cast<unsigned>(w.Day)}};
  const sys_days epoch = year_month_day{year{1899}, December, std::chrono::day{30}};
  return static_cast<double>((day - epoch).count()) + (w.Hour * 3600.0 + w.Minute * 60.0 + w.Second + w.Millisecond / 1000.0) / 86400.0;
}

}  // namespace

TXYMark::TXYMark(QWidget* parent) : QWidget(parent) {
  // The mark lies over the plot, so mouse events have to pass through it to the widget beneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  resize(8, 8);
}

void TXYMark::paintEvent(QPaintEvent*) {
  PaintWidget(*this, [this](Canvas& c) {
    c.Pen.SetColor(clBlack);
    // Colours carry red in the lowest byte, so 0x00FFFF is red plus green, which is yellow.
    c.Brush.SetColor(0x00FFFF);
    c.Ellipse(0, 0, width(), height());
  });
}

// Builds the graph and its mark, but no bins: BinCount() stays 0 until Reset runs, which the first
// AddPoint triggers as soon as the plot has a width.
TFPXY::TFPXY(QWidget* owner) : TFP_Element(owner) {
  XUnit = "mV";
  YUnit = "mA";
  SetBevelOuter(bvLowered);
  SetBevelWidth(1);
  HintergrundWieFrontplatte = false;
  static const std::string hints[3] = {"XY-Schreiber", "XY-Plotter", "Plotteur-XY"};
  Hint = ByLanguage(hints);
  for (int i = 0; i < 10; ++i) {
    THotkey& h = AddHotkey();
    h.OnKeyDown = [this](THotkey& k) { HotkeyAction(k); };
    h.OnKeyUp = [this](THotkey& k) { HotkeyRelease(k); };
  }
  // Positions in this list are the action numbers that HotkeyAction and HotkeyRelease switch on: 1
  // resets, 2 calls OnAdd, 3 copies, 4 prints. Reordering it means changing both.
  ActionNames = std::make_unique<std::vector<std::string>>(
      std::vector<std::string>{" ---", "= RST", "= ADD", "= CPY", "= PRT"});
  setMinimumSize(115, 92);
  resize(320, 192);
  graf_ = new TGraf(this);
  graf_->SetFrame(bvNone, bvNone, 0, 1);
  graf_->Color = 0xC0C0C0;
  graf_->XScalePanel->ParentColor = true;
  graf_->OnZoomChanged = [] {};
  graf_->SetTimeMode(tmNone);
  graf_->Raster->ZoomLocked = true;
  graf_->AddKurve()->PenColor = 0x0000FF;
  graf_->SetStartZeit(NowDateTime());
  graf_->PrintScale = 0.5;
  graf_->ZoomPosition = 120;
  graf_->PrintCentred = true;
  graf_->PrinterIndex = -1;
  AlignToClient(graf_);
  // A child of the plot panel, so its position counts from the plot's corner; raise() keeps it in
  // front of sibling widgets.
  mark_ = new TXYMark(graf_->PlotPanel);
  mark_->raise();
  SetHintergrundFarbe(clWhite);
  ApplyUnitsAndZoom();
  SetCursorMark(0, 0);
}

TFPXY::~TFPXY() = default;

// Only stores the rounded limits. The graph follows after ApplyUnitsAndZoom, and the bins are laid
// out over the new X range only by Reset.
void TFPXY::SetRanges(double xmin, double xmax, double ymin, double ymax) {
  xMin_ = Real48(xmin);
  xMax_ = Real48(xmax);
  yMin_ = Real48(ymin);
  yMax_ = Real48(ymax);
}

void TFPXY::ApplyUnitsAndZoom() {
  graf_->YLabel->SetCaption(YUnit);
  graf_->XLabel->SetCaption(XUnit);
  graf_->Relayout();
  graf_->SetZoom(xMin_, xMax_, yMin_, yMax_);
  graf_->PlotPanel->update();
  graf_->YScale->update();
  graf_->XScale->update();
}

// The X value at which bin i starts. With 200 bins over -10 to 10, bin 50 gives -10 + 50 * 20 /
// 200 = -5. Without bins the divisor is 1, so there is no division by zero.
double TFPXY::BinX(int i) const {
  const int bins = std::max(BinCount(), 1);
  return xMin_ + i * (xMax_ - xMin_) / bins;
}

// Rounds to the nearest bin start, or gives -1 when there are no bins, the range is empty or
// reversed, or x lies outside it. With 200 bins over -10 to 10, x = -9.96 is 0.4 bins in and gives
// 0. At x = 10 the result is 200, one past the last bin, so a caller must test the upper bound as
// well.
int TFPXY::BinIndex(double x) const {
  const int bins = BinCount();
  if (bins <= 0 || !(xMax_ > xMin_) || x < xMin_ || x > xMax_) return -1;
  return static_cast<int>(std::nearbyint((x - xMin_) / ((xMax_ - xMin_) / bins)));
}

// The pointer leads into bins_ and must not be kept across a Reset or a load, which refill or
// clear that storage.
const TGrafPoint* TFPXY::Occupied(int i) const {
  if (i < 0 || i >= BinCount() || !occupied_[static_cast<std::size_t>(i)]) return nullptr;
  return &bins_[static_cast<std::size_t>(i)];
}

// The curve holds addresses of elements in bins_, not copies. Whatever resizes or clears bins_
// must therefore call this before the curve is drawn again, or it would follow dangling pointers.
// Walking the bins in index order is what keeps the line running from left to right.
void TFPXY::RebuildCurve() {
  TKurve* k = graf_->Kurven.front();
  k->Points.clear();
  for (std::size_t i = 0; i < bins_.size(); ++i)
    if (occupied_[i]) k->Points.push_back(&bins_[i]);
  k->update();
}

void TFPXY::EnsureLayout() {
  // A hidden element gets its resize events only when shown; the bins follow the plot's width
  // now.
  LayoutClientChildren();
  const int plot = std::max(0, graf_->width() - 2 * graf_->FrameWidth() - 30);
  // AddPoint and SetCursorMark come through here each time, so the graph is laid out again only
  // when its plot width differs from the expected one.
  if (graf_->PlotPanel->width() != plot) graf_->Relayout();
}

// Discards the recorded points and starts with one empty bin per pixel column.
void TFPXY::Reset() {
  EnsureLayout();
  const int bins = graf_->PlotPanel->width();
  bins_.assign(static_cast<std::size_t>(std::max(bins, 0)), TGrafPoint{});
  occupied_.assign(bins_.size(), false);
  // BinX divides by BinCount(), so bins_ must already have its new size. These points are
  // placeholders: with occupied_ false they don't reach the curve.
  for (int i = 0; i < BinCount(); ++i) bins_[static_cast<std::size_t>(i)] = TGrafPoint{BinX(i), 0};
  graf_->Raster->ClearInscriptions();
  RebuildCurve();
  graf_->SetZoom(xMin_, xMax_, yMin_, yMax_);
  graf_->PlotPanel->update();
  graf_->XScale->update();
  graf_->YScale->update();
}

void TFPXY::AddPoint(double x, double y) {
  EnsureLayout();
  // After a resize, or after a load that cleared the bins, the old bins no longer match the pixel
  // columns. The recording then starts over and earlier points are lost.
  if (BinCount() != graf_->PlotPanel->width()) Reset();
  const int i = BinIndex(x);
  if (i < 0 || i >= BinCount()) return;
  const auto at = static_cast<std::size_t>(i);
  // An unchanged y in the same bin leaves the stored point alone, even if x differs slightly, and
  // saves the rebuild and repaint. PointRepaints() doesn't count such a point.
  if (occupied_[at] && bins_[at].y == y) return;
  bins_[at] = TGrafPoint{x, y};
  occupied_[at] = true;
  RebuildCurve();
  graf_->PlotPanel->update();
  ++repaints_;
}

void TFPXY::SetCursorMark(double x, double y) {
  EnsureLayout();
  // For the 8-pixel mark this is - 4 + 2, so its corner lies 2 pixels left of and above the
  // value's pixel.
  const int px = graf_->Raster->ValueToX(x) - mark_->width() / 2 + 2;
  const int py = graf_->Raster->ValueToY(y) - mark_->height() / 2 + 2;
  if (mark_->pos() != QPoint(px, py)) mark_->move(px, py);
}

void TFPXY::SetHintergrundFarbe(TColor value) {
  TFP_Element::SetHintergrundFarbe(value);
  // graf_ is null until the constructor has created it; up to then only the base class takes the
  // colour.
  if (!graf_) return;
  graf_->PlotPanel->Color = HintergrundFarbe();
  graf_->YScale->Color = HintergrundFarbe();
  graf_->PlotPanel->update();
  graf_->YScale->update();
}

// The tags are those contextMenuEvent gives its entries; other numbers do nothing.
void TFPXY::MenuCommand(int tag) {
  switch (tag) {
    case 1: Reset(); break;
    case 2: graf_->Print(); break;
    case 3: graf_->CopyToClipboard(); break;
    case 4:
      Eigenschaften();
      update();
      break;
    default: break;
  }
}

void TFPXY::contextMenuEvent(QContextMenuEvent* e) {
  QMenu menu(this);
  static const std::string print[3] = {"Drucken...", "Print...", "Imprimer..."};
  static const std::string clip[3] = {"Zwischenablage", "Clipboard", "Presse-papiers"};
  auto add = [this, &menu](const std::string& text, int tag) {
    QAction* a = menu.addAction(ToQ(text));
    connect(a, &QAction::triggered, this, [this, tag] { MenuCommand(tag); });
  };
  add("Reset", 1);
  menu.addSeparator();
  add(Translate("Eigenschaften") + "...", 4);
  menu.addSeparator();
  add(ByLanguage(print), 2);
  add(ByLanguage(clip), 3);
  // exec() returns only when the menu has closed, so the menu can live on the stack.
  menu.exec(e->globalPos());
}

void TFPXY::HotkeyAction(THotkey& h) {
  switch (h.Action) {
    case 1: Reset(); break;
    case 2:
      if (OnAdd) OnAdd();
      break;
    case 3: graf_->CopyToClipboard(); break;
    default: break;
  }
}

// Printing is the one action tied to letting the key go; HotkeyAction ignores number 4.
void TFPXY::HotkeyRelease(THotkey& h) {
  if (h.Action == 4) graf_->PrintDirect();
}

// The order and widths of the fields are the record format, with Y before X, and must stay in step
// with readFromStream.
void TFPXY::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  w.RawI16(static_cast<std::int16_t>(width()));
  w.RawI16(static_cast<std::int16_t>(height()));
  w.RawReal48(yMin_);
  w.RawReal48(yMax_);
  WriteShortString(w, YUnit, kUnitLength);
  w.RawReal48(xMin_);
  w.RawReal48(xMax_);
  WriteShortString(w, XUnit, kUnitLength);
  w.Integer(graf_->Raster->GridColor);
  w.Integer(graf_->Raster->ZeroLineColor);
  w.Integer(graf_->YLabel->Font.Color());
  graf_->WritePrintSettings(w);
}

void TFPXY::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  // Only the low byte counts as the version: 0x0128 gives 0x28 = 40, the first with the colour and
  // print fields. For a lower one those settings stay as they are.
  const int v = version & 0xFF;
  const int cw = r.RawI16(), ch = r.RawI16();
  const double ymin = r.RawReal48(), ymax = r.RawReal48();
  std::string yu = ReadShortString(r, kUnitLength);
  const double xmin = r.RawReal48(), xmax = r.RawReal48();
  std::string xu = ReadShortString(r, kUnitLength);
  struct Later {
    TColor grid, zero, text;
    TPoint origin, offset;
    std::int32_t zoomPos;
    double scale;
    std::string headline;
    bool bw, centred, background;
    std::int32_t printer, orientation;
    std::vector<std::string> comments;
  } l{};
  if (v >= 40) {
    l.grid = r.Integer();
    l.zero = r.Integer();
    l.text = r.Integer();
    l.origin.X = r.Integer();
    l.origin.Y = r.Integer();
    l.offset.X = r.Integer();
    l.offset.Y = r.Integer();
    l.zoomPos = r.Integer();
    l.scale = static_cast<double>(r.Float());
    l.headline = r.String();
    l.bw = r.Boolean();
    l.centred = r.Boolean();
    l.background = r.Boolean();
    l.printer = r.Integer();
    l.orientation = r.Integer();
    ReadLines(r, l.comments);
  }
  // Everything read: only now does the element change.
  yMin_ = ymin;
  yMax_ = ymax;
  xMin_ = xmin;
  xMax_ = xmax;
  YUnit = std::move(yu);
  XUnit = std::move(xu);
  resize(ClampRecordSize(cw), ClampRecordSize(ch));
  LayoutClientChildren();
  ApplyUnitsAndZoom();
  if (v >= 40) {
    graf_->Raster->GridColor = l.grid;
    graf_->Raster->ZeroLineColor = l.zero;
    // The record has a single text colour, written from the Y label; it goes to both labels and
    // both scales.
    graf_->YLabel->Font.SetColor(l.text);
    graf_->XLabel->Font.SetColor(l.text);
    graf_->XScale->TextColor = l.text;
    graf_->YScale->TextColor = l.text;
    graf_->PrintOrigin = l.origin;
    graf_->PreviewOffset = l.offset;
    // Values from the record are brought into range here: the position to 0 to 200, a scale that
    // is infinite or not a number to the constructor's 0.5, and an orientation other than 1 to 0.
    graf_->ZoomPosition = std::clamp(l.zoomPos, 0, 200);
    graf_->PrintScale = std::isfinite(l.scale) ? l.scale : 0.5;
    graf_->Headline = std::move(l.headline);
    graf_->PrintBlackWhite = l.bw;
    graf_->PrintCentred = l.centred;
    graf_->PrintBackground = l.background;
    graf_->PrinterIndex = l.printer;
    graf_->PrintOrientation = l.orientation == 1 ? 1 : 0;
    graf_->Comments = std::move(l.comments);
    graf_->RepaintAll();
  }
  // The curve still points into the old bins, so RebuildCurve has to follow the clearing. The next
  // AddPoint finds the bin count wrong and sets up new bins.
  bins_.clear();
  occupied_.clear();
  RebuildCurve();
}

int TFPXY::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(0);
  // The rows edit these local texts and colours; they are copied into the element only after mrOK.
  std::string xmin = FloatToText(xMin_), xmax = FloatToText(xMax_), ymin = FloatToText(yMin_), ymax = FloatToText(yMax_);
  std::string xu = XUnit, yu = YUnit, hint = Hint;
  std::int32_t back = HintergrundFarbe(), grid = graf_->Raster->GridColor, zero = graf_->Raster->ZeroLineColor,
               text = graf_->YLabel->Font.Color();
  rows.AddCaptionProp(Translate("Bereich") + " X");
  rows.AddRangeProp(Translate("Bereich"), xmin, 0, xmax);
  rows.AddEditProp(Translate("Einheit"), xu, 64, 10);
  rows.AddCaptionProp(Translate("Bereich") + " Y");
  rows.AddRangeProp(Translate("Bereich"), ymin, 0, ymax);
  rows.AddEditProp(Translate("Einheit"), yu, 64, 10);
  rows.AddCaptionProp(Translate("Farbe"));
  rows.AddColorProp(Translate("Hintergrund"), back);
  rows.AddColorProp(Translate("Raster"), grid);
  rows.AddColorProp(Translate("Nulllinien"), zero);
  rows.AddColorProp(Translate("Text"), text);
  AddHotkeyRows(*this, rows);
  rows.AddCaptionProp(Translate("Optionen"));
  rows.AddEditProp(Translate("Hinweistext"), hint, 140, 0);
  const int result = dlg.ShowModal();
  if (result != mrOK) return result;
  Hint = hint;
  XUnit = xu.substr(0, kUnitLength);
  YUnit = yu.substr(0, kUnitLength);
  SetRanges(TextToFloat(xmin), TextToFloat(xmax), TextToFloat(ymin), TextToFloat(ymax));
  if (back != HintergrundFarbe()) SetHintergrundFarbe(back);
  graf_->Raster->GridColor = grid;
  graf_->Raster->ZeroLineColor = zero;
  graf_->YLabel->Font.SetColor(text);
  graf_->XLabel->Font.SetColor(text);
  graf_->XScale->TextColor = text;
  graf_->YScale->TextColor = text;
  ApplyUnitsAndZoom();
  // The bins were spread over the old X range, so accepting the dialog always empties the curve.
  Reset();
  return result;
}

void TFPXY::EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) {
  const std::string s = prefix + "." + ElementName;
  ini.WriteFloat(s, "yRangeLow", yMin_);
  ini.WriteFloat(s, "yRangeHigh", yMax_);
  ini.WriteString(s, "yRangeUnit", YUnit);
  ini.WriteFloat(s, "xRangeLow", xMin_);
  ini.WriteFloat(s, "xRangeHigh", xMax_);
  ini.WriteString(s, "xRangeUnit", XUnit);
}

// With checkOnly it changes nothing and tells whether all six keys exist. Otherwise a missing key
// keeps the present value, and the result is true.
bool TFPXY::EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) {
  const std::string s = prefix + "." + ElementName;
  if (checkOnly) {
    for (const char* k : {"yRangeLow", "yRangeHigh", "yRangeUnit", "xRangeLow", "xRangeHigh", "xRangeUnit"})
      if (!ini.ValueExists(s, k)) return false;
    return true;
  }
  const double ylo = ini.ReadFloat(s, "yRangeLow", yMin_), yhi = ini.ReadFloat(s, "yRangeHigh", yMax_);
  YUnit = ini.ReadString(s, "yRangeUnit", YUnit).substr(0, kUnitLength);
  const double xlo = ini.ReadFloat(s, "xRangeLow", xMin_), xhi = ini.ReadFloat(s, "xRangeHigh", xMax_);
  XUnit = ini.ReadString(s, "xRangeUnit", XUnit).substr(0, kUnitLength);
  SetRanges(xlo, xhi, ylo, yhi);
  ApplyUnitsAndZoom();
  return true;
}
