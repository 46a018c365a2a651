#include "app/ProgramOptions.h"

#include <QDir>
#include <QLibraryInfo>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <thread>
#ifdef KEL_HAVE_XCB
#include <xcb/xcb.h>
#endif

#ifndef KEL_VERSION
#define KEL_VERSION "4.0"
#endif

namespace {

// Qt reads these itself from the command line (with the value that follows where one belongs),
// so they are no project name and no refused option.
bool IsQtOptionWithValue(const std::string& a) {
  static const std::array<const char*, 12> kNames = {"-platform", "-platformpluginpath", "-platformtheme", "-plugin",
                                                     "-qwindowgeometry", "-qwindowicon", "-qwindowtitle", "-display",
                                                     "-geometry", "-style", "-stylesheet", "-session"};
  for (const char* n : kNames)
    if (a == n) return true;
  return false;
}

bool IsQtFlag(const std::string& a) {
  return a == "-reverse" || a == "-nograb" || a == "-dograb" || a == "-sync" || a.rfind("-style=", 0) == 0 ||
         a.rfind("-stylesheet=", 0) == 0;
}

const char* ByLanguage(int language, const char* de, const char* en, const char* fr) {
  return language == 1 ? en : language == 2 ? fr : de;
}

// A word as the shell reads it back: quoted where it holds anything but plain characters.
std::string ShellWord(const std::string& w) {
  bool plain = !w.empty();
  for (char c : w)
    plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      std::string("_./:=+-,@%").find(c) != std::string::npos);
  if (plain) return w;
  std::string q = "'";
  for (char c : w) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

}  // namespace

int LanguageOfCode(const std::string& code) { return code == "de" ? 0 : code == "en" ? 1 : code == "fr" ? 2 : -1; }

TStartOptions ParseStartOptions(const std::vector<std::string>& args) {
  TStartOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The self-check reads the rest of the line itself; only a language it does not know is
    // answered here, before a window could open in some other language.
    if (i == 0 && a == "--self-check") {
      for (std::size_t j = 1; j < args.size(); ++j) {
        if (args[j] == "--shot" || args[j] == "--seconds") {
          ++j;
        } else if (args[j] == "--lang") {
          const std::string code = j + 1 < args.size() ? args[j + 1] : std::string();
          if (LanguageOfCode(code) < 0) {
            o.Request = TStartRequest::UnknownLanguage;
            o.Refused = code;
            return o;
          }
          ++j;
        }
      }
      return o;
    }
    if (a == "--") return o;  // what follows is a project's name, even when it begins with "-"
    if (a == "--help" || a == "-h" || a == "-?") {
      o.Request = TStartRequest::Help;
      return o;
    }
    if (a == "--version") {
      o.Request = TStartRequest::Version;
      return o;
    }
    if (a == "--devices") continue;
    if (IsQtOptionWithValue(a)) {
      ++i;
      continue;
    }
    if (IsQtFlag(a)) continue;
    // A lone "-" can be a word of a project name with blanks; "-x" and "--x" are options.
    if (a.size() > 1 && a[0] == '-') {
      o.Request = TStartRequest::Refused;
      o.Refused = a;
      return o;
    }
  }
  return o;
}

std::string UsageText(int language) {
  std::string t = ByLanguage(language, "Aufruf:", "Usage:", "Utilisation :");
  t += " kelvanto40 [";
  t += ByLanguage(language, "PROJEKT.prj", "PROJECT.prj", "PROJET.prj");
  t += " [/run]]\n       kelvanto40 --self-check [--lang de|en|fr] [--shot ";
  t += ByLanguage(language, "DATEI.png", "FILE.png", "FICHIER.png");
  t += "] [--seconds S] [";
  t += ByLanguage(language, "PROJEKT.prj", "PROJECT.prj", "PROJET.prj");
  t += "]\n       kelvanto40 --devices\n       kelvanto40 --help | --version\n\n";
  t += ByLanguage(language,
                  "  PROJEKT.prj     öffnet das Projekt\n"
                  "  /run            startet seinen Lauf sofort\n"
                  "  --self-check    prüft das installierte Programm (Bibliothek, Lauf eines Beispiels, Hilfe)\n"
                  "                  ohne Rückfragen; Ergebnis 0, wenn alles bestanden ist\n"
                  "  --devices       listet, was dieser Rechner an Geräten und Anschlüssen bietet\n"
                  "  --help          zeigt diesen Text\n"
                  "  --version       zeigt die Version\n",
                  "  PROJECT.prj     opens the project\n"
                  "  /run            starts its run at once\n"
                  "  --self-check    checks the installed program (library, an example's run, help)\n"
                  "                  without questions; exit code 0 when everything passed\n"
                  "  --devices       lists the devices and ports this computer offers\n"
                  "  --help          shows this text\n"
                  "  --version       shows the version\n",
                  "  PROJET.prj      ouvre le projet\n"
                  "  /run            démarre aussitôt sa simulation\n"
                  "  --self-check    vérifie le programme installé (librairie, simulation d'un exemple, aide)\n"
                  "                  sans questions ; code de sortie 0 quand tout est réussi\n"
                  "  --devices       liste les appareils et ports que cet ordinateur offre\n"
                  "  --help          montre ce texte\n"
                  "  --version       montre la version\n");
  return t;
}

