#include "core/Publics.h"

#include "core/HelpSection.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <set>
#include <optional>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/FilesBelow.h"
#include "platform/Help.h"
#include "platform/UiServices.h"
#include "platform/Locale.h"
#include "platform/ShownNames.h"

std::string ProgramFolder;
std::string ProjectFolder;
std::set<std::string> FilesToCome;

void InitProgramFolder() { ProgramFolder = files::ProgramDir(); }

Value StrToValue(const std::string& text) { return TextToNumber(text); }

std::string ValueToStr(Value v) { return LocalizeDecimal(FloatToGeneral(v, 8, 4)); }

namespace {

std::string FileIn(const std::string& folder, const std::string& name) {
  auto f = files::FindNoCase(folder, name);
  if (f && files::FileExists(*f)) return *f;
  // A file the compile is about to put there is found as the compiled program will find it.
  const std::string within = files::WithSlash(files::NativeSeparators(folder));
  for (const std::string& c : FilesToCome)
    if (files::FolderPart(c) == within && strcasecmp(files::FileNamePart(c).c_str(), name.c_str()) == 0) return c;
  return {};
}

// One folder under two spellings ("Data" and "data/", a link to it) is one folder.
bool SameFolder(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  if (::stat(files::OsPath(a).c_str(), &sa) == 0 &&
      ::stat(files::OsPath(b).c_str(), &sb) == 0)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  return files::WithSlash(files::NativeSeparators(a)) == files::WithSlash(files::NativeSeparators(b));
}

// The program's own data folder as it is spelled on disk ("Data/" when it is missing).
std::string ProgramDataFolder() {
  auto d = files::FindNoCase(ProgramFolder, "Data");
  return files::WithSlash(d && files::DirExists(*d) ? *d : files::NativeSeparators(ProgramFolder) + "Data");
}

bool writeFailureShown = false;
// The files and causes standard error has told of in this run: a recorder on a full disk fails
// at every step, and a line each would flood the journal. A run that names ever new files
// stops being listed at kMaxToldFailures.
std::set<std::string> toldFailures;
constexpr std::size_t kMaxToldFailures = 1024;

}  // namespace

std::string DataFolder() { return files::DataDir(); }

std::string DataPath(const std::string& path) {
  const std::string base = ProgramFolder.empty() ? files::ProgramDir() : ProgramFolder;
  const std::string folder = files::NativeSeparators(files::FolderPart(path));
  const std::string own = files::NativeSeparators(files::WithSlash(base)) + "data/";
  if (folder.size() != own.size() || strncasecmp(folder.c_str(), own.c_str(), own.size()) != 0) return path;
  return DataFolder() + files::FileNamePart(path);
}

namespace {
std::string Unsupported() {
  return ByLanguage("der Datentr\xE4ger unterst\xFCtzt diese Art zu schreiben nicht (ein Stick oder eine Freigabe)",
                    "the disk does not support this way of writing (a stick or a share)",
                    "le disque ne prend pas en charge cette fa\xE7on d'\xE9" "crire (une cl\xE9 ou un partage)");
}

bool MayWriteThere(const std::string& path) {
  const std::string folder = files::FolderPart(path), os = files::OsPath(path);
  return !folder.empty() && files::WritableDir(folder) && (::access(os.c_str(), F_OK) != 0 || ::access(os.c_str(), W_OK) == 0);
}
}  // namespace

