/*
 * Shows logged measurements in a table view and passes them on as text, RTF, HTML or a file for
 * another program. The element owns a grid, the grid owns the cell rows, and a small model lets
 * Qt's view read them, with grid row 0 served as the header. Logging goes through NewRow, which
 * returns the row index for the caller to fill with SetCell. The exports build on TableLines, so
 * clipboard, files and web page share one text form. SetKanal fixes the column layout of n value
 * columns followed by time and date, and it has to run before headings are set.
 */
#include "panel/instruments/FP_TABELLE.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <algorithm>

#include "core/Props.h"
#include "core/Publics.h"
#include "core/Shipped.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Registry.h"
#include "panel/FP_Stream.h"
#include "panel/web/FP_Web.h"
#include "panel/InputCommon.h"
#include "panel/instruments/InstrumentCommon.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/Locale.h"
#include "platform/UiServices.h"
#include "platform/qt/PickColor.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtStrings.h"

static TFPElementRegistrar<TTabelle> g_regTabelle("TTabelle");

// The array order is German, English, French. TableLines calls this again instead of reading the
// header cell, so the exported heading does not depend on what the grid cell holds.
std::string TableTimeHeader() {
  static const std::string t[3] = {"Zeit", "Time", "Heure"};
  return ByLanguage(t);
}

std::string TableDateHeader() {
  static const std::string t[3] = {"Datum", "Date", "Date"};
  return ByLanguage(t);
}

// ---- model --------------------------------------------------------------------------------------

TGridModel::TGridModel(TMyStringGrid& grid) : QAbstractTableModel(&grid), grid_(grid) {}

// The table is flat, so a valid parent has no children. The header row is left out of the count:
// three grid rows give two view rows.
int TGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : std::max(grid_.RowCount() - 1, 0); }

int TGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.ColCount(); }

// View row 0 is grid row 1, hence the + 1; the grid's own row 0 reaches the view through
// headerData. Roles other than the display text get an empty value, so font and colours come from
// ApplyLook.
QVariant TGridModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return ToQ(grid_.Cell(index.column(), index.row() + 1));
}

QVariant TGridModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
  return ToQ(grid_.Cell(section, 0));
}

// Header cells and data cells need different signals. A data cell beyond the column count is
// stored but has no view index, so nothing is signalled for it.
void TGridModel::CellChanged(int c, int r) {
  if (r == 0) {
    emit headerDataChanged(Qt::Horizontal, c, c);
  } else if (c < grid_.ColCount()) {
    const QModelIndex i = index(r - 1, c);
    emit dataChanged(i, i);
  }
}

// ---- grid ---------------------------------------------------------------------------------------

TMyStringGrid::TMyStringGrid(QWidget* parent) : QTableView(parent) {
  // Widths and rows are filled before setModel, because the view asks the model for its row count
  // as soon as it is attached.
  widths_.fill(64);
  rows_.resize(2);
  model_ = new TGridModel(*this);
  setModel(model_);
  GridFont.SetName("ARIAL");
  GridFont.SetSize(8);
  GridFont.SetColor(clBlack);
  verticalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsClickable(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFrameShape(QFrame::NoFrame);
  setWordWrap(false);
  // Records every width change, including a column dragged by the user, so that ColWidth and with
  // it the stored record and the RTF cell widths follow the screen.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int w) {
    if (c >= 0 && c < kCells) widths_[static_cast<std::size_t>(c)] = w;
  });
  ApplyLook();
}

TMyStringGrid::~TMyStringGrid() = default;

// The model reset makes the header rebuild its sections, so the remembered widths are put back
// afterwards. Cell texts are not touched.
void TMyStringGrid::SetColCount(int n) {
  n = std::clamp(n, 1, kCells);
  if (n == colCount_) return;
  model_->beginResetModel();
  colCount_ = n;
  model_->endResetModel();
  for (int c = 0; c < colCount_; ++c) horizontalHeader()->resizeSection(c, widths_[static_cast<std::size_t>(c)]);
}

