// The switch settings dialog.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include "core/ScriptedOptionsDialog.h"
#include "core/Translator.h"
#include "panel/inputs/FP_Schalter.h"
#include "panel/inputs/GradBtn.h"
#include "panel/Hotkeys.h"
#include "panel/inputs/SchalterBitmaps.h"
#include "panel/dialogs/DLG_Schalter_Taster.h"
#include "panel/dialogs/PanelDlg.h"
#include "panel/displays/IAgaloLED.h"
#include "platform/Ansi.h"
#include "platform/Files.h"

namespace {
// Exercises the switch element's settings dialog without a user. Fill copies the element into the
// widgets and the preview, the tests then change widgets or call click handlers, and Apply writes
// the result back to the element. Some tests build the dialog themselves; others go through the
// element's settings call, where a runner lambda stands in for the modal loop and its return value
// decides between OK (1) and Cancel (2). Runner, file chooser, error callback and settings hook
// are global state, so the fixture resets them after each test along with the language.
class SchalterDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitTranslator();
    // Read after InitTranslator, so TearDown restores the index as it stood once the translator
    // was set up.
    saved_ = LanguageIndex;
    LanguageIndex = 0;
  }
  void TearDown() override {
    LanguageIndex = saved_;
    SetSchalterDlgRunner(nullptr);
    TSchalterDlg::PictureFileChooser = nullptr;
    // UserPictures installs a lambda here that refers to one of its local strings, so it must not
    // outlive that test.
    TSchalterDlg::PictureError = nullptr;
    // CancelLeavesTheElementUnchanged expects no dialog to be installed at first; clearing the
    // hook keeps that true in whatever order the tests run.
    TSchalter::SettingsDialogHook = nullptr;
  }
  std::uint8_t saved_ = 0;
};

// QImage compares by content, so two previews can be checked for equality even if the label was
// given a new pixmap in between.
QImage Shown(QLabel* l) { return l->pixmap().toImage(); }

// A small BMP file whose top-left pixel is magenta.
std::string WritePicture(const std::string& name) {
  // The sides differ so that a quarter turn shows in the size (6x4 becomes 4x6), and the one
  // magenta corner pixel makes the transparent colour distinguishable from the yellow rest.
  TBitmap bmp(6, 4, clYellow);
  bmp.SetPixel(0, 0, clFuchsia);
  TDibPicture dib;
  dib.Assign(bmp);
  std::string path = files::TempDir() + name;
  EXPECT_TRUE(files::WriteAllAtomic(path, std::vector<std::uint8_t>(dib.Bytes().begin(), dib.Bytes().end())));
  return path;
}
}  // namespace

TEST_F(SchalterDlgTest, CancelLeavesTheElementUnchanged) {
  TSchalter e;
  e.Hint = "Pumpe";
  e.SetTyp(Wippschalter);
  e.SetFarbe(rot);
  // Snapshot of the values the runner below tries to change; the on picture is compared
  // separately.
  auto before = std::make_tuple(e.Darstellung(), e.Typ(), e.Farbe(), e.Winkel(), e.Vorgabe, e.Hint, e.Eingeschaltet(),
                                e.Knopf()->Caption(), e.Lampe()->Angle(), e.GetBisteTransparent());
  TDibPicture onBefore = e.OnBitmap.Dib;
  SetSchalterDlgRunner([](TSchalterDlg& d) {
    d.TypCombo->setCurrentIndex(3);
    d.Typ->setCurrentIndex(9);
    d.Farbe->setCurrentIndex(1);
    d.BitBtn2Click();
    d.RB_DefOn->setChecked(true);
    d.HintEdit->setText("anders");
    d.Text->setText("Knopf");
    d.cbWinkel->setCurrentIndex(2);
    d.cb_Transparent->setChecked(true);
    // setChecked does not emit clicked, so the click handler is called by hand.
    d.cb_TransparentClick();
    return 2;
  });
  // The runner alone is not enough: the element reaches the dialog only after InstallSchalterDlg,
  // and until then the call returns 0.
  EXPECT_EQ(e.Eigenschaften(), 0) << "without the dialog installed nothing opens";
  InstallSchalterDlg();
  EXPECT_EQ(e.Eigenschaften(), 2);
  EXPECT_EQ(before, std::make_tuple(e.Darstellung(), e.Typ(), e.Farbe(), e.Winkel(), e.Vorgabe, e.Hint, e.Eingeschaltet(),
                                    e.Knopf()->Caption(), e.Lampe()->Angle(), e.GetBisteTransparent()));
  EXPECT_EQ(e.OnBitmap.Dib, onBefore);
}

