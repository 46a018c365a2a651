#pragma once
// Files that came with the program (its examples) as against the user's own.
#include <string>

// Whether the file lies in the program's folder: it enters no history, no save dialog starts
// in its folder, and its panel placement is not the user's.
bool IsShippedFile(const std::string& path);
// Where the save dialog of a project starts: the project's folder when it is the user's, else
// the last folder of the user's own projects in this session, else the user's documents folder
// ($XDG_DOCUMENTS_DIR, ~/Documents, the home folder). Never the program's folder, nor the
// current directory (which may be the program's sources).
std::string ProjectSaveFolder();
// The folder of a project the user opened or saved (not a shipped one); "" forgets it.
void NoteOwnProjectFolder(const std::string& folder);