// At least two rows remain, the header and one data row. The model must be told the range before
// rows_ changes, in view rows, which are one less than grid rows: growing from 2 to 4 inserts view
// rows 1 to 2, shrinking from 5 to 2 removes view rows 1 to 3.
void TMyStringGrid::SetRowCount(int n) {
  n = std::max(n, 2);
  const int now = RowCount();
  if (n > now) {
    model_->beginInsertRows({}, now - 1, n - 2);
    rows_.resize(static_cast<std::size_t>(n));
    model_->endInsertRows();
  } else if (n < now) {
    model_->beginRemoveRows({}, n - 1, now - 2);
    rows_.resize(static_cast<std::size_t>(n));
    model_->endRemoveRows();
  }
}

// Out-of-range addresses yield a shared empty string, so callers need no check of their own. The
// limit is kCells, not the column count. The reference must not be kept across a change of the
// rows.
const std::string& TMyStringGrid::Cell(int c, int r) const {
  static const std::string empty;
  if (c < 0 || c >= kCells || r < 0 || r >= RowCount()) return empty;
  return rows_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
}

void TMyStringGrid::SetCell(int c, int r, const std::string& text) {
  if (c < 0 || c >= kCells || r < 0 || r >= RowCount()) return;
  std::string& cell = rows_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
  // Equal text returns early, which saves the view a repaint.
  if (cell == text) return;
  cell = text;
  model_->CellChanged(c, r);
}

// Row 0 is refused because it is the header. Unlike SetRowCount this can leave the header alone,
// so callers that need a data row must add one again.
void TMyStringGrid::DeleteRow(int r) {
  if (r < 1 || r >= RowCount()) return;
  model_->beginRemoveRows({}, r - 1, r - 1);
  rows_.erase(rows_.begin() + r);
  model_->endRemoveRows();
}

int TMyStringGrid::ColWidth(int c) const { return c >= 0 && c < kCells ? widths_[static_cast<std::size_t>(c)] : 64; }

void TMyStringGrid::SetColWidth(int c, int w) {
  if (c < 0 || c >= kCells) return;
  widths_[static_cast<std::size_t>(c)] = w;
  if (c < colCount_) horizontalHeader()->resizeSection(c, w);
}

// Counts whole rows: a viewport 150 pixels high with rows of 18 gives 8. The header is outside the
// viewport, and the divisor is kept at 1 or more.
int TMyStringGrid::VisibleRowCount() const {
  return std::max(0, viewport()->height() / std::max(DefaultRowHeight, 1));
}

void TMyStringGrid::SetTopRow(int row) {
  // The view lays its scroll range out later; the new row must be in it now.
  updateGeometries();
  // Grid row 1 is the view's first row: the header row is the view's header.
  if (QScrollBar* s = verticalScrollBar()) s->setValue(std::clamp(row - 1, 0, s->maximum()));
}

// Copies the public look fields into Qt. Changing GridFont, the colours or DefaultRowHeight has no
// visible effect until this runs again.
void TMyStringGrid::ApplyLook() {
  QFont f(QtFontFamily(GridFont.Name()));
  // The font height can be negative, so its absolute value is used; Qt requires a pixel size above
  // zero, hence the lower bound of 1.
  f.setPixelSize(std::max(1, std::abs(GridFont.Height())));
  f.setBold(GridFont.Bold());
  f.setItalic(GridFont.Italic());
  f.setUnderline(GridFont.Style() & fsUnderline);
  f.setStrikeOut(GridFont.Style() & fsStrikeOut);
  setFont(f);
  horizontalHeader()->setFont(f);
  QPalette p = palette();
  p.setColor(QPalette::Base, TColorToQColor(GridColor));
  p.setColor(QPalette::Window, TColorToQColor(GridColor));
  p.setColor(QPalette::Text, TColorToQColor(GridFont.Color()));
  setPalette(p);
  // The header is coloured through a style sheet, separately from the palette that colours the
  // cells.
  const QColor h = TColorToQColor(HeaderColor), t = TColorToQColor(GridFont.Color());
  horizontalHeader()->setStyleSheet(QString("QHeaderView::section { background-color: %1; color: %2; border: 0px; "
                                            "border-right: 1px solid gray; border-bottom: 1px solid gray; padding-left: 2px; }")
                                        .arg(h.name(), t.name()));
  verticalHeader()->setDefaultSectionSize(DefaultRowHeight);
  verticalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setFixedHeight(DefaultRowHeight);
}

// ---- element ------------------------------------------------------------------------------------

