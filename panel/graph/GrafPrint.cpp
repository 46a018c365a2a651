// Printing, preview and clipboard of the graph control: one rendering (TGraf::PaintTo) onto a
// printer, preview or bitmap canvas with a magnification s.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QCheckBox>
#include <QScrollBar>
#include <QSignalBlocker>
#include <cmath>

#include "core/Stream.h"
#include "panel/dialogs/PreviewDlg.h"
#include "panel/graph/Graf.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtStrings.h"

// Higher positions give a smaller plot, on a logarithmic scale: 0 gives 10, 100 gives 1 and 200
// gives 0.1, so equal steps of the bar change the size by equal factors.
double TGraf::PrintScaleOfPosition(int position) { return std::pow(10.0, (200 - position) / 100.0) / 10.0; }

// Works out the scale s and the origin ox, oy for the target, then draws the parts from back to
// front. The origin is in unscaled panel units, added to a part's position before s applies. Only
// the Preview case changes PreviewOffset and PrintOrigin.
void TGraf::PaintTo(Canvas& c, bool blackWhite, bool background, TGrafTarget target, int targetW, int targetH,
                    bool previewCentred) {
  EnsureLayout();
  const int gw = std::max(1, width()), gh = std::max(1, height());
  const int yfh = std::abs(YLabel->Font.Height());
  // Height of the plot, one headline row and two thirds of a row per comment line: a 300 high plot
  // with a 12 high font and three comments gives 300 + 12 + 24 = 336.
  const double total = gh + yfh + static_cast<double>(static_cast<int>(Comments.size()) * yfh * 2 / 3);
  double s = 1;
  int ox = 0, oy = 0;
  switch (target) {
    case TGrafTarget::Printer:
      // The tighter side sets the scale. A 400 x 200 plot on an 800 x 1000 page compares 2 with 5
      // and takes s = 2 * PrintScale from the width; otherwise the height decides, with the text
      // rows counted in.
      if (static_cast<double>(targetW) / gw < static_cast<double>(targetH) / gh)
        s = static_cast<double>(targetW) / gw * PrintScale;
      else
        s = targetH / total * PrintScale;
      // Being unscaled, the origin the last preview paint stored lands at the same relative place
      // on a page whose s differs.
      ox = PrintOrigin.X;
      oy = PrintOrigin.Y;
      break;
    case TGrafTarget::Clipboard:
      break;
    case TGrafTarget::Preview: {
      if (static_cast<double>(targetH) / gh > static_cast<double>(targetW) / gw)
        s = static_cast<double>(targetW) / gw * PrintScale;
      else
        s = targetH / total * PrintScale;
      // Written as a negation so that NaN is caught too; s is a divisor just below.
      if (!(s > 0)) s = 1;
      // PreviewOffset counts sheet pixels, so 30 pixels at s = 0.5 become 60 panel units.
      ox = GrafRound(PreviewOffset.X / s);
      oy = GrafRound(PreviewOffset.Y / s);
      c.Pen.SetColor(clWhite);
      c.Brush.SetStyle(bsSolid);
      c.Brush.SetColor(clWhite);
      c.FillRect(Rect(0, 0, targetW, targetH));
      if (previewCentred) {
        // Half the sheet in panel units less half the plot with its Y scale: 600 pixels at s =
        // 0.5, a 300 wide plot and a 40 wide scale give 600 - 170 = 430. The offset is then
        // rewritten in pixels, here 215, for PreviewPaint to hand back to the dialog.
        ox = GrafRound(targetW / 2.0 / s - (PlotPanel->width() + YScale->width()) / 2.0);
        oy = GrafRound(targetH / 2.0 / s - PlotPanel->height() / 2.0);
        PreviewOffset = {GrafRound(ox * s), GrafRound(oy * s)};
      }
      PrintOrigin = {ox, oy};
      break;
    }
  }
  // Has to come before Save, so that this early return leaves no saved state behind on the canvas.
  if (!(s > 0) || !std::isfinite(s)) return;
  c.Save();
  // Isotropic, one logical unit per device unit: the parts scale themselves by s.
  TMapping m = c.Mapping();
  m.WindowExt = {1, 1};
  m.ViewportExt = {1, 1};
  c.SetMapping(m);

  YScale->PrintBackground = PlotPanel->EffectiveColor();
  YScale->PaintTo(c, YScale->x() + ox + 2, YScale->y() + oy + 2, s, background, blackWhite);
  XScale->PaintTo(c, PlotPanel->x() + ox + 2, XScalePanel->y() + oy + 2, s, background, blackWhite);
  // Raster and curves get the same origin, and the X scale the same x, so grid, curves and axis
  // stay in register; change the offset of 2 in all of them or in none.
  Raster->PaintTo(c, PlotPanel->x() + ox + 2, PlotPanel->y() + oy + 2, s, background, blackWhite);
  const double pw = PlotPanel->width() * s;

  // Headline, centred above the plot area.
  if (!Headline.empty()) {
    c.Font.SetName("Arial");
    c.Font.SetColor(clBlack);
    c.Font.SetStyle(fsBold);
    c.Font.SetOrientation(0);
    int fh = GrafRound(yfh * s);
    c.Font.SetHeight(fh);
    TSize ext = c.TextExtent(Headline);
    if (ext.cx > pw && ext.cx > 0) {
      // Shrinks a headline wider than the plot in proportion: 500 wide at height 20 on a 400 wide
      // plot gives 16. It is measured again because the centring needs the new extent.
      fh = GrafRound(fh * pw / ext.cx);
      c.Font.SetHeight(fh);
      ext = c.TextExtent(Headline);
    }
    c.Brush.SetStyle(bsClear);
    c.TextOut(GrafRound((pw - ext.cx) / 2), -GrafRound(ext.cy * 1.5), Headline);
  }
  // Comment lines under the plot panel; the narrowest fit serves all lines.
  if (!Comments.empty()) {
    c.Font.SetName("Arial");
    c.Font.SetColor(clBlack);
    c.Font.SetStyle(0);
    int fh = GrafRound(yfh * 2.0 / 3.0 * s);
    c.Font.SetHeight(fh);
    for (const std::string& line : Comments) {
      const int lw = c.TextWidth(line);
      if (lw > pw && lw > 0) {
        // Each line is measured at the height the lines before it left, so the height only goes
        // down. With 300 available, a 450 wide line takes 12 to 8, and a later line that fits at 8
        // leaves it there.
        fh = static_cast<int>(static_cast<long long>(fh) * static_cast<long long>(pw) / lw);
        c.Font.SetHeight(std::max(1, fh));
      }
    }
    c.Brush.SetStyle(bsClear);
    for (size_t i = 0; i < Comments.size(); ++i)
      c.TextOut(GrafRound(YScale->x() * s), GrafRound(fh * static_cast<double>(i + 1) + PlotPanel->height() * s),
                Comments[i]);
  }
  for (TKurve* k : Kurven) k->PaintTo(c, PlotPanel->x() + ox + 2, PlotPanel->y() + oy + 2, s, blackWhite);

  // Axis labels on filled rectangles of their size.
  c.Pen.SetStyle(psClear);
  c.Brush.SetStyle(bsSolid);
  // The panel colour is used only in a colour print with background; otherwise the label boxes are
  // white like the paper.
  c.Brush.SetColor(background && !blackWhite ? PlotPanel->EffectiveColor() : clWhite);
  // For right, x and y name the lower right corner of the text instead of the upper left one. The
  // box is filled first so that grid and curves drawn earlier do not run through the letters.
  auto label = [&](TGrafLabel* l, int x, int y, bool right) {
    c.Font = l->Font;
    c.Font.SetHeight(GrafRound(std::abs(l->Font.Height()) * s));
    c.Font.SetColor(blackWhite ? clBlack : XLabel->Font.Color());
    const TSize ext = c.TextExtent(l->Caption());
    if (right) {
      x -= ext.cx;
      y -= ext.cy;
    }
    c.FillRect(Rect(x, y, x + ext.cx, y + ext.cy));
    c.TextOut(x, y, l->Caption());
  };
  label(YLabel, GrafRound(3 * s), GrafRound(3 * s), false);
  label(XLabel, GrafRound(pw) - GrafRound(5 * s), GrafRound(Raster->height() * s) - GrafRound(5 * s), true);
  c.Pen.SetStyle(psSolid);
  c.Restore();
}

