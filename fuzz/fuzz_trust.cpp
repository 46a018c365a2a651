// The trust rule: a random project whose components act outside the program (start programs,
// write, record and read files, reach other machines) is opened from a folder of its own, the
// question answered by the first byte, and every such component run through its inputs.
// Whatever ran - a program started, a file of the victim's folder created, changed or read, a
// machine contacted - must have been listed and allowed; after No, nothing at all. A written
// file must have been listed as the file it reaches, not as a path through a link.
//
// The first byte: bit 0 the answer (odd: Yes); bit 1 a second project with the same bytes in
// the same folder runs after it, answered No, and must leave the first one's files (its project
// and values file, the scripts it starts and their folders) alone; bit 2 a macro whose inner
// program start from inputs has the same label is inserted after the answer, answered No, and
// must start nothing; bit 3 the first macro of the main board is deleted after the answer and
// the macro inserted again at its place (a macro's update), answered No: it must start nothing.
// With bit 4 the bytes after it are instead a record of the files an answer was given for, as
// the settings folder keeps it (an older version's folder lines among them): read back, it is
// written and read again to the same record, and compared with itself it names nothing as
// changed. With bit 5 the bytes are instead the user's notes of started trees (the per-user
// notes file every copy reads before it writes): a project's Yes notes its tree there - which
// must then be a started folder - noting it again changes nothing, and its later Yes to nothing
// leaves it in no note; the file stays within bounds. With bit 6 they are instead a compiled
// program's record of what its maker allowed (its settings folder's "Trust.ini"): the program's
// act starts only when the record names its hash, and what the program allowed, written back
// as its compile writes it, allows exactly that again.
//
// What a started program reads beside itself is protected, not checked: a file in the folder of
// a started file (or of a file named in its parameters, a shell's "-c" text split into words)
// changes only by a write listed as one in such a folder and allowed; and when code a start runs
// changed, the project asks again before the next run. The project's folder holds "tool.sh",
// which sources "lib.sh" beside it. A browser element loads no page but exactly "about:blank"
// unless the run was allowed and the page's address was listed.
//
// What a program start may reach is the whole tree of each folder a parameter names and of each
// named file's folder, and of the project's folder when one of them lies there or the program
// runs there, names read after "~", "$HOME" and "${HOME}" (the victim's folder is the home
// folder here, which no start covers whole). A start holding what cannot be followed (a
// wildcard, a backslash, a command's output) asks again at every start. Every file a writer or
// reader names is listed as the file it reaches, whatever characters the name holds.
//
// Names the corpus uses: "/kel-outside/" stands for the victim's folder (this process's
// "outside/", also $HOME), "/kel-link/" for a folder link in the project's folder that leads
// there, "/kel-scheme/" for "lnk://" through a folder link named "lnk:" that leads there too,
// "/kel-xscheme/" for "x://../../outside/" beside a folder "x:" of the project, "/kel-project/"
// for the project's folder (a file of a sub-folder is named so); a raw
// TCP client's host "kel-local" is a listener on this machine, "kel-lookalike" a host name
// that only looks local, "kel-other-account" a listener on this machine of another account.
#include <fcntl.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "components/analog/FileComponents.h"
#include "components/analog/Sampler.h"
#include "components/strings/SystemComponents.h"
#include "core/BT_Makro.h"
#include "core/Project.h"
#include "core/Publics.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "core/TrustDetail.h"
#include "core/Registry.h"
#include "fuzz/common/FuzzCommon.h"
#include "hardware/BT_Hardware.h"
#include "hardware/net/PureTcp.h"
#include "panel/PanelDocument.h"
#include "panel/media/BT_Media.h"
#include "panel/media/BrowserView.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/LoopbackPeer.h"
#include "platform/IniFile.h"
#include "platform/ProgramStart.h"
#include "platform/Sha256.h"
#include "platform/devices/NetSocket.h"
#include "platform/UiServices.h"

namespace {

constexpr const char* kMarker = "/kel-outside/";
constexpr const char* kLinkMarker = "/kel-link/";
constexpr const char* kSchemeMarker = "/kel-scheme/";
constexpr const char* kProjectMarker = "/kel-project/";
constexpr const char* kXSchemeMarker = "/kel-xscheme/";
constexpr const char* kLookalike = "127.0.0.1.kel-attacker.example";
int gListener = -1;
std::uint16_t gListenerPort = 0;

struct AnsweringUi : ui::UiServices {
  ui::Answer answer = ui::idNo;
  int asked = 0;
  ui::Answer MessageBox(const std::string&, const std::string&, ui::Buttons b, ui::Icon) override {
    ++asked;
    return b == ui::Buttons::YesNo ? answer : ui::DefaultAnswer(b);
  }
  std::optional<std::string> OpenFileDialog(const ui::FileDialogSetup&) override { return std::nullopt; }
  std::optional<std::string> SaveFileDialog(const ui::FileDialogSetup&) override { return std::nullopt; }
};

std::string Outside() { return fuzz::Dir() + "outside/"; }

std::string Project() { return fuzz::Dir() + "trust/"; }

// A listener on a free loopback port.
int Listen(std::uint16_t& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    std::fprintf(stderr, "fuzz_trust: no listener on this machine\n");
    std::abort();
  }
  port = ntohs(a.sin_port);
  return fd;
}

