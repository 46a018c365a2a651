// The memory editor and the I2C step-program dialog as a user drives them: cells typed and
// refused, views switched, size, fill, load and save; steps added, moved and deleted. The
// components open them through the forms the application installs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "common/WaitFor.h"
#include "app/dialogs/DLG_RAM_ROM.h"
#include "app/dialogs/Dlg_I2C_Programm.h"
#include "components/digital/I2CMaster.h"
#include "components/digital/MemText.h"
#include "components/digital/Memories.h"
#include "core/Props.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"
#include "platform/UiServices.h"

namespace {

struct Lang {
  explicit Lang(int l) {
    InitTranslator();
    LanguageIndex = static_cast<std::uint8_t>(l);
  }
  ~Lang() { LanguageIndex = 0; }
};

struct TempDir {
  TempDir() {
    std::string t = files::TempDir() + "hexXXXXXX";
    path = mkdtemp(t.data());
    path += "/";
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

template <class T>
std::unique_ptr<T> Make(const char* cls) {
  return std::unique_ptr<T>(dynamic_cast<T*>(CreateBauteil(cls).release()));
}

// Runs f on the modal dialog of type D as soon as it is shown.
template <class D>
void WhenShown(std::function<void(D&)> f) {
  QTimer::singleShot(0, [f] {
    auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    f(*d);
  });
}

// Types into the grid's current cell as a user does: the first key opens the cell's editor,
// the rest goes into it; the tab key leaves the cell.
void Type(QTableView* grid, const char* text) {
  grid->setFocus();
  QTest::keyClick(grid, text[0]);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  if (text[1]) QTest::keyClicks(editor, text + 1);
  QTest::keyClick(editor, Qt::Key_Tab);
  QApplication::processEvents();
}

}  // namespace

TEST(HexEditor, TypedCellsAreCheckedWhenTheCellIsLeft) {
  Lang de(0);
  ui::ScopedScriptedUi ui;
  THexEditor e;
  e.show();
  e.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&e, kHangBoundMs));
  (void)QTest::qWaitForWindowActive(&e);
  EXPECT_EQ(e.CellText(1, 1), "00");
  EXPECT_EQ(e.HexGrid->model()->rowCount(), 128);  // 1 KB, eight bytes a row
  EXPECT_EQ(e.HexGrid->model()->headerData(1, Qt::Vertical).toString(), "$0008");
  EXPECT_FALSE(e.L_Bin->isVisible());

  // Typed into a cell and left with the tab key: stored.
  e.SelectCell(2, 1);
  Type(e.HexGrid, "a");
  EXPECT_EQ(e.Contents[1], 0x0A);
  EXPECT_EQ(e.CellText(2, 1), "0A");
  EXPECT_EQ(e.CurrentColumn(), 3);
  EXPECT_TRUE(ui.Boxes.empty());

  // An invalid entry is refused with its message and the cell keeps the focus.
  Type(e.HexGrid, "XY");
  ASSERT_EQ(ui.Boxes.size(), 1u);
  EXPECT_EQ(ui.Boxes[0].Caption, "Fehleingabe");
  EXPECT_EQ(ui.Boxes[0].Text, "Kein g\xFCltiger HEX-Wert");
  EXPECT_EQ(ui.Boxes[0].IconKind, ui::Icon::Warning);
  EXPECT_EQ(e.CurrentColumn(), 3);
  EXPECT_EQ(e.CurrentRow(), 1);
  EXPECT_EQ(e.Contents[2], 0);
  // Leaving by mouse is refused alike; the editor stays open with the text to correct.
  QRect other = e.HexGrid->visualRect(e.HexGrid->model()->index(2, 4));
  QTest::mouseClick(e.HexGrid->viewport(), Qt::LeftButton, {}, other.center());
  QApplication::processEvents();
  EXPECT_EQ(ui.Boxes.size(), 2u);
  EXPECT_EQ(e.CurrentColumn(), 3);
  EXPECT_EQ(e.CurrentRow(), 1);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, "7F");
  QTest::keyClick(editor, Qt::Key_Return);
  // The editor commits on Return through the event queue.
  EXPECT_TRUE(WaitFor([&] { return e.Contents[2] == 0x7F; })) << int(e.Contents[2]);
  EXPECT_EQ(ui.Boxes.size(), 2u);

  // The rules of each view, on the cell's text.
  struct Row {
    int mode;
    const char* text;
    bool valid;
    const char* normalised;
  };
  for (const Row& r : {Row{0, "", true, "00"}, Row{0, "f", true, "0F"}, Row{0, "1f", true, "1F"}, Row{0, "123", false, ""},
                       Row{0, "G1", false, ""}, Row{1, "", true, ""}, Row{1, "1", true, "1"}, Row{1, "2", false, ""},
                       Row{2, "255", true, "255"}, Row{2, "007", true, "7"}, Row{2, "256", false, ""}, Row{2, "1000", false, ""},
                       Row{2, "-1", false, ""}, Row{2, "", true, "0"}}) {
    e.DisplayMode = r.mode;
    e.SetCellText(1, 5, r.text);
    EXPECT_EQ(e.ValidateCell(1, 5), r.valid) << r.mode << " " << r.text;
    if (r.valid && r.mode != 1) { EXPECT_EQ(e.CellText(1, 5).toStdString(), r.normalised) << r.text; }
  }
  e.DisplayMode = 0;
  e.FillGrid();
  e.reject();
}

