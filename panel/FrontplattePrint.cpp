// The panel window's image: copied to the clipboard, and printed with a headline and comment
// lines, zoomed and placed as the print preview (or the stored settings) say.
#include <QApplication>
#include <QClipboard>
#include <QLayout>
#include <QPainter>
#include <QPrinter>
#include <QTabBar>
#include <QToolButton>
#include <cmath>
#include <cstring>

#include "panel/FP_Designer.h"
#include "panel/FP_Settings.h"
#include "panel/Frontplatte.h"
#include "panel/PanelDocument.h"
#include "panel/dialogs/PreviewDlg.h"
#include "platform/Ansi.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtStrings.h"

namespace {

int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

TBitmap ToBitmap(const QImage& image) {
  const QImage img = image.convertToFormat(QImage::Format_RGB32);
  TBitmap b(img.width(), img.height());
  for (int y = 0; y < img.height(); ++y)
    std::memcpy(b.Bits() + static_cast<size_t>(y) * img.width(), img.constScanLine(y),
                static_cast<size_t>(img.width()) * 4);
  return b;
}

}  // namespace

QImage TFrontplatte::Grab() {
  NewToolPanel->setFixedHeight(2);
  HiddenPanelWidget->hide();
  // The grid bar belongs to designing, not to the panel the user prints or copies.
  const bool designBar = !Statusbar->isHidden();
  Statusbar->hide();
  if (layout()) layout()->activate();
  const QImage img = grab().toImage();
  Statusbar->setVisible(designBar);
  if (layout()) layout()->activate();
  // The tool bar grows back through the auto-hide; in its open mode at once.
  if (doc_ && doc_->Options.ToolbarMode == 0) NewToolPanel->setFixedHeight(25);
  return img;
}

void TFrontplatte::CopyBtnClick() {
  if (CopyBtn->isHidden()) return;
  const QImage img = Grab();
  QApplication::clipboard()->setImage(img);
  if (TDesign* m = MainDesign()) m->RefreshTransparent();
}

void TFrontplatte::PrintBtnClick() {
  if (PrintBtn->isHidden()) return;
  GrabbedImage = Grab();
  PrintPreview();
  GrabbedImage = QImage();
}

double TFrontplatte::ZoomOfPosition(int position) {
  return std::exp(std::log(10.0) * (200 - position) / 100.0) / 10.0;
}

void TFrontplatte::PreviewZoom() {
  if (!doc_) return;
  // The stored zoom is written again only when its slider position stands for another one: the
  // same zoom worked out anew differs in its last bits, and a preview alone changes no project.
  const double zoom = ZoomOfPosition(doc_->Options.PrintZoomPosition);
  if (std::fabs(static_cast<double>(doc_->Options.PrintZoom) - zoom) > 1e-9 * zoom) doc_->Options.PrintZoom = zoom;
}

namespace {

// The print settings a user chooses in the preview; the page's place is worked out from them.
bool SamePrintChoices(const TPanelOptions& a, const TPanelOptions& b) {
  return a.PrintCentre == b.PrintCentre && a.PrintBlackWhite == b.PrintBlackWhite &&
         a.PrintBackground == b.PrintBackground && a.PrintZoomPosition == b.PrintZoomPosition &&
         a.PrintZoom == b.PrintZoom && a.PrintHeadline == b.PrintHeadline && a.PrintComments == b.PrintComments &&
         a.PrinterIndex == b.PrinterIndex && a.PrintOrientation == b.PrintOrientation;
}

}  // namespace

void TFrontplatte::PrintPreview() {
  if (!doc_) return;
  PreviewZoom();
  TPanelOptions& o = doc_->Options;
  const TPanelOptions before = o;
  // The preview dialog takes the stored settings and gives them back unless cancelled; without
  // one the stored settings print at once.
  const int result = PreviewRunner ? PreviewRunner(*this) : 6;
  if (result == 6) PrintPanel();
  // Every preview works the page's place out anew, from the window's and the preview's sizes
  // (centred) or from the place shown at the preview's scale: the same settings give other
  // numbers on another screen. Unless the user moved the page or chose another setting, the
  // project keeps the place it stored, and a look at the preview changes nothing.
  const bool moved = !o.PrintCentre && o.PreviewOffset != before.PreviewOffset;
  if (!moved && SamePrintChoices(o, before)) {
    o.PrintOffset = before.PrintOffset;
    o.PreviewOffset = before.PreviewOffset;
  }
}