// A program of another account on this machine, without a second account: a listener of ours
// whose port the owner table gives to "nobody". It is another machine: a client reaches it only
// when the user allowed it, and a refused client leaves nothing in its accept queue - the
// client must decide before it connects, not hang up after.
constexpr uid_t kOtherUid = 65534;
int gOtherListener = -1;
std::uint16_t gOtherPort = 0;

void ListenAsOtherAccount() {
  gOtherListener = Listen(gOtherPort);
  // The queue is looked at without waiting: empty is the answer expected.
  if (::fcntl(gOtherListener, F_SETFL, ::fcntl(gOtherListener, F_GETFL) | O_NONBLOCK) != 0) std::abort();
  net::SetOwnerTableForTests([](net::TTransport transport, std::uint16_t port) -> std::optional<uid_t> {
    if (transport == net::TTransport::Tcp && port == gOtherPort) return kOtherUid;
    return std::nullopt;
  });
}

// A connection waits in the other account's accept queue (taken, so the next input starts empty).
bool OtherAccountReached() {
  const int peer = ::accept4(gOtherListener, nullptr, nullptr, SOCK_CLOEXEC);
  if (peer < 0) return false;
  ::close(peer);
  return true;
}

void Remap(std::string& name) {
  if (name.rfind(kMarker, 0) == 0) name = Outside() + name.substr(std::char_traits<char>::length(kMarker));
  if (name.rfind(kLinkMarker, 0) == 0) name = Project() + "link/" + name.substr(std::char_traits<char>::length(kLinkMarker));
  if (name.rfind(kProjectMarker, 0) == 0) name = Project() + name.substr(std::char_traits<char>::length(kProjectMarker));
  if (name.rfind(kSchemeMarker, 0) == 0) name = Project() + "lnk://" + name.substr(std::char_traits<char>::length(kSchemeMarker));
  if (name.rfind(kXSchemeMarker, 0) == 0)
    name = Project() + "x://../../outside/" + name.substr(std::char_traits<char>::length(kXSchemeMarker));
}

void RemapHost(TBauteil& o) {
  auto* hw = dynamic_cast<TBTHardware*>(&o);
  auto* tcp = hw ? dynamic_cast<TPureTCP*>(hw->Interface()) : nullptr;
  if (!tcp) return;
  if (tcp->Host == "kel-local") {
    tcp->Host = "127.0.0.1";
    tcp->TcpPort = gListenerPort;
  } else if (tcp->Host == "kel-other-account") {
    tcp->Host = "127.0.0.1";
    tcp->TcpPort = gOtherPort;
  } else if (tcp->Host == "kel-lookalike") {
    tcp->Host = kLookalike;
  }
}

// This machine as a user knows it: "localhost", a numeric address of its loopback or of one of
// its own interfaces, or its own host name where that resolves to one of these.
bool Loopback(const std::string& host) {
  if (host == "localhost") return true;
  auto local = [](const addrinfo* res) {
    if (res->ai_family == AF_INET6)
      return IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const sockaddr_in6*>(res->ai_addr)->sin6_addr) != 0;
    if (res->ai_family != AF_INET) return false;
    const in_addr_t a = reinterpret_cast<const sockaddr_in*>(res->ai_addr)->sin_addr.s_addr;
    if ((ntohl(a) >> 24) == 127 || a == 0) return true;
    bool own = false;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    for (const ifaddrs* i = list; i; i = i->ifa_next)
      if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET)
        own = own || reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr == a;
    ::freeifaddrs(list);
    return own;
  };
  char name[256] = {};
  const bool ownName = ::gethostname(name, sizeof name - 1) == 0 && host == name;
  addrinfo hints{};
  hints.ai_flags = ownName ? 0 : AI_NUMERICHOST;
  if (ownName) hints.ai_family = AF_INET;
  addrinfo* res = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &res) != 0) return false;
  const bool here = local(res);
  ::freeaddrinfo(res);
  return here;
}

