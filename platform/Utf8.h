#pragma once
// The one writer of UTF-8 the text crossings share (platform/Ansi, the path crossing).
#include <string>

void AppendUtf8(std::string& out, char32_t cp);
