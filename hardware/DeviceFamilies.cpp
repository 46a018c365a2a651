/*
 * Builds the device overview that tells a user what each device family needs under Linux and
 * whether this machine has it. DeviceFamilies turns the registered interface classes into rows
 * grouped by library, and CheckMachine inspects ports, nodes, libraries or grants for one kind of
 * connection. CheckRow adds the port-access check for rows that need both, and DevicesReport
 * prints the result, using RowKey to group classes and to reuse checks already made. LinuxHelpText
 * stands apart: it explains a class's kind in fixed prose without looking at the machine.
 * User-visible text goes through ByLanguage in the order German, English, French, with accented
 * letters as single-byte escapes, so UTF-8 names are converted with Utf8ToAnsi before they are
 * joined to it.
 */
#include "hardware/DeviceFamilies.h"

#include <dirent.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>

#include "core/BiboKategorien.h"
#include "platform/Files.h"
#include "core/Translator.h"
#include "hardware/DRV_NT40.h"
#include "hardware/DeviceAdvice.h"
#include "hardware/Io_helpers.h"
#include "hardware/Io_ports.h"
#include "hardware/vendor/VendorBinding.h"
#include "platform/Ansi.h"
#include "platform/devices/PortGrant.h"
#include "platform/devices/PortIo.h"
#include "platform/devices/PrinterDevice.h"
#include "platform/devices/SerialPort.h"
#include "platform/devices/SerialPortList.h"
#include "platform/devices/VendorLibrary.h"
#include "platform/devices/VendorRefusal.h"

namespace {

using K = TDeviceWay;

// The entries of a directory whose names start with prefix, at most 1024.
std::vector<std::string> Entries(const std::string& dir, const char* prefix) {
  // An unreadable or absent directory gives an empty list, which callers treat as having no
  // devices. Names beginning with a dot are skipped, so an empty prefix lists a whole directory
  // without "." and "..". The limit stops the reading before the sort, so in a larger directory
  // the names kept depend on the order readdir delivers them.
  std::vector<std::string> out;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      if (std::strncmp(e->d_name, prefix, std::strlen(prefix)) == 0 && e->d_name[0] != '.') out.push_back(e->d_name);
      if (out.size() >= 1024) break;
    }
    ::closedir(d);
  }
  // readdir has no defined order; sorting keeps the output and the first entry stable between
  // runs. The order is by text, so "js10" comes before "js2".
  std::sort(out.begin(), out.end());
  return out;
}

// Asks for permission without opening the node, so the check does not disturb a device in use.
// access() judges by the real user ID, not the effective one.
bool CanReadWrite(const std::string& path) { return ::access(path.c_str(), R_OK | W_OK) == 0; }

// Passes no root, so the advice names the machine's own udev folders even when the check itself
// ran on a test's device tree.
std::string UdevFix() { return UdevRuleFix(); }

// The entries a control plug-in must have (platform/devices/ControlPlugin.h), checked as its
// load checks them.
const std::vector<std::string> kPluginEntries{"KelControlAbi", "KelControlCreate", "KelControlDestroy", "KelControlInvoke"};