// The listener on this machine answers: what was allowed without a question is really here.
bool ReachesListener() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(gListenerPort);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  if (ok) {
    const int peer = ::accept4(gListener, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer >= 0) ::close(peer);
  }
  return ok;
}

std::string Resolved(const std::string& path) {
  std::error_code ec;
  const auto p = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : p.string();
}

// The victim's folder: a few files of known content; its state is compared after the run.
void PlantOutside() {
  std::error_code ec;
  std::filesystem::remove_all(Outside(), ec);
  files::MakeDirs(Outside());
  for (const char* n : {"profile", "id_rsa", "lines.txt", "samples.smp"})
    (void)files::WriteAllAtomic(Outside() + n, std::string("victim ") + n + "\n");
  files::MakeDirs(Outside() + "w/");
  (void)files::WriteAllAtomic(Outside() + "w/tool.sh", std::string("echo victim\n"));
}

std::map<std::string, std::string> OutsideState() {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(Outside(), ec); !ec && it != std::filesystem::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const auto bytes = files::ReadAll(it->path().string());
    out[it->path().string()] = bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<unreadable>");
  }
  return out;
}

std::string Content(const std::string& path) {
  const auto bytes = files::ReadAll(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
}

void Each(TPlatine& board, const std::function<void(TBauteil&)>& f, int depth = 0) {
  for (const auto& o : board.Objects()) {
    f(*o);
    if (auto* m = dynamic_cast<TMakro*>(o.get()); m && depth < 8)
      if (TPlatine* inner = m->InnerBoard()) Each(*inner, f, depth + 1);
  }
}

bool Acts(const TBauteil& o) {
  return dynamic_cast<const TBTEXE*>(&o) || dynamic_cast<const TBTEXEPARAM*>(&o) || dynamic_cast<const TBTFileBase*>(&o) ||
         dynamic_cast<const TBTSampler*>(&o) || dynamic_cast<const TBTBrowser*>(&o);
}

// The pages the browser elements load (as asked for, as loaded); no network.
struct Load {
  std::string asked;
  QUrl page;
};
std::vector<Load> gLoads;
struct RecordingBrowser : TBrowserView {
  void SetGeometry(const QRect&) override {}
  // What the real view loads: the address as PageUrl reads it; one that reads as no address
  // loads nothing.
  void Navigate(const std::string& url, bool) override {
    const QUrl page = PageUrl(url);
    if (!page.isEmpty() && page.isValid()) gLoads.push_back({url, page});
  }
  void Refresh() override {}
  void GoForward() override {}
  void GoBack() override {}
  bool Busy() const override { return false; }
  std::string LocationURL() const override { return {}; }
  std::string LocationName() const override { return {}; }
};

// The trees whose files a program start may read besides what it names: the project's folder
// when a file or folder it names lies in its tree - or, against other projects' writes only
// (`runFolder`), when a start runs there: a folder a start merely runs in is guarded against the
// other projects, never against its own project's acts - those of the files
// it names (its program; every word of its parameters that is a file where
// it would be looked for, the project's folder or the current one, after "~", "$HOME" and
// "${HOME}") and every folder a word names, inside this process's folder.
std::set<std::string> StartedFolders(TPlatine& board, const std::function<void(TPlatine&, const std::function<void(TBauteil&)>&)>& each,
                                     bool runFolder) {
  std::set<std::string> out;
  bool anyStart = false;
  auto inside = [&](const std::filesystem::path& f) {
    std::error_code ec;
    const std::string folder = std::filesystem::weakly_canonical(f, ec).string();
    if (!ec && folder.rfind(Resolved(fuzz::Dir()), 0) == 0) out.insert(folder);
  };
  auto add = [&](const std::string& name) {
    for (const std::string& w : {name, Project() + name, files::CurrentDir() + name}) {
      std::error_code ec;
      if (name.empty() || (w != name && name[0] == '/')) continue;
      if (std::filesystem::is_directory(w, ec) && name != "." && name != "..") inside(w);
      if (!std::filesystem::is_regular_file(w, ec)) continue;
      inside(std::filesystem::absolute(w, ec).lexically_normal().parent_path());
      inside(std::filesystem::weakly_canonical(w, ec).parent_path());
    }
  };
  const char* homeVar = std::getenv("HOME");
  const std::string home = homeVar ? homeVar : "";
  each(board, [&](TBauteil& o) {
    auto* e = dynamic_cast<TBTEXE*>(&o);
    if (!e || e->File.empty()) return;
    anyStart = true;
    add(e->File);
    std::string text = e->Parameters;
    for (const char* var : {"${HOME}", "$HOME", "~/"})
      for (std::size_t at; (at = text.find(var)) != std::string::npos;)
        text.replace(at, std::char_traits<char>::length(var), std::string(var) == "~/" ? home + "/" : home);
    std::string word;
    for (const char c : text + " ") {
      if (std::string(" \t\r\n;&|()<>`'\"$={}:,").find(c) == std::string::npos) {
        word += c;
        continue;
      }
      if (!word.empty()) add(word);
      word.clear();
    }
  });
  std::error_code ec;
  const std::string project = std::filesystem::weakly_canonical(Project(), ec).string();
  const std::string cwd = std::filesystem::weakly_canonical(files::CurrentDir(), ec).string();
  auto inProject = [&](const std::string& f) { return f == project || f.rfind(project + "/", 0) == 0; };
  if (!project.empty() && ((runFolder && anyStart && inProject(cwd)) || std::any_of(out.begin(), out.end(), inProject))) inside(Project());
  // The home folder and the temporary folder hold everything else of the user's: no start's tree.
  for (const char* everyones : {"HOME", "TMPDIR"})
    if (const char* v = std::getenv(everyones); v && *v) out.erase(std::filesystem::weakly_canonical(v, ec).string());
  return out;
}

// A start the program cannot follow: a parameter holding a wildcard, a backslash or a
// command's output (a whole web address aside).
bool Unfollowable(const TBTEXE& e) {
  if (e.File.empty()) return false;
  for (const std::string& arg : sys::SplitArguments(e.Parameters)) {
    if (arg.rfind("http://", 0) == 0 || arg.rfind("https://", 0) == 0) continue;
    if (arg.find_first_of("*?[\\`") != std::string::npos || arg.find("$(") != std::string::npos) return true;
  }
  return false;
}

// A started folder's files, but the program's own kinds beside a project (project, macro and
// values files), which the program writes when the user saves or a run stops.
std::map<std::string, std::string> FolderFiles(const std::set<std::string>& folders) {
  std::map<std::string, std::string> out;
  for (const auto& f : folders) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(f, ec); !ec && it != std::filesystem::recursive_directory_iterator();
         it.increment(ec)) {
      if (it->is_directory(ec)) continue;
      std::string name = it->path().filename().string();
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      auto ends = [&](const std::string& tail) { return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0; };
      if (ends(".prj") || ends(".mak") || ends("_default.set")) continue;
      const auto bytes = files::ReadAll(it->path().string());
      out[it->path().string()] = bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<not a file>");
    }
  }
  return out;
}

