#pragma once
// The manufacturer information of a device: three links the user may edit, each with a button
// that opens it, and below them the list of the links that are set, the first one current.
// Nothing opens when the dialog shows (there is no page view inside the program); a web address
// opens in the desktop's browser, a file only when it is a document, and a program is never run.
#include <QDialog>

#include "hardware/Dlg_Hersteller40.h"

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class THerstellerDlg : public QDialog {
  Q_OBJECT
 public:
  explicit THerstellerDlg(QWidget* parent = nullptr);

  void Fill(const THerstellerSetup& s);
  void Apply(THerstellerSetup& s) const;
  // Opens link i (0..2) as the edit holds it; false when nothing was opened.
  bool OpenLink(int i);
  // The list shows the links that are set, in edit order, the first one current.
  void ShowLinks();

  QGroupBox* GroupBox1;
  QLineEdit* LinkEdit[3];
  QPushButton* LinkBtn[3];
  QListWidget* LinkList;

 protected:
  void showEvent(QShowEvent* e) override;
};

// Makes the dialog the form of ShowHerstellerInfo.
void InstallHerstellerDlg();
