#pragma once
// Inside the trust rule: the state and the helpers that its files (the answers, the acts, what a
// start reaches, the project's own files) share. Not for callers outside the rule.
#include <sys/types.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Trust.h"
#include "platform/ProgramStart.h"

namespace trust::detail {

// The state, kept in Trust.cpp.
extern std::string gProjectFile;
extern std::set<std::pair<const TBauteil*, std::string>>& gAllowedActs;
extern std::set<std::string> gRunFolders;
extern std::set<std::string> gOwnWrites;
extern std::string gSavedAs;
// In a compiled program (and while the compile seals what it carries): the program's own
// folder (canonical, UTF-8). It holds the program itself, so whoever could change a file there
// could change the program: no folder digest counts it, and what the program writes there
// (its settings, its data) never makes a start another act.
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

// Trust.cpp: an act of owner sealed as it is now, that differs from the one allowed for the run
// only by what the project's started programs wrote: the allowance (for the run and
// remembered) moves to it. Else false, and the refusal is one of the run's notes.
bool StartedProgramsWork(const TBauteil& owner, const std::string& sealed);

// Trust.cpp: a compiled program's answers moved by its started programs' own work ("Moved" of
// its Trust.ini's [Compiled], beside its maker's "Allowed", which stays as he sealed it): for
// each act of his answer that moved, the act as the program's last stop left it. As text, and
// read back against his answer (nullopt for any field that does not hold what the writer
// writes: a hash that is no act of his answer, one twice, an act moved to itself).
std::string CompiledMovesText(const std::map<std::string, std::string>& moved);
std::optional<std::map<std::string, std::string>> ReadCompiledMoves(const std::string& text,
                                                                    const std::set<std::string>& maker);

// TrustActs.cpp: every act of a board, its macros' boards included, and every object met.
void CollectInto(TPlatine& board, std::vector<TOutsideAction>& out, std::vector<TBauteil*>& all);

// TrustReach.cpp: an act as it reaches the started files and folders now.
std::string Seal(const std::string& settings);
bool Uncheckable(const std::string& settings);
void SealAction(TOutsideAction& a);
// The act's files as they hold now: each "runs" line's digest read again (a file named there
// that is missing keeps its "-"). Whether a change is a started program's own is OwnWork's to say.
std::string RunsNow(const std::string& settings);
void Gather(TPlatine& top, std::vector<TOutsideAction>& actions, std::vector<TBauteil*>& all);

// TrustKept.cpp: each started folder's entries as its last seal read them (by its path as
// the act names it), one line each: the name below the folder, a NUL, then kind, mode, size
// and bytes' digest; the lines a folder's digest is taken over.
std::map<std::string, std::vector<std::string>>& SealedEntries();
// What an allowed act reached, kept with the answer: the sealed act's hash, each file it runs
// or names with its digest, each covered folder with its entries (name below it, a short
// digest of the entry's line).
struct KeptFolder {
  std::string path;
  std::vector<std::pair<std::string, std::string>> entries;
};
struct Kept {
  std::string act;
  std::vector<std::pair<std::string, std::string>> runs;
  std::vector<KeptFolder> folders;
  // Of `runs`, the files the start runs as code (its program, an interpreter's script, any
  // executable file), as sealed now; not kept (a record read back holds none).
  std::set<std::string> code;
};
// The script file a known interpreter or shell is started with ("" for none, or inline code),
// as a "runs" line names it.
std::string ScriptOf(const std::string& program, const std::string& parameters);
// As text for the settings folder, and read back from there (nullopt for any field that does
// not hold what the writer writes, or beyond the bounds).
std::string KeptText(const Kept& kept);
std::optional<Kept> ReadKept(const std::string& text);
// An act as sealed now (the entries from SealedEntries).
Kept KeptOf(const std::string& actHash, const std::string& sealed);
// The files and entries (as paths) that differ between the two.
std::vector<std::string> ChangedSince(const Kept& before, const Kept& now);
// Of those, the ones not changed by a started program of these lives (a file the start runs or
// names always counts).
std::vector<std::string> ChangedByOthers(const Kept& before, const Kept& now, const std::vector<sys::ChildLife>& lives);
// Every difference is the work of a started program of these lives (see TrustKept.cpp); else
// `culprit` names the first one that is not.
bool OwnWork(const Kept& before, const Kept& now, const std::vector<sys::ChildLife>& lives, std::string& culprit);
// Who else may write a group-writable file of the user's group is told by the group's members:
// tests give a group database of their own (a group with another account in it, on any
// machine); nullptr restores the system's.
using GroupMembers = std::optional<std::vector<std::string>> (*)(gid_t gid);
void SetGroupMembersForTests(GroupMembers lookup);
// The system's answer: the group's listed members and every account whose own group it is.
std::optional<std::vector<std::string>> SystemGroupMembers(gid_t gid);
// An act's key with its files' digests left out; the record of the act (by that and the
// project's path), read and written.
std::string Identity(const std::string& key);
std::string KeptFile(const std::string& key);
std::optional<Kept> LoadKept(const std::string& key);
// `later`: kept in memory, written by FlushKept (at the run's stop); ForgetKept writes what is
// still to be written and forgets the rest (another project).
void StoreKept(const std::string& key, const Kept& kept, bool later = false);
// A record for this run alone (an act that cannot be checked): dropped at the next flush.
void KeepForRun(const std::string& key, const Kept& kept);
void FlushKept();
void ForgetKept();

// TrustOwn.cpp: a file in the tree of a program this project or another one starts.
bool InStartedFolder(const std::string& path);
// A folder no program start and no page owns as its tree (canonical, UTF-8): the user's home
// folder, the root and the temporary folders hold everything else of his.
bool EveryonesFolder(const std::string& folder);

}  // namespace trust::detail
