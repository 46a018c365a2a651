#pragma once
// The fake vendor library kit. A fake is a small shared library built by tests/CMakeLists.txt
// (kel_fake_vendor_lib) from tests/vendorlib/: it exports a maker's entry names, logs every
// call with its arguments and answers as its script says (tests/vendorlib/FakeKit.h).
//
//   ScopedVendorFolder folder;                          // private folder, named in Devices.ini
//   folder.Install(FakeVendorFile("fake_qb704"), "QB704DLL.dll");  // under the Linux name
//   ... the device loads it through the vendor library service ...
//   FakeVendorLib lib("QB704DLL.dll");                  // the loaded fake's log and script
//   lib.Set("result", "0"); lib.Calls(); lib.Clear();
//
// The folder needs the test's private settings folder (UsePrivateHome) first; it forgets every
// loaded vendor library when made and when gone, so each test loads afresh.
#include <string>
#include <vector>

// The built fake's file (KEL_FAKE_VENDOR_DIR, set for the test program, + name + ".so").
#ifdef KEL_FAKE_VENDOR_DIR
inline std::string FakeVendorFile(const std::string& name) { return KEL_FAKE_VENDOR_DIR + name + ".so"; }
#endif

class ScopedVendorFolder {
 public:
  ScopedVendorFolder();
  ~ScopedVendorFolder();
  ScopedVendorFolder(const ScopedVendorFolder&) = delete;
  ScopedVendorFolder& operator=(const ScopedVendorFolder&) = delete;
  // Copies a fake's file (FakeVendorFile) into the folder as the Linux file of `windowsName`.
  void Install(const std::string& fakeFile, const std::string& windowsName);
  // A file of that name the loader refuses (not a library).
  void InstallBroken(const std::string& windowsName);
  // Names another folder in Devices.ini (a test of the folder policy).
  static void NameFolder(const std::string& folder);
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The control entries of a loaded fake.
class FakeVendorLib {
 public:
  // The library as the service loaded it (it must be loaded).
  explicit FakeVendorLib(const std::string& windowsName);
  void Set(const std::string& key, const std::string& value);
  // Log lines since the last Clear; those starting with prefix when one is given.
  std::vector<std::string> Calls(const std::string& prefix = "") const;
  // Clear: the log starts afresh; Reset: the script too.
  void Clear();
  void Reset();

 private:
  const char* (*log_)() = nullptr;
  void (*set_)(const char*, const char*) = nullptr;
  void (*reset_)() = nullptr;
  void (*clear_)() = nullptr;
};
