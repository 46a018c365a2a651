#pragma once
// Direct port access for cards on the ISA and PCI buses and parallel-port devices. A device
// asks for its address range at run start (TIOPort::RequestPortAccess -> SetPortAccess); the
// ranges are kept in a permission map of one bit per port (0 grants, 1 denies), and
// ActivateIOPM applies the map to the process through the port back end. Nothing is installed
// into the kernel: the back end is the ports the start granted with ioperm when the program was
// started with CAP_SYS_RAWIO, otherwise none (every map operation answers kNotOpen). Tests install a simulated port space.
//
// Which ports may be granted at all is decided by the administrator alone, in
// /etc/kelvanto/ports.ini (owned by root, writable by nobody else), section [Ports], one
// key per range: "<any name>=<first>-<last>" in hexadecimal ("LPT1=378-37A"). Ports below 0x100
// and the PCI configuration ports 0xCF8..0xCFF are never granted. Grants end when the last
// interface of a run stops. The kernel's grants are made once, at the program's start, for
// exactly those ranges, and the capability is dropped then (platform/devices/PortGrant): a
// range root adds later needs a new start.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace devices {
class PortIoBackend;
}

// The device control code of a function of the permission map.
constexpr std::uint32_t CtlCode(std::uint32_t deviceType, std::uint32_t function, std::uint32_t method,
                                std::uint32_t access) {
  return (deviceType << 16) | (access << 14) | (function << 2) | method;
}

class TNT40 {
 public:
  static constexpr int kNotOpen = 9997;       // the port device is not open
  static constexpr int kNoManager = 9998;
  static constexpr int kFileNotFound = 2;     // no port back end in this process
  static constexpr int kAccessDenied = 5;     // a range outside the permitted ones
  static constexpr int kInvalidParameter = 87;
  static constexpr std::uint32_t kWriteByte = 0x911, kReadByte = 0x912, kActivate = 0x920;
  static constexpr int kMapBytes = 8192;

  TNT40();
  ~TNT40();

  // Opens the port device for one user (an interface's run start); a second user shares it.
  // 0, or kFileNotFound / the back end's error when there is no usable back end.
  int OpenDevice();
  // One user less; the last one withdraws every grant and resets the map.
  int CloseDevice();
  bool DeviceOpen() const { return open_; }

  int IoctlQuery(std::uint32_t function, std::uint32_t& answer);
  int IoctlByte(std::uint16_t offset, std::uint8_t& value, std::uint32_t function);
  int WriteIOPMByte(std::uint16_t offset, std::uint8_t value) { return IoctlByte(offset, value, kWriteByte); }
  int ReadIOPMByte(std::uint16_t offset, std::uint8_t& value);
  int ActivateIOPM();
  // Grants (allow) or denies the ports first..last. A grant outside the permitted ranges, below
  // 0x100, over 0xCF8..0xCFF, or with last below first is refused with kAccessDenied and
  // reported once per run.
  int SetPortAccess(std::uint16_t first, std::uint16_t last, bool allow);

  // Port input and output of the devices: only ports the applied map grants reach the back
  // end; any other reads 0xFF and writes nothing.
  std::uint8_t PortIn(std::uint16_t port);
  void PortOut(std::uint16_t port, std::uint8_t value);
  // One 16-bit access; both ports must be granted (a word never wraps past 0xFFFF).
  std::uint16_t PortInWord(std::uint16_t port);
  void PortOutWord(std::uint16_t port, std::uint16_t value);
  bool Granted(std::uint16_t port) const;

  // The ranges read from the permitted-ports file at the last open.
  const std::vector<std::pair<std::uint16_t, std::uint16_t>>& PermittedRanges() const { return permitted_; }
  // Tests: a back end of their own (nullptr: choose as the program does) and another file.
  void SetBackend(std::unique_ptr<devices::PortIoBackend> backend);
  void SetPortsIniPath(const std::string& path) { iniPath_ = path; }
  // Reads the permitted ranges; a file that is not root's or that others may write is ignored
  // (outside a run start with one message; during one, each device refused a range says it). A
  // missing file permits nothing; a device refused a range then hears where root writes it.
  void LoadPermittedRanges();

 private:
  bool MapDenies(std::uint32_t port) const { return (map_[port >> 3] >> (port & 7)) & 1u; }
  bool RangePermitted(std::uint32_t first, std::uint32_t last) const;
  void Report(const std::string& key, const std::string& text);
  void ReportNotAvailable(std::uint16_t first, std::uint16_t last);
  // Why a range is not permitted and what root does about it; empty when it is permitted.
  std::string RangeRefusal(std::uint16_t first, std::uint16_t last) const;
  void WithdrawAll();

  std::unique_ptr<devices::PortIoBackend> backend_;
  std::unique_ptr<devices::PortIoBackend> testBackend_;
  bool open_ = false;
  int users_ = 0;
  std::vector<std::uint8_t> map_;      // 1 bits deny
  std::vector<std::uint8_t> applied_;  // what the back end grants now (1 bits deny)
  std::vector<std::pair<std::uint16_t, std::uint16_t>> permitted_;
  std::set<std::string> reported_;
  // The state of the permitted-ports file at the last load: ignored says why ("" when usable or
  // missing), missing when there was none.
  bool iniMissing_ = true;
  std::string iniIgnored_;
  // Why the last open found no port access: EPERM without CAP_SYS_RAWIO (the fake space plays
  // it with the same errno), EACCES when the kernel refuses although the capability is held,
  // ENOSYS without port I/O in this kernel.
  int openError_ = 0;
  // Empty: the machine's list (devices::PortsIniPath), looked up at each use.
  std::string iniPath_;
  std::string IniPath() const;
};

// Why this process has no direct port access: ENOSYS when the kernel offers no port I/O (said
// before anything else: no capability helps), EPERM when the program was started without
// CAP_SYS_RAWIO, EACCES when the kernel refused it although it was held; 0 when it has access.
int PortAccessUnavailableReason();
// The user's text for such a reason: for EPERM the setcap choice with its true risk.
std::string PortAccessUnavailableText(int reason, const std::string& program, const std::string& iniPath);

// The one port-access object of the program.
TNT40& PortAccess();
