#pragma once
// The value table of the front panel: a string grid with a header row, one row per logged
// measurement (values, time and date), handed on as a ";"-separated text file, as
// tab-separated text on the clipboard, or as a file given to a spreadsheet, a word processor
// or a text editor. The rows live only in the grid; the record keeps the settings.
#include <QAbstractTableModel>
#include <QTableView>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/formats.h"
#include "panel/FP_Element.h"
#include "platform/Canvas.h"

class TMyStringGrid;

// The grid's cells as the view sees them: row 0 of the grid is the view's header.
class TGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TGridModel(TMyStringGrid& grid);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  using QAbstractTableModel::beginInsertRows;
  using QAbstractTableModel::beginRemoveRows;
  using QAbstractTableModel::beginResetModel;
  using QAbstractTableModel::endInsertRows;
  using QAbstractTableModel::endRemoveRows;
  using QAbstractTableModel::endResetModel;
  void CellChanged(int c, int r);

 private:
  TMyStringGrid& grid_;
};

// A string grid of the class library: cells addressed (column, row), row 0 the fixed header
// row, rows deletable. Cells beyond the column count are kept, as the class library keeps
// them, and show when the grid grows.
class TMyStringGrid : public QTableView {
  Q_OBJECT
 public:
  static constexpr int kCells = 66;  // 64 value columns, time and date
  explicit TMyStringGrid(QWidget* parent);
  ~TMyStringGrid() override;

  int ColCount() const { return colCount_; }
  void SetColCount(int n);
  int RowCount() const { return static_cast<int>(rows_.size()); }
  void SetRowCount(int n);
  const std::string& Cell(int c, int r) const;
  void SetCell(int c, int r, const std::string& text);
  void DeleteRow(int r);
  int ColWidth(int c) const;
  void SetColWidth(int c, int w);
  // Data rows that fit into the view.
  int VisibleRowCount() const;
  // Scrolls so that grid row `row` (1 = the first data row) is the top one.
  void SetTopRow(int row);

  TFont GridFont;          // name, height and colour of the cells
  TColor HeaderColor = clBtnFace;
  TColor GridColor = clWhite;
  int DefaultRowHeight = 18;
  // Applies font, colours and row height to the view.
  void ApplyLook();

 private:
  friend class TGridModel;
  TGridModel* model_;
  int colCount_ = 2;
  std::deque<std::array<std::string, kCells>> rows_;
  std::array<int, kCells> widths_;
};

class TTabelle : public TFP_Element {
  Q_OBJECT

 public:
  static constexpr int kMaxRows = 30000;  // header row included
  explicit TTabelle(QWidget* owner = nullptr);
  ~TTabelle() override;
  std::string ClassName() const override { return "TTabelle"; }
  // Its spreadsheet and word-processor templates, when set, travel with a compiled program.
  std::vector<std::string> CompileFiles() const override;

  int Kanal() const { return kanal_; }
  void SetKanal(int n);
  void ClearTable();
  // Appends a row (or fills the first one while the table shows no data) and returns its
  // index; the oldest row goes first when the table is full.
  int NewRow();
  // Whether a row of data was logged since the table was last cleared.
  bool HasData() const { return hasData_; }
  // The table as lines: header, then each data row; cells end in `sep`, "." becomes the
  // locale's decimal separator except in the date.
  std::vector<std::string> TableLines(char sep = '\t') const;
  void CopyToClipboard();
  bool ExportText();
  // Writes the ";"-separated text file; false when it cannot be written.
  bool WriteTextFile(const std::string& path) const;
  bool ToExcel();
  bool ToWord();
  bool ToNotepad();
  // The table as an RTF document with one table, in the grid's font.
  std::string RtfDocument() const;
  void MenuCommand(int tag);

  TMyStringGrid* Grid() const { return grid_; }
  std::array<TFormat, 65> Formats;
  std::string WordTemplate, ExcelTemplate;
  std::function<void()> OnAdd;

  void SetHintergrundFarbe(TColor value) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  int Eigenschaften() override;
  void WriteHtmlPage(std::vector<std::string>& lines) override;

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void HotkeyAction(THotkey& h);
  void HotkeyRelease(THotkey& h);
  void NoProgramMessage();
  TMyStringGrid* grid_ = nullptr;
  int kanal_ = 1;
  bool hasData_ = false;
};

// "Zeit" and "Datum" in the current language.
std::string TableTimeHeader();
std::string TableDateHeader();
