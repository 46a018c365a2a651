#pragma once
// The program's own artwork, drawn at start: the tool bar pictures (by the image list's names),
// the screen cursors (by their numbers) and the title picture of the info window.
#include <QCursor>
#include <QIcon>
#include <QPixmap>

QIcon ToolIcon(const char* name);
// 1 "LUPE", 2 "Finger", 3 "LOETEN", 4 "HAND", 14 "ANSCHLUSS", 15 "TEXT", 16 "INVERT"; any
// other number the arrow.
QCursor ScreenCursor(int number);
// 260 x 140: "TITEL.BMP" from the program folder when it is there and readable, else our own.
QPixmap TitlePicture(const std::string& programFolder);
