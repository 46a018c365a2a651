// The frame and background dialog and the hint box.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "core/Translator.h"
#include "panel/FP_Element.h"
#include "panel/dialogs/PanelDlg.h"
#include "platform/Ansi.h"
#include "platform/qt/PickColor.h"

namespace {
// Checks the frame dialog without a user: a runner set with SetPanelDlgRunner receives the filled
// dialog, plays the user's part and returns the result, 1 for OK and 2 for Cancel. The fixture
// gives the element differing bevels, widths and colours, so that a mixed-up field shows;
// EditElementFrame carries them into the dialog and, after OK, back. Language, runner and colour
// chooser are global, so TearDown resets them for the next test. The hint box is tested on its
// own, without the fixture.
class PanelDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitTranslator();
    saved_ = LanguageIndex;
    LanguageIndex = 0;
    element_.Hint = "Schalter"_a;
    element_.ElementName = "S1";
    element_.SetBevelOuter(bvRaised);
    element_.SetBevelInner(bvLowered);
    element_.SetBorderWidth(3);
    element_.SetBevelWidth(2);
    element_.SetHintergrundFarbe(0x00FF00);
    element_.SetColor(0x0000FF);
    element_.RahmenWieFrontplatte = false;
    element_.HintergrundWieFrontplatte = false;
  }
  void TearDown() override {
    LanguageIndex = saved_;
    SetPanelDlgRunner(nullptr);
    SetColorChooser(nullptr);
  }
  TFP_Element element_;
  std::uint8_t saved_ = 0;
};
}  // namespace

TEST_F(PanelDlgTest, FillsFromTheElementAndCancelChangesNothing) {
  // The plain caption is kept for comparison, because the hint and name added for one element must
  // be gone again once the dialog has closed.
  QString caption = PanelDlg().windowTitle();
  QString shown;
  SetPanelDlgRunner([&](TPanelDlg& d) {
    shown = d.windowTitle();
    // Index 1 stands for bvLowered and 2 for bvRaised, so swapped outer and inner boxes would fail
    // here.
    EXPECT_EQ(d.cb_Outer->currentIndex(), 2);
    EXPECT_EQ(d.cb_Inner->currentIndex(), 1);
    EXPECT_EQ(d.se_Border->value(), 3);
    EXPECT_EQ(d.se_Bevel->value(), 2);
    EXPECT_EQ(d.ColorShape->Colour(), 0x0000FF);
    EXPECT_EQ(d.BK_Shape->Colour(), 0x00FF00);
    EXPECT_TRUE(d.rb_Individuell->isChecked());
    EXPECT_TRUE(d.rb_BK_Individuell->isChecked());
    EXPECT_FALSE(d.VorschauPanel->isHidden());
    // These edits stay in the dialog: the runner returns 2, and the element must still have its
    // raised bevel, border 3 and opaque background afterwards.
    d.cb_Outer->setCurrentIndex(0);
    d.se_Border->setValue(9);
    d.cb_Transparent->click();
    return 2;
  });
  EXPECT_EQ(EditElementFrame(element_), 2);
  EXPECT_EQ(shown, caption + " - Schalter S1");
  EXPECT_EQ(PanelDlg().windowTitle(), caption);
  EXPECT_EQ(element_.BevelOuter(), bvRaised);
  EXPECT_EQ(element_.BorderWidth(), 3);
  EXPECT_FALSE(element_.GetBisteTransparent());
}