TTabelle::TTabelle(QWidget* owner) : TFP_Element(owner) {
  for (TFormat& f : Formats) {
    f.Options = TFormatOptions{TFormatOption::Fixed};
    f.Digits = 4;
    f.Decimals = 2;
  }
  SetBevelOuter(bvLowered);
  SetBevelWidth(2);
  grid_ = new TMyStringGrid(this);
  // Qt delivers mouse events of a table view to its viewport, so the filter sits there and not on
  // the grid itself.
  grid_->viewport()->installEventFilter(this);
  AlignToClient(grid_);
  // Needs grid_ to exist already, since the override below writes to the grid before it calls the
  // base class.
  SetHintergrundFarbe(clWhite);
  static const std::string hints[3] = {"Tabelle", "Table", "Table"};
  Hint = ByLanguage(hints);
  for (int i = 0; i < 10; ++i) {
    THotkey& h = AddHotkey();
    h.OnKeyDown = [this](THotkey& k) { HotkeyAction(k); };
    h.OnKeyUp = [this](THotkey& k) { HotkeyRelease(k); };
  }
  // The position in this list is the action number: 1 to 3 are handled in HotkeyAction, 4 to 6 in
  // HotkeyRelease. Reordering the names means changing both.
  ActionNames = std::make_unique<std::vector<std::string>>(
      std::vector<std::string>{" ---", "= ADD", "= RST", "= CPY", "= XLS", "= DOC", "= TXT"});
  resize(192, 160);
  kanal_ = 1;
  grid_->SetColCount(3);
  grid_->SetCell(1, 0, TableTimeHeader());
  grid_->SetCell(2, 0, TableDateHeader());
  SetKanal(1);
}

// The grid is a Qt child and is deleted later, by the base class destructor. Removing the filter
// here keeps its last events away from a half-destroyed element.
TTabelle::~TTabelle() { grid_->viewport()->removeEventFilter(this); }

// The limit of 64 leaves room for time and date within the grid's 66 columns. The old time and
// date headings are blanked first: going from 1 to 3 value columns empties headings 1 and 2, then
// writes the new ones at 3 and 4. Other headings and the data rows stay as they are.
void TTabelle::SetKanal(int n) {
  n = std::clamp(n, 1, 64);
  grid_->SetCell(kanal_, 0, "");
  grid_->SetCell(kanal_ + 1, 0, "");
  kanal_ = n;
  grid_->SetColCount(n + 2);
  grid_->SetCell(n, 0, TableTimeHeader());
  grid_->SetCell(n + 1, 0, TableDateHeader());
}

// SetRowCount keeps the first data row, so its cells are blanked by hand up to the date column at
// kanal_ + 1. Resetting hasData_ makes NewRow reuse that row.
void TTabelle::ClearTable() {
  grid_->SetRowCount(2);
  for (int c = 0; c <= kanal_ + 1; ++c) grid_->SetCell(c, 1, "");
  hasData_ = false;
}

int TTabelle::NewRow() {
  // With 30000 rows the oldest data row is dropped, then the grid grows back from 29999 to 30000
  // and the returned index is 29999. A cleared table stays at two rows and returns 1; the next
  // call returns 2.
  if (grid_->RowCount() >= kMaxRows) grid_->DeleteRow(1);
  // The first row is taken while the table shows no data; after that every row is a new one,
  // even when the first cell of the first row came out empty.
  if (hasData_) grid_->SetRowCount(grid_->RowCount() + 1);
  hasData_ = true;
  return grid_->RowCount() - 1;
}

std::vector<std::string> TTabelle::TableLines(char sep) const {
  std::vector<std::string> out;
  const int n = kanal_;
  std::string head;
  for (int c = 0; c < n; ++c) head += grid_->Cell(c, 0) + sep;
  head += TableTimeHeader() + sep + TableDateHeader();
  out.push_back(head);
  const std::string dec = Locale().DecimalSeparator();
  for (int r = 1; r < grid_->RowCount(); ++r) {
    std::string line;
    for (int c = 0; c < n; ++c) line += grid_->Cell(c, r) + sep;
    line += grid_->Cell(n, r) + sep;
    // Runs over the value and time cells before the date is appended, so "3.14" becomes "3,14" in
    // a comma locale while a date such as 24.12. keeps its dots. The header line is not converted.
    if (dec != ".") {
      std::string fixed;
      for (char ch : line) ch == '.' ? (void)(fixed += dec) : (void)(fixed += ch);
      line = std::move(fixed);
    }
    line += grid_->Cell(n + 1, r);
    out.push_back(std::move(line));
  }
  return out;
}

