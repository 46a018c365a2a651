/*
 * Runs the print preview and holds the one printer that the process's print dialogs share. An
 * owner selects a printer, fills the dialog and executes it; the dialog shapes a white sheet after
 * the printer's page, and each repaint hands a canvas to the owner's OnPaint. Setup, zoom, check
 * boxes and dragging change the shared printer or the dialog's public fields and then ask for a
 * repaint. The dialog closes with a result code, and printing is left to the owner, who starts it
 * through BeginPrint. File targets pass a guard first, and a failed begin replaces the shared
 * printer.
 */
#include "panel/dialogs/PreviewDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "core/Shipped.h"
#include "core/Translator.h"
#include "platform/Files.h"
#include "platform/Ansi.h"
#include "platform/DeviceNotes.h"
#include "platform/UiServices.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtStrings.h"
#include "platform/qt/QtUiServices.h"
#include "panel/KeptText.h"

namespace {

// LanguageIndex is read at each call, so calling Localize again picks up a new language; 1 gives
// English, 2 French and any other value German.
QString L(const char* de, const char* en, const char* fr) {
  return QString::fromUtf8(LanguageIndex == 1 ? en : LanguageIndex == 2 ? fr : de);
}

// The slot itself is handed out, not the printer, because RenewSystemPrinter has to empty and
// refill it. It stays null until SystemPrinter is first called.
std::unique_ptr<QPrinter>& PrinterSlot() {
  static std::unique_ptr<QPrinter> p;
  return p;
}

// The index SelectPrinter last applied, or -1 for the default printer. SelectedPrinterIndex falls
// back on it when the printer's name is not in the system's list.
int g_printerIndex = -1;

}  // namespace

// Creates the printer on first use. The reference holds until RenewSystemPrinter replaces the
// object, so callers fetch it anew rather than store it.
QPrinter& SystemPrinter() {
  auto& p = PrinterSlot();
  if (!p) {
    p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // With no printer installed, PDF is the only output left; the file name is still empty then
    // and has to be chosen before printing.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) p->setOutputFormat(QPrinter::PdfFormat);
  }
  return *p;
}

namespace {
// A printer whose begin failed counts as active to Qt ever after and takes no new file or
// setting; the process's printer is replaced by one with the same choice and no file.
void RenewSystemPrinter() {
  auto& slot = PrinterSlot();
  // Name and orientation are copied out before the reset below destroys the printer they come
  // from.
  const QString name = slot ? slot->printerName() : QString();
  const QPageLayout::Orientation orientation = slot ? slot->pageLayout().orientation() : QPageLayout::Portrait;
  // The slot must be empty here, since SystemPrinter creates a printer only when it finds none.
  slot.reset();
  QPrinter& p = SystemPrinter();
  // The printer may have been removed in the meantime, so the old name is applied only if it is
  // still listed; otherwise the new printer keeps its initial choice.
  if (!name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(name)) p.setPrinterName(name);
  p.setPageOrientation(orientation);
}
}  // namespace

int PrinterCount() { return static_cast<int>(QPrinterInfo::availablePrinterNames().size()); }

