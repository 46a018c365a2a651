/*
 * Checks port requests against the ranges in StartGrant().Held and does the access with the x86
 * port instructions. Grant makes no system call and the reads and writes check nothing, so a
 * caller needs a successful Grant first: touching an ungranted port faults the process.
 */
#include "platform/devices/PortIo.h"

#include <cerrno>
#include <string>

#include "platform/devices/PortGrant.h"

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define KEL_HAS_PORT_IO 1
#endif

namespace devices {

namespace {
class IopermBackend : public PortIoBackend {
 public:
  int Probe() override {
#ifdef KEL_HAS_PORT_IO
    return 0;
#else
    return ENOSYS;
#endif
  }
  int Grant(std::uint16_t first, std::uint32_t count, bool on) override {
#ifdef KEL_HAS_PORT_IO
    if (!on || count == 0) return 0;
    const std::uint32_t last = first + count - 1;
    // Every port in some range the start holds (ranges may adjoin).
    std::uint32_t p = first;
    bool moved = true;
    // Held may be in any order, so passes repeat until none moves p. Asking 0x370 to 0x37F of
    // {0x378-0x37F, 0x370-0x377}, p goes to 0x378, then 0x380, past last.
    while (moved && p <= last) {
      moved = false;
      for (const auto& [a, b] : StartGrant().Held)
        if (p >= a && p <= b) {
          // In 32 bits a range ending at 0xFFFF gives 0x10000 instead of wrapping to 0.
          p = static_cast<std::uint32_t>(b) + 1;
          moved = true;
        }
    }
    return p > last ? 0 : EPERM;
#else
    (void)first;
    (void)count;
    (void)on;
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
