// The switch element: state, looks, record, keys, mouse, hotkeys and web presses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>

#include "RenderUtil.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/inputs/FP_Schalter.h"
#include "panel/inputs/GradBtn.h"
#include "panel/inputs/SchalterBitmaps.h"
#include "panel/displays/IAgaloLED.h"
#include "platform/Clock.h"

namespace {

// The bytes written serve as the measure of equality: two switches count as the same when their
// records match.
ByteBuffer Record(TSchalter& s) {
  ByteBuffer b;
  TWriter w(b);
  s.writeToStream(w);
  return b;
}

// Each pixel depends on its place and on salt, so pictures that are shifted, mirrored or exchanged
// do not compare equal. With salt 1 the pixel at 1, 0 is RGB(38, 1, 1).
TDibPicture Picture(int w, int h, int salt) {
  TBitmap bmp(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) bmp.SetPixel(x, y, RGB((x * 37 + salt) & 0xFF, (y * 53 + salt) & 0xFF, (x * y + salt) & 0xFF));
  TDibPicture d;
  d.Assign(bmp);
  return d;
}

}  // namespace

TEST(Schalter, DefaultsAndPushButtonMode) {
  // Set before the switch is created, because the texts expected below are those of language 0 and
  // an earlier test may have chosen another.
  LanguageIndex = 0;
  TSchalter s;
  EXPECT_EQ(s.Typ(), Kippschalter2);
  EXPECT_EQ(s.Farbe(), schwarz);
  EXPECT_EQ(s.Hint, "Schalter");
  EXPECT_EQ(s.BorderWidth(), 3);
  // The element is its picture plus the border of 3 pixels on either side.
  EXPECT_EQ(s.size(), QSize(s.OnBitmap.Bmp.Width() + 6, s.OnBitmap.Bmp.Height() + 6));
  EXPECT_EQ(s.Hotkeys.size(), 10u);
  EXPECT_EQ(*s.ActionNames, (std::vector<std::string>{" ---", "= TOG", "= ON", "= OFF", "= RST"}));
  s.SetTaster(true);
  EXPECT_EQ(s.Typ(), Druckschalter);
  EXPECT_EQ(s.Hint, "Taster");
  // The action names depend on the mode: a switch offers toggle, on, off and reset, a push button
  // only the push. The same Action number can thus mean different things in the two modes.
  EXPECT_EQ(*s.ActionNames, (std::vector<std::string>{" --- ", "= PSH"}));
}

TEST(Schalter, BuiltInTypesResizeUnlessTheyStretch) {
  TSchalter s;
  s.SetTyp(Drehschalter);
  EXPECT_EQ(s.size(), QSize(s.OnBitmap.Bmp.Width() + 6, s.OnBitmap.Bmp.Height() + 6));
  EXPECT_FALSE(s.GetBisteHSkalierbar());
  s.SetTyp(Wippe2);
  // The rocker types can be stretched, so a size set by hand must survive the change of colour and
  // type that follows. The rotary type above takes the size of its picture instead.
  s.resize(100, 120);
  s.SetFarbe(rot);
  s.SetTyp(Wippe3);
  EXPECT_EQ(s.size(), QSize(100, 120));
  EXPECT_TRUE(s.GetBisteVSkalierbar());
  // Turned a quarter: the element takes the turned picture's size.
  s.SetTyp(Kippschalter2);
  const QSize upright = s.size();
  s.SetWinkel(1);
  // The colour stays the same, but setting it again goes through the choice of picture once more
  // with the angle already set. The size is checked only after that.
  s.SetFarbe(s.Farbe());
  EXPECT_EQ(s.size(), upright.transposed());
  // A colour that names no picture leaves both pictures empty.
  s.SetFarbe(7);
  EXPECT_TRUE(s.OnBitmap.Empty());
  EXPECT_TRUE(s.OffBitmap.Empty());
}

TEST(Schalter, TurnedPictureIsTheClockwiseQuarter) {
  TSchalter s;
  TDibPicture upright = SwitchPictureResource(kSwitchPictureBase + 2 * Kippschalter2 + 1);
  // The angle is set before the type, so that the picture is turned when the type brings it in.
  s.SetWinkel(1);
  s.SetTyp(Kippschalter2);
  TBitmap a = upright.ToBitmap(), b = s.OnBitmap.Bmp;
  // These must hold before the loop starts, as it uses the exchanged sizes to address pixels. The
  // source's corner 0, 0 ends up at the top right, at Height - 1, 0.
  ASSERT_EQ(b.Width(), a.Height());
  ASSERT_EQ(b.Height(), a.Width());
  // Clockwise: the source's left column becomes the top row, read from the bottom up.
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) ASSERT_EQ(b.Pixel(a.Height() - 1 - y, x), a.Pixel(x, y));
}

