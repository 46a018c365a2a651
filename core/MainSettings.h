#pragma once
// What the main window keeps between sessions in "Settings\EXPKEL.INI" (options, window
// bounds, folders; the history is the project's) and the language the user chose in the
// program. Read at start, written at close; a missing file or key gives the defaults.
#include <cstdint>
#include <string>

struct TMainSettings {
  // [OPTIONS]
  bool Raster = false;            // RASTER: grid of the main board
  bool FPGridVisible = false;     // the front panel's grid
  std::int32_t FPGridColor = 12632256;
  int FPGrid = 16;                // 4, 8, 16 or 32 press a size button; anything else none
  bool UpdateInfo = false;
  bool TextOnly = false;          // the library strip shows names only
  bool ComponentHint = true;
  bool Hint = true;               // tool tips of the main window
  // Front panel window bounds: written at close, never read.
  bool FPMax = false;
  int FPX = 0, FPY = 0, FPW = 0, FPH = 0;
  // [HAUPTFENSTER]
  bool Max = true;
  int X = 0, Y = 0, W = 0, H = 0;  // the window's own bounds are the defaults
  // [DIRECTORIES]
  std::string Macros;
  std::string Projects;
  // [UPDATE] the update server (read only: the user or the installer sets them; nothing is
  // built in, so without a server the updater finds nothing).
  std::string UpdateServer;
  int UpdatePort = 21;
  std::string UpdateUser;
  // From the secret store (key UpdatePasswordKey()); a password an older settings file still
  // holds in clear moves there when the store has none, and leaves the file at the next write.
  std::string UpdatePassword;
  // The maker's Ed25519 public key (64 hex digits) that every update must be signed with: from
  // the installed program's folder (InstalledUpdateKey), never from this file.
  std::string UpdatePublicKey;
  std::string UpdatePasswordKey() const { return "ftp://" + UpdateUser + "@" + UpdateServer; }

  // defaults carries the window bounds and folders to use where the file has no key.
  static TMainSettings Read(const std::string& iniPath, const TMainSettings& defaults);
  // Every key in the order the program writes them; false when the file could not be written.
  bool Write(const std::string& iniPath) const;
};

// The maker's update key: [UPDATE] PublicKey of "Update.ini" in the installed program's folder.
// Whatever may write the user's own settings must not be able to choose the key that admits a
// setup, so a per-user file is never asked, and the file counts only while root or the user owns
// it and nobody else may write it; "" otherwise.
std::string InstalledUpdateKey(const std::string& programFolder);

// An INI value cannot hold a line break (it would be written as a blank: another name).
bool HoldsLineBreak(const std::string& name);
// The macro folder is kept in this file across projects and starts, so it is kept only whole: no
// line break, and no letter the Windows-1252 file lacks (a name relative to one project's folder
// would name another folder at the next start).
bool SettingsCanKeepMacroFolder(const std::string& folder);

// The macro folder before [DIRECTORIES] MACROS: the program folder, or its "Makros\TTL"
// subfolder when that exists.
std::string DefaultMakroFolder(const std::string& programFolder);

// The language: the user's choice made in the program ("SPRACHE.INI" in the per-user folder)
// wins over the one installed beside the program; 0 German, 1 English, 2 French.
int ReadLanguageSetting();
// Writes the user's choice; false when the per-user folder cannot be written.
bool WriteLanguageSetting(int index);
