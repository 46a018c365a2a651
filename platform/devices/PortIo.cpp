#include "platform/devices/PortIo.h"

#include <cerrno>
#include <fstream>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define KEL_HAS_PORT_IO 1
#endif

namespace devices {

bool HasRawIoCapability() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line)) {
    if (line.rfind("CapEff:", 0) != 0) continue;
    try {
      const unsigned long long caps = std::stoull(line.substr(7), nullptr, 16);
      return (caps >> 17) & 1u;  // CAP_SYS_RAWIO
    } catch (const std::exception&) {
      return false;
    }
  }
  return false;
}

namespace {
class IopermBackend : public PortIoBackend {
 public:
  int Probe() override {
#ifdef KEL_HAS_PORT_IO
    // Withdrawing a permission nobody granted changes nothing, but tells whether the call
    // exists and is allowed.
    return ioperm(0xFFFF, 1, 0) == 0 ? 0 : errno;
#else
    return ENOSYS;
#endif
  }
  int Grant(std::uint16_t first, std::uint32_t count, bool on) override {
#ifdef KEL_HAS_PORT_IO
    return ioperm(first, count, on ? 1 : 0) == 0 ? 0 : errno;
#else
    return ENOSYS;
#endif
  }
  std::uint8_t In(std::uint16_t port) override {
#ifdef KEL_HAS_PORT_IO
    return inb(port);
#else
    return 0xFF;
#endif
  }
  void Out(std::uint16_t port, std::uint8_t value) override {
#ifdef KEL_HAS_PORT_IO
    outb(value, port);
#endif
  }
  std::uint16_t InWord(std::uint16_t port) override {
#ifdef KEL_HAS_PORT_IO
    return inw(port);
#else
    return 0xFFFF;
#endif
  }
  void OutWord(std::uint16_t port, std::uint16_t value) override {
#ifdef KEL_HAS_PORT_IO
    outw(value, port);
#endif
  }
};
}  // namespace

std::unique_ptr<PortIoBackend> MakeIopermBackend() { return std::make_unique<IopermBackend>(); }

}  // namespace devices
