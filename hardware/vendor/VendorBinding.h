#pragma once
// The binding of one maker's library as its device family sees it, over the vendor library
// service (platform/devices/VendorLibrary.h). A family keeps one TVendorBinding with the
// entry names it binds and a table of typed entries filled from it:
//
//   struct TK8055Api { K8055IntFn OpenDevice = nullptr; ... };
//   TVendorFamily<TK8055Api> gK8055{"K8055D.dll", {"OpenDevice", ...}, [](const vendor::TLibrary& l, TK8055Api& a) {
//     a.OpenDevice = l.Bind<K8055IntFn>("OpenDevice"); ... }};
//   bool LoadK8055DLL() { return gK8055.Load(); }         // the family's loader
//
// Loaded flag: Load() is true once the library is loaded and bound; it loads lazily (the first
// device that needs it) and tries a failed load again at the next call. Unload() frees it (a
// family's unloader: K8061 at every stop, IO-Warrior at program end). The table is all empty
// while the library is not loaded, so a device tests Loaded() before calling. Check() names the
// first entry a device calls that the library lacks: such a library counts as missing, and
// EnsureVendorLibrary shows the missing-driver message naming it. Nothing calls through an
// empty entry. GUI thread only.
#include <functional>
#include <string>
#include <vector>

namespace vendor {
class TLibrary;
}

// A vendor library binding as a device class sees it: loaded (or not) and lacking an entry
// the device calls (or not).
struct TVendorCheck {
  bool Loaded = false;
  std::string MissingEntry;  // the first entry the device calls that the library lacks
  std::string Library;       // the maker's (Windows) file name checked
  bool Usable() const { return Loaded && MissingEntry.empty(); }
};

// The missing-driver warning of a vendor device: ShowDriverMissing, naming the lacking entry
// when the library is there but incomplete. False when the device cannot use the library.
bool EnsureVendorLibrary(const TVendorCheck& check, const std::string& deviceName);

// The entries the program calls in a maker's library, by its Windows name (any case), gathered
// from every binding made so far: the supported-hardware check names a function a library lacks
// before any device of it ran. A file whose bindings are made on first use makes them at program
// start with KEL_VENDOR_ENTRIES, so that the list is whole from the start.
std::vector<std::string> RequiredVendorEntries(const std::string& windowsName);
void RegisterVendorEntries(const char* windowsName, const std::vector<const char*>& calls);
#define KEL_VENDOR_ENTRIES(...)                                          \
  namespace {                                                            \
  [[maybe_unused]] const bool kelVendorEntries = [] {                    \
    __VA_ARGS__;                                                         \
    return true;                                                         \
  }();                                                                   \
  }

class TVendorBinding {
 public:
  // windowsName: the maker's file name; calls: the entries the family's devices call (a
  // library lacking one of them is not usable).
  TVendorBinding(const char* windowsName, std::vector<const char*> calls);
  virtual ~TVendorBinding() = default;
  TVendorBinding(const TVendorBinding&) = delete;
  TVendorBinding& operator=(const TVendorBinding&) = delete;

  // The loader: true when the library is loaded (and its entries bound) after the call.
  bool Load();
  // The loaded flag (no attempt to load).
  bool Loaded() const;
  // The unloader: frees the library when it is loaded and clears the flag.
  void Unload();
  // Load, then whether every entry the family calls is there.
  TVendorCheck Check();
  // The same for a device that calls only these entries.
  TVendorCheck Check(const std::vector<const char*>& calls);
  const char* WindowsName() const { return name_; }
  // Fuzzing and tests: the table filled by hand counts as the loaded library until
  // ForgetTableForTests (no library file is involved).
  void ForgetTableForTests();
  // Runs after the library is bound; false refuses the load (the library is freed again).
  std::function<bool()> AfterLoad;
  // Runs before the library is freed by Unload (IO-Warrior closes its kept device handle).
  std::function<void()> BeforeUnload;

 protected:
  virtual void BindTable(const vendor::TLibrary& lib) = 0;
  virtual void ClearTable() = 0;
  bool byHand_ = false;

 private:
  const char* name_;
  std::vector<const char*> calls_;
  const vendor::TLibrary* lib_ = nullptr;
  unsigned generation_ = ~0u;
};

// A binding with its table of typed entries.
template <class Api>
class TVendorFamily : public TVendorBinding {
 public:
  using Binder = void (*)(const vendor::TLibrary&, Api&);
  TVendorFamily(const char* windowsName, std::vector<const char*> calls, Binder bind)
      : TVendorBinding(windowsName, std::move(calls)), bind_(bind) {}
  // The entries; all empty while the library is not loaded.
  const Api& Table() const {
    static const Api none{};
    return Loaded() ? api_ : none;
  }
  void SetTableForTests(const Api& api) {
    api_ = api;
    byHand_ = true;
  }

 protected:
  void BindTable(const vendor::TLibrary& lib) override {
    api_ = Api{};
    bind_(lib, api_);
  }
  void ClearTable() override { api_ = Api{}; }

 private:
  Binder bind_;
  Api api_{};
};
