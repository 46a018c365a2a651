#pragma once
// The supported-hardware window: every device family with its classes, the way each reaches
// its device, what that needs on Linux and what this machine offers now, with the fix in one
// line. A class's row opens its help page.
#include <QDialog>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TForm1;

class TSupportedHardwareDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TSupportedHardwareDlg(QWidget* parent = nullptr);
  // Checks the machine again and fills the list.
  void Fill();
  // The help page of a class row (families and rows without a page open nothing).
  void OpenHelp(QTreeWidgetItem* item);

  QTreeWidget* List;
  QPushButton *RefreshBtn, *CloseBtn;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* e) override;

 private:
  void Localize();
  // Shares the list's width among the columns so that every text shows whole, wrapped where a
  // column cannot hold it on one line.
  void FitColumns();
  bool relayout_ = false, fitQueued_ = false;
};

// The options menu's folder picker for the makers' libraries (refuses a folder others may
// write, with the reason, and asks again).
void PickVendorFolder(QWidget* parent);
// Where the picker opens: the chosen vendor folder, else the user's home.
QString VendorPickerStart();
// The options menu's "Vendor libraries..." command (not in a compiled program).
void InstallVendorFolderCommand(TForm1& window);
