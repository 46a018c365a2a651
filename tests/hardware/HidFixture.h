#pragma once
// What the HID device tests share: the fake back end on a fake clock, a queue whose sleeps move
// that clock, the German dictionary, and the settings dialog answered by a script.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HwFixture.h"
#include "SerialFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/FakeHid.h"
#include "hardware/Pin_edit.h"
#include "hardware/hid/IO_HID.h"

class HidTest : public SerialTest {
 public:
  HidTest() : platform(clock) {
    clock.AdvanceMs(10000);
    hid.Clock = &clock;
  }
  // getKonfigData, the script's answers, setKonfigData: the dialog accepted.
  void Dialog(TIOInterface& itf, const std::function<void(ScriptedOptionsDialog&)>& answer = {}) {
    ScriptedOptionsDialog dlg;
    itf.KonfigDlg = &dlg;
    itf.getKonfigData();
    if (answer) answer(dlg);
    for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
    itf.setKonfigData();
    itf.KonfigDlg = nullptr;
    PinEditor().Clear();
  }
  // The display names of a device row after the dialog opened.
  std::vector<std::string> Listed(TIOInterface& itf, const std::string& row) {
    std::vector<std::string> items;
    Dialog(itf, [&](ScriptedOptionsDialog& d) { items = d.RowNamed(row).Items(); });
    return items;
  }
  // One report of a meter cable: report id, count byte, up to seven data bytes.
  static std::vector<std::string> CableReports(const std::string& bytes, std::uint8_t countHigh = 0xF0) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < bytes.size(); i += 7) {
      const std::string part = bytes.substr(i, 7);
      std::string r(9, '\0');
      r[1] = static_cast<char>(countHigh | part.size());
      r.replace(2, part.size(), part);
      out.push_back(r);
    }
    return out;
  }

  ScopedFakeClock clock;
  FakeRunPlatform platform;
  FastModeScope slow{false};  // a device's wait sleeps on the queue, which moves the fake clock
  FakeHidBackend hid;
};
