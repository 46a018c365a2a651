#pragma once
// Device settings dialogs are fresh options dialogs of their own (NewOptionsDialog). For the
// lifetime of this object every such dialog forwards to the scripted dialog given, so a test
// (or the help page generator) sees and answers them like the shared one.
#include <memory>

#include "core/Props.h"

class ScopedDeviceDialogs {
 public:
  explicit ScopedDeviceDialogs(TOptionsDialog& target);
  ~ScopedDeviceDialogs();
  ScopedDeviceDialogs(const ScopedDeviceDialogs&) = delete;
  ScopedDeviceDialogs& operator=(const ScopedDeviceDialogs&) = delete;
};
