#pragma once
// Memory text files of the ROM and RAM: one byte per line as two upper-case hexadecimal digits.
// The reader is lenient on purpose, so that hand-written files and dumps of other tools load:
// wherever two hexadecimal digits ("0".."9", "A".."F") stand side by side in a line they form
// one byte, everything else is skipped, and a pair never spans two lines.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace memtext {

// The file's text for the first `size` bytes: "12\r\n34\r\n...".
std::string Write(const std::uint8_t* data, int size);

// Clears the first `size` bytes of dest and fills them from the text; returns the number of
// bytes taken (at most size). size is clamped to 0..65536.
int Parse(const char* text, std::size_t length, std::uint8_t* dest, int size);

// Resolves the name as a project's data file (FindDataFile) and reads it as Parse does. A file
// that cannot be found or read (an empty name included) leaves the bytes all zero and gives 0.
int LoadFile(const std::string& name, std::uint8_t* dest, int size);

// The same for the memory editor, which must not lose what the user has in it: a file that
// cannot be found or read leaves the bytes as they are and gives nothing.
std::optional<int> TryLoadFile(const std::string& name, std::uint8_t* dest, int size);

// Writes the text of Write to the path (through a temporary file); false when that failed.
bool SaveFile(const std::string& path, const std::uint8_t* data, int size);

}  // namespace memtext
