#include "core/Trust.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <utility>

#include "core/BT_Makro.h"
#include "core/Iobt.h"
#include "core/Limits.h"
#include "core/Publics.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ProgramStart.h"
#include "platform/Sha256.h"
#include "platform/UiServices.h"

namespace trust {

namespace {

std::string gProjectFile;
// What the last run start allowed: each listed act by its object (and the object's place, see
// ActionKey). Whatever an object does outside that is not here is refused, listed or not.
std::set<std::pair<const TBauteil*, std::string>> gAllowedActs;

// A label is the project's own text: it is cut so that it cannot crowd out what will run.
constexpr std::size_t kLabelLength = 60;

std::string TrustFile() { return files::SettingsDir() + "Trust.ini"; }

// The project file as one key (a path may hold any character an INI key cannot): its path and
// its bytes, so that another project saved over the same file is another project.
std::string ProjectKey(const std::string& projectFile) {
  std::error_code ec;
  std::string p = files::NativeSeparators(projectFile);
  std::string content;
  if (!p.empty()) {
    const auto abs = std::filesystem::absolute(AnsiToUtf8(p), ec);
    if (!ec) p = Utf8ToAnsi(abs.lexically_normal().string());
    if (auto bytes = files::ReadAll(projectFile)) content = sha256::Hex(bytes->data(), bytes->size());
  }
  return sha256::Hex("project\n" + p + "\n" + content);
}

// Where the object sits in the project: class and number of each macro on the way down from
// the main board, then its own. A saved and reopened project gives the same object the same
// place; a component inserted later (a macro from elsewhere whose inner program start carries
// the same label) has a place no earlier answer covered.
std::string Place(const TBauteil& obj) {
  auto step = [](const TBauteil& o, const TPlatine* board) {
    std::string s = o.ClassName();
    if (auto* io = dynamic_cast<const TIOBauteil*>(&o)) s += "#" + std::to_string(io->Number);
    else if (board) s += "@" + std::to_string(board->IndexOf(&o));
    return s;
  };
  // A macro's Board field names its inner board.
  const TPlatine* board = dynamic_cast<const TMakro*>(&obj) ? (obj.Board ? obj.Board->ParentBoard : nullptr) : obj.Board;
  std::string place = step(obj, board);
  for (int depth = 0; board && board->Makro && depth <= limits::kMaxMakroDepth; ++depth) {
    const TMakro* m = board->Makro;
    board = board->ParentBoard;
    place = step(*m, board) + "/" + place;
  }
  return place;
}

// An act is allowed for the object that acts, not for whichever object has the same settings.
std::string KeyAt(const TBauteil* owner, const std::string& settings) {
  return owner ? "at " + Place(*owner) + "\n" + settings : settings;
}
std::string ActionKey(const TOutsideAction& a) { return KeyAt(a.Owner, a.Settings); }
std::string ActionHash(const TOutsideAction& a) { return sha256::Hex(ActionKey(a)); }

std::set<std::string> RememberedUnder(const std::string& key);
std::set<std::string> Remembered(const std::string& projectFile) { return RememberedUnder(ProjectKey(projectFile)); }

void RememberUnder(const std::string& key, const std::set<std::string>& known) {
  std::string line;
  for (const auto& h : known) line += (line.empty() ? "" : " ") + h;
  try {
    TMemIniFile ini(TrustFile());
    ini.WriteString("Allowed", key, line);
    ini.UpdateFile();
  } catch (const EIniFileException&) {
    // Allowed for now; a settings folder that cannot be written only means asking again.
  }
}

std::set<std::string> RememberedUnder(const std::string& key) {
  TMemIniFile ini(TrustFile());
  std::istringstream in(ini.ReadString("Allowed", key, ""));
  std::set<std::string> out;
  for (std::string h; in >> h;) out.insert(h);
  return out;
}

void CollectInto(TPlatine& board, std::vector<TOutsideAction>& out, std::vector<TBauteil*>& all) {
  for (const auto& up : board.Objects()) {
    TBauteil* o = up.get();
    all.push_back(o);
    const std::size_t before = out.size();
    o->OutsideActions(out);
    for (std::size_t i = before; i < out.size(); ++i) out[i].Owner = o;
    if (auto* m = dynamic_cast<TMakro*>(o))
      if (TPlatine* inner = m->InnerBoard()) CollectInto(*inner, out, all);
  }
}

std::string Canonical(const std::string& ansiPath) {
  std::error_code ec;
  auto p = std::filesystem::weakly_canonical(std::filesystem::absolute(AnsiToUtf8(files::NativeSeparators(ansiPath)), ec), ec);
  return ec ? std::string() : p.lexically_normal().string();
}

bool Below(const std::string& path, const std::string& folder) {
  if (folder.empty() || path.empty()) return false;
  std::string f = folder;
  if (f.back() != '/') f += '/';
  return path.rfind(f, 0) == 0 && path.size() > f.size();
}

// Below the folder and the project's data: no hidden name on the way down (a login script, a
// repository's settings) and no executable file. The home folder and the root are nobody's own
// folder: a project saved there does not own them.
bool OwnFileIn(const std::string& path, const std::string& folder) {
  if (!Below(path, folder)) return false;
  const char* home = std::getenv("HOME");
  if (folder == "/" || (home && *home && folder == Canonical(Utf8ToAnsi(home)))) return false;
  const std::string rest = path.substr(folder.size() + (folder.back() == '/' ? 0 : 1));
  for (std::size_t at = 0; at < rest.size();) {
    if (rest[at] == '.') return false;
    const std::size_t slash = rest.find('/', at);
    if (slash == std::string::npos) break;
    at = slash + 1;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0) return false;
  return true;
}

std::set<std::string> CompiledAllowances() {
  TMemIniFile ini(TrustFile());
  std::istringstream in(ini.ReadString("Compiled", "Allowed", ""));
  std::set<std::string> out;
  for (std::string h; in >> h;) out.insert(h);
  return out;
}

std::string Flat(std::string text) {
  // A line break inside a setting must not pass for a line of the list.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return text;
}

// A settings file read again only when it changed: the checks below run before every byte a
// writer writes.
struct IniCache {
  std::string path;
  struct timespec mtime {};
  off_t size = -1;
  ino_t inode = 0;
  TMemIniFile ini;
};

TMemIniFile& Cached(IniCache& c, const std::string& path) {
  struct stat st {};
  const bool there = ::stat(AnsiToUtf8(path).c_str(), &st) == 0;
  if (!there) st = {};
  if (c.path != path || c.size != (there ? st.st_size : -1) || c.inode != st.st_ino || c.mtime.tv_sec != st.st_mtim.tv_sec ||
      c.mtime.tv_nsec != st.st_mtim.tv_nsec) {
    c.path = path;
    c.size = there ? st.st_size : -1;
    c.inode = st.st_ino;
    c.mtime = st.st_mtim;
    const auto bytes = there ? files::ReadAll(path) : std::nullopt;
    c.ini.SetText(bytes ? std::string(bytes->begin(), bytes->end()) : std::string());
  }
  return c.ini;
}

IniCache gTrustIni, gDevicesIni;

// The project as the owner of the files it starts: its path, whatever its bytes.
std::string ProjectOwner(const std::string& projectFile) {
  return projectFile.empty() ? std::string() : sha256::Hex("owner\n" + Canonical(projectFile));
}

// The files an allowed act starts (its "runs" lines) are the project's: no other project may
// change them unasked.
void NoteStartedFiles(const std::string& projectFile, const std::vector<TOutsideAction>& actions) {
  const std::string owner = ProjectOwner(projectFile);
  if (owner.empty()) return;
  std::vector<std::string> paths;
  for (const auto& a : actions) {
    std::istringstream in(a.Settings);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("runs ", 0) == 0)
        if (const std::size_t at = line.find(' ', 5); at != std::string::npos) paths.push_back(line.substr(at + 1));
  }
  if (paths.empty()) return;
  try {
    TMemIniFile ini(TrustFile());
    for (const auto& p : paths) ini.WriteString("Started", sha256::Hex(Canonical(p)), owner);
    ini.UpdateFile();
  } catch (const EIniFileException&) {
    // Not noted: other projects are then not asked before writing these files.
  }
}

bool EndsWithNoCase(const std::string& text, const std::string& tail) {
  if (text.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - tail.size() + i])) != tail[i]) return false;
  return true;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Files no project owns, wherever they lie (canonical path): the program's settings (its
