#include "platform/ProgramStart.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <thread>

#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/WindowState.h"

extern char** environ;

namespace sys {
namespace {

ShellExecutor gExecutor;

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool IsFolder(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsExecutableFile(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The entries of PATH (or its default) in order.
std::vector<std::string> SearchPath() {
  const char* env = std::getenv("PATH");
  const std::string list = env ? env : "/usr/bin:/bin";
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at <= list.size()) {
    std::size_t end = list.find(':', at);
    if (end == std::string::npos) end = list.size();
    out.push_back(list.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

// A file the system can run: a regular executable file, or a bare name the search path finds.
bool IsProgram(const std::string& path) {
  if (path.find('/') == std::string::npos) return !FindProgram(path).empty();
  return IsExecutableFile(path);
}

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// The opener takes a name that begins with "-" for an option of its own.
std::string NotAnOption(const std::string& path) { return !path.empty() && path[0] == '-' ? "./" + path : path; }

// What a started program is asked by its environment, over the program's own.
constexpr const char* kChildSettings[][2] = {{"PYTHONDONTWRITEBYTECODE", "1"}};

// The environment of a started program, made before the fork (the child may not allocate).
std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> out;
  for (char** e = environ; e && *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const auto& s : kChildSettings)
      if (entry.rfind(std::string(s[0]) + "=", 0) == 0) replaced = true;
    if (!replaced) out.push_back(entry);
  }
  for (const auto& s : kChildSettings) out.push_back(std::string(s[0]) + "=" + s[1]);
  return out;
}

}  // namespace

bool ChildVariable(const std::string& name, std::string& value) {
  value.clear();
  for (const auto& s : kChildSettings)
    if (name == s[0]) {
      value = s[1];
      return true;
    }
  const char* v = name.empty() || name.find('=') != std::string::npos ? nullptr : std::getenv(name.c_str());
  if (!v) return false;
  value = v;
  return true;
}

std::string FindProgram(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return name;
  for (std::string dir : SearchPath()) {
    if (dir.empty() || dir[0] != '/') continue;
    if (dir.back() != '/') dir += '/';
    if (IsExecutableFile(dir + name)) return dir + name;
  }
  return {};
}

void DropRelativeSearchPath() {
  const char* env = std::getenv("PATH");
  if (!env) return;
  std::string kept;
  for (const std::string& dir : SearchPath())
    if (!dir.empty() && dir[0] == '/') kept += (kept.empty() ? "" : ":") + dir;
  if (kept != env) ::setenv("PATH", kept.c_str(), 1);
}

std::vector<std::string> SplitArguments(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  bool inQuotes = false, any = false;
  for (char c : text) {
    if (c == '"') {
      inQuotes = !inQuotes;
      any = true;
    } else if ((c == ' ' || c == '\t') && !inQuotes) {
      if (any) out.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += c;
      any = true;
    }
  }
  if (any) out.push_back(cur);
  return out;
}

std::optional<std::vector<std::string>> StartArguments(const std::string& parameters) {
  std::vector<std::string> out;
  for (const std::string& a : SplitArguments(parameters)) {
    auto text = files::ArgumentText(a);
    if (!text) return std::nullopt;
    out.push_back(std::move(*text));
  }
  return out;
}

std::optional<std::vector<std::string>> CommandFor(const ShellRequest& request) {
  if (request.File.empty()) return std::nullopt;
  // One reading of the program and of each argument, the one the trust rule follows and shows:
  // a mark outside an escape spells nothing, and whatever file it came to run would be a third
  // one, neither the shown nor the followed.
  const auto arguments = StartArguments(request.Parameters);
  if (!arguments || files::NamesNoFile(request.File)) return std::nullopt;
  const std::string file = files::OsPath(request.File);
  const std::string verb = Upper(request.Verb);
  if (verb == "PRINT") return std::vector<std::string>{"lp", "--", file};
  if (verb == "EXPLORE") return std::vector<std::string>{"xdg-open", NotAnOption(IsFolder(file) ? file : FolderOf(file))};
  if (!verb.empty() && verb != "OPEN") return std::nullopt;
  // A relative name is the one in the folder the start runs in (its working folder, else the
  // current one): judged there, as the started program finds it.
  const std::string folder = request.Directory.empty() ? std::string() : files::OsPath(request.Directory);
  const std::string there =
      !folder.empty() && file[0] != '/' && file.find('/') != std::string::npos ? folder + "/" + file : file;
  if (!IsFolder(there) && (file.find('/') == std::string::npos ? IsProgram(file) : IsExecutableFile(there))) {
    std::vector<std::string> argv{file};
    argv.insert(argv.end(), arguments->begin(), arguments->end());
    return argv;
  }
  return std::vector<std::string>{"xdg-open", NotAnOption(file)};
}

namespace {

// The port ranges the program granted itself at its start (ioperm) survive fork and exec: a
// started program would hold them too. Withdrawing every port needs no capability and is
// harmless where nothing was granted or the kernel has no port I/O.
void WithdrawPortGrants() {
#if defined(SYS_ioperm)
  ::syscall(SYS_ioperm, 0UL, 65536UL, 0);
#endif
}
void (*gWithdrawPortGrants)() = WithdrawPortGrants;

// close_range's flag that marks the range close-on-exec instead of closing it (Linux 5.11; an
// older kernel refuses the call and the flags set at each open stand alone).
constexpr unsigned kCloseRangeCloexec = 1U << 2;

// Starts the program and collects its end on a thread of its own; the process id, 0 when it
// did not start. Between fork and exec the child calls only what is safe in a copy of a
// threaded process: it gives up the port grants, changes its folder and runs the program, and
// tells the parent through a pipe (closed by a successful exec) when either failed.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& directory, bool quiet = false, bool collect = true) {
  if (argv.empty()) return 0;
  // Always by an absolute path: a search of PATH would also take an empty or relative entry,
  // that is the current folder.
  const std::string program = FindProgram(argv[0]);
  if (program.empty()) return 0;
  std::vector<char*> args;
  args.push_back(const_cast<char*>(program.c_str()));
  for (std::size_t i = 1; i < argv.size(); ++i) args.push_back(const_cast<char*>(argv[i].c_str()));
  args.push_back(nullptr);
  const std::vector<std::string> environment = ChildEnvironment();
  std::vector<char*> env;
  for (const std::string& e : environment) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);
  const char* folder = directory.empty() ? nullptr : directory.c_str();
  void (*withdraw)() = gWithdrawPortGrants;
  // Opened here: between fork and exec only dup2 is left to do.
  const int nowhere = quiet ? ::open("/dev/null", O_RDWR | O_CLOEXEC) : -1;
  if (quiet && nowhere < 0) return 0;
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    if (nowhere >= 0) ::close(nowhere);
    return 0;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(report[0]);
    ::close(report[1]);
    if (nowhere >= 0) ::close(nowhere);
    return 0;
  }
  if (pid == 0) {
    ::close(report[0]);
    if (nowhere >= 0) {
      ::dup2(nowhere, 0);
      ::dup2(nowhere, 1);
      ::dup2(nowhere, 2);
    }
    if (withdraw) withdraw();
    // Our own descriptors are close-on-exec from their open; one a library opened without the
    // flag would still reach the program. The report pipe is close-on-exec already.
#if defined(SYS_close_range)
    ::syscall(SYS_close_range, 3U, ~0U, kCloseRangeCloexec);
#endif
    int error = 0;
    if (folder && ::chdir(folder) != 0) {
      error = errno;
    } else {
      ::execve(args[0], args.data(), env.data());
      error = errno;
    }
    while (::write(report[1], &error, sizeof error) < 0 && errno == EINTR) {
    }
    ::_exit(127);
  }
  ::close(report[1]);
  if (nowhere >= 0) ::close(nowhere);
  int error = 0;
  ssize_t got;
  while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  if (got > 0) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return 0;
  }
  if (!collect) return pid;
  // The started program runs on its own; someone must still collect its end.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return pid;
}
}  // namespace

