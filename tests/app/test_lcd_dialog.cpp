// The text display's programming dialog and its number-format form as a user drives them: the
// preview panel in the display's size, the preview cut at the display's last column, the format
// form's limits and Cancel, deleting inserts, and Cancel of the whole dialog. With KEL_SHOT_DIR
// set (run it under xvfb-run) the dialog is saved as a picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "app/dialogs/DLG_LCD.h"
#include "core/Props.h"
#include "core/Translator.h"

namespace {
// Sets the global language for one test. The destructor puts index 0 back even when an ASSERT
// returns early, so the next test does not inherit the language.
struct Language {
  explicit Language(int lang) {
    InitTranslator();
    LanguageIndex = lang;
  }
  ~Language() { LanguageIndex = 0; }
};

// Dark pixels of the preview between two x positions.
int DarkPixels(const QImage& img, int x0, int x1) {
  int n = 0;
  // x1 is exclusive, so adjacent column ranges share no pixels, and the width check keeps a range
  // beyond the image from reading outside it.
  for (int x = x0; x < x1 && x < img.width(); ++x)
    for (int y = 0; y < img.height(); ++y)
      if (qGray(img.pixel(x, y)) < 100) ++n;
  return n;
}

// Appends an insert that the screen then owns. Kind keeps its default, which the dialog treats as
// plain text.
void Text(TLCDScreen& s, int row, int column, const std::string& text) {
  auto in = std::make_unique<TInsert>();
  in->Row = row;
  in->Column = column;
  in->Text = text;
  s.Inserts.push_back(std::move(in));
}
}  // namespace

TEST(LcdDialog, PreviewPanelFollowsTheDisplayTypeAndStopsAtItsLastColumn) {
  Language lang(0);
  TLCDDlg d;
  TLCDDialogModel m;
  m.DisplayType = 7;
  // A new screen already holds one insert. Without clearing it the list would count two, and row 0
  // would not be ABCDE.
  m.Screens[0].ClearInserts();
  // Columns count from 1, so on 16 columns only A and B fit, and C, D and E fall past the edge.
  Text(m.Screens[0], 1, 15, "ABCDE");
  d.Bind(m);
  // The sizes checked here fit 8 by 16 pixels per character plus a margin: 16 * 8 + 8 = 136 and 2
  // * 16 + 4 = 36.
  EXPECT_EQ(d.Display->size(), QSize(136, 36)) << "2x16";
  EXPECT_EQ(d.lbProgramm->count(), 1);
  EXPECT_EQ(d.lbProgramm->currentRow(), 0);
  EXPECT_EQ(d.TextEdit->text(), "ABCDE");
  EXPECT_FALSE(d.FormatBtn->isEnabled()) << "TEXT has no number format";

  const QImage img = d.PaintBox1->grab().toImage();
  EXPECT_EQ(img.size(), QSize(132, 32));
  // Column 15 starts at (15 - 1) * 8 = 112 in the paint box, and column 16 ends at 128, leaving 4
  // pixels that must stay light.
  EXPECT_GT(DarkPixels(img, 112, 120), 0) << "column 15";
  EXPECT_GT(DarkPixels(img, 120, 128), 0) << "column 16";
  EXPECT_EQ(DarkPixels(img, 128, 132), 0) << "nothing past the last column";
  // Only the painting is cut: the line buffer still holds all five characters from index 14, which
  // is column 15.
  EXPECT_EQ(m.Screens[0].Lines[0].substr(14, 5), "ABCDE");

  d.TypeCombo->setCurrentIndex(12);
  EXPECT_EQ(d.Display->size(), QSize(168, 68)) << "4x20";
  d.TypeCombo->setCurrentIndex(4);
  EXPECT_EQ(d.Display->size(), QSize(328, 20)) << "1x40";
  EXPECT_EQ(m.DisplayType, 4);
  EXPECT_EQ(d.cbScreen->count(), 256);
  EXPECT_EQ(d.cbScreen->itemText(255), "Schirm 255 ($FF)");
}

