#pragma once
// Scripted user-interface services for tests.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/UiServices.h"

namespace ui {

// Scripted answers for tests. Each call takes the next answer of its kind; when the script of
// that kind is empty, the silent default answers. Every call is recorded.
class TScriptedUi : public UiServices {
 public:
  struct Box {
    std::string Caption, Text;
    Buttons ButtonSet;
    Icon IconKind;
    int Enter = 0;  // the button Enter presses when not the first one
  };
  struct Dialog {
    bool Save;
    FileDialogSetup Setup;
  };

  Answer MessageBox(const std::string& caption, const std::string& text, Buttons buttons, Icon icon) override;
  Answer MessageBoxEnter(const std::string& caption, const std::string& text, Buttons buttons, Icon icon,
                         Answer enter) override;
  std::optional<std::string> OpenFileDialog(const FileDialogSetup& setup) override;
  std::optional<std::string> SaveFileDialog(const FileDialogSetup& setup) override;
  void SetBusyCursor(bool busy) override { BusyDepth += busy ? 1 : -1; }
  std::optional<std::string> PasswordQuery(const std::string& caption, const std::string& prompt) override;

  std::deque<Answer> Answers;
  std::deque<std::optional<std::string>> Files;  // nullopt: the dialog is cancelled
  std::vector<Box> Boxes;
  std::vector<Dialog> Dialogs;
  std::deque<std::optional<std::string>> Passwords;  // nullopt: the query is cancelled
  std::vector<std::string> PasswordPrompts;
  int BusyDepth = 0;
};

// Registers scripted services for the lifetime of the object and restores the previous ones.
class ScopedScriptedUi : public TScriptedUi {
 public:
  ScopedScriptedUi() : previous_(&Ui()) { SetUi(this); }
  ~ScopedScriptedUi() override { SetUi(previous_); }
  ScopedScriptedUi(const ScopedScriptedUi&) = delete;
  ScopedScriptedUi& operator=(const ScopedScriptedUi&) = delete;

 private:
  UiServices* previous_;
};

}  // namespace ui