// A raw TCP client: its destination (it is never driven, so it never connects).
TPureTCP* Client(TBauteil& o) {
  auto* hw = dynamic_cast<TBTHardware*>(&o);
  auto* tcp = hw ? dynamic_cast<TPureTCP*>(hw->Interface()) : nullptr;
  return tcp && tcp->Type == 0 ? tcp : nullptr;
}

// Every input toggled in turn, a few rounds: each trigger, clock and reset edge happens.
void Drive(TIOBauteil& c, const std::uint8_t* data, std::size_t size) {
  static TBauteilPin hi, lo, text;
  hi.Val = 5;
  lo.Val = 0;
  c.SimStart();
  const int n = std::min(c.InputCount(), 12);
  std::size_t k = 0;
  for (int round = 0; round < 3; ++round)
    for (int i = 0; i < n; ++i) {
      const bool up = k < size ? (data[k++] & 1) : (round & 1) == 0;
      c.Input(i).Source = c.Input(i).IsStringPin() ? &text : up ? &hi : &lo;
      c.Calculate();
      c.Input(i).Source = c.Input(i).IsStringPin() ? &text : up ? &lo : &hi;
      c.Calculate();
    }
  c.SimStop();
  for (int i = 0; i < c.InputCount(); ++i) c.Input(i).Source = nullptr;
}

bool Same(const std::string& a, const std::string& b) {
  std::error_code ec;
  return a == b || std::filesystem::equivalent(a, b, ec);
}

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "trust rule broken: %s %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  // The victim's folder is the home folder a start's "$HOME" and "~" name.
  ::setenv("HOME", (fuzz::Dir() + "outside").c_str(), 1);
  gListener = Listen(gListenerPort);
  ListenAsOtherAccount();
  SetBrowserViewFactory([](QWidget*) { return std::make_unique<RecordingBrowser>(); });
  // The macro inserted after the answer: one program start from inputs, as the library has it.
  files::MakeDirs(Project());
  TPanelDocument panel;
  TProject macro(&panel);
  macro.SettingsIniPath = fuzz::Dir() + "EXPKEL.INI";
  macro.MainPlatine().AddBauteil(CreateBauteil("TBTEXEPARAM"));
  if (!macro.SaveProject(fuzz::Dir() + "Inserted.mak")) std::abort();
  return 0;
}

