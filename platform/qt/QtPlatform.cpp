#include <QString>

// Conversions between the system's ANSI strings and Qt's strings live with the Qt layer.
#include "platform/qt/QtStrings.h"
#include "platform/Ansi.h"
#include "platform/Files.h"

QString ToQ(const std::string& ansi) { return QString::fromStdString(AnsiToUtf8(ansi)); }
std::optional<std::string> KeptQ(const QString& s) {
  const std::string utf8 = s.toStdString();
  std::string ansi = Utf8ToAnsi(utf8);
  // The code page maps each of its letters to one code point and back: a text it holds comes
  // back byte for byte, and any letter it lacks (or a broken surrogate) does not.
  if (AnsiToUtf8(ansi) != utf8) return std::nullopt;
  return ansi;
}
std::string LossyFromQ(const QString& s) { return Utf8ToAnsi(s.toStdString()); }
std::string OwnText(const QString& s) { return KeptQ(s).value_or(FromPathQ(s)); }
QString ShownQ(const std::string& ansi) { return QString::fromStdString(files::Shown(ansi)); }
QString PathQ(const std::string& ansi) { return QString::fromStdString(files::OsPath(ansi)); }
std::string FromPathQ(const QString& path) { return files::FromOsPath(path.toStdString()); }