// Applies a choice to the shared printer. With two printers, index 1 selects the second, while -1
// or 2 falls to the default printer and records -1.
void SelectPrinter(int index, int orientation) {
  QPrinter& p = SystemPrinter();
  const QStringList names = QPrinterInfo::availablePrinterNames();
  if (index >= 0 && index < names.size()) {
    p.setPrinterName(names[index]);
    g_printerIndex = index;
  } else {
    // Qt turns a printer given an empty name into a PDF printer, so the default name is asked for
    // only when the system has printers.
    if (!names.isEmpty()) p.setPrinterName(QPrinterInfo::defaultPrinterName());
    g_printerIndex = -1;
  }
  // Only 1 means landscape; any other stored value gives portrait.
  p.setPageOrientation(orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// Finds the index by name in a freshly read list. After SelectPrinter(-1, ...) with the default
// printer in third place the answer is therefore 2, not -1.
int SelectedPrinterIndex() {
  const QStringList names = QPrinterInfo::availablePrinterNames();
  int i = static_cast<int>(names.indexOf(SystemPrinter().printerName()));
  // A name that is not listed, as with a PDF printer, leaves the index last applied as the answer.
  return i >= 0 ? i : g_printerIndex;
}

int SelectedOrientation() { return SystemPrinter().pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0; }

TPreviewPrinter::TPreviewPrinter(int storedIndex, int storedOrientation) {
  // A stored index of 5 on a machine with two printers becomes -1 and so selects the default
  // printer.
  SelectPrinter(storedIndex < PrinterCount() ? storedIndex : -1, storedOrientation);
  // Read back after the selection, not copied from the arguments: TakeInto must compare with what
  // was really selected, or a replaced printer would look like a choice of the user's.
  index_ = SelectedPrinterIndex();
  orientation_ = SelectedOrientation();
}

// Each value is written only if it differs from the one read at construction. If a stored 5 fell
// back to printer 0, the 5 survives an untouched preview, and choosing printer 1 stores 1.
void TPreviewPrinter::TakeInto(int& storedIndex, int& storedOrientation) const {
  if (const int now = SelectedPrinterIndex(); now != index_) storedIndex = now;
  if (const int now = SelectedOrientation(); now != orientation_) storedOrientation = now;
}

std::function<int(QPrinter&)> PrintDialogRunner;

namespace {

// Without a file name the printer goes back to the system's printer, or, with none, stays one
// that writes PDF files (which then has to be given a file before it prints).
void ForgetOutputFile(QPrinter& p) {
  p.setOutputFileName(QString());
  if (QPrinterInfo::availablePrinterNames().isEmpty()) p.setOutputFormat(QPrinter::PdfFormat);
}

// What Qt's print dialog changes on the printer as soon as it is made (it selects a system
// printer), put back after a cancel.
struct PrinterChoice {
  // Copies, not references, because the print dialog changes the printer itself while these values
  // wait for Restore.
  QPrinter::OutputFormat format;
  QString name, file;
  explicit PrinterChoice(const QPrinter& p) : format(p.outputFormat()), name(p.printerName()), file(p.outputFileName()) {}
  void Restore(QPrinter& p) const {
    // An empty file name makes Qt's printer a native one: the format comes after it.
    p.setOutputFileName(file);
    p.setOutputFormat(format);
    // The name comes last and only for a native printer: naming a valid printer makes Qt switch to
    // native output, which would undo a restored PDF format.
    if (format == QPrinter::NativeFormat && !name.isEmpty()) p.setPrinterName(name);
  }
};

// Caption and pattern are separated by a bar. The table is built once, but the language is chosen
// at each call.
std::string PdfFilter() {
  static const std::string text[3] = {"PDF-Datei|*.pdf", "PDF file|*.pdf", "Fichier PDF|*.pdf"};
  return ByLanguage(text);
}

}  // namespace

QString PdfFileCaption() { return L("PDF-&Datei...", "PDF &file...", "&Fichier PDF..."); }

// A printer without a file name passes at once, even a PDF printer that still lacks its file;
// BeginPrint catches that case.
bool MayPrintTo(QPrinter& printer) {
  const std::string file = FromPathQ(printer.outputFileName());
  if (file.empty() || MayWriteTarget(file, Translate("Drucken"))) return true;
  ForgetOutputFile(printer);
  return false;
}

// Builds a printer of its own, so printing to a file leaves the shared printer's selection and
// orientation alone.
std::unique_ptr<QPrinter> FilePrinter(const std::string& file, int orientation) {
  auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
  // Set explicitly so that a file name without the pdf suffix is written as PDF too.
  p->setOutputFormat(QPrinter::PdfFormat);
  p->setOutputFileName(PathQ(file));
  p->setPageOrientation(orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
  // The check comes before the caller gets the printer, so a refused file yields a null pointer
  // and the caller has to test for it.
  if (!MayPrintTo(*p)) return nullptr;
  return p;
}

// Works on the dialog setup alone until a path is returned; only then are format and file name
// written to the printer.
bool ChoosePrintFile(QPrinter& printer) {
  const std::string now = FromPathQ(printer.outputFileName());
  // The file chosen before, where it is the user's; else one named after the document in the
  // user's folder (AskSaveFile never starts in the program's folder).
  const bool own = !now.empty() && printer.outputFormat() == QPrinter::PdfFormat && ShippedTargetRefusal(now).empty();
  ui::FileDialogSetup s;
  static const std::string title[3] = {"Drucken", "Print", "Imprimer"};
  s.Title = ByLanguage(title);
  s.Filter = PdfFilter();
  s.DefaultExt = "pdf";
  s.OverwritePrompt = true;
  // A reused file is split into folder and name. Otherwise the folder is left empty and the name
  // comes from the document: one called "report" is offered as "report.pdf".
  s.InitialDir = own ? files::FolderPart(now) : std::string();
  s.FileName = own ? files::FileNamePart(now)
                   : FromPathQ(printer.docName().isEmpty() ? QStringLiteral("Kelvanto") : printer.docName()) + ".pdf";
  const auto path = AskSaveFile(s);
  // Nothing has been set on the printer yet, which is what lets a cancel leave it unchanged.
  if (!path) return false;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(PathQ(*path));
  return true;
}

bool RunPrintDialog(QPrinter& printer, QWidget* parent) {
  if (PrinterCount() == 0) return ChoosePrintFile(printer);
  // Has to be taken before the QPrintDialog is constructed, because construction alone can already
  // change the printer.
  const PrinterChoice before(printer);
  int result = QDialog::Rejected;
  if (PrintDialogRunner) {
    result = PrintDialogRunner(printer);
  } else {
    // Qt's dialog opens a file it is given to see whether it can be written, and removes what
    // it made: through a link, the file lands where the link points and the link is gone, all
    // before the guard could look. It chooses printers only; a file comes from the guarded save
    // dialog behind its own button.
    QPrintDialog d(&printer, parent);
    d.setOption(QAbstractPrintDialog::PrintToFile, false);
    // The extra button goes into the dialog's own button box; if there is no such direct child,
    // the dialog runs without it.
    if (auto* box = d.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly)) {
      QPushButton* file = box->addButton(PdfFileCaption(), QDialogButtonBox::ActionRole);
      file->setObjectName("PdfFileBtn");
      // Ends exec with 2, which differs from Rejected (0) and Accepted (1), so the code below can
      // tell the three outcomes apart.
      QObject::connect(file, &QPushButton::clicked, &d, [&d] { d.done(kPrintDialogFile); });
    }
    result = d.exec();
  }
  // An accepted choice is kept, but the printer may still carry a file name, so the guard has the
  // last word.
  if (result == QDialog::Accepted) return MayPrintTo(printer);
  // Runs for a cancel and for the PDF button alike, so ChoosePrintFile sees the file that was set
  // before the dialog opened and can offer it again.
  before.Restore(printer);
  return result == kPrintDialogFile && ChoosePrintFile(printer);
}

bool BeginPrint(QPainter& painter, QPrinter& printer) {
  // Worked out before begin is tried, because a PDF printer without a file gets its own message
  // and does not need to be replaced.
  const bool nowhere = printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty();
  if (!nowhere && painter.begin(&printer)) return true;
  // The addresses are compared because only the shared printer is renewed; one from FilePrinter
  // belongs to its caller. After this call the printer parameter may refer to a destroyed object,
  // so nothing below uses it.
  if (!nowhere && &printer == PrinterSlot().get()) RenewSystemPrinter();
  if (nowhere)
    ShowNowhereToPrint();
  else
    ShowPrintFailed();
  return false;
}

namespace {
void SayPrintFailed(const std::string& text) {
  // A panel or instrument a component prints during a run says so in the run's notes.
  if (!devnotes::Add(Translate("Drucken"), text))
    ui::Ui().MessageBox(Translate("Drucken"), text, ui::Buttons::OK, ui::Icon::Error);
}
}  // namespace

void ShowPrintFailed() {
  static const std::string text[3] = {
      "Drucken fehlgeschlagen: der Drucker oder die Datei ließ sich nicht öffnen."_a,
      "Printing failed: the printer or the file could not be opened.",
      "L'impression a échoué : impossible d'ouvrir l'imprimante ou le fichier."_a};
  SayPrintFailed(ByLanguage(text));
}

void ShowNowhereToPrint() {
  static const std::string text[3] = {
      "Drucken fehlgeschlagen: es ist kein Drucker eingerichtet und keine Datei gewählt.\r"
      "Eine PDF-Datei wählen Sie in der Druckvorschau unter \"Setup...\"."_a,
      "Printing failed: no printer is set up and no file was chosen.\r"
      "Choose a PDF file in the print preview under \"Setup...\".",
      "L'impression a échoué : aucune imprimante n'est installée et aucun fichier n'a été choisi.\r"
      "Choisissez un fichier PDF dans la vue préliminaire sous \"Setup...\"."_a};
  SayPrintFailed(ByLanguage(text));
}

// ---- TprTextDlg ----------------------------------------------------------------------------

TprTextDlg::TprTextDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("TprTextDlg");
  auto* l = new QVBoxLayout(this);
  headlineLabel_ = new QLabel(this);
  l->addWidget(headlineLabel_);
  HeadlineEdit = new QLineEdit(this);
  HeadlineEdit->setObjectName("HeadlineEdit");
  // Limits typed and pasted headlines to 40 characters.
  HeadlineEdit->setMaxLength(40);
  l->addWidget(HeadlineEdit);
  commentLabel_ = new QLabel(this);
  l->addWidget(commentLabel_);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  l->addWidget(Memo1);
  KeepLettersOf(HeadlineEdit, std::string());
  KeepLettersOf(Memo1, std::string());
  OKBtn = new QPushButton(this);
  OKBtn->setObjectName("OKBtn");
  l->addWidget(OKBtn);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  // Comes last, since Localize writes to both labels and the button, which must exist by then.
  Localize();
}

void TprTextDlg::Localize() {
  setWindowTitle(L("Ausdruck beschriften...", "Inscription for printout", "Inscription pour sortie imprimante"));
  headlineLabel_->setText(L("Überschrift", "Headline", "En-tête"));
  commentLabel_->setText(L("Kommentar", "Comment", "Commentaire"));
  OKBtn->setText(L("Beschriftung fertigstellen", "&Finished", "&Terminer"));
}

// The base class handles the event first; a language change then rewrites the captions even while
// the dialog is open.
void TprTextDlg::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  if (e->type() == QEvent::LanguageChange) Localize();
}

