#pragma once
// The hardware connections dialog: every connection of the project's hardware components in
// one list (designation, name, connection kind, value); one or several lines of one kind are
// changed together through a row of the shared options dialog.
#include <QDialog>
#include <string>
#include <vector>

#include "hardware/HardwareConnections.h"

class QPushButton;
class QTreeWidget;
class TForm1;

class THardware_Dlg : public QDialog {
  Q_OBJECT
 public:
  explicit THardware_Dlg(QWidget* parent = nullptr);
  void LoadFromIni(const std::string& fileName);
  void SaveToIni(const std::string& fileName);
  void FillList();
  void UpdateChangeButton();
  // Edits the selected lines (change button, double click).
  void GridDblClick();
  // The selected lines in list order.
  std::vector<int> Selected() const;
  const THardwareConnections& Model() const { return model_; }
  // The title bar's help button (topic 5600); the main window hides it in a compiled program.
  void SetHelpButton(bool shown);
  // Title, buttons and column heads in the current language.
  void Localize();
  // Cancel: a port mapped by the inner dialog is taken back, as the number was before; what
  // another copy of the program changed meanwhile stays.
  void reject() override;

  QTreeWidget* NewGrid;
  QPushButton *ChangeBtn, *OK_Btn, *CancelBtn;
  int CurrentRow = -1;

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void FitColumns();
  THardwareConnections model_;
};

// The form the command shows (made once at start); without one each command makes its own.
void SetSharedHardwareDialog(THardware_Dlg* form);
// The main window's "Hardware..." command (menu, tool button, Ctrl+H, the panel's hardware
// button): the project's connections written into the hand-over file, edited, read back on OK.
void InstallHardwareDialog(TForm1& window);
