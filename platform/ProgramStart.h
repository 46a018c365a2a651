#pragma once
// Starting a program or opening a document with an action, without a shell: the program and
// its arguments are handed to the system as a list, so no character of a file name or an
// argument is ever read as a command.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sys {

// What the board asked for, as the system's shell call takes it. Texts are ANSI.
struct ShellRequest {
  std::string Verb;        // "" (the default action), "OPEN", "PRINT", "EXPLORE"
  std::string File;        // the program, document or folder
  std::string Parameters;  // one text; see SplitArguments
  std::string Directory;   // "" = the program's current folder
  int ShowCommand = 5;     // the window state the caller asks for (5 show, 6 minimised, 3 maximised, ...)
};

// The arguments of a parameter text: blanks and tabs separate them, double quotes group a part
// with blanks into one argument and are dropped; no other character has a meaning.
std::vector<std::string> SplitArguments(const std::string& text);

// The arguments a start hands its program (UTF-8): each one's text with the path crossing's escapes
// as the letters they stand for (files::ArgumentText), so that the name a question shows and
// follows is the name the program gets; nullopt when one holds a mark outside an escape.
std::optional<std::vector<std::string>> StartArguments(const std::string& parameters);

// The program and arguments that carry out a request (UTF-8, ready for the system): a
// program is started with its arguments, a document or folder is opened by the desktop's
// opener, "PRINT" hands the file to the print spooler, "EXPLORE" opens the folder. Nothing for
// an empty file, an unknown action, or a program or argument that spells no text (a mark
// outside an escape).
std::optional<std::vector<std::string>> CommandFor(const ShellRequest& request);

// Carries out a request and returns at once; false when nothing could be started. Tests
// install their own executor to see the requests (nullptr: the system again).
bool ShellExecute(const ShellRequest& request);
using ShellExecutor = std::function<bool(const ShellRequest&)>;
void SetShellExecutor(ShellExecutor executor);
// Tests: what the child calls, before its program runs, to give up the port grants (it must be
// safe between fork and exec); nullptr: the kernel's withdrawal again.
void SetPortWithdrawalForTests(void (*withdraw)());

// The program a bare name stands for: the first regular executable file of that name in an
// absolute folder of PATH ("/usr/bin:/bin" when unset). An empty, "." or other relative entry
// names a folder that depends on where the program happens to run, so it is skipped: a
// document's folder must not supply the opener. "" when none is found; a name with a "/" is
// returned as it is.
std::string FindProgram(const std::string& name);
// Removes the empty and relative entries of PATH from the process's environment, for the
// programs Qt starts on its own (the desktop's opener of a web address) and every child.
void DropRelativeSearchPath();

// The value a variable has in the environment every started program gets ("" and false when
// it has none there): the program's own environment, with the started program asked not to
// write its caches beside its code (PYTHONDONTWRITEBYTECODE=1), so that the folder it was
// allowed with stays as it was and its next start does not ask again.
bool ChildVariable(const std::string& name, std::string& value);

// Starts argv[0] (found by FindProgram when it has no "/") with its arguments in
// `directory` (empty: the current one), without waiting for it; false when it did not start.
// The started program holds none of the port ranges this program granted itself at its start.
bool SpawnDetached(const std::vector<std::string>& argv, const std::string& directory);
// Starts argv[0] as SpawnDetached does, its standard input, output and error on /dev/null: what
// it says is for the caller to judge by its end, not for the user's terminal. Its process id, 0
// when it did not start; the caller collects its end with ChildEnded, or leaves that to
// LetChildGo.
pid_t SpawnSilent(const std::vector<std::string>& argv);
// The exit code of a child of SpawnSilent once it has ended (128 + the signal that ended it),
// nullopt while it runs.
std::optional<int> ChildEnded(pid_t pid);
// Its end is collected whenever it comes, by a thread of its own.
void LetChildGo(pid_t pid);
// The same for a program, its arguments and its folder given as ANSI texts.
bool StartDetached(const std::string& program, const std::vector<std::string>& args, const std::string& directory);

}  // namespace sys
