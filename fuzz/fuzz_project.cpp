// Project files, macro files and "comp.mod", opened as the main window opens them: the first
// byte picks the command (project, macro import onto the board, compiled program's "comp.mod"),
// the rest is the file. What was read is written again, as a save would.
#include <cstddef>
#include <cstdint>

#include "core/Project.h"
#include "core/Schaltung.h"
#include "fuzz/common/FuzzCommon.h"
#include "panel/PanelDocument.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int command = data[0] % 3;
  const std::string path = fuzz::WriteFile(command == 1 ? "input.mak" : "input.prj", data + 1, size - 1);
  TPanelDocument panel;
  TProject project(&panel);
  project.SettingsIniPath = fuzz::Dir() + "EXPKEL.INI";
  bool ok = false;
  switch (command) {
    case 0: ok = project.OpenProject(path); break;
    case 1: ok = project.ImportMakro(path, data[0] & 0x80, project.MainPlatine()) != nullptr; break;
    default: ok = project.LoadCompMod(path); break;
  }
  if (ok) (void)project.WriteProjectStream(false);
  return 0;
}
