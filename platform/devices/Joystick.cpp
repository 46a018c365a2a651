#include "platform/devices/Joystick.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <linux/joystick.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>

namespace joy {

namespace {
TJoyBackend*& Installed() {
  static TJoyBackend* b = nullptr;
  return b;
}
// A device may hold more axes than it reports numbers for: the map has one byte per axis
// number of the event, as the driver keeps it.
constexpr std::size_t kMapSize = ABS_CNT;
constexpr int kMaxDevices = 32;
// Events taken in one query at most: a device that floods cannot hold the step.
constexpr int kMaxRecordsPerQuery = 4096;

std::vector<std::uint8_t> PadMap() {
  std::vector<std::uint8_t> m(kMapSize, ABS_MAX);
  const std::uint8_t order[] = {ABS_X, ABS_Y, ABS_Z, ABS_RX, ABS_RY, ABS_RZ, ABS_HAT0X, ABS_HAT0Y};
  for (std::size_t i = 0; i < sizeof order; ++i) m[i] = order[i];
  return m;
}
}  // namespace

TJoyBackend& Backend() {
  if (Installed()) return *Installed();
  static TLinuxJoyBackend linux;
  return linux;
}
void SetBackend(TJoyBackend* backend) { Installed() = backend; }

std::vector<int> PresentIds() {
  std::vector<int> ids;
  TJoyBackend& b = Backend();
  const int n = std::min(b.NumDevs(), kMaxDevices);
  for (int i = 0; i < n; ++i) {
    TJoyState s;
    if (b.Query(i, s)) ids.push_back(i);
  }
  return ids;
}

std::uint16_t AxisToRaw(std::int16_t v) {
  const int c = v < -32767 ? -32767 : v;
  return static_cast<std::uint16_t>(std::lround((c + 32767) * 65535.0 / 65534.0));
}

std::uint16_t HatToPov(int x, int y) {
  if (x == 0 && y == 0) return kPovCentred;
  // Clockwise from up in eighths.
  static const int kPov[3][3] = {{31500, 0, 4500}, {27000, -1, 9000}, {22500, 18000, 13500}};
  return static_cast<std::uint16_t>(kPov[y + 1][x + 1]);
}

TJsReader::TJsReader() : axisMap_(PadMap()) {}
TJsReader::TJsReader(const std::vector<std::uint8_t>& axisMap) : axisMap_(axisMap) {
  axisMap_.resize(kMapSize, ABS_MAX);
}

void TJsReader::Feed(const std::uint8_t* bytes, std::size_t n) {
  pending_.insert(pending_.end(), bytes, bytes + n);
  std::size_t at = 0;
  for (; pending_.size() - at >= kEventSize; at += kEventSize) {
    const std::uint8_t* e = pending_.data() + at;
    std::int16_t value;
    std::memcpy(&value, e + 4, 2);
    Event(e[6], e[7], value);
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
}

void TJsReader::Event(std::uint8_t type, std::uint8_t number, std::int16_t value) {
  type &= static_cast<std::uint8_t>(~JS_EVENT_INIT);
  if (type == JS_EVENT_BUTTON) {
    if (number >= 32) return;  // the mask holds 32 buttons
    const std::uint32_t bit = 1u << number;
    state_.Buttons = value ? state_.Buttons | bit : state_.Buttons & ~bit;
    return;
  }
  if (type != JS_EVENT_AXIS || number >= axisMap_.size()) return;
  const int sign = value < 0 ? -1 : value > 0 ? 1 : 0;
  switch (axisMap_[number]) {
    case ABS_X: state_.Axes[0] = AxisToRaw(value); break;
    case ABS_Y: state_.Axes[1] = AxisToRaw(value); break;
    case ABS_Z: case ABS_THROTTLE: state_.Axes[2] = AxisToRaw(value); break;
    case ABS_RX: state_.Axes[3] = AxisToRaw(value); break;
    case ABS_RY: state_.Axes[4] = AxisToRaw(value); break;
    case ABS_RZ: case ABS_RUDDER: state_.Axes[5] = AxisToRaw(value); break;
    case ABS_HAT0X: hatX_ = sign; state_.Pov = HatToPov(hatX_, hatY_); break;
    case ABS_HAT0Y: hatY_ = sign; state_.Pov = HatToPov(hatX_, hatY_); break;
    default: break;
  }
}

bool DrainJsEvents(int fd, TJsReader& reader) {
  std::uint8_t buf[64 * TJsReader::kEventSize];
  for (int taken = 0; taken < kMaxRecordsPerQuery; taken += 64) {
    const ssize_t got = ::read(fd, buf, sizeof buf);
    if (got > 0) {
      reader.Feed(buf, static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    return false;
  }
  return true;
}

TLinuxJoyBackend::~TLinuxJoyBackend() {
  for (auto& d : devs_)
    if (d.Fd >= 0) ::close(d.Fd);
}

int TLinuxJoyBackend::NumDevs() {
  int n = 0;
  for (int i = 0; i < kMaxDevices; ++i)
    if (::access(("/dev/input/js" + std::to_string(i)).c_str(), F_OK) == 0) n = i + 1;
  return n;
}

bool TLinuxJoyBackend::Query(int id, TJoyState& state) {
  if (id < 0 || id >= kMaxDevices) return false;
  if (devs_.size() <= static_cast<std::size_t>(id)) devs_.resize(static_cast<std::size_t>(id) + 1);
  Dev& d = devs_[static_cast<std::size_t>(id)];
  if (d.Fd < 0) {
    d.Fd = ::open(("/dev/input/js" + std::to_string(id)).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (d.Fd < 0) return false;
    std::vector<std::uint8_t> map(kMapSize, ABS_MAX);
    std::uint8_t axes = 0;
    if (::ioctl(d.Fd, JSIOCGAXES, &axes) == 0 && ::ioctl(d.Fd, JSIOCGAXMAP, map.data()) >= 0)
      d.Reader = std::make_unique<TJsReader>(map);
    else
      d.Reader = std::make_unique<TJsReader>();
  }
  if (!DrainJsEvents(d.Fd, *d.Reader)) {
    // Unplugged (ENODEV) or closed: absent until it opens again.
    ::close(d.Fd);
    d.Fd = -1;
    d.Reader.reset();
    return false;
  }
  state = d.Reader->State();
  return true;
}

}  // namespace joy
