/*
 * Keeps a pen's track in bitmap_, which lasts between paints and also feeds the clipboard, the
 * picture file and the printout. PenMove turns the pen position into a pixel, draws the line from
 * the previous point into the bitmap and asks only for that part of area_ to be repainted;
 * PaintArea then copies the bitmap to the screen. HasPrevPoint decides whether a new point
 * continues a line, and Clear resets it together with the sheet. The grid and the range captions
 * are drawn into the same bitmap, so clearing, fading and resizing each have to draw them again.
 * PrintPreview and PrintDirect share DrawPrintout, and the preview sets the offset that the
 * printer uses.
 */
#include "panel/instruments/FP_Stiftplotter.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/Iobt.h"
#include "core/Props.h"
#include "core/Publics.h"
#include "core/Shipped.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "panel/FP_Paint.h"
#include "panel/FP_Registry.h"
#include "panel/FP_Stream.h"
#include "panel/InputCommon.h"
#include "panel/dialogs/PreviewDlg.h"
#include "panel/instruments/InstrumentCommon.h"
#include "panel/instruments/InstrumentPrint.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Locale.h"
#include "platform/UiServices.h"
#include "platform/qt/JpegFile.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtStrings.h"

static TFPElementRegistrar<TStiftplotter> g_regStiftplotter("TStiftplotter");

namespace {

// Rounds to the nearest integer, with halves going to the even one in the default rounding mode:
// 2.5 gives 2 and 3.5 gives 4.
int RoundInt(double v) { return static_cast<int>(std::nearbyint(v)); }

// The QImage only refers to the bitmap's pixels, four bytes each, and copies nothing. It must not
// outlive the bitmap or its replacement in SizeChanged; Snapshot copies it for that reason.
QImage ImageView(const TBitmap& b) {
  return QImage(reinterpret_cast<const uchar*>(b.Bits()), b.Width(), b.Height(), b.Width() * 4, QImage::Format_RGB32);
}

}  // namespace

// ---- drawing area and cursor ------------------------------------------------------------------

TPlotArea::TPlotArea(TStiftplotter& owner) : QWidget(&owner), owner_(owner) {
  // Qt then does not erase the area before paintEvent. This holds because SizeChanged keeps the
  // bitmap as large as the area, so each paint covers it.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPlotArea::paintEvent(QPaintEvent*) { owner_.PaintArea(*this); }

void TPlotArea::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  owner_.SizeChanged();
}

TPlotCursor::TPlotCursor(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  resize(7, 7);
}

void TPlotCursor::paintEvent(QPaintEvent*) {
  // Fill follows the pen's colour: PenMove sets it and asks for a repaint when the colour has
  // changed.
  PaintWidget(*this, [this](Canvas& c) {
    c.Pen.SetColor(clBlack);
    c.Pen.SetWidth(1);
    c.Brush.SetColor(Fill);
    c.Ellipse(0, 0, width(), height());
  });
}

// ---- element ------------------------------------------------------------------------------------

TStiftplotter::TStiftplotter(QWidget* owner) : TFP_Element(owner) {
  SetBevelOuter(bvNone);
  SetBevelInner(bvLowered);
  SetBevelWidth(1);
  SetBorderWidth(0);
  SetHintergrundFarbe(0xFFFFFF);
  static const std::string hints[3] = {"Stiftplotter", "Pen plotter", "Plotteur"};
  Hint = ByLanguage(hints);
  for (int i = 0; i < 10; ++i) {
    THotkey& h = AddHotkey();
    h.OnKeyDown = [this](THotkey& k) { HotkeyAction(k); };
    h.OnKeyUp = [this](THotkey& k) { HotkeyRelease(k); };
  }
  ActionNames = std::make_unique<std::vector<std::string>>(
      std::vector<std::string>{" ---", "= RST", "= SAV", "= PRT", "= CPY"});
  area_ = new TPlotArea(*this);
  // Mouse input goes to the element (its double-click and context menu).
  area_->setEnabled(false);
  area_->setAttribute(Qt::WA_TransparentForMouseEvents);
  cursor_ = new TPlotCursor(area_);
  cursor_->hide();
  resize(192, 192);
  AlignToClient(area_);
  // The captions must exist before SizeChanged, whose Clear draws them into the new bitmap.
  UpdateLabels();
  // Qt holds back the resize event of a hidden widget until it is shown, so the first bitmap is
  // made here instead of waiting for resizeEvent.
  SizeChanged();
}

TStiftplotter::~TStiftplotter() = default;

void TStiftplotter::SetCursorVisible(bool on) {
  // isVisibleTo tells whether the cursor itself is switched on, even while the panel around it is
  // hidden; isVisible would then say false.
  if (cursor_->isVisibleTo(area_) != on) cursor_->setVisible(on);
}

