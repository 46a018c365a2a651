#pragma once
// The step-program dialog of the I2C master: the program as a list, buttons that add steps at
// the selected place, move, delete and the loop markers, the internal clock and the loop count.
#include <QDialog>
#include <cstdint>
#include <vector>

#include "components/digital/DialogSeams.h"

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

class TI2C_Dlg : public QDialog {
  Q_OBJECT
 public:
  explicit TI2C_Dlg(QWidget* parent = nullptr);

  static constexpr int kHelpContext = 18757;

  void Fill(const TI2CProgramSetup& s);
  void Apply(TI2CProgramSetup& s) const;
  void Localize();
  void FillList();
  // What every button does, by its tag: 0..10 steps and loop markers, 11 delete, 12 up,
  // 13 down.
  void AddBtnClick(int tag);
  // The button with a tag.
  QAbstractButton* ButtonOfTag(int tag) const;

  QPushButton *OKBtn, *Button2;
  QGroupBox* gbProgramm;
  QListWidget* lbProgramm;
  QCheckBox* cb_CLK;
  QSpinBox* LoopSpin;
  QLabel* Label1;
  std::vector<QAbstractButton*> Buttons;

  std::vector<std::int32_t> Steps;

 protected:
  void showEvent(QShowEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void Select(int row);
};

// Makes this dialog the form the I2C masters open.
void InstallI2CDialog();