std::string VersionText() { return std::string("kelvanto40 ") + KEL_VERSION + "\n"; }

std::string RefusedText(const std::string& option, int language) {
  return std::string("kelvanto40: ") +
         ByLanguage(language, "unbekannte Option", "unknown option", "option inconnue") + " \"" + option + "\"\n";
}

std::string UnknownLanguageText(const std::string& code, int language) {
  return std::string("kelvanto40: ") + ByLanguage(language, "unbekannte Sprache", "unknown language", "langue inconnue") +
         " \"" + code + "\" (--lang de, en " + ByLanguage(language, "oder", "or", "ou") + " fr)\n";
}

namespace {

// Qt's X11 platform talks to the server through libxcb: the same connection, made and closed
// again, says whether Qt's would succeed (the server there, and this user let in).
bool X11AnswersNow(const std::string& display) {
#ifdef KEL_HAVE_XCB
  int screen = 0;
  xcb_connection_t* c = xcb_connect(display.c_str(), &screen);
  const bool ok = c && xcb_connection_has_error(c) == 0;
  if (c) xcb_disconnect(c);
  return ok;
#else
  // "[host]:n[.screen]": the local socket of display n, or its TCP port on the host.
  const std::size_t colon = display.rfind(':');
  if (colon == std::string::npos) return true;  // a form this cannot judge is left to Qt
  const std::string host = display.substr(0, colon);
  const int number = std::atoi(display.c_str() + colon + 1);
  if (number < 0 || number > 59535) return false;
  if (host.empty() || host == "unix") {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return true;
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
  }
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(6000 + number).c_str(), &hints, &found) != 0) return false;
  bool ok = false;
  for (addrinfo* i = found; i && !ok; i = i->ai_next) {
    const int fd = ::socket(i->ai_family, i->ai_socktype | SOCK_CLOEXEC, i->ai_protocol);
    if (fd < 0) continue;
    ok = ::connect(fd, i->ai_addr, i->ai_addrlen) == 0;
    ::close(fd);
  }
  ::freeaddrinfo(found);
  return ok;
#endif
}

// A server that takes the connection and never answers would hold the start for ever, as it
// would hold Qt's own connect: after a wait no real server needs, it counts as silent. The
// probe left waiting ends with the program.
bool X11Answers(const std::string& display) {
  auto result = std::make_shared<std::promise<bool>>();
  std::future<bool> answered = result->get_future();
  std::thread([display, result] { result->set_value(X11AnswersNow(display)); }).detach();
  return answered.wait_for(std::chrono::seconds(15)) == std::future_status::ready && answered.get();
}

// Qt's Wayland platform needs its plug-in and the compositor's socket, which a relative name
// finds in the user's runtime folder.
bool WaylandPluginInstalled() {
  // A plug-in folder of the user's own cannot be judged here.
  if (!Env("QT_QPA_PLATFORM_PLUGIN_PATH").empty()) return true;
  std::vector<std::string> dirs;
  const std::string paths = Env("QT_PLUGIN_PATH");
  for (std::size_t start = 0; start < paths.size();) {
    std::size_t end = paths.find(':', start);
    if (end == std::string::npos) end = paths.size();
    if (end > start) dirs.push_back(paths.substr(start, end - start));
    start = end + 1;
  }
  dirs.push_back(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString());
  for (const std::string& d : dirs)
    if (!QDir(QString::fromStdString(d + "/platforms")).entryList({"libqwayland*"}, QDir::Files).isEmpty()) return true;
  return false;
}

