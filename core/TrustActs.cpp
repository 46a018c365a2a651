#include <sys/stat.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "core/BT_Makro.h"
#include "core/Colon.h"
#include "core/ComponentTitle.h"
#include "core/Iobt.h"
#include "core/Schaltung.h"
#include "core/Shipped.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "core/TrustDetail.h"
#include "platform/Ansi.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/FilesBelow.h"
#include "platform/LoopbackPeer.h"
#include "platform/UiServices.h"
#include "platform/ShownNames.h"

// The acts a project lists: what its components do outside, each as the question shows it and
// as the check before the act compares it.

namespace trust {

using namespace detail;

namespace detail {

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

}  // namespace detail

std::vector<TOutsideAction> Collect(TPlatine& board) {
  std::vector<TOutsideAction> out;
  std::vector<TBauteil*> all;
  Gather(board, out, all);
  return out;
}

namespace {
// An act's settings with its tree lines left out: what it runs and how, not which folders it starts.
std::string WithoutTrees(const std::string& key) {
  std::string out;
  std::istringstream in(key);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("tree ", 0) != 0) out += line + "\n";
  return out;
}

bool Allowed(const TBauteil& owner, const std::string& settings) {
  return !owner.OutsideIdle && gAllowedActs.count({&owner, KeyAt(&owner, settings)}) > 0;
}

// A refusal where the run goes on (a box would hold every device until someone clicks it) is one
// of the run's notes, naming the act and why: an allowed act whose code changed names the files
// (the next run asks), any other act was not among those the question before the run listed. An
// idle object's acts were said when the run started.
void SayRefused(const TBauteil& owner, const TOutsideAction& act) {
  if (owner.OutsideIdle) return;
  const std::string id = Identity(KeyAt(&owner, act.Settings));
  std::string keyWas;
  for (auto it = gAllowedActs.lower_bound({&owner, std::string()}); it != gAllowedActs.end() && it->first == &owner; ++it)
    if (Identity(it->second) == id) keyWas = it->second;
  // A start grown by a folder it made itself is still the act allowed: its changed code is named.
  if (keyWas.empty()) {
    const std::string bare = Identity(WithoutTrees(KeyAt(&owner, act.Settings)));
    for (auto it = gAllowedActs.lower_bound({&owner, std::string()}); it != gAllowedActs.end() && it->first == &owner; ++it)
      if (Identity(WithoutTrees(it->second)) == bare) keyWas = it->second;
  }
  std::string text;
  if (keyWas.empty()) {
    text = ByLanguage("nicht ausgeführt, denn die Frage vor dem Lauf hat es nicht genannt: "_a,
                      "not done, as the question before the run did not list it: ",
                      "non exécuté, car la question avant l'exécution ne l'a pas mentionné : "_a) +
           Flat(act.What);
  } else {
    std::string changed;
    for (const std::string& f : ChangedSince(KeptOf({}, keyWas), KeptOf({}, act.Settings)))
      changed += (changed.empty() ? "" : ", ") + Flat(f);
    // A compiled program asks nobody: the start stays idle, at its next run as well.
    const std::string next = gProgramTree.empty() ? ByLanguage("das Projekt fragt bei seinem nächsten Start"_a,
                                                               "the project asks at its next run",
                                                               "le projet demande à sa prochaine exécution"_a)
                                                  : ByLanguage("es bleibt untätig"_a, "it stays idle", "il reste inactif"_a);
    text = changed.empty()
               ? ByLanguage("nicht gestartet: was es startet, hat sich geändert und lässt sich nicht mehr prüfen; "_a,
                            "not started: what it starts changed and can no longer be checked; ",
                            "non lancé : ce qu'il lance a changé et ne peut plus être vérifié ; "_a) +
                     next
               : ByLanguage("nicht gestartet: geändert, seit Sie es zugelassen haben: "_a,
                            "not started: changed since you allowed it: ",
                            "non lancé : modifié depuis votre autorisation : "_a) +
                     changed + "; " + next;
  }
  auto* io = dynamic_cast<const TIOBauteil*>(&owner);
  devnotes::Add(io ? ComponentTitle(*io) : Label(owner), Readable(text));
}
}  // namespace