// A switch in every look, written and read into a fresh element, writes the same bytes.
TEST(Schalter, RecordRoundTripsInAllFourLooks) {
  for (int look = 0; look <= 3; ++look) {
    TSchalter s;
    s.SetFarbe(gruen);
    s.SetTyp(Wippe1);
    // The preset is applied to the state here. The switch read back below must also come up on.
    s.Vorgabe = true;
    s.SetzeVorgabe();
    s.resize(50, 70);
    s.Knopf()->SetCaption("An/Aus");
    s.SetKnopfColors(0x102030, 0x405060);
    // The look comes after the other settings, so colours, caption and size have to be kept in a
    // record whatever look is shown.
    s.SetDarstellung(static_cast<std::int16_t>(look));
    if (look == dsButton) {
      s.SetEingeschaltet(false);
      s.SetEingeschaltet(true);  // shows the colours exchanged
    }
    if (look == dsUserBitmap) {
      // The two pictures differ in size and content, so mixing up on and off while reading would
      // be noticed.
      s.OnBitmap.Load(Picture(13, 7, 1));
      s.OffBitmap.Load(Picture(5, 9, 2));
    }
    if (look == dsLamp) {
      s.Lampe()->SetLedPlasticColor(0x00FF00);
      s.Lampe()->SetLedClass(ialcRound);
      s.Lampe()->SetAngle(450);
      s.Lampe()->SetOuterBorderDepth(3);
    }
    ByteBuffer a = Record(s);
    TSchalter t;
    TReader r(a);
    t.readFromStream(r, 44);
    EXPECT_TRUE(r.AtEnd()) << look;
    EXPECT_EQ(t.Darstellung(), look);
    EXPECT_TRUE(t.Eingeschaltet());
    // The colours are returned as they were set, even in the button look, where the button itself
    // shows them exchanged at this moment.
    EXPECT_EQ(t.KnopfBeginColor(), 0x102030);
    EXPECT_EQ(t.KnopfEndColor(), 0x405060);
    // Writing the copy again also catches fields without a check of their own, and a button record
    // that stored the exchanged colours would differ here.
    EXPECT_EQ(Record(t), a) << "look " << look;
    if (look == dsButton) {
      // On shows the end colour first; after switching off the colours are as set.
      EXPECT_EQ(t.Knopf()->BeginColor(), 0x405060);
      t.SetEingeschaltet(false);
      EXPECT_EQ(t.Knopf()->BeginColor(), 0x102030);
    }
    if (look == dsUserBitmap) {
      EXPECT_EQ(t.OnBitmap.Dib, s.OnBitmap.Dib);
      EXPECT_EQ(t.OffBitmap.Bmp, s.OffBitmap.Bmp);
    }
    if (look == dsLamp) {
      EXPECT_EQ(t.Lampe()->LedClass(), ialcRound);
      EXPECT_EQ(t.Lampe()->Angle(), 450);
      EXPECT_TRUE(t.Lampe()->LedOn());
    }
  }
}

TEST(Schalter, VersionOneRecordTakesColourTypeAndPresetOnly) {
  ByteBuffer b;
  {
    TWriter w(b);
    // The first two values are the base element's ZIndex and transparency; the switch's own part
    // follows. Colour and type are single bytes without a tag, the preset is a Boolean.
    w.Integer(1);
    w.Boolean(false);
    w.RawU8(rot);
    w.RawU8(Drucktaster);
    w.Boolean(true);
  }
  TSchalter s;
  TReader r(b);
  s.readFromStream(r, 1);
  // Version 1 must stop after the preset. Asking for any later field would run past the end of
  // this record.
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(s.Farbe(), rot);
  EXPECT_EQ(s.Typ(), Drucktaster);
  EXPECT_TRUE(s.Eingeschaltet());
  // This record holds no size, so the element takes that of its picture plus the border.
  EXPECT_EQ(s.size(), QSize(s.OnBitmap.Bmp.Width() + 6, s.OnBitmap.Bmp.Height() + 6));
}