void TStiftplotter::PenMove() {
  const int W = bitmap_.Width(), H = bitmap_.Height();
  // Outside the range nothing is drawn and the line is broken, so a pen that comes back in starts
  // a new line instead of crossing the sheet from its last point.
  if (PenX < XMin || PenY < YMin || PenX > XMax || PenY > YMax) {
    HasPrevPoint = false;
    return;
  }
  // A degenerate range leaves the pen where it was: there is no pixel for it.
  if (XMax > XMin && YMax > YMin) {
    // With W = 192, a range of -10 to 10 and PenX = 5, this gives 192 * 15 / 20 = 144.
    const int px = RoundInt(static_cast<double>(W * (PenX - XMin) / (XMax - XMin)));
    // Bitmap rows count downwards while PenY grows upwards, hence the subtraction: with H = 192
    // and the same range, PenY = 5 gives 192 - 144 = 48.
    const int py = RoundInt(static_cast<double>(H - H * (PenY - YMin) / (YMax - YMin)));
    CurPoint = {px, py};
    // A move that stays within the same pixel needs no drawing and no repaint.
    if (!HasPrevPoint || px != PrevPoint.X || py != PrevPoint.Y) {
      // The first point after a break only sets PrevPoint. A raised pen moves PrevPoint along too,
      // so the next stroke starts where the pen comes down.
      if (PenDown && HasPrevPoint && !bitmap_.Empty()) {
        auto c = std::make_unique<QtCanvas>(bitmap_);
        c->Pen.SetColor(PenColor());
        c->Pen.SetWidth(PenWidth);
        c->Pen.SetStyle(psSolid);
        c->MoveTo(PrevPoint.X, PrevPoint.Y);
        c->LineTo(px, py);
        // The segment's rectangle grown by one pixel, and by half the pen for wide pens, so
        // that a thick line shows whole.
        const int g = 1 + PenWidth / 2 + 1;
        // Both corners belong to the QRect. For a line from (10, 10) to (20, 15) with a pen of
        // width 1, the margin is 2 and the part runs from (8, 8) to (22, 17).
        area_->update(QRect(QPoint(std::min(px, PrevPoint.X) - g, std::min(py, PrevPoint.Y) - g),
                            QPoint(std::max(px, PrevPoint.X) + g, std::max(py, PrevPoint.Y) + g)));
      }
      // Three pixels on either side of the point centre the cursor's seven pixels on it.
      if (cursor_->isVisibleTo(area_)) cursor_->setGeometry(px - 3, py - 3, 7, 7);
      PrevPoint = {px, py};
      HasPrevPoint = true;
    }
  }
  UpdateLabels();
  // The caption texts are compared, not the ranges, so a new unit counts as a change, and a range
  // change that does not show in the text leaves the sheet alone.
  if (XMinLabel != lastXMin_ || YMinLabel != lastYMin_ || XMaxLabel != lastXMax_ || YMaxLabel != lastYMax_) {
    lastXMin_ = XMinLabel;
    lastYMin_ = YMinLabel;
    lastXMax_ = XMaxLabel;
    lastYMax_ = YMaxLabel;
    // The old track was drawn to another scale, so the sheet starts afresh, and Clear breaks the
    // line as well. With fading on, the old track is left to FadeStep, which also draws the new
    // captions.
    if (Fade == 0) Clear();
  }
  if (cursor_->isVisibleTo(area_) && cursor_->Fill != PenColor()) {
    cursor_->Fill = PenColor();
    cursor_->update();
  }
}

// The range captions are kept in the record, so the sheet at rest shows the last run's range.
// They are made from the range and the units at once, not first by a run: a run in the range
// the sheet was made for then leaves them, and the file, as they were.
void TStiftplotter::UpdateLabels() {
  XMinLabel = ShortFloatText(static_cast<double>(XMin)) + XUnit;
  YMinLabel = ShortFloatText(static_cast<double>(YMin)) + YUnit;
  XMaxLabel = ShortFloatText(static_cast<double>(XMax)) + XUnit;
  YMaxLabel = ShortFloatText(static_cast<double>(YMax)) + YUnit;
}

void TStiftplotter::Clear() {
  bitmap_.Fill(HintergrundFarbe());
  // Without this the next PenMove would draw a line from a point of the old sheet.
  HasPrevPoint = false;
  DrawBackground();
  area_->update();
}

void TStiftplotter::DrawBackground() {
  if (bitmap_.Empty()) return;
  auto c = std::make_unique<QtCanvas>(bitmap_);
  c->Pen.SetColor(GridColor);
  c->Pen.SetWidth(2);
  c->Brush.SetColor(HintergrundFarbe());
  // The rectangle is filled with the background colour and would cover anything drawn earlier, so
  // the grid comes after it.
  c->Rectangle(1, 1, bitmap_.Width(), bitmap_.Height());
  DrawGrid();
}

