#pragma once
// The options a user types after the program's name that are answered before any window or
// library exists: the usage and the version are printed and the program ends, and an option it
// does not know is refused with the usage instead of being taken for a project file's name.
// Everything else (a project, "/run", "--self-check ...", "--devices") starts the program.
#include <functional>
#include <string>
#include <vector>

// UnknownLanguage: the self-check's "--lang" names no language of the program.
enum class TStartRequest { Run, Help, Version, Refused, UnknownLanguage };

struct TStartOptions {
  TStartRequest Request = TStartRequest::Run;
  std::string Refused;  // the option refused or the language code not known, as typed
};

// "de", "en", "fr" -> 0, 1, 2; -1 for any other text.
int LanguageOfCode(const std::string& code);

TStartOptions ParseStartOptions(const std::vector<std::string>& args);

// In the language index given (0 German, 1 English, 2 French); UTF-8, for the terminal.
std::string UsageText(int language);
std::string VersionText();
// "unknown option" and the option, in the language given.
std::string RefusedText(const std::string& option, int language);
// "unknown language" and the code typed after "--lang", with the codes known.
std::string UnknownLanguageText(const std::string& code, int language);

// Whether Qt could open no window at all: the platform Qt would take is the X11 one (named by
// "-platform", else by QT_QPA_PLATFORM, else Qt's default) and no X display answers, nor, for
// the default, a Wayland one; a named Wayland platform needs its compositor. Platforms that need
// no display (offscreen, minimal, vnc, ...) and any this cannot judge are left to Qt. Qt itself
// would abort the process on such a start.
struct TDisplayEnvironment {
  std::string Display;         // DISPLAY
  std::string WaylandDisplay;  // WAYLAND_DISPLAY
  std::string Platform;        // QT_QPA_PLATFORM
  // Whether the display named answers; left empty, a named display counts as answering.
  std::function<bool(const std::string&)> X11Answers = nullptr;
  std::function<bool(const std::string&)> WaylandAnswers = nullptr;
};
// The environment of this process, with probes that try each display as Qt would reach it.
TDisplayEnvironment CurrentDisplayEnvironment();
// "silent", if given, receives the first display that was named but did not answer.
bool NoDisplayReachable(const std::vector<std::string>& args, const TDisplayEnvironment& env,
                        std::string* silent = nullptr);
// How to start the program without a display, for the terminal: the command line as given,
// under a virtual display, and what answers without one.
// "silent" names a display that was set but did not answer.
std::string NoDisplayText(const std::string& program, const std::vector<std::string>& args, int language,
                          const std::string& silent = "");
