#pragma once
// The run's device notes (platform/DeviceNotes): one window, made once and reused, whose text
// each run start and each later note replaces. It never holds the run: it is not modal, and
// showing it again does not take the keyboard from the window the user works in.
#include <QDialog>
#include <string>

class QPlainTextEdit;

class TDeviceNotesWindow : public QDialog {
 public:
  explicit TDeviceNotesWindow(QWidget* parent);
  // Shows text (Windows-1252) in place of what the window showed.
  void ShowText(const std::string& text);
  QString Text() const;

 private:
  QPlainTextEdit* text_;
};
