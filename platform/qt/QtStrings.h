#pragma once
#include <QString>
#include <string>

// ANSI (Windows-1252) <-> QString: the one place where a system text crosses into Qt.
QString ToQ(const std::string& ansi);
std::string FromQ(const QString& s);
