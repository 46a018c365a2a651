// The shared scroll box: scrolls are reported, zoom mode turns wheel steps into zoom steps.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include "platform/qt/SBEx.h"

namespace {
// The wheel turn goes in the angle delta, where 120 is one notch of a usual mouse wheel. sendEvent
// delivers the event before it returns, so the counters can be checked straight after the call.
void Wheel(QWidget* w, int dy, Qt::MouseButtons buttons = Qt::NoButton) {
  QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, dy), buttons, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(w, &e);
}
}  // namespace

TEST(ScrollBoxEx, ReportsScrollsAndZoomsInZoomMode) {
  TScrollBoxEx box;
  box.resize(100, 100);
  // The box takes ownership of the content in setWidget, so nothing deletes it here. Its height of
  // 1000 against the box's 100 gives the vertical bar a range to move in.
  auto* content = new QWidget;
  content->resize(100, 1000);
  box.setWidget(content);
  box.show();
  EXPECT_TRUE(box.SmoothScrolling());
  EXPECT_TRUE(box.verticalScrollBar()->hasTracking());
  int scrolls = 0, ups = 0, downs = 0;
  int seen = -1;
  box.OnScroll = [&](TScrollBoxEx& b, int, bool horz) {
    EXPECT_FALSE(horz);
    seen = b.verticalScrollBar()->value();
    ++scrolls;
  };
  box.OnZoomUp = [&](TScrollBoxEx&) { ++ups; };
  box.OnZoomDown = [&](TScrollBoxEx&) { ++downs; };

  box.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(scrolls, 1);
  int before = box.verticalScrollBar()->value();
  EXPECT_GT(before, 0);
  EXPECT_EQ(seen, before) << "the scroll is done before it is reported";

  box.WillsteZoom = true;
  // One notch down and two up: with unequal counts, swapped handlers would fail the checks below.
  Wheel(box.viewport(), -120);
  Wheel(box.viewport(), 120);
  Wheel(box.viewport(), 120);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 2);
  EXPECT_EQ(box.verticalScrollBar()->value(), before) << "zoom mode does not scroll";
  EXPECT_EQ(scrolls, 1) << "nor does it report a scroll";
  // With the left button held the wheel scrolls as usual.
  Wheel(box.viewport(), -120, Qt::LeftButton);
  // The count of zoom steps stays at 1 while the scroll count rises to 2, so the held button
  // bypasses zooming although WillsteZoom is still on.
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(scrolls, 2);

  box.SetSmoothScrolling(false);
  EXPECT_FALSE(box.verticalScrollBar()->hasTracking());
}