// ---- TPreviewDlg ---------------------------------------------------------------------------

namespace {

// The sheet's picture: the owner paints it through the dialog's canvas.
class PreviewPaintBox : public QWidget {
 public:
  PreviewPaintBox(QWidget* parent, std::function<void(QPainter&)> paint) : QWidget(parent), paint_(std::move(paint)) {}

 protected:
  // The painter lives only for this event, so the callback must not keep a reference to it.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paint_(p);
  }

 private:
  std::function<void(QPainter&)> paint_;
};

}  // namespace

TPreviewDlg::TPreviewDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("TPreviewDlg");
  setMinimumSize(300, 300);
  setWindowState(Qt::WindowMaximized);
  // Created once as a child and reused, so the owner can fill in headline and comments before the
  // preview runs.
  TextDlg = new TprTextDlg(this);

  auto* row = new QHBoxLayout(this);
  pvPanel = new QFrame(this);
  pvPanel->setObjectName("pvPanel");
  pvPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pvPanel->setStyleSheet("QFrame#pvPanel { background: #808080; }");
  row->addWidget(pvPanel, 1);
  // Paper lies in no layout, because its proportions follow the printer's page; LayoutSheet places
  // it by hand.
  Paper = new QWidget(pvPanel);
  Paper->setObjectName("Paper");
  Paper->setAutoFillBackground(true);
  QPalette pal = Paper->palette();
  pal.setColor(QPalette::Window, Qt::white);
  Paper->setPalette(pal);
  // The canvas is a local of this callback. The pointer is set just around OnPaint and cleared
  // afterwards, so PaintCanvas never returns a canvas whose painter is gone.
  pvPaintBox = new PreviewPaintBox(Paper, [this](QPainter& p) {
    QtCanvas c(&p);
    paintCanvas_ = &c;
    if (OnPaint) OnPaint(*this);
    paintCanvas_ = nullptr;
  });
  pvPaintBox->setObjectName("pvPaintBox");
  pvPaintBox->setCursor(Qt::SizeAllCursor);
  // Dragging is handled in the dialog's eventFilter, which lets the paint box stay a plain widget
  // that knows only how to paint.
  pvPaintBox->installEventFilter(this);

  auto* col = new QVBoxLayout();
  auto* column = new QWidget(this);
  column->setFixedWidth(97 + 20);
  column->setLayout(col);
  row->addWidget(column);
  BitBtn1 = new QPushButton("&Setup...", column);
  BitBtn1->setObjectName("BitBtn1");
  col->addWidget(BitBtn1);
  GroupBox1 = new QGroupBox(column);
  GroupBox1->setObjectName("GroupBox1");
  auto* g = new QVBoxLayout(GroupBox1);
  g->addWidget(new QLabel("Max", GroupBox1), 0, Qt::AlignHCenter);
  ZoomScroller = new QScrollBar(Qt::Vertical, GroupBox1);
  ZoomScroller->setObjectName("ZoomScroller");
  // A vertical scroll bar has its minimum at the top, so 0 lies at the "Max" label and 200 at
  // "Min": a larger value stands for a smaller picture.
  ZoomScroller->setRange(0, 200);
  ZoomScroller->setMinimumHeight(120);
  g->addWidget(ZoomScroller, 1, Qt::AlignHCenter);
  g->addWidget(new QLabel("Min", GroupBox1), 0, Qt::AlignHCenter);
  col->addWidget(GroupBox1, 1);
  TextBtn = new QToolButton(column);
  TextBtn->setObjectName("TextBtn");
  col->addWidget(TextBtn);
  CB_SW = new QCheckBox(column);
  CB_SW->setObjectName("CB_SW");
  col->addWidget(CB_SW);
  CB_Mitte = new QCheckBox(column);
  CB_Mitte->setObjectName("CB_Mitte");
  CB_Mitte->setChecked(true);
  col->addWidget(CB_Mitte);
  cb_Hintergrund = new QCheckBox(column);
  cb_Hintergrund->setObjectName("cb_Hintergrund");
  cb_Hintergrund->setChecked(true);
  col->addWidget(cb_Hintergrund);
  col->addSpacing(12);
  CancelBtn = new QPushButton(column);
  CancelBtn->setObjectName("CancelBtn");
  col->addWidget(CancelBtn);
  BitBtn2 = new QPushButton("&OK", column);
  BitBtn2->setObjectName("BitBtn2");
  col->addWidget(BitBtn2);
  OK = new QPushButton(column);
  OK->setObjectName("OK");
  OK->setStyleSheet("color: maroon;");
  col->addWidget(OK);

  // The three closing buttons differ only in their result code, by which the owner decides whether
  // to discard, store, or store and print.
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(kCancel); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { done(kOK); });
  connect(OK, &QPushButton::clicked, this, [this] {
    // Without a system printer the print goes to a PDF file: one not chosen yet is asked for
    // now, and a cancelled choice leaves the preview open.
    QPrinter& p = SystemPrinter();
    if (p.outputFormat() == QPrinter::PdfFormat && p.outputFileName().isEmpty()) {
      if (!ChoosePrintFile(p)) return;
      ShowPrinterName();
    }
    done(kPrint);
  });
  connect(BitBtn1, &QPushButton::clicked, this, [this] {
    // Only a successful choice counts as a change by the user. Title and sheet are refreshed in
    // either case, because a refused target also alters the printer by clearing its file name.
    if (RunPrintDialog(SystemPrinter(), this)) touched_ = true;
    ShowPrinterName();
    LayoutSheet();
  });
  connect(TextBtn, &QToolButton::clicked, this, [this] {
    // Only the finishing button accepts the text dialog; if it is left in another way, the owner
    // is not told and nothing is repainted.
    if (TextDlg->exec() != QDialog::Accepted) return;
    if (OnBeschriftungChange) OnBeschriftungChange(*this);
    RaisePaint();
  });
  // The signal also fires when code sets a new value, so an owner that moves the bar before exec
  // has its zoom handler called then.
  connect(ZoomScroller, &QScrollBar::valueChanged, this, [this] {
    if (OnZoomChange) OnZoomChange(*this);
    RaisePaint();
  });
  // The toggled signal reports changes made by code too, so unchecking CB_Mitte at the start of a
  // drag also asks for a repaint.
  for (QCheckBox* b : {CB_SW, CB_Mitte, cb_Hintergrund}) connect(b, &QCheckBox::toggled, this, [this] { RaisePaint(); });
  Localize();
}

