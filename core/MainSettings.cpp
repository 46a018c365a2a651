/*
 * Loads options, window bounds and folders from an INI file into a TMainSettings and writes them
 * back, with the language choice kept in a file of its own. Read starts from the caller's values,
 * then adds the update key from the program folder and the password from the secret store. Write
 * leaves the update server's entries alone, except that a clear password goes once the store holds
 * one. An INI failure while writing comes back as false, not as an exception.
 */
#include "core/MainSettings.h"

#include <sys/stat.h>
#include <unistd.h>

#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/SecretStore.h"

TMainSettings TMainSettings::Read(const std::string& iniPath, const TMainSettings& d) {
  TMemIniFile ini(iniPath);
  // Only the window bounds, FPMax and the folders fall back to d; the other options use the fixed
  // defaults given here, whatever d holds.
  TMainSettings s = d;
  s.Raster = ini.ReadBool("OPTIONS", "RASTER", false);
  s.FPGridVisible = ini.ReadBool("OPTIONS", "FPGridVisible", false);
  s.FPGridColor = ini.ReadInteger("OPTIONS", "FPGridColor", 12632256);
  s.FPGrid = ini.ReadInteger("OPTIONS", "FPGrid", 16);
  s.UpdateInfo = ini.ReadBool("OPTIONS", "UpdateInfo", false);
  s.TextOnly = ini.ReadBool("OPTIONS", "TextOnly", false);
  s.ComponentHint = ini.ReadBool("OPTIONS", "COMPONENTHINT", true);
  s.Hint = ini.ReadBool("OPTIONS", "HINT", true);
  s.FPMax = ini.ReadBool("OPTIONS", "FPMAX", d.FPMax);
  s.FPX = ini.ReadInteger("OPTIONS", "FPX", d.FPX);
  s.FPY = ini.ReadInteger("OPTIONS", "FPY", d.FPY);
  s.FPW = ini.ReadInteger("OPTIONS", "FPW", d.FPW);
  s.FPH = ini.ReadInteger("OPTIONS", "FPH", d.FPH);
  s.Max = ini.ReadBool("HAUPTFENSTER", "MAX", true);
  s.X = ini.ReadInteger("HAUPTFENSTER", "X", d.X);
  s.Y = ini.ReadInteger("HAUPTFENSTER", "Y", d.Y);
  s.W = ini.ReadInteger("HAUPTFENSTER", "W", d.W);
  s.H = ini.ReadInteger("HAUPTFENSTER", "H", d.H);
  s.Macros = ini.ReadString("DIRECTORIES", "MACROS", d.Macros);
  s.Projects = ini.ReadString("DIRECTORIES", "PROJECTS", d.Projects);
  s.UpdateServer = ini.ReadString("UPDATE", "Server", "");
  s.UpdatePort = ini.ReadInteger("UPDATE", "Port", 21);
  s.UpdateUser = ini.ReadString("UPDATE", "User", "");
  s.UpdatePublicKey = InstalledUpdateKey(files::ProgramDir());
  const std::string clear = ini.ReadString("UPDATE", "Password", "");
  // The key is built from UpdateUser and UpdateServer, so both have to be read before this line.
  auto stored = secrets::Store().Read(s.UpdatePasswordKey());
  // A stored password wins over the clear one. If the store refuses the write, the password stays
  // empty for this session and the clear entry remains in the file for the next start.
  if (!stored && !clear.empty() && secrets::Store().Write(s.UpdatePasswordKey(), clear)) stored = clear;
  s.UpdatePassword = stored.value_or("");
  return s;
}

