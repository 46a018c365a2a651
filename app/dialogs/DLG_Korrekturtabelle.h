#pragma once
// The editing form of the correction table: the points in a two-column grid, the fields of one
// point with the buttons that change, add, delete, clear and import points, and the run-time
// check box. What the buttons do lives in the form's model (TKorrekturtabelleForm); this window
// shows it and hands it the user's clicks and keys. A form of its own, made for each use.
#include <QDialog>

#include "components/analog/CorrectionTable.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TKorrekturtabelleDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TKorrekturtabelleDlg(QWidget* parent = nullptr);

  void Fill(const TKorrekturtabelleSetup& s);
  void Apply(TKorrekturtabelleSetup& s) const;
  // Grid, fields and buttons from the model.
  void ShowModel();

  TKorrekturtabelleForm Form;
  int HelpContext = 18410;

  QTableWidget* Grid;
  QGroupBox* GroupBox;
  QLabel *L_Eingang, *L_Ausgang, *L_Hinweis;
  QLineEdit *E_Eingang, *E_Ausgang;
  QPushButton *B_Aendern, *B_Hinzufuegen, *B_Loeschen, *B_AllesLoeschen, *B_Import, *B_OK, *B_Abbrechen;
  QCheckBox* CB_Laufzeit;

 protected:
  bool event(QEvent* e) override;

 private:
  void UpdateButtons();
  bool showing_ = false;
};

// Makes this form the one the correction tables open.
void InstallKorrekturtabelleDlg();
