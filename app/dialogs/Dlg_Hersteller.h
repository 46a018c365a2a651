#pragma once
// The manufacturer information of a device: three links the user may edit, each with a button
// that opens it. Nothing opens when the dialog shows; a web address opens in the desktop's
// browser, a file only when it is a document, and a program is never run.
#include <QDialog>

#include "hardware/Dlg_Hersteller40.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

class THerstellerDlg : public QDialog {
  Q_OBJECT
 public:
  explicit THerstellerDlg(QWidget* parent = nullptr);

  void Fill(const THerstellerSetup& s);
  void Apply(THerstellerSetup& s) const;
  // Opens link i (0..2) as the edit holds it; false when nothing was opened.
  bool OpenLink(int i);

  QGroupBox* GroupBox1;
  QLineEdit* LinkEdit[3];
  QPushButton* LinkBtn[3];
};

// Makes the dialog the form of ShowHerstellerInfo.
void InstallHerstellerDlg();
