#pragma once
// A small text terminal on the front panel: its component clocks bytes in, and the element
// appends each character to the last line or acts on the control codes it knows (bell,
// backspace, new line, clear). The text scrolls in a read-only box and keeps at most 500 lines.
#include <QPlainTextEdit>
#include <string>
#include <vector>

#include "panel/FP_Element.h"
#include "platform/Canvas.h"

class TASCII_Memo;

class TASCII_Display : public TFP_Element {
  Q_OBJECT

 public:
  static constexpr int kMaxLines = 500;

  explicit TASCII_Display(QWidget* owner = nullptr);
  std::string ClassName() const override { return "TASCII_Display"; }

  // Applies one character (a byte of the ANSI code page) to the text.
  void PutChar(std::uint8_t c);
  void Clear();
  const std::vector<std::string>& Lines() const { return lines_; }
  QPlainTextEdit* Memo() const { return memo_; }
  TFont Font;

  int Eigenschaften() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  void SetHintergrundFarbe(TColor value) override;
  void WriteHtmlPage(std::vector<std::string>& lines) override;
  // Shows the lines, font and colours in the box.
  void ApplyToMemo();

 private:
  void HotkeyAction(THotkey& h);
  void ShowLastLine();
  std::vector<std::string> lines_;
  QPlainTextEdit* memo_ = nullptr;
};