std::string WriteFailureReason(const std::string& path, int error) {
  // The folder first: a missing one explains every error the write gave.
  const std::string folder = files::FolderPart(path);
  if (!folder.empty() && !files::DirExists(folder))
    return ByLanguage("der Ordner \"", "the folder \"", "le dossier \"") + folder +
           ByLanguage("\" existiert nicht", "\" does not exist", "\" n'existe pas");
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return ByLanguage("der Datentr\xE4ger ist voll", "the disk is full", "le disque est plein");
    case ELOOP:
      // Refused by the program itself: a folder a project or an archive brings along may hold a
      // link its maker planted, and no file of the program's goes where one leads.
      return ByLanguage("ein Link auf dem Weg f\xFChrt aus dem Ordner hinaus", "a link on the way leads out of the folder",
                        "un lien sur le chemin m\xE8ne hors du dossier");
    case EISDIR:
      return ByLanguage("an ihrer Stelle steht ein Ordner", "a folder of that name is in its place",
                        "un dossier de ce nom est \xE0 sa place");
    case EOPNOTSUPP:
    case ENOSYS:
      return Unsupported();
    case EACCES:
    case EPERM:
    case EROFS:
      // A disk through FUSE (a FAT stick, a share) answers a call it does not have with EPERM:
      // where the folder and the file may be written, that is what the error means.
      if (error == EPERM && MayWriteThere(path)) return Unsupported();
      return ByLanguage("keine Schreibrechte dort", "no permission to write there", "pas de droit d'\xE9" "crire \xE0 cet endroit");
    default:
      break;
  }
  if (!folder.empty() && !files::WritableDir(folder))
    return ByLanguage("keine Schreibrechte dort", "no permission to write there", "pas de droit d'\xE9" "crire \xE0 cet endroit");
  if (error != 0) return ByLanguage("Fehler ", "error ", "erreur ") + std::to_string(error);
  return {};
}

void ReportWriteFailure(const std::string& path, int error) {
  const std::string why = WriteFailureReason(path, error);
  if (toldFailures.size() < kMaxToldFailures && toldFailures.insert(path + '\n' + why).second) {
    std::fprintf(stderr, "kelvanto: cannot write %s%s%s\n", files::ShownName(path).c_str(), why.empty() ? "" : ": ",
                 files::ShownName(why).c_str());
    if (toldFailures.size() == kMaxToldFailures)
      std::fprintf(stderr, "kelvanto: further files that cannot be written are not listed in this run\n");
  }
  // A recorder that writes at every step reports from inside the run: a box would hold every
  // device and all logic until clicked, so the run's notes take it, once per file and cause.
  const std::string text = CannotWriteFileMessage(path, error);
  if (devnotes::Add(devnotes::CurrentDevice().empty() ? "Kelvanto" : std::string{}, text)) return;
  if (writeFailureShown) return;
  writeFailureShown = true;
  ui::Ui().MessageBox("Kelvanto", text, ui::Buttons::OK, ui::Icon::Error);
}

std::string CannotWriteFileMessage(const std::string& path, int error) {
  const std::string why = WriteFailureReason(path, error);
  const std::string tail = why.empty() ? "." : (LanguageIndex == 2 ? " : " : ": ") + why + ".";
  return LanguageIndex == 1   ? "Cannot write file \"" + path + "\"" + tail
         : LanguageIndex == 2 ? "Impossible d'\xE9" "crire le fichier \"" + path + "\"" + tail
                              : "Die Datei \"" + path + "\" kann nicht geschrieben werden" + tail;
}

void ResetWriteFailureReports() {
  writeFailureShown = false;
  toldFailures.clear();
}

std::optional<std::string> BelowProjectRow(const std::string& row) {
  if (row.size() < 3 || row[0] != '.' || (row[1] != '/' && row[1] != '\\')) return std::nullopt;
  const std::string rest = files::NativeSeparators(row.substr(2));
  // Every part a name: an empty one, "." or ".." would make the same row name a file elsewhere
  // (above the project's folder, above the compiled program's).
  if (!files::NamesBelow(rest)) return std::nullopt;
  return rest;
}

std::string FileOfRow(const std::string& row) {
  // Not from the current folder: there "./../x" would be a file beside the project's folder.
  if (row.size() < 2 || row[0] != '.' || (row[1] != '/' && row[1] != '\\')) return row;
  const auto rest = BelowProjectRow(row);
  if (!rest) return {};
  return ProjectFolder.empty() ? "./" + *rest : files::WithSlash(ProjectFolder) + *rest;
}

// The project file keeps the name in a Windows-1252 field: a name it cannot hold is kept
// relative to the project's folder where it lies there (a run's current folder is that one),
// else refused now - nothing reaches the project.
namespace {
// The letters of a name a Windows-1252 field cannot hold, each once, in their order: the escapes
// of the crossing and any mark outside one.
std::string LettersAtFault(const std::string& name) {
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '\x81') continue;
    const std::size_t close = name.find('\x8D', i + 1);
    std::string piece = close == std::string::npos ? std::string() : name.substr(i, close - i + 1);
    if (piece.empty() || piece.size() > 9 || !files::HasEscape(piece)) piece = "\x81";
    if (std::find(seen.begin(), seen.end(), piece) == seen.end()) seen.push_back(piece);
    if (piece.size() > 1) i = close;
  }
  // A name of a foreign script holds a good part of its alphabet: a few tell what is meant.
  constexpr std::size_t kShown = 12;
  std::string out;
  for (std::size_t k = 0; k < seen.size() && k < kShown; ++k) out += (out.empty() ? "" : " ") + seen[k];
  if (seen.size() > kShown) out += " ...";
  return out;
}
}  // namespace

