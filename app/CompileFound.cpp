// What a compile finds in the folder it compiles into. An archive usually comes with the folder
// its sharer compiled into, and the compiled program reads its settings and its web server
// program from there: a file this compile neither writes nor names would be obeyed as if the
// user had chosen it. Each such file is written by this compile, known as this account's own
// (written by a compile or by the compiled program, as noted outside the folder), or named in
// the trust question with what it would make the program do - and set aside on No: renamed in
// its place, kept for the user to look at, never read by the program.
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "app/Compiler.h"
#include "core/FoundSettings.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "hardware/DeviceAdvice.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/Sha256.h"
#include "platform/UiServices.h"

namespace {

std::string KeptWords(found::Writer by, const std::string& on) {
  if (by == found::Writer::Allowed) {
    std::string w = ByLanguage("BEHALTEN: vorgefunden und beim Compilieren am %D erlaubt", "KEPT: found and allowed at the compile of %D",
                               "CONSERV\xC9 : trouv\xE9 et autoris\xE9 \xE0 la compilation du %D");
    w.replace(w.find("%D"), 2, on);
    return w;
  }
  return by == found::Writer::Program
             ? ByLanguage("BEHALTEN: im compilierten Programm auf diesem Rechner eingerichtet",
                          "KEPT: set up in the compiled program on this computer",
                          "CONSERV\xC9 : configur\xE9 dans le programme compil\xE9 sur cet ordinateur")
             : ByLanguage("BEHALTEN: von einem fr\xFChreren Compilieren f\xFCr Ihr Konto geschrieben",
                          "KEPT: written for your account by an earlier compile",
                          "CONSERV\xC9 : \xE9" "crit pour votre compte par une compilation pr\xE9" "c\xE9" "dente");
}

// The entry moved to a new name in the same folder, never over anything there: EEXIST when the
// name is taken. A file system that refuses the exclusive rename (some FUSE and network file
// systems answer EINVAL) gets the same from a second link made exclusively and the first
// removed, and where it has no links either, from an exclusive copy (of a plain file or of a
// link itself) whose original is then removed. 0, or the error.
int MoveExclusive(int dir, const char* from, const char* to, int (*renameNoReplace)(int, const char*, const char*)) {
  const int r = renameNoReplace ? renameNoReplace(dir, from, to) : ::renameat2(dir, from, dir, to, RENAME_NOREPLACE);
  if (r == 0) return 0;
  const int why = errno;
  if (why != EINVAL && why != ENOSYS && why != EOPNOTSUPP) return why;
  if (::linkat(dir, from, dir, to, 0) == 0) {
    if (::unlinkat(dir, from, 0) == 0) return 0;
    const int e = errno;
    ::unlinkat(dir, to, 0);
    return e;
  }
  if (errno == EEXIST) return EEXIST;
  struct stat st {};
  if (::fstatat(dir, from, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  if (S_ISLNK(st.st_mode)) {
    std::string target(static_cast<std::size_t>(PATH_MAX), '\0');
    const ssize_t n = ::readlinkat(dir, from, target.data(), target.size());
    if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return n < 0 ? errno : ENAMETOOLONG;
    target.resize(static_cast<std::size_t>(n));
    if (::symlinkat(target.c_str(), dir, to) != 0) return errno;
  } else if (S_ISREG(st.st_mode)) {
    const int in = ::openat(dir, from, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return errno;
    const int out = ::openat(dir, to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 0777);
    if (out < 0) {
      const int e = errno;
      ::close(in);
      return e;
    }
    int e = 0;
    char buf[1 << 16];
    for (;;) {
      const ssize_t got = ::read(in, buf, sizeof buf);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) e = errno;
      if (got <= 0) break;
      for (ssize_t put = 0; put < got && e == 0;) {
        const ssize_t w = ::write(out, buf + put, static_cast<std::size_t>(got - put));
        if (w < 0 && errno != EINTR) e = errno;
        if (w > 0) put += w;
      }
      if (e) break;
    }
    if (e == 0 && ::fsync(out) != 0) e = errno;
    ::close(in);
    if (::close(out) != 0 && e == 0) e = errno;
    if (e) {
      ::unlinkat(dir, to, 0);
      return e;
    }
  } else {
    // A folder or a device: nothing to copy it to that the program would not read as well.
    return why;
  }
  if (::unlinkat(dir, from, 0) == 0) return 0;
  const int e = errno;
  ::unlinkat(dir, to, 0);
  return e;
}

// The found entry renamed in its own folder, never followed: a folder on the way that is a link
// is itself what is set aside, as the program would read through it. The new name relative to
// the program's folder; "" when nothing could be renamed.
std::string RenameAside(const std::string& folder, const std::string& place, int (*renameNoReplace)(int, const char*, const char*)) {
  int dir = ::open(files::OsPath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return {};
  std::string done, out;
  for (std::size_t at = 0; at <= place.size();) {
    std::size_t end = place.find('/', at);
    const bool last = end == std::string::npos;
    if (last) end = place.size();
    const std::string part = place.substr(at, end - at);
    at = end + 1;
    const std::string os = files::OsPath(part);
    if (!last) {
      const int next = ::openat(dir, os.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (next >= 0) {
        ::close(dir);
        dir = next;
        done += part + "/";
        continue;
      }
      if (errno == ENOENT) break;
    }
    // A name of its own beside it: an earlier set-aside file is kept too. The folder may come
    // with every numbered name taken already, so that the file would stay where it is read; past
    // them a name nobody could have foreseen.
    for (int n = 1; n < 110 && out.empty(); ++n) {
      std::string aside = part + ".aside" + (n > 1 && n < 100 ? std::to_string(n) : std::string());
      if (n >= 100) {
        unsigned char r[8];
        if (::getrandom(r, sizeof r, 0) != static_cast<ssize_t>(sizeof r)) break;
        char hex[17];
        for (int i = 0; i < 8; ++i) std::snprintf(hex + 2 * i, 3, "%02x", r[i]);
        aside += "-" + std::string(hex, 16);
      }
      const int e = MoveExclusive(dir, os.c_str(), files::OsPath(aside).c_str(), renameNoReplace);
      if (e == 0) out = done + aside;
      else if (e != EEXIST) break;
    }
    break;
  }
  ::close(dir);
  return out;
}

std::string NotSetAsideWords() {
  return ByLanguage("*** NICHT BEISEITEGELEGT: das Programm w\xFCrde danach handeln; es wird nicht compiliert ***",
                    "*** NOT SET ASIDE: the program would act on it; nothing is compiled ***",
                    "*** NON MIS DE C\xD4T\xC9 : le programme le suivrait ; rien n'est compil\xE9 ***");
}

}  // namespace

std::vector<TOutsideAction> TCompileJob::FindFound(const std::string& folder) {
  found_.clear();
  devicesProgramsOwn_ = false;
  std::vector<TOutsideAction> acts;
  const bool ownDevices = files::FindNoCase(files::SettingsDir(), "Devices.ini").has_value();
  const bool ownAdvice = files::FileExists(UdevRulesFile());
  std::vector<std::string> places;
  for (const std::string& place : found::Places())
    for (std::string& name : found::NamesOf(folder, place)) places.push_back(std::move(name));
  const std::size_t acting = places.size();
  for (const std::string& place : found::AnswerPlaces())
    for (std::string& name : found::NamesOf(folder, place)) places.push_back(std::move(name));
  for (std::size_t i = 0; i < places.size(); ++i) {
    const std::string& place = places[i];
    const std::string path = folder + place;
    // What the program would read: through links, as it opens the file.
    struct stat st {}, ln {};
    if (::stat(files::OsPath(path).c_str(), &st) != 0 && ::lstat(files::OsPath(path).c_str(), &ln) != 0) continue;
    if (const found::Writer by = found::WrittenBy(folder, place); by != found::Writer::Nobody) {
      // The user's own settings are carried at every compile, but not over the set-up the compiled
      // program was given on this machine.
      if (place == found::kDevicesPlace) devicesProgramsOwn_ = by == found::Writer::Program;
      // An earlier compile's file where this one writes its own is simply written over, and so
      // are the answers it carries (its own answers in the compiled program stay beside them).
      const bool written = i >= acting || (place == found::kDevicesPlace ? ownDevices : place == found::kUdevPlace && ownAdvice);
      if (by == found::Writer::Program || !written)
        AddLine(path + " ... " + KeptWords(by, found::AllowedOn(folder, place)));
      continue;
    }
    if (i >= acting) {
      // Answers and choices nobody on this machine gave: set aside unasked, as a question could
      // only ask the user to take an archive's word for his own.
      TFound f;
      f.Place = place;
      f.Answers = true;
      found_.push_back(std::move(f));
      continue;
    }
    const auto bytes = files::ReadAll(path);
    TFound f;
    f.Place = place;
    f.Keys = bytes ? found::ActingKeys(place, std::string(bytes->begin(), bytes->end()))
                   : std::vector<found::TFoundKey>{{found::Kind::Unread, {}, {}, {}}};
    // Where this compile writes a file of its own, the found one gives way to it unasked.
    f.Replaced = place == found::kDevicesPlace ? ownDevices : place == found::kUdevPlace && ownAdvice;
    if (!f.Replaced) {
      std::string what = ByLanguage("im Programmordner vorgefunden, von keinem Compilieren geschrieben:",
                                    "found in the program's folder, written by no compile:",
                                    "trouv\xE9 dans le dossier du programme, \xE9" "crit par aucune compilation :") +
                         " " + trust::ShownFile(path);
      std::string keys;
      for (std::size_t k = 0; k < f.Keys.size() && k < found::kMaxListedKeys; ++k) keys += (k ? "; " : "") + found::KeyText(f.Keys[k]);
      if (f.Keys.size() > found::kMaxListedKeys)
        keys += " " + Translate("und weitere:"_a) + " " + std::to_string(f.Keys.size() - found::kMaxListedKeys);
      if (keys.empty())
        keys = ByLanguage("nennt nichts, wonach das Programm handelt", "names nothing the program acts on",
                          "ne nomme rien sur quoi le programme agisse");
      what += " (" + keys + "); " +
              ByLanguage("mit Nein wird die Datei beiseitegelegt und nicht befolgt", "with No it is set aside and not obeyed",
                         "avec Non il est mis de c\xF4t\xE9 et non suivi");
      acts.push_back({nullptr, what,
                      "found\n" + place + "\n" + (bytes ? sha256::Hex(bytes->data(), bytes->size()) : std::string("-"))});
    }
    found_.push_back(std::move(f));
  }
  return acts;
}

void TCompileJob::SettleFound(const std::string& folder, bool allowed) {
  notSetAside_.clear();
  for (const TFound& f : found_) {
    const std::string path = folder + f.Place;
    if (allowed && !f.Replaced && !f.Answers) {
      AddLine(path + " ... " +
              ByLanguage("BEHALTEN: vorgefunden und erlaubt", "KEPT: found and allowed", "CONSERV\xC9 : trouv\xE9 et autoris\xE9"));
      // Noted as allowed, so that a later compile says so of it and not that a compile wrote it.
      found::NoteWritten(folder, f.Place, found::Writer::Allowed);
      continue;
    }
    const std::string aside = RenameAside(folder, f.Place, RenameNoReplace);
    if (aside.empty()) {
      AddLine(path + " ... " + NotSetAsideWords());
      notSetAside_.push_back(path);
      continue;
    }
    AddLine(path + " ... " +
            (f.Answers ? ByLanguage("vorgefunden, h\xE4lt Antworten und Wahlen, die auf diesem Rechner niemand gab; "
                                    "beiseitegelegt als ",
                                    "found, holds answers and choices nobody gave on this computer; set aside as ",
                                    "trouv\xE9, contient des r\xE9ponses et des choix que personne n'a donn\xE9s sur cet "
                                    "ordinateur ; mis de c\xF4t\xE9 sous ")
             : f.Replaced ? ByLanguage("vorgefunden, ersetzt; beiseitegelegt als ", "found, replaced; set aside as ",
                                       "trouv\xE9, remplac\xE9 ; mis de c\xF4t\xE9 sous ")
                          : ByLanguage("vorgefunden, nicht erlaubt; beiseitegelegt als ", "found, not allowed; set aside as ",
                                       "trouv\xE9, non autoris\xE9 ; mis de c\xF4t\xE9 sous ")) +
            aside);
  }
}

bool TCompileJob::RefuseNotSetAside() {
  if (notSetAside_.empty()) return false;
  std::string names;
  for (const std::string& p : notSetAside_) names += "\n    " + trust::Readable(p);
  AddLine("");
  AddLine(ByLanguage("*** NICHT COMPILIERT ***", "*** NOT COMPILED ***", "*** NON COMPIL\xC9 ***"));
  ui::Ui().MessageBox(
      ByLanguage("Compiler", "Compiler", "Compilateur"),
      ByLanguage("Diese Dateien im Programmordner konnten nicht beiseitegelegt werden; das compilierte Programm w\xFCrde "
                 "danach handeln:",
                 "These files in the program's folder could not be set aside; the compiled program would act on them:",
                 "Ces fichiers du dossier du programme n'ont pas pu \xEAtre mis de c\xF4t\xE9 ; le programme compil\xE9 les "
                 "suivrait :") +
          names + "\n\n" +
          ByLanguage("Es wurde nicht compiliert. Entfernen Sie die Dateien selbst oder compilieren Sie in einen anderen Ordner.",
                     "Nothing was compiled. Remove the files yourself or compile into another folder.",
                     "Rien n'a \xE9t\xE9 compil\xE9. Supprimez vous-m\xEAme ces fichiers ou compilez dans un autre dossier."),
      ui::Buttons::OK, ui::Icon::Error);
  return true;
}

void TCompileJob::WriteOwnAdvice(const std::string& folder) {
  // The rules the compiled program's device notes name are the installation's, as this compile
  // found them beside itself.
  const std::string own = UdevRulesFile();
  if (!files::FileExists(own)) return;
  files::MakeDirs(folder + "udev");
  if (CopyFileLogged(own, folder + found::kUdevPlace)) found::NoteWritten(folder, found::kUdevPlace, found::Writer::Compile);
}

void TCompileJob::NoteOwnDevices(const std::string& folder) {
  // What the compile leaves there is this account's own from now on; a set-up the program made
  // stays the program's, so that the user's own settings never replace it.
  found::NoteWritten(folder, found::kDevicesPlace, devicesProgramsOwn_ ? found::Writer::Program : found::Writer::Compile);
}

bool TCompileJob::SetAsideFoundLibrary(const TProgramFile& file, const std::string& folder) {
  // A maker's library beside the program is code its vendor folder loads: one there that is not
  // the user's, the archive's, gives way to his copy, whatever a note in the folder says of it.
  if (trustAsked_ && askedCopies_.count(file.Source) && !allowedCopies_.count(file.Source)) return true;
  const auto there = files::ReadAll(folder + file.Place);
  struct stat ln {};
  if (!there && ::lstat(files::OsPath(folder + file.Place).c_str(), &ln) != 0) return true;
  if (there && there == files::ReadAll(file.Source)) return true;
  const std::string aside = RenameAside(folder, file.Place, RenameNoReplace);
  if (aside.empty()) notSetAside_.push_back(folder + file.Place);
  AddLine(folder + file.Place + " ... " +
          (aside.empty() ? NotSetAsideWords()
                         : ByLanguage("vorgefunden, ersetzt; beiseitegelegt als ", "found, replaced; set aside as ",
                                      "trouv\xE9, remplac\xE9 ; mis de c\xF4t\xE9 sous ") +
                               aside));
  return !aside.empty();
}
