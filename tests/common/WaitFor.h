#pragma once
// Waits for what a widget test needs to see, serving Qt's events meanwhile: a window shown, a
// run's value drawn. False only after the hang bound (tests/support/platform/HangBound.h), or
// after `ms` where a test means to see that something did not come.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include "platform/HangBound.h"

template <class F>
bool WaitFor(F cond, int ms = kHangBoundMs) {
  QElapsedTimer t;
  t.start();
  while (!cond()) {
    if (t.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QTest::qWait(5);
  }
  return true;
}
