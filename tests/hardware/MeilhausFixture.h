#pragma once
// What the Meilhaus card tests share: the fake library installed under every Meilhaus name, the
// scripted shared dialog of the pin editor, and helpers to read the fake's transfer lines.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "VendorFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/Pin_edit.h"

class MeilhausTest : public VendorDeviceTest {
 protected:
  MeilhausTest() {
    for (const char* n : {"meIDSmain.dll", "ME4000.dll", "ME1000.dll", "ME1400.dll", "ME8100.dll", "ME9x_32.dll", "ME630.dll"})
      folder->Install(FakeVendorFile("fake_meilhaus"), n);
  }
  ~MeilhausTest() override { PinEditor().Clear(); }
  static FakeVendorLib Fake(const std::string& windowsName) { return FakeVendorLib(windowsName); }
  // Every row of the dialog writes its variable, as OK does.
  static void Ok(ScriptedOptionsDialog& dlg) {
    for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
  }
  ScopedScriptedOptionsDialog shared;  // the pin editor's own dialogs
};

using Calls = std::vector<std::string>;

// The entry counts of the logged meIOSingle calls.
inline std::vector<int> EntryCounts(const Calls& calls) {
  std::vector<int> out;
  for (const auto& c : calls) {
    std::istringstream in(c.substr(std::string("meIOSingle ").size()));
    int n = 0;
    in >> n;
    out.push_back(n);
  }
  return out;
}
