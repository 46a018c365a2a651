#pragma once
// Files that came with the program (its examples, macros, data and help) as against the user's
// own, and the one guard every file the user names for writing passes: a save dialog, a folder
// chosen for a compiled program, a file name typed into an options row, a file a run writes.
// A path counts by the place it reaches, through links and "..", so no spelling of a shipped
// file or folder gets past it.
#include <optional>
#include <string>

#include "platform/UiServices.h"

// Whether the file lies in the program's folder: it enters no history, no save dialog starts
// in its folder, nothing is written there, and its panel placement is not the user's.
bool IsShippedFile(const std::string& path);
// Whether the folder is the program's folder or lies in it (a folder about to be made counts
// by where it would be made).
bool IsShippedFolder(const std::string& folder);
// Where the save dialog of a project starts: the project's folder when it is the user's, else
// the last folder of the user's own projects in this session, else the user's documents folder
// (DesktopDocumentsFolder, else the home folder). Never the program's folder, nor the current
// directory (which may be the program's sources).
std::string ProjectSaveFolder();
// The desktop's documents folder, as its own tools and libraries find it: $XDG_DOCUMENTS_DIR
// when set to an existing folder, else XDG_DOCUMENTS_DIR of the desktop's user-dirs.dirs (in
// $XDG_CONFIG_HOME, else ~/.config: "$HOME/Dokumente", quoted or not, comments, the last line
// holds), else ~/Documents. "" for none: a setting naming the home folder itself means none.
std::string DesktopDocumentsFolder();
// The folder of a project the user opened or saved (not a shipped one); "" forgets it.
void NoteOwnProjectFolder(const std::string& folder);

// Where a dialog that writes starts: `wanted` when it is an existing folder of the user's, else
// ProjectSaveFolder(). An empty wish would leave the toolkit to start in the current directory.
std::string UserSaveFolder(const std::string& wanted);
// The text that refuses a shipped target (a file in the program's folder, or the folder itself)
// in the current language; "" when the target is the user's.
std::string ShippedTargetRefusal(const std::string& path);
// The save dialog every writer of a file the user names opens: it starts in UserSaveFolder of
// the setup's folder and refuses a shipped choice with ShippedTargetRefusal, before the dialog's
// own Refuse and before the question whether to replace the file; the dialog stays open. A
// shipped path that came back all the same (a dialog that knows no refusal) is refused with the
// same box. nullopt when cancelled or refused.
std::optional<std::string> AskSaveFile(ui::FileDialogSetup setup);
// For a target the user named without the save dialog (a folder field, a typed name): true when
// it may be written; else the refusal is shown in a box under `caption` and false comes back.
bool MayWriteTarget(const std::string& path, const std::string& caption);