namespace {

// A start that names a file it makes itself (a marker, a log beside it) names one folder more
// once that file is there: the same act the user allowed, its code unchanged, starting more.
// The folders it starts now are noted with those it started, so nothing is guarded less, and
// the act goes on; a folder the notes cannot take, or one whose walk meets a bound, is not
// covered by the answer, and the act is refused (said by the caller).
bool AllowedWithGrownTrees(const TBauteil& owner, const TOutsideAction& act) {
  const std::string key = KeyAt(&owner, act.Settings);
  const std::string bare = WithoutTrees(key);
  std::vector<TOutsideAction> acting, allowed;
  bool same = false;
  for (const auto& [who, allowedKey] : gAllowedActs) {
    const std::size_t eol = allowedKey.find('\n');
    TOutsideAction a{const_cast<TBauteil*>(who), std::string(), eol == std::string::npos ? allowedKey : allowedKey.substr(eol + 1)};
    allowed.push_back(a);
    if (who == &owner && !same && WithoutTrees(allowedKey) == bare) {
      same = true;
      std::string grown = act.Settings;
      std::istringstream in(a.Settings);
      for (std::string line; std::getline(in, line);)
        if (line.rfind("tree ", 0) == 0 && grown.find(line + "\n") == std::string::npos) grown += line + "\n";
      a.Settings = grown;
    }
    acting.push_back(std::move(a));
  }
  if (!same) return false;
  // A grown folder that cannot be walked whole would be guarded less than the answer said.
  const Trees grown = TreesOf(acting);
  if (!grown.bound.empty()) return false;
  if (!grown.partly.empty()) {
    const Trees was = TreesOf(allowed);
    for (const auto& [tree, why] : grown.partly)
      if (!was.partly.count(tree)) return false;
  }
  if (!NoteStarted(gProjectFile, acting)) {
    auto* io = dynamic_cast<const TIOBauteil*>(&owner);
    devnotes::Add(io ? ComponentTitle(*io) : Label(owner), NotesUnwrittenText());
    return false;
  }
  gAllowedActs.insert({&owner, key});
  return true;
}
}  // namespace

bool MayAct(const TBauteil& owner, const TOutsideAction& act) {
  // A start that spells no program or argument is carried out by no answer: the run's notes say
  // why it did not start, as its line in the question did.
  if (const std::string never = NotStartedText(act.Settings); !never.empty()) {
    if (!owner.OutsideIdle) {
      auto* io = dynamic_cast<const TIOBauteil*>(&owner);
      devnotes::Add(io ? ComponentTitle(*io) : Label(owner), Readable(never + ColonSep() + Flat(act.What)));
    }
    return false;
  }
  if (Allowed(owner, act.Settings)) return true;
  if (!owner.OutsideIdle && AllowedWithGrownTrees(owner, act)) return true;
  SayRefused(owner, act);
  return false;
}

namespace {
// How long a host name's lookup may hold the question (a name server that is down).

// The file a path reaches, every link on the way resolved: the question names it and the check
// before the act compares it, so a folder link in the project ("start -> ~/.config/autostart")
// is neither shown as a path inside the project nor allowed under one.
TOutsideAction FileAction(const std::string& verb, const char* kind, const std::string& rawPath) {
  const std::string path = SystemName(rawPath);
  const std::string real = files::FromOsPath(Canonical(path));
  if (real.empty()) return {nullptr, Translate(verb) + " " + path, std::string(kind) + "\n" + path};
  return {nullptr, Translate(verb) + " " + ShownFile(path), std::string(kind) + "\n" + real};
}
}  // namespace

std::string ShownFile(const std::string& rawPath) {
  // Whatever characters the name holds ("lnk://kel.desktop" through a folder link named "lnk:"),
  // it is a name of this file system: only the browser's addresses are addresses, and the
  // browser hands its local pages here as the paths they name.
  const std::string path = SystemName(rawPath);
  const std::string real = files::FromOsPath(Canonical(path));
  if (real.empty()) return path;
  std::error_code ec;
  const auto lexical = std::filesystem::absolute(files::OsPath(path), ec).lexically_normal();
  if (ec || files::FromOsPath(lexical.string()) == real) return real;
  return real + " (" + Translate("über eine Verknüpfung:"_a) + " " + path + ")";
}

