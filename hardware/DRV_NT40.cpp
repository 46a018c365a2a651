/*
 * Gives the hardware layer access to I/O ports through two bitmaps of one bit per port, in which a
 * set bit means denied. OpenDevice counts its users and reads the ranges the ini file permits;
 * SetPortAccess checks a range to be allowed against them and changes only the wanted map, and
 * ActivateIOPM then passes the differences to the backend and records what was granted. The port
 * reads and writes look only at that record, so a range must be opened, allowed and activated in
 * this order before a transfer reaches it.
 */
#include "hardware/DRV_NT40.h"

#include <cerrno>
#include <cstdio>

#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/UiServices.h"
#include "platform/devices/PortGrant.h"
#include "platform/devices/PortIo.h"

namespace {
constexpr std::uint32_t kDeviceType = 0xF100;
constexpr std::uint32_t kPciConfigFirst = devices::kPciConfigFirst, kPciConfigLast = devices::kPciConfigLast;
constexpr std::uint32_t kLowestPermitted = devices::kLowestGrantablePort;

// The folder part for the shell commands in the messages: "/a/b.ini" gives "/a", "/b.ini" gives
// "/" and a bare "b.ini" gives ".".
std::string Folder(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string Hex(std::uint32_t v) { return "$" + HexWord(static_cast<std::uint16_t>(v)); }

// True when the ranges granted at the program's start cover first to last without a gap, by the
// same walk as in RangePermitted. An inverted range counts as held, so RangeRefusal asks
// RangePermitted first.
bool HeldSinceStart(std::uint32_t first, std::uint32_t last) {
  std::uint32_t p = first;
  bool moved = true;
  while (moved && p <= last) {
    moved = false;
    for (const auto& [a, b] : devices::StartGrant().Held)
      if (p >= a && p <= b) {
        // Widened to 32 bits before the addition: after a range ending at $FFFF, p becomes 65536
        // and ends the walk instead of wrapping to 0.
        p = static_cast<std::uint32_t>(b) + 1;
        moved = true;
      }
  }
  return p > last;
}
}  // namespace

// Both maps start with every port denied.
TNT40::TNT40() : map_(kMapBytes, 0xFF), applied_(kMapBytes, 0xFF) {}
TNT40::~TNT40() = default;

std::string TNT40::IniPath() const { return iniPath_.empty() ? devices::PortsIniPath() : iniPath_; }

// The one driver its callers share, so that they count as users of the same maps and the ports
// stay granted until the last of them closes.
TNT40& PortAccess() {
  static TNT40 driver;
  return driver;
}

void TNT40::SetBackend(std::unique_ptr<devices::PortIoBackend> backend) {
  // Must come first: the ports are withdrawn through the backend that granted them, which the
  // lines below drop.
  WithdrawAll();
  open_ = false;
  users_ = 0;
  backend_.reset();
  testBackend_ = std::move(backend);
}

void TNT40::Report(const std::string& key, const std::string& text) {
  // During a run start each board that needs port access is named in the run's one list.
  if (devnotes::Add({}, text)) {
    // The key is marked here too, so the same message does not come up again in a box later in the
    // run. The last CloseDevice forgets the keys.
    reported_.insert(key);
    return;
  }
  if (!reported_.insert(key).second) return;
  ui::Ui().MessageBox(ByLanguage("Portzugriff", "Port access", "Acc\xE8s aux ports"), text, ui::Buttons::OK,
                      ui::Icon::Warning);
}

// The text telling why a range cannot be used, or an empty string when nothing speaks against it.
// The cases run from what no file entry can change to the plain missing line, so that the user is
// told the step that helps.
std::string TNT40::RangeRefusal(std::uint16_t first, std::uint16_t last) const {
  const std::string range = Hex(first) + "-" + Hex(last);
  if (RangePermitted(first, last)) {
    // A missing capability is no reason here, since ReportNotAvailable already tells it and
    // appends this text. A simulated space has no grants from the start to compare with.
    if (testBackend_ || !devices::StartGrant().HadCapability || HeldSinceStart(first, last)) return {};
    // Root added the range after the program started: the start alone could grant it.
    return ByLanguage("Die Ports " + range + " sind in " + IniPath() +
                          " freigegeben, aber Ports werden nur beim Start des Programms gew\xE4hrt: das Programm neu starten.",
                      "The ports " + range + " are permitted in " + IniPath() +
                          ", but ports are granted only when the program starts: start the program again.",
                      "Les ports " + range + " sont permis dans " + IniPath() +
                          ", mais les ports ne sont accord\xE9s qu'au d\xE9marrage du programme : relancez le programme.");
  }
  // One port inside the PCI configuration is enough to refuse the whole range: $0CF0-$0D10 begins
  // below and ends above it and still lands here.
  if (last < first || first < kLowestPermitted || (first <= kPciConfigLast && last >= kPciConfigFirst))
    return ByLanguage("Die Ports " + range + " werden nie freigegeben (unter $0100 oder PCI-Konfiguration $0CF8-$0CFF).",
                      "The ports " + range + " are never granted (below $0100 or the PCI configuration $0CF8-$0CFF).",
                      "Les ports " + range + " ne sont jamais accord\xE9s (sous $0100 ou configuration PCI $0CF8-$0CFF).");
  // The line root adds: the range in the file's own form, without the "$".
  const std::string line = HexWord(first) + "-" + HexWord(last);
  // An ignored file leaves no permitted ranges, just like a missing one, so its own reason has to
  // be told before the general text about a missing line.
  if (!iniIgnored_.empty())
    return ByLanguage("Die Ports " + range + " sind nicht freigegeben: " + iniIgnored_,
                      "The ports " + range + " are not granted: " + iniIgnored_,
                      "Les ports " + range + " ne sont pas accord\xE9s : " + iniIgnored_);
  if (iniMissing_)
    return ByLanguage(
        "Die Ports " + range + " sind nicht freigegeben: " + IniPath() +
            " fehlt. root legt die Datei an (Eigent\xFCmer root, von niemand anderem beschreibbar), mit dem Bereich unter [Ports]: "
            "sudo mkdir -p " + Folder(IniPath()) + " && printf '[Ports]\\nKarte=" + line + "\\n' | sudo tee " + IniPath(),
        "The ports " + range + " are not granted: " + IniPath() +
            " is missing. root writes it (owned by root, writable by nobody else) with the range under [Ports]: "
            "sudo mkdir -p " + Folder(IniPath()) + " && printf '[Ports]\\ncard=" + line + "\\n' | sudo tee " + IniPath(),
        "Les ports " + range + " ne sont pas accord\xE9s : " + IniPath() +
            " est absent. root le cr\xE9""e (propri\xE9t\xE9 de root, modifiable par personne d'autre) avec la plage sous "
            "[Ports] : sudo mkdir -p " + Folder(IniPath()) + " && printf '[Ports]\\ncarte=" + line + "\\n' | sudo tee " + IniPath());
  return ByLanguage("Die Ports " + range + " sind in " + IniPath() + " nicht freigegeben. root tr\xE4gt unter [Ports] die Zeile \"Karte=" +
                        line + "\" ein.",
                    "The ports " + range + " are not granted in " + IniPath() + ". root adds the line \"card=" + line +
                        "\" under [Ports].",
                    "Les ports " + range + " ne sont pas accord\xE9s dans " + IniPath() +
                        ". root ajoute la ligne \"carte=" + line + "\" sous [Ports].");
}

// Returns 0 when the start's grants succeeded, otherwise the errno value from which
// PortAccessUnavailableText picks its text. A refused grant turns from EPERM into EACCES, so that
// EPERM keeps the one meaning of a missing capability.
int PortAccessUnavailableReason() {
  const devices::TStartGrant& g = devices::StartGrant();
  // Without port I/O in this kernel no capability helps: that is said first.
  if (const int probe = devices::ProbePortIo(); probe == ENOSYS) return ENOSYS;
  if (!g.HadCapability) return EPERM;
  if (g.GrantError == EPERM) return EACCES;  // held, and still refused: lockdown or a container
  return g.GrantError;
}

// Every reason other than EPERM and EACCES gets the kernel text at the end. Some literals are
// split right after an escape, as in l\xE4""dt, because a hex escape takes in all hex digits that
// follow it; keep the splits when changing the words.
std::string PortAccessUnavailableText(int reason, const std::string& program, const std::string& iniPath) {
  if (reason == EPERM)
    // Said as a choice: the capability is the program's, so it reaches every user who starts it,
    // and the ports it grants are held by everything the program loads afterwards.
    return ByLanguage(
        "Direkter Portzugriff braucht beim Start des Programms die F\xE4higkeit CAP_SYS_RAWIO, die es nicht hatte. "
        "Wahlweise: sudo setcap cap_sys_rawio+ep " + program + " - Risiko: das Programm gibt sich beim Start die in " +
            iniPath + " freigegebenen Ports und legt die F\xE4higkeit ab, bevor es anderes l\xE4""dt; jeder, der das "
            "Programm starten darf, und jede Bibliothek und jedes Plug-in, das es l\xE4""dt, kann diese Ports dann lesen "
            "und schreiben, solange es l\xE4uft. Ein falscher Bereich dort kann den Rechner anhalten oder Daten "
            "besch\xE4""digen. Danach das Programm neu starten.",
        "Direct port access needs the capability CAP_SYS_RAWIO when the program starts, and it did not have it. If you "
        "choose to grant it: sudo setcap cap_sys_rawio+ep " + program + " - the risk: at its start the program grants "
            "itself the ports " + iniPath + " permits and gives the capability up before it loads anything else; every "
            "user who can start the program, and every library and plug-in it loads, may then read and write those "
            "ports while it runs. A wrong range there can hang the machine or damage data. Then start the program again.",
        "L'acc\xE8s direct aux ports exige la capacit\xE9 CAP_SYS_RAWIO au d\xE9marrage du programme, qu'il n'avait pas. "
        "Au choix : sudo setcap cap_sys_rawio+ep " + program + " - le risque : au d\xE9marrage, le programme s'accorde "
            "les ports que " + iniPath + " permet et abandonne la capacit\xE9 avant de charger quoi que ce soit d'autre ; "
            "tout utilisateur qui peut lancer le programme, et toute biblioth\xE8que et tout module qu'il charge, peut "
            "alors lire et \xE9""crire ces ports tant qu'il tourne. Une plage fausse peut bloquer la machine ou "
            "endommager des donn\xE9""es. Relancez ensuite le programme.");
  if (reason == EACCES)
    return ByLanguage(
        "Das System verweigert den direkten Portzugriff, obwohl das Programm CAP_SYS_RAWIO hatte (Kernel-Lockdown, "
        "etwa mit Secure Boot, oder ein Container).",
        "The system refuses direct port access although the program held CAP_SYS_RAWIO (kernel lockdown, as with "
        "Secure Boot, or a container).",
        "Le syst\xE8me refuse l'acc\xE8s direct aux ports bien que le programme ait eu CAP_SYS_RAWIO (verrouillage du "
        "noyau, comme avec Secure Boot, ou un conteneur).");
  return ByLanguage(
      "Direkter Portzugriff ist mit diesem Kernel nicht verf\xFCgbar (er bietet keine Port-E/A, kein ioperm); "
      "setcap \xE4ndert daran nichts.",
      "Direct port I/O is not available on this kernel (it offers no ioperm); setcap cannot change that.",
      "L'acc\xE8s direct aux ports n'est pas disponible avec ce noyau (il n'offre pas ioperm) ; setcap n'y change rien.");
}

// Relies on openError_ as the last failed OpenDevice left it. All ranges share the key "na", so
// outside a run start one box appears until the last user closes, whichever range was asked for
// first.
void TNT40::ReportNotAvailable(std::uint16_t first, std::uint16_t last) {
  std::string text =
      PortAccessUnavailableText(openError_, files::ProgramDir() + files::ExecutableName(), IniPath());
  // Both fixes at once, so that the user does not learn of the second only after the first.
  // Where the kernel offers no port I/O the file is of no use either.
  if (openError_ != ENOSYS)
    if (const std::string range = RangeRefusal(first, last); !range.empty()) text += " " + range;
  Report("na", text);
}

// Leaves one of three results: the ranges, the missing mark or the text why the file is ignored.
// In the last two permitted_ stays empty and RangePermitted refuses every range. The old state is
// cleared first, as the file may have changed since the last run.
void TNT40::LoadPermittedRanges() {
  permitted_.clear();
  iniMissing_ = false;
  iniIgnored_.clear();
  const devices::TPortsIni file = devices::ReadPortsIni(IniPath());
  using S = devices::TPortsIni::State;
  if (file.Status == S::Missing) {  // no file: nothing permitted
    iniMissing_ = true;
    return;
  }
  if (file.Status == S::Ok) {
    permitted_ = file.Ranges;
    return;
  }
  char mode[8];
  // The mask drops the file type bits, so a regular file of mode 0100664 shows as "0664". Four
  // octal digits and the terminator fit the buffer.
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(file.Mode & 07777));
  const std::string fix = "sudo chown root:root " + IniPath() + " && sudo chmod 644 " + IniPath();
  const std::string folder = Folder(IniPath());
  // Three states have their own text; any other one left at this point is told as a folder that
  // others may write.
  if (file.Status == S::Link)
    iniIgnored_ = ByLanguage(IniPath() + " ist ein Link und wird nicht beachtet; root ersetzt ihn durch die Datei selbst.",
                             IniPath() + " is a link and is ignored; root replaces it by the file itself.",
                             IniPath() + " est un lien et est ignor\xE9 ; root le remplace par le fichier lui-m\xEAme.");
  else if (file.Status == S::Unreadable)
    iniIgnored_ = ByLanguage(IniPath() + " ist keine lesbare Portliste und wird nicht beachtet.",
                             IniPath() + " is no readable list of ports and is ignored.",
                             IniPath() + " n'est pas une liste de ports lisible et est ignor\xE9.");
  else if (file.Status == S::NotRoots)
    iniIgnored_ = ByLanguage(IniPath() + " wird nicht beachtet: Eigent\xFCmer ist Benutzer " + std::to_string(file.Owner) +
                                 ", Modus " + mode + "; sie muss root geh\xF6ren und darf nur f\xFCr root beschreibbar sein: " + fix,
                             IniPath() + " is ignored: its owner is user " + std::to_string(file.Owner) + ", mode " + mode +
                                 "; it must be root's and writable by root alone: " + fix,
                             IniPath() + " est ignor\xE9 : son propri\xE9taire est l'utilisateur " + std::to_string(file.Owner) +
                                 ", mode " + mode + " ; il doit appartenir \xE0 root et n'\xEAtre modifiable que par root : " + fix);
  else
    iniIgnored_ = ByLanguage(IniPath() + " wird nicht beachtet: andere d\xFCrfen den Ordner " + folder +
                                 " beschreiben: sudo chown root:root " + folder + " && sudo chmod 755 " + folder,
                             IniPath() + " is ignored: others may write its folder " + folder + ": sudo chown root:root " +
                                 folder + " && sudo chmod 755 " + folder,
                             IniPath() + " est ignor\xE9 : d'autres peuvent modifier son dossier " + folder +
                                 " : sudo chown root:root " + folder + " && sudo chmod 755 " + folder);
  // During a run start each device refused a range says it in its own note.
  if (!devnotes::Collecting()) Report("ini", iniIgnored_);
}