// allowances among them) and the per-user folder beside its data, the vendor folder whose
// libraries the program loads, project and macro files (what opens them runs what they hold),
// another project's values file, and what another project starts.
bool NobodysOwn(const std::string& p) {
  const std::string user = Canonical(files::UserDir());
  if (p == user || Below(p, user)) {
    const std::string data = Canonical(files::UserDir() + "Data");
    if (!Below(p, data)) return true;
  }
  const std::string settings = Canonical(files::SettingsDir());
  if (p == settings || Below(p, settings)) return true;
  const std::string vendor = Cached(gDevicesIni, files::SettingsDir() + "Devices.ini").ReadString("Vendor", "Folder", "");
  if (!vendor.empty()) {
    const std::string v = Canonical(vendor);
    if (!v.empty() && (p == v || Below(p, v))) return true;
  }
  const std::string name = p.substr(p.find_last_of('/') + 1);
  const std::string own = gProjectFile.empty() ? std::string() : Canonical(gProjectFile);
  if (EndsWithNoCase(name, ".mak")) return true;
  if (EndsWithNoCase(name, ".prj") && p != own) return true;
  if (EndsWithNoCase(name, "_default.set")) {
    // Its own values file: the project's name in capitals beside it (any case on disk).
    if (own.empty()) return true;
    std::string stem = own.substr(own.find_last_of('/') + 1);
    if (const auto dot = stem.rfind('.'); dot != std::string::npos) stem.erase(dot);
    const std::string ownSet = own.substr(0, own.find_last_of('/') + 1) + stem + "_default.set";
    if (Lower(p) != Lower(ownSet)) return true;
  }
  const std::string starter = Cached(gTrustIni, TrustFile()).ReadString("Started", sha256::Hex(p), "");
  return !starter.empty() && starter != ProjectOwner(gProjectFile);
}

}  // namespace