bool SpawnDetached(const std::vector<std::string>& argv, const std::string& directory) {
  return Spawn(argv, directory) != 0;
}

pid_t SpawnSilent(const std::vector<std::string>& argv) { return Spawn(argv, {}, true, false); }

std::optional<int> ChildEnded(pid_t pid) {
  int status = 0;
  pid_t r;
  while ((r = ::waitpid(pid, &status, WNOHANG)) < 0 && errno == EINTR) {
  }
  if (r == 0) return std::nullopt;
  // Collected already, or not ours: it has ended as far as anyone can tell.
  if (r < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

void LetChildGo(pid_t pid) {
  if (pid <= 0) return;
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

bool StartDetached(const std::string& program, const std::vector<std::string>& args, const std::string& directory) {
  std::vector<std::string> argv{files::OsPath(program)};
  for (const std::string& a : args) argv.push_back(AnsiToUtf8(a));
  return SpawnDetached(argv, directory.empty() ? std::string() : files::OsPath(directory));
}

bool ShellExecute(const ShellRequest& request) {
  if (gExecutor) return gExecutor(request);
  auto argv = CommandFor(request);
  if (!argv) return false;
  const pid_t pid = Spawn(*argv, request.Directory.empty() ? std::string() : files::OsPath(request.Directory));
  if (pid == 0) return false;
  // A program started itself gets the asked window state on its first window where the desktop
  // allows it (X11); a document's window belongs to whatever program the opener picks, which
  // cannot be told by the opener's process id, so it opens as that program likes.
  const WindowState state = StateOfShowCommand(request.ShowCommand);
  if (state != WindowState::Unchanged && (*argv)[0] == files::OsPath(request.File))
    std::thread([pid, state] { SetFirstWindowState(pid, state, 15000); }).detach();
  return true;
}

void SetShellExecutor(ShellExecutor executor) { gExecutor = std::move(executor); }

void SetPortWithdrawalForTests(void (*withdraw)()) { gWithdrawPortGrants = withdraw ? withdraw : WithdrawPortGrants; }

}  // namespace sys