namespace {

// The last line gets a line end too.
std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

}  // namespace

void TTabelle::CopyToClipboard() { QApplication::clipboard()->setText(ToQ(JoinCrLf(TableLines('\t')))); }

// Writes the cell text unconverted, whereas ToExcel and ToNotepad turn it into UTF-8 first.
bool TTabelle::WriteTextFile(const std::string& path) const { return files::WriteAllAtomic(path, JoinCrLf(TableLines(';'))); }

// False means either that the dialog was cancelled, which shows nothing, or that writing failed,
// which shows a message.
bool TTabelle::ExportText() {
  // Names on Linux keep their case: a name typed without an extension gets the one text files
  // have here, ".txt".
  static const std::string filters[3] = {"Textdateien (*.txt)|*.txt", "Text files (*.txt)|*.txt", "Fichier texte (*.txt)|*.txt"};
  ui::FileDialogSetup s;
  s.Filter = ByLanguage(filters);
  s.DefaultExt = "txt";
  s.OverwritePrompt = true;
  auto f = AskSaveFile(s);
  if (!f) return false;
  const std::string path = ui::WithDefaultExt(*f, "txt");
  if (WriteTextFile(path)) return true;
  ui::Ui().MessageBox(Hint, CannotWriteFileMessage(path), ui::Buttons::OK, ui::Icon::Error);
  return false;
}

void TTabelle::NoProgramMessage() {
  // The literal is split after \xD6 because the following "ff" are hex digits and would otherwise
  // be read as part of the escape.
  ui::Ui().MessageBox(Hint, Translate("Kein Programm zum \xD6" "ffnen der Tabelle gefunden."), ui::Buttons::OK,
                      ui::Icon::Warning);
}

namespace {

// Changes its argument: the name found by FindDataFile replaces the stored template name, and
// writeToStream saves that later. With no template set, or no such file, the result is empty and
// the hand-over runs without one.
std::vector<std::string> TemplateArgs(std::string& templ) {
  if (templ.empty()) return {};
  templ = FindDataFile(templ);
  if (!files::FileExists(templ)) return {};
  return {templ};
}

std::string BaseName(const TTabelle& t) { return t.ElementName.empty() ? std::string("Tabelle") : t.ElementName; }

}  // namespace

// An empty result from HandOverFile counts as failure and brings up the message; ToWord and
// ToNotepad work the same way.
bool TTabelle::ToExcel() {
  const std::vector<std::string> before = TemplateArgs(ExcelTemplate);
  const std::string text = AnsiToUtf8(JoinCrLf(TableLines(';')));
  if (!HandOverFile(THandOverTarget::Spreadsheet, BaseName(*this), "csv", text, before).empty()) return true;
  NoProgramMessage();
  return false;
}

bool TTabelle::ToWord() {
  const std::vector<std::string> before = TemplateArgs(WordTemplate);
  // The RTF text needs no UTF-8 conversion, as RtfDocument escapes the cell text and font name
  // down to plain ASCII.
  if (!HandOverFile(THandOverTarget::WordProcessor, BaseName(*this), "rtf", RtfDocument(), before).empty()) return true;
  NoProgramMessage();
  return false;
}

bool TTabelle::ToNotepad() {
  const std::string text = AnsiToUtf8(JoinCrLf(TableLines('\t')));
  if (!HandOverFile(THandOverTarget::TextEditor, BaseName(*this), "txt", text).empty()) return true;
  NoProgramMessage();
  return false;
}