std::optional<std::string> StorableChoice(const std::string& chosen, const std::string& caption) {
  const std::string projectFolder = files::WithSlash(ProjectFolder);
  const bool folderIsCurrent = !projectFolder.empty() && files::CurrentDir() == projectFolder;
  if (auto stored = files::Storable(chosen, folderIsCurrent ? projectFolder : std::string())) return stored;
  // The letters at fault on a line of their own; the box and the notes show the name and them by
  // the rule for shown names, so a letter that turns the line around cannot reorder these words.
  const std::string letters = LettersAtFault(chosen);
  std::string text = ByLanguage(
      "Dieser Name enth\xE4lt Buchstaben, die eine Projektdatei nicht speichern kann: " + chosen +
          "; bitte einen anderen Namen w\xE4hlen",
      "This name holds letters a project file cannot store: " + chosen + "; choose another name",
      "Ce nom contient des lettres qu'un fichier de projet ne peut pas enregistrer : " + chosen +
          " ; choisissez un autre nom");
  if (!letters.empty())
    text += ByLanguage("\rNicht speicherbar: ", "\rCannot be stored: ", "\rNon enregistrables : ") + letters;
  if (!devnotes::Add(caption, text)) ui::Ui().MessageBox(caption, text, ui::Buttons::OK, ui::Icon::Warning);
  return std::nullopt;
}

namespace {
// A file of one of the data folders (the user's, then the program's own) by its name.
std::string InDataFolders(const std::string& part) {
  for (const std::string& folder : {DataFolder(), ProgramFolder.empty() ? std::string() : ProgramDataFolder()})
    if (!folder.empty())
      if (auto f = FileIn(folder, part); !f.empty()) return f;
  return {};
}
}  // namespace

std::string FindDataFile(const std::string& name) {
  // "./rest" is a file of the project's folder by name: so a project file keeps a path whose
  // folder it cannot store, and a compiled program finds its copy at the same place in its own
  // folder. An old ".\name" whose file lies in a data folder is found there, by its name, as every
  // other row is. One still to be written is made in the project's folder while the folder it
  // names is there; else, as any name found nowhere, in the data folder.
  if (const auto rest = BelowProjectRow(name); rest && !ProjectFolder.empty()) {
    const std::string at = files::WithSlash(ProjectFolder) + *rest;
    if (FilesToCome.count(at)) return at;
    const std::string resolved = files::ResolveNoCase(at);
    if (files::FileExists(resolved)) return resolved;
    const std::string part = files::FileNamePart(*rest);
    if (part == *rest) {
      const std::string data = InDataFolders(part);
      return data.empty() ? at : data;
    }
    return files::DirExists(files::ResolveNoCase(files::FolderPart(at))) ? at : DataFolder() + part;
  }
  const std::string part = files::FileNamePart(name);
  std::string result = name;
  if (!part.empty()) {
    // An empty project folder is no folder: it must not turn into the root of the file system.
    std::vector<std::string> folders;
    if (!ProjectFolder.empty()) folders.push_back(ProjectFolder);
    folders.push_back(DataFolder());
    if (!ProgramFolder.empty()) folders.push_back(ProgramDataFolder());
    for (const std::string& folder : folders)
      if (auto f = FileIn(folder, part); !f.empty()) {
        result = f;
        break;
      }
  }
  if (FilesToCome.count(result)) return result;
  // A "./" row that climbs out ("./../x") is found in the own folders by its name, never as
  // given: from the project's folder it would reach a file beside or above it.
  const bool climbs = name.size() > 2 && name[0] == '.' && (name[1] == '/' || name[1] == '\\');
  if (!climbs || result != name) {
    std::string resolved = files::ResolveNoCase(result);
    if (files::FileExists(resolved)) return resolved;
  }
  if (!name.empty()) return DataFolder() + part;
  return result;
}