TOutsideAction WriteAction(const std::string& target, const std::string& nameNote) {
  // What the name means ("*" for each number) stands beside the name, before what the place is.
  const auto named = [&](TOutsideAction x) {
    if (!nameNote.empty()) x.What += " (" + nameNote + ")";
    return x;
  };
  TOutsideAction a = named(FileAction("schreibt in:"_a, "write", target));
  // Another act than a write elsewhere: one allowed before the folder was started covers it not.
  const std::string real = a.Settings.substr(6);
  if (const Started place = !real.empty() && real[0] == '/' ? StartedPlace(files::OsPath(real)) : Started::No; place != Started::No) {
    a = named(FileAction("schreibt dorthin, wo ein Programm, das dieses oder ein anderes Projekt startet, ausführen kann, was geschrieben wird:"_a, "write", target));
    if (const std::string why = PlaceText(place); !why.empty()) a.What += " (" + why + ")";
    // The start of this project that makes it ask, by its label and command.
    // And the allowed starts of other projects whose folders hold it, as the notes name them.
    std::string starts = StartsHolding(files::OsPath(real));
    if (const std::string others = NotedStartsHolding(files::OsPath(real)); !others.empty())
      starts += (starts.empty() ? "" : ", ") + others;
    if (!starts.empty())
      a.What += " (" + ByLanguage("im Ordner von: ", "in the folder of: ", "dans le dossier de : ") + starts + ")";
    a.Settings += "\nin a started folder";
  } else if (struct stat st {}; !real.empty() && real[0] == '/' && ::stat(files::OsPath(real).c_str(), &st) == 0 &&
             S_ISREG(st.st_mode) && st.st_nlink > 1) {
    // A second name of a file (a hard link an archive kept): its path does not tell where the
    // bytes also lie, perhaps beside a program another project starts, and nothing can find out.
    a = named(FileAction("schreibt in eine Datei, die noch andere Namen hat; wo sie sonst liegt, lässt sich nicht sagen, und ein Programm, das ein Projekt startet, kann ausführen, was geschrieben wird:"_a, "write", target));
    a.Settings += "\nwith other names";
  }
  // Below the folder a compiled program guards (its own, perhaps from an archive) a link on the
  // way is refused whatever the answer: the question names the file and does not say it is written.
  if (files::LinkOnTheWay(SystemName(target)))
    a.What = ByLanguage("schreibt nicht, ein Link auf dem Weg f\xFChrt aus dem Programmordner hinaus:",
                        "does not write, a link on the way leads out of the program's folder:",
                        "n'\xE9" "crit pas, un lien sur le chemin m\xE8ne hors du dossier du programme :") +
             " " + ShownFile(target) + (nameNote.empty() ? "" : " (" + nameNote + ")");
  return a;
}

TOutsideAction ReadAction(const std::string& path) { return FileAction("liest:"_a, "read", path); }

