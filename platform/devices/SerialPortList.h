#pragma once
// The serial ports this machine has, for the dialogs that map a COM number to one, and the
// [COM] map of Settings/Devices.ini that holds the choice ("COM1=/dev/ttyUSB0"; the file stays
// readable and may be edited by hand). A port added or unplugged shows at the next listing; a
// new mapping counts at the next open, without a restart.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/IniFile.h"
#include "platform/devices/SerialIdentity.h"

namespace serial {

struct TPortEntry {
  std::string Path;     // what the map stores: /dev/serial/by-id/... or /dev/ttyUSB0
  std::string Label;    // what a list shows: the path, then product and serial number where known
  std::string Node;     // the device node the path leads to (/dev/ttyUSB0)
  bool Accessible = false;  // this user may open it for reading and writing
  bool Pseudo = false;      // a pseudo-terminal (the list marks it in the user's language)
};

// Which pseudo-terminals a listing holds. Every terminal window of the user is one, so a list
// of devices holds only those a COM number already names, unless the user asks for all (a
// simulator or a bridge such as socat to choose).
enum class PseudoTerminals { Chosen, All };

// Every port: /dev/serial/by-id names first (they survive replugging), then the ttyUSB,
// ttyACM and ttyS nodes with a UART behind them that no by-id name already stands for, then
// pseudo-terminals as asked for ("chosen": named by the [COM] map by path or node): a bridge's
// by the link it keeps (in devRoot, /tmp or a folder of a mapped link), others by number. devRoot
// and sysRoot are "/dev" and "/sys" unless a test lays out its own. Bounded: at most 512
// entries.
std::vector<TPortEntry> ListSerialPorts(const std::string& devRoot = "/dev", const std::string& sysRoot = "/sys",
                                        PseudoTerminals pts = PseudoTerminals::Chosen);
inline std::vector<TPortEntry> ListSerialPorts(PseudoTerminals pts) { return ListSerialPorts("/dev", "/sys", pts); }

// Why a change of Devices.ini was refused: its lock (Devices.ini.lock beside it) could not be had
// as it must be - opened without following a link, a plain file of this account's, locked.
// Held: another process kept the lock beyond kSettingsLockWaitMs. Write: the lock was had but
// the file could not be written (a full disk); it keeps what it held. Read: the file is there
// but could not be read whole (another account's, a read error on a share, over the size a
// settings file may have): a change made on what could not be seen would write the rest of it
// away, so none is made. Name: the name to be kept holds a line break, which a line of the file
// cannot hold: kept, it would read back as another name, so nothing is written.
struct TSettingsLockRefusal {
  enum class Why { None, Open, NotAFile, NotOwn, Lock, Held, Write, Read, Name } What = Why::None;
  std::string LockFile;  // the program's text, as the settings folder is named
  int Error = 0;         // errno of Open, Lock, Write and Read
  int Com = 0;           // the COM number whose adapter was met and not kept (0: another change)
  std::string Name = {}; // of Name: the name refused
};
// How long a change of Devices.ini waits for a lock another process holds (its own changes take
// milliseconds, a loaded disk's a moment longer); within a while after one such wait ran out the
// next changes wait only kSettingsLockRetryMs, so a start of many numbers costs one wait.
constexpr int kSettingsLockWaitMs = 3000;
constexpr int kSettingsLockRetryMs = 300;
// The refusal as what a change of the settings throws: what() is the text the installed maker
// gives it in the user's language (the hardware layer installs one), so every road that says an
// unwritten settings file says this one too.
class ESettingsLocked : public EIniFileException {
 public:
  explicit ESettingsLocked(const TSettingsLockRefusal& r);
  const TSettingsLockRefusal& Refusal() const { return refusal_; }