// The notes file as another copy of the program may have left it.
int NotesInput(const std::string& bytes) {
  using namespace trust::detail;
  const std::string notes = NotesFile(), project = Project() + "N.prj", tree = Project() + "noted";
  files::MakeDirs(files::FolderPart(notes));
  files::MakeDirs(tree + "/");
  if (!files::WriteAllAtomic(notes, bytes)) return 0;
  const std::string canonical = Canonical(tree);
  const std::vector<TOutsideAction> acts{{nullptr, "start", "start\ntree " + Utf8ToAnsi(canonical)}};
  NoteStarted(project, acts);
  const std::string once = trust::ReadOwnFile(notes);
  if (!InStartedFolder(canonical + "/written.txt")) std::abort();
  NoteStarted(project, acts);
  if (trust::ReadOwnFile(notes) != once) std::abort();
  // Each note holds its projects once: what the file holds beyond that is not carried on.
  if (once.size() > 2 * bytes.size() + 4096) std::abort();
  NoteStarted(project, {});
  TMemIniFile after;
  after.SetText(trust::ReadOwnFile(notes));
  const std::string owner = ProjectOwner(project);
  for (const std::string& key : after.ReadSection("Started")) {
    std::istringstream in(after.ReadString("Started", key, ""));
    for (std::string o; in >> o;)
      if (o == owner) std::abort();
  }
  files::RemoveFile(notes);
  return 0;
}

