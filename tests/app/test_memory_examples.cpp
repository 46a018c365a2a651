// The example projects of the memories and the I2C master, and a RAM edited in its editor and
// read by a counter-driven address bus onto LEDs.
//
// The examples are written by the build's example writer. With KEL_SHOTS_OUT=<folder> the RAM
// test leaves pictures of the editor and the lit panel there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/HangBound.h"
#include "app/dialogs/DLG_RAM_ROM.h"
#include "components/digital/Clocks.h"
#include "components/digital/Counters.h"
#include "components/digital/I2CMaster.h"
#include "components/digital/Memories.h"
#include "core/Props.h"
#include "core/Translator.h"
#include "panel/FP_Designer.h"
#include "panel/FP_Element.h"
#include "panel/displays/FP_PanelLED.h"
#include "common/ExampleProject.h"

using namespace example;

namespace {

// Eight LEDs in a row on the panel, LED k showing bit k of the byte on a memory's outputs
// ("D7" is output 0).
void LedRow(ProjectRig& rig, TPlatine& b, TIOBauteil& mem, int x, int y, int panelY) {
  for (int k = 0; k < 8; ++k) {
    TIOBauteil& led = rig.Drop(b, "TBTLed", x + 600, y + 90 * k);
    rig.Connect(b, mem.Output(7 - k), led.Input(0), x + 200 + 20 * k);
    if (auto* e = led.FPElement) e->move(20 + 40 * (7 - k), panelY);
  }
}

// A clock, an 8-bit counter on the memory's address inputs, the memory, eight LEDs.
TIOBauteil& MemoryChain(ProjectRig& rig, TPlatine& b, const std::string& cls, int y, int panelY) {
  TIOBauteil& clock = rig.Drop(b, "TBTHiTakt", 200, y);
  static_cast<TBTHiTakt&>(clock).Frequency = 10;
  TIOBauteil& counter = rig.Drop(b, "TBTCNT8", 600, y);
  rig.Connect(b, clock.Output(0), counter.Input(0), 450);
  TIOBauteil& mem = rig.Drop(b, cls, 1300, y + 600);
  static_cast<TBTMemory&>(mem).SetAddressBits(8);
  // Q0 .. Q7 are outputs 8 .. 1.
  for (int i = 0; i < 8; ++i) rig.Connect(b, counter.Output(8 - i), mem.Input(i), 1000 + 20 * i);
  LedRow(rig, b, mem, 1500, y - 300, panelY);
  return mem;
}

std::uint8_t RomPattern(int i) { return static_cast<std::uint8_t>(i % 16 < 8 ? 1 << (i % 8) : 0x80 >> (i % 8)); }
std::uint8_t RamPattern(int i) { return static_cast<std::uint8_t>(i ^ (i >> 1)); }

template <class D>
void WhenShown(std::function<void(D&)> f) {
  QTimer::singleShot(0, [f] {
    auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    f(*d);
  });
}

void Shot(QWidget& w, const char* name) {
  const char* out = std::getenv("KEL_SHOTS_OUT");
  if (!out) return;
  w.grab().save(QString::fromUtf8(out) + "/" + name);
}

}  // namespace

TEST(MemoryExamples, ShippedMemoryExampleOpensAndRuns) {
  ProjectRig rig;
  // A copy, so that the run's files stay out of the source tree.
  const auto bytes = ReadShippedExample("Speicher_Lauflicht.prj");
  ASSERT_TRUE(bytes) << "Speicher_Lauflicht.prj";
  ASSERT_TRUE(OpenCopy(rig, "Speicher_Lauflicht.prj", *bytes));
  EXPECT_TRUE(rig.ui.Boxes.empty());
  TPlatine& b = rig.project.MainPlatine();
  auto* ram = Find<TBTRAM>(b, "RAM1");
  auto* rom = Find<TBTROM>(b, "ROM1");
  auto* counter = Find<TBTCNT8>(b, "Z8BIN1");
  ASSERT_TRUE(ram && rom && counter);
  EXPECT_EQ(ram->Contents[5], RamPattern(5));
  EXPECT_EQ(rom->Contents[12], RomPattern(12));

  ExampleRun run(rig);
  ASSERT_TRUE(Running);
  for (int i = 0; i < 40; ++i) {
    run.Steps(10);
    const int count = counter->Count & 255;
    EXPECT_EQ(LedByte(b, 1), RamPattern(count)) << count;
    EXPECT_EQ(LedByte(b, 9), RomPattern(count)) << count;
  }
  EXPECT_GE(counter->Count, 30);
}

TEST(MemoryExamples, ShippedI2CExampleOpensAndRuns) {
  ProjectRig rig;
  const auto bytes = ReadShippedExample("I2C_Master.prj");
  ASSERT_TRUE(bytes) << "I2C_Master.prj";
  ASSERT_TRUE(OpenCopy(rig, "I2C_Master.prj", *bytes));
  TPlatine& b = rig.project.MainPlatine();
  auto* m = Find<TBT_I2C_Master>(b, "I2CM1");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Program.size(), 6u);

  ExampleRun run(rig);
  int busySteps = 0, transfers = 0;
  bool wasBusy = false;
  for (int i = 0; i < 600; ++i) {
    run.Steps(1);
    const bool busy = m->Output(1).Val >= 2.5L;
    busySteps += busy;
    if (wasBusy && !busy) ++transfers;
    wasBusy = busy;
    EXPECT_LT(m->Output(0).Val, 2.5L);  // the slave answers: no ERR
  }
  // 6 s of 10 ms steps, a start request every second, a phase every 50 ms: the run's two
  // phases that release the lines, then the transfer of 63 phases (the data byte "K" on "$WR")
  // from 1 s, busy for 3.15 s, the requests meanwhile lost, the next from 5 s still running.
  EXPECT_EQ(transfers, 2);
  EXPECT_GE(busySteps, 400);
  EXPECT_LE(busySteps, 450);
  EXPECT_TRUE(wasBusy);
  EXPECT_FALSE(TBT_I2C_Master::BusBusy() && m->Phases.empty());
}

