#pragma once
// The memory editor of ROM and RAM: the contents in a grid as hexadecimal, binary or decimal
// values, edited cell by cell, filled, loaded from and saved to a memory text file, and the
// memory size, the start-of-run file and its switch. A form of its own, made for each use.
#include <QDialog>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/FileRow.h"
#include "components/digital/DialogSeams.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;
class QToolButton;
class THexGridModel;
class THexGridDelegate;

class THexEditor : public QDialog {
  Q_OBJECT
 public:
  explicit THexEditor(QWidget* parent = nullptr);
  ~THexEditor() override;

  // From the component's setup, and back into it after OK.
  void Fill(const THexEditorSetup& s);
  void Apply(THexEditorSetup& s) const;

  void Localize();
  void FillGrid();
  // Cells are counted as the grid shows them: columns 1..8 and rows from 1 (the fixed row and
  // column are 0).
  bool ValidateCell(int column, int row);
  int CellValue(int column, int row) const;
  QString CellText(int column, int row) const;
  // The user's text in a cell, not checked yet (as the grid's editor leaves it).
  void SetCellText(int column, int row, const QString& text);
  // The number of bytes taken; a file that cannot be read gives 0 and keeps the contents.
  int LoadFromFile(const std::string& name);
  bool SaveToFile(const std::string& name);

  // Handlers, public so that tests can drive them as a user would.
  void RB_HexClick();
  // Validates the cell being left; false refuses the move (after the message).
  bool HexGridSelectCell();
  void HexGridDblClick();
  void Button3Click();  // load
  void Button4Click();  // save
  void Button5Click();  // fill
  void cb_GroesseChange();
  // The current cell, as the grid counts it (0 when none).
  int CurrentColumn() const;
  int CurrentRow() const;
  void SelectCell(int column, int row);
  // The first row the grid shows.
  int TopRow() const;

  QTableView* HexGrid;
  QGroupBox *GroupBox1, *GroupBox2;
  QRadioButton *RB_Hex, *RB_Bin, *RB_Dez;
  QPushButton *Button1, *Button2, *Button3, *Button4, *Button5;
  QLabel *L_Bin, *Label1, *Label2;
  QCheckBox *CB_AutoLoad, *cb_RuntimeEdit;
  QLineEdit* E_Datei;
  QToolButton* E_DateiBrowse;
  QSpinBox* SE_Fill;
  QComboBox* cb_Groesse;

  bool Filling = false;
  int TopAddress = 0;
  int Size = 1024;
  int DisplayMode = 0;
  std::vector<std::uint8_t> Contents = std::vector<std::uint8_t>(65536, 0);
  int HelpContext = 0;

 protected:
  void done(int result) override;
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  friend class THexGridModel;
  void StoreCell(int column, int row);
  void BrowseFile();

  THexGridModel* model_;
  THexGridDelegate* delegate_;
  // The cell the user typed into and that is not validated yet.
  int pendingColumn_ = 0, pendingRow_ = 0;
  QString pendingText_;
  bool closing_ = false;
  bool refusedNow_ = false;
  // The file name OK took, by the rule a chosen name follows ("..." and typed alike).
  std::optional<std::string> storedFile_;
  std::optional<TStoredFileRow> fileRow_;
};

// Makes the memory editor the form the components open.
void InstallHexEditor();
