#include "hardware/vendor/VendorFamilies.h"

#include <algorithm>

#include "hardware/vendor/DLL_IOWarrior.h"
#include "hardware/wasco/DLL_wasco.h"
#include "platform/devices/VendorLibrary.h"

namespace {

struct TCompileRow {
  const char* InterfaceClass;
  std::vector<const char*> Libraries;  // Windows names
};

// The makers' port drivers and programs ("DLPORTIO.SYS", "DLPORTIO.DLL", "K8E.exe") stay out:
// the compiled program reaches ports through the program's own port access.
const std::vector<TCompileRow>& CompileRows() {
  static const std::vector<TCompileRow> rows = {
      {"TK8055", {"K8055D.dll"}},
      {"TK8061", {"K8061.dll", "MPUSBAPI.dll"}},
      {"TK8000", {"K8D.dll"}},
      {"TK8000N", {"K8D.dll"}},
      {"TWarrior", {"iowkit.dll"}},
      {"TWarrior56", {"iowkit.dll"}},
  };
  return rows;
}

struct TUnloadRow {
  const char* WindowsName;
  void (*Unload)();
};

// The order the program ends them in: "cbw32.dll", "ME4000.dll", "ME630.dll", "ME9x_32.dll",
// "iowkit.dll", "ME1400.dll", "ME8100.dll", "USB8IO.DLL", "USB32IO.DLL", "Wasco.dll"; a
// family built later puts its row in its place.
const std::vector<TUnloadRow>& UnloadRows() {
  static const std::vector<TUnloadRow> rows = {
      {"iowkit.dll", UnloadIOWarriorDLL},
      {"Wasco.dll", UnloadWascoDLL},
  };
  return rows;
}

}  // namespace

std::vector<std::string> VendorCompileFiles(const std::vector<std::string>& interfaceClasses) {
  std::vector<std::string> out;
  for (const TCompileRow& row : CompileRows()) {
    if (std::find(interfaceClasses.begin(), interfaceClasses.end(), row.InterfaceClass) == interfaceClasses.end())
      continue;
    for (const char* lib : row.Libraries) {
      const std::string f = vendor::LibraryFile(lib);
      if (!f.empty() && std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
    }
  }
  return out;
}

std::string VendorFolderPath() { return vendor::Folder(); }

const std::vector<std::string>& ProgramEndUnloadOrder() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const TUnloadRow& r : UnloadRows()) v.push_back(r.WindowsName);
    return v;
  }();
  return names;
}

void UnloadVendorLibrariesAtProgramEnd() {
  for (const TUnloadRow& r : UnloadRows()) r.Unload();
}