namespace {
// The address by which a host reaches this machine, port left 0; nothing for another machine.
struct Here {
  sockaddr_storage address{};
  socklen_t length = 0;
};
std::optional<Here> ThisMachineAddress(const std::string& host) {
  std::string h = host;
  while (!h.empty() && h.front() == ' ') h.erase(h.begin());
  while (!h.empty() && h.back() == ' ') h.pop_back();
  h = Lower(h);
  Here here;
  const auto fromV4 = [&here](std::uint32_t v4) {
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_addr.s_addr = v4;
    std::memcpy(&here.address, &in, sizeof in);
    here.length = sizeof in;
    return net::IsThisMachine(reinterpret_cast<const sockaddr*>(&here.address), here.length) ? std::optional<Here>(here)
                                                                                               : std::nullopt;
  };
  if (h.empty() || h == "localhost") return fromV4(htonl(INADDR_LOOPBACK));
  if (h.size() > 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
  // An address in any form a client's connect takes (IPv4, IPv6 with its scope, v4-mapped),
  // without a name server.
  addrinfo hints{};
  hints.ai_flags = AI_NUMERICHOST;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  if (::getaddrinfo(h.c_str(), nullptr, &hints, &res) == 0 && res) {
    const bool fits = res->ai_addr && res->ai_addrlen <= sizeof here.address;
    if (fits) {
      std::memcpy(&here.address, res->ai_addr, res->ai_addrlen);
      here.length = res->ai_addrlen;
    }
    ::freeaddrinfo(res);
    if (fits && net::IsThisMachine(reinterpret_cast<const sockaddr*>(&here.address), here.length)) return here;
    return std::nullopt;
  }
  // A name the hosts file gives an IPv4 address (many map the machine's own name to 127.0.1.1)
  // is judged by that address, read from the file alone; the connect judges the address it
  // reaches again. Any other name is a name server's to answer, which may answer otherwise at
  // the connect (and may keep the question waiting): another machine, and nothing is looked up.
  const auto address = net::HostsFileAddress(h);
  return address ? fromV4(*address) : std::nullopt;
}
}  // namespace

bool IsThisMachine(const std::string& host) { return ThisMachineAddress(host).has_value(); }

std::optional<TOutsideAction> NetworkAction(const std::string& host, int port, bool datagram) {
  if (auto here = ThisMachineAddress(host)) {
    // A port of this machine that another account holds is another machine. Its owner is part
    // of the act: the answer holds for that account's program only.
    if (port < 1 || port > 65535) return std::nullopt;
    const auto transport = datagram ? net::TTransport::Udp : net::TTransport::Tcp;
    const auto p = htons(static_cast<std::uint16_t>(port));
    // Both families keep the port at the same place.
    static_assert(offsetof(sockaddr_in, sin_port) == offsetof(sockaddr_in6, sin6_port));
    std::memcpy(reinterpret_cast<char*>(&here->address) + offsetof(sockaddr_in, sin_port), &p, sizeof p);
    const auto owner = net::ListenerUid(transport, reinterpret_cast<const sockaddr*>(&here->address), here->length);
    if (!owner || !net::IsOtherAccount(*owner)) return std::nullopt;
    const std::string where = host + ":" + std::to_string(port);
    const std::string what =
        datagram ? ByLanguage("sendet an ein Programm eines anderen Kontos auf diesem Rechner:",
                              "sends to a program of another account on this machine:",
                              "envoie \xE0 un programme d'un autre compte sur cette machine :")
                 : ByLanguage("verbindet sich mit einem Programm eines anderen Kontos auf diesem Rechner:",
                              "connects to a program of another account on this machine:",
                              "se connecte \xE0 un programme d'un autre compte sur cette machine :");
    return TOutsideAction{nullptr, what + " " + where,
                          std::string(datagram ? "send" : "connect") + " other account\n" + where + "\nuid " +
                              std::to_string(*owner)};
  }
  const std::string where = host + ":" + std::to_string(port);
  return TOutsideAction{nullptr, Translate("verbindet sich mit:"_a) + " " + where, "connect\n" + where};
}

bool MayWrite(const TBauteil& owner, const std::string& target) {
  // No allowance reaches the program's own files: an example stays as it came.
  if (IsShippedFile(target)) return false;
  return OwnToWrite(target) || MayAct(owner, WriteAction(target));
}

std::string WriteRefusal(const std::string& target) {
  std::string text;
  if (IsShippedFile(target))
    text = ByLanguage("nicht geschrieben: %1 kam mit dem Programm und bleibt, wie es ist"_a,
                      "not written: %1 came with the program and stays as it is",
                      "non écrit : %1 est livré avec le programme et reste tel quel"_a);
  else if (const Started place = StartedPlace(Canonical(target)); place != Started::No)
    text = ByLanguage("nicht geschrieben: %1 liegt dort, wo ein Programm, das dieses oder ein anderes Projekt startet, "
                      "ausführen kann, was geschrieben wird"_a,
                      "not written: %1 lies where a program this or another project starts may run what is written there",
                      "non écrit : %1 se trouve là où un programme que ce projet ou un autre lance peut "
                      "exécuter ce qui y est écrit"_a) +
           (PlaceText(place).empty() ? std::string() : " (" + PlaceText(place) + ")");
  else if (!OwnToWrite(target))
    text = ByLanguage("nicht geschrieben: %1 liegt nicht in den Ordnern des Projekts, und die Frage vor dem Lauf hat es "
                      "nicht erlaubt"_a,
                      "not written: %1 is not in the project's folders, and the question before the run did not allow it",
                      "non écrit : %1 n'est pas dans les dossiers du projet, et la question avant l'exécution ne "
                      "l'a pas autorisé"_a);
  else
    return {};
  text.replace(text.find("%1"), 2, Flat(ShownFile(target)));
  return text;
}

bool MayWriteSaid(const TBauteil* owner, const std::string& target) {
  // Said below, once, with the reason a write has.
  if (!IsShippedFile(target) && (OwnToWrite(target) || (owner && Allowed(*owner, WriteAction(target).Settings)))) return true;
  // A write refused where the run goes on would otherwise leave a gap in the user's data with
  // nothing to say why.
  const std::string text = Readable(WriteRefusal(target));
  const auto* io = dynamic_cast<const TIOBauteil*>(owner);
  const std::string who = io ? ComponentTitle(*io) : owner ? Label(*owner) : std::string("Kelvanto");
  // On the terminal once per component and text: a recorder reset at every step refuses each time.
  // The run's step and the panel's hotkeys refuse from different threads.
  static std::mutex saidLock;
  static std::set<std::string> said;
  std::unique_lock<std::mutex> hold(saidLock);
  if (said.size() < 256 && said.insert(who + '\n' + text).second)
    std::fprintf(stderr, "kelvanto: %s: %s\n", files::ShownName(Flat(who)).c_str(), files::ShownName(Flat(text)).c_str());
  hold.unlock();
  if (!devnotes::Add(who, text)) ui::Ui().MessageBox(who, text, ui::Buttons::OK, ui::Icon::Warning);
  return false;
}

namespace {
// What an act of a file says of its place, after its kind and its file ("in a started folder").
std::string PlaceLines(const std::string& settings) {
  const std::size_t first = settings.find('\n');
  const std::size_t second = first == std::string::npos ? first : settings.find('\n', first + 1);
  return second == std::string::npos ? std::string() : settings.substr(second);
}

bool ChosenName(const ChosenFiles& c, const std::string& name) {
  const std::size_t fixed = c.front.size() + c.back.size();
  if (name.size() <= fixed || name.compare(0, c.front.size(), c.front) != 0 ||
      name.compare(name.size() - c.back.size(), c.back.size(), c.back) != 0)
    return false;
  const std::string part = name.substr(c.front.size(), name.size() - fixed);
  if (c.numbered) return std::all_of(part.begin(), part.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  return part.find_first_of(std::string("/\0", 2)) == std::string::npos;
}
}  // namespace

std::optional<TOutsideAction> ChosenWriteAction(const ChosenFiles& c) {
  const std::string folder = files::WithSlash(files::NativeSeparators(c.folder));
  // The folder's checks are the same for each of them; a file's own ones are made as it is written.
  if (OwnToWrite(folder + c.front + "0" + c.back)) return std::nullopt;
  TOutsideAction a = WriteAction(folder + c.front + "*" + c.back,
                                 c.numbered ? ByLanguage("* für jede Nummer"_a, "* for each number", "* pour chaque numéro"_a)
                                            : ByLanguage("* für Datum und Uhrzeit beim Schreiben"_a,
                                                         "* for the date and time it is written",
                                                         "* pour la date et l'heure de l'écriture"_a));
  a.Settings.replace(0, 5, c.numbered ? "write numbered" : "write dated");
  return a;
}

bool MayWriteSaid(const TBauteil* owner, const std::string& target, const ChosenFiles& c) {
  std::string folder = files::WithSlash(files::NativeSeparators(c.folder));
  const std::string t = files::NativeSeparators(target);
  if (owner && !IsShippedFile(t) && t.size() > folder.size() && t.compare(0, folder.size(), folder) == 0 &&
      ChosenName(c, t.substr(folder.size()))) {
    const std::string name = t.substr(folder.size());
    folder.pop_back();
    // The file as it lies in that folder, no link in its place: what the act named.
    const std::string real = Canonical(t), dir = Canonical(folder);
    if (const auto all = ChosenWriteAction(c); all && !real.empty() && !dir.empty() && real == dir + "/" + files::OsPath(name) &&
                                               PlaceLines(WriteAction(t).Settings) == PlaceLines(all->Settings) &&
                                               Allowed(*owner, all->Settings))
      return true;
  }
  return MayWriteSaid(owner, target);
}

bool MayRead(const TBauteil& owner, const std::string& path) {
  return InsideOwnFolders(path) || MayAct(owner, ReadAction(path));
}

void GrantLoopback(const TBauteil& owner, const std::string& host, int port, bool datagram, net::TGrants& grants) {
  const auto a = NetworkAction(host, port, datagram);
  if (!a || a->Settings.find(" other account\n") == std::string::npos || !MayAct(owner, *a)) return;
  const std::size_t at = a->Settings.rfind("\nuid ");
  if (at == std::string::npos) return;
  grants.Add(datagram ? net::TTransport::Udp : net::TTransport::Tcp, static_cast<std::uint16_t>(port),
             static_cast<uid_t>(std::strtoul(a->Settings.c_str() + at + 5, nullptr, 10)));
}

bool MayContact(const TBauteil& owner, const std::string& host, int port) {
  const auto a = NetworkAction(host, port);
  return !a || MayAct(owner, *a);
}

}  // namespace trust
