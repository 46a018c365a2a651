// The THERMA configuration form offscreen: the reference box, the derived differential
// channels, its file, its own language, the upload over a pty to a simulated module and the
// stand-alone tool's failure box.
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include "app/dialogs/Dlg_ThermaConfig.h"
#include "common/PrivateHome.h"
#include "core/Translator.h"
#include "hardware/PtyPeer.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"

namespace {

// Starts each test from a private home and program language 0, then drives the real form through
// its public widgets and reads the result back with Config(). LanguageIndex is a global shared
// with the form, so TearDown resets it too, or a test that changed it would leak its language into
// the next one.
class ThermaForm : public ::testing::Test {
 protected:
  void SetUp() override {
    UsePrivateHome();
    InitTranslator();
    LanguageIndex = 0;
  }
  void TearDown() override { LanguageIndex = 0; }
};

TEST_F(ThermaForm, InternalReferenceLocksTheSpin) {
  TThermaConfigForm f;
  f.SelectChannel(7);
  f.Mode_Combo->setCurrentIndex(5);
  EXPECT_EQ(f.Config().Channels[7].Mode, 5);
  EXPECT_EQ(f.Config().Channels[7].ChannelName, "C1-ADC");
  EXPECT_FALSE(f.gbVREF->isHidden());
  f.VRefCombo->setCurrentIndex(0);
  f.VrefSpin->setValue(3300);
  EXPECT_TRUE(f.VrefSpin->isEnabled());
  // findText returns -1 when no item matches exactly, and that would clear the combo instead of
  // choosing a source.
  f.VRefCombo->setCurrentIndex(f.VRefCombo->findText("VREF = Internal 1.1V"));
  EXPECT_EQ(f.Config().Channels[7].VRefMV, 1100);
  EXPECT_EQ(f.Config().Channels[7].VRefSource, 1);
  EXPECT_FALSE(f.VrefSpin->isEnabled());
  // Shown again, a channel keeps its own voltage.
  f.VRefCombo->setCurrentIndex(2);
  f.VrefSpin->setValue(4700);
  // Leaving for channel 0 and coming back makes the form fill its controls from channel 7 again; a
  // refill that applied a preset voltage would lose the 4700.
  f.SelectChannel(0);
  f.SelectChannel(7);
  EXPECT_EQ(f.Config().Channels[7].VRefMV, 4700);
  EXPECT_EQ(f.VrefSpin->value(), 4700);
}

TEST_F(ThermaForm, DifferentialChannelFollowsItsPair) {
  TThermaConfigForm f;
  // Channel 12 is never given a mode itself: it shows 5 once channels 6 and 7 both have it, and
  // falls to 0 when the two differ.
  for (int ch : {6, 7}) {
    f.SelectChannel(ch);
    f.Mode_Combo->setCurrentIndex(5);
  }
  f.SelectChannel(12);
  EXPECT_EQ(f.Config().Channels[12].Mode, 5);
  EXPECT_FALSE(f.Mode_Combo->isEnabled());
  EXPECT_FALSE(f.gbSensor->isEnabled());
  f.SelectChannel(7);
  f.Factor_Edit->setText("2");
  f.SelectChannel(12);
  EXPECT_EQ(f.Config().Channels[12].Mode, 0);
  f.SelectChannel(7);
  // The factor goes back to 1 so that the changed unit is what has to keep channel 12 at 0.
  f.Factor_Edit->setText("1");
  f.SensUnit_Edit->setText("mV");
  f.SelectChannel(12);
  EXPECT_EQ(f.Config().Channels[12].Mode, 0);
}

TEST_F(ThermaForm, FileRoundTripAndLimitLabels) {
  TThermaConfigForm f;
  f.SelectChannel(2);
  f.Mode_Combo->setCurrentIndex(1);
  f.High_Edit->setText("30");
  EXPECT_EQ(f.HighLimitLabel->text().toStdString(), "30.00 \xC2\xB0");
  f.Name_Edit->setText("Ofen");
  f.com_Spin->setValue(9);
  f.cbMemSel->setCurrentIndex(1);
  const std::string path = files::UserDir() + "a.THERMA";
  ASSERT_TRUE(f.SaveToFile(path));
  TThermaConfigForm g;
  ASSERT_TRUE(g.LoadFromFile(path));
  EXPECT_EQ(g.com_Spin->value(), 9);
  EXPECT_EQ(g.cbMemSel->currentIndex(), 1);
  // Saving the loaded form again and comparing bytes catches any setting that loading drops or
  // alters. A setting that saving itself omits would be missing from both files, hence the
  // separate checks on g.
  const std::string again = files::UserDir() + "b.THERMA";
  ASSERT_TRUE(g.SaveToFile(again));
  EXPECT_EQ(*files::ReadAll(path), *files::ReadAll(again));
  EXPECT_EQ(g.Config().Channels[2].ChannelName, "Ofen");
  EXPECT_EQ(g.Config().Channels[2].HighLimit, 30.0);
}

TEST_F(ThermaForm, ShowingTheFormKeepsTheProgramLanguage) {
  for (int lang : {0, 1, 2}) {
    LanguageIndex = lang;
    TThermaConfigForm f;
    f.show();
    // Always picks another language than the program's: 0 becomes 1, while 1 and 2 become 0. With
    // 2, the title must turn German while LanguageIndex stays 2.
    f.cbSprache->setCurrentIndex(lang == 0 ? 1 : 0);
    f.reject();
    EXPECT_EQ(LanguageIndex, lang);
    EXPECT_EQ(f.windowTitle().toStdString(),
              lang == 0 ? "\xC2\xB5KOV /THERMA - Configuration" : "\xC2\xB5KOV /THERMA - Konfiguration");
  }
}

// The module: acknowledges every 21 bytes with a line, on a thread of its own.
class Module {
 public:
  explicit Module(TPtyPeer& p) : peer_(p), t_([this] { Run(); }) {}
  // The thread sees stop_ after at most one poll timeout of 5 ms when idle. It uses the peer until
  // join returns, so the peer must outlive this object.
  ~Module() {
    stop_ = true;
    t_.join();
  }
  std::vector<std::string> Packets() {
    std::lock_guard<std::mutex> lk(m_);
    return packets_;
  }

