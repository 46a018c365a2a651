#include "hardware/vendor/VendorBinding.h"

#include <algorithm>
#include <map>

#include "hardware/DeviceAdvice.h"
#include "hardware/Io_helpers.h"
#include "platform/DeviceNotes.h"
#include "platform/devices/VendorLibrary.h"
#include "platform/devices/VendorRefusal.h"

bool EnsureVendorLibrary(const TVendorCheck& check, const std::string& deviceName) {
  if (check.Usable()) return true;
  // The load's own note already names the file and folder (an incomplete library is named
  // with its lacking entry by ShowDriverMissing).
  if (devnotes::Collecting() && devnotes::HasNote(devnotes::CurrentDevice())) return false;
  // Loaders of their own (QB704, USB-LINE9, D2XX) leave no note: the run's list names the file
  // looked for, where, and what to do, as a binding's load does.
  if (devnotes::Collecting() && !check.Loaded && !check.Library.empty()) {
    devnotes::Add({}, VendorRefusalText(check.Library, vendor::LastRefusal(check.Library)));
    return false;
  }
  ShowDriverMissing(deviceName, check.MissingEntry);
  return false;
}

namespace {
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}
std::map<std::string, std::vector<std::string>>& Entries() {
  static std::map<std::string, std::vector<std::string>> m;
  return m;
}
}  // namespace

void RegisterVendorEntries(const char* windowsName, const std::vector<const char*>& calls) {
  std::vector<std::string>& list = Entries()[Lower(windowsName)];
  for (const char* c : calls)
    if (std::find(list.begin(), list.end(), c) == list.end()) list.emplace_back(c);
}

std::vector<std::string> RequiredVendorEntries(const std::string& windowsName) {
  const auto it = Entries().find(Lower(windowsName));
  return it == Entries().end() ? std::vector<std::string>{} : it->second;
}

TVendorBinding::TVendorBinding(const char* windowsName, std::vector<const char*> calls)
    : name_(windowsName), calls_(std::move(calls)) {
  RegisterVendorEntries(name_, calls_);
}

void TVendorBinding::ForgetTableForTests() {
  byHand_ = false;
  ClearTable();
}

bool TVendorBinding::Loaded() const {
  if (byHand_) return true;
  // ForgetAll (tests) moves the generation: a table bound before holds entries of a library
  // that is gone.
  return lib_ && generation_ == vendor::Generation() && vendor::Loaded(name_) == lib_;
}

bool TVendorBinding::Load() {
  if (Loaded()) return true;
  lib_ = nullptr;
  ClearTable();
  const vendor::TLibrary* lib = vendor::Load(name_);
  if (!lib) {
    // Said once per run in the run's list: the file looked for, where, and why not.
    devnotes::Add({}, VendorRefusalText(name_, vendor::LastRefusal(name_)));
    return false;
  }
  BindTable(*lib);
  lib_ = lib;
  generation_ = vendor::Generation();
  if (AfterLoad && !AfterLoad()) {
    Unload();
    return false;
  }
  return true;
}

void TVendorBinding::Unload() {
  if (byHand_) return;
  if (Loaded() && BeforeUnload) BeforeUnload();
  const bool had = vendor::Loaded(name_) != nullptr;
  lib_ = nullptr;
  ClearTable();
  if (had) vendor::Unload(name_);
}

TVendorCheck TVendorBinding::Check() { return Check(calls_); }

TVendorCheck TVendorBinding::Check(const std::vector<const char*>& calls) {
  TVendorCheck c;
  c.Library = name_;
  c.Loaded = Load();
  if (c.Loaded && lib_) c.MissingEntry = lib_->FirstMissing(calls);
  return c;
}
