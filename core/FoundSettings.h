#pragma once
// The files a compiled program reads and acts on in its own folder - its device settings, its web
// server's settings and program, the notes it carries over, the rules its device notes advise -
// as a compile finds them there before it writes. The folder may have come in an archive beside
// its project: such a file is no setting anybody on this machine chose. What each would make the
// program do, and which of them this account's own compile or compiled program wrote.
#include <map>
#include <string>
#include <vector>

namespace found {

// What a key makes the compiled program do.
enum class Kind {
  Program,        // started (the web server program)
  LibraryFolder,  // the makers' libraries loaded from there
  DeviceOrFile,   // written to, a device or a plain file
  Device,         // opened as a serial port
  Adapter,        // an adapter followed by its identity after a renumbering
  DeviceIds,      // USB devices taken as the project's modules
  Address,        // the address the project's servers listen on
  Peers,          // the peers those servers take
  Folder,         // a folder made, set to the account alone and exchanged through
  Notes,          // taken into the account's notes of allowed starts
  Advice,         // what the device notes tell the user to install as administrator
  Unread,         // too large or not a plain file: what it holds is not known
};

struct TFoundKey {
  Kind What = Kind::Unread;
  std::string Section, Key, Value;
};

// The places below the program's folder, as the compiled program names them.
constexpr const char* kDevicesPlace = "Settings/Devices.ini";
constexpr const char* kWebServerPlace = "Settings/WebServer.ini";
constexpr const char* kServerProgramPlace = "ZEVevAruzuz/ZEVevAruzuz10";
constexpr const char* kNotesPlace = "Settings/TrustNotes.ini";
constexpr const char* kUdevPlace = "udev/70-kelvanto-devices.rules";
const std::vector<std::string>& Places();
// The files in which the compiled program records what its user answered and chose on this
// machine: the answers of its questions (the maker pages it loads without asking again) and the
// maker pages' links. Found there but not written for this account, they hold answers nobody here
// gave: the compile sets them aside unasked, as it writes its own answers anew.
constexpr const char* kTrustPlace = "Settings/Trust.ini";
constexpr const char* kLinksPlace = "Settings/HardwareLinks.ini";
const std::vector<std::string>& AnswerPlaces();
// Each name below the program's folder by which the program would read the place: the place
// itself, and where the program's settings reader takes a file's name in any letter case, every
// other spelling of it the folder holds (read when the place's own spelling is not there, and
// the next time it is gone).
std::vector<std::string> NamesOf(const std::string& programFolder, const std::string& place);

// The largest found file read whole; a larger one is not read and counts as acting.
constexpr std::size_t kMaxFoundBytes = 1u << 20;
// The keys listed of one file; the rest are counted.
constexpr std::size_t kMaxListedKeys = 12;

// What the bytes found at a place would make the program do, one entry per key that does
// something (a key the program never reads, or reads but that chooses nothing outside it, is not
// listed). A program or rules file is one entry naming itself.
std::vector<TFoundKey> ActingKeys(const std::string& place, const std::string& bytes);

// One entry as the question and the log say it, in the user's language: the key as written and
// what it would make the program do.
std::string KeyText(const TFoundKey& key);

// Who wrote the file now at the place below the compiled program's folder, as noted for this
// account outside that folder: the compile that last placed it, the compiled program itself
// (its own hardware set-up, its user's answers), a compile whose user allowed the file as it
// found it, or nobody known. Never known while the account's notes live in a settings folder:
// such a note could come with the folder.
enum class Writer { Nobody, Compile, Program, Allowed };
Writer WrittenBy(const std::string& programFolder, const std::string& place);
// For a file noted as allowed: when its compile was, as the user's clock showed it
// ("2026-12-18 11:40"); "" otherwise.
std::string AllowedOn(const std::string& programFolder, const std::string& place);
// Notes the file as it is now as written by `by`; a file whose bytes are noted already keeps its
// writer, and a file that is not there clears the note. False when nothing could be noted.
bool NoteWritten(const std::string& programFolder, const std::string& place, Writer by);

// What the last compile placed below the program's folder, noted for this account outside it
// (an archive's folder brings no notes a compile would trust): each carried place in lower case
// -> the hash of the bytes placed there. Empty for a folder no compile of this account noted.
std::map<std::string, std::string> PlacedBefore(const std::string& programFolder);
// False when they could not be written (true where the account keeps no such notes).
bool NotePlaced(const std::string& programFolder, const std::map<std::string, std::string>& placed);
// Where those notes are kept; "" while the account's notes live in a settings folder.
std::string PlacedNotesFile(const std::string& programFolder);

// In a compiled program: each change it writes to its device settings (its hardware set-up) noted
// as the program's own, and from then on each NoteOwnSetting; "" stops.
void WatchOwnDevices(const std::string& programFolder);
// In a compiled program watched so: the settings file at the place (its answers, its maker
// pages' links) as it just wrote it, noted as its own. Nothing outside a compiled program.
void NoteOwnSetting(const std::string& place);

}  // namespace found
