#pragma once
// Waits for what a widget test needs to see, serving Qt's events meanwhile: a window shown, a
// run's value drawn. False when it did not come within `ms`.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

template <class F>
bool WaitFor(F cond, int ms) {
  QElapsedTimer t;
  t.start();
  while (!cond()) {
    if (t.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QTest::qWait(5);
  }
  return true;
}