TEST(HexEditor, ViewsShowTheSameBytes) {
  Lang de(0);
  ui::ScopedScriptedUi ui;
  THexEditor e;
  e.Contents[9] = 0x81;
  e.show();
  e.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&e, kHangBoundMs));
  (void)QTest::qWaitForWindowActive(&e);
  e.SelectCell(1, 1);
  e.RB_Bin->click();
  EXPECT_EQ(e.DisplayMode, 1);
  EXPECT_EQ(e.HexGrid->model()->rowCount(), 1024);
  EXPECT_TRUE(e.L_Bin->isVisible());
  EXPECT_EQ(e.HexGrid->model()->headerData(0, Qt::Horizontal).toString(), "bit 0");
  EXPECT_EQ(e.CellText(1, 10), "1");  // bit 0 leftmost
  EXPECT_EQ(e.CellText(8, 10), "1");
  EXPECT_EQ(e.CellText(2, 10), "0");
  // A double click inverts the bit and stores the row's byte.
  e.SelectCell(2, 10);
  e.HexGridDblClick();
  EXPECT_EQ(e.Contents[9], 0x83);
  e.RB_Dez->click();
  EXPECT_EQ(e.CellText(2, 2), "131");
  EXPECT_EQ(e.HexGrid->model()->headerData(1, Qt::Vertical).toString(), "8");
  e.SelectCell(3, 2);
  Type(e.HexGrid, "300");
  ASSERT_EQ(ui.Boxes.size(), 1u);
  EXPECT_EQ(ui.Boxes[0].Text, "Kein g\xFCltiger Dezimalwert");
  QApplication::processEvents();
  e.reject();  // closing checks the open cell once more
  EXPECT_EQ(ui.Boxes.size(), 2u);
}

