#pragma once
// What the control-board tests share: a private settings folder with a private vendor folder,
// the fake control plug-in (tests/vendorlib/FakeControls.cpp) installed under the makers'
// file names, a clock moved by hand (or on every read, for the drivers' waits), scripted
// message boxes and the English dictionary.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SerialFixture.h"
#include "common/PrivateHome.h"
#include "core/Translator.h"
#include "hardware/FakeVendor.h"
#include "hardware/controls/Libadx.h"
#include "platform/Clock.h"
#include "platform/ScriptedUi.h"

// Microseconds; Tick is added on every read (0: only AdvanceMs moves it).
class ControlClock : public ClockSource {
 public:
  ControlClock() { SetClockSource(this); }
  ~ControlClock() override { SetClockSource(nullptr); }
  std::int64_t Counter() override { return now_ += Tick; }
  std::int64_t Frequency() override { return 1000000; }
  void AdvanceMs(std::int64_t ms) { now_ += ms * 1000; }
  void SetMs(std::int64_t ms) { now_ = ms * 1000; }
  std::int64_t Tick = 0;

 private:
  std::int64_t now_ = 1000000;
};

class ControlsTest : public ::testing::Test {
 protected:
  ControlsTest() {
    UsePrivateHome();
    InitTranslator();
    LanguageIndex = 0;
    folder = std::make_unique<ScopedVendorFolder>();
    LibadxManager().Clear();
  }
  ~ControlsTest() override {
    LibadxManager().Clear();
    folder.reset();
    LanguageIndex = 0;
  }
  // The fake plug-in as the maker's control file ("meMADDA.ocx", "meMADfo.ocx", "LIBADX.ocx").
  void Install(const std::string& plugin, const std::string& fake = "fake_controls") {
    folder->Install(FakeVendorFile(fake), plugin);
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const auto& b : ui.Boxes) out.push_back(b.Caption + ": " + b.Text);
    return out;
  }

  ControlClock clock;
  ui::ScopedScriptedUi ui;
  std::unique_ptr<ScopedVendorFolder> folder;
};

using Calls = std::vector<std::string>;
