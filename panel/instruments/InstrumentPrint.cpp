#include "panel/instruments/InstrumentPrint.h"

#include <QPrinter>
#include <cmath>

#include "panel/dialogs/PreviewDlg.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtStrings.h"

namespace instrument_print {

std::string PrintToFile;
std::function<int(TPreviewDlg&)> PreviewRunner;

int RunPreview(TPreviewDlg& d) {
  int result = PreviewRunner ? PreviewRunner(d) : d.exec();
  // Closing the window counts as cancelling.
  if (result == 0) result = TPreviewDlg::kCancel;
  return result;
}

double ZoomOfPosition(int position) { return std::exp(std::log(10.0) * (200 - position) / 100.0) / 10.0; }

Job::Job(int printerIndex, int orientation, const std::string& title) {
  QPrinter* printer = nullptr;
  if (!PrintToFile.empty()) {
    file_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    file_->setOutputFormat(QPrinter::PdfFormat);
    file_->setOutputFileName(ToQ(PrintToFile));
    file_->setPageOrientation(orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer = file_.get();
  } else {
    SelectPrinter(printerIndex < PrinterCount() ? printerIndex : -1, orientation);
    printer = &SystemPrinter();
  }
  printer->setDocName(ToQ(title));
  const QRectF page = printer->pageRect(QPrinter::DevicePixel);
  const double toCanvas = 96.0 / printer->resolution();
  if (!painter_.begin(printer)) return;
  painter_.scale(1 / toCanvas, 1 / toCanvas);
  PageWidth = static_cast<int>(std::nearbyint(page.width() * toCanvas));
  PageHeight = static_cast<int>(std::nearbyint(page.height() * toCanvas));
  canvas_ = std::make_unique<QtCanvas>(&painter_);
}

Job::~Job() {
  canvas_.reset();
  if (painter_.isActive()) painter_.end();
}

Canvas& Job::C() { return *canvas_; }

}  // namespace instrument_print
