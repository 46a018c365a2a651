#pragma once
// Printing of the oscilloscope and the logic analyser: a print job on the process's printer
// (or a PDF file while PrintToFile is set) with a canvas in screen units, and the one print
// preview run modally (or through PreviewRunner, which tests and the scripted UI replace).
#include <QPainter>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Canvas;
class QtCanvas;
class TPreviewDlg;
class QPrinter;
class QWidget;

namespace instrument_print {

// When set, printouts go into this PDF file instead of the printer.
extern std::string PrintToFile;
// Runs the preview and answers its modal result; by default the dialog's own modal run.
extern std::function<int(TPreviewDlg&)> PreviewRunner;
int RunPreview(TPreviewDlg& d);
// The zoom factor of the preview's size bar: position 0 gives 10, 100 gives 1, 200 gives 0.1.
double ZoomOfPosition(int position);

// What an instrument keeps of its print preview; the fields refer to the instrument's own
// members, which the preview reads at its start and writes back unless cancelled.
struct PreviewState {
  int& PrinterIndex;
  int& Orientation;
  bool& Centre;
  bool& BlackWhite;
  bool& Background;
  int& ZoomPosition;
  int& OffsetX;
  int& OffsetY;
  std::string& Headline;
  std::vector<std::string>& Comments;
  // Set by the preview's paints and size bar, and kept in the record with the rest.
  double& ZoomFactor;
  int& PrintOffsetX;
  int& PrintOffsetY;
};
// Headline and comment lines from the preview's text dialog; an empty memo gives no comments.
void TakeTexts(TPreviewDlg& d, std::string& headline, std::vector<std::string>& comments);
// Shows the preview for the instrument `parent`. current points at the open dialog while it
// runs; paint and zoom are its paint and zoom-change handlers; print runs after a print
// choice, while the dialog still exists. Answers the dialog's result. A cancel leaves every
// field of `s` as it was, and so does an OK or a print in which the user changed nothing.
int RunInstrumentPreview(QWidget* parent, const PreviewState& s, TPreviewDlg*& current,
                         const std::function<void(TPreviewDlg&)>& paint,
                         const std::function<void(TPreviewDlg&)>& zoom, const std::function<void()>& print);

// One page on the printer. Canvas units are screen pixels (96 per inch); PageWidth and
// PageHeight are the printable page in those units.
class Job {
 public:
  Job(int printerIndex, int orientation, const std::string& title);
  ~Job();
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;
  bool Ok() const { return canvas_ != nullptr; }
  Canvas& C();
  int PageWidth = 0, PageHeight = 0;

 private:
  QPainter painter_;
  std::unique_ptr<QtCanvas> canvas_;
  std::unique_ptr<QPrinter> file_;
};

}  // namespace instrument_print
