#pragma once
#include <QString>
#include <string>

// ANSI (Windows-1252) <-> QString: the one place where a system text crosses into Qt.
QString ToQ(const std::string& ansi);
std::string FromQ(const QString& s);
// A path crosses into Qt and back as it crosses to the disk (files::OsPath / FromOsPath): a name
// from a file dialog, the command line, a folder Qt names keeps its letters. FromQ would make
// "?" of those the code page lacks.
QString PathQ(const std::string& ansi);
std::string FromPathQ(const QString& path);
// A text the user only reads (a message, a title): the paths it names are shown with their own
// letters. Never for what comes back through FromQ.
QString ShownQ(const std::string& ansi);
