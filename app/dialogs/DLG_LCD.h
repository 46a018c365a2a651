#pragma once
// The programming dialog of the printer-port text display (the display type, the 256 screens
// and their inserts, with a preview in the display's size) and the small form that edits the
// number format of one insert. Both are made once at start; they work on the one dialog model
// of hardware/lcd/LcdDialog.h.
#include <QDialog>
#include <QWidget>

#include "hardware/lcd/LcdDialog.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

class TLCDPreview : public QWidget {
 public:
  explicit TLCDPreview(QWidget* parent) : QWidget(parent) {}
  TLCDDialogModel* Model = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override;
};

class TLCDDlg : public QDialog {
 public:
  explicit TLCDDlg(QWidget* parent = nullptr);
  // Shows the model's screens, edits them in place; the modal result (1 OK, 2 Cancel).
  int Run(TLCDDialogModel& m);
  // What FormShow does: the first kind, the first insert, the view.
  void Bind(TLCDDialogModel& m);
  void UpdateView();
  void ShowInsert();
  void Localize();

  QGroupBox *gbLCD, *gb_Screen, *gbDisplay, *gbProgramm;
  QComboBox *TypeCombo, *cbScreen, *cbKanal;
  QFrame* Display;
  TLCDPreview* PaintBox1;
  QListWidget *lbInsertType, *lbProgramm;
  QPushButton *AddBtn, *DelBtn, *FormatBtn, *OKBtn, *Button2;
  QLabel *ZeileLabel, *SpalteLabel, *ParamLabel;
  QSpinBox *seZeile, *seSpalte;
  QLineEdit* TextEdit;
  QCheckBox* cb_clearOnStop;

 private:
  TLCDDialogModel* m_ = nullptr;
  bool filling_ = false;
};

class TLCDFormatDLG : public QDialog {
 public:
  explicit TLCDFormatDLG(QWidget* parent = nullptr);
  void Fill(const TLCDFormatSetup& s);
  void Apply(TLCDFormatSetup& s) const;
  int Run(TLCDFormatSetup& s);
  void Localize();

  QGroupBox* gbFormat;
  QLabel *StellenLabel, *NachkommaLabel, *HTextLabel, *LTextLabel;
  QSpinBox *StellenEdit, *NachkommaEdit;
  QLineEdit *HTextEdit, *LTextEdit;
  QCheckBox *cbVorzeichen, *cbNullen, *cbRechtsbuendig;
  QPushButton *OKBtn, *CancelBtn;
};

// Hands both forms to the display's dialog seams (nullptr: none).
void InstallLcdDialogs(TLCDDlg* dlg, TLCDFormatDLG* format);