void TPreviewDlg::Localize() {
  // Shown, the title names the printer.
  if (!isVisible()) setWindowTitle(L("Schreiber-Druckvorschau", "Preview", "Vue préliminaire"));
  GroupBox1->setTitle(L("Größe", "Size", "Dimensions"));
  TextBtn->setText(L("&Beschriftung...", "&Inscription...", "&Inscription..."));
  // A doubled ampersand shows as one character, while a single one marks the shortcut letter.
  CB_SW->setText(L("s/w-&Druck", "&Black&&White", "&Noir&&Blanc"));
  CB_Mitte->setText(L("Seitenmitte", "&Center", "&Centrer"));
  cb_Hintergrund->setText("&" + ToQ(Translate("Hintergrund")));
  CancelBtn->setText(L("&Abbrechen", "&Cancel", "&Annuler"));
  OK->setText(L("Drucken", "&Print", "&Imprimer"));
}

void TPreviewDlg::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  if (e->type() == QEvent::LanguageChange) Localize();
}

TPreviewDlg::~TPreviewDlg() = default;

// Fits the page's proportions into the panel with a gap of 5 and centres the sheet. A 210 x 297
// page in an 800 x 600 panel gets height 590, width 417, left 191 and top 5.
QRect TPreviewDlg::SheetRect(QSize panel, QSize page) {
  // Raising the sides to at least 1 keeps the divisions below defined for an empty page size.
  const int pw = std::max(1, page.width()), ph = std::max(1, page.height());
  QRect r;
  // Derives the width from the height already in r, so setHeight has to run first.
  auto fitHeight = [&] {
    r.setTop(5);
    r.setWidth(static_cast<int>(static_cast<double>(pw) / ph * r.height()));
    r.moveLeft((panel.width() - r.width()) / 2);
  };
  auto fitWidth = [&] {
    r.setLeft(5);
    r.setWidth(panel.width() - 10);
    r.setHeight(static_cast<int>(static_cast<double>(ph) / pw * r.width()));
    r.moveTop((panel.height() - r.height()) / 2);
  };
  // The top is set before the height because QRect::setTop keeps the bottom edge and thereby
  // changes the height.
  auto setHeight = [&](int h) {
    r.setTop(5);
    r.setHeight(h);
  };
  if (pw < ph) {
    setHeight(panel.height() - 10);
    fitHeight();
    // If the height leads to a sheet wider than the panel, the width decides instead: the same
    // page in a 300 x 600 panel becomes 290 x 410 with its top at 95.
    if (panel.width() < r.width()) fitWidth();
  } else {
    // Square and landscape pages start from the width: 297 x 210 in an 800 x 400 panel first gives
    // a height of 558, which is too tall, so the sheet is refitted to 551 x 390.
    fitWidth();
    if (panel.height() < r.height()) {
      setHeight(panel.height() - 10);
      fitHeight();
    }
  }
  return r;
}

