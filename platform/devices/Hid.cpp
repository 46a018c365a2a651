#include "platform/devices/Hid.h"
#include "platform/BoundSeams.h"

#include <fcntl.h>
#include <hidapi.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>

#include "platform/Ansi.h"

namespace hid {
namespace {

std::string WideToAnsi(const wchar_t* w) {
  std::string out;
  if (!w) return out;
  for (std::size_t i = 0; w[i] != 0 && i < 256; ++i) out += CodePointToAnsi(static_cast<char32_t>(w[i]));
  return out;
}

class HidapiDevice : public THidDevice {
 public:
  explicit HidapiDevice(hid_device* d) : dev_(d) {}
  ~HidapiDevice() override { hid_close(dev_); }

  int Read(std::uint8_t* buf, std::size_t size, int waitMs) override {
    if (size < 2) return 0;
    // The devices of our families send unnumbered reports: hidapi hands the data without the
    // report id, which the device classes expect at offset 0.
    const int got = hid_read_timeout(dev_, buf + 1, size - 1, std::clamp(waitMs, 0, kReadWaitMs));
    if (got <= 0) return got < 0 ? -1 : 0;
    buf[0] = 0;
    return got + 1;
  }
  int Write(const std::uint8_t* buf, std::size_t size) override { return hid_write(dev_, buf, size); }
  int SendFeature(const std::uint8_t* buf, std::size_t size) override {
    return hid_send_feature_report(dev_, buf, size);
  }
  void Flush() override {
    std::uint8_t buf[64];
    // Bounded: a device that streams faster than we drop still lets the caller go.
    for (int i = 0; i < 200 && hid_read_timeout(dev_, buf, sizeof buf, 0) > 0; ++i) {
    }
  }

 private:
  hid_device* dev_;
};

class HidapiBackend : public THidBackend {
 public:
  std::vector<TDeviceEntry> Enumerate() override {
    std::vector<TDeviceEntry> out;
    if (!Init()) return out;
    hid_device_info* all = hid_enumerate(0, 0);
    for (hid_device_info* d = all; d && out.size() < 1024; d = d->next) {
      TDeviceEntry e;
      e.VendorID = d->vendor_id;
      e.ProductID = d->product_id;
      e.Path = d->path ? d->path : "";
      e.Manufacturer = WideToAnsi(d->manufacturer_string);
      e.Product = WideToAnsi(d->product_string);
      out.push_back(std::move(e));
    }
    hid_free_enumeration(all);
    return out;
  }
  std::unique_ptr<THidDevice> Open(const std::string& path) override {
    if (path.empty() || !Init()) {
      errno = path.empty() ? ENOENT : EIO;
      return nullptr;
    }
    hid_device* d = hid_open_path(path.c_str());
    if (!d) {
      // hidapi keeps the cause only as a text and may have spent errno since; the node's own
      // open says it again.
      const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
      const int error = fd < 0 ? errno : EIO;
      if (fd >= 0) ::close(fd);
      errno = error;
      return nullptr;
    }
    return std::make_unique<HidapiDevice>(d);
  }
  bool Init() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!initialised_) {
      if (hid_init() != 0) {
        std::fprintf(stderr, "HID: hid_init failed\n");
        return false;
      }
      initialised_ = true;
    }
    return true;
  }
  void Exit() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (initialised_) hid_exit();
    initialised_ = false;
  }
  bool Initialised() {
    std::lock_guard<std::mutex> lock(mutex_);
    return initialised_;
  }

 private:
  std::mutex mutex_;
  bool initialised_ = false;
};

HidapiBackend& Real() {
  static HidapiBackend b;
  return b;
}
THidBackend* g_test = nullptr;

std::mutex refusedMutex;
// Installed from other files' static initialisers: made on first use, never reset after.
OpenRefusedHandler& RefusedHandler() {
  static OpenRefusedHandler h;
  return h;
}

}  // namespace

THidBackend& Backend() { return g_test ? *g_test : static_cast<THidBackend&>(Real()); }
void SetBackendForTests(THidBackend* b) { g_test = b; }
void Shutdown() { Real().Exit(); }
bool LibraryInitialised() { return Real().Initialised(); }

void SetOpenRefusedHandler(OpenRefusedHandler handler) {
  std::lock_guard<std::mutex> lk(refusedMutex);
  RefusedHandler() = std::move(handler);
}
bool OpenRefusedHandlerBound() {
  std::lock_guard<std::mutex> lk(refusedMutex);
  return static_cast<bool>(RefusedHandler());
}

std::unique_ptr<THidDevice> OpenDevice(const std::string& path) {
  errno = 0;
  auto device = Backend().Open(path);
  if (device) return device;
  const int error = errno;
  OpenRefusedHandler h;
  {
    std::lock_guard<std::mutex> lk(refusedMutex);
    h = RefusedHandler();
  }
  if (h) h(TOpenRefusal{path, error});
  return nullptr;
}

}  // namespace hid