std::string TTabelle::RtfDocument() const {
  auto esc = [](const std::string& s) {
    std::string o;
    // The unsigned type matters: a byte such as 0xE4 then gives the hex indexes 14 and 4, written
    // as \'e4, which the reader decodes with the code page 1252 named in the document head. A
    // signed char would index before the table.
    for (unsigned char ch : s) {
      if (ch == '\\' || ch == '{' || ch == '}') {
        o += '\\';
        o += static_cast<char>(ch);
      } else if (ch >= 0x80 || ch < 0x20) {
        static const char* hex = "0123456789abcdef";
        o += "\\'";
        o += hex[ch >> 4];
        o += hex[ch & 15];
      } else {
        o += static_cast<char>(ch);
      }
    }
    return o;
  };
  const int points = std::max(1, grid_->GridFont.Size());
  std::string r = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 " + esc(grid_->GridFont.Name()) + ";}}\r\n";
  // RTF counts font sizes in half points, so 8 points are written as \fs16.
  r += "\\f0\\fs" + std::to_string(points * 2) + "\r\n";
  for (const std::string& line : TableLines('\t')) {
    std::vector<std::string> cells;
    std::size_t at = 0;
    // Splits at each tab and keeps empty cells, including an empty last one, so that the cell
    // count stays equal to the number of \cellx marks written below.
    for (;;) {
      const std::size_t tab = line.find('\t', at);
      cells.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
      if (tab == std::string::npos) break;
      at = tab + 1;
    }
    r += "\\trowd\\trgaph70";
    int x = 0;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      // \cellx takes the right edge of a cell, not its width, so x accumulates: two columns of 64
      // pixels end at 960 and 1920 twips. The factor 15 is 1440 twips per inch at 96 pixels per
      // inch. The minimum of 10 pixels keeps the edges rising even for a column of width 0.
      x += std::max(grid_->ColWidth(static_cast<int>(c)), 10) * 15;  // pixels to twips
      r += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" + std::to_string(x);
    }
    r += "\r\n";
    for (const std::string& c : cells) r += "\\pard\\intbl " + esc(c) + "\\cell ";
    r += "\\row\r\n";
  }
  r += "\\pard\r\n}\r\n";
  return r;
}

void TTabelle::MenuCommand(int tag) {
  switch (tag) {
    case 1: ExportText(); break;
    case 2: CopyToClipboard(); break;
    // The three hand-over commands fill the clipboard first, so the table can still be pasted when
    // no program is found.
    case 3: CopyToClipboard(); ToExcel(); break;
    case 4: CopyToClipboard(); ToWord(); break;
    case 5: CopyToClipboard(); ToNotepad(); break;
    default: break;
  }
}

void TTabelle::contextMenuEvent(QContextMenuEvent* e) {
  QMenu menu(this);
  static const std::string exp[3] = {"Exportieren", "Export", "Exporter"};
  static const std::string copy[3] = {"Kopieren", "Copy", "Copier"};
  auto add = [this](QMenu& m, const std::string& text, int tag) {
    QAction* a = m.addAction(ToQ(text));
    connect(a, &QAction::triggered, this, [this, tag] { MenuCommand(tag); });
  };
  add(menu, ByLanguage(exp), 1);
  add(menu, ByLanguage(copy), 2);
  QMenu* sub = menu.addMenu(ToQ(Translate("Erzeugen") + "..."));
  add(*sub, "Excel", 3);
  add(*sub, "Word", 4);
  add(*sub, "Notepad", 5);
  // Blocks until the menu closes, which is why the menu can live on the stack.
  menu.exec(e->globalPos());
}

// Returning true consumes the double click, so the grid does not handle it as well.
bool TTabelle::eventFilter(QObject* o, QEvent* e) {
  if (o == grid_->viewport() && e->type() == QEvent::MouseButtonDblClick) {
    OpenSettingsOnDblClick();
    return true;
  }
  return TFP_Element::eventFilter(o, e);
}

void TTabelle::HotkeyAction(THotkey& h) {
  switch (h.Action) {
    case 1:
      // Calling an empty std::function would throw, so an element without a handler ignores the
      // key.
      if (OnAdd) OnAdd();
      break;
    case 2: ClearTable(); break;
    case 3: CopyToClipboard(); break;
    default: break;
  }
}

void TTabelle::HotkeyRelease(THotkey& h) {
  // Hotkey actions are numbered one higher than the menu tags: action 4 (XLS) runs tag 3, action 6
  // (TXT) runs tag 5. These three act on key release, the others on key press.
  if (h.Action >= 4 && h.Action <= 6) MenuCommand(h.Action - 1);
}

// Keeps the grid's colour and the element's own background in step.
void TTabelle::SetHintergrundFarbe(TColor value) {
  grid_->GridColor = value;
  grid_->ApplyLook();
  TFP_Element::SetHintergrundFarbe(value);
}