void TStiftplotter::DrawGrid() {
  if (bitmap_.Empty()) return;
  auto c = std::make_unique<QtCanvas>(bitmap_);
  // One less than the size puts the last line on the last pixel: with a width of 192, step 20 of
  // 20 lands on column 191.
  const int W = bitmap_.Width() - 1, H = bitmap_.Height() - 1;
  c->Pen.SetColor(GridColor);
  c->Pen.SetStyle(psSolid);
  // CentreLineY is the upright line in the middle of the width; CentreLineX is the level one at
  // half height.
  if (CentreLineY) {
    c->Pen.SetWidth(2);
    c->MoveTo(RoundInt(W / 2.0), 0);
    c->LineTo(RoundInt(W / 2.0), H);
  }
  if (CentreLineX) {
    c->Pen.SetWidth(2);
    c->MoveTo(0, RoundInt(H / 2.0));
    c->LineTo(W, RoundInt(H / 2.0));
  }
  c->Pen.SetWidth(0);
  if (GridStyle == 1) {
    for (int i = 0; i <= 20; ++i) {
      const int x = RoundInt(W * i / 20.0), y = RoundInt(H * i / 20.0);
      c->MoveTo(x, 0);
      c->LineTo(x, H);
      c->MoveTo(0, y);
      c->LineTo(W, y);
    }
  } else if (GridStyle == 2) {
    // An unfilled brush keeps each ellipse from painting over the track and the ellipses around
    // it.
    c->Brush.SetStyle(bsClear);
    // The ellipses shrink from the whole sheet at step 0 to the centre at step 10. With W = 191,
    // step 5 runs from column 48 to column 143.
    for (int i = 0; i <= 10; ++i)
      c->Ellipse(RoundInt(W * i / 20.0), RoundInt(H * i / 20.0), RoundInt(W - W * i / 20.0), RoundInt(H - H * i / 20.0));
    c->Brush.SetStyle(bsSolid);
  }
  // Releases this canvas before DrawLabels opens its own on the same bitmap.
  c.reset();
  DrawLabels();
}

void TStiftplotter::DrawLabels() {
  if (bitmap_.Empty()) return;
  auto c = std::make_unique<QtCanvas>(bitmap_);
  const int W = bitmap_.Width(), H = bitmap_.Height();
  // The font has to be set before TextExtent measures the captions below, or their positions would
  // fit another font.
  c->Font.SetName("Arial");
  c->Font.SetHeight(12);
  c->Font.SetStyle(0);
  c->Font.SetColor(TextColor);
  c->Brush.SetColor(HintergrundFarbe());
  if (LabelLeft) c->TextOut(3, H / 2 + 3, XMinLabel);
  // Set against the right edge with a margin of 3: a sheet 192 wide and a text 20 wide give x =
  // 169.
  if (LabelRight) c->TextOut(W - c->TextExtent(XMaxLabel).cx - 3, H / 2 + 3, XMaxLabel);
  if (LabelTop) c->TextOut(W / 2 + 3, 3, YMaxLabel);
  if (LabelBottom) c->TextOut(W / 2 + 3, H - c->TextExtent(YMinLabel).cy - 3, YMinLabel);
}

void TStiftplotter::FadeStep() {
  if (Fade == 0 || bitmap_.Empty()) return;
  // A negative colour is not a plain red, green and blue value, so the sheet fades towards white
  // then.
  const TColor bg = HintergrundFarbe() < 0 ? clWhite : HintergrundFarbe();
  const int br = GetRValue(bg), bgG = GetGValue(bg), bb = GetBValue(bg);
  const int a = Fade;
  std::uint32_t* p = bitmap_.Bits();
  const std::size_t n = static_cast<std::size_t>(bitmap_.Width()) * static_cast<std::size_t>(bitmap_.Height());
  // Each channel moves fade/255 of the way to the background; the division rounds toward the
  // background, so that a pixel reaches it instead of stopping one short.
  auto step = [a](int v, int to) {
    // From 254 to 255 with a fade of 10, d is 10 and (10 + 254) / 255 is 1, where 10 / 255 would
    // stay 0 for ever. From 200 to 0 with a fade of 51, d is -10200 and the channel drops by 40 to
    // 160.
    const int d = (to - v) * a;
    return v + (d >= 0 ? (d + 254) / 255 : -((-d + 254) / 255));
  };
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t v = p[i];
    const int r = static_cast<int>((v >> 16) & 0xFF), g = static_cast<int>((v >> 8) & 0xFF), b = static_cast<int>(v & 0xFF);
    // The bitmap holds red in the higher byte and blue in the lowest, so the channels are taken
    // apart and put back in that order, with the top byte full.
    p[i] = 0xFF000000u | (static_cast<std::uint32_t>(step(r, br)) << 16) | (static_cast<std::uint32_t>(step(g, bgG)) << 8) |
           static_cast<std::uint32_t>(step(b, bb));
  }
  // The fade has also paled the grid and the captions, so they are drawn again at full strength
  // after each step.
  DrawGrid();
  area_->update();
}

