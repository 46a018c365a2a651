#pragma once
// The two dialogs of the digital components that are forms of their own rather than rows of the
// shared options dialog: the memory editor of ROM and RAM and the step-program dialog of the I2C
// master. The components fill a plain setup, the application shows its Qt form for it and
// writes the user's choices back on OK. Tests install scripted forms; with none installed a
// dialog answers Cancel and changes nothing, so headless runs never block.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What the memory editor shows and, after OK, gives back.
struct THexEditorSetup {
  std::string Caption;             // the component's label
  int HelpContext = 0;
  int SizeIndex = 2;               // the size list: 0 = 256 bytes ... 8 = 64 KB
  int DisplayMode = 0;             // 0 hexadecimal, 1 binary, 2 decimal
  bool AutoLoad = false;           // load the file at every run start
  std::string FileName;
  bool RuntimeEdit = false;
  bool DesignTime = true;          // offers the run-time check box and the size list
  std::vector<std::uint8_t> Contents = std::vector<std::uint8_t>(65536, 0);  // the working copy
};

// What the step-program dialog of the I2C master shows and gives back.
struct TI2CProgramSetup {
  std::vector<std::int32_t> Steps;
  bool InternalClock = true;
  std::int32_t Loops = 1;
};

// Each returns the form's modal result (1 = OK); the form writes the setup only on OK.
using HexEditorForm = std::function<int(THexEditorSetup&)>;
using I2CProgramForm = std::function<int(TI2CProgramSetup&)>;

void SetHexEditorForm(HexEditorForm form);
void SetI2CProgramForm(I2CProgramForm form);
int ShowHexEditor(THexEditorSetup& setup);
int ShowI2CProgramDialog(TI2CProgramSetup& setup);