TEST_F(SchalterDlgTest, LampAngleAndShapeMapping) {
  // Angles are in tenths of a degree. A quarter turn backwards (-900) maps to the same index as
  // 2700, while 450 lies between the steps and 3600 is not reduced to 0, so both give -1.
  struct Case { int angle, index; } cases[] = {{0, 0}, {900, 1}, {1800, 2}, {2700, 3}, {-900, 3}, {450, -1}, {3600, -1}};
  for (auto& c : cases) EXPECT_EQ(LampAngleIndex(c.angle), c.index) << c.angle;
  const TIALedClass shapes[] = {ialcRect, ialcRound, ialcHalfCircle, ialcTriangle, ialcTrapezium, ialcRomb};
  // Checks both directions, so that a shape filled into the combo box comes back unchanged on OK.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(LampShapeOfIndex(i), shapes[i]);
    EXPECT_EQ(LampShapeIndex(shapes[i]), i);
  }

  for (auto [angle, text] : {std::pair{2700, "270°"}, std::pair{900, "90°"}}) {
    TSchalter e;
    e.Lampe()->SetAngle(angle);
    e.Lampe()->SetLedClass(ialcRomb);
    TSchalterDlg d;
    d.Fill(e);
    EXPECT_EQ(d.cbWinkel->currentText(), QString::fromUtf8(text));
    EXPECT_EQ(d.CB_Form->currentIndex(), 5);
  }
  // Choosing an angle turns the preview lamp by index x 900; OK gives it to the element.
  TSchalter e;
  TSchalterDlg d;
  d.Fill(e);
  d.TypCombo->setCurrentIndex(3);
  d.cbWinkel->setCurrentIndex(3);
  EXPECT_EQ(LampAngleIndex(d.Lampe->Angle()), 3);  // the lamp keeps 270 degrees as -900
  d.CB_Form->setCurrentIndex(1);
  d.SE_Rand->setValue(5);
  EXPECT_EQ(d.Lampe->size(), QSize(95, 60));
  d.Apply(e);
  EXPECT_EQ(e.Darstellung(), dsLamp);
  EXPECT_EQ(LampAngleIndex(e.Lampe()->Angle()), 3);
  EXPECT_EQ(e.Lampe()->LedClass(), ialcRound);
  EXPECT_EQ(e.Lampe()->OuterBorderDepth(), 5);
  EXPECT_FALSE(e.Lampe()->isHidden());
}

TEST_F(SchalterDlgTest, PushButtonPresetStaysOff) {
  TSchalter e;
  e.SetTaster(true);
  SetSchalterDlgRunner([](TSchalterDlg& d) {
    EXPECT_FALSE(d.DefaultBox->isEnabled());
    EXPECT_FALSE(d.RB_DefOn->isEnabled());
    EXPECT_TRUE(d.RB_DefOff->isChecked());
    return 1;
  });
  // The runner returns 1, so the values are applied; the preset of a push button must still be off
  // afterwards.
  EXPECT_EQ(SchalterEigenschaften(e), 1);
  EXPECT_FALSE(e.Vorgabe);
  EXPECT_FALSE(e.Eingeschaltet());

  TSchalter sw;
  // Only the preset is set here; that the element is on at the end comes from Apply.
  sw.Vorgabe = true;
  TSchalterDlg d;
  d.Fill(sw);
  EXPECT_TRUE(d.DefaultBox->isEnabled());
  EXPECT_TRUE(d.RB_DefOn->isChecked());
  d.Apply(sw);
  EXPECT_TRUE(sw.Eingeschaltet()) << "OK sets the element to its preset";
}

