#include "platform/qt/ClipboardOffer.h"

#include <QMetaObject>
#include <QPointer>
#include <chrono>
#include <utility>

#ifdef KEL_HAVE_X11
#include <X11/Xatom.h>

#include "platform/qt/SelectionAsk.h"
#endif

namespace {

#ifdef KEL_HAVE_X11
// Asks the CLIPBOARD selection's owner for its TARGETS and looks for `format` among them. Gives
// up after `limit` or when `stop` says so.
bool OwnerOffers(const std::string& format, std::chrono::milliseconds limit, const std::function<bool()>& stop) {
  bool offered = false;
  selectionask::AskOwner("CLIPBOARD", {"TARGETS"}, limit, stop, [&](Display* d, Window w, Atom into, Atom) {
    const Atom wanted = XInternAtom(d, format.c_str(), False);
    Atom type = None;
    int bits = 0;
    unsigned long count = 0, rest = 0;
    unsigned char* data = nullptr;
    // At most 1024 atoms are read: a list longer than that is no clipboard's.
    if (XGetWindowProperty(d, w, into, 0, 1024, True, XA_ATOM, &type, &bits, &count, &rest, &data) == Success &&
        data && type == XA_ATOM && bits == 32) {
      const auto* atoms = reinterpret_cast<const Atom*>(data);
      for (unsigned long i = 0; i < count && i < 1024; ++i)
        if (atoms[i] == wanted) offered = true;
    }
    if (data) XFree(data);
  });
  return offered;
}
#endif

}  // namespace

bool ClipboardOfferProbe::Available() {
#ifdef KEL_HAVE_X11
  return true;
#else
  return false;
#endif
}

ClipboardOfferProbe::ClipboardOfferProbe(QObject* context, std::string format, std::function<void(bool)> answer)
    : context_(context), format_(std::move(format)), answer_(std::move(answer)) {}

ClipboardOfferProbe::~ClipboardOfferProbe() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void ClipboardOfferProbe::Ask() {
  if (!Available()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++asked_;
  }
  // Started at the first question: a program that never sees another's clipboard needs none.
  if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
  wake_.notify_all();
}

void ClipboardOfferProbe::Forget() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++asked_;
  answered_ = asked_;
}

void ClipboardOfferProbe::Work() {
#ifdef KEL_HAVE_X11
  for (;;) {
    unsigned question = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || asked_ != answered_; });
      if (stop_) return;
      question = answered_ = asked_;
    }
    const bool offered = OwnerOffers(format_, std::chrono::milliseconds(1000), [this] {
      std::lock_guard<std::mutex> lock(mutex_);
      return stop_;
    });
    // Delivered on the context's thread, only if no newer question was asked meanwhile. The
    // owner of this probe is the context or lives in it: once it is gone, so is the event.
    QMetaObject::invokeMethod(
        context_,
        [this, question, offered] {
          {
            std::lock_guard<std::mutex> lock(mutex_);
            if (question != asked_) return;
          }
          answer_(offered);
        },
        Qt::QueuedConnection);
  }
#endif
}