void TStiftplotter::SizeChanged() {
  const int w = area_->width(), h = area_->height();
  // A call that brings no new size must not touch the bitmap, because replacing it wipes the
  // track.
  if (w == knownW_ && h == knownH_) return;
  knownW_ = w;
  knownH_ = h;
  bitmap_ = TBitmap(std::max(w, 0), std::max(h, 0), HintergrundFarbe());
  Clear();
}

QImage TStiftplotter::Snapshot() const {
  if (bitmap_.Empty()) return QImage();
  return ImageView(bitmap_).copy();
}

void TStiftplotter::CopyToClipboard() {
  const QImage img = Snapshot();
  if (!img.isNull()) QApplication::clipboard()->setImage(img);
}

bool TStiftplotter::SaveToFile(const std::string& name) {
  errno = 0;  // a picture that cannot be made is no fault of the disk
  const QImage img = Snapshot();
  bool ok = false;
  if (!img.isNull()) {
    if (ExportFormat == 1) {
      QByteArray bytes;
      QBuffer buf(&bytes);
      buf.open(QIODevice::WriteOnly);
      // The picture is encoded in memory first; if that fails, the && keeps the target file from
      // being touched.
      ok = img.save(&buf, "BMP") && files::WriteAllAtomic(name, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } else {
      ok = SaveJpegFile(img, name);
    }
  }
  if (!ok) ui::Ui().MessageBox(Hint, CannotWriteFileMessage(name), ui::Buttons::OK, ui::Icon::Error);
  return ok;
}

namespace {
// A part of the picture's name: no folder separators, and colons become dots.
std::string NamePart(std::string text) {
  std::replace(text.begin(), text.end(), ':', '.');
  std::replace(text.begin(), text.end(), '/', '_');
  std::replace(text.begin(), text.end(), '\\', '_');
  return SafeNamePart(text);
}
}  // namespace

trust::ChosenFiles TStiftplotter::AutoSaveFiles() const {
  // AutoSaveName builds its path from these same parts, so the names described here to the write
  // check are the ones the hotkey produces. Change both together.
  return {ProgramDataFolder(), NamePart(Hint) + " ", ExportFormat == 1 ? ".BMP" : ".JPG", false};
}

bool TStiftplotter::SavesByHotkey() const {
  // Action 2 is the save entry of ActionNames; a hotkey with that action but no key assigned does
  // not count.
  return std::any_of(Hotkeys.begin(), Hotkeys.end(), [](const auto& h) { return h && h->Key != 0 && h->Action == 2; });
}

std::string TStiftplotter::AutoSaveName() const {
  const WallTime w = WallNow();
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2.
  t.tm_year = w.Year - 1900;
  t.tm_mon = w.Month - 1;
  t.tm_mday = w.Day;
  t.tm_wday = w.DayOfWeek;
  t.tm_hour = w.Hour;
  t.tm_min = w.Minute;
  t.tm_sec = w.Second;
  const LocaleService& loc = Locale();
  const trust::ChosenFiles files = AutoSaveFiles();
  return files.folder + files.front +
         NamePart(SafeFileName(loc.FormatTime(loc.ShortDateFormat(), t)) + " " + SafeFileName(loc.FormatTime(loc.LongTimeFormat(), t))) +
         files.back;
}

bool TStiftplotter::AutoSave() {
  // The name holds the time, so it is made once: the path that is checked is then the path that is
  // written.
  const std::string path = AutoSaveName();
  // The data folder may lie in a tree a program of this or another project starts from: the
  // hotkey writes there only as every other write of the project does; the question listed each
  // picture its time names.
  if (!trust::MayWriteSaid(OwnerComponent, path, AutoSaveFiles())) return false;
  // Folders are made only after permission, so a refusal leaves nothing behind on the disk.
  files::MakeDirs(files::FolderPart(path));
  return SaveToFile(path);
}

void TStiftplotter::SaveAs() {
  ui::FileDialogSetup s;
  if (ExportFormat == 1) {
    s.Filter = "Bitmap (*.BMP)|*.BMP";
    s.FileName = "*.BMP";
  } else {
    s.Filter = "JPEG (*.JPG)|*.JPG";
    s.FileName = "*.JPG";
  }
  // A cancelled dialog gives no name and nothing is saved. The picture's format follows
  // ExportFormat, not the extension the user types.
  if (auto f = AskSaveFile(s)) SaveToFile(*f);
}

void TStiftplotter::DrawPrintout(Canvas& c, int pageW, int pageH, bool onPrinter) {
  const int W = std::max(width(), 1), H = std::max(height(), 1);
  const int n = static_cast<int>(Comments.size());
  float s;
  if (onPrinter) {
    // The tighter direction sets the scale. For a page of 400 by 600, an element of 200 by 200 and
    // a zoom of 0.5, width gives 2 and height 3, so s = 2 * 0.5 = 1. When height decides, the
    // comment lines count with 10 units each.
    if (static_cast<double>(pageW) / W < static_cast<double>(pageH) / H)
      s = static_cast<float>(static_cast<double>(pageW) / W * ZoomFactor);
    else
      s = static_cast<float>(static_cast<double>(pageH) / (n * 10 + H) * ZoomFactor);
    DrawOrigin = PrintOffset;
  } else {
    if (static_cast<double>(pageH) / H > static_cast<double>(pageW) / W)
      s = static_cast<float>(static_cast<double>(pageW) / W * ZoomFactor);
    else
      s = static_cast<float>(static_cast<double>(pageH) / (n * 10 + H + 12) * ZoomFactor);
    // The next lines divide by s, so a zero or negative scale is replaced before them.
    if (s <= 0) s = 1;
    // PreviewOffset is in screen pixels and DrawOrigin in units of the element: an offset of 40 at
    // a scale of 2 gives an origin of 20.
    DrawOrigin = {RoundInt(PreviewOffset.X / s), RoundInt(PreviewOffset.Y / s)};
    c.Brush.SetColor(clWhite);
    c.FillRect(TRect{0, 0, pageW, pageH});
    if (PrintCentred) {
      // Centring overrides a dragged position and writes the result back as pixels: a page width
      // of 400, s = 1 and W = 200 give an origin of 100 and an offset of 100.
      DrawOrigin = {RoundInt(pageW / 2.0 / s - W / 2.0), RoundInt(pageH / 2.0 / s - H / 2.0)};
      PreviewOffset = {RoundInt(DrawOrigin.X * s), RoundInt(DrawOrigin.Y * s)};
    }
    // Each preview paint leaves its origin for the printer, in units that do not depend on the
    // resolution. PrintPreview therefore has to restore it when the user changed nothing.
    PrintOffset = DrawOrigin;
  }
  if (s <= 0) s = 1;
  TMapping m;
  m.ViewportOrg = {0, 0};
  // The negated origin moves the drawing's zero point to DrawOrigin, which makes room above it for
  // the headline at -18.
  m.WindowOrg = {-DrawOrigin.X, -DrawOrigin.Y};
  m.WindowExt = {100, 100};
  // The scale is kept to a hundredth: s = 1.234 maps 100 units to 123 pixels. The lower limit of 1
  // avoids an empty extent.
  m.ViewportExt = {std::max(1, RoundInt(100.0 * s)), std::max(1, RoundInt(100.0 * s))};
  c.SetMapping(m);
  c.Pen.SetWidth(1);
  c.Brush.SetStyle(bsClear);
  c.Font.SetName("Arial");
  c.Font.SetStyle(fsBold);
  c.Font.SetHeight(12);
  c.Font.SetColor(clBlack);
  c.TextOut((W - c.TextExtent(Headline).cx) / 2, -18, Headline);
  c.Font.SetStyle(0);
  c.Font.SetHeight(10);
  for (int i = 0; i < n; ++i) c.TextOut(0, H + 10 * i, Comments[static_cast<std::size_t>(i)]);
  c.Brush.SetStyle(bsSolid);
  // The bitmap is drawn at its own size; the enlargement comes from the mapping alone.
  c.StretchDraw(TRect{0, 0, bitmap_.Width(), bitmap_.Height()}, bitmap_);
  c.ResetMapping();
}

void TStiftplotter::PrintPreview() {
  const TPreviewPrinter printerChoice(PrinterIndex, PrintOrientation);
  // What the record holds before: the paints, the size bar and the text dialog write into the
  // members while the preview is open. A cancel, and an OK or a print in which the user
  // changed nothing, leave them as they were: the offsets the paints set fit this screen's
  // sheet and are no change of the user's.
  const TPreviewFieldsBefore<TStiftplotter> before(*this);
  const double zoomBefore = ZoomFactor;
  const TPoint printBefore = PrintOffset, previewBefore = PreviewOffset;
  TPreviewDlg dlg(this);
  dlg.CB_SW->setEnabled(false);
  dlg.cb_Hintergrund->setEnabled(false);
  dlg.TextDlg->HeadlineEdit->setText(ToQ(Headline));
  QStringList lines;
  for (const std::string& l : Comments) lines << ToQ(l);
  dlg.TextDlg->Memo1->setPlainText(lines.join('\n'));
  dlg.OnPaint = [this](TPreviewDlg& d) {
    if (Canvas* c = d.PaintCanvas()) DrawPrintout(*c, d.PaintBox()->width(), d.PaintBox()->height(), false);
  };
  dlg.OnBeschriftungChange = [this](TPreviewDlg& d) {
    Headline = d.TextDlg->Headline();
    Comments = d.TextDlg->CommentLines();
  };
  dlg.OnZoomChange = [this](TPreviewDlg& d) {
    // The scroller works on a logarithmic scale: 0 gives a factor of 10, 100 gives 1 and 200 gives
    // 0.1.
    ZoomFactor = std::pow(10.0, (200 - d.ZoomScroller->value()) / 100.0) / 10.0;
  };
  dlg.CB_Mitte->setChecked(PrintCentred);
  dlg.CB_SW->setChecked(PrintBlackWhite);
  dlg.cb_Hintergrund->setChecked(PrintBackground);
  dlg.ZoomScroller->setValue(ZoomPosition);
  dlg.PreviewOffset = QPoint(PreviewOffset.X, PreviewOffset.Y);
  // The drag moves the offset in the dialog; the picture follows it.
  dlg.OnPaint = [this, paint = dlg.OnPaint](TPreviewDlg& d) {
    // The order matters: the drag and the centring box are taken over first, the paint may then
    // work out a centred offset, and that goes back to the dialog so that the next drag starts
    // from it.
    PreviewOffset = {d.PreviewOffset.x(), d.PreviewOffset.y()};
    PrintCentred = d.CB_Mitte->isChecked();
    paint(d);
    d.PreviewOffset = QPoint(PreviewOffset.X, PreviewOffset.Y);
  };
  // Set once by hand, so that the first paint fits the scroller even if no zoom change has been
  // reported yet.
  ZoomFactor = std::pow(10.0, (200 - dlg.ZoomScroller->value()) / 100.0) / 10.0;
  const int result = instrument_print::RunPreview(dlg);
  bool changed = false;
  if (result != TPreviewDlg::kCancel) {
    printerChoice.TakeInto(PrinterIndex, PrintOrientation);
    PrintCentred = dlg.CB_Mitte->isChecked();
    PrintBlackWhite = dlg.CB_SW->isChecked();
    PrintBackground = dlg.cb_Hintergrund->isChecked();
    ZoomPosition = dlg.ZoomScroller->value();
    instrument_print::TakeTexts(dlg, Headline, Comments);
    PreviewOffset = {dlg.PreviewOffset.x(), dlg.PreviewOffset.y()};
    changed = dlg.Touched() || before.Changed(*this);
    // Printing comes after the dialog's values are taken over and before the restore below, so the
    // sheet matches the preview even when the members are then put back.
    if (result == TPreviewDlg::kPrint) PrintDirect();
  }
  // A cancel arrives here with changed still false and so takes the same way back.
  if (!changed) {
    before.Restore(*this);
    ZoomFactor = zoomBefore;
    PrintOffset = printBefore;
    PreviewOffset = previewBefore;
  }
  // The handlers are detached before the dialog is destroyed, so its teardown can neither paint
  // nor write into the members.
  dlg.OnPaint = nullptr;
  dlg.OnBeschriftungChange = nullptr;
}

void TStiftplotter::PrintDirect() {
  // The stored index may point past the printers present on this machine; -1 is passed in that
  // case.
  SelectPrinter(PrinterIndex < PrinterCount() ? PrinterIndex : -1, PrintOrientation);
  QPrinter& printer = SystemPrinter();
  printer.setDocName("Plot");
  if (!MayPrintTo(printer)) return;
  // A PDF printer without a file name gets Plot.pdf in the temporary folder.
  if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty())
    printer.setOutputFileName(PathQ(files::TempDir() + "Plot.pdf"));
  QPainter painter;
  if (!BeginPrint(painter, printer)) return;
  // Declared after the painter, the canvas is destroyed before it; the painter's own end then
  // closes the print job.
  QtCanvas c(&painter);
  // Only the size of the printable area is used, in pixels of the printer's resolution.
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  DrawPrintout(c, page.width(), page.height(), true);
}