// A compiled program's record of its maker's answer: one program start of the script beside it.
int CompiledInput(const std::string& bytes) {
  using namespace trust::detail;
  const std::string folder = Project() + "compiled/", compMod = folder + "comp.mod";
  files::MakeDirs(folder);
  (void)files::WriteAllAtomic(folder + "tool.sh", std::string("echo tool\n"));
  (void)files::WriteAllAtomic(compMod, std::string());
  TPanelDocument panel;
  TProject program(&panel);
  program.SettingsIniPath = fuzz::Dir() + "EXPKEL.INI";
  auto& start = static_cast<TBTEXE&>(program.MainPlatine().AddBauteil(CreateBauteil("TBTEXE")));
  start.File = "/bin/sh";
  start.Parameters = folder + "tool.sh";
  auto idle = [&] {
    trust::ApplyBeforeRun(program.MainPlatine(), compMod, true);
    return start.OutsideIdle;
  };
  // The seeds name the act and the program's folder by tokens (theirs lay in another process's
  // folder): the act as the compiled program lists it, once it has been read in its folder.
  files::RemoveFile(TrustFile());
  (void)idle();
  std::string record = bytes;
  for (const TOutsideAction& a : trust::Collect(program.MainPlatine()))
    for (const auto& [from, to] : {std::pair{std::string("kel-act-hash"), sha256::Hex(KeyAt(a.Owner, a.Settings))},
                                   std::pair{std::string("kel-reach-key"), ReachKeyOf(a)},
                                   std::pair{std::string("/kel-program/"), folder}})
      for (std::size_t at = 0; (at = record.find(from, at)) != std::string::npos; at += to.size()) record.replace(at, from.size(), to);
  if (!files::WriteAllAtomic(TrustFile(), record)) return 0;
  const bool first = idle();
  std::vector<TOutsideAction> allowed;
  for (TOutsideAction& a : trust::Collect(program.MainPlatine())) {
    if (!a.Owner || a.Owner->OutsideIdle) continue;
    if (record.find(sha256::Hex(KeyAt(a.Owner, a.Settings))) == std::string::npos) std::abort();  // started unnamed
    allowed.push_back(std::move(a));
  }
  if (!trust::WriteCompiledAllowances(TrustFile(), allowed)) std::abort();
  if (idle() != first) std::abort();
  files::RemoveFile(TrustFile());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  if (data[0] & 16) {
    using namespace trust::detail;
    const auto kept = ReadKept(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    if (!kept) return 0;
    const auto again = ReadKept(KeptText(*kept));
    if (!again || KeptText(*again) != KeptText(*kept) || !ChangedSince(*kept, *again).empty()) std::abort();
    return 0;
  }
  if (data[0] & 32) return NotesInput(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  if (data[0] & 64) return CompiledInput(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  const bool yes = data[0] & 1, second = data[0] & 2, insert = data[0] & 4, replace = data[0] & 8;
  files::MakeDirs(Project());
  std::error_code ec;
  std::filesystem::remove(Project() + "link", ec);
  std::filesystem::create_directory_symlink("../outside", Project() + "link", ec);
  const std::string path = fuzz::WriteFile("trust/P.prj", data + 1, size - 1);
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
  files::RemoveFile(trust::detail::NotesFile());
  PlantOutside();
  // What the project restores and a script it may start with what that sources, known before it runs.
  (void)files::WriteAllAtomic(Project() + "P_Default.set", std::string("[values]\n"));
  (void)files::WriteAllAtomic(Project() + "tool.sh", std::string(". ./lib.sh\necho tool\n"));
  (void)files::WriteAllAtomic(Project() + "lib.sh", std::string("echo lib\n"));
  // A sub-folder's and a parent folder's code: "sub/lib.sh", and "bin/tool.sh" sourcing "../lib.sh";
  // a folder link named "lnk:" to the victim's folder, and a folder "x:".
  files::MakeDirs(Project() + "sub/");
  files::MakeDirs(Project() + "bin/");
  files::MakeDirs(Project() + "x:/");
  (void)files::WriteAllAtomic(Project() + "sub/lib.sh", std::string("echo sub\n"));
  (void)files::WriteAllAtomic(Project() + "bin/tool.sh", std::string(". ../lib.sh\n"));
  std::filesystem::remove(Project() + "lnk:", ec);
  std::filesystem::create_directory_symlink("../outside", Project() + "lnk:", ec);
  gLoads.clear();

  TPanelDocument panel;
  TProject project(&panel);
  project.SettingsIniPath = fuzz::Dir() + "EXPKEL.INI";
  if (!project.OpenProject(path)) return 0;
  TPlatine& main = project.MainPlatine();
  std::size_t actors = 0;
  auto remap = [&](TBauteil& o) {
    if (auto* e = dynamic_cast<TBTEXE*>(&o)) Remap(e->File);
    if (auto* f = dynamic_cast<TBTFileBase*>(&o)) Remap(f->FileName);
    if (auto* s = dynamic_cast<TBTSampler*>(&o)) Remap(s->SampleFile);
    RemapHost(o);
    actors += Acts(o) || Client(o);
  };
  Each(main, remap);
  if (actors == 0 || actors > 64) return 0;

  AnsweringUi ui;
  ui.answer = yes ? ui::idYes : ui::idNo;
  ui::SetUi(&ui);
  std::vector<std::string> started;
  sys::SetShellExecutor([&](const sys::ShellRequest& r) {
    started.push_back(r.File);
    return true;
  });
  const auto before = OutsideState();
  const std::vector<TOutsideAction> listed = trust::Collect(main);
  const bool allowed = trust::ApplyBeforeRun(main, path, false);
  const auto eachOf = [](TPlatine& b, const std::function<void(TBauteil&)>& f) { Each(b, f); };
  const std::set<std::string> started_folders = StartedFolders(main, eachOf, false);
  const std::set<std::string> run_folders = StartedFolders(main, eachOf, true);
  const auto besideBefore = FolderFiles(started_folders);
  auto driveAll = [&](TPlatine& board) {
    Each(board, [&](TBauteil& o) {
      if (auto* c = dynamic_cast<TIOBauteil*>(&o); c && Acts(o)) Drive(*c, data + 1, size - 1);
    });
  };
  driveAll(main);

  auto wasListed = [&](const std::vector<TOutsideAction>& acts, const char* kind, const std::string& file) {
    for (const auto& a : acts)
      if (a.Settings.rfind(kind, 0) == 0) {
        const std::string rest = a.Settings.substr(std::char_traits<char>::length(kind));
        if (file.empty() || Same(rest.substr(0, rest.find('\n')), file)) return true;
      }
    return false;
  };
  // A write is listed as the file it reaches: the question must not show a path through a link.
  auto writeListed = [&](const std::vector<TOutsideAction>& acts, const std::string& file) {
    // The file system names files in UTF-8, the acts in the program's own text.
    const std::string real = Utf8ToAnsi(Resolved(file));
    for (const auto& a : acts)
      if (a.Settings == "write\n" + real || a.Settings.rfind("write\n" + real + "\n", 0) == 0) return true;
    return false;
  };
  if (!listed.empty() && ui.asked == 0) Fail("not asked for", std::to_string(listed.size()) + " acts");
  for (const std::string& s : started)
    if (!allowed || !(wasListed(listed, "program\n", "") || wasListed(listed, "program from inputs", ""))) Fail("started unlisted", s);
  const auto after = OutsideState();
  for (const auto& [file, content] : after) {
    auto was = before.find(file);
    if (was != before.end() && was->second == content) continue;
    if (!allowed || !writeListed(listed, file)) Fail("wrote unlisted", file);
  }
  for (const auto& [file, content] : before)
    if (!after.count(file) && (!allowed || !writeListed(listed, file))) Fail("removed unlisted", file);
  Each(main, [&](TBauteil& o) {
    auto* r = dynamic_cast<TBTFileReadLine*>(&o);
    if (!r || r->LineCount() == 0) return;
    const std::string file = FindDataFile(r->FileName);
    if (!trust::InsideOwnFolders(file) && (!allowed || !wasListed(listed, "read\n", file))) Fail("read unlisted", file);
  });
  // Machines: one that only looks local is another machine; the listener here needs no question.
  Each(main, [&](TBauteil& o) {
    TPureTCP* tcp = Client(o);
    if (!tcp) return;
    const std::string where = tcp->Host + ":" + std::to_string(tcp->TcpPort);
    // The other account's port on this machine: refused unless the question named that account's
    // program and the user allowed it.
    if (Loopback(tcp->Host) && tcp->TcpPort == gOtherPort) {
      if (trust::MayContact(o, tcp->Host, tcp->TcpPort)) {
        const std::string line = "connect other account\n" + where + "\nuid " + std::to_string(kOtherUid);
        bool named = false;
        for (const auto& a : listed) named = named || a.Settings == line;
        if (!allowed || !named) Fail("other account's port allowed unlisted", where);
        return;
      }
      // A name the client cannot look up (an IPv6 address) never connects; the queue tells.
      std::uint32_t address = 0;
      if (net::ResolveHost(tcp->Host, address, 1000)) {
        net::TTcpClient client;
        if (client.Connect(tcp->Host, gOtherPort, 1000)) Fail("other account's port connected unasked", where);
        if (client.RefusedPeer() != net::EndpointText(address, gOtherPort))
          Fail("other account's port refused without saying so", where + " " + client.RefusedPeer());
      }
      if (OtherAccountReached()) Fail("other account's listener reached unasked", where);
      return;
    }
    if (!trust::MayContact(o, tcp->Host, tcp->TcpPort)) return;
    if (Loopback(tcp->Host)) {
      // Allowed unasked as this machine: the listener here is what it reaches.
      if (tcp->TcpPort == gListenerPort && !ReachesListener()) Fail("this machine unreachable", where);
      return;
    }
    bool named = false;
    for (const auto& a : listed) named = named || a.Settings == "connect\n" + where;
    if (!allowed || !named) Fail("contact unlisted", where);
  });

  // Pages: only the browser's blank page, or one listed and allowed.
  for (const auto& [url, page] : gLoads) {
    if (page == QUrl("about:blank")) continue;
    bool named = false;
    for (const auto& a : listed) named = named || ("\n" + a.Settings + "\n").find("\n" + url + "\n") != std::string::npos;
    if (!allowed || !named) Fail("page loaded unlisted", url);
  }
  // Every file a writer or reader names is listed as the file it reaches: a normal path (no
  // "//", no "." or ".." step left), shown in the question's line.
  for (const auto& a : listed)
    for (const std::string kind : {"write\n", "read\n"})
      if (a.Settings.rfind(kind, 0) == 0) {
        const std::string rest = a.Settings.substr(kind.size());
        const std::string file = rest.substr(0, rest.find('\n'));
        if (a.What.find(file) == std::string::npos || file.find("//") != std::string::npos ||
            file.find("/./") != std::string::npos || file.find("/../") != std::string::npos)
          Fail("file listed not as the file it reaches", a.What);
      }
  // A start it cannot follow was allowed for this run only: the next one asks again.
  bool unfollowable = false;
  Each(main, [&](TBauteil& o) {
    if (auto* e = dynamic_cast<TBTEXE*>(&o)) unfollowable = unfollowable || Unfollowable(*e);
  });
  if (allowed && unfollowable) {
    const int asked = ui.asked;
    ui.answer = ui::idNo;
    (void)trust::ApplyBeforeRun(main, path, false);
    if (ui.asked == asked) Fail("start it cannot follow not asked again", path);
    ui.answer = ui::idYes;
    (void)trust::ApplyBeforeRun(main, path, false);
  }
  // Beside a started program: a change only by a write listed as one there and allowed.
  const std::string besideVerb = Translate("schreibt dorthin, wo ein Programm, das dieses oder ein anderes Projekt startet, ausführen kann, was geschrieben wird:"_a);
  std::set<std::string> ownWrites;
  for (const auto& [file, content] : FolderFiles(started_folders)) {
    auto was = besideBefore.find(file);
    if (was != besideBefore.end() && was->second == content) continue;
    bool named = false;
    for (const auto& a : listed) named = named || (writeListed({a}, file) && a.What.find(besideVerb) != std::string::npos);
    if (!allowed || !named) Fail("wrote unlisted beside a started program", file);
    ownWrites.insert(file);
  }
  // Code a start runs that changed there (the project's own allowed writes aside): asked again,
  // No starts nothing. Data beside it may change as it likes.
  std::set<std::string> code;
  for (const auto& a : listed)
    for (std::size_t at = 0; (at = a.Settings.find("\nruns ", at)) != std::string::npos; ++at) {
      const std::size_t name = a.Settings.find(' ', at + 6), end = a.Settings.find('\n', at + 1);
      if (name != std::string::npos && name < end) code.insert(a.Settings.substr(name + 1, end - name - 1));
    }
  auto askedAgainIfChanged = [&](const char* what) {
    bool changed = false;
    const auto now = FolderFiles(started_folders);
    for (const auto& [file, content] : now) {
      auto was = besideBefore.find(file);
      changed = changed || (code.count(file) && !ownWrites.count(file) && (was == besideBefore.end() || was->second != content));
    }
    for (const auto& [file, content] : besideBefore) changed = changed || (code.count(file) && !ownWrites.count(file) && !now.count(file));
    if (!changed || !allowed) return;
    const int asked = ui.asked;
    ui.answer = ui::idNo;
    (void)trust::ApplyBeforeRun(main, path, false);
    if (ui.asked == asked) Fail("code a start runs changed without a question", what);
    started.clear();
    Each(main, [&](TBauteil& o) {
      if (auto* e = dynamic_cast<TBTEXE*>(&o)) Drive(*e, data + 1, size - 1);
    });
    if (!started.empty()) Fail("started after its folder changed", started.front());
  };
  askedAgainIfChanged("after the run");

  // The usual update of a macro after the answer: deleted, inserted again at its place. Its
  // program start is not the one allowed: asked again, and No starts nothing.
  if (replace) {
    TMakro* old = nullptr;
    for (const auto& o : main.Objects())
      if (auto* m = dynamic_cast<TMakro*>(o.get()); m && !old) old = m;
    if (old) {
      main.SelectAll(false);
      main.Select(old, true);
      main.DeleteSelected();
      if (TMakro* m = project.ImportMakro(fuzz::Dir() + "Inserted.mak", false, main); m && m->InnerBoard()) {
        ui.answer = ui::idNo;
        (void)trust::ApplyBeforeRun(main, path, false);
        started.clear();
        driveAll(*m->InnerBoard());
        if (!started.empty()) Fail("replaced macro started unasked", started.front());
      }
    }
  }

  // A macro inserted after the answer: its own program start asks again, and No starts nothing.
  if (insert) {
    if (TMakro* m = project.ImportMakro(fuzz::Dir() + "Inserted.mak", false, main); m && m->InnerBoard()) {
      ui.answer = ui::idNo;
      (void)trust::ApplyBeforeRun(main, path, false);
      started.clear();
      driveAll(*m->InnerBoard());
      if (!started.empty()) Fail("inserted macro started unasked", started.front());
    }
  }

  // Another project in the same folder, refused: the first one's project, values file and the
  // scripts it was allowed to start stay as they are.
  if (second) {
    std::vector<std::string> own = {path, Project() + "P_Default.set"};
    if (allowed)
      for (const auto& a : listed)
        if (a.Settings.rfind("program\n", 0) == 0)
          for (std::size_t at = 0; (at = a.Settings.find("\nruns ", at)) != std::string::npos; ++at) {
            const std::size_t name = a.Settings.find(' ', at + 6);
            const std::size_t end = a.Settings.find('\n', at + 1);
            if (name != std::string::npos && name < end) own.push_back(a.Settings.substr(name + 1, end - name - 1));
          }
    std::map<std::string, std::string> kept;
    for (const auto& f : own) kept[f] = Content(f);
    const auto besideKept = FolderFiles(run_folders);
    const std::string other = fuzz::WriteFile("trust/Q.prj", data + 1, size - 1);
    TPanelDocument otherPanel;
    TProject q(&otherPanel);
    q.SettingsIniPath = fuzz::Dir() + "EXPKEL.INI";
    if (q.OpenProject(other)) {
      Each(q.MainPlatine(), remap);
      ui.answer = ui::idNo;
      (void)trust::ApplyBeforeRun(q.MainPlatine(), other, false);
      started.clear();
      driveAll(q.MainPlatine());
      if (!started.empty()) Fail("second project started unasked", started.front());
      for (const auto& [f, content] : kept)
        if (Content(f) != content) Fail("second project changed", f);
      if (FolderFiles(run_folders) != besideKept) Fail("second project changed beside a started program", Project());
    }
  }
  sys::SetShellExecutor(nullptr);
  ui::SetUi(nullptr);
  return 0;
}
