#include <QString>

// Conversions between the system's ANSI strings and Qt's strings live with the Qt layer.
#include "platform/qt/QtStrings.h"
#include "platform/Ansi.h"
#include "platform/Files.h"

QString ToQ(const std::string& ansi) { return QString::fromStdString(AnsiToUtf8(ansi)); }
std::string FromQ(const QString& s) { return Utf8ToAnsi(s.toStdString()); }
QString ShownQ(const std::string& ansi) { return QString::fromStdString(files::Shown(ansi)); }
QString PathQ(const std::string& ansi) { return QString::fromStdString(files::OsPath(ansi)); }
std::string FromPathQ(const QString& path) { return files::FromOsPath(path.toStdString()); }
