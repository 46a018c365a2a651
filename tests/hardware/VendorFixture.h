#pragma once
// What the vendor-library device tests share: a private settings folder with a private vendor
// folder, a clock that moves whenever read (the drivers' waits), scripted message boxes, and
// the English dictionary.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HwFixture.h"
#include "SerialFixture.h"
#include "common/PrivateHome.h"
#include "core/Translator.h"
#include "hardware/FakeVendor.h"
#include "platform/ScriptedUi.h"
#include "platform/devices/VendorLibrary.h"

// A clock that moves Tick microseconds whenever read (1 ms: every driver's wait ends), and on
// by hand.
class ScopedVendorClock : public ClockSource {
 public:
  ScopedVendorClock() { SetClockSource(this); }
  ~ScopedVendorClock() override { SetClockSource(nullptr); }
  std::int64_t Counter() override { return now_ += Tick; }
  std::int64_t Frequency() override { return 1000000; }
  void AdvanceMs(std::int64_t ms) { now_ += ms * 1000; }
  std::int64_t Tick = 1000;

 private:
  std::int64_t now_ = 1000000;
};

class VendorDeviceTest : public ::testing::Test {
 protected:
  VendorDeviceTest() {
    UsePrivateHome();
    InitTranslator();
    LanguageIndex = 0;
    folder = std::make_unique<ScopedVendorFolder>();
  }
  ~VendorDeviceTest() override { folder.reset(); }
  // The fake installed as the library of that Windows name, loaded by the first device that
  // asks; Lib() reaches it once loaded.
  void Install(const std::string& fake, const std::string& windowsName) {
    folder->Install(FakeVendorFile(fake), windowsName);
    name_ = windowsName;
  }
  FakeVendorLib Lib() { return FakeVendorLib(name_); }
  // Forgets the calls so far; a library not loaded yet (the run start loads it) made none.
  void ClearCalls() {
    if (vendor::Loaded(name_)) Lib().Clear();
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const auto& b : ui.Boxes) out.push_back(b.Caption + ": " + b.Text);
    return out;
  }

  ScopedVendorClock clock;
  ui::ScopedScriptedUi ui;
  std::unique_ptr<ScopedVendorFolder> folder;

 private:
  std::string name_;
};
