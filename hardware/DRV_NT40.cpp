#include "hardware/DRV_NT40.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/UiServices.h"
#include "platform/devices/PortIo.h"

namespace {
constexpr std::uint32_t kDeviceType = 0xF100;
constexpr std::uint32_t kPciConfigFirst = 0xCF8, kPciConfigLast = 0xCFF;
constexpr std::uint32_t kLowestPermitted = 0x100;
// A list of port ranges; anything longer is no such list.
constexpr off_t kMaxPortsIni = 64 * 1024;

std::string Folder(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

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

std::string TNT40::RangeRefusal(std::uint16_t first, std::uint16_t last) const {
  if (RangePermitted(first, last)) return {};
  const std::string range = Hex(first) + "-" + Hex(last);
  if (last < first || first < kLowestPermitted || (first <= kPciConfigLast && last >= kPciConfigFirst))
    return ByLanguage("Die Ports " + range + " werden nie freigegeben (unter $0100 oder PCI-Konfiguration $0CF8-$0CFF).",
                      "The ports " + range + " are never granted (below $0100 or the PCI configuration $0CF8-$0CFF).",
                      "Les ports " + range + " ne sont jamais accord\xE9s (sous $0100 ou configuration PCI $0CF8-$0CFF).");
  // The line root adds: the range in the file's own form, without the "$".
  const std::string line = HexWord(first) + "-" + HexWord(last);
  if (!iniIgnored_.empty())
    return ByLanguage("Die Ports " + range + " sind nicht freigegeben: " + iniIgnored_,
                      "The ports " + range + " are not granted: " + iniIgnored_,
                      "Les ports " + range + " ne sont pas accord\xE9s : " + iniIgnored_);
  if (iniMissing_)
    return ByLanguage(
        "Die Ports " + range + " sind nicht freigegeben: " + iniPath_ +
            " fehlt. root legt die Datei an (Eigent\xFCmer root, von niemand anderem beschreibbar), mit dem Bereich unter [Ports]: "
            "sudo mkdir -p " + Folder(iniPath_) + " && printf '[Ports]\\nKarte=" + line + "\\n' | sudo tee " + iniPath_,
        "The ports " + range + " are not granted: " + iniPath_ +
            " is missing. root writes it (owned by root, writable by nobody else) with the range under [Ports]: "
            "sudo mkdir -p " + Folder(iniPath_) + " && printf '[Ports]\\ncard=" + line + "\\n' | sudo tee " + iniPath_,
        "Les ports " + range + " ne sont pas accord\xE9s : " + iniPath_ +
            " est absent. root le cr\xE9""e (propri\xE9t\xE9 de root, modifiable par personne d'autre) avec la plage sous "
            "[Ports] : sudo mkdir -p " + Folder(iniPath_) + " && printf '[Ports]\\ncarte=" + line + "\\n' | sudo tee " + iniPath_);
  return ByLanguage("Die Ports " + range + " sind in " + iniPath_ + " nicht freigegeben. root tr\xE4gt unter [Ports] die Zeile \"Karte=" +
                        line + "\" ein.",
                    "The ports " + range + " are not granted in " + iniPath_ + ". root adds the line \"card=" + line +
                        "\" under [Ports].",
                    "Les ports " + range + " ne sont pas accord\xE9s dans " + iniPath_ +
                        ". root ajoute la ligne \"carte=" + line + "\" sous [Ports].");
}

void TNT40::ReportNotAvailable(std::uint16_t first, std::uint16_t last) {
  std::string text;
  if (openError_ == EPERM) {
    const std::string program = files::ProgramDir() + files::ExecutableName();
    // Said as a choice: the capability is the program's, so it reaches every user who starts it.
    text = ByLanguage(
        "Direkter Portzugriff braucht die F\xE4higkeit CAP_SYS_RAWIO, die das Programm nicht hat. Wahlweise: sudo setcap "
        "cap_sys_rawio+ep " + program + " - Risiko: jeder, der das Programm starten darf, kann dann die in " + iniPath_ +
            " freigegebenen Ports lesen und schreiben.",
        "Direct port access needs the capability CAP_SYS_RAWIO, which the program does not hold. If you choose to grant it: "
        "sudo setcap cap_sys_rawio+ep " + program + " - the risk: every user who can start the program may then read and "
            "write the ports " + iniPath_ + " permits.",
        "L'acc\xE8s direct aux ports exige la capacit\xE9 CAP_SYS_RAWIO, que le programme n'a pas. Au choix : sudo setcap "
        "cap_sys_rawio+ep " + program + " - le risque : tout utilisateur qui peut lancer le programme peut alors lire et "
            "\xE9""crire les ports que " + iniPath_ + " permet.");
  } else if (openError_ == EACCES) {
    text = ByLanguage(
        "Das System verweigert den direkten Portzugriff, obwohl das Programm CAP_SYS_RAWIO hat (Kernel-Lockdown, "
        "etwa mit Secure Boot, oder ein Container).",
        "The system refuses direct port access although the program holds CAP_SYS_RAWIO (kernel lockdown, as with "
        "Secure Boot, or a container).",
        "Le syst\xE8me refuse l'acc\xE8s direct aux ports bien que le programme ait CAP_SYS_RAWIO (verrouillage du "
        "noyau, comme avec Secure Boot, ou un conteneur).");
  } else {
    text = ByLanguage("Direkter Portzugriff ist auf diesem Rechner nicht verf\xFC" "gbar.",
                      "Direct port access is not available on this computer.",
                      "L'acc\xE8s direct aux ports n'est pas disponible sur cet ordinateur.");
  }
  // Both fixes at once, so that the user does not learn of the second only after the first.
  if (const std::string range = RangeRefusal(first, last); !range.empty()) text += " " + range;
  Report("na", text);
}

void TNT40::LoadPermittedRanges() {
  permitted_.clear();
  iniMissing_ = false;
  iniIgnored_.clear();
  // Opened once and checked as opened: a check by name and a later open by name could see two
  // different files. A link is refused; so is a folder where others could swap the file.
  const int fd = ::open(iniPath_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0 && errno == ENOENT) {  // no file: nothing permitted
    iniMissing_ = true;
    return;
  }
  const int openErrno = fd < 0 ? errno : 0;
  struct stat st {};
  struct stat dir {};
  const std::string folder = Folder(iniPath_);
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
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    const std::string fix = "sudo chown root:root " + iniPath_ + " && sudo chmod 644 " + iniPath_;
    if (openErrno == ELOOP)
      iniIgnored_ = ByLanguage(iniPath_ + " ist ein Link und wird nicht beachtet; root ersetzt ihn durch die Datei selbst.",
                               iniPath_ + " is a link and is ignored; root replaces it by the file itself.",
                               iniPath_ + " est un lien et est ignor\xE9 ; root le remplace par le fichier lui-m\xEAme.");
    else if (fd < 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxPortsIni)
      iniIgnored_ = ByLanguage(iniPath_ + " ist keine lesbare Portliste und wird nicht beachtet.",
                               iniPath_ + " is no readable list of ports and is ignored.",
                               iniPath_ + " n'est pas une liste de ports lisible et est ignor\xE9.");
    else if (!fileOk)
      iniIgnored_ = ByLanguage(iniPath_ + " wird nicht beachtet: Eigent\xFCmer ist Benutzer " + std::to_string(st.st_uid) +
                                   ", Modus " + mode + "; sie muss root geh\xF6ren und darf nur f\xFCr root beschreibbar sein: " + fix,
                               iniPath_ + " is ignored: its owner is user " + std::to_string(st.st_uid) + ", mode " + mode +
                                   "; it must be root's and writable by root alone: " + fix,
                               iniPath_ + " est ignor\xE9 : son propri\xE9taire est l'utilisateur " + std::to_string(st.st_uid) +
                                   ", mode " + mode + " ; il doit appartenir \xE0 root et n'\xEAtre modifiable que par root : " + fix);
    else
      iniIgnored_ = ByLanguage(iniPath_ + " wird nicht beachtet: andere d\xFCrfen den Ordner " + folder +
                                   " beschreiben: sudo chown root:root " + folder + " && sudo chmod 755 " + folder,
                               iniPath_ + " is ignored: others may write its folder " + folder + ": sudo chown root:root " +
                                   folder + " && sudo chmod 755 " + folder,
                               iniPath_ + " est ignor\xE9 : d'autres peuvent modifier son dossier " + folder +
                                   " : sudo chown root:root " + folder + " && sudo chmod 755 " + folder);
    // During a run start each device refused a range says it in its own note.
    if (!devnotes::Collecting()) Report("ini", iniIgnored_);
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
    if (const int e = testBackend_->Probe()) {
      openError_ = e;
      return e;
    }
    open_ = true;
    openError_ = 0;
    return 0;
  }
  if (!devices::HasRawIoCapability()) {
    // What ioperm would answer: the device that asks for ports hears how to grant the capability.
    openError_ = EPERM;
    return kFileNotFound;
  }
  if (!backend_) backend_ = devices::MakeIopermBackend();
  if (const int e = backend_->Probe()) {
    // No port permission call in this kernel (ENOSYS) or none for this process (EPERM): the
    // device stays closed, and a device that asks for ports hears why once.
    backend_.reset();
    // Refused although the capability is held: the kernel's lockdown or a container, which no
    // setcap changes.
    openError_ = e == EPERM ? EACCES : e;
    return e;
  }
  open_ = true;
  openError_ = 0;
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
      ReportNotAvailable(first, last);
      return kNotOpen;
    }
    if (const std::string why = RangeRefusal(first, last); !why.empty()) {
      Report("r" + Hex(first) + "-" + Hex(last), why);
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