TEST_F(SchalterDlgTest, BuiltInPreviewTurnsAndBlinks) {
  TSchalter e;
  e.SetTyp(Drehschalter);
  TSchalterDlg d;
  d.Fill(e);
  d.TypCombo->setCurrentIndex(0);
  QImage start = Shown(d.Image1);
  ASSERT_FALSE(start.isNull());
  d.BitBtn2Click();
  EXPECT_EQ(d.Angle, 1);
  EXPECT_NE(Shown(d.Image1), start);
  // Together with the first click this makes four quarter turns, so Angle runs 1, 2, 3 and wraps
  // to 0.
  for (int i = 0; i < 3; ++i) d.BitBtn2Click();
  EXPECT_EQ(d.Angle, 0);
  EXPECT_EQ(Shown(d.Image1), start);
  // The other button turns backwards and wraps from 0 to 3. The turn after it returns to 0, which
  // the comparisons with the start picture below rely on.
  d.BitBtn1Click();
  EXPECT_EQ(d.Angle, 3);
  d.BitBtn2Click();
  // The timer's phase changes the preview between the off and the on look.
  d.VorschauTimerTimer();
  EXPECT_TRUE(d.Phase);
  EXPECT_NE(Shown(d.Image1), start);
  d.VorschauTimerTimer();
  EXPECT_EQ(Shown(d.Image1), start);
  // The rocker types show at half size.
  d.Typ->setCurrentIndex(Wippe1);
  // Each type has its pictures two numbers apart, the off picture at the even offset: base + 2 *
  // type.
  TDibPicture full = SwitchPictureResource(kSwitchPictureBase + 2 * Wippe1);
  EXPECT_EQ(d.Image1->width(), full.Width() / 2);
  // OK turns the element's pictures the same way.
  d.Typ->setCurrentIndex(Drehschalter);
  // Angle was back at 0, so this single turn gives Winkel 1 and matches one RotateRight on the
  // untouched resource.
  d.BitBtn2Click();
  d.Apply(e);
  EXPECT_EQ(e.Winkel(), 1);
  TDibPicture turned = SwitchPictureResource(kSwitchPictureBase + 2 * Drehschalter);
  turned.RotateRight();
  EXPECT_EQ(e.OffBitmap.Dib, turned);
}

TEST_F(SchalterDlgTest, TheButtonLookStopsTheTimerTheOthersRunIt) {
  TSchalter e;
  TSchalterDlg d;
  d.Fill(e);
  // The loop ends on look 3, so the lamp preview is the one showing, with its timer running, for
  // the checks after it.
  for (int look : {0, 1, 2, 3}) {
    d.TypCombo->setCurrentIndex(look);
    EXPECT_EQ(d.VorschauTimer->isActive(), look != 1) << look;
    EXPECT_EQ(d.GB_Bitmap->isHidden(), look != 0);
    EXPECT_EQ(d.GB_Button->isHidden(), look != 1);
    EXPECT_EQ(d.GB_Btmap3->isHidden(), look != 2);
    EXPECT_EQ(d.GB_Plastik->isHidden(), look != 3);
  }
  EXPECT_EQ(d.VorschauTimer->interval(), 1000);
  bool before = d.Lampe->LedOn();
  // Called directly, so the test need not wait out the one second interval.
  d.VorschauTimerTimer();
  EXPECT_NE(d.Lampe->LedOn(), before);
  EXPECT_EQ(d.Lampe->OuterBorderStyle(), d.Phase ? iablsDown : iablsUp);
}

TEST_F(SchalterDlgTest, UserPictures) {
  TSchalter e;
  std::string file = WritePicture("on.bmp");
  TSchalterDlg d;
  d.Fill(e);
  d.TypCombo->setCurrentIndex(2);
  d.cb_Transparent->setChecked(true);
  // Replaces the file selection, so the button click loads the picture at once.
  TSchalterDlg::PictureFileChooser = [file] { return file; };
  d.BitBtn4->click();
  EXPECT_EQ(d.OnPicture.Bmp.Width(), 6);
  EXPECT_TRUE(d.OnPicture.Bmp.Transparent);
  EXPECT_EQ(d.OnPicture.Bmp.TransparentColor, clFuchsia);
  // The tick flips the phase, so it has to start at false for the on picture to be drawn.
  d.Phase = false;
  d.VorschauTimerTimer();  // phase 1: the on picture
  QImage shown = Shown(d.Image2);
  ASSERT_EQ(shown.width(), 6);
  EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0) << "transparent at the top-left colour";
  EXPECT_EQ(QColor(shown.pixel(1, 1)), QColor(Qt::yellow));

  // A file that is no bitmap is reported and the picture stays.
  std::string bad = files::TempDir() + "bad.bmp";
  // The text begins with the BMP signature "BM", so the refusal has to come from what follows it.
  ASSERT_TRUE(files::WriteAllAtomic(bad, std::string("BMxx not a picture")));
  std::string error;
  TSchalterDlg::PictureError = [&](const std::string& m) { error = m; };
  EXPECT_FALSE(d.LoadUserPicture(1, bad));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(d.OnPicture.Bmp.Width(), 6);

  d.BitBtn5Click(1);  // clockwise: 6x4 becomes 4x6
  EXPECT_EQ(d.OnPicture.Bmp.Width(), 4);
  EXPECT_EQ(d.OnPicture.Bmp.Height(), 6);
  d.Apply(e);
  EXPECT_EQ(e.Darstellung(), dsUserBitmap);
  // Compared after the turn, so the element must receive the rotated picture and not the one
  // loaded from the file.
  EXPECT_EQ(e.OnBitmap.Dib, d.OnPicture.Dib);
  EXPECT_TRUE(e.GetBisteTransparent());
}