// The image has the control's own size and is drawn in colour with background, whatever the print
// settings say. Its pixels are undefined until filled, and the inner block ends the canvas before
// the image is returned.
QImage TGraf::ClipboardImage() {
  QImage img(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QtCanvas c(&img);
    PaintTo(c, false, true, TGrafTarget::Clipboard);
  }
  return img;
}

void TGraf::CopyToClipboard() { QApplication::clipboard()->setImage(ClipboardImage()); }

// Prints without a dialog, to the file named by PrintToFile or else to the system printer, and
// returns false if printing could not start. The scale and origin are taken as they stand.
bool TGraf::PrintDirect() {
  QPrinter* printer = nullptr;
  std::unique_ptr<QPrinter> file;
  if (!PrintToFile.empty()) {
    file = FilePrinter(PrintToFile, PrintOrientation);
    if (!file) {
      // A file that cannot be set up is forgotten, so the next call goes to the system printer.
      PrintToFile.clear();
      return false;
    }
    printer = file.get();
  } else {
    // A stored index may exceed the printers present now; it is then replaced by -1.
    SelectPrinter(PrinterIndex < PrinterCount() ? PrinterIndex : -1, PrintOrientation);
    printer = &SystemPrinter();
    if (!MayPrintTo(*printer)) return false;
  }
  printer->setDocName("Plot");
  // The canvas draws at 96 pixels per inch; the page is measured in the same units.
  const QRectF page = printer->pageRect(QPrinter::DevicePixel);
  // At 600 dots per inch the factor is 0.16: a page 4800 dots wide counts as 768 canvas units, and
  // the painter enlarges by 6.25 to fill it again.
  const double toCanvas = 96.0 / printer->resolution();
  QPainter painter;
  if (!BeginPrint(painter, *printer)) return false;
  painter.scale(1 / toCanvas, 1 / toCanvas);
  {
    QtCanvas c(&painter);
    PaintTo(c, PrintBlackWhite, PrintBackground, TGrafTarget::Printer, GrafRound(page.width() * toCanvas),
            GrafRound(page.height() * toCanvas));
  }
  // The canvas draws through this painter, so its block has to close before the painter ends.
  painter.end();
  return true;
}

