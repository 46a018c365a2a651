#pragma once
// Direct port input and output of the process. The real back end works on the ports the
// program's start granted with ioperm (never iopl) before it gave up CAP_SYS_RAWIO
// (platform/devices/PortGrant); tests use a simulated port space of their own. Which ports a
// device may ask for is decided above this layer (hardware/DRV_NT40).
#include <cstdint>
#include <memory>
#include <string>

namespace devices {

class PortIoBackend {
 public:
  virtual ~PortIoBackend() = default;
  // 0 when the back end can work in this process; otherwise an errno value (ENOSYS: the
  // kernel has no port permission call, EPERM: the process may not use it).
  virtual int Probe() = 0;
  // Grants (on) or withdraws count ports from first on; 0 or an errno value.
  virtual int Grant(std::uint16_t first, std::uint32_t count, bool on) = 0;
  virtual std::uint8_t In(std::uint16_t port) = 0;
  virtual void Out(std::uint16_t port, std::uint8_t value) = 0;
  // One 16-bit bus cycle at port (and port + 1): cards with word registers latch both halves
  // at once, so a word is never two byte accesses.
  virtual std::uint16_t InWord(std::uint16_t port) = 0;
  virtual void OutWord(std::uint16_t port, std::uint16_t value) = 0;
};

// The back end on the ranges the start granted (StartGrant().Held): a grant inside them
// succeeds, any other is EPERM, as ioperm without the capability answers; a withdrawal keeps
// the start's grant, which could not be made again. On a platform without port I/O every call
// fails with ENOSYS.
std::unique_ptr<PortIoBackend> MakeIopermBackend();

}  // namespace devices
