#include "app/ProgramOptions.h"

#include <array>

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

}  // namespace

TStartOptions ParseStartOptions(const std::vector<std::string>& args) {
  TStartOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The self-check reads the rest of the line itself.
    if (i == 0 && a == "--self-check") return o;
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
