#include "platform/ScriptedUi.h"

#include "platform/Files.h"
#include "platform/ShownNames.h"

namespace ui {

Answer TScriptedUi::MessageBox(const std::string& caption, const std::string& text, Buttons buttons, Icon icon) {
  // What the real box shows: the one rule for shown names applied where every box passes.
  Boxes.push_back({files::Readable(caption), files::Readable(text), buttons, icon});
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
  // A refused choice is answered with its box and the dialog is there again (one record each
  // time), as the real dialog stays open.
  for (;;) {
    Dialogs.push_back({true, setup});
    if (Files.empty()) return std::nullopt;
    auto f = Files.front();
    Files.pop_front();
    if (!f) return std::nullopt;
    const std::string path = WithDefaultExt(*f, setup.DefaultExt);
    const std::string refused = setup.Refuse ? setup.Refuse(path) : std::string();
    if (refused.empty()) return path;
    MessageBox(setup.Title, refused, Buttons::OK, Icon::Information);
  }
}

std::optional<std::string> TScriptedUi::PasswordQuery(const std::string& caption, const std::string& prompt) {
  PasswordPrompts.push_back(prompt);
  if (Passwords.empty()) return std::nullopt;
  auto p = Passwords.front();
  Passwords.pop_front();
  return p;
}

}  // namespace ui
