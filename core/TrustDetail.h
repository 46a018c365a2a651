#pragma once
// Inside the trust rule: the state and the helpers that its files (the answers, the acts, what a
// start reaches, the project's own files) share. Not for callers outside the rule.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Trust.h"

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

// TrustActs.cpp: every act of a board, its macros' boards included, and every object met.
void CollectInto(TPlatine& board, std::vector<TOutsideAction>& out, std::vector<TBauteil*>& all);

// TrustReach.cpp: an act as it reaches the started files and folders now.
std::string Seal(const std::string& settings);
bool Uncheckable(const std::string& settings);
void SealAction(TOutsideAction& a);
void Gather(TPlatine& top, std::vector<TOutsideAction>& actions, std::vector<TBauteil*>& all);

// TrustOwn.cpp: a file in the tree of a program this project or another one starts.
bool InStartedFolder(const std::string& path);

}  // namespace trust::detail