bool TMainSettings::Write(const std::string& iniPath) const {
  try {
    // One write of the whole file: the history and any unknown keys stay as they are.
    TMemIniFile ini(iniPath);
    ini.WriteInteger("OPTIONS", "FPGridColor", FPGridColor);
    ini.WriteBool("OPTIONS", "FPGridVisible", FPGridVisible);
    ini.WriteInteger("OPTIONS", "FPGrid", FPGrid);
    ini.WriteBool("OPTIONS", "UpdateInfo", UpdateInfo);
    ini.WriteBool("OPTIONS", "RASTER", Raster);
    ini.WriteBool("OPTIONS", "TextOnly", TextOnly);
    ini.WriteBool("OPTIONS", "HINT", Hint);
    ini.WriteBool("OPTIONS", "COMPONENTHINT", ComponentHint);
    ini.WriteBool("OPTIONS", "FPMAX", FPMax);
    ini.WriteInteger("OPTIONS", "FPX", FPX);
    ini.WriteInteger("OPTIONS", "FPY", FPY);
    ini.WriteInteger("OPTIONS", "FPW", FPW);
    ini.WriteInteger("OPTIONS", "FPH", FPH);
    ini.WriteBool("HAUPTFENSTER", "MAX", Max);
    ini.WriteInteger("HAUPTFENSTER", "X", X);
    ini.WriteInteger("HAUPTFENSTER", "Y", Y);
    ini.WriteInteger("HAUPTFENSTER", "W", W);
    ini.WriteInteger("HAUPTFENSTER", "H", H);
    // A folder the file cannot keep exactly is not written: the next start finds the one it
    // kept before, never another folder under a changed name.
    if (SettingsCanKeepMacroFolder(Macros)) ini.WriteString("DIRECTORIES", "MACROS", Macros);
    if (!HoldsLineBreak(Projects)) ini.WriteString("DIRECTORIES", "PROJECTS", Projects);
    // The password lives in the secret store once it is there.
    if (ini.ValueExists("UPDATE", "Password") && secrets::Store().Read(UpdatePasswordKey()))
      ini.DeleteKey("UPDATE", "Password");
    // The changes above are held in memory until this call puts them in the file.
    ini.UpdateFile();
    return true;
  } catch (const EIniFileException&) {
    return false;
  }
}

std::string InstalledUpdateKey(const std::string& programFolder) {
  const std::string folder = files::WithSlash(programFolder);
  const std::string path = folder + "Update.ini";
  // Mode 0644 owned by root passes; 0664 fails on the group write bit, and 0644 fails when a third
  // user owns it.
  auto safe = [](const struct stat& st) {
    return (st.st_uid == 0 || st.st_uid == ::geteuid()) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
  };
  struct stat st {};
  // The folder too: one that others may write lets them put a file of their own in its place.
  if (::stat(files::OsPath(folder).c_str(), &st) != 0 || !safe(st)) return {};
  // lstat looks at the entry itself, so a symbolic link named Update.ini fails S_ISREG and gives
  // an empty key.
  if (::lstat(files::OsPath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !safe(st)) return {};
  TIniFile ini(path);
  return ini.ReadString("UPDATE", "PublicKey", "");
}

bool HoldsLineBreak(const std::string& name) { return name.find_first_of("\r\n") != std::string::npos; }

bool SettingsCanKeepMacroFolder(const std::string& folder) {
  // Storable's result is only tested for presence; the name itself is not used.
  return !HoldsLineBreak(folder) && files::Storable(folder, std::string()).has_value();
}

std::string DefaultMakroFolder(const std::string& programFolder) {
  // Both levels are found whatever their letter case. If either is missing, or TTL is not a
  // folder, programFolder comes back as given, without an added slash.
  if (auto m = files::FindNoCase(programFolder, "MAKROS"))
    if (auto t = files::FindNoCase(*m, "TTL"); t && files::DirExists(*t)) return files::WithSlash(*t);
  return programFolder;
}

int ReadLanguageSetting() {
  // The existence of the user's file decides, not its content: once it is there, the installed one
  // is not asked.
  if (auto own = files::FindNoCase(files::UserDir(), "SPRACHE.INI"); own && files::FileExists(*own))
    return ReadSpracheIni(files::UserDir());
  return ReadSpracheIni();
}

bool WriteLanguageSetting(int index) {
  try {
    // The name is joined without a separator, so UserDir() has to end with one.
    TMemIniFile ini(files::UserDir() + "SPRACHE.INI");
    ini.WriteInteger("Sprache", "Sprache", index);
    ini.UpdateFile();
    return true;
  } catch (const EIniFileException&) {
    return false;
  }
}
