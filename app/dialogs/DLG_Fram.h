#pragma once
// The two small editors of byte-sequence texts: the prefix and suffix around a sent value
// (TFrame_Dlg) and the sync bytes that end a received record (TSync_Dlg), each with a preview
// of the bytes in hexadecimal.
#include <QDialog>
#include <QStringList>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// " 0D <Wert> 0D 0A": the bytes of prefix and suffix in hexadecimal around the placeholder of
// the language (0 German, 1 English, 2 French); at most 255 characters. ANSI.
std::string FramePreviewLine(const std::string& prefix, const std::string& suffix, int language);
// The same for sync bytes alone, without a placeholder.
std::string SyncPreviewLine(const std::string& text);

// Parts the two dialogs share: the help lines on the token formats, a read-only help memo and
// the one-line hexadecimal preview.
QStringList ByteSequenceFormatLines(int language);
QPlainTextEdit* NewHelpMemo(QWidget* parent, const QStringList& lines, int height);
QPlainTextEdit* NewHexMonitor(QWidget* parent);

class TFrame_Dlg : public QDialog {
  Q_OBJECT
 public:
  explicit TFrame_Dlg(QWidget* parent = nullptr);
  void SetTexts(const std::string& prefix, const std::string& suffix);
  std::string Prefix() const;
  std::string Suffix() const;
  void PrefixEditChange();

  QLabel *Label1, *Label2, *Monitor;
  QLineEdit *PrefixEdit, *SuffixEdit;
  QPlainTextEdit *Memo1, *MonitorMemo;
  QPushButton *Button1, *Button2;

 protected:
  void showEvent(QShowEvent* e) override;
};
