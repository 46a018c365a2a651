#pragma once
// The sound card's input as the audio input component sees it: a list of devices ("none"
// first), a device to open, and buffers of 11025 stereo frames (44100 Hz, 16 bit, left sample
// first) that the device fills in the order they were queued and marks done. The component
// polls the flags in its step. The Qt Multimedia source serves by default; tests put a device
// of their own in its place and feed it frames.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

constexpr int kWaveFrames = 11025;  // 0.25 s
constexpr int kWaveRate = 44100;
constexpr std::uint32_t WHDR_DONE = 1, WHDR_PREPARED = 2;

struct TWaveHdr {
  std::vector<std::int16_t> Data = std::vector<std::int16_t>(2 * kWaveFrames);  // L, R, L, R, ...
  std::uint32_t Flags = 0;
  int Filled = 0;  // frames written so far
};

// One recording device driver.
class TWaveIn {
 public:
  virtual ~TWaveIn() = default;
  // The product names of the input devices, in device order.
  virtual std::vector<std::string> DeviceNames() = 0;
  // "" on success, else the driver's error text.
  virtual std::string Open(int device) = 0;
  virtual void Close() = 0;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  // Queues a prepared buffer; the driver fills it and sets WHDR_DONE.
  virtual void AddBuffer(TWaveHdr& h) = 0;
  // Takes a buffer back from the queue.
  virtual void RemoveBuffer(TWaveHdr& h) = 0;
};

std::unique_ptr<TWaveIn> NewWaveIn();
void SetWaveInFactory(std::function<std::unique_ptr<TWaveIn>()> factory);

// The wave-input object of the component.
class TAudioInput {
 public:
  TAudioInput();
  ~TAudioInput();
  // "KEIN" / "NONE" / "Aucun", then every device; list index i (i >= 1) names device i - 1.
  std::vector<std::string> DeviceList;
  int DeviceCount() const { return static_cast<int>(DeviceList.size()) - 1; }
  int DeviceID() const { return deviceID_; }
  void SetDeviceID(int id);
  void Open();
  void Close();
  void Start();
  void Stop();
  bool IsOpen() const { return open_; }
  TWaveIn& Driver() { return *driver_; }

 private:
  std::unique_ptr<TWaveIn> driver_;
  int deviceID_ = 0;
  bool open_ = false;
};

// Plays a WAV file in the background, cutting off one still playing. Tests put their own here.
void PlaySoundFile(const std::string& path);
void SetSoundPlayer(std::function<void(const std::string&)> player);
