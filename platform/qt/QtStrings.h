#pragma once
#include <QString>
#include <string>

// ANSI (Windows-1252) <-> QString: the one place where a system text crosses into Qt.
QString ToQ(const std::string& ansi);
std::string FromQ(const QString& s);
// A text the user only reads (a message, a title): the folders it names by an alias are named as
// he named them. Never for what comes back through FromQ: the letters there would be lost.
QString ShownQ(const std::string& ansi);