void TStiftplotter::MenuCommand(int tag) {
  switch (tag) {
    case 1: CopyToClipboard(); break;
    case 2: Clear(); break;
    case 3: SaveAs(); break;
    case 4: PrintPreview(); break;
    default: break;
  }
}

void TStiftplotter::contextMenuEvent(QContextMenuEvent* e) {
  QMenu menu(this);
  static const std::string save[3] = {"Speichern als...", "Save as...", "Sauvegarder..."};
  const std::pair<std::string, int> entries[] = {
      {Translate("Kopieren"), 1}, {"Reset", 2}, {ByLanguage(save), 3}, {Translate("Drucken") + "...", 4}};
  for (const auto& [text, tag] : entries) {
    QAction* a = menu.addAction(ToQ(text));
    // The init capture copies the number, since a structured binding cannot be captured directly
    // before C++20.
    connect(a, &QAction::triggered, this, [this, tag = tag] { MenuCommand(tag); });
  }
  menu.exec(e->globalPos());
}

void TStiftplotter::HotkeyAction(THotkey& h) {
  // The numbers are positions in ActionNames. Entry 3, printing, is missing here because
  // HotkeyRelease serves it.
  switch (h.Action) {
    case 1: Clear(); break;
    case 2: AutoSave(); break;
    case 4: CopyToClipboard(); break;
    default: break;
  }
}

