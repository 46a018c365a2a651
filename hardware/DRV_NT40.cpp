#include "hardware/DRV_NT40.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "platform/DeviceNotes.h"
#include "platform/IniFile.h"
#include "platform/UiServices.h"
#include "platform/devices/PortIo.h"

namespace {
constexpr std::uint32_t kDeviceType = 0xF100;
constexpr std::uint32_t kPciConfigFirst = 0xCF8, kPciConfigLast = 0xCFF;
constexpr std::uint32_t kLowestPermitted = 0x100;
// A list of port ranges; anything longer is no such list.
constexpr off_t kMaxPortsIni = 64 * 1024;

std::string Hex(std::uint32_t v) { return "$" + HexWord(static_cast<std::uint16_t>(v)); }
}  // namespace

TNT40::TNT40() : map_(kMapBytes, 0xFF), applied_(kMapBytes, 0xFF) {}
TNT40::~TNT40() = default;

TNT40& PortAccess() {
  static TNT40 driver;
  return driver;
}

void TNT40::SetBackend(std::unique_ptr<devices::PortIoBackend> backend) {
  WithdrawAll();
  open_ = false;
  users_ = 0;
  backend_.reset();
  testBackend_ = std::move(backend);
}

void TNT40::Report(const std::string& key, const std::string& text) {
  // During a run start each board that needs port access is named in the run's one list.
  if (devnotes::Add({}, text)) {
    reported_.insert(key);
    return;
  }
  if (!reported_.insert(key).second) return;
  ui::Ui().MessageBox(ByLanguage("Portzugriff", "Port access", "Acc\xE8s aux ports"), text, ui::Buttons::OK,
                      ui::Icon::Warning);
}

void TNT40::ReportNotAvailable() {
  Report("na", ByLanguage("Direkter Portzugriff ist auf diesem Rechner nicht verf\xFC" "gbar.",
                          "Direct port access is not available on this computer.",
                          "L'acc\xE8s direct aux ports n'est pas disponible sur cet ordinateur."));
}

void TNT40::LoadPermittedRanges() {
  permitted_.clear();
  // Opened once and checked as opened: a check by name and a later open by name could see two
  // different files. A link is refused; so is a folder where others could swap the file.
  const int fd = ::open(iniPath_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0 && errno == ENOENT) return;  // no file: nothing permitted
  struct stat st {};
  struct stat dir {};
  const std::string::size_type slash = iniPath_.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : iniPath_.substr(0, slash);
  const bool fileOk = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == 0 &&
                      !(st.st_mode & (S_IWGRP | S_IWOTH)) && st.st_size <= kMaxPortsIni;
  // A sticky folder lets nobody but root rename or remove root's file.
  const bool folderOk = ::stat(folder.c_str(), &dir) == 0 && S_ISDIR(dir.st_mode) && dir.st_uid == 0 &&
                        (!(dir.st_mode & (S_IWGRP | S_IWOTH)) || (dir.st_mode & S_ISVTX));
  std::string text;
  if (fileOk && folderOk) {
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    text.resize(got);
  }
  if (fd >= 0) ::close(fd);
  if (!fileOk || !folderOk) {
    Report("ini", ByLanguage("Die Datei " + iniPath_ +
                                 " wird nicht beachtet: sie geh\xF6rt nicht root oder andere d\xFCrfen sie \xE4ndern.",
                             "The file " + iniPath_ + " is ignored: it is not owned by root or others may change it.",
                             "Le fichier " + iniPath_ +
                                 " est ignor\xE9 : il n'appartient pas \xE0 root ou d'autres peuvent le modifier."));
    return;
  }
  TMemIniFile ini;
  ini.SetText(text);
  for (const std::string& line : ini.ReadSectionValues("Ports")) {
    const std::string value = line.substr(line.find('=') + 1);
    const auto dash = value.find('-');
    if (dash == std::string::npos) continue;
    const std::string a = value.substr(0, dash), b = value.substr(dash + 1);
    if (a.empty() || b.empty() || a.size() > 5 || b.size() > 5) continue;
    const std::uint16_t first = HexToWord(a), last = HexToWord(b);
    if (last >= first) permitted_.emplace_back(first, last);
  }
}

bool TNT40::RangePermitted(std::uint32_t first, std::uint32_t last) const {
  if (last < first || first < kLowestPermitted) return false;
  if (first <= kPciConfigLast && last >= kPciConfigFirst) return false;
  // Every port must lie in some permitted range (ranges may adjoin).
  std::uint32_t p = first;
  bool moved = true;
  while (moved && p <= last) {
    moved = false;
    for (const auto& [a, b] : permitted_)
      if (p >= a && p <= b) {
        p = static_cast<std::uint32_t>(b) + 1;
        moved = true;
      }
  }
  return p > last;
}

int TNT40::OpenDevice() {
  // Every interface of a run opens and closes once; the first open of a run reads the
  // permitted ranges, the last close ends the grants.
  if (users_++ == 0) LoadPermittedRanges();
  if (open_) return 0;
  if (testBackend_) {
    // A simulated space may play a machine without port access.
    if (const int e = testBackend_->Probe()) return e;
    open_ = true;
    return 0;
  }
  if (!devices::HasRawIoCapability()) return kFileNotFound;
  if (!backend_) backend_ = devices::MakeIopermBackend();
  if (const int e = backend_->Probe()) {
    // No port permission call in this kernel (ENOSYS) or none for this process (EPERM): the
    // device stays closed, and a device that asks for ports hears "not available" once.
    backend_.reset();
    return e;
  }
  open_ = true;
  return 0;
}

