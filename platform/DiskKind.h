#pragma once
// What kind of disk a folder lies on, and what names that disk across a replug. Most file systems
// give a folder one number for all its names and for as long as it exists, so a folder is known
// by that number whatever it is called. A FAT or exFAT stick, anything served through FUSE (NTFS,
// a share the file manager opened, an archive) and an SMB share without the server's numbers hand
// out a number per spelling and a new one when the kernel forgets the folder or the stick comes
// back: there the number tells nothing, and only the disk as a whole can be recognised.
#include <string>
#include <vector>

namespace disk {

struct TDisk {
  // One number per folder under all its names and over time (local Linux disks, NFS, SMB with
  // the server's numbers).
  bool keepsNumbers = false;
  // The file system as the mount table names it ("vfat", "fuse.sshfs"); "" when not found there.
  std::string kind;
  // What names the disk after it is unplugged and put back ("uuid:B450-4E0A"); "" where nothing
  // reliably does (a FUSE program's name, a share's address that another mount may spell
  // otherwise, a device without a UUID link).
  std::string lasting;
  // Each file keeps a mode of its own. A FAT or exFAT stick, and NTFS through FUSE, show every
  // file with the one mode the mount gives (a stick's log as executable as its script): there the
  // mode says nothing of what a file is. True wherever that is not known (nothing is taken for
  // data for want of knowledge).
  bool keepsModes = true;
  // Every account of the machine may change each file, whatever owner and mode it shows: a FUSE
  // mount opened to all accounts whose modes the kernel leaves unchecked (the program behind it
  // writes as itself for whoever asks, as a stick root mounted for everybody does).
  bool openToAll = false;
};

// The disk of an existing file or folder (UTF-8 path). What cannot be found out (statfs fails,
// an unknown file system, a mount table that cannot be read) is a disk that keeps no numbers and
// has no lasting name: nothing passes for want of knowledge.
TDisk DiskOf(const std::string& path);

// One line of /proc/self/mountinfo, its fields checked; false for a line that holds fewer fields
// or an unterminated optional list.
struct TMount {
  unsigned major = 0, minor = 0;
  std::string root, mountPoint, kind, source, superOptions;
};
bool ParseMountLine(const std::string& line, TMount& out);

// Whether a file system of this statfs magic and mount-table entry keeps one number per folder
// (the entry's kind and options decide where the magic alone cannot: an SMB share keeps the
// server's numbers only when mounted with `serverino`).
bool KeepsNumbers(unsigned long magic, const TMount* mount);
// Whether the files of a file system of this mount-table kind and options keep modes of their own
// (a FAT mount with "showexec" gives the executable bit to programs alone).
bool KeepsModes(const std::string& kind, const std::string& superOptions);
// Whether a file system of this mount-table kind and options lets every account write what it
// holds, whatever it shows: FUSE with "allow_other" and without "default_permissions".
bool OpenToAll(const std::string& kind, const std::string& superOptions);

// Whether what a disk that keeps no numbers shows may be folders that lie elsewhere, under other
// names and numbers: anything a FUSE program serves (bindfs, sshfs, a file manager's view of this
// machine or of a share), an SMB share (it may be this machine's own folders served back), a kind
// the mount table does not name. A write there may land in any folder, and a tree there may be any
// folder. False only where the kind holds its own data on its own device or image: a FAT, exFAT
// or NTFS file system, a CD, and FUSE's servers of a stick or an image. A disk that keeps numbers
// is judged by them (false).
bool MayShowOtherFolders(const TDisk& disk);

// The disk of the device major:minor, of that statfs magic, as the mount table's text (the lines
// of /proc/self/mountinfo) names it: what DiskOf finds once it has the table.
TDisk DiskInTable(const std::string& table, unsigned long magic, unsigned major, unsigned minor);

// Tests stand a disk in for the folders below `folder` (UTF-8, canonical): the kinds this machine
// cannot mount. An empty folder removes every stand-in.
void SetDiskForTests(const std::string& folder, const TDisk& disk);

}  // namespace disk
