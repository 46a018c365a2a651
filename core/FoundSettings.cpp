#include "core/FoundSettings.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <optional>

#include "core/Translator.h"
#include "core/TrustDetail.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Sha256.h"
#include "platform/devices/SerialPortList.h"

namespace found {

const std::vector<std::string>& Places() {
  static const std::vector<std::string> places = {kDevicesPlace, kWebServerPlace, kServerProgramPlace, kNotesPlace, kUdevPlace};
  return places;
}

const std::vector<std::string>& AnswerPlaces() {
  static const std::vector<std::string> places = {kTrustPlace, kLinksPlace};
  return places;
}

std::vector<std::string> NamesOf(const std::string& programFolder, const std::string& place) {
  std::vector<std::string> out{place};
  // The settings files are opened through the reader that finds a name in any letter case.
  if (place != kDevicesPlace && place != kWebServerPlace && place != kTrustPlace && place != kLinksPlace) return out;
  const std::size_t slash = place.rfind('/');
  const std::string folder = place.substr(0, slash + 1), name = place.substr(slash + 1);
  DIR* d = ::opendir(files::OsPath(files::WithSlash(programFolder) + folder).c_str());
  if (!d) return out;
  const std::string want = files::OsPath(name);
  while (const dirent* e = ::readdir(d))
    if (want != e->d_name && ::strcasecmp(want.c_str(), e->d_name) == 0) out.push_back(folder + files::FromOsPath(e->d_name));
  ::closedir(d);
  return out;
}

namespace {

// The sections of the device settings whose every key chooses a device, as their readers take
// them (any key of [COM] and [LPT] may name a port; the identities of [COM identity] are followed).
struct SectionKind {
  const char* section;
  Kind kind;
};
constexpr SectionKind kWholeSections[] = {{"LPT", Kind::DeviceOrFile}, {"COM", Kind::Device}, {"COM identity", Kind::Adapter}};
// Single keys, with the value their reader takes when the key is not there.
struct KeyKind {
  const char* section;
  const char* key;
  Kind kind;
};
constexpr KeyKind kDeviceKeys[] = {{"Vendor", "Folder", Kind::LibraryFolder}, {"TCP", "ServerAddress", Kind::Address},
                                   {"TCP", "AllowedPeers", Kind::Peers},      {"Link", "Folder", Kind::Folder},
                                   {"USB", "EZUSB", Kind::DeviceIds}};

// The order in which the question names what a file does: what runs code or writes outside the
// devices before what opens a device.
int Rank(Kind k) {
  switch (k) {
    case Kind::LibraryFolder: return 0;
    case Kind::DeviceOrFile: return 1;
    case Kind::Folder: return 2;
    case Kind::Address: return 3;
    case Kind::Peers: return 4;
    case Kind::DeviceIds: return 5;
    default: return 6;
  }
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The number of a port key as the program asks for it ("COM" and the number, in any letter case
// as the settings reader matches keys; no leading zero, as the program never writes one): 0 for
// a key no reader of the program asks for.
int PortNumber(const std::string& key, const char* prefix, long most) {
  const std::string lower = Lower(key);
  const std::string p = Lower(prefix);
  if (lower.compare(0, p.size(), p) != 0 || lower.size() == p.size() || lower.size() > p.size() + 9 || lower[p.size()] == '0')
    return 0;
  long n = 0;
  for (std::size_t i = p.size(); i < lower.size(); ++i) {
    if (lower[i] < '0' || lower[i] > '9') return 0;
    n = n * 10 + (lower[i] - '0');
  }
  return n <= most ? static_cast<int>(n) : 0;
}

// Whether the program reads the key of a section whose keys name ports: only LPT1 to LPT3 of the
// printer ports, the serial ports by any number a component may ask for, and of the kept
// adapters the entries of COM1 to COM255 (with a machine's mark after "@"), not their fields. A file padded with keys nobody
// reads lists only those it reads, so that none of them is pushed into the count of the rest.
bool ReadsKey(const std::string& section, const std::string& key) {
  if (section == std::string("LPT")) return PortNumber(key, "LPT", 3) != 0;
  if (section == std::string("COM")) return PortNumber(key, "COM", 999999999) != 0;
  return PortNumber(key.substr(0, key.find('@')), "COM", 255) != 0;
}

}  // namespace

std::vector<TFoundKey> ActingKeys(const std::string& place, const std::string& bytes) {
  std::vector<TFoundKey> out;
  if (bytes.size() > kMaxFoundBytes) return {{Kind::Unread, {}, {}, {}}};
  const std::string p = Lower(place);
  if (p == Lower(kServerProgramPlace)) return {{Kind::Program, {}, {}, place}};
  if (p == Lower(kNotesPlace)) return {{Kind::Notes, {}, {}, place}};
  if (p == Lower(kUdevPlace)) return {{Kind::Advice, {}, {}, place}};
  TMemIniFile ini;
  ini.SetText(bytes);
  if (p == Lower(kWebServerPlace)) {
    // Read as the program reads it: an empty value starts nothing, any other is started.
    if (const std::string v = ini.ReadString("WebServer", "Program", ""); !v.empty())
      out.push_back({Kind::Program, "WebServer", "Program", v});
    return out;
  }
  if (p != Lower(kDevicesPlace)) return out;
  for (const SectionKind& s : kWholeSections)
    for (const std::string& key : ini.ReadSection(s.section)) {
      if (!ReadsKey(s.section, key)) continue;
      const std::string v = ini.ReadString(s.section, key, "");
      if (!v.empty()) out.push_back({s.kind, s.section, key, v});
    }
  for (const KeyKind& k : kDeviceKeys)
    if (ini.ValueExists(k.section, k.key)) out.push_back({k.kind, k.section, k.key, ini.ReadString(k.section, k.key, "")});
  // The question lists the first few: the keys that load code or reach past the devices come
  // first, so that a file padded with ports cannot push them into the count of the rest.
  std::stable_sort(out.begin(), out.end(), [](const TFoundKey& a, const TFoundKey& b) { return Rank(a.What) < Rank(b.What); });
  return out;
}

std::string KeyText(const TFoundKey& k) {
  std::string what;
  switch (k.What) {
    case Kind::Program:
      what = ByLanguage("startet dieses Programm, sobald das Panel ver\xF6" "ffentlicht wird",
                        "starts this program whenever the panel is published",
                        "lance ce programme d\xE8s que le panneau est publi\xE9");
      break;
    case Kind::LibraryFolder:
      what = ByLanguage("l\xE4" "dt die Herstellerbibliotheken aus diesem Ordner",
                        "loads the makers' libraries from this folder",
                        "charge les biblioth\xE8ques des fabricants depuis ce dossier");
      break;
    case Kind::DeviceOrFile:
      what = ByLanguage("schreibt in dieses Ger\xE4t oder diese Datei", "writes to this device or file",
                        "\xE9" "crit dans cet appareil ou ce fichier");
      break;
    case Kind::Device:
      what = ByLanguage("\xF6" "ffnet dieses Ger\xE4t als seriellen Anschluss", "opens this device as a serial port",
                        "ouvre cet appareil comme port s\xE9rie");
      break;
    case Kind::Adapter:
      what = ByLanguage("folgt diesem Adapter, wo er auch steckt", "follows this adapter wherever it is plugged in",
                        "suit cet adaptateur o\xF9 qu'il soit branch\xE9");
      break;
    case Kind::DeviceIds:
      what = ByLanguage("nimmt diese USB-Ger\xE4te als Module des Projekts", "takes these USB devices as the project's modules",
                        "prend ces appareils USB comme modules du projet");
      break;
    case Kind::Address:
      what = ByLanguage("die Server des Projekts nehmen Verbindungen an dieser Adresse an",
                        "the project's servers take connections on this address",
                        "les serveurs du projet acceptent des connexions \xE0 cette adresse");
      break;
    case Kind::Peers:
      what = ByLanguage("die Server des Projekts nehmen diese Partner an", "the project's servers take these peers",
                        "les serveurs du projet acceptent ces partenaires");
      break;
    case Kind::Folder:
      what = ByLanguage("legt diesen Ordner an, macht ihn zu Ihrem allein und tauscht dort Werte aus",
                        "makes this folder, sets it to your account alone and exchanges values there",
                        "cr\xE9" "e ce dossier, le r\xE9serve \xE0 votre compte et y \xE9" "change des valeurs");
      break;
    case Kind::Notes:
      what = ByLanguage("w\xFC" "rde in Ihre Notizen erlaubter Starts \xFC" "bernommen",
                        "would be taken into your notes of allowed starts",
                        "serait repris dans vos notes des lancements autoris\xE9s");
      break;
    case Kind::Advice:
      what = ByLanguage("die Ger\xE4tehinweise raten, diese Regeln als Administrator einzurichten",
                        "the device notes advise installing these rules as administrator",
                        "les notes des appareils conseillent d'installer ces r\xE8gles en administrateur");
      break;
    case Kind::Unread:
      what = ByLanguage("zu gro\xDF oder keine einfache Datei: was sie bewirkt, ist nicht bekannt",
                        "too large or no plain file: what it does is not known",
                        "trop grand ou pas un fichier simple : son effet n'est pas connu");
      break;
  }
  if (k.Section.empty()) return what;
  return "[" + k.Section + "] " + k.Key + "=" + k.Value + ": " + what;
}

// ---- who wrote it -----------------------------------------------------------------------------
// A note a file for each place of each compiled folder, beside the account's notes of allowed
// starts: "<writer> <hash of the bytes>". Outside the folder, so that nothing an archive brings
// along can claim to be this account's own.

namespace {

constexpr const char* kCompileWord = "compile";
constexpr const char* kProgramWord = "program";
constexpr const char* kAllowedWord = "allowed";

std::string NotesFolder() {
  if (trust::detail::NotesInSettingsFolder()) return {};
  return files::FolderPart(trust::detail::NotesFile());
}

std::string Tree(const std::string& programFolder) {
  std::string tree = trust::detail::Canonical(programFolder);
  while (tree.size() > 1 && tree.back() == '/') tree.pop_back();
  return tree;
}

std::string NoteOf(const std::string& programFolder, const std::string& place) {
  const std::string folder = NotesFolder();
  if (folder.empty()) return {};
  return folder + "Written/" + sha256::Hex(Tree(programFolder) + "\n" + place);
}

// The bytes the program reads at the place, as it reads them: through a link, bounded.
std::optional<std::string> BytesAt(const std::string& programFolder, const std::string& place) {
  const auto bytes = files::ReadAll(files::WithSlash(programFolder) + place);
  if (!bytes || bytes->size() > kMaxFoundBytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

// The note of the file now at the place: its writer and, for an allowed file, the date of that
// compile. A note of other bytes, or not of this form, is no note of it.
Writer ReadNote(const std::string& programFolder, const std::string& place, std::string* on = nullptr) {
  const std::string note = NoteOf(programFolder, place);
  if (note.empty()) return Writer::Nobody;
  // Nobody here writes a link: a link put where a noted file was is the finder's, whatever bytes
  // it reaches (the user's own settings, a file the program writes itself).
  struct stat entry {};
  if (::lstat(files::OsPath(files::WithSlash(programFolder) + place).c_str(), &entry) != 0 || !S_ISREG(entry.st_mode))
    return Writer::Nobody;
  const auto noted = files::ReadAll(note);
  const auto bytes = BytesAt(programFolder, place);
  if (!noted || !bytes || noted->size() > 256) return Writer::Nobody;
  const std::string text(noted->begin(), noted->end());
  const std::string hash = sha256::Hex(*bytes);
  if (text == std::string(kCompileWord) + " " + hash + "\n") return Writer::Compile;
  if (text == std::string(kProgramWord) + " " + hash + "\n") return Writer::Program;
  // "allowed <hash> YYYY-MM-DD HH:MM"
  const std::string head = std::string(kAllowedWord) + " " + hash + " ";
  if (text.compare(0, head.size(), head) != 0 || text.size() != head.size() + 17 || text.back() != '\n') return Writer::Nobody;
  const std::string date = text.substr(head.size(), 16);
  for (std::size_t i = 0; i < date.size(); ++i) {
    const char want = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 ? ':' : '0';
    if (want == '0' ? (date[i] < '0' || date[i] > '9') : date[i] != want) return Writer::Nobody;
  }
  if (on) *on = date;
  return Writer::Allowed;
}

std::string Now() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &tm);
  return text;
}

std::string& Watched() {
  static std::string folder;
  return folder;
}

}  // namespace

Writer WrittenBy(const std::string& programFolder, const std::string& place) { return ReadNote(programFolder, place); }

std::string AllowedOn(const std::string& programFolder, const std::string& place) {
  std::string on;
  ReadNote(programFolder, place, &on);
  return on;
}

bool NoteWritten(const std::string& programFolder, const std::string& place, Writer by) {
  const std::string note = NoteOf(programFolder, place);
  if (note.empty() || by == Writer::Nobody) return false;
  const auto bytes = BytesAt(programFolder, place);
  if (!bytes) return files::RemoveFile(note) || !files::FileExists(note);
  if (WrittenBy(programFolder, place) != Writer::Nobody) return true;
  files::MakeDirs(files::FolderPart(note));
  const std::string word = by == Writer::Compile ? kCompileWord : by == Writer::Program ? kProgramWord : kAllowedWord;
  return files::WriteAllAtomic(note, word + " " + sha256::Hex(*bytes) + (by == Writer::Allowed ? " " + Now() : std::string()) + "\n",
                               files::Links::Refuse);
}

std::string PlacedNotesFile(const std::string& programFolder) {
  const std::string folder = NotesFolder();
  if (folder.empty()) return {};
  return folder + "Placed/" + sha256::Hex(Tree(programFolder));
}

std::map<std::string, std::string> PlacedBefore(const std::string& programFolder) {
  std::map<std::string, std::string> out;
  const std::string file = PlacedNotesFile(programFolder);
  if (file.empty()) return out;
  const auto bytes = files::ReadAll(file);
  // Written by this account's compile; still read as a compile reads any file: a line is a hash
  // of 64 hex digits, a tab and a place, and nothing else counts.
  if (!bytes || bytes->size() > kMaxFoundBytes) return out;
  const std::string text(bytes->begin(), bytes->end());
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.size() < 66 || line[64] != '\t' || line.find_first_not_of("0123456789abcdef") < 64) continue;
    out[line.substr(65)] = line.substr(0, 64);
  }
  return out;
}

bool NotePlaced(const std::string& programFolder, const std::map<std::string, std::string>& placed) {
  const std::string file = PlacedNotesFile(programFolder);
  // Where the account keeps no notes outside its settings, none are kept: nothing to fail.
  if (file.empty()) return true;
  std::string text;
  for (const auto& [place, hash] : placed) text += hash + "\t" + place + "\n";
  files::MakeDirs(files::FolderPart(file));
  return files::WriteAllAtomic(file, text, files::Links::Refuse);
}

void WatchOwnDevices(const std::string& programFolder) {
  Watched() = programFolder;
  if (programFolder.empty()) return serial::SetDevicesWrittenHook(nullptr);
  serial::SetDevicesWrittenHook([programFolder] { NoteWritten(programFolder, kDevicesPlace, Writer::Program); });
}

void NoteOwnSetting(const std::string& place) {
  if (!Watched().empty()) NoteWritten(Watched(), place, Writer::Program);
}

}  // namespace found
