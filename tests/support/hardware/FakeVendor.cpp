/*
 * Gives a test its own vendor folder and a handle on the fake library loaded from it.
 * ScopedVendorFolder makes the folder, names it in the settings and undoes both at the end;
 * FakeVendorLib then binds the fake's control entries. The order is folder, Install, loading by
 * the code under test, and only then FakeVendorLib, whose constructor throws if the library is not
 * loaded.
 */
#include "hardware/FakeVendor.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "hardware/Io_helpers.h"
#include "platform/IniFile.h"
#include "platform/devices/VendorLibrary.h"

ScopedVendorFolder::ScopedVendorFolder() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kel-vendor-XXXXXX").string();
  // mkdtemp replaces the X's in place, so tmpl holds the real name afterwards.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
  // The closing slash lets Install and InstallBroken append a file name directly.
  path_ = tmpl + "/";
  NameFolder(path_);
  vendor::ForgetAll();
}

ScopedVendorFolder::~ScopedVendorFolder() {
  // The folder goes, so its name must too: a later test would start its picker in a folder
  // that no longer exists.
  try {
    TIniFile ini(DevicesIniPath());
    ini.DeleteKey("Vendor", "Folder");
  } catch (const EIniFileException&) {
  }
  vendor::ForgetAll();
  // With an error code remove_all reports failure without throwing, which a destructor must not
  // do.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void ScopedVendorFolder::NameFolder(const std::string& folder) {
  TIniFile ini(DevicesIniPath());
  ini.WriteString("Vendor", "Folder", folder);
  // Libraries loaded under the previous folder are forgotten, so the next load looks at the new
  // name.
  vendor::ForgetAll();
}

void ScopedVendorFolder::Install(const std::string& fakeFile, const std::string& windowsName) {
  const std::string to = path_ + vendor::LinuxFileName(windowsName);
  std::filesystem::copy_file(fakeFile, to, std::filesystem::copy_options::overwrite_existing);
  ::chmod(to.c_str(), 0755);
}

void ScopedVendorFolder::InstallBroken(const std::string& windowsName) {
  std::ofstream(path_ + vendor::LinuxFileName(windowsName)) << "not a library";
}

FakeVendorLib::FakeVendorLib(const std::string& windowsName) {
  const vendor::TLibrary* lib = vendor::Loaded(windowsName);
  if (!lib) throw std::runtime_error(windowsName + " is not loaded");
  log_ = lib->Bind<const char* (*)()>("KelFakeLog");
  set_ = lib->Bind<void (*)(const char*, const char*)>("KelFakeSet");
  reset_ = lib->Bind<void (*)()>("KelFakeReset");
  clear_ = lib->Bind<void (*)()>("KelFakeClearLog");
  // An ordinary library may load well but lacks these entries, so all four are required.
  if (!log_ || !set_ || !reset_ || !clear_) throw std::runtime_error(windowsName + " is no fake");
}

void FakeVendorLib::Set(const std::string& key, const std::string& value) { set_(key.c_str(), value.c_str()); }

std::vector<std::string> FakeVendorLib::Calls(const std::string& prefix) const {
  std::vector<std::string> out;
  // Copied into a string first, so the search does not depend on the library's buffer.
  const std::string all = log_();
  std::size_t start = 0;
  // Only lines ended by a newline count: "a\nb\n" gives two. An empty prefix matches each of them.
  for (std::size_t nl; (nl = all.find('\n', start)) != std::string::npos; start = nl + 1) {
    std::string line = all.substr(start, nl - start);
    if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
  }
  return out;
}

void FakeVendorLib::Clear() { clear_(); }

void FakeVendorLib::Reset() { reset_(); }