// A RAM whose bytes the user types into the memory editor, read by a counter on its address
// inputs: the LEDs show the typed bytes one after the other.
TEST(MemoryExamples, RamEditedInTheEditorShowsItsBytesOnLeds) {
  InitTranslator();
  ProjectRig rig;
  // No run-time values of an earlier run: the count starts at 0.
  std::filesystem::remove_all(rig.dir);
  files::MakeDirs(rig.dir);
  TPlatine& b = rig.project.MainPlatine();
  auto& ram = static_cast<TBTRAM&>(MemoryChain(rig, b, "TBTRAM", 400, 20));
  auto* counter = Find<TBTCNT8>(b, "Z8BIN1");
  ASSERT_NE(counter, nullptr);
  const std::vector<std::uint8_t> typed = {0x81, 0x42, 0x24, 0x18, 0xFF, 0x00, 0xAA, 0x55};

  InstallHexEditor();
  WhenShown<THexEditor>([&](THexEditor& e) {
    e.cb_Groesse->setCurrentIndex(0);
    e.show();
    e.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e, kHangBoundMs));
    e.SelectCell(1, 1);
    e.HexGrid->setFocus();
    for (std::uint8_t v : typed) {
      char text[3];
      std::snprintf(text, sizeof text, "%02X", v);
      // The first key opens the cell; after the tab key the next cell is open already, its
      // text selected.
      QWidget* ed = QApplication::focusWidget();
      if (ed == e.HexGrid) {
        QTest::keyClick(e.HexGrid, text[0]);
        ed = QApplication::focusWidget();
        ASSERT_NE(ed, nullptr);
        QTest::keyClick(ed, text[1]);
      } else {
        ASSERT_NE(ed, nullptr);
        QTest::keyClicks(ed, text);
      }
      QTest::keyClick(ed, Qt::Key_Tab);
      QApplication::processEvents();
    }
    Shot(e, "hexeditor.png");
    e.Button1->click();
  });
  ASSERT_EQ(ram.Eigenschaften(), mrOK);
  SetHexEditorForm(nullptr);
  for (std::size_t i = 0; i < typed.size(); ++i) ASSERT_EQ(ram.Contents[i], typed[i]) << i;
  // Saved, so that the run keeps its values beside the project.
  ASSERT_TRUE(rig.project.SaveProject(rig.dir + "Lauflicht.prj"));

  ExampleRun run(rig);
  run.Steps(1);
  std::vector<int> seen;
  for (int i = 0; i < 100 && seen.size() < typed.size(); ++i) {
    run.Steps(1);
    const int count = counter->Count;
    if (count < static_cast<int>(typed.size()) && static_cast<int>(seen.size()) == count) {
      seen.push_back(LedByte(b, 1));
      if (count == 6) {
        rig.panel.MainDesign()->resize(360, 80);
        Shot(*rig.panel.MainDesign(), "ram_leds.png");
      }
    }
  }
  EXPECT_EQ(seen, std::vector<int>(typed.begin(), typed.end()));
}

// A ROM's contents go through a project file and back unchanged, at every size; the file
// written again is the same file.
TEST(MemoryExamples, RomContentsRoundTripInTheProjectAtEverySize) {
  ProjectRig rig;
  for (int k = 8; k <= 16; ++k) {
    const std::string first = rig.dir + "rom" + std::to_string(k) + ".prj", second = rig.dir + "again.prj";
    {
      rig.project.NewProject();
      auto& rom = static_cast<TBTMemory&>(rig.Drop(rig.project.MainPlatine(), "TBTROM", 300, 300));
      rom.SetAddressBits(k);
      for (int i = 0; i < rom.Size(); ++i) rom.Contents[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i * 131 + k) >> 2);
      ASSERT_TRUE(rig.project.SaveProject(first));
    }
    rig.project.NewProject();
    ASSERT_TRUE(rig.project.OpenProject(first)) << k;
    auto* rom = Find<TBTROM>(rig.project.MainPlatine(), "ROM1");
    ASSERT_NE(rom, nullptr);
    ASSERT_EQ(rom->AddressBits(), k);
    for (int i = 0; i < rom->Size(); ++i)
      ASSERT_EQ(rom->Contents[static_cast<std::size_t>(i)], static_cast<std::uint8_t>((i * 131 + k) >> 2)) << k << " " << i;
    ASSERT_TRUE(rig.project.SaveProject(second));
    EXPECT_EQ(rig.Read("rom" + std::to_string(k) + ".prj"), rig.Read("again.prj")) << k;
  }
  EXPECT_TRUE(rig.ui.Boxes.empty());
}
