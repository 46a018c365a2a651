// The panel's window section and its window keys: the first byte picks the window section of a
// project file of version 1..44 (its low six bits, read as an open reads it, into the panel
// document the main window shows) or the "Kelvanto" window keys of a settings file, read with
// and without the placement; the rest is the section or the file. What was read is written
// again and read back, as a save and the next open do.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Stream.h"
#include "fuzz/common/FuzzCommon.h"
#include "panel/FP_Settings.h"
#include "panel/PanelDocument.h"
#include "platform/IniFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  TPanelDocument panel;
  try {
    if (data[0] & 0x80) {
      TMemIniFile ini(fuzz::WriteFile("window.set", data + 1, size - 1));
      TPanelOptions o;
      o.ReadWindowSettings(ini, data[0] & 0x40);
      panel.Options = o;
    } else {
      const int version = 1 + (data[0] & 0x3F) % 44;
      TReader r(data + 1, size - 1, version);
      panel.ReadWindowSection(r, version);
    }
  } catch (const std::exception&) {
    return 0;
  }
  ByteBuffer again;
  TWriter w(again);
  panel.WriteWindowSection(w);
  TReader back(again);
  panel.ReadWindowSection(back, 44);
  return 0;
}
