#pragma once
// Whether another program's clipboard offers a format, asked without waiting on it.
//
// On X11 the formats a clipboard offers are known only by asking its owner, and the toolkit's
// own question waits for the answer on the thread that asks - seconds, when the owner hangs.
// Here a thread of its own asks over a display connection of its own and gives up after a
// second; the answer comes back on the thread of the context object. Without X11 nothing is
// asked and no answer comes.
#include <QObject>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class ClipboardOfferProbe {
 public:
  // `answer` runs on context's thread with the answer to the latest Ask (false also when the
  // owner did not answer in time or there is no owner).
  ClipboardOfferProbe(QObject* context, std::string format, std::function<void(bool)> answer);
  ~ClipboardOfferProbe();  // waits for the thread, which gives up within a few milliseconds
  ClipboardOfferProbe(const ClipboardOfferProbe&) = delete;
  ClipboardOfferProbe& operator=(const ClipboardOfferProbe&) = delete;

  // The clipboard changed hands: ask its owner. An answer to an earlier question still on its
  // way is dropped.
  void Ask();
  // Drops any answer on its way (our own data went onto the clipboard).
  void Forget();
  // Whether this build can ask at all.
  static bool Available();

 private:
  void Work();
  QObject* context_;
  std::string format_;
  std::function<void(bool)> answer_;
  std::mutex mutex_;
  std::condition_variable wake_;
  unsigned asked_ = 0;     // the latest question, by number
  unsigned answered_ = 0;  // the latest the thread took up
  bool stop_ = false;
  std::thread thread_;
};
