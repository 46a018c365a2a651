#pragma once
// The user-interface services on Qt: message boxes, file dialogs and the busy cursor.
#include <QString>

#include "platform/UiServices.h"

class QWidget;

class QtUiServices : public ui::UiServices {
 public:
  // Boxes and dialogs are modal to the parent (nullptr: to the application).
  explicit QtUiServices(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  ui::Answer MessageBox(const std::string& caption, const std::string& text, ui::Buttons buttons,
                        ui::Icon icon) override;
  ui::Answer MessageBoxEnter(const std::string& caption, const std::string& text, ui::Buttons buttons,
                             ui::Icon icon, ui::Answer enter) override;
  std::optional<std::string> OpenFileDialog(const ui::FileDialogSetup& setup) override;
  std::optional<std::string> SaveFileDialog(const ui::FileDialogSetup& setup) override;
  void SetBusyCursor(bool busy) override;
  std::optional<std::string> PasswordQuery(const std::string& caption, const std::string& prompt) override;

  // "Projektdatei|*.prj|Makro|*.mak" -> "Projektdatei (*.prj);;Makro (*.mak)", one entry each; a
  // caption that names its patterns keeps them once ("Settings (*.EST)|*.EST" -> "Settings (*.EST)").
  static QStringList FilterList(const std::string& filter);

 private:
  // enter 0: the box's own choice (its first button).
  ui::Answer ShowBox(const std::string& caption, const std::string& text, ui::Buttons buttons, ui::Icon icon,
                     int enter);
  std::optional<std::string> RunFileDialog(const ui::FileDialogSetup& setup, bool save);
  QWidget* parent_;
};

// A window its command brings back: out of the minimised state (show and raise leave a
// minimised window where it is), on the screen and in front.
void ShowWindowAgain(QWidget& w);

// A window kept in front of the window that owns it, yet minimised alone: a window manager
// minimises a window together with the window it belongs to and all that window's others, so a
// panel owned by the main window took the main window off the screen by its own minimise button.
// Called whenever the window is shown (the toolkit names the owner again at every showing);
// nothing outside X11.
void KeepInFrontOfOwner(QWidget& w);
// The same for a modal window (called at every showing): minimised, it stays so while the window
// it blocks has the focus, and the user's next click or key in that window brings it back, the
// only way back on a screen without a task bar.
void KeepModalInFrontOfOwner(QWidget& w);
// Hands what the windows asked of the window system so far (a window hidden) to it now, rather
// than when the event loop next waits: work that follows on the same pass does not keep a closed
// window on the screen. Nothing outside X11.
void SendWindowRequestsNow();