void TPreviewDlg::LayoutSheet() {
  QPrinter& p = SystemPrinter();
  // The full page, margins included, is taken in pixels, but SheetRect uses only its proportions,
  // so the resolution hardly matters to the result.
  const QRect page = p.pageLayout().fullRectPixels(p.resolution());
  Paper->setGeometry(SheetRect(pvPanel->size(), page.size()));
  // Paper's rect starts at 0, 0, which is what a child needs to cover it. A changed size reaches
  // eventFilter as a resize event and causes a repaint.
  pvPaintBox->setGeometry(Paper->rect());
}

void TPreviewDlg::ShowPrinterName() {
  const QPrinter& p = SystemPrinter();
  QString name = p.printerName();
  // A PDF printer names the file it writes.
  if (p.outputFormat() == QPrinter::PdfFormat)
    name = p.outputFileName().isEmpty() ? QStringLiteral("PDF") : "PDF: " + p.outputFileName();
  else if (name.isEmpty())
    name = "PDF";
  setWindowTitle(name);
}

// update only schedules the paint, so OnPaint runs later from the event loop and several requests
// in a row may merge into one.
void TPreviewDlg::RaisePaint() { pvPaintBox->update(); }

void TPreviewDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A window manager minimises a dialog with the window it belongs to, and with no task bar
  // nothing brought the two back. The preview goes alone, stays minimised, and a click in the
  // main window it blocks brings it back.
  if (parentWidget()) KeepModalInFrontOfOwner(*this);
  // Title and sheet are set on showing, because the owner selects its stored printer after the
  // dialog is constructed.
  ShowPrinterName();
  LayoutSheet();
  RaisePaint();
}