TEST(HexEditor, FillLoadSaveAndTheirMessages) {
  Lang en(1);
  ui::ScopedScriptedUi ui;
  TempDir dir;
  THexEditor e;
  e.Size = 256;
  e.FillGrid();
  e.SE_Fill->setValue(0xA5);
  ui.Answers = {ui::idCancel, ui::idOK};
  e.Button5Click();
  EXPECT_EQ(e.Contents[0], 0);
  e.Button5Click();
  EXPECT_EQ(ui.Boxes[1].Caption, "Fill");
  EXPECT_EQ(ui.Boxes[1].Text, "Current contents will be overwritten!.");
  EXPECT_EQ(e.Contents[0], 0xA5);
  EXPECT_EQ(e.Contents[255], 0xA5);
  EXPECT_EQ(e.Contents[256], 0);  // only the size being edited

  // Saved as one line per byte, loaded back into a cleared copy, with the count.
  e.Contents[7] = 0x3C;
  ui.Files = {dir.path + "dump.txt"};
  e.Button4Click();
  ASSERT_TRUE(ui.Dialogs.back().Save);
  EXPECT_TRUE(ui.Dialogs.back().Setup.OverwritePrompt);
  EXPECT_EQ(ui.Dialogs.back().Setup.Filter, "All files|*.*");
  auto text = files::ReadAll(dir.path + "dump.txt");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->size(), 256u * 4);
  std::fill(e.Contents.begin(), e.Contents.end(), 0);
  ui.Files = {dir.path + "dump.txt"};
  e.Button3Click();
  EXPECT_EQ(e.Contents[7], 0x3C);
  EXPECT_EQ(e.Contents[8], 0xA5);
  EXPECT_EQ(ui.Boxes.back().Caption, "Kelvanto");
  EXPECT_EQ(ui.Boxes.back().Text, "256 bytes imported.");

  // A file that cannot be read: the count 0, and the bytes in the editor are kept. A file that
  // holds fewer bytes fills the rest with zeros. A save that fails says so.
  ui.Files = {dir.path + "missing.txt"};
  e.Button3Click();
  EXPECT_EQ(e.Contents[7], 0x3C);
  EXPECT_EQ(ui.Boxes.back().Text, "0 bytes imported.");
  ASSERT_TRUE(files::WriteAllAtomic(dir.path + "short.txt", std::string("01 02\r\n03\r\n")));
  ui.Files = {dir.path + "short.txt"};
  e.Button3Click();
  EXPECT_EQ(e.Contents[2], 3);
  EXPECT_EQ(e.Contents[3], 0);
  EXPECT_EQ(e.Contents[7], 0);
  EXPECT_EQ(ui.Boxes.back().Text, "3 bytes imported.");
  const std::size_t boxes = ui.Boxes.size();
  ui.Files = {dir.path + "no/such/folder.txt"};
  e.Button4Click();
  ASSERT_EQ(ui.Boxes.size(), boxes + 1);
  EXPECT_EQ(ui.Boxes.back().IconKind, ui::Icon::Error);
  EXPECT_NE(ui.Boxes.back().Text.find("could not be saved"), std::string::npos);
}

// The component opens the editor; what the user chose there becomes its size and bytes.
TEST(HexEditor, OpenedByTheRamChangingTheSizeChangesTheAddressInputs) {
  Lang de(0);
  ui::ScopedScriptedUi ui;
  InstallHexEditor();
  auto ram = Make<TBTRAM>("TBTRAM");
  ram->Contents[1] = 0x55;
  WhenShown<THexEditor>([](THexEditor& e) {
    EXPECT_EQ(e.cb_Groesse->currentIndex(), 0);
    EXPECT_EQ(e.HexGrid->model()->rowCount(), 32);
    EXPECT_EQ(e.CellText(2, 1), "55");
    EXPECT_TRUE(e.cb_RuntimeEdit->isVisibleTo(&e));
    EXPECT_EQ(e.cb_RuntimeEdit->text().toStdString(), "Zur Laufzeit einstellbar");
    e.cb_Groesse->setCurrentIndex(4);  // 4k
    EXPECT_EQ(e.HexGrid->model()->rowCount(), 512);
    e.SelectCell(8, 512);
    e.SetCellText(8, 512, "EE");
    e.CB_AutoLoad->setChecked(true);
    e.E_Datei->setText("ram.txt");
    e.Button1->click();
  });
  EXPECT_EQ(ram->Eigenschaften(), mrOK);
  EXPECT_EQ(ram->InputCount(), 12 + 9);
  EXPECT_EQ(ram->Input(11).Name(), "A11");
  EXPECT_EQ(ram->Input(20).Name(), "|R/W");
  EXPECT_EQ(ram->Contents[4095], 0xEE);
  EXPECT_EQ(ram->Contents[1], 0x55);
  EXPECT_TRUE(ram->LoadAtStart);
  EXPECT_EQ(ram->FileName, "ram.txt");

  WhenShown<THexEditor>([](THexEditor& e) {
    e.cb_Groesse->setCurrentIndex(0);
    e.Button2->click();
  });
  EXPECT_EQ(ram->Eigenschaften(), mrCancel);
  EXPECT_EQ(ram->InputCount(), 21);
  SetHexEditorForm(nullptr);
}

