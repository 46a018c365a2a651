#pragma once
// The system keeps its texts as Windows-1252 bytes ("ANSI"); UTF-8 appears only where
// text crosses into Qt, the file system or a UTF-8 peer. These are the only crossings.
#include <string>
#include <string_view>

// Windows-1252 bytes -> UTF-8. Bytes that code page leaves undefined map to U+FFFD-free
// C1 controls, exactly as Windows' MultiByteToWideChar does for them.
std::string AnsiToUtf8(std::string_view ansi);
// UTF-8 -> Windows-1252. Characters outside the code page (and broken sequences) become "?".
std::string Utf8ToAnsi(std::string_view utf8);
// One code point -> its Windows-1252 byte, or '?' when the code page has none.
char CodePointToAnsi(char32_t cp);
// One Windows-1252 byte -> its code point.
char32_t AnsiToCodePoint(unsigned char c);
// UTF-16 code units (as read from a wide string) -> Windows-1252.
std::string Utf16ToAnsi(std::u16string_view s);

// Source files are UTF-8; a literal the system shows or stores goes through this first:
// "Zähler"_a is the 6 bytes the system keeps in memory.
inline std::string operator""_a(const char* s, std::size_t n) { return Utf8ToAnsi(std::string_view(s, n)); }
