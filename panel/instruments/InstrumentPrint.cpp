/*
 * Runs the print preview for an instrument and sets up the print job itself. RunInstrumentPreview
 * fills the dialog from the settings, lets the user work, then takes the dialog's values over or
 * puts the earlier ones back. Job opens a file or system printer and offers a canvas in units of
 * 1/96 inch, whatever the printer's resolution.
 */
#include "panel/instruments/InstrumentPrint.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <cmath>

#include "panel/dialogs/PreviewDlg.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtStrings.h"

namespace instrument_print {

// While this is set, Job prints into the named file instead of to a system printer.
std::string PrintToFile;
// When set, it runs in place of the dialog's modal loop and supplies its result.
std::function<int(TPreviewDlg&)> PreviewRunner;

int RunPreview(TPreviewDlg& d) {
  int result = PreviewRunner ? PreviewRunner(d) : d.exec();
  // Closing the window counts as cancelling.
  if (result == 0) result = TPreviewDlg::kCancel;
  return result;
}

// A logarithmic scale, 10^((200 - position) / 100) / 10: position 0 gives 10, 100 gives 1 and 200
// gives 0.1.
double ZoomOfPosition(int position) { return std::exp(std::log(10.0) * (200 - position) / 100.0) / 10.0; }

void TakeTexts(TPreviewDlg& d, std::string& headline, std::vector<std::string>& comments) {
  headline = d.TextDlg->Headline();
  comments = d.TextDlg->CommentLines();
  // A single empty line counts as no comment at all.
  if (comments.size() == 1 && comments[0].empty()) comments.clear();
}

// The fields of s stay writable although s is const, and the callbacks change them while the
// dialog is open. That is why a full copy is taken first and restored on cancel or when nothing
// was changed.
int RunInstrumentPreview(QWidget* parent, const PreviewState& s, TPreviewDlg*& current,
                         const std::function<void(TPreviewDlg&)>& paint,
                         const std::function<void(TPreviewDlg&)>& zoom, const std::function<void()>& print) {
  const TPreviewPrinter printerChoice(s.PrinterIndex, s.Orientation);
  // What the record holds before: the paints, the size bar and the text dialog write into the
  // fields while the preview is open.
  struct Kept {
    int printer, orientation;
    bool centre, blackWhite, background;
    int zoomPosition, offsetX, offsetY, printX, printY;
    double zoom;
    std::string headline;
    std::vector<std::string> comments;
  };
  const Kept before{s.PrinterIndex, s.Orientation,  s.Centre,  s.BlackWhite,  s.Background,
                    s.ZoomPosition, s.OffsetX,      s.OffsetY, s.PrintOffsetX, s.PrintOffsetY,
                    s.ZoomFactor,   s.Headline,     s.Comments};
  auto restore = [&s, &before] {
    s.PrinterIndex = before.printer;
    s.Orientation = before.orientation;
    s.Centre = before.centre;
    s.BlackWhite = before.blackWhite;
    s.Background = before.background;
    s.ZoomPosition = before.zoomPosition;
    s.OffsetX = before.offsetX;
    s.OffsetY = before.offsetY;
    s.PrintOffsetX = before.printX;
    s.PrintOffsetY = before.printY;
    s.ZoomFactor = before.zoom;
    s.Headline = before.headline;
    s.Comments = before.comments;
  };
  auto* d = new TPreviewDlg(parent);
  d->TextDlg->HeadlineEdit->setText(ToQ(s.Headline));
  QStringList lines;
  for (const std::string& l : s.Comments) lines << ToQ(l);
  d->TextDlg->Memo1->setPlainText(lines.join("\n"));
  d->OnPaint = paint;
  d->OnBeschriftungChange = [&s](TPreviewDlg& p) { TakeTexts(p, s.Headline, s.Comments); };
  d->OnZoomChange = zoom;
  d->CB_Mitte->setChecked(s.Centre);
  d->CB_SW->setChecked(s.BlackWhite);
  d->cb_Hintergrund->setChecked(s.Background);
  {
    // Setting the value would otherwise send the scroller's change signals before the offset is in
    // place; zoom is called once below instead.
    const QSignalBlocker block(d->ZoomScroller);
    d->ZoomScroller->setValue(s.ZoomPosition);
  }
  d->PreviewOffset = QPoint(s.OffsetX, s.OffsetY);
  zoom(*d);
  // The caller sees the dialog through current only while it runs; it is null again before
  // printing and before the dialog is deleted.
  current = d;
  const int result = RunPreview(*d);
  bool changed = false;
  if (result != TPreviewDlg::kCancel) {
    printerChoice.TakeInto(s.PrinterIndex, s.Orientation);
    s.Centre = d->CB_Mitte->isChecked();
    s.BlackWhite = d->CB_SW->isChecked();
    s.Background = d->cb_Hintergrund->isChecked();
    s.ZoomPosition = d->ZoomScroller->value();
    TakeTexts(*d, s.Headline, s.Comments);
    s.OffsetX = d->PreviewOffset.x();
    s.OffsetY = d->PreviewOffset.y();
    changed = d->Touched() || s.PrinterIndex != before.printer || s.Orientation != before.orientation ||
              s.Centre != before.centre || s.BlackWhite != before.blackWhite || s.Background != before.background ||
              s.ZoomPosition != before.zoomPosition || s.Headline != before.headline || s.Comments != before.comments;
  }
  current = nullptr;
  // A print goes out as the preview showed it; only then is what the user left alone put back.
  if (result == TPreviewDlg::kPrint) print();
  if (!changed) restore();
  // The callbacks refer to the caller's state, so they are detached before the dialog is
  // destroyed.
  d->OnPaint = nullptr;
  d->OnBeschriftungChange = nullptr;
  d->OnZoomChange = nullptr;
  delete d;
  return result;
}

// Each early return leaves canvas_ null: no file printer, a printer that may not be used, or a
// print that didn't begin.
Job::Job(int printerIndex, int orientation, const std::string& title) {
  QPrinter* printer = nullptr;
  if (!PrintToFile.empty()) {
    file_ = FilePrinter(PrintToFile, orientation);
    if (!file_) {
      // Clearing the name sends the next job to a system printer rather than to the same failing
      // file.
      PrintToFile.clear();
      return;
    }
    printer = file_.get();
  } else {
    // An index beyond the present printer list, perhaps from stored settings, becomes -1.
    SelectPrinter(printerIndex < PrinterCount() ? printerIndex : -1, orientation);
    printer = &SystemPrinter();
    if (!MayPrintTo(*printer)) return;
  }
  printer->setDocName(ToQ(title));
  const QRectF page = printer->pageRect(QPrinter::DevicePixel);
  // Canvas units per printer pixel. At 600 dpi this is 0.16, so the painter is scaled by 6.25 and
  // a page 4800 pixels wide has a PageWidth of 768.
  const double toCanvas = 96.0 / printer->resolution();
  if (!BeginPrint(painter_, *printer)) return;
  painter_.scale(1 / toCanvas, 1 / toCanvas);
  PageWidth = static_cast<int>(std::nearbyint(page.width() * toCanvas));
  PageHeight = static_cast<int>(std::nearbyint(page.height() * toCanvas));
  canvas_ = std::make_unique<QtCanvas>(&painter_);
}

Job::~Job() {
  // The canvas draws through painter_, so it goes first, before the painter ends the print.
  canvas_.reset();
  if (painter_.isActive()) painter_.end();
}

// Valid only if the constructor ran to its end; otherwise there is no canvas to refer to.
Canvas& Job::C() { return *canvas_; }

}  // namespace instrument_print
