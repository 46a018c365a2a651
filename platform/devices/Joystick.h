#pragma once
// Game controllers as the joystick interfaces see them: positions 0..65535 on six axes (X, Y, Z,
// U, V, R), a button mask and the hat as a point-of-view value in hundredths of a degree (65535
// while centred). The default back end reads the Linux joystick device /dev/input/js<id>; tests
// install a back end of their own.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace joy {

constexpr std::uint16_t kPovCentred = 65535;

struct TJoyState {
  std::array<std::uint16_t, 6> Axes{32768, 32768, 32768, 32768, 32768, 32768};  // X Y Z U V R
  std::uint32_t Buttons = 0;
  std::uint16_t Pov = kPovCentred;
};

class TJoyBackend {
 public:
  virtual ~TJoyBackend() = default;
  // One more than the highest identifier that may hold a controller.
  virtual int NumDevs() = 0;
  // The controller's state now; false when it is absent or cannot be read.
  virtual bool Query(int id, TJoyState& state) = 0;
};

// The installed back end (the Linux joystick device when none is installed).
TJoyBackend& Backend();
void SetBackend(TJoyBackend* backend);
// The identifiers whose query answers now (the joystick lists of the dialogs).
std::vector<int> PresentIds();

// One Linux joystick device: its js_event records folded into a state. The axis map says which
// absolute axis each event axis number is (JSIOCGAXMAP); a device that cannot tell gets the order
// of a common game pad.
class TJsReader {
 public:
  static constexpr std::size_t kEventSize = 8;  // struct js_event
  TJsReader();
  explicit TJsReader(const std::vector<std::uint8_t>& axisMap);
  // Folds whole records; a partial record waits for its rest.
  void Feed(const std::uint8_t* bytes, std::size_t n);
  const TJoyState& State() const { return state_; }

 private:
  void Event(std::uint8_t type, std::uint8_t number, std::int16_t value);
  std::vector<std::uint8_t> axisMap_;
  std::vector<std::uint8_t> pending_;
  int hatX_ = 0, hatY_ = 0;
  TJoyState state_;
};

// Reads what a non-blocking descriptor holds now (at most 4096 records) into the reader; false
// when the device is gone (end of file or an error other than "nothing yet").
bool DrainJsEvents(int fd, TJsReader& reader);

// -32767..32767 onto 0..65535.
std::uint16_t AxisToRaw(std::int16_t v);
// The hat's directions (-1, 0, 1 each; y -1 is up) as a point-of-view value.
std::uint16_t HatToPov(int x, int y);

// Reads /dev/input/js<id>, each device opened at its first query and kept; a device that fails
// is closed and opened again at a later query.
class TLinuxJoyBackend : public TJoyBackend {
 public:
  ~TLinuxJoyBackend() override;
  int NumDevs() override;
  bool Query(int id, TJoyState& state) override;

 private:
  struct Dev {
    int Fd = -1;
    std::unique_ptr<TJsReader> Reader;
  };
  std::vector<Dev> devs_;
};

}  // namespace joy
