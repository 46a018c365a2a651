#pragma once
// What the pen plotter and the value table share: number texts of the class library, the
// program's data folder, file error texts, and handing a file over to another program.
#include <functional>
#include <string>
#include <vector>

// The number as the class library's FloatToStr writes it: the shortest general form of up to
// 15 significant digits with the locale's decimal separator ("-10", "2,5", "1E20").
std::string ShortFloatText(double v);
// The program's "Data" folder as it is spelled on disk, ending in "/".
std::string ProgramDataFolder();

// The other programs a table is handed to.
enum class THandOverTarget { Spreadsheet, WordProcessor, TextEditor };

// Writes the bytes into a new file of the process's private temporary folder ("<base>_<n>.<ext>")
// and starts the user's program of the kind for it (and for `before`, files opened first, such
// as a template) directly, without a shell. Returns the file written, or "" when nothing could
// be written or no program was found; the caller shows the message.
std::string HandOverFile(THandOverTarget target, const std::string& base, const std::string& ext,
                         const std::string& bytes, const std::vector<std::string>& before = {});

// Seams of the hand-over, replaced by tests: where a program name is found on the search path
// ("" when it is not there), and how a program is started (detached, arguments as given).
extern std::function<std::string(const std::string& name)> ProgramFinder;
extern std::function<bool(const std::string& program, const std::vector<std::string>& args)> ProgramStarter;
// The programs tried in turn for a target: the program name, then its fixed arguments.
const std::vector<std::vector<std::string>>& HandOverCandidates(THandOverTarget target);