std::string StartedFiles(const std::string& parameters) {
  std::string out;
  std::set<std::string> seen;
  const std::string projectFolder = files::FolderPart(files::NativeSeparators(gProjectFile));
  for (const std::string& arg : sys::SplitArguments(parameters)) {
    std::vector<std::string> names{arg};
    if (const auto eq = arg.find('='); eq != std::string::npos && eq + 1 < arg.size()) names.push_back(arg.substr(eq + 1));
    for (const std::string& n : names) {
      const std::string native = files::NativeSeparators(n);
      if (native.empty()) continue;
      std::vector<std::string> where;
      if (native[0] == '/') {
        where.push_back(native);
      } else {
        // A started program runs in the program's current folder; a project's script lies beside it.
        where.push_back(files::CurrentDir() + native);
        if (!projectFolder.empty()) where.push_back(projectFolder + native);
      }
      for (const std::string& w : where) {
        struct stat st {};
        if (::stat(AnsiToUtf8(w).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const std::string real = Utf8ToAnsi(Canonical(w));
        if (real.empty() || !seen.insert(real).second) continue;
        const auto bytes = files::ReadAll(real);
        out += "runs " + (bytes ? sha256::Hex(bytes->data(), bytes->size()) : std::string("-")) + " " + Flat(real) + "\n";
      }
    }
  }
  return out;
}

void SetProjectFile(const std::string& path) {
  // Another project: what the last run allowed was not allowed for it.
  if (path != gProjectFile) gAllowedActs.clear();
  gProjectFile = path;
}
const std::string& ProjectFile() { return gProjectFile; }

std::vector<TOutsideAction> Collect(TPlatine& board) {
  std::vector<TOutsideAction> out;
  std::vector<TBauteil*> all;
  CollectInto(board, out, all);
  return out;
}

bool IsAllowed(const std::string& projectFile, const std::vector<TOutsideAction>& actions) {
  if (actions.empty()) return true;
  // Allowed for the run going on (a compiled program's carried answer among them).
  if (std::all_of(actions.begin(), actions.end(), [](const TOutsideAction& a) {
        if (a.Owner) return gAllowedActs.count({a.Owner, ActionKey(a)}) > 0;
        return std::any_of(gAllowedActs.begin(), gAllowedActs.end(), [&](const auto& p) { return p.second == a.Settings; });
      }))
    return true;
  const auto known = Remembered(projectFile);
  return std::all_of(actions.begin(), actions.end(), [&](const TOutsideAction& a) { return known.count(ActionHash(a)) > 0; });
}

void Remember(const std::string& projectFile, const std::vector<TOutsideAction>& actions) {
  auto known = Remembered(projectFile);
  for (const auto& a : actions) known.insert(ActionHash(a));
  RememberUnder(ProjectKey(projectFile), known);
}

std::string ProjectKeyOf(const std::string& projectFile) { return ProjectKey(projectFile); }

void CarryAllowances(const std::string& keyBefore, const std::string& savedFile) {
  const auto before = RememberedUnder(keyBefore);
  if (before.empty()) return;
  auto known = Remembered(savedFile);
  known.insert(before.begin(), before.end());
  RememberUnder(ProjectKey(savedFile), known);
}

std::string Label(const TBauteil& obj) {
  if (auto* io = dynamic_cast<const TIOBauteil*>(&obj)) return io->GetLabel();
  return obj.ClassName();
}

namespace {
// The question's text: its first line, every act in full (first on its line; the label follows,
// cut; the box scrolls a long list), then what each answer does.
std::string ListedQuestion(const std::string& intro, const std::vector<TOutsideAction>& actions, const std::string& closing) {
  std::string text = intro + "\r";
  for (const TOutsideAction& a : actions) {
    std::string line = a.What;
    if (a.Owner) {
      std::string label = Label(*a.Owner);
      if (label.size() > kLabelLength) label = label.substr(0, kLabelLength) + "...";
      line += "   [" + label + "]";
    }
    text += "\r- " + Flat(line);
  }
  return text + "\r\r" + closing;
}
}  // namespace

std::string QuestionText(const std::vector<TOutsideAction>& actions) {
  return ListedQuestion(Translate("Dieses Projekt will außerhalb des Programms handeln, wenn es läuft:"_a), actions,
                        Translate("Mit Ja geschieht das bei jedem Start, bis sich diese Einstellungen ändern. Mit Nein "
                                  "läuft das Projekt, aber diese Bauteile bleiben untätig. Nur zulassen, wenn das "
                                  "Projekt aus vertrauenswürdiger Quelle stammt."_a));
}

bool AllowUserAct(const std::string& scope, const std::vector<TOutsideAction>& actions, const std::string& caption,
                  const std::string& intro, const std::string& closing) {
  if (actions.empty()) return true;
  const std::string key = sha256::Hex("user act\n" + scope);
  auto known = RememberedUnder(key);
  if (std::all_of(actions.begin(), actions.end(), [&](const TOutsideAction& a) { return known.count(ActionHash(a)) > 0; }))
    return true;
  if (ui::Ui().MessageBox(caption, ListedQuestion(intro, actions, closing), ui::Buttons::YesNo, ui::Icon::Warning) != ui::idYes)
    return false;
  for (const auto& a : actions) known.insert(ActionHash(a));
  RememberUnder(key, known);
  return true;
}

bool Allow(const std::string& projectFile, const std::vector<TOutsideAction>& actions) {
  if (IsAllowed(projectFile, actions)) return true;
  const std::string caption = ByLanguage("Projekt vertrauen?", "Trust this project?", "Faire confiance au projet ?");
  if (ui::Ui().MessageBox(caption, QuestionText(actions), ui::Buttons::YesNo, ui::Icon::Warning) != ui::idYes) return false;
  Remember(projectFile, actions);
  return true;
}

bool ApplyBeforeRun(TPlatine& top, const std::string& projectFile, bool compiled, const std::vector<TOutsideAction>& extra) {
  SetProjectFile(projectFile);
  std::vector<TOutsideAction> actions;
  std::vector<TBauteil*> all;
  CollectInto(top, actions, all);
  actions.insert(actions.end(), extra.begin(), extra.end());
  gAllowedActs.clear();
  for (TBauteil* o : all) o->OutsideIdle = false;
  if (compiled) {
    // The maker's answer travels with the program; nothing else is asked or allowed.
    const auto carried = CompiledAllowances();
    bool every = true;
    for (const auto& a : actions)
      if (!carried.count(ActionHash(a))) every = false;
    for (const auto& a : actions) {
      if (!a.Owner) continue;
      if (carried.count(ActionHash(a))) gAllowedActs.insert({a.Owner, ActionKey(a)});
      else a.Owner->OutsideIdle = true;
    }
    // An owner with one act refused is idle for all of them.
    for (const auto& a : actions)
      if (a.Owner && a.Owner->OutsideIdle) gAllowedActs.erase({a.Owner, ActionKey(a)});
    return every;
  }
  const bool allowed = Allow(projectFile, actions);
  if (allowed) NoteStartedFiles(projectFile, actions);
  for (const auto& a : actions) {
    if (!a.Owner) continue;
    if (allowed) gAllowedActs.insert({a.Owner, ActionKey(a)});
    else a.Owner->OutsideIdle = true;
  }
  return allowed;
}

bool MayAct(const TBauteil& owner, const std::string& settings) {
  return !owner.OutsideIdle && gAllowedActs.count({&owner, KeyAt(&owner, settings)}) > 0;
}

namespace {
// The file a path reaches, every link on the way resolved: the question names it and the check
// before the act compares it, so a folder link in the project ("start -> ~/.config/autostart")
// is neither shown as a path inside the project nor allowed under one.
TOutsideAction FileAction(const std::string& verb, const char* kind, const std::string& path) {
  std::error_code ec;
  // A web address (the browser's "file://" pages) is no path of this file system.
  const std::string real = path.find("://") == std::string::npos ? Utf8ToAnsi(Canonical(path)) : std::string();
  const auto lexical = std::filesystem::absolute(AnsiToUtf8(files::NativeSeparators(path)), ec).lexically_normal();
  if (real.empty()) return {nullptr, Translate(verb) + " " + path, std::string(kind) + "\n" + path};
  std::string what = Translate(verb) + " " + real;
  if (!ec && Utf8ToAnsi(lexical.string()) != real) what += " (" + Translate("über eine Verknüpfung:"_a) + " " + path + ")";
  return {nullptr, what, std::string(kind) + "\n" + real};
}
}  // namespace

TOutsideAction WriteAction(const std::string& target) { return FileAction("schreibt in:"_a, "write", target); }

TOutsideAction ReadAction(const std::string& path) { return FileAction("liest:"_a, "read", path); }

bool IsThisMachine(const std::string& host) {
  // Only what needs no name service: "localhost" and a numeric loopback address. Any other
  // name, however it begins ("127.0.0.1.example.net"), may resolve to another machine.
  std::string h = host;
  while (!h.empty() && h.front() == ' ') h.erase(h.begin());
  while (!h.empty() && h.back() == ' ') h.pop_back();
  h = Lower(h);
  if (h.empty() || h == "localhost") return true;
  if (h.size() > 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
  in_addr v4{};
  if (::inet_pton(AF_INET, h.c_str(), &v4) == 1) {
    const std::uint32_t a = ntohl(v4.s_addr);
    return (a >> 24) == 127 || a == 0;  // 0.0.0.0 reaches this machine too
  }
  in6_addr v6{};
  if (::inet_pton(AF_INET6, h.c_str(), &v6) == 1) {
    if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
    if (IN6_IS_ADDR_V4MAPPED(&v6)) return v6.s6_addr[12] == 127;
  }
  return false;
}

std::optional<TOutsideAction> NetworkAction(const std::string& host, int port) {
  if (IsThisMachine(host)) return std::nullopt;
  const std::string where = host + ":" + std::to_string(port);
  return TOutsideAction{nullptr, Translate("verbindet sich mit:"_a) + " " + where, "connect\n" + where};
}

bool MayWrite(const TBauteil& owner, const std::string& target) {
  return InsideOwnFolders(target) || MayAct(owner, WriteAction(target).Settings);
}

bool MayRead(const TBauteil& owner, const std::string& path) {
  return InsideOwnFolders(path) || MayAct(owner, ReadAction(path).Settings);
}

bool MayContact(const TBauteil& owner, const std::string& host, int port) {
  const auto a = NetworkAction(host, port);
  return !a || MayAct(owner, a->Settings);
}

bool WriteCompiledAllowances(const std::string& trustFile, const std::vector<TOutsideAction>& allowed) {
  std::set<std::string> hashes;
  for (const auto& a : allowed) hashes.insert(ActionHash(a));
  std::string line;
  for (const auto& h : hashes) line += (line.empty() ? "" : " ") + h;
  try {
    TMemIniFile ini(trustFile);
    ini.EraseSection("Compiled");
    ini.WriteString("Compiled", "Allowed", line);
    ini.UpdateFile();
    return true;
  } catch (const EIniFileException&) {
    return false;
  }
}

std::string ReadOwnFile(const std::string& path) {
  // O_NOFOLLOW: a link an archive put in the file's place names a file of the user's.
  const int fd = ::open(AnsiToUtf8(files::NativeSeparators(path)).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return {};
  std::string text;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) <= files::kMaxReadSize) {
    char buf[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || text.size() + static_cast<std::size_t>(n) > files::kMaxReadSize) break;
      text.append(buf, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return text;
}

bool WriteOwnFile(const std::string& path, const std::string& text) {
  return files::WriteAllAtomic(files::ResolveNoCase(path), text, files::Links::Refuse);
}

void ReadOwnIni(TMemIniFile& ini, const std::string& path) { ini.SetText(ReadOwnFile(files::ResolveNoCase(path))); }

bool InsideOwnFolders(const std::string& path) {
  const std::string p = Canonical(path);
  if (p.empty() || NobodysOwn(p)) return false;
  const std::string data = Canonical(files::NativeSeparators(ProgramFolder) + "Data");
  if (OwnFileIn(p, data)) return true;
  if (auto d = files::FindNoCase(ProgramFolder, "Data"); d && OwnFileIn(p, Canonical(*d))) return true;
  if (OwnFileIn(p, Canonical(files::UserDir() + "Data"))) return true;
  const std::string own = files::FolderPart(files::NativeSeparators(gProjectFile));
  if (!own.empty() && OwnFileIn(p, Canonical(own))) return true;
  return !ProjectFolder.empty() && OwnFileIn(p, Canonical(ProjectFolder));
}

}  // namespace trust