TEST_F(SchalterDlgTest, ButtonLookPreviewAndApply) {
  TSchalter e;
  e.Knopf()->SetCaption("Start");
  // The first colour returns as the begin colour of the preview button, the second as its text
  // shadow.
  e.SetKnopfColors(0x0000FF, 0x00FF00);
  TSchalterDlg d;
  d.Fill(e);
  EXPECT_EQ(d.Text->text(), "Start");
  EXPECT_EQ(d.VonColShape->Colour(), 0x0000FF);
  EXPECT_EQ(d.GradBtn1->BeginColor(), 0x0000FF);
  EXPECT_EQ(d.GradBtn1->TxtShadowClr(), 0x00FF00);
  d.TypCombo->setCurrentIndex(1);
  d.Text->setText("Stop");
  EXPECT_EQ(d.GradBtn1->Caption(), "Stop");
  d.cbVerlauf->setCurrentIndex(0);
  EXPECT_EQ(d.GradBtn1->GradientStyle(), gsHorizontal);
  // Index 2 is the inset text style, checked on the element after Apply.
  d.cbFontFX->setCurrentIndex(2);
  d.show();
  d.BoldBtn->click();
  EXPECT_TRUE(d.GradBtn1->Font.Bold());
  d.Apply(e);
  EXPECT_EQ(e.Darstellung(), dsButton);
  EXPECT_EQ(e.Knopf()->Caption(), "Stop");
  EXPECT_EQ(e.Knopf()->GradientStyle(), gsHorizontal);
  EXPECT_EQ(e.Knopf()->TextStyle(), tsInset);
  EXPECT_TRUE(e.Knopf()->Font.Bold());
  EXPECT_EQ(e.KnopfBeginColor(), 0x0000FF);
  EXPECT_FALSE(e.Knopf()->isHidden());
}

TEST_F(SchalterDlgTest, HotkeysAreWrittenWhenTheirDialogClosesWithOk) {
  ScopedScriptedOptionsDialog options;
  TSchalter e;
  // Runs when the click on HotBtn further down opens the options dialog. Row "Hotkey 1" belongs to
  // Hotkeys[0], so row numbers are one above the array index.
  options.OnShow = [](ScriptedOptionsDialog& o) {
    EXPECT_EQ(o.Caption(), Translate("Hotkeys"));
    EXPECT_EQ(o.RowCount(), 10);
    auto& row = o.RowNamed(Translate("Hotkey") + " 1");
    EXPECT_NE(row.Actions, nullptr);
    row.SetHotkey<THotkey>('A', ssCtrl, 1);
    return int(mrOK);
  };
  SetSchalterDlgRunner([](TSchalterDlg& d) {
    d.HotBtn->click();
    return 2;  // the switch dialog itself is cancelled
  });
  SchalterEigenschaften(e);
  // The key is stored although the outer runner returned 2: the hotkey dialog writes to the
  // element on its own OK, and cancelling the switch dialog does not take that back.
  EXPECT_EQ(e.Hotkeys[0]->Key, 'A');
  EXPECT_EQ(e.Hotkeys[0]->Shift, ssCtrl);
  EXPECT_EQ(e.Hotkeys[0]->Action, 1);
  EXPECT_EQ(options.Last().Find("Hotkey 10")->Kind(), TPropKind::Hotkey);
}
