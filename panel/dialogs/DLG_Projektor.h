#pragma once
// The slide tray of the slide projector: the slide list in a grid, buttons to add, delete and
// move slides, a preview of the selected slide, the hint text and the run-time flag.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TProjektor;

class TProjektor_Dlg : public QDialog {
  Q_OBJECT
 public:
  explicit TProjektor_Dlg(QWidget* parent = nullptr);

  static constexpr int kHelpContext = 18085;
  std::vector<std::string> Slides;

  // Grid and buttons after every change; the preview only with slides.
  void Refresh();
  void SelectRow(int row);  // 1-based data row; previews it
  int SelectedRow() const;
  void AddBtnClick();
  void DelBtnClick();
  void UpBtnClick();
  void DownBtnClick();
  void ShowEvent();

  QTableWidget* Grid;
  QPushButton *AddBtn, *DelBtn, *UpBtn, *DownBtn, *OKBtn, *CancelBtn;
  QGroupBox* GroupBox1;
  QLabel* Image1;
  QLineEdit* HintEdit;
  QCheckBox* cb_Editierbar;

 private:
  void Preview(int row);
};

// Opens the dialog for the element; OK takes hint, run-time flag and slide list back.
int ProjektorEigenschaften(TProjektor& e);
// Tests answer the dialog here instead of showing it (nullptr: shown modally).
void SetProjektorDlgRunner(std::function<int(TProjektor_Dlg&)> runner);