TProgramFile CompiledPlace(const std::string& row) {
  TProgramFile out;
  if (files::FileNamePart(row).empty()) return out;
  out.Source = FindDataFile(row);
  const std::string name = files::FileNamePart(out.Source);
  // "." and ".." are folders: no copy goes there.
  if (name.empty() || name == "." || name == "..") return out;
  // Where the compiled program's FindDataFile of the same row looks first: below its own folder
  // for a "./sub/name" row whose file the designer has below the project's folder ... A row
  // whose folder the project lacks names its file in the data folder, as a bare row of that
  // name does: placed below "sub/" in the program, the two rows would name two files there.
  if (const auto rest = BelowProjectRow(row); rest && files::FileNamePart(*rest) != *rest && !ProjectFolder.empty()) {
    const std::string at = files::WithSlash(ProjectFolder) + *rest;
    if (out.Source == at || out.Source == files::ResolveNoCase(at)) {
      out.Place = *rest;
      return out;
    }
  }
  // ... else by the name: a file found in a data folder (the user's or the program's own "Data")
  // in the program's data folder, where its writers write and its recorders record, so that a
  // reader of a file they write reads what they write there, as it did here; any other beside
  // the program, where its readers look first, as they look into the project's folder here. A
  // file found nowhere is named in the data folder by the lookup: it was not found there.
  const std::string folder = files::FolderPart(out.Source);
  const bool data = !folder.empty() && files::FileExists(out.Source) &&
                    (SameFolder(folder, DataFolder()) || (!ProgramFolder.empty() && SameFolder(folder, ProgramDataFolder())));
  out.Place = data ? "Data/" + name : name;
  return out;
}

std::string SafeNamePart(const std::string& text) {
  std::string r = SafeFileName(text);
  for (std::size_t at; (at = r.find("..")) != std::string::npos;) r[at] = '_';
  return r;
}

std::string SafeFileName(const std::string& text) {
  std::string r = text;
  for (char& c : r) {
    switch (c) {
      case '"': case '*': case '/': case ':': case '<': case '>': case '?': case '\\': case '|':
        c = '_';
        break;
      default:
        break;
    }
  }
  return r;
}

std::string WebServerFolder() {
  std::string base = files::SharedDataDir();
  if (base.empty()) base = DataFolder();
  return files::WithSlash(base) + "ZEVevAruzuz10/";
}

namespace {
std::string HelpFile() {
  const char* kFile = "Kelvanto40.CHM";
  auto f = files::FindNoCase(ProgramFolder, kFile);
  return f ? *f : files::NativeSeparators(ProgramFolder) + kFile;
}
}  // namespace

void ShowHelpTopic(int context) {
  HelpService& help = Help();
  if (!help.Available()) return;
  help.ShowTopic(HelpFile(), context);
}

void ShowHelpSection(int context, const std::string& section) {
  HelpService& help = Help();
  if (!help.Available()) return;
  help.ShowSection(HelpFile(), context, section);
}

namespace {

constexpr std::int64_t kMsPerDay = 86400000;
// Beyond this (some 270,000 years) a date has no text; the class library could not write it either.
constexpr double kMaxDays = 1e8;

// Days since 1 January 1970 -> year, month (1..12), day.
void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
}

bool IsLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// A day (days since 30 December 1899) and the milliseconds into it, as a broken-down time.
std::tm ToTm(std::int64_t day, std::int64_t ms) {
  std::tm t{};
  const std::int64_t unixDay = day - 25569;
  std::int64_t y;
  unsigned m, d;
  CivilFromDays(unixDay, y, m, d);
  t.tm_year = static_cast<int>(y - 1900);
  t.tm_mon = static_cast<int>(m) - 1;
  t.tm_mday = static_cast<int>(d);
  t.tm_wday = static_cast<int>(((unixDay % 7) + 7 + 4) % 7);  // 1 January 1970 was a Thursday
  static const int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  t.tm_yday = before[m - 1] + static_cast<int>(d) - 1 + (m > 2 && IsLeap(y) ? 1 : 0);
  t.tm_hour = static_cast<int>(ms / 3600000);
  t.tm_min = static_cast<int>(ms / 60000 % 60);
  t.tm_sec = static_cast<int>(ms / 1000 % 60);
  return t;
}

