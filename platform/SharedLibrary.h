#pragma once
// Loading a shared library the way the program trusts it: the file is opened once by its
// absolute path (a regular file only), checked through that descriptor and loaded through it
// (/proc/self/fd), so what was checked is what runs. Entries are found by name; symbols stay
// local to the library (RTLD_LOCAL). Used by the user library component and the vendor
// library service (platform/devices/VendorLibrary).
#include <string>

namespace shlib {

// A file held open for checking and loading.
class TOpenFile {
 public:
  TOpenFile() = default;
  ~TOpenFile();
  TOpenFile(const TOpenFile&) = delete;
  TOpenFile& operator=(const TOpenFile&) = delete;
  // Opens an absolute path read-only; false unless it is a regular file.
  bool Open(const std::string& absolutePath);
  int Fd() const { return fd_; }

 private:
  int fd_ = -1;
};

// True when the library's own search path (RPATH, RUNPATH, $ORIGIN resolved against its
// folder) names a folder the process may write, when it needs a library by a path (a "/" in
// DT_NEEDED), or when the file is no 64-bit ELF file we can read: such a library would load
// whatever is put there later.
bool SearchesWritableFolders(int fd, const std::string& path);

// Loads the file held open (RTLD_NOW | RTLD_LOCAL); nullptr when the loader refuses it.
void* Load(const TOpenFile& f);
// The same for a descriptor the caller holds open.
void* LoadFd(int fd);
// Unloads a handle of Load (nullptr: nothing).
void Unload(void* handle);
// The entry of that name, or of that name with a leading "_"; nullptr when the library has
// neither.
void* Entry(void* handle, const char* name);
// The loader's last message (empty when none).
std::string LastError();

}  // namespace shlib