TEST(Schalter, DamagedEmbeddedPictureIsRefused) {
  TSchalter s;
  s.SetDarstellung(dsUserBitmap);
  s.OnBitmap.Load(Picture(4, 4, 3));
  s.OffBitmap.Load(Picture(4, 4, 4));
  ByteBuffer good = Record(s);
  // The on picture starts where the record's fixed part ends; find its "BM".
  size_t at = 0;
  for (size_t i = 0; i + 1 < good.size(); ++i)
    if (good[i] == 'B' && good[i + 1] == 'M') {
      at = i;
      break;
    }
  // 0 also stands for not found, and the offsets used below would then hit the start of the record
  // instead of the picture.
  ASSERT_GT(at, 0u);
  auto withFileSize = [&](std::uint32_t n) {
    ByteBuffer b = good;
    // In a BMP file the size is held in the four bytes after "BM", low byte first.
    for (int i = 0; i < 4; ++i) b[at + 2 + i] = static_cast<std::uint8_t>(n >> (8 * i));
    return b;
  };
  {  // Claims far more than the stream holds: refused before anything is taken.
    ByteBuffer b = withFileSize(0x7FFFFFF0);
    TSchalter t;
    TReader r(b);
    // The error is caught by hand because its kind matters here, not just that one is thrown.
    try {
      t.readFromStream(r, 44);
      FAIL() << "no error";
    } catch (const StreamError& e) {
      EXPECT_EQ(e.kind(), StreamError::ReadError);
    }
  }
  {  // Claims less than its own pixels need.
    // The headers of a BMP take at least 54 bytes, which leaves 6 of the 60. Four rows, each
    // filled up to a multiple of four bytes, need 16 or more.
    ByteBuffer b = withFileSize(60);
    TSchalter t;
    TReader r(b);
    try {
      t.readFromStream(r, 44);
      FAIL() << "no error";
    } catch (const StreamError& e) {
      EXPECT_EQ(e.kind(), StreamError::InvalidValue);
    }
  }
  {  // A width the file cannot hold.
    ByteBuffer b = good;
    // The width is at offset 18, low byte first. Changing its third byte turns 4 into 0x7F0004,
    // over eight million pixels.
    b[at + 18 + 2] = 0x7F;
    TSchalter t;
    TReader r(b);
    EXPECT_THROW(t.readFromStream(r, 44), StreamError);
  }
}

TEST(Schalter, SpaceTogglesAndPageKeysSetOncePerPress) {
  TSchalter s;
  s.setEnabled(true);
  s.show();
  s.setFocus();
  QTest::keyPress(&s, Qt::Key_Space);
  QTest::keyRelease(&s, Qt::Key_Space);
  EXPECT_TRUE(s.Eingeschaltet());
  QTest::keyClick(&s, Qt::Key_Space);
  EXPECT_FALSE(s.Eingeschaltet());
  // The keys are ordered so that each one finds the opposite state: Page Up and End switch on,
  // Home and Page Down switch off. A key without effect would fail its check.
  QTest::keyClick(&s, Qt::Key_PageUp);
  EXPECT_TRUE(s.Eingeschaltet());
  QTest::keyClick(&s, Qt::Key_Home);
  EXPECT_FALSE(s.Eingeschaltet());
  QTest::keyClick(&s, Qt::Key_End);
  EXPECT_TRUE(s.Eingeschaltet());
  QTest::keyClick(&s, Qt::Key_PageDown);
  EXPECT_FALSE(s.Eingeschaltet());
  // Auto-repeat is not another press.
  QTest::keyPress(&s, Qt::Key_Space);
  EXPECT_TRUE(s.Eingeschaltet());
  // The last argument marks the event as auto-repeat. Were it taken for a press, the switch would
  // go off again.
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
  QApplication::sendEvent(&s, &repeat);
  EXPECT_TRUE(s.Eingeschaltet());
  QTest::keyRelease(&s, Qt::Key_Space);
  EXPECT_TRUE(s.Eingeschaltet());
  s.hide();
}

TEST(Schalter, PushButtonIsOnFromKeyDownToKeyUp) {
  TSchalter s;
  s.SetTaster(true);
  s.show();
  s.setFocus();
  // Page Down and Home are included although they switch a normal switch off: on a push button
  // every one of these keys acts as the push.
  for (Qt::Key k : {Qt::Key_Space, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home}) {
    QTest::keyPress(&s, k);
    EXPECT_TRUE(s.Eingeschaltet()) << k;
    QTest::keyRelease(&s, k);
    EXPECT_FALSE(s.Eingeschaltet()) << k;
  }
  s.hide();
}

