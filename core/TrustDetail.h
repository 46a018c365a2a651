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
// A folder no program start and no page owns as its tree (canonical, UTF-8): the user's home
// folder, the root and the temporary folders hold everything else of his.
bool EveryonesFolder(const std::string& folder);

}  // namespace trust::detail