// The order and widths of these fields are the record format and must match the branch for version
// 40 and above in readFromStream. Column widths cover n + 2 columns, time and date included;
// logged rows are not stored.
void TTabelle::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  const int n = kanal_;
  w.RawI16(static_cast<std::int16_t>(height()));
  w.RawI32(grid_->GridFont.Color());
  w.RawI32(grid_->GridColor);
  w.RawI16(static_cast<std::int16_t>(n));
  for (int c = 0; c < n; ++c) w.String(grid_->Cell(c, 0));
  for (int c = 0; c < n; ++c) Formats[static_cast<std::size_t>(c)].writeToStream(w);
  for (int c = 0; c < n + 2; ++c) w.Integer(grid_->ColWidth(c));
  w.String(grid_->GridFont.Name());
  w.Integer(grid_->GridFont.Height());
  w.Integer(grid_->HeaderColor);
  w.String(WordTemplate);
  w.String(ExcelTemplate);
}

void TTabelle::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  // The low byte of the version selects the layout.
  const int v = version & 0xFF;
  const int h = r.RawI16();
  const TColor fontColor = r.RawI32(), gridColor = r.RawI32();
  const int n = r.RawI16();
  // Checked before n sizes anything: 64 is the most that fits the format array and, with time and
  // date, the grid.
  if (n < 1 || n > 64) throw StreamError(StreamError::InvalidValue);
  std::vector<std::string> headers;
  // The oldest layout holds four headings whatever n is: with n = 2 the last two are dropped, with
  // n = 6 two empty ones are added.
  if (v <= 1) {
    for (int i = 0; i < 4; ++i) headers.push_back(ReadShortString(r, 4));
    headers.resize(static_cast<std::size_t>(n));
  } else if (v < 40) {
    for (int i = 0; i < n; ++i) headers.push_back(ReadShortString(r, 4));
  } else {
    for (int i = 0; i < n; ++i) headers.push_back(r.String());
  }
  std::vector<TFormat> formats;
  std::vector<int> widths;
  std::string fontName, word, excel;
  int fontHeight = 0;
  TColor headerColor = grid_->HeaderColor;
  if (v >= 40) {
    for (int c = 0; c < n; ++c) {
      // Starts from a copy, so a read that throws part way leaves the element's own format
      // unchanged.
      TFormat f = Formats[static_cast<std::size_t>(c)];
      f.readFromStream(r);
      formats.push_back(f);
    }
    for (int c = 0; c < n + 2; ++c) widths.push_back(r.Integer());
    fontName = r.String();
    fontHeight = r.Integer();
    headerColor = r.Integer();
    word = r.String();
    excel = r.String();
  }
  // Everything read: only now does the element change.
  resize(width(), ClampRecordSize(h));
  // A negative colour value is skipped and the current colour stays.
  if (fontColor >= 0) grid_->GridFont.SetColor(fontColor);
  if (gridColor >= 0) {
    grid_->GridColor = gridColor;
    // Calls the base version directly because the grid colour is already set and ApplyLook follows
    // at the end.
    TFP_Element::SetHintergrundFarbe(gridColor);
  }
  // Must come before the headings are written. Going from 1 to 3 columns it blanks headings 1 and
  // 2, which would wipe the second and third heading just loaded.
  SetKanal(n);
  for (int c = 0; c < n; ++c) grid_->SetCell(c, 0, headers[static_cast<std::size_t>(c)]);
  if (v >= 40) {
    for (int c = 0; c < n; ++c) Formats[static_cast<std::size_t>(c)] = formats[static_cast<std::size_t>(c)];
    for (int c = 0; c < n + 2; ++c) grid_->SetColWidth(c, std::clamp(widths[static_cast<std::size_t>(c)], 0, 32767));
    grid_->GridFont.SetName(fontName);
    // A height beyond what a screen shows is a damaged record.
    grid_->GridFont.SetHeight(std::clamp(fontHeight, -500, 500));
    grid_->HeaderColor = headerColor;
    WordTemplate = std::move(word);
    ExcelTemplate = std::move(excel);
    // The first ApplyLook gives the grid its new font, which the next line measures for the row
    // height; the call after this block then applies that height.
    grid_->ApplyLook();
    grid_->DefaultRowHeight = QFontMetrics(grid_->font()).height() + 4;
  }
  grid_->ApplyLook();
  ClearTable();
}

