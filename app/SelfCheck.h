#pragma once
// A check of an installed program, run by the program itself ("kelvanto40 --self-check"): every
// library category lists its components, an example opens, runs and stops without a message
// box, and the help key shows the page of a component of that example. It reports each step on
// standard error and answers 0 when all passed. Message boxes are counted, not shown, so the
// check runs without anybody to close them.
#include <string>
#include <vector>

class TForm1;
class THelpViewer;

struct TSelfCheckOptions {
  bool Active = false;
  int Language = -1;        // -1: the language setting
  std::string Example;      // a project; "" takes the first example of the language's folder
  std::string Screenshot;   // a PNG of the main window with the library strip, "" for none
  double RunSeconds = 2.0;  // how long the example runs, counted from its first step
};
// Reads "--self-check [--lang de|en|fr] [--shot FILE] [--seconds S] [EXAMPLE]"; inactive when
// the first argument is not "--self-check".
TSelfCheckOptions ParseSelfCheck(const std::vector<std::string>& args);

int RunSelfCheck(TForm1& w, THelpViewer& help, const TSelfCheckOptions& opt);

#include "platform/UiServices.h"

// The user-interface services of the check: every box is written to standard error, counted
// and answered by default; file dialogs are cancelled.
class TSelfCheckUi : public ui::UiServices {
 public:
  ui::Answer MessageBox(const std::string& caption, const std::string& text, ui::Buttons buttons,
                        ui::Icon icon) override;
  std::optional<std::string> OpenFileDialog(const ui::FileDialogSetup&) override { return std::nullopt; }
  std::optional<std::string> SaveFileDialog(const ui::FileDialogSetup&) override { return std::nullopt; }
  std::vector<std::string> Boxes;
};
