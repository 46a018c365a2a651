#pragma once
// Folders and files. Paths in memory are ANSI strings like every other text; they are turned
// into UTF-8 only here, at the call into the OS. Windows-style names read from files
// ("Data\Bytes.txt") are accepted with either separator.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace files {

// A path as the system keeps it (Windows-1252) and as the OS knows it (bytes, UTF-8 as a rule),
// both ways without loss. A character the code page lacks is kept as an escape between two bytes
// the code page leaves undefined: 0x81, its code point in uppercase hex (at least two digits),
// 0x8D ("\x81" "142" "\x8D" for "\u0142"); a byte of an OS name that is no UTF-8 as 0x81 '-', two hex
// digits, 0x8D; "\" and the two marks themselves as escapes too. FromOsPath gives every byte
// string a text OsPath turns back into exactly it. An escape the writer would not make (for a
// character the code page has, ASCII, another spelling of its digits, a byte that would be UTF-8
// there) is none: its bytes are kept as written, so no "/", NUL or second spelling of a name can
// come in through a project file, an INI value or a telegram. A mark outside an escape (a bare
// one, or one of an escape the writer would not make) has no name on the disk that reads back as
// the same text: its path component crosses as a name every OS call refuses (longer than any
// path the kernel takes), so one file is never named by two texts. "\" reaches the OS as "/".
std::string OsPath(const std::string& ansi);
std::string FromOsPath(const std::string& utf8);
// What the user reads (a title, a message, a note, a terminal line), as UTF-8: the escapes turned
// back into the letters they stand for; a byte that is no UTF-8 is shown as U+FFFD. For reading
// only - never handed back as a path.
std::string Shown(const std::string& ansi);
// A text handed to a started program as one argument, as UTF-8: the code page's letters, the
// escapes as the letters (or a name's bytes) they stand for - the same reading OsPath gives a
// name, so the file a start's follow finds under a word is the file the program opens - and "\"
// as itself. nullopt for a text holding a mark outside an escape: it spells no character, and no
// reading of it is the one a question showed.
std::optional<std::string> ArgumentText(const std::string& ansi);
// True when the text holds an escape of the crossing.
bool HasEscape(const std::string& ansi);
// True when the text holds a mark outside an escape: it names no file (OsPath above).
bool NamesNoFile(const std::string& ansi);
// A path as a stored format (project file, values file, INI) can keep it in its Windows-1252
// field: none when it names no file; as it is when it holds no escape; "./rest" when it lies
// below the project's folder (a full path there, or a "./rest" row, every part of rest a name) -
// rest keeping its escapes, the lossless form, which names the file from the project's folder
// and from a compiled program's; else nullopt - the name is to be refused where it is chosen.
// projectFolder: the project's folder while it is the current one (a run's current folder is
// the project's), else empty - then only a name without an escape is kept.
std::optional<std::string> Storable(const std::string& path, const std::string& projectFolder);

// The folder of the running executable, ending in "/". Read-only for the program.
std::string ProgramDir();
// The running executable's file name, without folder.
std::string ExecutableName();
// The per-user writable folder that stands in for the program folder's writable subfolders
// ("Settings\", backups): $KELVANTO_HOME, else $XDG_CONFIG_HOME/kelvanto, else ~/.config/kelvanto.
// Ends in "/"; created on first use.
std::string UserDir();
// UserDir() + "Settings/", created on first use.
std::string SettingsDir();
// The stand-in for the common application data folder that add-on programs share with us:
// $XDG_DATA_HOME, else ~/.local/share. Ends in "/"; "" when neither is known. Not created.
std::string SharedDataDir();
// Where the program writes its data files at run time (recordings, pictures, sampler files,
// the files of components that name none of their own): UserDir() + "Data/", created on first
// use, ends in "/". Never the program's folder, even where the process could write there (a
// build folder, a program run by root): the files shipped in its "Data" stay as they came, and
// removing the program leaves nothing of the user's behind.
std::string DataDir();
// True when the process may create files in the folder.
bool WritableDir(const std::string& folder);

// A folder private to this process, made with mkdtemp on first use, ending in "/".
std::string TempDir();

// The process's current directory, ending in "/" (opening a project moves it: WorkingFolder.h).
std::string CurrentDir();

// "\" -> "/".
std::string NativeSeparators(const std::string& path);
// The file name part after the last "\" or "/".
std::string FileNamePart(const std::string& path);
// The folder part including its trailing separator ("" when there is none).
std::string FolderPart(const std::string& path);
// Appends "/" when missing (an empty folder stays empty).
std::string WithSlash(const std::string& folder);

