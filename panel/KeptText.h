#pragma once
// The user's text from a widget into a text the project keeps in Windows-1252: kept exactly, or
// refused where it is given, with a message in the program's language, and the old value kept.
// No road turns a letter the code page lacks into "?".
#include <QString>
#include <optional>
#include <string>

class QAbstractItemView;
class QLineEdit;
class QPlainTextEdit;

// The message that refuses `typed` (the letters the code page lacks named in it), in the
// program's language; Windows-1252 with the path crossing's escapes, so a box shows the letters.
// A hidden text (a password) is not repeated in it, nor are its letters.
std::string TextRefusal(const QString& typed, bool hidden = false);
// The exact text, or nullopt after saying why not under `caption` (to the run's notes while a run
// starts, else in a message box). The caller writes nothing then.
std::optional<std::string> KeptOrRefused(const QString& typed, const std::string& caption, bool hidden = false);
// A field whose text a dialog applies as it changes (a preview, a print headline): a change the
// code page cannot hold is taken back at once with the message, the text before it kept. An
// empty caption is the window's title when the message is shown.
void KeepLettersOf(QLineEdit* edit, const std::string& caption);
void KeepLettersOf(QPlainTextEdit* edit, const std::string& caption);
// A grid's column: a cell's edit the code page cannot hold is not taken into the cell, with the
// message; the cell keeps its text.
void KeepLettersOf(QAbstractItemView* grid, int column, const std::string& caption);
// The text of a field KeepLettersOf guards (or that only ever held our own texts).
std::string KeptTextOf(const QLineEdit* edit);
std::string KeptTextOf(const QPlainTextEdit* edit);