// baseDate + days + ms as a broken-down time; false when it lies beyond any writable date. As
// in the class library, the whole part of a date-time is its day and the absolute fraction its
// time of day, to the nearest millisecond.
bool Combine(TDateTime baseDate, std::int64_t days, std::int64_t ms, std::tm& out) {
  if (!(std::fabs(baseDate) < kMaxDays)) return false;
  const double whole = std::trunc(baseDate);
  std::int64_t day = static_cast<std::int64_t>(whole) + days;
  ms += static_cast<std::int64_t>(std::nearbyint(std::fabs(baseDate - whole) * kMsPerDay));
  day += ms / kMsPerDay;
  ms %= kMsPerDay;
  if (std::llabs(day) > static_cast<std::int64_t>(2 * kMaxDays)) return false;
  out = ToTm(day, ms);
  return true;
}

// Whole seconds of a non-negative time-axis value, or -1 for a negative or unwritable one.
std::int64_t WholeSeconds(double seconds) {
  if (!(seconds >= 0) || !(seconds < kMaxDays * 86400)) return -1;
  return static_cast<std::int64_t>(seconds);
}

}  // namespace

std::string TimeToText(bool cutZeros, TDateTime baseDate, double seconds) {
  const std::int64_t s = WholeSeconds(seconds);
  if (s < 0) return {};
  int ms = static_cast<int>(std::nearbyint((seconds - static_cast<double>(s)) * 1000));
  int hour = static_cast<int>(s / 3600 % 24), minute = static_cast<int>(s % 3600 / 60), second = static_cast<int>(s % 60);
  const std::int64_t dayOffset = s / 86400;
  if (ms == 1000) {
    // The carry stays within the day: the date of a time-axis label does not move.
    ms = 0;
    if (second < 59) {
      ++second;
    } else {
      second = 0;
      if (minute < 59) {
        ++minute;
      } else {
        minute = 0;
        hour = hour == 23 ? 0 : hour + 1;
      }
    }
  }
  char buf[8];
  std::snprintf(buf, sizeof buf, "%03d", ms);
  std::string msText = buf;
  if (cutZeros)
    while (!msText.empty() && msText.back() == '0') msText.pop_back();
  std::tm t;
  if (!Combine(baseDate, dayOffset, (hour * 3600 + minute * 60 + second) * 1000LL, t)) return {};
  const LocaleService& loc = Locale();
  std::string r = loc.FormatTime(loc.LongTimeFormat(), t);
  if (!msText.empty()) r += "," + msText;
  return r;
}

std::string DateToText(TDateTime baseDate, double seconds) {
  const std::int64_t s = WholeSeconds(seconds);
  if (s < 0) return {};
  std::tm t;
  if (!Combine(baseDate, s / 86400, s % 86400 * 1000, t)) return {};
  const LocaleService& loc = Locale();
  return loc.FormatTime(loc.ShortDateFormat(), t);
}

std::string DurationToText(double seconds) {
  if (!(std::fabs(seconds) < 9e18)) return {};
  const double whole = std::trunc(seconds);
  std::int64_t v = std::llabs(static_cast<std::int64_t>(whole));
  // Rounding the fraction to milliseconds may make a whole second; it carries (59.9996 is "1:00").
  int ms = static_cast<int>(std::nearbyint(std::fabs(seconds - whole) * 1000));
  if (ms == 1000) {
    ms = 0;
    ++v;
  }
  std::string r;
  if (v >= 86400) {
    r += std::to_string(v / 86400) + "d ";
    v %= 86400;
  }
  if (v >= 3600) {
    r += std::to_string(v / 3600) + "h ";
    v %= 3600;
  }
  if (v >= 60) {
    if (!r.empty() && v / 60 < 10) r += '0';
    r += std::to_string(v / 60) + ":";
    v %= 60;
  }
  if (!r.empty() && v < 10) r += '0';
  r += std::to_string(v);
  if (seconds < 0) r.insert(0, "-");
  if (ms != 0) {
    char buf[8];
    std::snprintf(buf, sizeof buf, ".%03d", ms);
    r += buf;
  }
  return r;
}

std::string ColorToHtml(std::int32_t color) {
  if (color < 0) color = 14215660;
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  return buf;
}