int TNT40::CloseDevice() {
  if (users_ > 0) --users_;
  if (users_ == 0) {
    WithdrawAll();
    open_ = false;
    reported_.clear();
  }
  return 0;
}

void TNT40::WithdrawAll() {
  devices::PortIoBackend* b = testBackend_ ? testBackend_.get() : backend_.get();
  if (b) {
    std::uint32_t p = 0;
    while (p < 65536) {
      if (applied_[p >> 3] >> (p & 7) & 1u) {
        ++p;
        continue;
      }
      std::uint32_t q = p;
      while (q < 65536 && !(applied_[q >> 3] >> (q & 7) & 1u)) ++q;
      b->Grant(static_cast<std::uint16_t>(p), q - p, false);
      p = q;
    }
  }
  std::fill(map_.begin(), map_.end(), 0xFF);
  std::fill(applied_.begin(), applied_.end(), 0xFF);
}

int TNT40::IoctlQuery(std::uint32_t function, std::uint32_t& answer) {
  if (!open_) return kNotOpen;
  answer = 0;
  (void)CtlCode(kDeviceType, function, 0, 0);
  return 0;
}

int TNT40::IoctlByte(std::uint16_t offset, std::uint8_t& value, std::uint32_t function) {
  if (!open_) return kNotOpen;
  if (offset >= kMapBytes) return kInvalidParameter;
  if (function == kWriteByte) {
    map_[offset] = value;
    return 0;
  }
  if (function == kReadByte) {
    value = map_[offset];
    return 0;
  }
  return kInvalidParameter;
}

int TNT40::ReadIOPMByte(std::uint16_t offset, std::uint8_t& value) {
  std::uint8_t v = value;
  const int e = IoctlByte(offset, v, kReadByte);
  if (e == 0) value = v;
  return e;
}

int TNT40::ActivateIOPM() {
  std::uint32_t answer = 0;
  if (const int e = IoctlQuery(kActivate, answer)) return e;
  devices::PortIoBackend* b = testBackend_ ? testBackend_.get() : backend_.get();
  if (!b) return kFileNotFound;
  // Apply the differences between the map and what the process holds, run by run.
  std::uint32_t p = 0;
  int first_error = 0;
  while (p < 65536) {
    const bool want = !MapDenies(p);
    const bool have = !(applied_[p >> 3] >> (p & 7) & 1u);
    if (want == have) {
      ++p;
      continue;
    }
    std::uint32_t q = p;
    while (q < 65536 && !MapDenies(q) == want && !(applied_[q >> 3] >> (q & 7) & 1u) == have) ++q;
    const int e = b->Grant(static_cast<std::uint16_t>(p), q - p, want);
    if (e == 0) {
      for (std::uint32_t k = p; k < q; ++k) {
        if (want)
          applied_[k >> 3] = static_cast<std::uint8_t>(applied_[k >> 3] & ~(1u << (k & 7)));
        else
          applied_[k >> 3] = static_cast<std::uint8_t>(applied_[k >> 3] | (1u << (k & 7)));
      }
    } else if (!first_error) {
      first_error = e;
    }
    p = q;
  }
  return first_error;
}

int TNT40::SetPortAccess(std::uint16_t first, std::uint16_t last, bool allow) {
  if (allow) {
    if (!open_) {
      ReportNotAvailable();
      return kNotOpen;
    }
    if (!RangePermitted(first, last)) {
      const std::string range = Hex(first) + "-" + Hex(last);
      Report("r" + range,
             ByLanguage("Zugriff auf die Ports " + range + " verweigert: der Bereich ist nicht freigegeben.",
                        "Access to the ports " + range + " refused: the range is not permitted.",
                        "Acc\xE8s aux ports " + range + " refus\xE9 : la plage n'est pas autoris\xE9" "e."));
      return kAccessDenied;
    }
  }
  if (last < first) return 0;
  std::uint8_t work = 0;
  for (std::uint32_t p = first; p <= last; ++p) {
    const auto offset = static_cast<std::uint16_t>(p >> 3);
    if (p == first || (p & 7) == 0)
      if (const int e = ReadIOPMByte(offset, work)) return e;
    if (allow)
      work = static_cast<std::uint8_t>(work & ~(1u << (p & 7)));
    else
      work = static_cast<std::uint8_t>(work | (1u << (p & 7)));
    if (p == last || (p & 7) == 7)
      if (const int e = WriteIOPMByte(offset, work)) return e;
  }
  return 0;
}

bool TNT40::Granted(std::uint16_t port) const { return open_ && !(applied_[port >> 3] >> (port & 7) & 1u); }

std::uint8_t TNT40::PortIn(std::uint16_t port) {
  devices::PortIoBackend* b = testBackend_ ? testBackend_.get() : backend_.get();
  if (!b || !Granted(port)) return 0xFF;
  return b->In(port);
}

void TNT40::PortOut(std::uint16_t port, std::uint8_t value) {
  devices::PortIoBackend* b = testBackend_ ? testBackend_.get() : backend_.get();
  if (!b || !Granted(port)) return;
  b->Out(port, value);
}

std::uint16_t TNT40::PortInWord(std::uint16_t port) {
  devices::PortIoBackend* b = testBackend_ ? testBackend_.get() : backend_.get();
  if (!b || port == 0xFFFF || !Granted(port) || !Granted(static_cast<std::uint16_t>(port + 1))) return 0xFFFF;
  return b->InWord(port);
}

void TNT40::PortOutWord(std::uint16_t port, std::uint16_t value) {
  devices::PortIoBackend* b = testBackend_ ? testBackend_.get() : backend_.get();
  if (!b || port == 0xFFFF || !Granted(port) || !Granted(static_cast<std::uint16_t>(port + 1))) return;
  b->OutWord(port, value);
}