bool WaylandAnswers(const std::string& display) {
  if (!WaylandPluginInstalled()) return false;
  const std::string runtime = Env("XDG_RUNTIME_DIR");
  if (display[0] != '/' && runtime.empty()) return false;
  const std::string path = display[0] == '/' ? display : runtime + "/" + display;
  sockaddr_un a{};
  if (path.size() >= sizeof a.sun_path) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return true;
  a.sun_family = AF_UNIX;
  std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
  const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

TDisplayEnvironment CurrentDisplayEnvironment() {
  return {Env("DISPLAY"), Env("WAYLAND_DISPLAY"), Env("QT_QPA_PLATFORM"), &X11Answers, &WaylandAnswers};
}

bool NoDisplayReachable(const std::vector<std::string>& args, const TDisplayEnvironment& env, std::string* silent) {
  std::string platform = env.Platform, x11Name = env.Display;
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "--") break;
    if (args[i] == "-platform") platform = args[i + 1];
    if (args[i] == "-display" && !args[i + 1].empty()) x11Name = args[i + 1];
  }
  auto answers = [silent](const std::string& name, const std::function<bool(const std::string&)>& probe) {
    if (!probe || probe(name)) return true;
    if (silent && silent->empty()) *silent = name;
    return false;
  };
  auto x11 = [&] { return !x11Name.empty() && answers(x11Name, env.X11Answers); };
  // Named, Qt's Wayland platform takes the usual socket when none is set.
  auto wayland = [&](bool named) {
    const std::string name = env.WaylandDisplay.empty() && named ? "wayland-0" : env.WaylandDisplay;
    return !name.empty() && answers(name, env.WaylandAnswers);
  };
  if (platform.empty()) {
    const bool x = x11();
    return !x && !wayland(false);
  }
  // "name:options;name:options": Qt tries each in turn, so one that may work is enough.
  std::size_t start = 0;
  while (start <= platform.size()) {
    std::size_t end = platform.find(';', start);
    if (end == std::string::npos) end = platform.size();
    const std::string entry = platform.substr(start, end - start);
    const std::string name = entry.substr(0, entry.find(':'));
    if (name == "xcb") {
      if (x11()) return false;
    } else if (name == "wayland" || name.rfind("wayland-", 0) == 0) {
      if (wayland(true)) return false;
    } else if (!name.empty()) {
      return false;
    }
    start = end + 1;
  }
  return true;
}

std::string NoDisplayText(const std::string& program, const std::vector<std::string>& args, int language,
                          const std::string& silent) {
  const std::string prog = ShellWord(program);
  std::string line = prog;
  for (const std::string& a : args) line += " " + ShellWord(a);
  std::string t = "kelvanto40: ";
  if (silent.empty())
    t += ByLanguage(language, "Keine Anzeige gefunden (DISPLAY ist nicht gesetzt).", "No display found (DISPLAY is not set).",
                    "Aucun écran trouvé (DISPLAY n'est pas défini).");
  else
    t += ByLanguage(language, "Keine Anzeige gefunden (", "No display found (", "Aucun écran trouvé (") + silent +
         ByLanguage(language, " antwortet nicht).", " does not answer).", " ne répond pas).");
  t += ByLanguage(language,
                  " Das Programm zeigt Fenster und braucht eine Anzeige:\n"
                  "starten Sie es in einer Desktop-Sitzung oder unter einer virtuellen Anzeige:\n",
                  " The program shows windows and needs a display:\n"
                  "start it in a desktop session or under a virtual display:\n",
                  " Le programme affiche des fenêtres et a besoin d'un écran :\n"
                  "lancez-le dans une session de bureau ou sous un écran virtuel :\n");
  t += "  xvfb-run -a -s '-screen 0 1280x1024x24' " + line + "\n";
  t += ByLanguage(language, "Ohne Anzeige antworten im Terminal:", "Without a display, these answer in the terminal:",
                  "Sans écran, ceux-ci répondent dans le terminal :");
  t += "\n  " + prog + " --help | --version | --devices\n";
  t += ByLanguage(language, "Die Selbstprüfung läuft auch ohne Anzeige:", "The self-check runs without a display too:",
                  "L'auto-vérification fonctionne aussi sans écran :");
  t += "\n  QT_QPA_PLATFORM=offscreen " + prog + " --self-check\n";
  return t;
}