bool TNT40::RangePermitted(std::uint32_t first, std::uint32_t last) const {
  // Refused whatever the file lists, so an entry there cannot open the lowest ports or the PCI
  // configuration.
  if (last < first || first < kLowestPermitted) return false;
  if (first <= kPciConfigLast && last >= kPciConfigFirst) return false;
  // Every port must lie in some permitted range (ranges may adjoin).
  std::uint32_t p = first;
  bool moved = true;
  // Passes repeat until none moves p, because the ranges may stand in any order. With 0308-030F
  // listed before 0300-0307, a request for 0300-030F gets p to 0308 in the first pass and to 0310
  // in the second, which is past the end and so permitted.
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

// The user is counted even when the open fails, so each call needs its CloseDevice; otherwise the
// count never returns to 0, and neither the withdrawal nor the next reading of the file takes
// place.
int TNT40::OpenDevice() {
  // Every interface of a run opens and closes once; the first open of a run reads the
  // permitted ranges, the last close ends the grants.
  if (users_++ == 0) LoadPermittedRanges();
  if (open_) return 0;
  // A simulated space needs neither the capability nor the start's grants; its own probe alone
  // decides.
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
  // The ports were granted at the program's start, or never: without the capability, which the
  // start gave up, no later grant is possible.
  if (const int why = PortAccessUnavailableReason()) {
    openError_ = why;
    // The caller sees a missing capability as a device that is not there, while openError_ keeps
    // EPERM for the message.
    return why == EPERM ? kFileNotFound : why;
  }
  // Made once and kept over later closes; SetBackend is what drops it.
  if (!backend_) backend_ = devices::MakeIopermBackend();
  open_ = true;
  openError_ = 0;
  return 0;
}

int TNT40::CloseDevice() {
  // A close without an open leaves the count at 0 instead of making it negative, which would keep
  // the next open from reading the file.
  if (users_ > 0) --users_;
  if (users_ == 0) {
    WithdrawAll();
    open_ = false;
    reported_.clear();
  }
  return 0;
}

// Hands back the held ports in runs of neighbours, one backend call for each: with 0300-0307 held,
// p stops at 0300, q at 0308, and eight ports are withdrawn. The counters are 32 bits wide so that
// they can reach 65536.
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
  // The wanted map is reset as well; otherwise the next ActivateIOPM would grant the previous
  // user's ports again.
  std::fill(map_.begin(), map_.end(), 0xFF);
  std::fill(applied_.begin(), applied_.end(), 0xFF);
}