void TStiftplotter::HotkeyRelease(THotkey& h) {
  if (h.Action == 3) PrintDirect();
}

void TStiftplotter::Paint(Canvas& c) { TFP_Element::Paint(c); }

void TStiftplotter::PaintArea(QWidget& area) {
  // The grid goes into the bitmap before the copy, so it lies over the newest track. DrawGrid asks
  // for no update, and so a paint does not set off another one.
  if (GridInFront) DrawGrid();
  QPainter p(&area);
  if (!bitmap_.Empty()) p.drawImage(0, 0, ImageView(bitmap_));
}

void TStiftplotter::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  // The fields carry no marks of their own: readFromStream has to take them in exactly this order
  // and with the same types.
  w.RawI16(static_cast<std::int16_t>(width()));
  w.RawI16(static_cast<std::int16_t>(height()));
  w.Boolean(GridInFront);
  w.Boolean(CentreLineX);
  w.Boolean(CentreLineY);
  w.RawI32(TextColor);
  w.RawI32(HintergrundFarbe());
  w.RawI32(GridColor);
  w.String(XMinLabel);
  w.String(XMaxLabel);
  w.String(YMinLabel);
  w.String(YMaxLabel);
  w.String(XUnit);
  w.String(YUnit);
  w.Integer(GridStyle);
  w.Integer(ExportFormat);
  w.Boolean(LabelTop);
  w.Boolean(LabelBottom);
  w.Boolean(LabelRight);
  w.Boolean(LabelLeft);
  w.Integer(PrintOffset.X);
  w.Integer(PrintOffset.Y);
  w.Integer(PreviewOffset.X);
  w.Integer(PreviewOffset.Y);
  w.Integer(ZoomPosition);
  w.Float(ZoomFactor);
  w.String(Headline);
  w.Boolean(PrintBlackWhite);
  w.Boolean(PrintCentred);
  w.Boolean(PrintBackground);
  w.Integer(PrinterIndex);
  w.Integer(PrintOrientation);
  WriteLines(w, Comments);
}

