#pragma once
// The run's device notes (platform/DeviceNotes): one window, made once and reused, whose text
// each later note replaces and each run start and each new or opened project empties. It never
// holds the run: it is not modal, and showing it again does not take the keyboard from the
// window the user works in.
#include <QDialog>
#include <string>

class QPlainTextEdit;

class TDeviceNotesWindow : public QDialog {
 public:
  explicit TDeviceNotesWindow(QWidget* parent);
  // Shows text (Windows-1252) in place of what the window showed.
  void ShowText(const std::string& text);
  QString Text() const;
  // The notes shown are no longer about what the user has before him (a run begins, the project
  // was replaced): every such window drops its text and hides until the next note.
  static void Outdated();

 private:
  QPlainTextEdit* text_;
};
