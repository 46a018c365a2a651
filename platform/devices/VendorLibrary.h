#pragma once
// The vendor library service: a maker's device library (a Windows DLL name in the device
// classes) is a Linux shared library in the one folder this machine names for them,
// [Vendor] Folder of Settings/Devices.ini. It is loaded by its absolute path there, never by a
// bare name, never from the project folder or the working directory; a folder or file that
// anyone but root and the user may write is refused. Entries are bound by the maker's function
// names as plain C calls. A library, once loaded, stays loaded until its family frees it
// (Unload); a failed load is tried again at the next call. Loads and unloads are written to
// standard error with their paths; a refusal is kept for the run's one list (VendorRefusal.h).
//
// A device family binds its entries into a table of its own (see hardware/vendor/QB704Api.h):
//   const vendor::TLibrary* lib = vendor::Load("QB704DLL.dll");
//   api.OpenDevice = lib->Bind<OpenFn>("QB704OpenDevice");
// and names the entries it calls with FirstMissing, so that a library lacking one counts as
// missing. All of this runs in the GUI thread.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vendor {

// The Linux file that stands for a Windows library name ("QB704DLL.dll" -> "libqb704.so").
// Names not in the table become "lib" + the lower-case stem (without ".dll" or ".ocx") + ".so".
std::string LinuxFileName(const std::string& windowsName);

// The configured folder (with a trailing "/"), empty when none is set. Every look for a library
// or a maker's file starts here, reading Settings/Devices.ini.
std::string Folder();
// Tests: how often the vendor folder was looked up (each Folder call) since the process began.
unsigned Lookups();

class TLibrary {
 public:
  // The entry of that name; nullptr when the library lacks it.
  void* Entry(const char* name) const;
  template <class Fn>
  Fn Bind(const char* name) const {
    return reinterpret_cast<Fn>(Entry(name));
  }
  // The first of the names the library lacks; empty when it has them all.
  std::string FirstMissing(const std::vector<const char*>& names) const;
  const std::string& Path() const { return path_; }

 private:
  friend const TLibrary* Load(const std::string&, std::string*);
  friend void ForgetAll();
  friend void Unload(const std::string&);
  friend void KeepMapped(const std::string&);
  void* handle_ = nullptr;
  bool keepMapped_ = false;
  std::string path_;
};

// The library for a Windows name, loaded from the vendor folder on the first call; nullptr when
// it cannot be loaded (why: a short English reason for the log).
const TLibrary* Load(const std::string& windowsName, std::string* why = nullptr);
// The library if it is loaded already (no attempt to load).
const TLibrary* Loaded(const std::string& windowsName);

// Frees one library (its family's unloader, which forgets its own table first); the next Load
// loads it afresh. Other families' tables stay bound.
void Unload(const std::string& windowsName);
// A library that a thread may still be running in (a call into it that never returned) stays
// mapped until the process ends: unloading it would pull the code from under that thread. It is
// forgotten as usual, so a later Load maps it afresh.
void KeepMapped(const std::string& windowsName);
// The file a Windows name stands for in the vendor folder, when it is a regular file there;
// empty otherwise (what the compiler copies beside a compiled program).
std::string LibraryFile(const std::string& windowsName);

// A maker's data file in the vendor folder (a controller program that a device runs, say), under
// the libraries' rule: the folder and the file owned by root or the user and writable by nobody
// else, a regular file (never through a link) of at most maxBytes. Nothing and why empty when
// no folder is set or it holds no such file; nothing and why set ("<path>: <reason>") when the
// file is there but refused or unreadable.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& fileName, std::size_t maxBytes, std::string* why);

// Tests: the Windows names Load was asked for since the last ForgetAll, in order, each once
// (what a device class really loads, to hold against what it says it needs).
std::vector<std::string> Requests();

// Tests: unloads and forgets every library, so that the next Load looks again.
void ForgetAll();
// Tests and families: a counter that moves whenever ForgetAll ran, so a family's table bound
// from an earlier library knows to bind again.
unsigned Generation();

}  // namespace vendor