void TStiftplotter::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  // Declarators in one declaration are evaluated from left to right, so several reads may share a
  // line here; as arguments of one call their order would not be fixed.
  const int cw = r.RawI16(), ch = r.RawI16();
  const bool inFront = r.Boolean(), cx = r.Boolean(), cy = r.Boolean();
  const TColor text = r.RawI32(), back = r.RawI32(), grid = r.RawI32();
  std::string labels[4];
  for (std::string& l : labels) l = r.String();
  std::string xu = r.String(), yu = r.String();
  const std::int32_t style = r.Integer(), format = r.Integer();
  const bool top = r.Boolean(), bottom = r.Boolean(), right = r.Boolean(), left = r.Boolean();
  TPoint print, preview;
  print.X = r.Integer();
  print.Y = r.Integer();
  preview.X = r.Integer();
  preview.Y = r.Integer();
  const std::int32_t zoomPos = r.Integer();
  const double zoom = static_cast<double>(r.Float());
  std::string headline = r.String();
  const bool bw = r.Boolean(), centred = r.Boolean(), background = r.Boolean();
  const std::int32_t printer = r.Integer(), orientation = r.Integer();
  std::vector<std::string> comments;
  ReadLines(r, comments);
  // Everything read: only now does the element change.
  GridInFront = inFront;
  CentreLineX = cx;
  CentreLineY = cy;
  TextColor = text;
  GridColor = grid;
  XMinLabel = labels[0];
  XMaxLabel = labels[1];
  YMinLabel = labels[2];
  YMaxLabel = labels[3];
  XUnit = std::move(xu);
  YUnit = std::move(yu);
  // Out-of-range choices of a damaged record fall back to the defaults.
  GridStyle = static_cast<std::uint8_t>(style >= 0 && style <= 2 ? style : 1);
  ExportFormat = static_cast<std::uint8_t>(format == 1 ? 1 : 0);
  LabelTop = top;
  LabelBottom = bottom;
  LabelRight = right;
  LabelLeft = left;
  PrintOffset = print;
  PreviewOffset = preview;
  ZoomPosition = std::clamp(zoomPos, 0, 200);
  ZoomFactor = std::isfinite(zoom) ? zoom : 0.5;
  Headline = std::move(headline);
  PrintBlackWhite = bw;
  PrintCentred = centred;
  PrintBackground = background;
  PrinterIndex = printer;
  PrintOrientation = orientation == 1 ? 1 : 0;
  Comments = std::move(comments);
  // Saved before the plotter ever ran: the captions its first run would draw.
  if (XMinLabel.empty() && XMaxLabel.empty() && YMinLabel.empty() && YMaxLabel.empty()) UpdateLabels();
  // The steps depend on each other: the area takes its new size from the layout, the background
  // colour is set, and only then does SizeChanged make the bitmap from both.
  resize(ClampRecordSize(cw), ClampRecordSize(ch));
  LayoutClientChildren();
  if (back != HintergrundFarbe()) SetHintergrundFarbe(back);
  SizeChanged();
  // SizeChanged returns early when the size is unchanged, so the loaded colours, grid and captions
  // need this redraw of their own.
  Clear();
}