 private:
  void Run() {
    std::string buf;
    while (!stop_) {
      pollfd p{peer_.Master(), POLLIN, 0};
      if (poll(&p, 1, 5) <= 0) continue;
      char b[256];
      const ssize_t n = read(peer_.Master(), b, sizeof b);
      if (n <= 0) continue;
      buf.append(b, static_cast<std::size_t>(n));
      // A read may end inside a packet or span several: 50 bytes give two packets and leave 8 for
      // the next read.
      while (buf.size() >= 21) {
        {
          // Stored before the OK is written, so a sender that has seen the answer can rely on
          // Packets() holding that packet.
          std::lock_guard<std::mutex> lk(m_);
          packets_.push_back(buf.substr(0, 21));
        }
        buf.erase(0, 21);
        (void)!write(peer_.Master(), "OK\n", 3);
      }
    }
  }
  TPtyPeer& peer_;
  std::mutex m_;
  std::vector<std::string> packets_;
  std::atomic<bool> stop_{false};
  // Declared last because members are initialised in order: the thread uses the mutex, the list
  // and the flag at once.
  std::thread t_;
};

TEST_F(ThermaForm, UploadsToTheModuleInTheFormsLanguage) {
  TPtyPeer peer;
  peer.MapCom(4);
  Module module(peer);
  TThermaConfigForm f(true);
  f.com_Spin->setValue(4);
  f.cbSprache->setCurrentIndex(1);
  f.cbMemSel->setCurrentIndex(1);
  ui::ScopedScriptedUi ui;
  f.show();
  f.accept();  // the tool's OK: upload, then close
  EXPECT_TRUE(ui.Boxes.empty());
  const auto packets = module.Packets();
  ASSERT_EQ(packets.size(), 26u);
  EXPECT_EQ(packets[1][0], 'A');
  EXPECT_EQ(packets[1][17], 1);
  EXPECT_EQ(packets.back()[0], '_');
  EXPECT_EQ(LanguageIndex, 0);
  EXPECT_TRUE(files::ReadAll(RecentThermaConfigPath()).has_value());
}

TEST_F(ThermaForm, FailedUploadBoxInTheToolStaysOpen) {
  struct Case {
    int lang;
    const char *caption, *text;
  };
  // The box texts are single-byte, unlike the UTF-8 titles above. The literal is split after \xDC
  // because the following b would be read as another hex digit.
  const Case cases[] = {{0, "Upload", "\xDC" "bertragung zum Ger\xE4t fehlgeschlagen!"},
                        {1, "Upload!", "Upload to device failed"}};
  // A file left by an earlier successful upload would make the last check fail.
  std::remove(RecentThermaConfigPath().c_str());
  for (const auto& c : cases) {
    TThermaConfigForm f(true);
    f.com_Spin->setValue(0);  // no port: the upload fails at once
    f.cbSprache->setCurrentIndex(c.lang);
    ui::ScopedScriptedUi ui;
    f.show();
    f.accept();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Caption, c.caption);
    EXPECT_EQ(ui.Boxes[0].Text, c.text);
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(files::ReadAll(RecentThermaConfigPath()).has_value());
  }
}

}  // namespace
