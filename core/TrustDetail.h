#pragma once
// Inside the trust rule: the state and the helpers that its files (the answers, the acts, what a
// start reaches, the project's own files) share. Not for callers outside the rule.
#include <sys/stat.h>
#include <sys/types.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Trust.h"

namespace trust::detail {

// The state, kept in Trust.cpp.
extern std::string gProjectFile;
extern std::set<std::pair<const TBauteil*, std::string>>& gAllowedActs;
// The trees the current project's starts start, as the notes key them (TreesOf): its own writes
// there are listed as writes into a started folder.
extern std::set<std::string> gRunFolders;
// The current project's starts by the folders they start (canonical UTF-8) - whole, or, where
// `ownFilesOnly`, only the files directly in it - so that a write's line names the start whose
// folder it writes into.
struct RunStart {
  std::string folder, start;
  bool ownFilesOnly = false;
};
extern std::vector<RunStart> gRunStarts;
// The starts of the current project whose folders hold the file (canonical UTF-8), as a write's
// line names them ("" for none).
std::string StartsHolding(const std::string& path);
// In a compiled program (and while the compile collects what it carries): the program's own
// folder (canonical, UTF-8); "" in the designer.
extern std::string gProgramTree;

// TrustReach.cpp: where a start runs, so where its relative names are judged: the process's
// current directory (the opened project's folder, a compiled program's own), or while the
// compile seals what it carries, the compiled program's folder (gStartFolder, "" otherwise).
extern std::string gStartFolder;
std::string StartFolder();

// Trust.cpp: the settings file the answers are kept in, an act's key at its object's place,
// names and texts as the rule compares and shows them.
std::string TrustFile();
std::string KeyAt(const TBauteil* owner, const std::string& settings);
std::string SystemName(const std::string& name);
std::string Canonical(const std::string& rawPath);
bool Below(const std::string& path, const std::string& folder);
std::string Flat(std::string text);
std::string ProjectOwner(const std::string& projectFile);
std::string FolderKey(const std::string& folder);
std::string Lower(std::string text);

// The user's notes of the trees and files his allowed starts start: one file for the account
// on this machine, below the home folder the system's account database names (whatever HOME,
// KELVANTO_HOME or XDG_* say), read by every copy of the program (designers, compiled programs)
// before it checks a write. Where the home takes no file (a kiosk's read-only home) they are kept
// in the settings folder, said once on the terminal and in every question. Their folders are
// opened as the file is: no link followed, each the account's own and writable by no other.
std::string NotesFile();
// The lock file beside the notes goes with the last copy: when this process used it, holds its
// lock at once (no other copy is noting or reading) and it is still the empty file of this
// account's under that name (no link followed), it is taken away. Called as the process ends.
void TakeAwayNotesLock();
// Set only by the test builds' start-up object: the notes file the tests name
// ($KELVANTO_TEST_NOTES). The shipped program leaves it unset and never reads that variable.
extern std::string (*gTestNotesFile)();
// The notes as every road reads them: an earlier version's, kept in the settings folder, carried
// over at the first read; nullopt where they are there but cannot be read (a link, a pipe, past
// the read bound, a refused folder).
std::optional<std::string> ReadNotes();
// TrustKept.cpp: where an earlier version kept the notes (the settings folder), and what stands
// there: "" for nothing, nullopt for a file that is there but cannot be read (no read permission,
// a folder, a pipe or a link in its place, past the read bound) - notes that may guard any folder.
std::string EarlierNotesFile();
// The whole of an open notes file into `text`, which is closed: false (and `text` empty) for one
// that is no regular file, runs past the read bound or fails to read.
bool ReadWholeNotes(int fd, std::string& text);
std::optional<std::string> EarlierNotes();
// Why every write into the user's folders asks while the notes cannot be read, for the question,
// a refusal and a start kept idle; "" while they can be.
std::string NotesUnreadText();
// True while the notes are kept in the settings folder for want of a home that takes them.
bool NotesInSettingsFolder();
std::string NotesInSettingsText();
// What the notes cannot reach, for the question.
std::string NotesReachText();
// Notes the trees and files these allowed acts start for the project (its earlier notes
// replaced), under a lock, written atomically.
bool NoteStarted(const std::string& projectFile, const std::vector<TOutsideAction>& actions);
// The notes' text as key -> the owners' line. A start on a big tree notes tens of thousands of
// folders, and every write of every project looks up its folders: read into a map once, not
// looked up line by line.
std::map<std::string, std::string> StartedNotes(const std::string& text);
// The notes' starts by owner: for each, its starts' entries as StartEntry writes them. Notes
// without them (an earlier version's) guard all the same; the question names no start then.
std::map<std::string, std::vector<std::string>> StartedNames(const std::string& text);
// A start as the notes name it: "[label] command", then a tab before each folder it starts
// (the names of its "tree" and "works in" lines), cut to kMaxStartEntry.
std::string StartEntry(const TOutsideAction& a);
// The label and command of an entry, and the folders it names.
std::string StartOfEntry(const std::string& entry);
std::vector<std::string> FoldersOfEntry(const std::string& entry);
// How many starts of one project the notes name, and how long one entry may be.
constexpr std::size_t kMaxNamedStarts = 64;
constexpr std::size_t kMaxStartEntry = 8192;
// The starts of other projects whose noted folders hold the file (canonical UTF-8), as a write's
// line names them ("" for none, or notes without names).
std::string NotedStartsHolding(const std::string& path);
std::string NotesUnwrittenText();

// Trust.cpp: the key a compiled program's record of its maker's answer keeps an act's reach
// under: the act at its place, whatever its files hold.
std::string ReachKeyOf(const TOutsideAction& a);

// TrustActs.cpp: every act of a board, its macros' boards included, and every object met.
void CollectInto(TPlatine& board, std::vector<TOutsideAction>& out, std::vector<TBauteil*>& all);

// TrustReach.cpp: an act whose code cannot be checked (too large, names it cannot follow, a
// file or tree another account can write): asked for at every run.
bool Uncheckable(const std::string& settings);
// The same, or an act whose trees' walk met a bound (`Met`).
bool Uncheckable(const TOutsideAction& a);
// What a start's line says when its program or an argument spells no text (a mark of the path
// crossing outside an escape): it is never carried out. "" for any other act.
std::string NotStartedText(const std::string& settings);
// Says in the act's line why it asks at every start, or what of the folders it starts is not
// guarded (its `Met` lines "partly\t<tree>\t<why>").
void Describe(TOutsideAction& a);
// The trees an act starts that are guarded by their own files alone, one per line ("" for none):
// an answer is for what it guarded when it was given.
std::string PartlyOf(const TOutsideAction& a);
// What the line of such an act adds when its Yes was given while those trees were guarded whole
// (they outgrew the walk since): their sub-folders were guarded until now and are not after Yes.
std::string NoLongerGuardedText(const TOutsideAction& a);
// Every act of the board; the trees its starts start (and moreTrees, canonical UTF-8 paths) are
// this project's run folders (gRunFolders) as its writers list their acts.
void Gather(TPlatine& top, std::vector<TOutsideAction>& actions, std::vector<TBauteil*>& all,
            const std::set<std::string>& moreTrees = {});
// Every tree the acts start - their "tree" lines and the folders the folder links found in those
// trees lead to - as the notes key them: each line's name (FolderKey) and every folder of the
// trees by its device and inode (NodeKey). `bound`: what stopped the walk and where ("" for none):
// "unreadable <folder>", "entries <N> <folder>", "folders <N> <folder>" or "depth <N> <folder>".
// The folders the starts run in are walked alike, their keys apart (`workKeys`): noted under
// WorkKey, they guard those folders against the other projects only.
// A tree that cannot be walked whole - one that holds everything of the user's (the home folder,
// the root, a temporary folder's root) or one too big to walk (a documents folder of tens of
// thousands of folders: the folders or entries bound) - is guarded by its own files alone: the files directly in it (FilesKey
// of the folder) and the files its file links there lead to; its subfolders are not. `partly`:
// each such tree (canonical UTF-8) and why ("" for a folder that holds everything of the user's,
// else the bound as `bound` says it). `bound` is left for what truly cannot be guarded: a tree
// deeper than the walk goes, a folder of the user's he cannot read now, or a folder with more
// entries directly in it than the walk looks through.
struct Trees {
  std::set<std::string> keys, workKeys;
  std::string bound;
  std::map<std::string, std::string> partly;
};
Trees TreesOf(const std::vector<TOutsideAction>& actions);
// The walk's bounds: entries looked through, levels, folders noted. Tests make them small so that
// a tree that meets one stays small; nullptr restores the program's.
struct WalkBounds {
  std::size_t entries, depth, folders;
};
void SetWalkBoundsForTests(const WalkBounds* bounds);
// The existing files or folders a name of the acts' lines (Windows-1252) stands for, as the disk
// names them: a letter the code page lacks was written "?", and every entry reading so is meant.
std::vector<std::string> OnDisk(const std::string& ansiPath);
// Another account can write it: its owner is another (not root), it is group-writable and
// another account is in its group, it is world-writable (a folder without the sticky bit), or it
// lies on a disk that lets every account write whatever it shows (platform/DiskKind).
bool OthersMayWrite(const std::string& utf8Path);
// Who else may write as a group is told by the group's members: tests give a group database of
// their own; nullptr restores the system's (the listed members and every account whose own
// group it is).
using GroupMembers = std::optional<std::vector<std::string>> (*)(gid_t gid);
void SetGroupMembersForTests(GroupMembers lookup);
std::optional<std::vector<std::string>> SystemGroupMembers(gid_t gid);

// TrustKept.cpp: what an allowed act ran, kept with the answer so that the question asked again
// names what changed: the act's hash and each code file with its digest.
struct Kept {
  std::string act;
  std::vector<std::pair<std::string, std::string>> runs;
};
// The script file a known interpreter or shell is started with ("" for none, or inline code).
std::string ScriptOf(const std::string& program, const std::string& parameters);
// As text for the settings folder, and read back from there (nullopt for any field that does
// not hold what the writer writes, or beyond the bounds; an older record's folder lines are
// read and left aside).
std::string KeptText(const Kept& kept);
std::optional<Kept> ReadKept(const std::string& text);
Kept KeptOf(const std::string& actHash, const std::string& settings);
// The files that differ between the two.
std::vector<std::string> ChangedSince(const Kept& before, const Kept& now);
// An act's key with its files' digests left out; the record of the act (by that and the
// project's path), read and written.
std::string Identity(const std::string& key);
// A compiled program keeps no such record: what its compile noted per act ([CompiledReach]) names
// what changed.
std::string KeptFile(const std::string& key);
std::optional<Kept> LoadKept(const std::string& key);
void StoreKept(const std::string& key, const Kept& kept);

// TrustReach.cpp: a file the system would start as a program (`st` its stat): by its mode, or
// where the disk keeps no modes (every file shows the one its mount gives), by its beginning.
bool Runnable(const std::string& utf8Path, const struct stat& st);

// TrustOwn.cpp: a file in the tree of a program this project or another one starts.
bool InStartedFolder(const std::string& path);
// Where such a file lies: in a noted tree, or on a stick or share that holds one, where the
// program cannot tell that disk's folders apart (platform/DiskKind); on a disk that may show a
// noted tree under other names (OnView: a FUSE view of this machine's folders) while anything is
// noted; anywhere while a tree is noted on such a disk (UnderView: what it shows may be any folder).
// Notes that cannot be read may guard any folder: every write into the user's folders is one
// into a started tree then.
enum class Started { No, InTree, OnSameDisk, NotesUnread, OnView, UnderView };
Started StartedPlace(const std::string& path);
// Why a write onto such a disk asks, for the question and a refusal.
std::string SameDiskText();
std::string OnViewText();
std::string UnderViewText();
// What the question and a refusal add to a write's line for a place ("" for a plain started tree).
std::string PlaceText(Started place);
// The notes' keys of the disks a tree lies on, each disk looked at once (a walk meets a device
// per folder): for a disk that does not tell its folders apart, what names it across a replug.
struct TreeDisks {
  std::set<dev_t> seen;
  void Add(const std::string& folder, dev_t dev, std::set<std::string>& keys);
};
// The notes' key of a file or folder: the device and inode the kernel knows it by, whatever its
// name, and its birth time where the file system keeps one (the inode number of a deleted folder
// goes to the next new one). "" for nothing there.
std::string NodeKey(const std::string& utf8Path, bool followLink = true, mode_t* mode = nullptr);
// The notes' key of a folder a start runs in, by one of its keys above: its owners' writes there
// are their own, every other project's ask.
std::string WorkKey(const std::string& key);
// The notes' key of the files directly in a folder, by one of its keys above (its name's or its
// node's): a tree guarded by its own files alone.
std::string FilesKey(const std::string& key);
// A folder no program start and no page owns as its tree (canonical, UTF-8): the user's home
// folder, the root and the temporary folders hold everything else of his. By its device and
// inode: the same folder under any name.
bool EveryonesFolder(const std::string& folder);
using Nodes = std::vector<std::pair<dev_t, ino_t>>;
Nodes EveryonesNodes();
bool AmongNodes(const struct stat& st, const Nodes& nodes);

}  // namespace trust::detail
