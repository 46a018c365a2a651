#pragma once
// MIDI devices as the MIDI interfaces see them: numbered outputs and inputs with names, short
// messages (status in bits 0..7, first data byte in bits 8..15, second in 16..23) sent to an
// output and delivered from an input on a thread of the back end. The default back end is the
// ALSA sequencer; tests install one of their own.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace midi {

// Called on the back end's input thread for every short message of an open input.
using InHandler = std::function<void(std::uint32_t message)>;

class TMidiBackend {
 public:
  virtual ~TMidiBackend() = default;
  // The names in device-number order (device 0 first).
  virtual void ListDevices(std::vector<std::string>& outputs, std::vector<std::string>& inputs) = 0;
  // A handle above 0, or 0 when the device cannot be opened.
  virtual int OpenIn(int device, InHandler handler) = 0;
  // Once it returns, the input's handler is not called any more.
  virtual void CloseIn(int handle) = 0;
  virtual int OpenOut(int device) = 0;
  virtual void CloseOut(int handle) = 0;
  virtual void SendShort(int handle, std::uint32_t message) = 0;
  // The input's messages go straight to the output until disconnected.
  virtual void Connect(int in, int out) = 0;
  virtual void Disconnect(int in, int out) = 0;
};

// The installed back end, else the ALSA sequencer's.
TMidiBackend& Backend();
void SetBackend(TMidiBackend* backend);

inline std::uint32_t ShortMsg(std::uint8_t status, std::uint8_t d1, std::uint8_t d2) {
  return status | (std::uint32_t(d1) << 8) | (std::uint32_t(d2) << 16);
}
// The data bytes a status byte takes (0, 1 or 2); -1 for a byte that starts no short message
// (a data byte, system exclusive and its end, undefined system bytes).
int DataBytesOf(std::uint8_t status);
// The short messages of a byte stream as a device sends it: running status kept, real-time bytes
// taken where they stand, system exclusive skipped up to its end, a data byte without a status
// dropped. Messages are appended; returns their count.
std::size_t ParseShortMessages(const std::uint8_t* bytes, std::size_t n, std::vector<std::uint32_t>& out);
// The bytes of a short message (1 to 3); none for a status that starts no short message.
std::vector<std::uint8_t> ShortBytes(std::uint32_t message);

// The ALSA sequencer: outputs are the ports others may write to, inputs those others may read
// from (our own client left out). One input thread serves every open input.
std::unique_ptr<TMidiBackend> MakeAlsaBackend();

}  // namespace midi
