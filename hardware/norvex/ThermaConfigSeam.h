#pragma once
// The THERMA configuration form as the device model sees it: made once by the program
// (app/dialogs/Dlg_ThermaConfig), absent in tests and tools that install none.
#include <cstdint>

#include "hardware/norvex/ThermaConfig.h"

class TThermaConfigEditor {
 public:
  virtual ~TThermaConfigEditor() = default;
  // Shows the form modally on a copy of cfg with COM number com; OK (1) copies the form's
  // channels into cfg and its COM number into com, anything else leaves both.
  virtual int Edit(TThermaConfig& cfg, std::int32_t& com) = 0;
};

void SetThermaConfigEditor(TThermaConfigEditor* editor);
TThermaConfigEditor* ThermaConfigEditor();
