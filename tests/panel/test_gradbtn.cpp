// The gradient button's own mouse and key handling, and the switch state its owner sets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "panel/inputs/GradBtn.h"

TEST(GradBtn, PressSwapsReleaseClicksOnce) {
  TGradBtn b;
  b.show();
  int clicks = 0;
  b.OnClick = [&] { ++clicks; };
  const TColor begin = b.BeginColor(), end = b.EndColor();
  // Only the left button counts, so a right press must leave both the look and the colours as they
  // were at rest.
  QTest::mousePress(&b, Qt::RightButton);
  EXPECT_TRUE(b.Sunken());
  EXPECT_EQ(b.BeginColor(), begin);
  QTest::mouseRelease(&b, Qt::RightButton);
  QTest::mousePress(&b, Qt::LeftButton);
  // Sunken() is true at rest and false while the button is held, the reverse of what the name
  // suggests.
  EXPECT_FALSE(b.Sunken());
  EXPECT_EQ(b.BeginColor(), end);  // exchanged while pressed
  QTest::mouseRelease(&b, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(b.Sunken());
  EXPECT_EQ(b.BeginColor(), begin);
  // Released outside: no click, the look returns.
  QTest::mousePress(&b, Qt::LeftButton);
  // The point must lie outside the button, so this step relies on the widget being smaller than
  // 200 pixels.
  QTest::mouseRelease(&b, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(b.Sunken());
  EXPECT_EQ(b.BeginColor(), begin);
  b.setFocus();
  QTest::keyClick(&b, Qt::Key_Return);
  EXPECT_EQ(clicks, 2);
}

TEST(GradBtn, OwnerHandledButtonShowsTheSwitchState) {
  TGradBtn b;
  b.BisteKnopf = true;
  b.SwapColors = false;
  b.show();
  int clicks = 0;
  b.OnClick = [&] { ++clicks; };
  QTest::mouseClick(&b, Qt::LeftButton);
  EXPECT_EQ(clicks, 0);
  // Read after the click, so these are the colours the switch state starts from.
  const TColor begin = b.BeginColor(), end = b.EndColor();
  // The colours swap here even with SwapColors off, and Sunken() follows the state passed in.
  b.SetSwitchState(true);
  EXPECT_EQ(b.BeginColor(), end);
  EXPECT_TRUE(b.Sunken());
  b.SetSwitchState(false);
  EXPECT_EQ(b.BeginColor(), begin);
  EXPECT_FALSE(b.Sunken());
}

TEST(GradBtn, AcceleratorClicks) {
  QWidget w;
  TGradBtn b(&w);
  b.SetCaption("&Start");
  int clicks = 0;
  b.OnClick = [&] { ++clicks; };
  w.show();
  // Qt matches window shortcuts only in the active window, and the key goes to the parent, not the
  // button.
  QApplication::setActiveWindow(&w);
  QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(clicks, 1);
  b.SetCaption("&&Start");  // a doubled "&" marks nothing
  // The count staying at 1 also shows that the new caption dropped the old Alt+S.
  QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(clicks, 1);
}