int TStiftplotter::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(18081);
  // The rows work on copies, and the element takes them over only after OK.
  std::string xu = XUnit, yu = YUnit;
  bool top = LabelTop, bottom = LabelBottom, left = LabelLeft, right = LabelRight;
  std::int32_t style = GridStyle, format = ExportFormat;
  bool cx = CentreLineX, cy = CentreLineY, inFront = GridInFront;
  std::int32_t grid = GridColor, text = TextColor, back = HintergrundFarbe();
  rows.AddEditProp(Translate("Einheit") + " [X]", xu, 64, 0);
  rows.AddEditProp(Translate("Einheit") + " [Y]", yu, 64, 0);
  rows.AddCaptionProp(Translate("Bereich"));
  rows.AddCheckProp(Translate("Oben"), top);
  rows.AddCheckProp(Translate("Unten"), bottom);
  rows.AddCheckProp(Translate("Links"), left);
  rows.AddCheckProp(Translate("Rechts"), right);
  rows.AddCaptionProp(Translate("Raster"));
  rows.AddComboProp(Translate("Raster"), style, 120, {Translate("Kein"), Translate("Kartesisch"), Translate("Polar")});
  rows.AddCheckProp(Translate("Mittellinie") + " [X]", cx);
  rows.AddCheckProp(Translate("Mittellinie") + " [Y]", cy);
  rows.AddCheckProp(Translate("Raster im Vordergrund"), inFront);
  rows.AddCaptionProp(Translate("Farbe"));
  rows.AddColorProp(Translate("Raster"), grid);
  rows.AddColorProp(Translate("Text"), text);
  rows.AddColorProp(Translate("Hintergrund"), back);
  rows.AddCaptionProp(Translate("Export"));
  rows.AddComboProp(Translate("Format"), format, 120, {"JPEG (*.JPG)", "BITMAP (*.BMP)"});
  AddHotkeyRows(*this, rows);
  rows.AddCaptionProp(Translate("Optionen"));
  rows.AddEditProp(Translate("Hinweistext"), Hint, 120, 0);
  if (userEdit) rows.AddCheckProp(Translate("Zur Laufzeit einstellbar"), Einstellbar);
  const int result = dlg.ShowModal();
  if (result == mrOK) {
    // The captions are remade only for new units, because after loading they may still show the
    // range of the last run, which would be lost.
    if (xu != XUnit || yu != YUnit) {
      XUnit = xu;
      YUnit = yu;
      UpdateLabels();
    }
    LabelTop = top;
    LabelBottom = bottom;
    LabelLeft = left;
    LabelRight = right;
    GridStyle = static_cast<std::uint8_t>(std::clamp(style, 0, 2));
    ExportFormat = static_cast<std::uint8_t>(format == 1 ? 1 : 0);
    CentreLineX = cx;
    CentreLineY = cy;
    GridInFront = inFront;
    GridColor = grid;
    TextColor = text;
    if (back != HintergrundFarbe()) SetHintergrundFarbe(back);
    // The new grid and colours need a fresh sheet, so the track drawn so far goes with the old
    // one.
    Clear();
  }
  update();
  return result;
}
