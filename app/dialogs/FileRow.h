#pragma once
// A file row a dialog shows from what a project stored (the options dialog's file rows, the
// memory editor's file): the one place such a row is shown, chosen and taken back at OK.
#include <QString>
#include <optional>
#include <string>

#include "core/Publics.h"

class QLineEdit;


// A row a project stored is the stored bytes until the user changes it: older projects name files
// Windows' way ("DATA\name", ".\name", "C:\...") and rows below the project's folder hold the
// crossing's escapes, and none of these is what its text would give back read as a new name.
// Shown with its letters; at OK a row whose text is still what was shown for the stored row is
// that row exactly, and only one the user typed or chose follows the rule of a chosen file.
class TStoredFileRow {
 public:
  explicit TStoredFileRow(QLineEdit* edit) : edit_(edit) {}
  // The stored row (or one the program gives the row), put into the edit.
  void Show(const std::string& row);
  // A file chosen through the row's "...": shown as the project will store it, or refused now
  // under caption (false), the row as it was.
  bool Choose(const std::string& chosen, const std::string& caption);
  // The stored row while the edit shows it unchanged.
  std::optional<std::string> Unchanged() const;
  // The row as it stands now, never refused (a file dialog's start, a row read while the dialog
  // is open): the stored row while unchanged, else the text as a typed name.
  std::string Current() const;
  // OK: the row to store - the stored one while unchanged, else the typed name kept as a chosen
  // one is (StorableChoice, core/Publics) - or nullopt after saying why not under caption.
  std::optional<std::string> Take(const std::string& caption) const;

 private:
  // A typed text as a name: exact where the code page holds it, else its letters through the
  // path crossing; "\" is the separator stored projects write, not a letter of a name.
  std::string Typed() const;
  QLineEdit* edit_;
  std::string row_;
  QString shown_;
};
