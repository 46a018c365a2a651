/*
 * Builds a window around a plain text memo and moves text in and out of it. The text comes line by
 * line from the program or whole from a file; saving and printing both read it back through
 * Lines(), so edits made by hand are included. Two flags decide whose text it is: generated_, and
 * the document's own modified flag. Only a text that is generated and unmodified is built again
 * when the language changes, so whoever fills the memo calls MarkGenerated() last. Rebuilding
 * itself is left to the Aktualisieren callback, which may be unset.
 */
#include "app/SList.h"

#include <QEvent>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QStyle>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Publics.h"
#include "core/Shipped.h"
#include "core/Translator.h"
#include "panel/dialogs/PreviewDlg.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/UiServices.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtStrings.h"
#include "panel/KeptText.h"

namespace {
// 1 is English, 2 French; any other index falls back to German. The literals are UTF-8.
QString ByLanguage(const char* de, const char* en, const char* fr) {
  return QString::fromUtf8(LanguageIndex == 1 ? en : LanguageIndex == 2 ? fr : de);
}
// The same choice as ANSI bytes, for texts that travel as std::string: memo lines and message
// boxes.
std::string AnsiByLanguage(const char* de, const char* en, const char* fr) {
  return Utf8ToAnsi(LanguageIndex == 1 ? en : LanguageIndex == 2 ? fr : de);
}
ui::FileDialogSetup TextDialog() {
  ui::FileDialogSetup s;
  s.Filter = "Text (*.txt) |*.TXT";
  s.DefaultExt = "txt";
  return s;
}
}  // namespace

TSList::TSList(QWidget* parent) : QDialog(parent) {
  setObjectName("SList");
  // A window of its own, not a dialog of the main window: a window manager minimises a dialog
  // together with the window it belongs to and all that window's other dialogs (the panel).
  setWindowFlags(Qt::Window);
  setSizeGripEnabled(true);
  setModal(false);
  resize(520, 480);

  auto* top = new QVBoxLayout(this);
  auto* bar = new QWidget(this);
  bar->setObjectName("Panel1");
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(2, 2, 2, 2);
  // Each call appends to the row, so the order of the calls is the order on screen from left to
  // right.
  auto button = [&](const char* name, const QString& hint, QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setIcon(style()->standardIcon(icon));
    row->addWidget(b);
    return b;
  };
  SB_Print = button("SB_Print", QString(), QStyle::SP_FileDialogDetailedView);
  SB_Load = button("SB_Load", QString(), QStyle::SP_DialogOpenButton);
  SB_Save = button("SB_Save", QString(), QStyle::SP_DialogSaveButton);
  CB_Makros = new QCheckBox(bar);
  CB_Makros->setObjectName("CB_Makros");
  CB_Gruppen = new QCheckBox(bar);
  CB_Gruppen->setObjectName("CB_Gruppen");
  row->addWidget(CB_Makros);
  row->addWidget(CB_Gruppen);
  row->addStretch(1);
  top->addWidget(bar);

  Memo = new QPlainTextEdit(this);
  KeepLettersOf(Memo, std::string());
  Memo->setObjectName("Memo");
  QFont f(QtFontFamily("Courier New"));
  f.setPixelSize(13);
  Memo->setFont(f);
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  top->addWidget(Memo, 1);
  // generated_ is still false here, so a change of language leaves these opening lines alone.
  SetLines({AnsiByLanguage("Stückliste", "Stückliste", "Stückliste"), "", ""});

  // Needs all buttons and check boxes to exist, as it writes to them without a null check.
  Localize();
  connect(SB_Print, &QToolButton::clicked, this, [this] { SB_PrintClick(); });
  connect(SB_Load, &QToolButton::clicked, this, [this] { SB_LoadClick(); });
  connect(SB_Save, &QToolButton::clicked, this, [this] { SB_SaveClick(); });
  // clicked, unlike toggled, is silent when code sets the box, so restoring an option does not
  // start a rebuild.
  connect(CB_Makros, &QCheckBox::clicked, this, [this] { OptionsClicked(); });
  connect(CB_Gruppen, &QCheckBox::clicked, this, [this] { OptionsClicked(); });
}

void TSList::Localize() {
  setWindowTitle(ByLanguage("Stückliste", "Components list", "Liste de composants"));
  SB_Print->setToolTip(ByLanguage("Drucken", "Print", "Imprimer"));
  SB_Load->setToolTip(ByLanguage("Öffnen", "Open", "Ouvrir"));
  SB_Save->setToolTip(ByLanguage("Speichern", "Save", "Sauvegarder"));
  CB_Makros->setText(ByLanguage("Makros aufschlüsseln", "&Detailed macros", "&Macros détaillées"));
  CB_Gruppen->setText(ByLanguage("Gruppenüberschriften", "&Group headlines", "&En-têtes groupes"));
}

// LanguageIndex must already hold the new language when the event arrives. Other kinds of event
// leave before any member is touched, which matters because Qt can send some while the constructor
// is still running.
void TSList::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  if (e->type() != QEvent::LanguageChange) return;
  Localize();
  // A text the user loaded or changed is the user's and stays as it is.
  if (generated_ && isVisible() && !Memo->document()->isModified() && Aktualisieren) Aktualisieren(*this);
}

// To be called after the last line is in: a later change to the memo sets the modified flag again
// and so stops the rebuild on a change of language.
void TSList::MarkGenerated() {
  generated_ = true;
  Memo->document()->setModified(false);
}

