#pragma once
// What every fuzz target shares: an offscreen Qt application, a private folder for the files
// the program reads and writes, and the input written as a file there, so each target goes
// through the program's own file reading.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// Once per process: offscreen QApplication, KELVANTO_HOME and TMPDIR in a private folder.
void Init();
// The private folder, ending in "/".
const std::string& Dir();
// Writes the bytes to Dir() + name and returns the path.
std::string WriteFile(const std::string& name, const std::uint8_t* data, std::size_t size);

// The code points of UTF-8 text, as a screen draws them; a byte that is none is U+FFFD.
std::vector<char32_t> CodePoints(const std::string& s);

}  // namespace fuzz
