#pragma once
// The import form of the user library component: which library, the entries it exports, and
// its own configuration routine.
#include <QDialog>
#include <memory>
#include <string>

#include "components/strings/SystemComponents.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

class TDLLDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TDLLDlg(TDLLDialogRequest& request, QWidget* parent = nullptr);
  ~TDLLDlg() override;

  // Loads the library of the path again (only one the project may load) and lists its entries.
  void Refresh();
  void ImportClick();
  void ConfigureClick();

  QGroupBox *FileBox, *ListBox;
  QLabel* PathLabel;
  QPushButton *ImportBtn, *ConfigureBtn, *OkBtn, *CancelBtn;
  QListWidget* List;

 protected:
  bool event(QEvent* e) override;

 private:
  TDLLDialogRequest& request_;
  std::unique_ptr<userlib::Library> lib_;
};

// Installs the form as the component's dialog (the program does so at start).
void InstallDLLDialog();