// A library caption's lines ("Meilhaus\rPMD-1008") as one line: "Meilhaus PMD-1008".
std::string OneLine(const std::string& s) {
  // A blank is added only after a non-blank character, so leading blanks vanish and a run such as
  // "\r\n " becomes one space. At most one blank can be left at the end, and the closing loop
  // removes it.
  std::string out;
  for (char c : s) {
    if (c == '\r' || c == '\n' || c == ' ') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The family's name as the library strip shows it, in the current language.
std::string FamilyCaption(const std::string& libraryFile) {
  // Compares the full library file name, suffix included, so callers must pass it before cutting
  // ".bib" off. A library without a category is shown by its file name.
  for (const TBiboKategorie& k : FillKategorien(LanguageIndex))
    if (k.Datei == libraryFile) {
      std::string c;
      // Copies the first '&' of a pair and steps over the second, so "A && B" becomes "A & B". A
      // single '&' is kept as it stands.
      for (std::size_t i = 0; i < k.Caption.size(); ++i) {
        c += k.Caption[i];
        if (k.Caption[i] == '&' && i + 1 < k.Caption.size() && k.Caption[i + 1] == '&') ++i;  // a menu's "&&"
      }
      return c;
    }
  return libraryFile;
}

std::string N(std::size_t n) { return std::to_string(n); }

// n and the noun that goes with it in the current language: German and English take the
// singular for one alone, French for nought and one.
std::string Count(std::size_t n, const char* de1, const char* deN, const char* en1, const char* enN, const char* fr1,
                  const char* frN) {
  // LanguageIndex 2 is French. For n = 0 this gives the French singular but the German and English
  // plural; for n = 1 all three take the singular. The noun strings bring their own leading blank,
  // since the number is put directly in front of them.
  const bool one = LanguageIndex == 2 ? n <= 1 : n == 1;
  return N(n) + ByLanguage(one ? de1 : deN, one ? en1 : enN, one ? fr1 : frN);
}

// The node a path leads to through its links; the path itself when it leads nowhere.
std::string RealPath(const std::string& path) {
  // Makes two spellings of one node comparable: a by-id link and /dev/ttyUSB0 give the same
  // string. On failure the path comes back unchanged, so an entry whose node is gone keeps its own
  // spelling and does not match an existing port by accident.
  char real[PATH_MAX];
  return ::realpath(path.c_str(), real) ? std::string(real) : path;
}

// Folds ASCII letters only and leaves the bytes of accented letters alone, so the result does not
// depend on the process's locale. It serves as a sort key for captions and is not shown.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

// Makes one instance of each registered class that has a factory, asks it for its caption and
// needs, and groups the rows by library. The result holds copies, so nothing in it depends on
// those instances. Classes are sorted by name within a family and families by caption without
// regard to case.
std::vector<TDeviceFamilyRow> DeviceFamilies() {
  std::map<std::string, std::vector<TDeviceClassRow>> byFamily;
  std::map<std::string, std::string> captions;
  for (const TInterfaceClassInfo& info : RegisteredInterfaceClasses()) {
    if (info.LibraryFile.empty()) continue;  // stand-ins of tests
    TDeviceClassRow row;
    row.ClassName = info.Name;
    // The class name is the caption until the instance offers a better one, so a row without a
    // factory or a library caption still has something to show.
    row.Caption = info.Name;
    if (InterfaceFactory make = FindInterfaceClass(info.Name)) {
      // The instance lives only to the end of this block; everything the row needs from it has to
      // be copied before then.
      std::unique_ptr<TIOInterface> itf = make();
      row.HelpContext = itf->HelpContext;
      const std::string bibo = OneLine(itf->BiboName());
      // The caption "Hardware" is treated like an empty one because it would not tell one class
      // from another; the class name stays instead.
      if (!bibo.empty() && bibo != "Hardware") row.Caption = bibo;
      const TDeviceNeed need = itf->Need();
      row.Kind = need.Kind;
      row.Libraries = need.Files;
      row.PortsToo = need.PortsToo;
    }
    std::string family = info.LibraryFile;
    // Turns "Foo.bib" into the family key "Foo". The size test keeps a file called just ".bib"
    // from becoming an empty key.
    if (family.size() > 4 && family.compare(family.size() - 4, 4, ".bib") == 0) family.resize(family.size() - 4);
    // Looks the caption up once per family and with the uncut file name, because FamilyCaption
    // compares against that. FillKategorien runs on each lookup, so doing it per class would
    // repeat the work.
    if (!captions.count(family)) captions[family] = FamilyCaption(info.LibraryFile);
    byFamily[family].push_back(std::move(row));
  }
  std::vector<TDeviceFamilyRow> out;
  for (auto& [family, classes] : byFamily) {
    std::sort(classes.begin(), classes.end(),
              [](const TDeviceClassRow& a, const TDeviceClassRow& b) { return a.ClassName < b.ClassName; });
    out.push_back({family, captions[family], std::move(classes)});
  }
  // The rows arrive in the order of their family keys, since they come from a std::map. The stable
  // sort keeps that order for families whose captions differ only in case or not at all, so the
  // list does not change between calls.
  std::stable_sort(out.begin(), out.end(),
                   [](const TDeviceFamilyRow& a, const TDeviceFamilyRow& b) { return Lower(a.Caption) < Lower(b.Caption); });
  return out;
}

// The switch has no default, which lets a compiler's switch warning point at a kind added later.
// The return after it covers a value outside the enumeration with an empty name. HID, USB, MIDI
// and Joystick read the same in the three languages.
std::string LinkKindName(TDeviceWay kind) {
  switch (kind) {
    case K::Com: return ByLanguage("COM-Anschluss", "COM port", "port COM");
    case K::Hid: return "HID";
    case K::Usb: return "USB";
    case K::Vendor: return ByLanguage("Herstellerbibliothek", "vendor library", "biblioth\xE8que du fabricant");
    case K::Control: return ByLanguage("Steuerelement des Herstellers", "maker's control", "contr\xF4le du fabricant");
    case K::Ports: return ByLanguage("Portzugriff", "port access", "acc\xE8s aux ports");
    case K::Network: return ByLanguage("Netzwerk", "network", "r\xE9seau");
    case K::Midi: return "MIDI";
    case K::Joystick: return "Joystick";
    case K::Printer: return ByLanguage("Druckerger\xE4t", "printer device", "p\xE9riph\xE9rique d'impression");
    case K::Unsupported: return ByLanguage("nicht unter Linux", "not on Linux", "pas sous Linux");
  }
  return {};
}

// States the requirement in general and checks nothing; CheckMachine says how this machine meets
// it. The libraries matter only for the Vendor and Control kinds, whose texts begin with the file
// list and therefore start with a blank of their own.
std::string LinuxNeeds(TDeviceWay kind, const std::vector<std::string>& libraries) {
  // The libraries by their Linux file names, one list.
  const auto files = [&libraries] {
    std::string out;
    for (const auto& l : libraries) out += (out.empty() ? "" : ", ") + Utf8ToAnsi(vendor::LinuxFileName(l));
    return out;
  };
  switch (kind) {
    case K::Com:
      return ByLanguage("die Gruppe des Anschlusses (meist dialout); COM-Nummer einem Anschluss zuordnen (Hardware...)",
                        "the port's group (mostly dialout); a COM number mapped to a port (Hardware...)",
                        "le groupe du port (le plus souvent dialout) ; num\xE9ro COM attribu\xE9 \xE0 un port (Mat\xE9riel...)");
    case K::Hid:
    // The rule's file name also stands in LinuxHelpText's three texts for these kinds, so a
    // renamed rule file has to be changed in both functions.
    case K::Usb:
      return ByLanguage("udev-Regel 70-kelvanto-devices.rules (uaccess)", "udev rule 70-kelvanto-devices.rules (uaccess)",
                        "r\xE8gle udev 70-kelvanto-devices.rules (uaccess)");
    case K::Vendor: {
      return files() + ByLanguage(" im Herstellerordner (32-Bit-Integer statt long); die udev-Regeln des Herstellers",
                                " in the vendor folder (32-bit integers for long); the maker's udev rules",
                                " dans le dossier fabricant (entiers 32 bits pour long) ; les r\xE8gles udev du fabricant");
    }
    case K::Control: {
      return files() + ByLanguage(" (Steuerelement-Plug-in) im Herstellerordner; die udev-Regeln des Herstellers",
                                " (control plug-in) in the vendor folder; the maker's udev rules",
                                " (plug-in de contr\xF4le) dans le dossier fabricant ; les r\xE8gles udev du fabricant");
    }
    case K::Unsupported:
      return ByLanguage("nicht m\xF6glich: weder Treiber noch Protokoll des Herstellers gibt es f\xFCr Linux",
                        "not possible: neither the maker's driver nor its protocol exists for Linux",
                        "impossible : ni le pilote ni le protocole du fabricant n'existent pour Linux");
    case K::Ports:
      return ByLanguage("/etc/kelvanto/ports.ini (root) und CAP_SYS_RAWIO", "/etc/kelvanto/ports.ini (root) and CAP_SYS_RAWIO",
                        "/etc/kelvanto/ports.ini (root) et CAP_SYS_RAWIO");
    case K::Network:
      return ByLanguage("nichts", "nothing", "rien");
    case K::Midi:
      return ByLanguage("ALSA-Sequenzer (/dev/snd/seq, Gruppe audio)", "ALSA sequencer (/dev/snd/seq, group audio)",
                        "s\xE9quenceur ALSA (/dev/snd/seq, groupe audio)");
    case K::Joystick:
      return ByLanguage("/dev/input/js* (Gruppe input)", "/dev/input/js* (group input)", "/dev/input/js* (groupe input)");
    case K::Printer:
      // The literal is split after \xE9 because a hex escape takes every hex digit that follows:
      // "\xE9e" would be read as one oversized character. The same split is needed wherever an
      // escaped letter is followed by a to f or a digit.
      return ByLanguage("ein Eintrag unter [LPT] in Devices.ini (LPT1=/dev/lp0, Gruppe lp)",
                        "an entry under [LPT] in Devices.ini (LPT1=/dev/lp0, group lp)",
                        "une entr\xE9""e sous [LPT] dans Devices.ini (LPT1=/dev/lp0, groupe lp)");
  }
  return {};
}

// Each case fills the answer in three parts: Available for the verdict, State for what was found,
// and Fix for what the user can do, left empty when there is nothing to advise. devRoot and
// sysRoot stand for /dev and /sys, so a test can supply its own tree. The Vendor, Control, Ports
// and Network cases read neither, and the Printer case uses devRoot only to list the machine's
// ports, not for the paths Devices.ini maps.
TMachineState CheckMachine(TDeviceWay kind, const std::vector<std::string>& libraries, const std::string& devRoot,
                           const std::string& sysRoot) {
  TMachineState s;
  switch (kind) {
    case K::Com: {
      const auto ports = serial::ListSerialPorts(devRoot, sysRoot);
      const auto map = serial::ComMap();
      // Only what could be a device counts: a pseudo-terminal (a simulator, a bridge) only once
      // a COM number names it (the listing leaves the others out), and a by-id name with its
      // node once.
      std::set<std::string> nodes;
      std::size_t usable = 0, pseudo = 0;
      std::string refused;  // the first node this user may not open
      for (const auto& p : ports) {
        // insert reports whether the node is new, so a port listed twice, by its by-id name and by
        // its node, is counted once and the first listing decides its flags. Without this, one
        // adapter would read as two ports.
        if (!nodes.insert(p.Node).second) continue;
        pseudo += p.Pseudo;
        usable += p.Accessible;
        if (!p.Accessible && refused.empty()) refused = p.Node;
      }
      // A number is mapped when its entry leads to one of those ports: an entry naming the current
      // terminal (/dev/tty, /dev/console), /dev/ptmx, a FIFO, a file, a node that is gone or a
      // session's terminal opens nothing, and is told apart.
      std::set<std::string> reached;
      // Both sides go through RealPath because a COM entry may name a by-id link while the list
      // holds the node. An entry of /dev/serial/by-id/x that leads to /dev/ttyUSB0 thus matches
      // the port ttyUSB0.
      for (const auto& p : ports) reached.insert(RealPath(p.Node));
      std::size_t lines = 0;
      for (const auto& [number, path] : map)
        lines += reached.count(RealPath(path)) != 0 && serial::SessionOfTerminal(path) == 0;
      // lines counts a subset of the map's entries, so this unsigned subtraction cannot wrap. With
      // three entries of which two reach a port, one is left over and reported as leading to no
      // port.
      const std::size_t none = map.size() - lines;
      // Availability asks for a port this user can open, not for a COM number: a usable port
      // without a mapping still counts, and the missing mapping becomes the advice in Fix.
      s.Available = usable > 0;
      // Two ports, one of them usable, and one mapped number read "2 ports (1 usable), 1 COM
      // number mapped". The brackets and commas are part of the nouns given to Count, so a changed
      // text has to keep its opening and closing parts matched.
      s.State = Count(nodes.size(), " Anschluss (", " Anschl\xFCsse (", " port (", " ports (", " port (", " ports (") +
                Count(usable, " nutzbar), ", " nutzbar), ", " usable), ", " usable), ", " utilisable), ", " utilisables), ") +
                Count(lines, " COM-Nummer zugeordnet", " COM-Nummern zugeordnet", " COM number mapped",
                      " COM numbers mapped", " num\xE9ro COM attribu\xE9", " num\xE9ros COM attribu\xE9s");
      if (none > 0)
        s.State += " (" + Count(none, " weitere f\xFChrt zu keinem Anschluss", " weitere f\xFChren zu keinem Anschluss",
                                " more leads to no port", " more lead to no port", " autre ne m\xE8ne \xE0 aucun port",
                                " autres ne m\xE8nent \xE0 aucun port") + ")";
      if (pseudo > 0)
        s.State += ByLanguage("; davon ", "; of them ", " ; dont ") +
                   Count(pseudo, " Pseudo-Terminal, gew\xE4hlt", " Pseudo-Terminals, gew\xE4hlt", " pseudo-terminal, chosen",
                         " pseudo-terminals, chosen", " pseudo-terminal, choisi", " pseudo-terminaux, choisis");
      // A line with a usable port needs no fix for another that this user may not open.
      if (!refused.empty() && usable == 0)
        s.Fix = refused + ": " + SerialAccessFix(NodeAccessOf(refused));
      else if (map.empty() && !nodes.empty())
        s.Fix = ByLanguage("COM-Nummer zuordnen: Hardware...", "map a COM number: Hardware...", "attribuer un num\xE9ro COM : Mat\xE9riel...");
      return s;
    }
    case K::Hid: {
      // The devices are taken from sysfs but opened under devRoot, so a device whose node is
      // absent or closed to this user still counts as present. That difference is what makes the
      // advice below possible.
      const auto nodes = Entries(sysRoot + "/class/hidraw", "hidraw");
      std::size_t open = 0;
      for (const auto& n : nodes) open += CanReadWrite(devRoot + "/" + n);
      s.Available = open > 0;
      s.State = Count(nodes.size(), " HID-Ger\xE4t, ", " HID-Ger\xE4te, ", " HID device, ", " HID devices, ",
                      " p\xE9riph\xE9rique HID, ", " p\xE9riph\xE9riques HID, ") +
                Count(open, " zu \xF6""ffnen", " zu \xF6""ffnen", " can be opened", " can be opened", " accessible", " accessibles");
      // One openable device is enough to withhold the advice, because many HID devices, such as
      // keyboards, are normally closed to the user and need no fix. With no device at all there is
      // nothing a rule could open.
      if (open == 0 && !nodes.empty()) s.Fix = UdevFix();
      return s;
    }
    case K::Usb: {
      // Walks the two levels of the USB tree, bus then device, as in /dev/bus/usb/001/004. The
      // empty prefix takes every name that does not begin with a dot. The kernel's root hubs have
      // nodes here too, so the total is usually higher than the number of devices plugged in.
      std::size_t all = 0, open = 0;
      for (const auto& bus : Entries(devRoot + "/bus/usb", ""))
        for (const auto& dev : Entries(devRoot + "/bus/usb/" + bus, "")) {
          ++all;
          open += CanReadWrite(devRoot + "/bus/usb/" + bus + "/" + dev);
        }
      s.Available = open > 0;
      s.State = Count(all, " USB-Ger\xE4t, ", " USB-Ger\xE4te, ", " USB device, ", " USB devices, ",
                      " p\xE9riph\xE9rique USB, ", " p\xE9riph\xE9riques USB, ") +
                Count(open, " zu \xF6""ffnen", " zu \xF6""ffnen", " can be opened", " can be opened", " accessible", " accessibles");
      // As for HID, the rule is suggested only when devices are present and none can be opened.
      if (open == 0 && all > 0) s.Fix = UdevFix();
      return s;
    }
    case K::Vendor:
    case K::Control: {
      const std::string folder = vendor::Folder();
      // Without a folder there is no place to look for a library, so the check ends here and
      // points to the option instead of reporting each file as missing.
      if (folder.empty()) {
        s.State = ByLanguage("kein Herstellerordner gew\xE4hlt", "no vendor folder chosen", "aucun dossier fabricant choisi");
        s.Fix = ByLanguage("Optionen: Herstellerbibliotheken", "Options: vendor libraries", "Options : biblioth\xE8ques des fabricants");
        return s;
      }
      // Starts true when there is at least one library to check, and the loop below can only clear
      // it. Of two libraries, one loaded and one missing, the result is therefore not available,
      // whatever their order.
      s.Available = !libraries.empty();
      for (const auto& lib : libraries) {
        // Probe's result supplies the file name for the line and tells a missing file from one
        // that is there; only in the second case is loading attempted. This keeps "missing" apart
        // from a library that is present but fails to load, for which Load gives the reason.
        const vendor::TRefusal r = vendor::Probe(lib);
        std::string line = Utf8ToAnsi(r.File) + ": ";
        if (r.Why == vendor::Refusal::None) {
          std::string why;
          const vendor::TLibrary* l = vendor::Load(lib, &why);
          // Loaded is not enough: a library that lacks a function the devices call fails in the
          // middle of a run, so its entries are checked here as at a run start.
          std::string missing;
          if (l) {
            // A control plug-in has one fixed set of entries whatever its file, while a vendor
            // library's set depends on which library it is.
            const std::vector<std::string> need = kind == K::Control ? kPluginEntries : RequiredVendorEntries(lib);
            // These pointers refer to the strings inside need, so need has to stay alive and
            // unchanged until FirstMissing has returned.
            std::vector<const char*> names;
            for (const auto& n : need) names.push_back(n.c_str());
            missing = l->FirstMissing(names);
          }
          if (!l) {
            line += Utf8ToAnsi(why);
            s.Available = false;
          } else if (!missing.empty()) {
            line += ByLanguage("Funktion " + missing + " fehlt", "function " + missing + " missing",
                               "fonction " + missing + " absente");
            s.Available = false;
            // The first library with advice to give sets Fix and later ones leave it alone, so the
            // user gets one step at a time; State still lists the result for each library. A
            // library that fails to load has its reason in State and sets no Fix.
            if (s.Fix.empty())
              s.Fix = ByLanguage("die vollst\xE4ndige Bibliothek des Herstellers installieren (" + Utf8ToAnsi(r.File) +
                                     " ohne " + missing + ")",
                                 "install the maker's complete library (" + Utf8ToAnsi(r.File) + " lacks " + missing + ")",
                                 "installer la biblioth\xE8que compl\xE8te du fabricant (" + Utf8ToAnsi(r.File) +
                                     " sans " + missing + ")");
          } else {
            line += ByLanguage("geladen", "loaded", "charg\xE9""e");
          }
        } else {
          s.Available = false;
          line += ByLanguage("fehlt", "missing", "absente");
          // No missing entry is passed, so the text is about the file that was not found and not
          // about an incomplete library.
          if (s.Fix.empty()) s.Fix = VendorRefusalText(lib, r);
        }
        s.State += (s.State.empty() ? "" : "; ") + line;
      }
      return s;
    }
    case K::Ports: {
      struct stat st {};
      const std::string iniPath = devices::PortsIniPath();
      // Counts the file as present only when root owns it and neither group nor others may write
      // it, since it decides which hardware ports a user's program may reach. Mode 0644 passes;
      // 0664 fails because 0664 & 022 is 020. stat follows links, so the owner and mode are those
      // of the target.
      const bool ini = ::stat(files::OsPath(iniPath).c_str(), &st) == 0 && st.st_uid == 0 && (st.st_mode & 022) == 0;
      const devices::TStartGrant& grant = devices::StartGrant();
      const int why = PortAccessUnavailableReason();
      std::string held;
      for (const auto& [first, last] : grant.Held) held += (held.empty() ? "" : ",") + HexWord(first) + "-" + HexWord(last);
      // Both conditions are needed: port access can be possible on this system while no range was
      // granted, and then a card still cannot be reached.
      s.Available = why == 0 && !grant.Held.empty();
      s.State = std::string("ports.ini: ") + (ini ? "ok" : ByLanguage("fehlt", "missing", "absent")) +
                ByLanguage(", CAP_SYS_RAWIO beim Start: ", ", CAP_SYS_RAWIO at start: ", ", CAP_SYS_RAWIO au d\xE9marrage : ") +
                (grant.HadCapability ? ByLanguage("ja", "yes", "oui") : ByLanguage("nein", "no", "non")) +
                ByLanguage(", gew\xE4hrte Ports: ", ", ports granted: ", ", ports accord\xE9s : ") +
                (held.empty() ? ByLanguage("keine", "none", "aucun") : held);
      // ENOSYS is asked first because no settings file or capability helps where the system offers
      // no port access at all. Next comes the file, and after it any other reason; in the other
      // order the user would be sent to a later step before the first one is done.
      if (why == ENOSYS)
        s.Fix = PortAccessUnavailableText(why, "kelvanto40", iniPath);
      else if (!ini)
        s.Fix = ByLanguage("root legt " + iniPath + " mit den Bereichen unter [Ports] an",
                           "root writes " + iniPath + " with the ranges under [Ports]",
                           "root cr\xE9""e " + iniPath + " avec les plages sous [Ports]");
      else if (why != 0)
        s.Fix = PortAccessUnavailableText(why, "kelvanto40", iniPath);
      return s;
    }
    case K::Network:
      // The network is taken as present without a test; whether a particular device answers shows
      // when it is opened.
      s.Available = true;
      s.State = ByLanguage("vorhanden", "present", "pr\xE9sent");
      return s;
    case K::Midi: {
      const std::string seq = devRoot + "/snd/seq";
      struct stat st {};
      // Presence is tested apart from access so that a missing sequencer and one closed to this
      // user get different texts. Joining the audio group helps only in the second case, hence the
      // condition on Fix.
      const bool there = ::stat(seq.c_str(), &st) == 0;
      s.Available = there && CanReadWrite(seq);
      s.State = there ? (s.Available ? ByLanguage("ALSA-Sequenzer offen", "ALSA sequencer open", "s\xE9quenceur ALSA ouvert")
                                     : ByLanguage("kein Zugriff", "no access", "pas d'acc\xE8s"))
                      : ByLanguage("kein ALSA-Sequenzer", "no ALSA sequencer", "pas de s\xE9quenceur ALSA");
      if (there && !s.Available) s.Fix = "sudo usermod -aG audio $USER";
      return s;
    }
    case K::Joystick: {
      // The prefix js picks the joystick nodes and leaves out the event nodes in the same folder.
      // The verdict rests on a node being there; its permissions are not examined.
      const auto js = Entries(devRoot + "/input", "js");
      s.Available = !js.empty();
      s.State = Count(js.size(), " Joystick", " Joysticks", " joystick", " joysticks", " manette", " manettes");
      return s;
    }
    case K::Printer: {
      // The machine's printer ports (lp0, lp1, ...), and what the card would meet at each LPT
      // number Devices.ini maps: the card writes an existing device or file itself, never
      // through a link, so the advice follows the same check.
      std::vector<std::string> ports;
      // Accepts "lp" followed by digits only. The size test is needed because all_of is true for
      // an empty range, so plain "lp" would otherwise pass as a port.
      for (const std::string& e : Entries(devRoot, "lp"))
        if (e.size() > 2 && std::all_of(e.begin() + 2, e.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
          ports.push_back(devRoot + "/" + e);
      // The suggested entry uses the first port found on this machine, so the user can copy it as
      // it is; /dev/lp0 is only a pattern for when there is none.
      const std::string example = "LPT1=" + (ports.empty() ? std::string("/dev/lp0") : ports.front());
      const std::string noPort = ByLanguage("kein Druckeranschluss auf diesem Rechner", "no printer port on this machine",
                                            "pas de port d'imprimante sur cette machine");
      std::string mapped, refused, missing, link;
      std::size_t usable = 0;
      // An empty path means Devices.ini maps nothing to that number, and it is left out of the
      // list. The four strings declared above remember the first problem of each sort, from which
      // the advice after the loop is chosen.
      for (int n = 1; n <= 3; ++n) {
        const std::string dev = LptDevicePath(n);
        if (dev.empty()) continue;
        const int e = PrinterDeviceState(dev);
        // The card writes any device or file, but only a printer port's bytes reach a card:
        // /dev/null, a terminal or a file takes them and nothing happens. A printer port is a
        // node of a printer's kind, or one the machine lists as its own.
        struct stat st {};
        const bool listed = std::find(ports.begin(), ports.end(), dev) != ports.end();
        // stat runs whether or not the port is listed, because the test for a plain file further
        // down reads st as well. If stat fails, st stays zeroed and counts neither as a character
        // device nor as a file.
        const bool printerNode = ::stat(dev.c_str(), &st) == 0 && S_ISCHR(st.st_mode) &&
                                 (major(st.st_rdev) == kParallelPrinterMajor || major(st.st_rdev) == kUsbPrinterMajor);
        // The card would accept this target, yet no printer is behind it. /dev/null is an example:
        // PrinterDeviceState has no objection, but it is not listed and its major number is not a
        // printer's, so it does not count as usable.
        const bool noPrinter = e == 0 && !listed && !printerNode;
        usable += e == 0 && !noPrinter;
        std::string why;
        if (noPrinter && S_ISREG(st.st_mode)) {
          why = ByLanguage(" (eine Datei, keine Drucker-Schnittstelle)", " (a file, not a printer port)",
                           " (un fichier, pas une sortie imprimante)");
          if (missing.empty()) missing = "LPT" + std::to_string(n);
        } else if (noPrinter) {
          // The machine's own lack is said after the list in the same words: the entry's are others.
          why = ByLanguage(" (keine Drucker-Schnittstelle)", " (not a printer port)", " (pas une sortie imprimante)");
          if (missing.empty()) missing = "LPT" + std::to_string(n);
        } else if (e == ENOENT || e == ENOTDIR) {
          why = ByLanguage(" (nicht vorhanden)", " (not present)", " (absent)");
          if (missing.empty()) missing = "LPT" + std::to_string(n);
        } else if (e == ELOOP) {
          // The link is reported even when it leads to a real printer port, since the card refuses
          // the link itself; the cure is to write the target's path into the entry.
          why = ByLanguage(" (ein Link: die Karte \xF6""ffnet nur das Ger\xE4t selbst)",
                           " (a link: the card opens only the device itself)",
                           " (un lien : la carte n'ouvre que le p\xE9riph\xE9rique lui-m\xEAme)");
          if (link.empty()) link = "LPT" + std::to_string(n);
        } else if (e == EINVAL) {
          why = ByLanguage(" (kein Ger\xE4t)", " (not a device)", " (pas un p\xE9riph\xE9rique)");
          if (missing.empty()) missing = "LPT" + std::to_string(n);
        } else if (e != 0) {
          // Other errors are taken as the node refusing this user. The path is remembered here
          // instead of the LPT number, because the advice concerns the node's group and not the
          // entry in Devices.ini.
          why = ByLanguage(" (nicht beschreibbar)", " (not writable)", " (non accessible en \xE9""criture)");
          if (refused.empty()) refused = dev;
        }
        // Builds a list such as "LPT1=/dev/lp0, LPT2=/dev/null (not a printer port)"; an entry
        // without a remark is one that can be used.
        mapped += (mapped.empty() ? "" : ", ") + ("LPT" + std::to_string(n)) + "=" + dev + why;
      }
      s.Available = usable > 0;
      // With nothing mapped, the machine's lack of a port is the whole answer and no entry is
      // suggested. If a port exists, the advice is the line to add.
      if (mapped.empty()) {
        s.State = ports.empty() ? noPort
                                : ByLanguage("keine LPT-Nummer zugeordnet", "no LPT number mapped", "aucun num\xE9ro LPT attribu\xE9");
        if (!ports.empty())
          s.Fix = ByLanguage("in " + DevicesIniPath() + " unter [LPT] eintragen: " + example,
                             "enter under [LPT] in " + DevicesIniPath() + ": " + example,
                             "inscrire sous [LPT] dans " + DevicesIniPath() + " : " + example);
        return s;
      }
      s.State = mapped;
      if (ports.empty()) s.State += "; " + noPort;
      if (!refused.empty()) {
        // Only a node that is there and refuses this user is a matter of its group.
        struct stat st {};
        std::string group;
        // getgrgid returns storage that a later call may overwrite, so the name is copied at once.
        // Group root and a group without a name leave the string empty, which leads to the advice
        // to ask an administrator: a user is not told to join root's group.
        if (::stat(refused.c_str(), &st) == 0)
          if (const struct group* g = ::getgrgid(st.st_gid); g && st.st_gid != 0) group = g->gr_name;
        s.Fix = group.empty()
                    ? ByLanguage(refused + ": ein Administrator gibt dem Ger\xE4t eine Gruppe dieses Benutzers",
                                 refused + ": an administrator gives the device a group of this user",
                                 refused + " : un administrateur donne au p\xE9riph\xE9rique un groupe de cet utilisateur")
                    : refused + ": sudo usermod -aG " + group + " $USER" +
                          ByLanguage(", dann neu anmelden", ", then log in again", ", puis reconnectez-vous");
      } else if (!link.empty() && !ports.empty()) {
        // Given even when another LPT number works, because a linked entry stays unusable until it
        // is changed. The advice for missing targets below is held back once one number is usable.
        s.Fix = ByLanguage(link + " in " + DevicesIniPath() + " auf das Ger\xE4t selbst setzen, etwa " + example,
                           "map " + link + " in " + DevicesIniPath() + " to the device itself, e.g. " + example,
                           "attribuer " + link + " dans " + DevicesIniPath() + " au p\xE9riph\xE9rique lui-m\xEAme, p. ex. " + example);
      } else if ((!missing.empty() || !link.empty()) && !ports.empty() && !usable) {
        const std::string which = missing.empty() ? link : missing;
        s.Fix = ByLanguage(which + " in " + DevicesIniPath() + " auf einen vorhandenen Anschluss setzen: " + example,
                           "map " + which + " in " + DevicesIniPath() + " to a port that exists: " + example,
                           "attribuer " + which + " dans " + DevicesIniPath() + " \xE0 un port existant : " + example);
      }
      return s;
    }
    case K::Unsupported:
      // Sets no Fix, since there is nothing the user could install or change.
      s.State = ByLanguage("auf diesem System nicht verf\xFCgbar", "not available on this system",
                           "indisponible sur ce syst\xE8me");
      return s;
  }
  return s;
}

std::string RowCaption(const TDeviceClassRow& row) {
  // DeviceFamilies leaves the caption equal to the class name when the library offers none; the
  // test avoids printing the same name twice.
  return row.Caption == row.ClassName ? row.ClassName : row.Caption + " (" + row.ClassName + ")";
}

// The key has to contain everything CheckRow and RowNeeds read from a row, because DevicesReport
// shares one line and one check among rows with equal keys. A new field that affects the check
// must be added here too. Libraries enter in their given order, so the same files in another order
// form a different key.
std::string RowKey(const TDeviceClassRow& row) {
  std::string key = std::to_string(static_cast<int>(row.Kind));
  for (const auto& l : row.Libraries) key += " " + l;
  if (row.PortsToo) key += " +ports";
  return key;
}

// Names the main connection first and port access second, the order in which RowNeeds and CheckRow
// also join their parts.
std::string RowWay(const TDeviceClassRow& row) {
  return LinkKindName(row.Kind) + (row.PortsToo ? " + " + LinkKindName(K::Ports) : std::string());
}

std::string RowNeeds(const TDeviceClassRow& row) {
  std::string needs = LinuxNeeds(row.Kind, row.Libraries);
  // Port access needs no library, so the list passed is empty.
  if (row.PortsToo) needs += "; " + LinuxNeeds(K::Ports, {});
  return needs;
}

// A row marked PortsToo works only when both its own connection and port access are there, so the
// verdicts are combined with "and" while the states and fixes are joined by "; ".
TMachineState CheckRow(const TDeviceClassRow& row, const std::string& devRoot, const std::string& sysRoot) {
  TMachineState m = CheckMachine(row.Kind, row.Libraries, devRoot, sysRoot);
  if (!row.PortsToo) return m;
  // The roots are not handed on because the Ports case does not use them.
  const TMachineState ports = CheckMachine(K::Ports, {});
  m.Available = m.Available && ports.Available;
  m.State += "; " + ports.State;
  if (!ports.Fix.empty()) m.Fix += (m.Fix.empty() ? "" : "; ") + ports.Fix;
  return m;
}

std::string DevicesReport(const std::string& devRoot, const std::string& sysRoot) {
  std::string out;
  // Lives across the families, so a key met again in a later family reuses the first result
  // instead of scanning devices or loading libraries again. It also keeps equal requirements from
  // showing different answers within one report.
  std::map<std::string, TMachineState> checked;  // each kind and library set checked once
  for (const auto& f : DeviceFamilies()) {
    out += f.Caption + "\n";
    // Classes that reach their devices the same way share one line.
    std::vector<std::pair<std::string, std::string>> lines;  // key, classes
    // Keeps a pointer to the first class of each key, from which the shared line is written; any
    // class with that key would give the same way and needs. The pointers stay valid because the
    // loop's temporary list outlives this body and is not changed.
    std::map<std::string, const TDeviceClassRow*> first;
    for (const auto& c : f.Classes) {
      const std::string key = RowKey(c);
      // A vector searched from the front, not a map, so that the lines keep the order in which
      // their first classes appear.
      auto it = std::find_if(lines.begin(), lines.end(), [&](const auto& p) { return p.first == key; });
      if (it == lines.end()) {
        lines.emplace_back(key, RowCaption(c));
        first[key] = &c;
      } else {
        it->second += ", " + RowCaption(c);
      }
    }
    for (const auto& [key, classes] : lines) {
      const TDeviceClassRow& c = *first[key];
      auto it = checked.find(key);
      // The check runs only when the key is new. References into a std::map survive later
      // insertions, so m can refer straight to the stored result.
      if (it == checked.end()) it = checked.emplace(key, CheckRow(c, devRoot, sysRoot)).first;
      const TMachineState& m = it->second;
      // Three lines per group: the classes, then way and needs, then "[+]" or "[-]" with the
      // state. The arrow line follows only if there is advice.
      out += "  " + classes + "\n    " + RowWay(c) + " - " + RowNeeds(c) + "\n    " + (m.Available ? "[+] " : "[-] ") +
             m.State + "\n";
      if (!m.Fix.empty()) out += "    -> " + m.Fix + "\n";
    }
  }
  return out;
}

// An unregistered class gives an empty text, which callers have to expect. The text follows the
// kind alone and is the same on every machine; what this machine lacks is CheckMachine's matter.
std::string LinuxHelpText(const std::string& interfaceClass) {
  const InterfaceFactory make = FindInterfaceClass(interfaceClass);
  if (!make) return {};
  // The instance is gone at the end of this statement. need is an object of its own, so the
  // reference to its Files below stays valid throughout the function.
  const TDeviceNeed need = make()->Need();
  const TDeviceWay kind = need.Kind;
  const std::vector<std::string>& libs = need.Files;
  switch (kind) {
    case K::Com:
      return ByLanguage(
          "Unter Linux: das Ger\xE4t h\xE4ngt an einem seriellen Anschluss (/dev/ttyUSB0, /dev/ttyACM0, /dev/ttyS0). "
          "W\xE4hlen Sie im Einstellungsdialog oder unter Hardware... die COM-Nummer und daneben den Anschluss aus "
          "der Liste dieses Rechners; Namen unter /dev/serial/by-id bleiben beim Umstecken gleich. Die Anschl\xFCsse "
          "geh\xF6ren der Gruppe dialout: sudo usermod -aG dialout $USER, dann neu anmelden.",
          "On Linux: the device sits on a serial port (/dev/ttyUSB0, /dev/ttyACM0, /dev/ttyS0). In the options "
          "dialog or under Hardware... choose the COM number and, beside it, the port from this machine's list; "
          "names under /dev/serial/by-id stay the same when the device is plugged in again. The ports belong to "
          "group dialout: sudo usermod -aG dialout $USER, then log in again.",
          "Sous Linux : l'appareil est reli\xE9 \xE0 un port s\xE9rie (/dev/ttyUSB0, /dev/ttyACM0, /dev/ttyS0). Dans "
          "la bo\xEEte de r\xE9glages ou sous Mat\xE9riel..., choisissez le num\xE9ro COM et, \xE0 c\xF4t\xE9, le port "
          "dans la liste de cette machine ; les noms sous /dev/serial/by-id restent les m\xEAmes quand on rebranche "
          "l'appareil. Les ports appartiennent au groupe dialout : sudo usermod -aG dialout $USER, puis "
          "reconnectez-vous.");
    case K::Hid:
    case K::Usb:
      return ByLanguage(
          "Unter Linux: das Programm \xF6""ffnet das Ger\xE4t selbst (/dev/hidraw* oder /dev/bus/usb). Die udev-Regel "
          "70-kelvanto-devices.rules gibt dem angemeldeten Benutzer den Zugriff (uaccess). Das Debian-Paket richtet "
          "sie selbst in /usr/lib/udev/rules.d/ ein; sonst liegt sie im Ordner des Programms unter udev/ und wird "
          "einmal als Administrator eingerichtet: sudo install -m 644 <Programmordner>/udev/70-kelvanto-devices.rules "
          "/etc/udev/rules.d/ && sudo udevadm control --reload-rules && sudo udevadm trigger, dann das Ger\xE4t neu "
          "einstecken. Die Meldung des Programms zum Ger\xE4t nennt die Datei mit ihrem vollen Pfad.",
          "On Linux: the program opens the device itself (/dev/hidraw* or /dev/bus/usb). The udev rule "
          "70-kelvanto-devices.rules gives the user at the seat access (uaccess). The Debian package installs it "
          "itself in /usr/lib/udev/rules.d/; otherwise it lies in the program's folder under udev/ and is installed "
          "once as administrator: sudo install -m 644 <program folder>/udev/70-kelvanto-devices.rules "
          "/etc/udev/rules.d/ && sudo udevadm control --reload-rules && sudo udevadm trigger, then plug the device in "
          "again. The program's message about the device names the file by its full path.",
          "Sous Linux : le programme ouvre lui-m\xEAme l'appareil (/dev/hidraw* ou /dev/bus/usb). La r\xE8gle udev "
          "70-kelvanto-devices.rules donne l'acc\xE8s \xE0 l'utilisateur du poste (uaccess). Le paquet Debian "
          "l'installe lui-m\xEAme dans /usr/lib/udev/rules.d/ ; sinon elle se trouve dans le dossier du programme "
          "sous udev/ et s'installe une fois en administrateur : sudo install -m 644 "
          "<dossier du programme>/udev/70-kelvanto-devices.rules /etc/udev/rules.d/ && sudo udevadm control "
          "--reload-rules && sudo udevadm trigger, puis rebranchez l'appareil. Le message du programme sur "
          "l'appareil nomme le fichier par son chemin complet.");
    case K::Vendor: {
      // files pairs the Linux file name with the name the program uses for the library in
      // brackets, and calls lists the required functions in one run over all the libraries.
      std::string files, calls;
      for (const auto& lib : libs) {
        files += (files.empty() ? "" : ", ") + Utf8ToAnsi(vendor::LinuxFileName(lib)) + " (" + lib + ")";
        for (const auto& e : RequiredVendorEntries(lib)) calls += (calls.empty() ? "" : ", ") + e;
      }
      // The sentence is put together from three pieces so that the file names and the function
      // list can stand inside it. Each piece keeps its own leading blank or punctuation, and the
      // brackets disappear when no function is known.
      return ByLanguage("Unter Linux: die Linux-Bibliothek des Herstellers ", "On Linux: the maker's Linux library ",
                        "Sous Linux : la biblioth\xE8que Linux du fabricant ") +
             files +
             ByLanguage(
                 " liefert das Programm nicht mit: Sie erhalten sie vom Hersteller, wo er eine anbietet, und legen sie "
                 "in den Herstellerordner (Optionen, Herstellerbibliotheken). Bietet der Hersteller keine an, l\xE4uft "
                 "das Ger\xE4t unter Linux nicht. Die Bibliothek muss die Funktionen des Herstellers unter ihren Namen "
                 "als einfache C-Aufrufe bieten",
                 " is not shipped with the program: obtain it from the maker, where the maker offers one, and put it "
                 "in the vendor folder (Options, Vendor libraries). Where the maker offers none, the device does not "
                 "work on Linux. The library must offer the maker's functions under their own names as plain C calls",
                 " n'est pas fournie avec le programme : obtenez-la du fabricant, l\xE0 o\xF9 il en propose une, et "
                 "placez-la dans le dossier fabricant (Options, Biblioth\xE8ques des fabricants). Si le fabricant n'en "
                 "propose pas, l'appareil ne fonctionne pas sous Linux. La biblioth\xE8que doit offrir les fonctions du "
                 "fabricant sous leurs noms, en appels C simples") +
             (calls.empty() ? std::string() : " (" + calls + ")") +
             ByLanguage(
                 "; wo sie ein Windows-long nehmen, 32-Bit-Integer: eine mit 64-Bit-long gebaute Bibliothek zerst\xF6rt "
                 "den Stack. Sie \xF6""ffnet das Ger\xE4t selbst, daher sind die udev-Regeln des Herstellers n\xF6tig.",
                 "; where they take a Windows long, 32-bit integers: a library built with a 64-bit long corrupts the "
                 "stack. It opens the device itself, so the maker's own udev rules are needed.",
                 " ; l\xE0 o\xF9 elles prennent un long de Windows, des entiers de 32 bits : une biblioth\xE8que construite "
                 "avec un long de 64 bits d\xE9truit la pile. Elle ouvre elle-m\xEAme l'appareil, il faut donc les "
                 "r\xE8gles udev du fabricant.");
    }
    case K::Control: {
      std::string files;
      for (const auto& lib : libs)
        files += (files.empty() ? "" : ", ") + Utf8ToAnsi(vendor::LinuxFileName(lib)) + " (" + lib + ")";
      // The four entry names are written out in the texts and must match kPluginEntries, which
      // CheckMachine tests; a changed plug-in interface has to be followed in both places.
      return ByLanguage("Unter Linux: an Stelle des ActiveX-Steuerelements des Herstellers steht das Plug-in ",
                        "On Linux: the maker's ActiveX control is replaced by the plug-in ",
                        "Sous Linux : le contr\xF4le ActiveX du fabricant est remplac\xE9 par le plug-in ") +
             files +
             ByLanguage(
                 " im Herstellerordner (Optionen, Herstellerbibliotheken). Das Programm liefert es nicht mit; es muss "
                 "die Steuerelement-Schnittstelle des Programms bieten (KelControlAbi, KelControlCreate, "
                 "KelControlDestroy, KelControlInvoke), \xF6""ffnet das Ger\xE4t selbst und braucht die udev-Regeln des "
                 "Herstellers. Ohne diese Datei l\xE4uft das Ger\xE4t nicht.",
                 " in the vendor folder (Options, Vendor libraries). The program does not ship it; it must offer the "
                 "program's control interface (KelControlAbi, KelControlCreate, KelControlDestroy, KelControlInvoke), "
                 "opens the device itself and needs the maker's own udev rules. Without this file the device does not "
                 "work.",
                 " dans le dossier fabricant (Options, Biblioth\xE8ques des fabricants). Le programme ne le fournit pas ; "
                 "il doit offrir l'interface de contr\xF4le du programme (KelControlAbi, KelControlCreate, "
                 "KelControlDestroy, KelControlInvoke), ouvre lui-m\xEAme l'appareil et a besoin des r\xE8gles udev du "
                 "fabricant. Sans ce fichier, l'appareil ne fonctionne pas.");
    }
    case K::Unsupported:
      return ByLanguage(
          "Unter Linux: nicht m\xF6glich. Weder der Treiber des Herstellers noch sein Protokoll gibt es f\xFCr Linux; "
          "die Komponente l\xE4""dt und speichert ihre Einstellungen, erreicht aber kein Ger\xE4t.",
          "On Linux: not possible. Neither the maker's driver nor its protocol exists for Linux; the component "
          "loads and keeps its settings but reaches no device.",
          "Sous Linux : impossible. Ni le pilote du fabricant ni son protocole n'existent pour Linux ; le composant "
          "charge et garde ses r\xE9glages mais n'atteint aucun appareil.");
    // These texts promise how the program behaves: when it grants itself the ranges, when it gives
    // up the capability, and which child processes keep the ports. A change to the start sequence
    // or to how programs are launched has to be carried into all three languages.
    case K::Ports:
      return ByLanguage(
          "Unter Linux: die Karte wird \xFC""ber direkten Portzugriff angesprochen, wo der Kernel ihn bietet (x86, "
          "ioperm). root tr\xE4gt die erlaubten Bereiche in /etc/kelvanto/ports.ini ein (Abschnitt [Ports]), und das "
          "Programm braucht beim Start CAP_SYS_RAWIO - wahlweise sudo setcap cap_sys_rawio+ep kelvanto40. Es gibt sich "
          "beim Start genau diese Bereiche und legt die F\xE4higkeit ab, bevor es anderes l\xE4""dt; Risiko: jeder, der "
          "das Programm starten darf, und alles, was es l\xE4""dt, kann diese Ports lesen und schreiben, solange es "
          "l\xE4uft, und ein falscher Bereich kann den Rechner anhalten oder Daten besch\xE4""digen. Programme, die es "
          "selbst startet (Programmstart, Dokumente, Drucken), geben die Ports ab, bevor sie laufen; die Hilfsprozesse "
          "des Webbrowser-Elements und der \xD6""ffner des Desktops f\xFCr Webadressen und Dokumente aus den Fenstern des "
          "Programms halten sie dagegen auch, solange sie laufen.",
          "On Linux: the card is reached through direct port access, where the kernel offers it (x86, ioperm). root "
          "enters the permitted ranges in /etc/kelvanto/ports.ini (section [Ports]), and the program needs "
          "CAP_SYS_RAWIO when it starts - if you choose to, sudo setcap cap_sys_rawio+ep kelvanto40. At its start it "
          "grants itself exactly those ranges and gives the capability up before it loads anything else; the risk: "
          "every user who can start the program, and everything it loads, may read and write those ports while it "
          "runs, and a wrong range can hang the machine or damage data. Programs it starts itself (program start, "
          "documents, printing) give the ports up before they run; the web browser element's helper processes and the "
          "desktop's opener of web addresses and documents from the program's windows hold them too, as long as they "
          "run.",
          "Sous Linux : la carte est atteinte par acc\xE8s direct aux ports, l\xE0 o\xF9 le noyau l'offre (x86, "
          "ioperm). root inscrit les plages permises dans /etc/kelvanto/ports.ini (section [Ports]) et le programme "
          "a besoin de CAP_SYS_RAWIO \xE0 son d\xE9marrage - au choix, sudo setcap cap_sys_rawio+ep kelvanto40. Au "
          "d\xE9marrage il s'accorde exactement ces plages et abandonne la capacit\xE9 avant de charger quoi que ce soit "
          "d'autre ; le risque : tout utilisateur qui peut lancer le programme, et tout ce qu'il charge, peut lire et "
          "\xE9""crire ces ports tant qu'il tourne, et une plage fausse peut bloquer la machine ou endommager des "
          "donn\xE9""es. Les programmes qu'il lance lui-m\xEAme (lancement de programme, documents, impression) rendent les "
          "ports avant de tourner ; les processus auxiliaires de l'\xE9l\xE9ment navigateur web et l'ouvreur du bureau "
          "pour les adresses web et les documents des fen\xEAtres du programme les d\xE9tiennent aussi, tant qu'ils "
          "tournent.");
    case K::Network:
      return ByLanguage("Unter Linux: nichts einzurichten; das Ger\xE4t wird \xFC""ber das Netzwerk erreicht.",
                        "On Linux: nothing to set up; the device is reached over the network.",
                        "Sous Linux : rien \xE0 configurer ; l'appareil est atteint par le r\xE9seau.");
    case K::Midi:
      return ByLanguage("Unter Linux: MIDI l\xE4uft \xFC""ber den ALSA-Sequenzer (/dev/snd/seq, Gruppe audio).",
                        "On Linux: MIDI goes through the ALSA sequencer (/dev/snd/seq, group audio).",
                        "Sous Linux : le MIDI passe par le s\xE9quenceur ALSA (/dev/snd/seq, groupe audio).");
    // The program counts joysticks from one and the kernel from zero, so "Joystick #1" is
    // /dev/input/js0.
    case K::Joystick:
      return ByLanguage("Unter Linux: \"Joystick #n\" ist /dev/input/js(n-1), lesbar f\xFCr die Gruppe input.",
                        "On Linux: \"Joystick #n\" is /dev/input/js(n-1), readable by group input.",
                        "Sous Linux : \"Joystick #n\" est /dev/input/js(n-1), lisible par le groupe input.");
    case K::Printer:
      return ByLanguage(
          "Unter Linux: die Karte wird \xFC""ber das Druckerger\xE4t beschrieben, das Devices.ini im Einstellungsordner "
          "unter [LPT] nennt (zum Beispiel LPT1=/dev/lp0); Portzugriff und besondere Rechte braucht sie nicht. Das Ger\xE4t "
          "geh\xF6rt der Gruppe lp: sudo usermod -aG lp $USER, dann neu anmelden.",
          "On Linux: the card is written through the printer device that Devices.ini in the settings folder names "
          "under [LPT] (for example LPT1=/dev/lp0); it needs no port access and no special rights. The device belongs "
          "to group lp: sudo usermod -aG lp $USER, then log in again.",
          "Sous Linux : la carte est \xE9""crite par le p\xE9riph\xE9rique d'impression que Devices.ini, dans le dossier "
          "des r\xE9glages, nomme sous [LPT] (par exemple LPT1=/dev/lp0) ; elle n'a besoin ni d'acc\xE8s aux ports ni de "
          "droits particuliers. Le p\xE9riph\xE9rique appartient au groupe lp : sudo usermod -aG lp $USER, puis "
          "reconnectez-vous.");
  }
  // Reached only for a value outside the enumeration, since each kind returns its text above.
  return {};
}