// Fails only when the device is not open, which is the check ActivateIOPM relies on.
int TNT40::IoctlQuery(std::uint32_t function, std::uint32_t& answer) {
  if (!open_) return kNotOpen;
  answer = 0;
  (void)CtlCode(kDeviceType, function, 0, 0);
  return 0;
}

// Works on the wanted map alone; a written byte has no effect on the ports until ActivateIOPM. The
// offset counts bytes of eight ports: port $0378 is bit 0 of offset $6F.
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

// Can be called after any number of map changes, since only ports whose wanted and held states
// differ go to the backend. If 0300-030F is wanted and 0300-0307 held, the single call grants
// eight ports from 0308.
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
    // The record follows only a successful call. A failed run keeps its old bits, so the port
    // functions go on treating it as before and the next activation tries it again.
    if (e == 0) {
      for (std::uint32_t k = p; k < q; ++k) {
        if (want)
          applied_[k >> 3] = static_cast<std::uint8_t>(applied_[k >> 3] & ~(1u << (k & 7)));
        else
          applied_[k >> 3] = static_cast<std::uint8_t>(applied_[k >> 3] | (1u << (k & 7)));
      }
    } else if (!first_error) {
      // The remaining runs are still applied; the caller gets the first error, not the last.
      first_error = e;
    }
    p = q;
  }
  return first_error;
}

