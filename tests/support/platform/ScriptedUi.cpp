#include "platform/ScriptedUi.h"

namespace ui {

Answer TScriptedUi::MessageBox(const std::string& caption, const std::string& text, Buttons buttons, Icon icon) {
  Boxes.push_back({caption, text, buttons, icon});
  if (Answers.empty()) return DefaultAnswer(buttons);
  Answer a = Answers.front();
  Answers.pop_front();
  return a;
}

Answer TScriptedUi::MessageBoxEnter(const std::string& caption, const std::string& text, Buttons buttons, Icon icon,
                                    Answer enter) {
  const Answer a = MessageBox(caption, text, buttons, icon);
  Boxes.back().Enter = enter;
  return a;
}

std::optional<std::string> TScriptedUi::OpenFileDialog(const FileDialogSetup& setup) {
  Dialogs.push_back({false, setup});
  if (Files.empty()) return std::nullopt;
  auto f = Files.front();
  Files.pop_front();
  return f;
}

std::optional<std::string> TScriptedUi::SaveFileDialog(const FileDialogSetup& setup) {
  Dialogs.push_back({true, setup});
  if (Files.empty()) return std::nullopt;
  auto f = Files.front();
  Files.pop_front();
  return f ? std::optional<std::string>(WithDefaultExt(*f, setup.DefaultExt)) : std::nullopt;
}

std::optional<std::string> TScriptedUi::PasswordQuery(const std::string& caption, const std::string& prompt) {
  PasswordPrompts.push_back(prompt);
  if (Passwords.empty()) return std::nullopt;
  auto p = Passwords.front();
  Passwords.pop_front();
  return p;
}

}  // namespace ui