TEST(LcdDialog, FormatFormLimitsCancelAndDeleting) {
  Language lang(1);
  TLCDDlg d;
  TLCDFormatDLG f(&d);
  InstallLcdDialogs(&d, &f);
  TLCDDialogModel m;
  m.DisplayType = 8;  // 2x20
  d.Bind(m);
  d.lbInsertType->setCurrentRow(static_cast<int>(TInsertKind::Bar));
  d.AddBtn->click();
  ASSERT_EQ(d.lbProgramm->count(), 2);
  EXPECT_EQ(d.lbProgramm->currentItem()->text(), "%BAR(IN0)");
  EXPECT_TRUE(d.cbKanal->isVisibleTo(&d));
  EXPECT_FALSE(d.TextEdit->isVisibleTo(&d));
  EXPECT_EQ(d.cbKanal->itemText(7), "Input 7");

  int maximum = 0;
  bool signEnabled = true;
  // The form holds up click() until it is closed, so the reading, the edit and the closing click
  // are queued beforehand and run while it is open.
  QTimer::singleShot(0, [&] {
    maximum = f.StellenEdit->maximum();
    signEnabled = f.cbVorzeichen->isEnabled();
    f.StellenEdit->setValue(17);
    f.CancelBtn->click();
  });
  d.FormatBtn->click();
  EXPECT_EQ(maximum, 20);
  EXPECT_FALSE(signEnabled);
  EXPECT_EQ(m.Insert()->Digits, 5) << "Cancel leaves the insert";
  QTimer::singleShot(0, [&] {
    f.StellenEdit->setValue(17);
    f.OKBtn->click();
  });
  d.FormatBtn->click();
  EXPECT_EQ(m.Insert()->Digits, 17);

  d.lbInsertType->setCurrentRow(static_cast<int>(TInsertKind::Int));
  d.AddBtn->click();
  QTimer::singleShot(0, [&] {
    maximum = f.StellenEdit->maximum();
    f.CancelBtn->click();
  });
  d.FormatBtn->click();
  // The limit follows the kind of the selected insert: the bar allowed 20, the integer allows 8.
  EXPECT_EQ(maximum, 8);

  // Deleting the first insert selects the first remaining line.
  d.lbProgramm->setCurrentRow(0);
  // The list held the default text, the bar and the integer, so removing row 0 moves the bar up to
  // it.
  d.DelBtn->click();
  EXPECT_EQ(d.lbProgramm->count(), 2);
  EXPECT_EQ(d.lbProgramm->currentRow(), 0);
  EXPECT_EQ(d.lbProgramm->item(0)->text(), "%BAR(IN0)");
  EXPECT_EQ(d.gbProgramm->title(), "Program");
  EXPECT_EQ(d.ZeileLabel->text(), "Row");
  EXPECT_EQ(f.cbNullen->text(), "No leading &zero");
  // Both dialogs live on this test's stack, so they are unregistered before they are destroyed.
  InstallLcdDialogs(nullptr, nullptr);
}

TEST(LcdDialog, CancelDiscardsTheEditsAndOkKeepsThem) {
  Language lang(2);
  TLCDDlg d;
  InstallLcdDialogs(&d, nullptr);
  TLCDDialogModel& m = LcdDialog();
  // The model is shared beyond this test, so it gets fresh screens, whose first insert is the
  // default "ABC" in row 1.
  m.Screens = std::vector<TLCDScreen>(kLcdScreens);
  m.DisplayType = 7;
  m.SelectedScreen = 0;
  m.ClearOnStop = false;
  auto edit = [&](bool ok) {
    // Queued before the dialog opens, because ShowLcdDialog returns only after one of the buttons
    // is clicked. ok is copied since the lambda runs later.
    QTimer::singleShot(0, [&d, ok] {
      d.TextEdit->setText("Bonjour");
      d.seZeile->setValue(3);
      d.cb_clearOnStop->setChecked(true);
      d.TypeCombo->setCurrentIndex(12);
      if (const char* out = std::getenv("KEL_SHOT_DIR"); out && ok) d.grab().save(QString(out) + "/lcd_dialog.png");
      (ok ? d.OKBtn : d.Button2)->click();
    });
    return ShowLcdDialog();
  };
  // A new display type reaches the bound model as soon as it is chosen, so Cancel has to restore
  // the earlier values rather than merely skip a save.
  EXPECT_EQ(edit(false), mrCancel);
  EXPECT_EQ(m.Screens[0].Inserts[0]->Text, "ABC");
  EXPECT_EQ(m.Screens[0].Inserts[0]->Row, 1);
  EXPECT_FALSE(m.ClearOnStop);
  EXPECT_EQ(m.DisplayType, 7);
  EXPECT_EQ(d.gb_Screen->title(), "Écran choisi");

  // A screen as a user builds it: a value, a bar and the time beside the text.
  auto add = [&](TInsertKind kind, int row, int column, int digits) {
    auto in = std::make_unique<TInsert>();
    in->Kind = static_cast<std::uint8_t>(kind);
    in->Row = row;
    in->Column = column;
    in->Digits = digits;
    m.Screens[0].Inserts.push_back(std::move(in));
  };
  // These are appended, so the text stays at index 0. Row 4 exists only once the edit switches the
  // display to type 12, with 4 rows of 20 columns, which the bar fills.
  add(TInsertKind::Time, 1, 13, 5);
  add(TInsertKind::Fixed, 2, 1, 3);
  add(TInsertKind::Bar, 4, 1, 20);
  EXPECT_EQ(edit(true), mrOK);
  EXPECT_EQ(m.Screens[0].Inserts[0]->Text, "Bonjour");
  EXPECT_EQ(m.Screens[0].Inserts[0]->Row, 3);
  EXPECT_TRUE(m.ClearOnStop);
  EXPECT_EQ(m.DisplayType, 12);
  InstallLcdDialogs(nullptr, nullptr);
}