// Changes the wanted map only, so ActivateIOPM has to follow. Allowing needs an open device and a
// permitted range and reports a refusal to the user; denying skips both checks and on a closed
// device just returns the error of the byte access.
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
  // Reached with an inverted range only when denying, as RangeRefusal has turned it away when
  // allowing.
  if (last < first) return 0;
  std::uint8_t work = 0;
  // A 32-bit counter lets the loop end for last = $FFFF, where a 16-bit one would wrap to 0 and go
  // on.
  for (std::uint32_t p = first; p <= last; ++p) {
    const auto offset = static_cast<std::uint16_t>(p >> 3);
    // Each map byte is read at its first port in the range and written back at its last, so the
    // bits of neighbouring ports survive. For 0306-0309 on a fully denied map, byte $60 becomes
    // $3F and byte $61 becomes $FC.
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

// Asks the record of applied grants, not the wanted map: a port that was allowed but not yet
// activated is not granted.
bool TNT40::Granted(std::uint16_t port) const { return open_ && !(applied_[port >> 3] >> (port & 7) & 1u); }

std::uint8_t TNT40::PortIn(std::uint16_t port) {
  devices::PortIoBackend* b = testBackend_ ? testBackend_.get() : backend_.get();
  // A processor faults on a port instruction without permission, so the check comes before the
  // backend. The caller gets $FF, which cannot be told from a port that really reads $FF.
  if (!b || !Granted(port)) return 0xFF;
  return b->In(port);
}

void TNT40::PortOut(std::uint16_t port, std::uint8_t value) {
  devices::PortIoBackend* b = testBackend_ ? testBackend_.get() : backend_.get();
  // The write is dropped without an error or a message; a caller that must know asks Granted.
  if (!b || !Granted(port)) return;
  b->Out(port, value);
}

std::uint16_t TNT40::PortInWord(std::uint16_t port) {
  devices::PortIoBackend* b = testBackend_ ? testBackend_.get() : backend_.get();
  // A word covers this port and the next, so both must be granted. $FFFF is ruled out first, as
  // its next port would wrap to 0.
  if (!b || port == 0xFFFF || !Granted(port) || !Granted(static_cast<std::uint16_t>(port + 1))) return 0xFFFF;
  return b->InWord(port);
}

void TNT40::PortOutWord(std::uint16_t port, std::uint16_t value) {
  devices::PortIoBackend* b = testBackend_ ? testBackend_.get() : backend_.get();
  // With only one of the two ports granted nothing is written, not even the half that would be
  // allowed.
  if (!b || port == 0xFFFF || !Granted(port) || !Granted(static_cast<std::uint16_t>(port + 1))) return;
  b->OutWord(port, value);
}
