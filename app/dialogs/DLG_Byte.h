#pragma once
// The editor of the 256 byte sequences of the sequence-sending COM component: one row per
// byte value with its sequence text, a help text on the token formats and a hexadecimal
// preview of the current row.
#include <QDialog>

#include "hardware/DLG_Byte.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class TByte_Dlg : public QDialog {
  Q_OBJECT
 public:
  explicit TByte_Dlg(QWidget* parent = nullptr);
  void Fill(const TByteSequenceSetup& setup);
  void Apply(TByteSequenceSetup& setup) const;
  // The preview of the current row's text.
  void setMonitor();
  // OK: refuses a text that yields more than 255 bytes (message, its row selected).
  void accept() override;

  QPlainTextEdit *MonitorMemo, *Memo2;
  QLabel* Label3;
  QTableWidget* Grid;
  QPushButton *Button1, *Button2;

 protected:
  void showEvent(QShowEvent* e) override;
};

// The components' requests show this form (made once at start), or a fresh one for each
// request when none is given.
void InstallByteDialog(TByte_Dlg* form = nullptr);
