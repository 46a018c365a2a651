#pragma once
// Direct port input and output of the process. The real back end grants ports with ioperm
// (never iopl) and needs CAP_SYS_RAWIO; tests use a simulated port space of their own. Which
// ports a device may ask for is decided above this layer (hardware/DRV_NT40).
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

// Whether the process holds CAP_SYS_RAWIO in its effective set.
bool HasRawIoCapability();
// The ioperm back end (all 65,536 ports); on a platform without port I/O every call fails
// with ENOSYS.
std::unique_ptr<PortIoBackend> MakeIopermBackend();

}  // namespace devices