bool FileExists(const std::string& path);
bool DirExists(const std::string& path);
bool MakeDirs(const std::string& path);
bool RemoveFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);
// Copies a regular file over the target (its permission bits with it, so a program stays
// runnable) and gives the copy the current time as its file date. False when the source is
// missing or anything fails; a failed copy leaves no half-written target. Below a guarded folder
// (platform/FilesBelow) it goes through the guard: no link on the way is followed.
bool CopyFileNow(const std::string& from, const std::string& to);

// Finds a file by name in a folder, ignoring the case of the name; nullopt when absent.
// The exact name wins when it exists.
std::optional<std::string> FindNoCase(const std::string& folder, const std::string& name);
// Resolves a path with either separator; each component is matched case-insensitively when
// the exact one is missing. Returns the path as given when nothing matches.
std::string ResolveNoCase(const std::string& path);

// The whole content of a regular file of at most kMaxReadSize bytes. nullopt for anything
// else (missing, unreadable, a folder, a device, a FIFO, larger) and on a read error: every
// file the program reads is one it wrote or could have written, never a stream without end.
constexpr std::uint64_t kMaxReadSize = 256u << 20;
std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path);
// What a write does when the target is a symbolic link: Follow replaces the file it names (a
// project saved through a link stays where the link points); Refuse writes nothing (files a run
// writes into the data folder, where a planted link must not redirect them).
enum class Links { Follow, Refuse };
// Writes through a temporary file beside the target (mkstemp) and renames it over the target,
// so a failed write never leaves a half-written file under the real name. The file keeps its
// permission bits (a new one gets 0666 less the umask), the folder is synced after the rename,
// and temporary files a killed write left there are removed. Below a guarded folder
// (platform/FilesBelow) it goes through the guard: no link on the way is followed, whatever links says.
bool WriteAllAtomic(const std::string& path, const std::vector<std::uint8_t>& data, Links links = Links::Follow);
bool WriteAllAtomic(const std::string& path, const std::string& data, Links links = Links::Follow);
// The error of a write whose open succeeded, where the disk lacks the call rather than the
// permission: a FAT stick or a share through FUSE refuses to write on at the end of a file opened
// again (EPERM), or has no such operation (EOPNOTSUPP, ENOSYS, EINVAL).
bool DiskLacksCall(int error);
// Appends the bytes to the regular file at path (created when missing, a link in its place
// refused) by the road every disk has: the file's bytes and the new ones into a temporary file
// beside it, renamed over it (WriteAllAtomic) - whole or not at all - under AppendShared's lock.
// False with errno set.
bool AppendWhole(const std::string& path, const void* data, std::size_t n);

// An exclusive lock on an open file, waited for a bounded time (tries of 10 ms): a lock held for
// long is nobody's step - another account on a shared disk, another copy stopped with Ctrl+Z -
// and what wanted it fails and is said rather than the program waiting behind it.
bool LockWithin(int fd, int tries);

// Appends the bytes to the regular file at path (created when missing; a link or anything but a
// plain file in its place refused). On a disk that writes on at the end of a file opened again -
// every disk the kernel serves, and a FUSE server seen to do it on a file of our own beside the
// recording (an NTFS drive through ntfs-3g, a share, sshfs, a bindfs view) - that is one write at
// the end: no lock, no copy, no room needed but for the bytes. Only a disk that refuses it (a FAT
// stick through FUSE: it refuses, or past a whole cluster damages the file) has the file made
// anew under its name once - its bytes copied in, where the disk has room for them twice - and that
// creating open kept for the next appends, so each later sample is written once; there every copy
// of the program takes one lock for its step, an flock on the plain file path + ".lock" beside it.
// False with errno set; a lock that cannot be had so writes nothing.
bool AppendShared(const std::string& path, const void* data, std::size_t n);
// The file emptied (created when missing), under the same lock; on such a disk made anew and kept.
bool EmptyShared(const std::string& path);
// The run stopped: closes what AppendShared keeps open (a stick cannot be unmounted while a file on
// it is open), takes away the lock files this process used (an empty plain file of this account's,
// while no other copy holds it for its step and never through a link), and asks each disk anew
// at the next append.
void CloseKeptAppends();
// Tests stand a disk in for the files below folder (UTF-8) that refuses every write on at the end
// of a file opened again, as a FAT stick through FUSE does; an empty folder ends it.
void RefuseAppendsForTests(const std::string& folder);

}  // namespace files