TEST(HexEditor, TextsInThreeLanguages) {
  for (int l : {0, 1, 2}) {
    Lang lang(l);
    THexEditor e;
    const char* want[] = {"Speicher RAM/ROM", "Memory RAM/ROM", "M\xC3\xA9moire RAM/ROM"};
    EXPECT_EQ(e.windowTitle(), QString::fromUtf8(want[l]));
    for (auto* w : e.findChildren<QAbstractButton*>()) EXPECT_FALSE(w->text().contains("???")) << l;
    EXPECT_FALSE(e.cb_RuntimeEdit->text().isEmpty());
  }
}

TEST(I2CDialog, ButtonsBuildTheProgram) {
  Lang de(0);
  TI2C_Dlg d;
  d.show();
  auto texts = [&] {
    std::vector<std::string> t;
    for (int i = 0; i < d.lbProgramm->count(); ++i) t.push_back(d.lbProgramm->item(i)->text().toStdString());
    return t;
  };
  for (int tag : {0, 2, 7, 3, 5}) d.ButtonOfTag(tag)->click();
  EXPECT_EQ(d.Steps, (std::vector<std::int32_t>{0, 2, 7, 3, 5}));
  EXPECT_EQ(texts()[1], "  SEND WRITE ADDRESS");
  EXPECT_EQ(d.lbProgramm->currentRow(), -1);
  // Inserted before the selected step.
  d.lbProgramm->setCurrentRow(4);
  d.ButtonOfTag(7)->click();
  EXPECT_EQ(d.Steps, (std::vector<std::int32_t>{0, 2, 7, 3, 7, 5}));
  // Loop markers occur once; a second press moves the marker to the selection.
  d.lbProgramm->setCurrentRow(-1);
  d.ButtonOfTag(9)->click();
  d.ButtonOfTag(9)->click();
  EXPECT_EQ(std::count(d.Steps.begin(), d.Steps.end(), 9), 1);
  d.lbProgramm->setCurrentRow(3);
  d.ButtonOfTag(9)->click();
  EXPECT_EQ(d.Steps, (std::vector<std::int32_t>{0, 2, 7, 9, 3, 7, 5}));
  EXPECT_EQ(d.lbProgramm->currentRow(), 3);
  EXPECT_EQ(texts()[3], "----- LOOP START -----");
  // Up, down, delete keep the step selected.
  d.ButtonOfTag(12)->click();
  EXPECT_EQ(d.Steps[2], 9);
  EXPECT_EQ(d.lbProgramm->currentRow(), 2);
  d.ButtonOfTag(13)->click();
  EXPECT_EQ(d.Steps[3], 9);
  d.ButtonOfTag(11)->click();
  EXPECT_EQ(d.Steps, (std::vector<std::int32_t>{0, 2, 7, 3, 7, 5}));
  EXPECT_EQ(d.lbProgramm->currentRow(), 3);
  if (const char* out = std::getenv("KEL_SHOTS_OUT")) d.grab().save(QString::fromUtf8(out) + "/i2c_dlg.png");
  d.lbProgramm->setCurrentRow(5);
  d.ButtonOfTag(13)->click();  // the last one stays
  d.ButtonOfTag(11)->click();
  EXPECT_EQ(d.lbProgramm->currentRow(), -1);
  EXPECT_EQ(d.Steps.size(), 5u);
  d.reject();
}

TEST(I2CDialog, OpenedByTheMaster) {
  Lang en(1);
  InstallI2CDialog();
  auto m = Make<TBT_I2C_Master>("TBT_I2C_Master");
  m->Program = {0, 5};
  WhenShown<TI2C_Dlg>([](TI2C_Dlg& d) {
    EXPECT_EQ(d.Button2->text(), "&Cancel");
    EXPECT_EQ(d.windowTitle(), "I2C MASTER");
    EXPECT_EQ(d.lbProgramm->count(), 2);
    EXPECT_TRUE(d.cb_CLK->isChecked());
    d.lbProgramm->setCurrentRow(1);
    d.ButtonOfTag(1)->click();
    d.cb_CLK->setChecked(false);
    d.LoopSpin->setValue(12);
    d.OKBtn->click();
  });
  EXPECT_EQ(m->Eigenschaften(), mrOK);
  EXPECT_EQ(m->Program, (std::vector<std::int32_t>{0, 1, 5}));
  EXPECT_FALSE(m->InternalClock);
  EXPECT_EQ(m->LoopCount, 12);
  SetI2CProgramForm(nullptr);
}
