#pragma once
// What a test waits for - a thread's answer, a peer's bytes, a child's line - comes when it comes:
// a machine busy with other work may take seconds where an idle one takes a millisecond. A test
// waits for the event itself; the bound below only stops a test that would hang, and no event a
// test waits for comes near it.
#include <chrono>
#include <thread>

constexpr int kHangBoundMs = 120000;

// Waits, without any event loop, until cond holds; false only after the hang bound.
template <class F>
bool WaitUntil(F cond, int boundMs = kHangBoundMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
  while (!cond()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