TEST_F(PanelDlgTest, OkAppliesEverythingFrameColourLast) {
  PanelColor = 0x123456;
  SetColorChooser([](std::int32_t, TCustomColors&) { return std::optional<std::int32_t>(0xABCDEF); });
  SetPanelDlgRunner([&](TPanelDlg& d) {
    d.cb_Inner->setCurrentIndex(2);
    d.se_Bevel->setValue(4);
    // Following the panel puts the panel colour into the swatch at once.
    d.rb_Anpassen->click();
    EXPECT_EQ(d.ColorShape->Colour(), 0x123456);
    EXPECT_EQ(d.VorschauPanel->FrameColour, 0x123456);
    EXPECT_EQ(d.VorschauPanel->Inner, 2);
    // A click on the background swatch picks a colour and makes it individual.
    d.rb_BK_Anpassen->click();
    EXPECT_EQ(d.BK_Shape->Colour(), 0x123456);
    // The fixture starts with an individual background, so following the panel first is what makes
    // the switch back to individual visible.
    d.BK_Shape->OnMouseUp();
    EXPECT_TRUE(d.rb_BK_Individuell->isChecked());
    EXPECT_EQ(d.BK_Shape->Colour(), 0xABCDEF);
    return 1;
  });
  EXPECT_EQ(EditElementFrame(element_), 1);
  EXPECT_EQ(element_.BevelInner(), bvRaised);
  EXPECT_EQ(element_.BevelWidth(), 4);
  EXPECT_TRUE(element_.RahmenWieFrontplatte);
  EXPECT_FALSE(element_.HintergrundWieFrontplatte);
  EXPECT_EQ(element_.HintergrundFarbe(), 0xABCDEF);
  // Frame and background differ here, which exposes the order: with the background applied last,
  // 0xABCDEF would be left.
  EXPECT_EQ(element_.Color(), 0x123456) << "the frame colour wins over the background setter";
  // TearDown does not reset this global, so the test puts the default back itself.
  PanelColor = kDefaultPanelColor;
}

TEST_F(PanelDlgTest, TransparentElementShowsTheFrameControlsDisabled) {
  element_.SetBisteTransparent(true);
  SetPanelDlgRunner([&](TPanelDlg& d) {
    EXPECT_TRUE(d.cb_Transparent->isChecked());
    EXPECT_TRUE(d.VorschauPanel->isHidden());
    for (QWidget* w : std::initializer_list<QWidget*>{d.GroupBox1, d.GroupBox2, d.GroupBox4, d.se_Border, d.cb_Outer,
                                                      d.rb_Anpassen, d.ColorShape, d.BK_Shape})
      EXPECT_FALSE(w->isEnabled());
    // The check box has to stay usable, or a transparent element could not be made opaque again.
    EXPECT_TRUE(d.cb_Transparent->isEnabled());
    d.cb_Transparent->click();
    EXPECT_TRUE(d.se_Border->isEnabled());
    EXPECT_FALSE(d.VorschauPanel->isHidden());
    return 1;
  });
  EditElementFrame(element_);
  EXPECT_FALSE(element_.GetBisteTransparent());
}

TEST_F(PanelDlgTest, ElementFrameEditingGoesThroughTheDialog) {
  // EditFrame reaches the dialog through this registration; the runner then counts the openings
  // and cancels.
  InstallPanelDlg(&PanelDlg());
  int opened = 0;
  SetPanelDlgRunner([&](TPanelDlg&) {
    ++opened;
    return 2;
  });
  element_.EditFrame();
  EXPECT_EQ(opened, 1);
}

TEST(HintBox, SizesToItsLines) {
  THintBox box;
  EXPECT_TRUE(box.isHidden());
  EXPECT_FALSE(box.isEnabled());
  int lh = box.LineHeight();
  // CR separates the lines, and the height is 5 plus one line height for each.
  box.SetHintText("kurz\rein langes Wort");
  ASSERT_EQ(box.Lines().size(), 2u);
  EXPECT_EQ(box.height(), 5 + 2 * lh);
  int twoLines = box.width();
  box.SetHintText("ein langes Wort\r");
  EXPECT_EQ(box.Lines().size(), 1u) << "a single trailing CR is dropped";
  EXPECT_EQ(box.height(), 5 + lh);
  EXPECT_EQ(box.width(), twoLines) << "as wide as the wider word + 7";
  // Just one trailing CR is dropped, so "a" and an empty line remain.
  box.SetHintText("a\r\r");
  EXPECT_EQ(box.Lines().size(), 2u);
  // The same text again changes nothing.
  box.resize(1, 1);
  // The 1 x 1 size is a marker: a new layout for the unchanged text would overwrite it.
  box.SetHintText("a\r\r");
  EXPECT_EQ(box.size(), QSize(1, 1));
  // It draws its frame, shadow and text.
  box.SetHintText("Hinweis");
  QImage img(box.size(), QImage::Format_RGB32);
  box.render(&img);
  // The shadow ends in the bottom right corner, the grey frame starts in the top left one.
  EXPECT_EQ(img.pixelColor(box.width() - 1, box.height() - 1), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(0, 0), QColor(0x80, 0x80, 0x80));
}
