#pragma once
#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The editor of the sync bytes that end a received record (see DLG_Fram.h).
class TSync_Dlg : public QDialog {
  Q_OBJECT
 public:
  explicit TSync_Dlg(QWidget* parent = nullptr);
  void SetSyncText(const std::string& text);
  std::string SyncText() const;
  void SynchronEditChange();

  QLabel *Label1, *Monitor;
  QLineEdit* SynchronEdit;
  QPlainTextEdit *Memo1, *MonitorMemo;
  QPushButton *Button1, *Button2;

 protected:
  void showEvent(QShowEvent* e) override;
};
