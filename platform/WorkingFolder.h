#pragma once
// The process's current directory. Opening a project makes the project's folder the current one
// (a compiled program's is its own folder), so that a start's relative names ("/bin/sh tool.sh")
// are found where the start runs, beside the project, wherever the program was started from.
#include <string>

namespace files {

// Makes the folder the process's current directory. False when it cannot, and the current one
// stays.
bool SetCurrentDir(const std::string& folder);
// The folders the environment names for the program's own files ($KELVANTO_HOME,
// $XDG_CONFIG_HOME, $XDG_DATA_HOME, $TMPDIR, $KELVANTO_SYSCONFDIR) made absolute against the
// folder the program was started in, once at start: the settings must not move with the
// current directory.
void AnchorEnvironmentFolders();

}  // namespace files
