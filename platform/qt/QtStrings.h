#pragma once
#include <QString>
#include <optional>
#include <string>

// ANSI (Windows-1252) <-> QString: the one place where a system text crosses into Qt.
QString ToQ(const std::string& ansi);
// What the user typed, pasted or chose in a widget, as the program keeps it: the exact
// Windows-1252 text, or nullopt when a letter of it has no place in that code page. The caller
// refuses it then and keeps its old value (KeptOrRefused in panel/KeptText says why to the user).
std::optional<std::string> KeptQ(const QString& s);
// For a text the program only shows, searches or compares and never keeps (a tooltip written
// into a web page, a search word, a title for a message): letters the code page lacks become "?".
// Each use is listed, looked at, in tests/qt_text_allow.txt; a kept text goes through KeptQ.
std::string LossyFromQ(const QString& s);
// A widget's text the program put there itself (a tab caption, a list entry, a label, an editor's
// text read while its dialog is still open): the exact text, else its letters through the path
// crossing's escapes - never a "?". Not for a text the user gives the program to keep: that is
// KeptQ's. Each use is listed in tests/qt_text_allow.txt too.
std::string OwnText(const QString& s);
// A path crosses into Qt and back as it crosses to the disk (files::OsPath / FromOsPath): a name
// from a file dialog, the command line, a folder Qt names keeps its letters. KeptQ would refuse
// those the code page lacks.
QString PathQ(const std::string& ansi);
std::string FromPathQ(const QString& path);
// A text the user only reads (a message, a title): the paths it names are shown with their own
// letters. Never for what comes back through KeptQ.
QString ShownQ(const std::string& ansi);
