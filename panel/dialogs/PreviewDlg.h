#pragma once
// The one print preview of the program: a sheet in the printer page's proportions on which the
// owner paints its picture, with the printer setup, the picture's size, centring,
// black-and-white and background choices, dragging the picture, and a headline and comment
// lines. The dialog paints nothing itself; its owner paints through OnPaint and prints after
// the dialog closed with the print result.
//
// Owner protocol: select the stored printer and orientation; fill TextDlg's headline and
// lines; set the callbacks; set the check boxes, ZoomScroller and PreviewOffset from the
// stored settings; call the own zoom handler once; exec(); unless Cancel store everything
// back; with kPrint print; clear the callbacks.
#include <QDialog>
#include <QString>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

class Canvas;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPainter;
class QPrinter;
class QPushButton;
class QScrollBar;
class QToolButton;

// The process's printer: the selection and orientation the dialogs leave behind. Without a
// system printer it writes PDF files.
QPrinter& SystemPrinter();
// Printer index -1 (or any index not below the number of printers) selects the default printer.
int PrinterCount();
void SelectPrinter(int index, int orientation);
int SelectedPrinterIndex();
int SelectedOrientation();  // 0 portrait, 1 landscape

// The printer of a preview: the stored one is selected (the default printer when this machine
// lacks it), and after the preview the stored choice changes only where the user chose another
// printer or orientation in it. A project made on a machine with more printers keeps its choice
// through a preview on this one, and an OK that changed nothing changes nothing.
class TPreviewPrinter {
 public:
  TPreviewPrinter(int storedIndex, int storedOrientation);
  void TakeInto(int& storedIndex, int& storedOrientation) const;

 private:
  int index_, orientation_;
};

// The print fields an instrument's preview takes from its dialog, as they were when it opened:
// whether the user changed one, and putting them back where he did not. The preview's paints and
// handlers move them while it is open, and what they moved is no change of the user's.
template <class T>
class TPreviewFieldsBefore {
 public:
  explicit TPreviewFieldsBefore(const T& t) : was_(Of(t)) {}
  bool Changed(const T& t) const { return Of(t) != was_; }
  void Restore(T& t) const {
    std::tie(t.PrinterIndex, t.PrintOrientation, t.PrintCentred, t.PrintBlackWhite, t.PrintBackground, t.ZoomPosition,
             t.Headline, t.Comments) = was_;
  }

 private:
  using Fields = std::tuple<int, int, bool, bool, bool, int, std::string, std::vector<std::string>>;
  static Fields Of(const T& t) {
    return {t.PrinterIndex, t.PrintOrientation, t.PrintCentred, t.PrintBlackWhite, t.PrintBackground, t.ZoomPosition,
            t.Headline, t.Comments};
  }
  Fields was_;
};

// A printer that writes a file is a writer of a file the user named, and passes the save guard:
// a target that came with the program is refused with the guard's box (under "Print") before
// anything is written, and the printer forgets the name, so that no later print, which reuses
// the printer, reaches it. True when the printer may print.
bool MayPrintTo(QPrinter& printer);
// A PDF printer for `file` (the print-to-file roads): nullptr when the guard refuses the file.
std::unique_ptr<QPrinter> FilePrinter(const std::string& file, int orientation);
// The printer setup. Qt's print dialog chooses among the system's printers only; a PDF file is
// chosen through the guarded save dialog (ChoosePrintFile): at once when the system has no
// printer, else through the print dialog's "PDF file..." button. True when a printer, or a file
// that may be written, was chosen; a cancel leaves the printer as it was.
bool RunPrintDialog(QPrinter& printer, QWidget* parent);
// The guarded save dialog for the PDF file the printer is to write: it offers the printer's
// file where that is the user's, else one named after the document in the user's folder, and
// refuses a shipped target (through links and "..") before anything is written. False when
// cancelled; the printer then stays as it was.
bool ChoosePrintFile(QPrinter& printer);
// The caption of the print dialog's button for a PDF file, in the current language.
QString PdfFileCaption();
// Stands in for Qt's print dialog (which cannot be driven offscreen): it may choose a printer
// of the system, as the user's choice would, and answers QDialog::Accepted, Rejected or
// kPrintDialogFile (the user asked for a PDF file instead).
extern std::function<int(QPrinter&)> PrintDialogRunner;
constexpr int kPrintDialogFile = 2;
// Says that a print failed, in the current language.
void ShowPrintFailed();
// Says that a print had nowhere to go (no system printer, no file chosen) and where a PDF file
// is chosen, in the current language.
void ShowNowhereToPrint();
// Begins the painter on the printer; when that fails (a PDF printer given no file, a file that
// cannot be made) it says so (for the first, where a file is chosen) and answers false. The
// process's printer is then made anew: references to it taken before are stale.
bool BeginPrint(QPainter& painter, QPrinter& printer);

// "Ausdruck beschriften...": the headline and the comment lines.
class TprTextDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TprTextDlg(QWidget* parent = nullptr);
  // The texts in the current language (a change of language applies at once).
  void Localize();
  QLineEdit* HeadlineEdit;
  QPlainTextEdit* Memo1;
  QPushButton* OKBtn;
  // What the owner keeps: the fields take back a letter Windows-1252 lacks as it is typed.
  std::string Headline() const;
  // The memo's lines, one per line break.
  std::vector<std::string> CommentLines() const;

 protected:
  void changeEvent(QEvent* e) override;

 private:
  QLabel* headlineLabel_;
  QLabel* commentLabel_;
};

class TPreviewDlg : public QDialog {
  Q_OBJECT
 public:
  enum : int { kCancel = 2, kOK = 1, kPrint = 6 };
  explicit TPreviewDlg(QWidget* parent = nullptr);
  ~TPreviewDlg() override;

  // The sheet inside a panel of the given size for a page of the given size (any unit).
  static QRect SheetRect(QSize panel, QSize page);
  // Lays the sheet out for the selected printer's page.
  void LayoutSheet();
  // The canvas of the paint box while OnPaint runs (nullptr otherwise).
  Canvas* PaintCanvas() const { return paintCanvas_; }
  QWidget* PaintBox() const { return pvPaintBox; }

  std::function<void(TPreviewDlg&)> OnPaint;
  std::function<void(TPreviewDlg&)> OnBeschriftungChange;
  std::function<void(TPreviewDlg&)> OnZoomChange;
  QPoint PreviewOffset;
  TprTextDlg* TextDlg;

  QFrame* pvPanel;
  QWidget* Paper;
  QWidget* pvPaintBox;
  QPushButton* BitBtn1;  // printer setup
  QGroupBox* GroupBox1;
  QScrollBar* ZoomScroller;
  QToolButton* TextBtn;
  QCheckBox* CB_SW;
  QCheckBox* CB_Mitte;
  QCheckBox* cb_Hintergrund;
  QPushButton* CancelBtn;
  QPushButton* BitBtn2;  // OK: keep the settings
  QPushButton* OK;       // print

  // Raises OnPaint (repaints the paint box).
  void RaisePaint();
  // The user moved the picture or chose a printer or page in the setup. With the check boxes,
  // the size bar and the texts compared with what the owner stored, this tells an OK that
  // changed nothing, after which the owner keeps what it stored: the preview's paints set
  // the offsets for this screen's sheet, which are no change of the user's.
  bool Touched() const { return touched_; }
  // The texts in the current language (a change of language applies at once).
  void Localize();

 protected:
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void ShowPrinterName();
  Canvas* paintCanvas_ = nullptr;
  bool dragging_ = false;
  bool touched_ = false;
  QPoint last_;
};