TEST(Schalter, MouseTogglesASwitchAndHoldsAPushButton) {
  TSchalter s;
  s.show();
  QTest::mousePress(&s, Qt::LeftButton);
  EXPECT_TRUE(s.Eingeschaltet());
  QTest::mouseRelease(&s, Qt::LeftButton);
  EXPECT_TRUE(s.Eingeschaltet());
  // The right button must leave the state alone; a toggle would have switched it off.
  QTest::mouseClick(&s, Qt::RightButton);
  EXPECT_TRUE(s.Eingeschaltet());
  QTest::mouseClick(&s, Qt::LeftButton);
  EXPECT_FALSE(s.Eingeschaltet());
  // A double-click (press, release, double-click, release) is two presses.
  QTest::mouseClick(&s, Qt::LeftButton);
  QTest::mouseDClick(&s, Qt::LeftButton);
  QTest::mouseRelease(&s, Qt::LeftButton);
  EXPECT_FALSE(s.Eingeschaltet());

  TSchalter p;
  p.SetTaster(true);
  p.SetDarstellung(dsButton);
  p.show();
  // The press lands on the button look and is handed to the element.
  QTest::mousePress(p.Knopf(), Qt::LeftButton);
  EXPECT_TRUE(p.Eingeschaltet());
  // The button look has a state of its own, which must follow the element on press and on release.
  EXPECT_TRUE(p.Knopf()->SwitchState());
  QTest::mouseRelease(p.Knopf(), Qt::LeftButton);
  EXPECT_FALSE(p.Eingeschaltet());
  EXPECT_FALSE(p.Knopf()->SwitchState());
}

TEST(Schalter, HotkeysToggleOrHold) {
  TSchalter s;
  s.Hotkeys[0]->Key = 'T';
  // For a switch, Action counts through its list of names: 1 toggles, 2 switches on and 3 switches
  // off.
  s.Hotkeys[0]->Action = 1;
  s.Hotkeys[1]->Key = 'O';
  s.Hotkeys[1]->Action = 2;
  s.Hotkeys[2]->Key = 'F';
  s.Hotkeys[2]->Action = 3;
  s.HotkeyDown('T', 0);
  s.HotkeyDown('T', 0);  // repeat while held
  EXPECT_TRUE(s.Eingeschaltet());
  s.HotkeyUp('T', 0);
  EXPECT_TRUE(s.Eingeschaltet());
  s.HotkeyDown('T', 0);
  s.HotkeyUp('T', 0);
  EXPECT_FALSE(s.Eingeschaltet());
  s.HotkeyDown('O', 0);
  EXPECT_TRUE(s.Eingeschaltet());
  // O is still held here. Each hotkey keeps track of its own key, so F works all the same.
  s.HotkeyDown('F', 0);
  EXPECT_FALSE(s.Eingeschaltet());

  TSchalter p;
  p.SetTaster(true);
  p.Hotkeys[3]->Key = 'P';
  p.Hotkeys[3]->Shift = ssShift;
  // In push button mode action 1 is the push, which lasts from the key going down to its release.
  p.Hotkeys[3]->Action = 1;
  p.HotkeyDown('P', ssShift);
  EXPECT_TRUE(p.Eingeschaltet());
  p.HotkeyUp('P', 0);  // Shift may already be up
  EXPECT_FALSE(p.Eingeschaltet());
}

TEST(Schalter, WebPressOfAPushButtonEndsAtTheFirstPollAfter250ms) {
  // The press is timed with this clock, so the test moves the time itself and does not wait.
  ScopedFakeClock clock(1000);
  clock.AdvanceMs(5000);
  TSchalter p;
  p.SetTaster(true);
  p.WebAction(2);
  EXPECT_TRUE(p.GetEingeschaltet());
  // Exactly 250 ms is not enough to end the press; it takes 251. GetEingeschaltet is more than a
  // getter, as the poll itself ends the press, so the number of calls matters.
  clock.AdvanceMs(250);
  EXPECT_TRUE(p.GetEingeschaltet());
  clock.AdvanceMs(1);
  EXPECT_TRUE(p.GetEingeschaltet());  // this poll ends the press and still reports on
  EXPECT_FALSE(p.GetEingeschaltet());
  // 0 marks that no web press is waiting to be ended.
  EXPECT_EQ(p.WebPressTick, 0u);

  TSchalter s;
  // A normal switch toggles with each web action and keeps its state, with no time limit.
  s.WebAction(2);
  EXPECT_TRUE(s.GetEingeschaltet());
  s.WebAction(2);
  EXPECT_FALSE(s.GetEingeschaltet());
}

TEST(Schalter, WheelSwitchesASwitchOnly) {
  TSchalter s;
  s.show();
  // The sign of the vertical angle decides: 120 switches on, -120 switches off.
  QWheelEvent up(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                 Qt::NoScrollPhase, false);
  QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(&s, &up);
  EXPECT_TRUE(s.Eingeschaltet());
  QApplication::sendEvent(&s, &down);
  EXPECT_FALSE(s.Eingeschaltet());
  TSchalter p;
  p.SetTaster(true);
  p.show();
  // This is the same event that switched s on; a push button ignores the wheel, since a turn has
  // no release to end the push.
  QApplication::sendEvent(&p, &up);
  EXPECT_FALSE(p.Eingeschaltet());
}