 private:
  TSettingsLockRefusal refusal_;
};
using SettingsLockTextMaker = std::function<std::string(const TSettingsLockRefusal&)>;
void SetSettingsLockTextMaker(SettingsLockTextMaker maker);
// Told when a change that nobody waits for (an adapter kept at an open) was refused for its lock;
// the hardware layer turns it into a note of the run start.
using SettingsLockedHandler = std::function<void(const TSettingsLockRefusal&)>;
void SetSettingsLockedHandler(SettingsLockedHandler handler);
void ReportSettingsLocked(const TSettingsLockRefusal& r);

// At the program's quit: Devices.ini.lock taken away unless another copy is in the middle of a
// change (it then stays, and the next quit takes it).
void RemoveDevicesIniLock();

// One setting of Devices.ini ([Vendor] Folder, ...) written as every change of the file is: one
// step under its lock, so that it never undoes what another copy changed meanwhile. Throws
// EIniFileException (ESettingsLocked for the lock, and of Why::Name for a value with a line
// break) when it cannot be written.
void WriteDeviceSetting(const std::string& section, const std::string& key, const std::string& value);

// Called after every change this process wrote to Devices.ini (a compiled program notes its own
// set-up for the next compile); none by default.
void SetDevicesWrittenHook(std::function<void()> hook);

// The [COM] map: COM number -> device path, numbers 1..255 only.
std::map<int, std::string> ComMap();

// What the settings hold for one COM number and a change of it may touch: its line of the map
// and this machine's kept adapter, line by line as they stand (hand edits included). Another
// machine's entry for the number is none of it.
struct TComNumberSettings {
  int Number = 0;
  bool Mapped = false;
  std::string Map;
  std::vector<std::pair<std::string, std::string>> Kept;
  // The whole file as it stood with these settings: a Cancel that finds it unchanged since puts
  // it back byte for byte, hand-edited lines of the entry as they were written.
  std::string File;
  bool FileThere = false;
  // The number's settings alike; the rest of the file is another number's business.
  bool operator==(const TComNumberSettings& o) const {
    return Number == o.Number && Mapped == o.Mapped && Map == o.Map && Kept == o.Kept;
  }
};
struct TComChange {
  TComNumberSettings Before, After;
};
// Maps a COM number to a device (an empty path removes the mapping). Throws EIniFileException
// when the settings file cannot be written (ESettingsLocked of Why::Name, before anything is
// written, for a path the file cannot hold). The user's choice is the word that the device there
// now is the number's: the adapter it leads to replaces the one this machine kept for the number.
// One step under the settings' lock, as every change of the map and the kept adapters: the
// file read fresh, changed and written whole, so two copies changing it at once lose nothing of
// each other's. Answers the number's settings before and after, for a Cancel.
TComChange SetComDevicePath(int number, const std::string& path);
// How often this program's user chose the number's port (SetComDevicePath, and a Cancel's
// RestoreComNumber that put one back) since the program started: a line opened before the
// count moved is on a port the user has chosen away from. 0 for a number never chosen.
unsigned long long PortChoiceCount(int number);
// A dialog's Cancel: the number put back as it was before, while it still holds what the
// dialog's change left (false, and nothing changed, when another copy changed it since). Throws
// EIniFileException when the settings file cannot be written.
bool RestoreComNumber(const TComNumberSettings& before, const TComNumberSettings& after);

// The USB adapter each COM number met, kept beside the map (section [COM identity]) so that a
// later run tells it from another that took its kernel name: the map's path it met it under,
// the kind of node (its major number), vendor, product, interface, serial number and USB port,
// and the machine it was met on. Each machine keeps its own entry for a number ("COM9", or
// "COM9@<machine>" beside another machine's "COM9"): one settings folder used on two machines (a
// home on a network share, a compiled program on a stick) never has one machine's adapter
// replace or stand for the other's. Known is false when this machine keeps none for the number
// (a map written before). An entry with this machine's mark stays the number's adapter here
// whatever path the shared map names now (another machine's change, a hand edit): only this
// machine's own change of the number (SetComDevicePath, Hardware...) or deleting its line
// replaces it. An entry without the mark counts for its own path only. path: the map's path now
// ("" counts as none). marked: the entry carries this machine's mark
// (this program wrote it here); one without (a hand edit, an older version's) may judge what the
// name leads to but is never followed to another node.
TNodeIdentity RememberedAdapter(int number, const std::string& path, bool* marked = nullptr);
// The key of the line this machine keeps the number's adapter under ("COM9", or "COM9@<machine>"
// beside another machine's): what a user deletes by hand to have the next start take what it meets.
std::string KeptAdapterKey(int number);
// Keeps id for the number's path; an id that is no USB adapter forgets what was kept. Never throws.
void RememberAdapter(int number, const std::string& path, const TNodeIdentity& id);

// Which COM number of this program the adapter id is kept for (this machine's entries only),
// other than except; 0 when none. A refusal says whose adapter the device under a name is.
int KeptAdapterOwner(const TNodeIdentity& id, int except);

// This machine's kept adapters, copied from one settings file into another (a compiled
// program's): its first start then follows the adapters its maker's runs met. Entries of other
// machines and entries without this machine's mark stay behind. Never throws.
void CopyKeptAdapters(const std::string& fromFile, const std::string& toFile);

// The file the machine id is read from ("" for the system's, /etc/machine-id): tests play a
// second machine with it. Not taken from the environment. A machine without an id marks its
// entries as such: a machine with one never takes them for its own, and the machine without one
// takes them no further than the COM line's name leads. A read that fails is tried again at the
// next need; meanwhile no entry counts as this machine's, and none is written or removed - nor
// is any taken as not this machine's: an open whose name leads to a device that none of the
// number's entries holds is refused, and no entry is followed to another node.
void SetMachineIdFile(const std::string& file);

// Where COM n's adapter is now: the one route every open of every class takes (the shared port
// object, a line handle of its own, the first open, the loss road, a class's own reconnect).
// run: the device the run holds the line to (Known once the run opened it), else the adapter the
// settings keep for the number and the map's path. The name is taken when it leads to that
// adapter; else the adapter is followed to its node - by serial number, among cloned chips and
// without one by USB port - when the run met it or this machine's program kept it (an entry
// without the machine's mark reaches no further than the name); else a name that leads to
// another device is refused untouched, with where the own adapter is and whose adapter the other
// one is. Without any adapter kept the name is taken as it is.
struct TAdapterRoute {
  std::string Path;          // what to open: the map's path, or the own adapter's node
  bool Followed = false;     // Path is the own adapter's new node
  bool Refused = false;
  TNodeIdentity Own;         // the adapter the number belongs to (Known when there is one)
  TNodeIdentity OwnNow;      // where it is now (Known when present)
  TNodeIdentity Found;       // Refused: what the path leads to
  int FoundCom = 0;          // Refused: the COM number whose kept adapter Found is, 0 when none
  bool Remembered = false;   // the settings keep an adapter for the number and this path
  bool Marked = false;       // ... with this machine's mark
  TNodeIdentity Kept;        // that kept adapter
};
TAdapterRoute RouteToAdapter(int number, const std::string& path, const TNodeIdentity* run);
// After an open that reached id through route: keeps what it met for the next run, when the
// settings keep nothing for the number, an entry without the mark, or another port or number.
void KeepWhatWasMet(int number, const std::string& path, const TAdapterRoute& route, const TNodeIdentity& id);

// Told when an open followed a COM number's adapter to another node (the number, the map's path,
// the adapter as it is now); the hardware layer turns it into a note.
using AdapterFollowedHandler = std::function<void(int number, const std::string& path, const TNodeIdentity& now)>;
void SetAdapterFollowedHandler(AdapterFollowedHandler handler);
void ReportAdapterFollowed(int number, const std::string& path, const TNodeIdentity& now);

}  // namespace serial
