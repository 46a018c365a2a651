#pragma once
// The short file accesses of the file components: each opens the file for one access and closes
// it again, so that other programs can use the file during a run (only on a disk that writes on at
// a file's end through the open that made it alone, a recording stays open until the run stops).
// Only regular files are
// written or read: a name that points at a device or a pipe must not block or feed the step.
// Paths are ANSI texts with either separator. Nothing here shows a message.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fileaccess {

// The program's "Data" folder as it is spelled on disk, ending in a separator ("Data/" below
// the program folder when there is none yet).
std::string DataFolder();
// The same, created when it is missing; "" when it cannot be.
std::string MadeDataFolder();

// Appends the bytes; the file is created when missing. False when it cannot be written.
bool Append(const std::string& path, const void* data, std::size_t n);
// The file emptied (created when missing).
bool CreateEmpty(const std::string& path);
// The size of a regular file; nullopt when there is none or it cannot be opened.
std::optional<std::uint64_t> Size(const std::string& path);
// Up to n bytes from position pos; nullopt when the file cannot be opened.
std::optional<std::vector<std::uint8_t>> ReadAt(const std::string& path, std::uint64_t pos, std::size_t n);

}  // namespace fileaccess
