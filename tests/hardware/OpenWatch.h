#pragma once
// Every path this process asks the system to open (whether the open succeeds or not) while a
// TOpenWatch lives: the test program puts itself in front of the C library's open calls, so a
// device class cannot reach a file or device node unseen, whichever layer opens it.
#include <functional>
#include <string>
#include <vector>

class TOpenWatch {
 public:
  TOpenWatch();
  ~TOpenWatch();
  TOpenWatch(const TOpenWatch&) = delete;
  TOpenWatch& operator=(const TOpenWatch&) = delete;
  std::vector<std::string> Paths() const;
  // Called with each path before its open goes on (in the opening thread, once per call): a
  // test moves a name in the very moment between a class's look at it and its open.
  void OnOpen(std::function<void(const std::string&)> hook);
};