// The offset makes a round trip: taken from the dialog, possibly replaced by PaintTo when centring
// is on, and handed back so that dialog and graph agree.
void TGraf::PreviewPaint(TPreviewDlg& d) {
  Canvas* c = d.PaintCanvas();
  if (!c) return;
  PreviewOffset = {d.PreviewOffset.x(), d.PreviewOffset.y()};
  PaintTo(*c, d.CB_SW->isChecked(), d.cb_Hintergrund->isChecked(), TGrafTarget::Preview, d.PaintBox()->width(),
          d.PaintBox()->height(), d.CB_Mitte->isChecked());
  d.PreviewOffset = QPoint(PreviewOffset.X, PreviewOffset.Y);
}

// The values carry no names, so their order is the format and a reader must follow it exactly; the
// comment count comes before the lines.
void TGraf::WritePrintSettings(TWriter& w) const {
  w.Integer(PrintOrigin.X);
  w.Integer(PrintOrigin.Y);
  w.Integer(PreviewOffset.X);
  w.Integer(PreviewOffset.Y);
  w.Integer(ZoomPosition);
  w.Float(PrintScale);
  w.String(Headline);
  w.Boolean(PrintBlackWhite);
  w.Boolean(PrintCentred);
  w.Boolean(PrintBackground);
  w.Integer(PrinterIndex);
  w.Integer(PrintOrientation);
  w.Integer(static_cast<std::int32_t>(Comments.size()));
  for (const std::string& c : Comments) w.String(c);
}