void TPreviewDlg::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  LayoutSheet();
}

bool TPreviewDlg::eventFilter(QObject* o, QEvent* e) {
  if (o == pvPaintBox) {
    if (e->type() == QEvent::MouseButtonPress) {
      // A dragged picture can't stay centred, so a press on the sheet switches centring off before
      // any movement.
      CB_Mitte->setChecked(false);
      dragging_ = true;
      last_ = static_cast<QMouseEvent*>(e)->position().toPoint();
    } else if (e->type() == QEvent::MouseMove && dragging_) {
      QPoint pt = static_cast<QMouseEvent*>(e)->position().toPoint();
      // A move event at the same point leaves touched_ alone, so a click without movement does not
      // count as moving the picture.
      if (pt != last_) touched_ = true;
      // Adds only the step since the last event: from (100, 80) to (104, 77) the offset changes by
      // (4, -3). last_ must then follow, or the same distance would be added again.
      PreviewOffset += pt - last_;
      last_ = pt;
      RaisePaint();
    } else if (e->type() == QEvent::MouseButtonRelease) {
      dragging_ = false;
    } else if (e->type() == QEvent::Resize) {
      RaisePaint();
    }
  }
  // The events are watched, not consumed: the base class decides, and the paint box still receives
  // its resize and mouse events.
  return QDialog::eventFilter(o, e);
}

std::string TprTextDlg::Headline() const { return KeptTextOf(HeadlineEdit); }

// An empty memo gives one empty line, and blank lines between others are kept.
std::vector<std::string> TprTextDlg::CommentLines() const {
  std::vector<std::string> lines;
  // A line for which KeptQ gives no value becomes an empty string instead of being dropped, so the
  // following lines keep their positions.
  for (const QString& l : Memo1->toPlainText().split('\n')) lines.push_back(KeptQ(l).value_or(std::string()));
  return lines;
}
