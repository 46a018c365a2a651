#pragma once
// "Beschriftung bearbeiten": edits an inscription of the graph control - the commented point's
// x and y, the text and the label's font. The font object is the label's own, so a font chosen
// here shows at once, whatever the dialog's result.
#include <QDialog>
#include <functional>
#include <string>

#include "platform/Canvas.h"

class QLineEdit;
class QPushButton;

class TKommentarDlg : public QDialog {
 public:
  enum : int { kOK = 1, kCancel = 2, kDelete = 5 };
  TKommentarDlg(QWidget* parent, TFont& font);
  QLineEdit* xEdit;
  QLineEdit* yEdit;
  QLineEdit* KommentarEdit;
  QPushButton* DeleteBtn;
  QPushButton* DefaultBtn;
  QPushButton* FontBtn;
  QPushButton* CancelBtn;
  QPushButton* OKBtn;
  double x = 0, y = 0;
  TFont& Font;
  // Writes x and y into the edits (general format, 4 digits).
  void ShowValues();
  // Reads both edits back; false (values unchanged) when one is no number.
  bool ReadValues();
  // "&Standardtext": x=.. ; y=..
  void DefaultText();
  // Runs the dialog; tests replace the modal run.
  int Run();
  static std::function<int(TKommentarDlg&)> ExecHook;
  // The font dialog; tests replace it (true: the font was changed).
  static std::function<bool(TFont&)> FontHook;
};
