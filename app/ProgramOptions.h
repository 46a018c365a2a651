#pragma once
// The options a user types after the program's name that are answered before any window or
// library exists: the usage and the version are printed and the program ends, and an option it
// does not know is refused with the usage instead of being taken for a project file's name.
// Everything else (a project, "/run", "--self-check ...", "--devices") starts the program.
#include <string>
#include <vector>

enum class TStartRequest { Run, Help, Version, Refused };

struct TStartOptions {
  TStartRequest Request = TStartRequest::Run;
  std::string Refused;  // the option refused, as typed
};

TStartOptions ParseStartOptions(const std::vector<std::string>& args);

// In the language index given (0 German, 1 English, 2 French); UTF-8, for the terminal.
std::string UsageText(int language);
std::string VersionText();
// "unknown option" and the option, in the language given.
std::string RefusedText(const std::string& option, int language);
