/*
 * Saves and restores the settings of hardware components through an INI file, including components
 * on boards nested in macros. Saving and loading share one walk over the boards and differ only in
 * the call made for each component, so both arrive at the same section names. The two path-based
 * functions open the file, start the counter and catch INI errors.
 */
#include "core/HardwareSettings.h"

#include "core/BT_Makro.h"
#include "core/Iobt.h"
#include "core/RunSeams.h"
#include "core/Schaltung.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace {

// Handles a board's own components before descending into its macros. The counter is one variable
// for the whole recursion: starting at 1 with two macros, the first holding a macro itself, the
// inner boards get 2, 3 and 4.
template <class F>
void ForEachHardware(TPlatine& board, int& counter, F&& f) {
  const int n = counter;
  for (const auto& o : board.Objects())
    if (auto* hw = dynamic_cast<THardwareComponent*>(o.get()))
      if (auto* io = dynamic_cast<TIOBauteil*>(o.get()))
        f(*hw, std::to_string(n) + "." + io->ShownName());
  for (const auto& o : board.Objects())
    if (auto* m = dynamic_cast<TMakro*>(o.get())) {
      // Raised even when the macro has no inner board, so such a macro still uses up a number.
      ++counter;
      if (TPlatine* inner = m->InnerBoard()) ForEachHardware(*inner, counter, f);
    }
}

}  // namespace

void SaveHardwareSettings(TPlatine& board, TCustomIniFile& ini, int& counter) {
  ForEachHardware(board, counter, [&](THardwareComponent& hw, const std::string& section) {
    hw.SaveSettings(ini, section);
  });
}

void LoadHardwareSettings(TPlatine& board, TCustomIniFile& ini, int& counter) {
  ForEachHardware(board, counter, [&](THardwareComponent& hw, const std::string& section) {
    hw.LoadSettings(ini, section);
  });
}

bool WriteHardwareIni(TPlatine& board, const std::string& path) {
  // Starting without the old file keeps sections of components that are gone out of the new one.
  files::RemoveFile(path);
  try {
    TMemIniFile ini(path);
    int counter = 1;
    SaveHardwareSettings(board, ini, counter);
    ini.UpdateFile();
    // An empty circuit still leaves the file, so the compiled folder always has it.
    if (!files::FileExists(path)) return files::WriteAllAtomic(path, std::string());
    return true;
  } catch (const EIniFileException&) {
    return false;
  }
}

void ReadHardwareIni(TPlatine& board, const std::string& path) {
  if (!files::FileExists(path)) return;
  try {
    TMemIniFile ini(path);
    int counter = 1;
    LoadHardwareSettings(board, ini, counter);
  } catch (const EIniFileException&) {
  }
}