// Blank lines at the end are dropped, as each would take up height in PaintTo; blank lines between
// others stay.
void TGraf::PreviewTextChanged(TPreviewDlg& d) {
  Headline = d.TextDlg->Headline();
  Comments = d.TextDlg->CommentLines();
  while (!Comments.empty() && Comments.back().empty()) Comments.pop_back();
}

void TGraf::PreviewZoomChanged(TPreviewDlg& d) {
  ZoomPosition = d.ZoomScroller->value();
  PrintScale = PrintScaleOfPosition(ZoomPosition);
}

// Runs the preview dialog on the live fields: its handlers write into this graph while it is open,
// and the old values are put back at the end if nothing was changed.
void TGraf::Print() {
  const TPreviewPrinter printerChoice(PrinterIndex, PrintOrientation);
  auto* d = new TPreviewDlg(this);
  d->TextDlg->HeadlineEdit->setText(ToQ(Headline));
  QStringList lines;
  for (const std::string& l : Comments) lines << ToQ(l);
  d->TextDlg->Memo1->setPlainText(lines.join("\n"));
  d->OnPaint = [this](TPreviewDlg& p) { PreviewPaint(p); };
  d->OnBeschriftungChange = [this](TPreviewDlg& p) { PreviewTextChanged(p); };
  d->OnZoomChange = [this](TPreviewDlg& p) { PreviewZoomChanged(p); };
  {
    // Filling in the controls must not look like user input, so their signals are held back until
    // all four are set.
    const QSignalBlocker b1(d->CB_Mitte), b2(d->CB_SW), b3(d->cb_Hintergrund), b4(d->ZoomScroller);
    d->CB_Mitte->setChecked(PrintCentred);
    d->CB_SW->setChecked(PrintBlackWhite);
    d->cb_Hintergrund->setChecked(PrintBackground);
    d->ZoomScroller->setValue(ZoomPosition);
  }
  d->PreviewOffset = QPoint(PreviewOffset.X, PreviewOffset.Y);
  // Taken before the scale is made anew from the size bar: the stored one need not be the
  // bar's to the last bit.
  const double scaleBefore = PrintScale;
  const TPoint originBefore = PrintOrigin, offsetBefore = PreviewOffset;
  const TPreviewFieldsBefore<TGraf> before(*this);
  // The bar's signal was blocked above, so the scale is brought in line with it here by hand.
  PreviewZoomChanged(*d);
  int result = PreviewExec ? PreviewExec(*d) : d->exec();
  // A dialog closed by rejection counts as a cancel, so the tests below need only one value.
  if (result == QDialog::Rejected) result = TPreviewDlg::kCancel;
  bool changed = false;
  if (result != TPreviewDlg::kCancel) {
    printerChoice.TakeInto(PrinterIndex, PrintOrientation);
    PrintCentred = d->CB_Mitte->isChecked();
    PrintBlackWhite = d->CB_SW->isChecked();
    PrintBackground = d->cb_Hintergrund->isChecked();
    ZoomPosition = d->ZoomScroller->value();
    PrintScale = PrintScaleOfPosition(ZoomPosition);
    PreviewTextChanged(*d);
    PreviewOffset = {d->PreviewOffset.x(), d->PreviewOffset.y()};
    changed = d->Touched() || before.Changed(*this);
  }
  // A print goes out as the preview showed it. After a cancel, or where the user changed
  // nothing, the origin, offset, scale and texts the preview's paints and handlers moved are
  // the old ones again: the offsets fit this screen's sheet, the scale is recomputed from the
  // size bar, and neither is a change of the user's.
  if (result == TPreviewDlg::kPrint) PrintDirect();
  // Comes after printing, since PrintDirect has to use the scale and origin of the preview even
  // when they are then put back.
  if (!changed) {
    before.Restore(*this);
    PrintScale = scaleBefore;
    PrintOrigin = originBefore;
    PreviewOffset = offsetBefore;
  }
  // The handlers call into this graph; they are detached so that none can run while the dialog is
  // being destroyed.
  d->OnBeschriftungChange = nullptr;
  d->OnPaint = nullptr;
  d->OnZoomChange = nullptr;
  delete d;
}
