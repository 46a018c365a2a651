#pragma once
// Port access granted once, at the program's start, and the capability given up at once.
//
// Granting ports with ioperm needs CAP_SYS_RAWIO, and a process holding it can grant itself
// every port (or iopl(3)) at any time: whatever code it loads later - a Qt plug-in, a vendor
// library, a user library - would run as good as root. So before anything is loaded the
// program grants exactly the ranges root permits in /etc/kelvanto/ports.ini and drops the
// capability from every set; the grants stay for the process (threads made later inherit them),
// and the devices reach only the ports of those ranges that a run asks for. Nothing here uses
// Qt, so it can run first thing in main().
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace devices {

using TPortRange = std::pair<std::uint16_t, std::uint16_t>;  // first, last (inclusive)

// Ports never granted, whatever the file says: below 0x100 (the machine's own controllers) and
// the PCI configuration ports.
constexpr std::uint32_t kLowestGrantablePort = 0x100;
constexpr std::uint32_t kPciConfigFirst = 0xCF8, kPciConfigLast = 0xCFF;
// The machine's settings folder ("/etc/kelvanto/", with its slash). KELVANTO_SYSCONFDIR names
// another one, so that tests never read the machine's own; a privileged start (file capability,
// set-user-id) ignores it, since whoever starts the program must not choose the ranges it grants.
std::string SystemSettingsFolder();
// root's list of permitted port ranges in that folder.
std::string PortsIniPath();

// The administrator's list of permitted ranges as read: only a regular file, not a link, owned
// by root, writable by nobody else, in a root-owned folder others cannot write (or a sticky one).
struct TPortsIni {
  enum class State { Ok, Missing, Link, Unreadable, NotRoots, FolderOpen };
  State Status = State::Missing;
  uid_t Owner = 0;
  mode_t Mode = 0;
  std::vector<TPortRange> Ranges;  // in file order, as written (not yet clipped)
};
TPortsIni ReadPortsIni(const std::string& path);

// The parts of the ranges that may be granted: clipped below kLowestGrantablePort and cut around
// the PCI configuration ports.
std::vector<TPortRange> GrantableRanges(const std::vector<TPortRange>& ranges);

// The system calls of the start, as a seam: the program uses the kernel's, a test a fake that
// logs the order of calls.
constexpr int kCapSysRawIo = 17;
struct TCapSets {
  std::uint64_t Effective = 0, Permitted = 0, Inheritable = 0;
};
class TPrivilegeOps {
 public:
  virtual ~TPrivilegeOps() = default;
  // 0 or an errno value.
  virtual int CapGet(TCapSets& sets) = 0;
  virtual int CapSet(const TCapSets& sets) = 0;
  virtual int AmbientLower(int cap) = 0;    // prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_LOWER, cap)
  virtual bool AmbientIsSet(int cap) = 0;   // prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_IS_SET, cap)
  virtual int BoundingDrop(int cap) = 0;    // prctl(PR_CAPBSET_DROP, cap)
  virtual bool BoundingHas(int cap) = 0;    // prctl(PR_CAPBSET_READ, cap)
  virtual int Ioperm(unsigned long from, unsigned long count, bool on) = 0;
  // getauxval(AT_SECURE): started through a file capability, set-user-id or set-group-id.
  virtual bool StartedPrivileged() = 0;
  virtual void UnsetEnv(const char* name) = 0;
};
TPrivilegeOps& KernelPrivilegeOps();

// What the start did.
struct TStartGrant {
  bool HadCapability = false;       // CAP_SYS_RAWIO was permitted at the start
  int GrantError = 0;               // the first errno a grant gave (ENOSYS: no ioperm in this kernel)
  std::vector<TPortRange> Held;     // the ranges the process holds
  bool Dropped = true;              // CAP_SYS_RAWIO is in no set of the process (bounding aside)
  bool BoundingDropped = true;      // nor in the bounding set (dropping it needs CAP_SETPCAP)
  std::vector<std::string> Ignored; // environment variables removed because the start was privileged
};

// Environment variables that make Qt or the dynamic loader load code from a folder of the
// caller's choice; ignored when the start was privileged.
const std::vector<const char*>& CodePathVariables();

// The start: removes CodePathVariables when started privileged, and when CAP_SYS_RAWIO is
// permitted grants GrantableRanges of the file at iniPath (an empty path: none), then drops the capability from the
// effective, permitted, inheritable and ambient sets and, where allowed, the bounding set. Must
// run before any other thread exists: capabilities belong to the thread that sets them.
TStartGrant GrantPortsAndDropCapability(TPrivilegeOps& ops, const std::string& iniPath);

// The program's start: GrantPortsAndDropCapability on the kernel, kept for StartGrant(). False
// when the capability could not be dropped (the program must then not go on). A start that only
// answers on the terminal (usage, version) grants nothing, says nothing of ports, and still
// gives the capability up.
bool SecureStart(bool grantPorts = true);
const TStartGrant& StartGrant();
// Tests: another result in place of the start's.
void SetStartGrantForTests(const TStartGrant& grant);

// Whether this kernel offers port I/O to a process at all: an x86 machine whose kernel has
// ioperm (withdrawing a port nobody granted needs no capability, so the call answers ENOSYS
// only where it does not exist). 0, or the errno that says why not.
int ProbePortIo();

}  // namespace devices
