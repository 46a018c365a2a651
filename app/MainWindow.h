#pragma once
#include <QMainWindow>

// The designer's main window (TForm1). Started under a file name other than "kelvanto40"
// the program runs in compiled mode: only the project's front panel.
class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  explicit TForm1(bool compiledMode, QWidget* parent = nullptr);
  bool CompiledMode() const { return compiledMode_; }

 private:
  bool compiledMode_;
};

// The rule for compiled mode: the executable's lower-case file name is not the designer's.
bool IsCompiledModeName(const std::string& executableName);