// A click asks for the list whatever the memo holds; the checks for a user's text apply to a
// change of language only.
void TSList::OptionsClicked() {
  if (Aktualisieren) Aktualisieren(*this);
}

bool TSList::Makros() const { return CB_Makros->isChecked(); }
bool TSList::Gruppen() const { return CB_Gruppen->isChecked(); }

// -1 lets Qt choose the time from the text's length; 1 ms makes the hint vanish at once. The texts
// stay set, so Localize() need not know the state.
void TSList::SetHintsOn(bool on) {
  for (QToolButton* b : {SB_Print, SB_Load, SB_Save}) b->setToolTipDuration(on ? -1 : 1);
}

// A document has at least one block, so an empty memo gives one empty line, not none. A block for
// which KeptQ has no value still counts as an empty line.
std::vector<std::string> TSList::Lines() const {
  std::vector<std::string> out;
  for (QTextBlock b = Memo->document()->begin(); b.isValid(); b = b.next()) out.push_back(KeptQ(b.text()).value_or(std::string()));
  return out;
}

// setPlainText also drops the undo history and the modified flag; generated_ is left to the
// caller.
void TSList::SetLines(const std::vector<std::string>& lines) {
  QStringList l;
  for (const std::string& s : lines) l << ToQ(s);
  Memo->setPlainText(l.join('\n'));
}

void TSList::Clear() { Memo->clear(); }

void TSList::AddLine(const std::string& line) { Memo->appendPlainText(ToQ(line)); }

void TSList::ScrollToTop() { Memo->moveCursor(QTextCursor::Start); }

bool TSList::SaveToFile(const std::string& path) {
  std::string text;
  // The last line gets its line end too: "A", "B" becomes "A\r\nB\r\n", which LoadFromFile reads
  // back as the same two lines.
  for (const std::string& l : Lines()) text += l + "\r\n";
  if (!files::WriteAllAtomic(path, text)) {
    ui::Ui().MessageBox("Kelvanto", CannotWriteFileMessage(path), ui::Buttons::OK, ui::Icon::Error);
    return false;
  }
  return true;
}

// When reading fails, the memo and generated_ stay as they were.
bool TSList::LoadFromFile(const std::string& path) {
  auto bytes = files::ReadAll(path);
  if (!bytes) {
    ui::Ui().MessageBox("Kelvanto", AnsiByLanguage("Die Datei \"", "Cannot open file \"", "Impossible d'ouvrir le fichier \"") + path +
                                        AnsiByLanguage("\" kann nicht geöffnet werden.", "\".", "\"."),
                        ui::Buttons::OK, ui::Icon::Error);
    return false;
  }
  std::vector<std::string> lines;
  std::string cur;
  for (std::size_t i = 0; i < bytes->size(); ++i) {
    char c = static_cast<char>((*bytes)[i]);
    if (c == '\r' || c == '\n') {
      lines.push_back(cur);
      cur.clear();
      // CR LF is one line end: without this step "A\r\nB" would load with an empty line between A
      // and B. A lone CR or LF also ends a line.
      if (c == '\r' && i + 1 < bytes->size() && (*bytes)[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
  }
  // Keeps a last line without a line end; a file that does end in one gains no extra empty line.
  if (!cur.empty()) lines.push_back(cur);
  SetLines(lines);
  // From here on the text is the user's, and a change of language no longer replaces it.
  generated_ = false;
  return true;
}

bool TSList::PrintTo(QPrinter& printer) {
  QPainter p;
  if (!BeginPrint(p, printer)) return false;
  // A copy, so the memo keeps its size on screen. At 600 dpi the printed size is 600 / 7 = 85
  // dots; the lower bound of 1 is there because Qt refuses a pixel size of 0.
  QFont f = Memo->font();
  // A seventh of an inch, in the printer's dots.
  f.setPixelSize(std::max(1, printer.logicalDpiX() / 7));
  p.setFont(f);
  // Measured for the printer, since screen metrics would give spacing in the wrong dots.
  QFontMetrics fm(f, &printer);
  const int lineHeight = fm.lineSpacing();
  const int tab = fm.horizontalAdvance(' ') * 8;
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  const int pageHeight = page.height();
  int y = 0;
  // The page breaks before a line that would not fit whole: with height 1000 and lines of 300,
  // three fit and the fourth (900 + 300) starts a new page. drawText takes the baseline, hence the
  // ascent.
  auto line = [&](const QString& s) {
    if (y + lineHeight > pageHeight) {
      printer.newPage();
      y = 0;
    }
    if (!s.isEmpty()) p.drawText(tab, y + fm.ascent(), s);
    y += lineHeight;
  };
  for (int i = 0; i < 3; ++i) line(QString());
  for (const std::string& l : Lines()) line(ToQ(l));
  return true;
}

void TSList::SB_PrintClick() {
  QPrinter printer(QPrinter::HighResolution);
  if (!RunPrintDialog(printer, this)) return;
  PrintTo(printer);
}

void TSList::SB_LoadClick() {
  auto path = ui::Ui().OpenFileDialog(TextDialog());
  if (path) LoadFromFile(*path);
}

void TSList::SB_SaveClick() {
  ui::FileDialogSetup s = TextDialog();
  // Set for saving only; loading shares the rest of the setup.
  s.OverwritePrompt = true;
  auto path = AskSaveFile(s);
  if (path) SaveToFile(ui::WithDefaultExt(*path, "txt"));
}