int TTabelle::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(18060);
  const int n = kanal_;
  std::int32_t text = grid_->GridFont.Color(), back = HintergrundFarbe(), title = grid_->HeaderColor;
  // The dialog rows edit these copies, which are written back after ShowModal. Formats, font,
  // templates and hint are handed over directly instead.
  std::vector<std::string> heads(static_cast<std::size_t>(n));
  std::vector<std::int32_t> widths(static_cast<std::size_t>(n));
  for (int c = 0; c < n; ++c) {
    heads[static_cast<std::size_t>(c)] = grid_->Cell(c, 0);
    widths[static_cast<std::size_t>(c)] = grid_->ColWidth(c);
  }
  const std::string col = Translate("Spalte") + " ";
  rows.AddCaptionProp(Translate("Farbe"));
  rows.AddColorProp(Translate("Text"), text);
  rows.AddColorProp(Translate("Hintergrund"), back);
  rows.AddColorProp(Translate("Titel"), title);
  // Split after \xDC because "be" would be taken as further hex digits.
  rows.AddCaptionProp(Translate("\xDC" "berschrift"));
  for (int c = 0; c < n; ++c) rows.AddEditProp(col + std::to_string(c + 1), heads[static_cast<std::size_t>(c)], 140, 0);
  rows.AddCaptionProp(Translate("Breite"));
  for (int c = 0; c < n; ++c) rows.AddSpinProp(col + std::to_string(c + 1), widths[static_cast<std::size_t>(c)], 64, 400, 10);
  rows.AddCaptionProp(Translate("Format"));
  for (int c = 0; c < n; ++c) rows.AddFormatProp(col + std::to_string(c + 1), Formats[static_cast<std::size_t>(c)]);
  rows.AddCaptionProp(Translate("Schriftart"));
  rows.AddFontNameProp(Translate("Schriftart"), grid_->GridFont);
  rows.AddCaptionProp(Translate("Vorlagen"));
  rows.AddFileProp("MS-Word", WordTemplate, "DOT", "*.DOT", 180, 0);
  rows.AddFileProp("MS-Excel", ExcelTemplate, "XLT", "*.XLT", 180, 0);
  AddHotkeyRows(*this, rows);
  rows.AddCaptionProp(Translate("Optionen"));
  rows.AddEditProp(Translate("Hinweistext"), Hint, 140, 0);
  if (userEdit) rows.AddCheckProp(Translate("Zur Laufzeit einstellbar"), Einstellbar);
  const int result = dlg.ShowModal();
  grid_->GridFont.SetColor(text);
  grid_->HeaderColor = title;
  if (back != HintergrundFarbe()) SetHintergrundFarbe(back);
  grid_->ApplyLook();
  grid_->DefaultRowHeight = QFontMetrics(grid_->font()).height() + 4;
  grid_->ApplyLook();
  for (int c = 0; c < n; ++c) {
    grid_->SetCell(c, 0, heads[static_cast<std::size_t>(c)]);
    // The range is narrower than the 0 to 32767 accepted when loading, so a loaded width of 0
    // becomes 10 once this dialog has been used. Time and date widths are not offered here.
    grid_->SetColWidth(c, std::clamp<int>(widths[static_cast<std::size_t>(c)], 10, 400));
  }
  return result;
}

void TTabelle::WriteHtmlPage(std::vector<std::string>& lines) {
  WriteHtmlTitle(lines);
  lines.push_back("</BR></BR>");
  lines.push_back("<PRE>");
  for (std::string l : TableLines('\t')) {
    std::replace(l.begin(), l.end(), '\t', ';');
    // Removes every space, also inside headings, so "Channel A" appears as "ChannelA". The break
    // tag is added after escaping so that it stays markup.
    l.erase(std::remove(l.begin(), l.end(), ' '), l.end());
    lines.push_back(HtmlEscape(l) + "</BR>");
  }
  lines.push_back("</PRE>");
}

// Templates that are not set are left out, so the list has at most two names.
std::vector<std::string> TTabelle::CompileFiles() const {
  std::vector<std::string> r;
  for (const std::string* f : {&ExcelTemplate, &WordTemplate})
    if (!f->empty()) r.push_back(*f);
  return r;
}