TPanelPageLayout TFrontplatte::PageLayout(int pageWidth, int pageHeight, bool preview) {
  TPanelPageLayout l;
  TPanelOptions& o = doc_->Options;
  const QSize win = frameGeometry().size().isEmpty() ? size() : frameGeometry().size();
  const double ww = std::max(win.width(), 1), wh = std::max(win.height(), 1);
  const double zoom = static_cast<double>(o.PrintZoom);
  l.Scale = std::min(static_cast<double>(pageWidth) / ww, static_cast<double>(pageHeight) / wh) * zoom;
  if (l.Scale <= 0) l.Scale = 1;
  if (!preview) {
    l.S = o.PrintOffset.X;
    l.R = o.PrintOffset.Y;
    return l;
  }
  const double q = l.Scale;
  l.S = RoundEven(o.PreviewOffset.X / q);
  l.R = RoundEven(o.PreviewOffset.Y / q);
  if (o.PrintCentre) {
    l.S = RoundEven(pageWidth / 2.0 / q - GrabbedImage.width() / 2.0);
    l.R = RoundEven(pageHeight / 2.0 / q - GrabbedImage.height() / 2.0);
    o.PreviewOffset = {RoundEven(q * l.S), RoundEven(q * l.R)};
  }
  o.PrintOffset = {l.S, l.R};
  return l;
}

void TFrontplatte::RenderPanelImage(Canvas& c, int pageWidth, int pageHeight, bool preview) {
  if (!doc_) return;
  const TPanelPageLayout l = PageLayout(pageWidth, pageHeight, preview);
  const double q = l.Scale;
  if (preview) {
    c.Pen.SetColor(clWhite);
    c.Brush.SetStyle(bsSolid);
    c.Brush.SetColor(clWhite);
    c.Rectangle(0, 0, pageWidth, pageHeight);
  }
  const int iw = GrabbedImage.width(), ih = GrabbedImage.height();
  if (iw > 0 && ih > 0) {
    const int x = RoundEven(q * l.S), y = RoundEven(q * l.R);
    c.StretchDraw(Bounds(x, y, RoundEven(q * iw), RoundEven(q * ih)), ToBitmap(GrabbedImage));
  }
  const TPanelOptions& o = doc_->Options;
  c.Brush.SetStyle(bsClear);
  if (!o.PrintHeadline.empty()) {
    c.Font.SetName("Arial");
    c.Font.SetColor(clBlack);
    c.Font.SetStyle(fsBold);
    c.Font.SetHeight(RoundEven(q * 20));
    const TSize ext = c.TextExtent(o.PrintHeadline);
    c.TextOut(RoundEven(iw * q / 2 - ext.cx / 2.0 + q * l.S), RoundEven(q * l.R - 3.0 * ext.cy / 2), o.PrintHeadline);
  }
  c.Font.SetStyle(0);
  c.Font.SetHeight(RoundEven(q * 12));
  for (size_t i = 0; i < o.PrintComments.size(); ++i) {
    const TSize ext = c.TextExtent(o.PrintComments[i]);
    c.TextOut(RoundEven(q * l.S), RoundEven(q * (ih + l.R) + static_cast<double>(i + 1) * ext.cy), o.PrintComments[i]);
  }
}

bool TFrontplatte::PrintPanel() {
  if (!doc_) return false;
  const TPanelOptions& o = doc_->Options;
  // The process's printer, as the preview's setup left it (a file chosen there included).
  std::unique_ptr<QPrinter> file;
  QPrinter* printer = nullptr;
  if (!PrintToFile.empty()) {
    file = FilePrinter(PrintToFile, o.PrintOrientation);
    if (!file) {
      PrintToFile.clear();
      return false;
    }
    printer = file.get();
  } else {
    SelectPrinter(o.PrinterIndex < PrinterCount() ? o.PrinterIndex : -1, o.PrintOrientation);
    printer = &SystemPrinter();
    if (!MayPrintTo(*printer)) return false;
  }
  printer->setDocName("FPL");
  // The canvas draws at 96 pixels per inch; the page is measured in the same units.
  const QRectF page = printer->pageRect(QPrinter::DevicePixel);
  const double toCanvas = 96.0 / printer->resolution();
  QPainter painter;
  if (!BeginPrint(painter, *printer)) return false;
  painter.scale(1 / toCanvas, 1 / toCanvas);
  {
    QtCanvas c(&painter);
    RenderPanelImage(c, RoundEven(page.width() * toCanvas), RoundEven(page.height() * toCanvas), false);
  }
  painter.end();
  return true;
}
