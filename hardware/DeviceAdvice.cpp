/*
 * Turns refusals met while opening serial ports, HID devices and vendor libraries, or while
 * writing the device settings, into advice in German, English or French. Each text maker takes a
 * refusal record, asks the system for more facts where rights matter, and joins the pieces through
 * ByLanguage, whose arguments are the three languages in that order. The install functions near
 * the end register handlers that pass the finished texts to the notes of a run, so they have to
 * run before the first device is opened for its refusal to be noted. The state kept here is one
 * flag about the compiled program's Hardware button; choosing a vendor folder also writes a
 * setting.
 */
#include "hardware/DeviceAdvice.h"

#include <grp.h>
#include <limits.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>
#include <sys/stat.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/MainFlags.h"
#include "core/Publics.h"
#include "core/Colon.h"
#include "core/Translator.h"
#include "hardware/IO_srial.h"
#include "platform/Ansi.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/devices/SerialPortList.h"
#include "platform/devices/VendorLibrary.h"
#include "platform/IniFile.h"

namespace {

// One name serves both the copy beside the program and the search in the system folders, so the
// installed file must keep it to be found. udev sorts rules files by name across its folders,
// which makes the leading number part of the behaviour: a new number changes which rules run
// before this one.
constexpr const char* kUdevRulesName = "70-kelvanto-devices.rules";

// "owner root, group dialout, mode 0660" of a node, "" when it cannot be seen.
std::string NodeRights(const std::string& path) {
  // stat follows links, so for a by-id name the group and mode are those of the device node behind
  // it. An empty result tells the callers to leave out the parentheses altogether.
  struct stat st {};
  if (::stat(files::OsPath(path).c_str(), &st) != 0) return {};
  // The number is the fallback for a group without an entry in the group database: group id 20 is
  // then shown as "20" instead of as nothing.
  std::string groupName = std::to_string(st.st_gid);
  if (const struct group* g = ::getgrgid(st.st_gid)) groupName = g->gr_name;
  char mode[8];
  // The mask drops the file type bits and keeps at most four octal digits, so text and terminator
  // need five of the eight bytes. A node with st_mode 020660 gives "0660".
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
  // The literals here are single-byte text while the system's group name is UTF-8, hence the
  // conversion before joining; unconverted, an accented name would appear as wrong characters.
  return ByLanguage("Gruppe ", "group ", "groupe ") + Utf8ToAnsi(groupName) + ByLanguage(", Rechte ", ", mode ", ", droits ") + mode;
}

// What udev's KERNEL key matches: the node's own name, never a link's (a by-id name such as
// usb-Prolific_...-port0 is udev's link, not the kernel's name ttyUSB0).
std::string KernelName(const TNodeAccess& a) {
  // Kernel is empty when realpath failed in NodeAccessOf; the name the user chose is then the best
  // one left.
  const std::string& node = a.Kernel.empty() ? a.Node : a.Kernel;
  // For "/dev/ttyUSB0" rfind gives 4 and the rest from 5 on is "ttyUSB0". Without a slash rfind
  // gives npos, and npos + 1 wraps to 0, so the whole name is returned.
  return node.substr(node.rfind('/') + 1);
}

}  // namespace

// Gives one piece of advice, that of the first test that matches, and each later text relies on
// the earlier tests having failed. The last one tells the user to join a.Group; without the
// RootGroup test before it, that could be an instruction to join group root.
std::string SerialAccessFix(const TNodeAccess& a) {
  // NodeAccessOf leaves Node empty when the node could not be looked at. No group is known then,
  // so the advice falls back to the group that usually owns serial ports.
  if (a.Node.empty())
    return ByLanguage("Serielle Anschl\xFCsse geh\xF6ren meist der Gruppe dialout: sudo usermod -aG dialout $USER, dann neu "
                      "anmelden.",
                      "Serial ports mostly belong to group dialout: sudo usermod -aG dialout $USER, then log in again.",
                      "Les ports s\xE9rie appartiennent le plus souvent au groupe dialout : sudo usermod -aG dialout $USER, "
                      "puis reconnectez-vous.");
  // 0060 is read and write for the group, and a serial port needs both. Mode 0640 leaves 0040 and
  // lands here, although the node has a group, because joining that group would not help; mode
  // 0660 leaves 0060 and goes on to the membership tests.
  if (a.RootGroup || (a.Mode & 0060) != 0060)
    return ByLanguage("Keine Gruppe darf ", "No group may use ", "Aucun groupe ne peut utiliser ") + a.Node +
           ByLanguage(" benutzen: ein Administrator gibt dem Anschluss eine Gruppe, z. B. mit einer udev-Regel in "
                      "/etc/udev/rules.d/ (SUBSYSTEM==\"tty\", KERNEL==\"",
                      ": an administrator gives the port a group, e.g. with a udev rule in /etc/udev/rules.d/ "
                      "(SUBSYSTEM==\"tty\", KERNEL==\"",
                      " : un administrateur donne un groupe au port, p. ex. par une r\xE8gle udev dans "
                      "/etc/udev/rules.d/ (SUBSYSTEM==\"tty\", KERNEL==\"") +
           KernelName(a) + "\", GROUP=\"dialout\", MODE=\"0660\")" +
           ByLanguage(", dann das Ger\xE4t neu einstecken.", ", then plug the device in again.",
                      ", puis rebranchez l'appareil.");
  // Tested before the group file: a session that already holds the group gains nothing from
  // another login, so the cause has to lie elsewhere, such as in the node's rights.
  if (a.InSession)
    return ByLanguage("Sie sind schon in der Gruppe ", "You are in group ", "Vous \xEAtes d\xE9j\xE0 dans le groupe ") +
           a.Group +
           ByLanguage(", und doch wird der Zugriff verweigert: ein Administrator pr\xFC""ft die Rechte des Knotens (ls -l ",
                      " already, and access is still refused: an administrator checks the node's rights (ls -l ",
                      ", et l'acc\xE8s est pourtant refus\xE9 : un administrateur v\xE9rifie les droits du n\x9C" "ud (ls -l ") +
           a.Node + ").";
  // A process gets its groups at login and keeps them. A membership added later shows in the group
  // database but not in this session, so a new login is all that is missing.
  if (a.InGroupFile)
    return ByLanguage("Sie sind in der Gruppe ", "You are in group ", "Vous \xEAtes dans le groupe ") + a.Group +
           ByLanguage(", aber diese Sitzung begann vorher: neu anmelden.", ", but this session began before: log in again.",
                      ", mais cette session a commenc\xE9 avant : reconnectez-vous.");
  // The -a in the command matters: usermod -G without it replaces the user's other supplementary
  // groups instead of adding one.
  return ByLanguage("Der Anschluss geh\xF6rt der Gruppe ", "The port belongs to group ", "Le port appartient au groupe ") +
         a.Group + ": sudo usermod -aG " + a.Group + " $USER" +
         ByLanguage(", dann neu anmelden.", ", then log in again.", ", puis reconnectez-vous.");
}

// Collects the facts SerialAccessFix decides on. Node is set only once stat has succeeded, so an
// empty Node in the result means that nothing else in it was filled in.
TNodeAccess NodeAccessOf(const std::string& node) {
  TNodeAccess a;
  struct stat st {};
  if (::stat(files::OsPath(node).c_str(), &st) != 0) return a;
  a.Node = node;
  // realpath follows every link, which turns a /dev/serial/by-id/ name into one like /dev/ttyUSB0,
  // the name a udev KERNEL match needs. The buffer has PATH_MAX bytes because realpath requires
  // that much from a caller who brings the buffer. On failure Kernel stays empty and KernelName
  // uses Node.
  char real[PATH_MAX];
  if (::realpath(files::OsPath(node).c_str(), real)) a.Kernel = files::FromOsPath(real);
  a.RootGroup = st.st_gid == 0;
  a.Mode = static_cast<unsigned>(st.st_mode & 07777);
  // The number is set first so that the field has a usable value even if the lookup below finds no
  // name; usermod takes a numeric group as well.
  a.Group = std::to_string(st.st_gid);
  if (const struct group* g = ::getgrgid(st.st_gid)) {
    a.Group = Utf8ToAnsi(g->gr_name);
    // gr_mem holds the members listed in the group's own entry. A user whose primary group this is
    // normally does not appear there; that case is covered by InSession, which looks at the groups
    // of the process itself.
    if (const struct passwd* pw = ::getpwuid(::getuid()))
      for (char** m = g->gr_mem; m && *m; ++m) a.InGroupFile = a.InGroupFile || std::strcmp(*m, pw->pw_name) == 0;
  }
  // The effective group is compared separately because getgroups may leave it out of its list.
  a.InSession = ::getegid() == st.st_gid;
  gid_t groups[256];
  // On failure getgroups returns -1, the loop below does not run, and the effective group alone
  // decides InSession.
  const int n = ::getgroups(256, groups);
  for (int i = 0; i < n; ++i) a.InSession = a.InSession || groups[i] == st.st_gid;
  return a;
}

// ProgramFolder is joined without a separator, so it has to end with a slash. This path also goes
// into the command UdevRuleFix prints, where the user runs it from any directory.
std::string UdevRulesFile() { return ProgramFolder + "udev/" + kUdevRulesName; }

// Returns the path of the first installed copy, or an empty string when there is none. root is put
// in front of each absolute folder: empty searches the running system, while "/tmp/x" searches
// /tmp/x/etc/udev/rules.d/ and so on. The order of the list decides which copy the user is told to
// edit.
std::string InstalledUdevRules(const std::string& root) {
  // Where udev reads rules, the folder whose copy counts first: the administrator's, the
  // running system's, a local install's ("cmake --install" to /usr/local), the packages'.
  for (const char* dir : {"/etc/udev/rules.d/", "/run/udev/rules.d/", "/usr/local/lib/udev/rules.d/",
                          "/usr/lib/udev/rules.d/", "/lib/udev/rules.d/"}) {
    const std::string path = root + dir + kUdevRulesName;
    struct stat st {};
    // Only a regular file counts, after following links. A dangling link fails stat, and a link to
    // /dev/null, the usual way to switch a rules file off, is a character device.
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
  }
  return {};
}

// Chooses between two next steps by whether the rules file is found under root. With the file in
// place, copying it again would change nothing, so the user is told to plug the device in again,
// or to add a line for a device the rule does not cover.
std::string UdevRuleFix(const std::string& root) {
  const std::string installed = InstalledUdevRules(root);
  if (!installed.empty())
    return ByLanguage("Die udev-Regel des Programms ist eingerichtet (", "The program's udev rule is installed (",
                      "La r\xE8gle udev du programme est install\xE9""e (") +
           installed +
           ByLanguage("): das Ger\xE4t neu einstecken; ein Ger\xE4t, das sie nicht nennt, braucht eine eigene Zeile darin.",
                      "): plug the device in again; a device the rule does not name needs a line of its own in it.",
                      ") : rebranchez l'appareil ; un appareil que la r\xE8gle ne nomme pas a besoin de sa propre ligne.");
  // The command's three parts belong in this order: the copy goes to the folder InstalledUdevRules
  // searches first, the reload makes the running udev read it, and the trigger replays events for
  // devices already present. The && stops the chain at the first step that fails.
  return ByLanguage("Die udev-Regel des Programms gibt dem angemeldeten Benutzer den Zugriff; einmal als Administrator "
                    "einrichten, dann das Ger\xE4t neu einstecken: ",
                    "The program's udev rule gives the user at the seat access; install it once as administrator, then "
                    "plug the device in again: ",
                    "La r\xE8gle udev du programme donne l'acc\xE8s \xE0 l'utilisateur du poste ; installez-la une fois en "
                    "administrateur, puis rebranchez l'appareil : ") +
         "sudo install -m 644 " + UdevRulesFile() +
         " /etc/udev/rules.d/ && sudo udevadm control --reload-rules && sudo udevadm trigger";
}

// The one spelling of a port number in these texts, with a space, as in "COM 3". NoteDevice uses
// it as a device name too, so a change here alters headings as well as sentences.
std::string ComName(int number) { return "COM " + std::to_string(number); }

// Puts the port in front of the reason, as in "COM 3 (/dev/ttyUSB0): is not a serial port." An
// unmapped number has no path to show and gets its whole sentence here.
std::string SerialRefusalText(const serial::TOpenRefusal& r) {
  const std::string com = ComName(r.Com);
  if (r.Why == serial::OpenFailure::NotMapped)
    return com + ByLanguage(": kein Anschluss zugeordnet - w\xE4hlen Sie einen (Hardware...)",
                            ": no port assigned - choose one (Hardware...)",
                            " : aucun port attribu\xE9 - choisissez-en un (Mat\xE9riel...)");
  return com + (r.Path.empty() ? "" : " (" + r.Path + ")") + ColonSep() + SerialRefusalReason(r);
}

// Gives the reason alone, without number or path, for use where the port is already named. The
// classified cause is tried first; only Other leaves the first switch and is explained by the
// system's error number.
std::string SerialRefusalReason(const serial::TOpenRefusal& r) {
  switch (r.Why) {
    // SerialRefusalText answers this case before it gets here, so this text serves callers who ask
    // for the reason directly. A change of wording has to be made in both places.
    case serial::OpenFailure::NotMapped:
      return ByLanguage("kein Anschluss zugeordnet - w\xE4hlen Sie einen (Hardware...)",
                        "no port assigned - choose one (Hardware...)",
                        "aucun port attribu\xE9 - choisissez-en un (Mat\xE9riel...)");
    // FoundCom names the COM number that the device found there belongs to, and adds nothing when
    // it is 0. When the number has a USB adapter of its own, two more pieces follow:
    // OwnAdapterText ends without a full stop, and TakeDeviceThereText with loss false begins with
    // one, so the space and punctuation between them are already right.
    case serial::OpenFailure::OtherDevice: {
      std::string text = ByLanguage("f\xFChrt zu einem anderen Ger\xE4t (", "leads to another device (",
                                    "m\xE8ne \xE0 un autre appareil (") +
                         DeviceIdentityText(r.Found) + WhoseAdapterText(r.FoundCom) +
                         ByLanguage(") - nicht ge\xF6""ffnet.", ") - not opened.", ") - non ouvert.");
      // The number's own adapter, met in an earlier run or chosen under Hardware...: where it
      // is now, and the one way to take the device that is there instead.
      if (r.Own.Usb()) text += " " + OwnAdapterText(r.Com, r.Own, r.OwnNow) + TakeDeviceThereText(r.Com, false);
      return text;
    }
    // The rights are read now, when the text is made, not when the open failed. If the node has
    // vanished in between, NodeRights is empty, the parentheses are dropped and SerialAccessFix
    // gives its general advice.
    case serial::OpenFailure::Permission: {
      const std::string rights = NodeRights(r.Path);
      return ByLanguage("Zugriff verweigert", "access refused", "acc\xE8s refus\xE9") +
             (rights.empty() ? "" : " (" + rights + ")") +
             ". " + SerialAccessFix(NodeAccessOf(r.Path));
    }
    // Three holders are told apart: the same COM number, another number of this program, and, with
    // HeldBy 0, another program. The same number has to be tested first, because BusyOwnLineText
    // speaks of two numbers leading to one device, which would be false for it.
    case serial::OpenFailure::Busy:
      if (r.HeldBy != 0 && r.HeldBy == r.Com)
        return ByLanguage("belegt - dieses Programm h\xE4lt " + ComName(r.Com) + " schon offen.",
                          "busy - this program holds " + ComName(r.Com) + " open already.",
                          "occup\xE9 - ce programme tient d\xE9j\xE0 " + ComName(r.Com) + " ouvert.");
      if (r.HeldBy != 0) return BusyOwnLineText(r.HeldBy);
      return ByLanguage("belegt - ein anderes Programm verwendet den Anschluss; beenden Sie es.",
                               "busy - another program has the port open; close it.",
                               "occup\xE9 - un autre programme utilise le port ; fermez-le.");
    case serial::OpenFailure::Missing:
      // The map may well be right: a run started before its adapter came up meets the same
      // missing node. So the note sends nobody to change the map, and says that this run does
      // not wait for the device.
      return ByLanguage("nicht vorhanden - das Ger\xE4t, das die Zuordnung nennt, ist nicht eingesteckt, oder sein "
                               "Knoten ist weg. Starten Sie den Lauf neu, sobald es eingesteckt ist; ein anderer "
                               "Anschluss wird unter Hardware... gew\xE4hlt.",
                               "not present - the device the map names is unplugged, or its node is gone. Start the "
                               "run again once it is plugged in; another port is chosen under Hardware...",
                               "absent - l'appareil que l'attribution nomme n'est pas branch\xE9, ou son n\x9C" "ud a "
                               "disparu. Relancez l'ex\xE9" "cution d\xE8s qu'il est branch\xE9 ; un autre port se "
                               "choisit sous Mat\xE9riel...");
    case serial::OpenFailure::NotTerminal:
      return ByLanguage("ist kein serieller Anschluss.", "is not a serial port.", "n'est pas un port s\xE9rie.");
    case serial::OpenFailure::InUse: {
      // The program's name is added only when known: "(process 1234, bash)" or just "(process
      // 1234)". It comes from the system and is converted like the group names.
      const std::string who = " (" + ByLanguage("Prozess ", "process ", "processus ") + std::to_string(r.Session) +
                              (r.Program.empty() ? "" : ", " + Utf8ToAnsi(r.Program)) + ")";
      // The sentence about bridges is added only for paths that begin with /dev/pts/: rfind with
      // start position 0 matches at the very beginning or not at all. A link such as /tmp/ttyV0
      // does not get it, since that is already the kind of name the sentence recommends.
      std::string text =
          ByLanguage("ist das Terminal einer laufenden Sitzung", "is the terminal of a running session",
                     "est le terminal d'une session en cours") +
          who +
          ByLanguage(", kein Ger\xE4t - es wird nicht ge\xF6""ffnet, damit nichts, was dort getippt wird, das Programm "
                     "erreicht, und das Terminal beh\xE4lt seine Einstellungen.",
                     ", not a device - it is not opened, so nothing typed there reaches the program, and the terminal "
                     "keeps its settings.",
                     ", pas un appareil - il n'est pas ouvert, afin que rien de ce qui y est tap\xE9 n'atteigne le "
                     "programme, et le terminal garde ses r\xE9glages.");
      // A bridge's pseudo-terminal gets a new number at each start, and its old one goes to the
      // next terminal window: its link name stays.
      if (r.Path.rfind("/dev/pts/", 0) == 0)
        text += ByLanguage(" Die Nummer eines Pseudo-Terminals wird nach dem Ende der Br\xFC""cke neu vergeben: w\xE4hlen "
                           "Sie den Link-Namen der Br\xFC""cke (socat ...,link=/tmp/ttyV0) unter Hardware...",
                           " A pseudo-terminal's number is given again once its bridge ends: choose the bridge's link "
                           "name (socat ...,link=/tmp/ttyV0) under Hardware...",
                           " Le num\xE9ro d'un pseudo-terminal est r\xE9""attribu\xE9 d\xE8s que son pont s'arr\xEAte : "
                           "choisissez le nom de lien du pont (socat ...,link=/tmp/ttyV0) sous Mat\xE9riel...");
      return text;
    }
    // No advice fits the class itself, so control goes on to the error number below. All other
    // cases listed here return.
    case serial::OpenFailure::Other:
      break;
  }
  // What the system said, in words: a number tells the user nothing.
  switch (r.Error) {
    // Read here as a path that changed its target between being looked at and being opened.
    // Nothing was opened, so repeating the run is enough.
    case ESTALE:
      return ByLanguage("f\xFChrte w\xE4hrend des \xD6""ffnens zu einem anderen Knoten (ein Link wurde verschoben) - "
                        "nichts ge\xF6""ffnet; starten Sie den Lauf erneut.",
                        "led to another node while it was being opened (a link was moved) - nothing opened; start "
                        "the run again.",
                        "menait \xE0 un autre n\x9C""ud pendant l'ouverture (un lien a \xE9t\xE9 d\xE9plac\xE9) - rien "
                        "n'est ouvert ; relancez l'ex\xE9""cution.");
    case EIO:
      return ByLanguage("antwortet nicht (Ein-/Ausgabefehler) - ziehen Sie das Ger\xE4t ab und stecken Sie es wieder ein.",
                        "does not answer (input/output error) - unplug the device and plug it in again.",
                        "ne r\xE9pond pas (erreur d'entr\xE9""e/sortie) - d\xE9""branchez l'appareil et rebranchez-le.");
    case ELOOP:
      return ByLanguage("f\xFChrt \xFC""ber zu viele Links (ein Link zeigt auf sich selbst) - w\xE4hlen Sie den Anschluss neu "
                        "(Hardware...).",
                        "leads through too many links (a link points to itself) - choose the port again (Hardware...).",
                        "passe par trop de liens (un lien pointe sur lui-m\xEAme) - choisissez \xE0 nouveau le port "
                        "(Mat\xE9riel...).");
    // EMFILE is this process's own limit, ENFILE that of the whole system. Closing devices helps
    // with the first and closing other programs with the second, so the text names both.
    case EMFILE:
    case ENFILE:
      return ByLanguage("zu viele offene Dateien - schlie\xDF""en Sie andere Programme oder Ger\xE4te.",
                        "too many open files - close other programs or devices.",
                        "trop de fichiers ouverts - fermez d'autres programmes ou appareils.");
    // Both are passing states and not faults of the port, which is why the advice is to try again
    // without changing any setting.
    case EINTR:
    case EAGAIN:
      return ByLanguage("war gerade nicht bereit - starten Sie den Lauf erneut.", "was not ready just then - start the run again.",
                        "n'\xE9tait pas pr\xEAt \xE0 ce moment - relancez l'ex\xE9""cution.");
    default:
      break;
  }
  // The last resort for error numbers without words of their own. The number is shown so that the
  // cause can still be looked up.
  return ByLanguage("kann nicht ge\xF6""ffnet werden (Fehler ", "cannot be opened (error ",
                           "ne peut pas \xEAtre ouvert (erreur ") +
         std::to_string(r.Error) + ").";
}

// HID refusals carry no cause class, so the error number alone selects the text. The path is
// always part of the heading because these devices have no COM number to name them by.
std::string HidRefusalText(const hid::TOpenRefusal& r) {
  const std::string head = ByLanguage("HID-Ger\xE4t ", "HID device ", "appareil HID ") + r.Path + ": ";
  switch (r.Error) {
    case EACCES:
    case EPERM: {
      // Unlike serial ports, which are opened up by joining a group, HID nodes are sent to the
      // program's udev rule. The rights in parentheses are again those at this moment and are left
      // out when the node has gone.
      const std::string rights = NodeRights(r.Path);
      return head + ByLanguage("Zugriff verweigert", "access refused", "acc\xE8s refus\xE9") +
             (rights.empty() ? "" : " (" + rights + ")") +
             ". " + UdevRuleFix();
    }
    // ENOENT means that the node is gone, ENODEV and ENXIO that a node exists with no device
    // behind it. For the user all three come to the same thing: plug it in.
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return head + ByLanguage("nicht vorhanden - das Ger\xE4t ist nicht eingesteckt.",
                               "not present - the device is unplugged.",
                               "absent - l'appareil n'est pas branch\xE9.");
    default:
      break;
  }
  return head + ByLanguage("kann nicht ge\xF6""ffnet werden (Fehler ", "cannot be opened (error ",
                           "ne peut pas \xEAtre ouvert (erreur ") +
         std::to_string(r.Error) + ").";
}

// Names the library twice, by its Linux file and by the Windows name the program knows it under,
// so that the user can match the two. missingEntry is the name of a function the library lacks;
// empty means that r.Why explains the refusal.
std::string VendorRefusalText(const std::string& windowsName, const vendor::TRefusal& r, const std::string& missingEntry) {
  // A dash stands in for an unset folder, so sentences that name the folder have no gap in them.
  const std::string folder = r.Folder.empty() ? std::string("-") : r.Folder;
  // The record has no file name when the search ended before a file was settled on, for example
  // because no folder was chosen. The name that would have been looked for is then derived from
  // the Windows name.
  const std::string file = Utf8ToAnsi(r.File.empty() ? vendor::LinuxFileName(windowsName) : r.File);
  const std::string lib = ByLanguage("Bibliothek ", "library ", "biblioth\xE8que ") + file + " (" + windowsName + ")";
  // Tested before r.Why, because in this case the file was found and the switch below would
  // explain the wrong thing.
  if (!missingEntry.empty())
    return lib + ByLanguage(" in ", " in ", " dans ") + folder +
           ByLanguage(" gefunden, ihr fehlt aber die Funktion \"", " found, but it lacks the function \"",
                      " trouv\xE9""e, mais la fonction \"") +
           missingEntry + ByLanguage("\" - eine andere Version des Herstellers ist n\xF6tig.",
                                     "\" - another version of the maker's library is needed.",
                                     "\" manque - il faut une autre version de la biblioth\xE8que du fabricant.");
  switch (r.Why) {
    case vendor::Refusal::NoFolder:
      return lib + ByLanguage(": kein Herstellerordner gew\xE4hlt - Optionen, \"Herstellerbibliotheken\".",
                              ": no vendor folder chosen - Options, \"Vendor libraries\".",
                              ": aucun dossier fabricant choisi - Options, \"Biblioth\xE8ques des fabricants\".");
    // A relative path shares the text of a missing folder; either way the stored folder cannot be
    // used as it stands.
    case vendor::Refusal::RelativeFolder:
    case vendor::Refusal::NoSuchFolder:
      return lib + ByLanguage(": den Herstellerordner ", ": the vendor folder ", " : le dossier fabricant ") + folder +
             ByLanguage(" gibt es nicht.", " does not exist.", " n'existe pas.");
    // chmod go-w takes write permission from group and others and leaves the rest: 0775 becomes
    // 0755. The same advice appears below for the library file itself, since either one being
    // writable would let somebody else change the code that gets loaded.
    case vendor::Refusal::FolderWritable:
      return lib + ByLanguage(": der Ordner ", ": the folder ", " : le dossier ") + folder +
             ByLanguage(" ist f\xFCr andere beschreibbar und wird nicht verwendet (chmod go-w).",
                        " may be written by others and is not used (chmod go-w).",
                        " est modifiable par d'autres et n'est pas utilis\xE9 (chmod go-w).");
    case vendor::Refusal::NoFile:
      return lib + ByLanguage(" nicht gefunden in ", " not found in ", " introuvable dans ") + folder + ".";
    case vendor::Refusal::FileWritable:
      return lib + ByLanguage(" ist f\xFCr andere beschreibbar und wird nicht geladen (chmod go-w).",
                              " may be written by others and is not loaded (chmod go-w).",
                              " est modifiable par d'autres et n'est pas charg\xE9""e (chmod go-w).");
    // Detail is the loader's own message, which usually names the missing dependency or symbol; it
    // is converted like other text from the system.
    case vendor::Refusal::LoadFailed:
      return lib + ByLanguage(" kann nicht geladen werden: ", " cannot be loaded: ", " ne peut pas \xEAtre charg\xE9""e : ") +
             Utf8ToAnsi(r.Detail);
    // Leaves the switch for the neutral closing sentence, which claims no cause.
    case vendor::Refusal::None:
      break;
  }
  return lib + ByLanguage(" ist nicht geladen.", " is not loaded.", " n'est pas charg\xE9""e.");
}

// The text names no port, so whoever shows it has to place it under the device it concerns.
std::string ControlLinesText() {
  return ByLanguage("Die Steuerleitungen (DTR, RTS) des Anschlusses sind nicht erreichbar: der Wandler braucht einen "
                    "Anschluss mit Modemleitungen.",
                    "The control lines (DTR, RTS) of the port cannot be reached: the converter needs a port with "
                    "modem lines.",
                    "Les lignes de contr\xF4le (DTR, RTS) du port ne sont pas accessibles : le convertisseur a besoin "
                    "d'un port avec lignes modem.");
}

// Checks a folder and stores it as the vendor folder. An empty result means that it was stored;
// anything else is the message to show, and the earlier setting has not been replaced by a folder
// that failed the check.
std::string ChooseVendorFolder(const std::string& folder) {
  // Trailing slashes are cut so that one folder is always stored in one spelling: "/opt/lib//"
  // becomes "/opt/lib". The size test keeps "/" itself from becoming empty.
  std::string f = folder;
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  // The check gets the path in the system's encoding, while messages and the stored setting use
  // the program's own. Mixing the two would break folder names with accents.
  switch (vendor::CheckFolder(files::OsPath(f))) {
    case vendor::Refusal::None:
      break;
    case vendor::Refusal::FolderWritable:
      return f + ByLanguage(": andere Benutzer d\xFC""rfen in diesen Ordner schreiben; eine Bibliothek daraus k\xF6nnte "
                            "jeder austauschen. W\xE4hlen Sie einen Ordner, den nur root oder Sie schreiben d\xFC""rfen "
                            "(chmod go-w).",
                            ": other users may write to this folder, so anyone could replace a library in it. Choose a "
                            "folder only root or you may write (chmod go-w).",
                            " : d'autres utilisateurs peuvent \xE9""crire dans ce dossier ; n'importe qui pourrait y "
                            "remplacer une biblioth\xE8que. Choisissez un dossier que seuls root ou vous pouvez modifier "
                            "(chmod go-w).");
    // Every other refusal, whether a relative path or a folder that does not exist, gets one text
    // stating what is required.
    default:
      return f + ByLanguage(": kein Ordner mit absolutem Pfad", ": not a folder with an absolute path",
                            " : pas un dossier au chemin absolu");
  }
  // Only failures of the settings file are turned into a message here; any other exception goes on
  // to the caller.
  try {
    serial::WriteDeviceSetting("Vendor", "Folder", f);
  } catch (const EIniFileException& e) {
    return e.what();
  }
  return {};
}

// Handles two groups of causes. Write, Name and Read concern the settings file or its contents and
// return early with a full sentence. The others concern the lock file, and their sentence is put
// together at the end from why and fix.
std::string SettingsLockText(const serial::TSettingsLockRefusal& r) {
  using W = serial::TSettingsLockRefusal::Why;
  // The record names the lock file only. Where a text needs the settings file, the last five
  // characters are cut off: "Devices.ini.lock" gives "Devices.ini". The size test before each cut
  // keeps a shorter name whole, since size() - 5 would otherwise wrap around.
  const std::string file = r.LockFile;
  std::string why;
  if (r.What == W::Write) {
    // The lock was had: the settings file itself could not be written (a full disk).
    const std::string ini = file.size() > 5 ? file.substr(0, file.size() - 5) : file;
    const std::string com = ComName(r.Com);
    // Error 0 means that no system reason is known, and strerror(0) would print a word for success
    // in the middle of a failure text, so the parentheses are dropped.
    const std::string err = r.Error != 0 ? " (" + Utf8ToAnsi(std::strerror(r.Error)) + ")" : std::string();
    // A COM number means that an adapter met at an open could not be remembered: the device still
    // works and the next run meets it anew. Com 0 means that a requested change was not made, so
    // the text says that nothing was changed.
    return r.Com != 0
               ? ByLanguage(ini + " l\xE4sst sich nicht schreiben" + err + ": der Adapter, den " + com +
                                " getroffen hat, ist nicht gespeichert, der n\xE4" "chste Lauf trifft ihn neu; pr\xFC""fen Sie den freien Platz des Einstellungsordners.",
                            ini + " cannot be written" + err + ": the adapter " + com +
                                " met is not kept, the next run meets it anew; check the free space of the settings folder.",
                            ini + " ne peut pas \xEAtre \xE9" "crit" + err + " : l'adaptateur trouv\xE9 par " + com +
                                " n'est pas retenu, la prochaine ex\xE9" "cution le rencontrera \xE0 nouveau ; v\xE9rifiez "
                                "l'espace libre du dossier des r\xE9glages.")
               : ByLanguage(ini + " l\xE4sst sich nicht schreiben" + err + " - nichts wurde ge\xE4ndert; pr\xFC""fen Sie den freien Platz des Einstellungsordners.",
                            ini + " cannot be written" + err + " - nothing was changed; check the free space of the settings folder.",
                            ini + " ne peut pas \xEAtre \xE9" "crit" + err + " - rien n'a \xE9t\xE9 modifi\xE9 ; v\xE9rifiez "
                                "l'espace libre du dossier des r\xE9glages.");
  }
  // An INI entry ends at the line break, so a name containing one could not be read back whole.
  // The user has to rename it; trying again would not help.
  if (r.What == W::Name) {
    // Shown with its breaks marked: the box's own lines would hide where they are.
    std::string name = r.Name;
    // Each break character is replaced on its own, so a CR LF pair shows as two marks. Only the
    // local copy changes; r.Name stays as it was.
    for (char& c : name)
      if (c == '\r' || c == '\n') c = '\xB6';
    const std::string ini = file.size() > 5 ? file.substr(0, file.size() - 5) : file;
    return ByLanguage(name + ": ein Name mit Zeilenumbruch (\xB6) l\xE4sst sich in " + ini +
                          " nicht speichern - nichts wurde ge\xE4ndert; benennen Sie ihn um.",
                      name + ": a name with a line break (\xB6) cannot be kept in " + ini +
                          " - nothing was changed; rename it.",
                      name + " : un nom contenant un saut de ligne (\xB6) ne peut pas \xEAtre enregistr\xE9 dans " + ini +
                          " - rien n'a \xE9t\xE9 modifi\xE9 ; renommez-le.");
  }
  if (r.What == W::Read) {
    // The settings file is there and could not be read: written over, it would lose the rest.
    const std::string ini = file.size() > 5 ? file.substr(0, file.size() - 5) : file;
    const std::string com = ComName(r.Com);
    const std::string err = r.Error != 0 ? " (" + Utf8ToAnsi(std::strerror(r.Error)) + ")" : std::string();
    // This ending is shared by both forms below. It begins with its own semicolon, so it has to
    // follow directly on text that has no full stop.
    const std::string fix = ByLanguage("; pr\xFC""fen Sie Besitzer und Rechte der Datei.", "; check the file's owner and rights.",
                                       " ; v\xE9rifiez le propri\xE9taire et les droits du fichier.");
    return r.Com != 0
               ? ByLanguage(ini + " l\xE4sst sich nicht lesen" + err + ": der Adapter, den " + com +
                                " getroffen hat, ist nicht gespeichert, damit der Inhalt der Datei nicht \xFC""berschrieben wird" + fix,
                            ini + " cannot be read" + err + ": the adapter " + com +
                                " met is not kept, so that what the file holds is not written over" + fix,
                            ini + " ne peut pas \xEAtre lu" + err + " : l'adaptateur trouv\xE9 par " + com +
                                " n'est pas retenu, pour que le contenu du fichier ne soit pas \xE9" "cras\xE9" + fix)
               : ByLanguage(ini + " l\xE4sst sich nicht lesen" + err +
                                " - nichts wurde ge\xE4ndert, damit der Inhalt der Datei nicht \xFC""berschrieben wird" + fix,
                            ini + " cannot be read" + err + " - nothing was changed, so that what the file holds is not written over" + fix,
                            ini + " ne peut pas \xEAtre lu" + err +
                                " - rien n'a \xE9t\xE9 modifi\xE9, pour que le contenu du fichier ne soit pas \xE9" "cras\xE9" + fix);
  }
  // Fills in the middle of the closing sentence. Each piece begins with a space because the lock
  // file's name stands directly before it.
  switch (r.What) {
    case W::NotAFile:
      why = ByLanguage(" ist keine gew\xF6hnliche Datei (ein Link, eine FIFO oder ein Ordner)",
                       " is not a plain file (a link, a FIFO or a folder)",
                       " n'est pas un fichier ordinaire (un lien, une FIFO ou un dossier)");
      break;
    case W::NotOwn:
      why = ByLanguage(" geh\xF6rt einem anderen Benutzer", " belongs to another user", " appartient \xE0 un autre utilisateur");
      break;
    case W::Lock:
      why = ByLanguage(" l\xE4sst sich nicht sperren", " cannot be locked", " ne peut pas \xEAtre verrouill\xE9");
      break;
    case W::Held: {
      // Whole seconds from an integer division: a wait of 2500 ms would be shown as 2 s, and one
      // below 1000 ms as 0 s.
      const std::string s = std::to_string(serial::kSettingsLockWaitMs / 1000);
      why = ByLanguage(" wird von einem anderen Programm mit diesem Einstellungsordner gehalten (" + s + " s gewartet)",
                       " is held by another program using this settings folder (waited " + s + " s)",
                       " est tenu par un autre programme utilisant ce dossier de r\xE9glages (" + s + " s d'attente)");
      break;
    }
    // Write, Read and Name have returned above and are listed only so that the switch names them.
    // Open is the cause this wording is meant for.
    case W::Write:
    case W::Read:
    case W::Name:
    case W::Open:
    case W::None:
      why = ByLanguage(" l\xE4sst sich nicht \xF6""ffnen", " cannot be opened", " ne peut pas \xEAtre ouvert");
      break;
  }
  // The remedy follows the cause: a held lock needs the other program to end, a failure to open or
  // lock points to the folder, and a lock file of the wrong kind or owner has to be removed.
  // Removal must not be advised for a held lock, as a new lock file beside the old one would let
  // two programs write at once.
  const std::string fix =
      r.What == W::Held
          ? ByLanguage("; beenden Sie das andere Programm oder versuchen Sie es sp\xE4ter erneut",
                       "; end the other program or try again later",
                       " ; fermez l'autre programme ou r\xE9" "essayez plus tard")
      : r.What == W::Lock || r.What == W::Open
          ? ByLanguage("; pr\xFC""fen Sie den Einstellungsordner", "; check the settings folder", " ; v\xE9rifiez le dossier des r\xE9glages")
          : ByLanguage("; entfernen Sie es, das Programm legt die Sperrdatei neu an",
                       "; remove it, the program makes the lock file anew",
                       " ; supprimez-le, le programme recr\xE9""e le fichier de verrou");
  // The order is fixed by the punctuation of the parts: why continues the file name, fix starts
  // with a semicolon, and the full stop is added last.
  return ByLanguage("Sperrdatei ", "Lock file ", "Fichier de verrou ") + file + why +
         ByLanguage(" - an den Ger\xE4teeinstellungen (COM-Zuordnung, Adapter, Herstellerordner) wurde nichts ge\xE4ndert",
                    " - nothing was changed in the device settings (COM map, adapters, vendor folder)",
                    " - rien n'a \xE9t\xE9 modifi\xE9 dans les r\xE9glages des appareils (attribution COM, adaptateurs, dossier fabricant)") +
         fix + ".";
}

// own describes the adapter that belongs to the number, now says where it was found, if at all.
// within is for use inside a sentence: it lowers the first letter in German and French, while
// English begins with the COM number and needs no change. The result has no full stop, so callers
// can continue it.
std::string OwnAdapterText(int com, const serial::TNodeIdentity& own, const serial::TNodeIdentity& now, bool within) {
  const std::string adapter = serial::AdapterText(own, ByLanguage(" an ", " at ", " sur "));
  const std::string number = ComName(com);
  const std::string de = within ? "der Adapter von " : "Der Adapter von ";
  const std::string fr = within ? "l'adaptateur de " : "L'adaptateur de ";
  if (!now.Known)
    return ByLanguage(de + number + " (" + adapter + ") ist nicht zu finden",
                      number + "'s adapter (" + adapter + ") is not found",
                      fr + number + " (" + adapter + ") est introuvable");
  return ByLanguage(de + number + " (" + adapter + ") ist jetzt " + now.Name,
                    number + "'s adapter (" + adapter + ") is now " + now.Name,
                    fr + number + " (" + adapter + ") est maintenant " + now.Name);
}

// A fragment to follow a device description inside parentheses, hence the semicolon at its start.
// For 0 or a negative number, when the device belongs to no COM number, it is empty and the
// description stands alone.
std::string WhoseAdapterText(int com) {
  if (com <= 0) return {};
  const std::string number = ComName(com);
  return ByLanguage("; der Adapter von " + number, "; " + number + "'s adapter", " ; l'adaptateur de " + number);
}

// com is the number that holds the device, not the one that was refused; SerialRefusalText puts
// the refused one in front. The result reads like "COM 4: busy - this program's COM 3 holds the
// device open".
std::string BusyOwnLineText(int com) {
  const std::string number = ComName(com);
  return ByLanguage("belegt - " + number + " dieses Programms h\xE4lt das Ger\xE4t offen: zwei COM-Nummern f\xFChren zum "
                    "selben Ger\xE4t; w\xE4hlen Sie jeder ihr eigenes unter Hardware...",
                    "busy - this program's " + number + " holds the device open: two COM numbers lead to the same "
                    "device; choose each its own under Hardware...",
                    "occup\xE9 - le " + number + " de ce programme tient l'appareil ouvert : deux num\xE9ros COM m\xE8nent "
                    "au m\xEAme appareil ; choisissez pour chacun le sien sous Mat\xE9riel...");
}

namespace {
// Atomic so that setting it in one thread while a text is made in another is no data race. Until
// it is set, a compiled program counts as having no Hardware button.
std::atomic<bool> g_compiledHardwareButton{false};
}  // namespace

// Has to be called before advice is made for a compiled program, or the user is told to edit the
// settings file although a dialog exists. It has no effect on the texts while CompiledMode is off.
void SetCompiledHardwareButton(bool shown) { g_compiledHardwareButton = shown; }

// Explains how to accept the device that is at the port now, in three settings: the normal
// program, a compiled one with a Hardware button, and a compiled one without. With loss true the
// result is a bare clause for the caller's sentence; with loss false it begins with ". " to close
// the sentence before it and ends with its own full stop.
std::string TakeDeviceThereText(int com, bool loss) {
  const std::string number = ComName(com);
  if (!::CompiledMode) {
    if (loss)
      return ByLanguage("ist es das richtige, w\xE4hlen Sie es unter Hardware... und starten den Lauf neu",
                        "if it is the right one, choose it under Hardware... and start the run again",
                        "si c'est le bon, choisissez-le sous Mat\xE9riel... et relancez l'ex\xE9" "cution");
    return ByLanguage(". Ist das Ger\xE4t dort das richtige, w\xE4hlen Sie es unter Hardware... (" + number + ", \xC4ndern..., OK).",
                      ". If the device there is the right one, choose it under Hardware... (" + number + ", Modify..., OK).",
                      ". Si l'appareil qui s'y trouve est le bon, choisissez-le sous Mat\xE9riel... (" + number +
                          ", Modifier..., OK).");
  }
  // A compiled program is stopped with Esc and started with F9; its dialog, where its panel
  // offers one, is behind F6.
  if (g_compiledHardwareButton) {
    if (loss)
      return ByLanguage("ist es das richtige, w\xE4hlen Sie es unter Hardware... (F6 auf der Frontplatte) und starten den "
                        "Lauf neu (Esc, F9)",
                        "if it is the right one, choose it under Hardware... (F6 on the front panel) and start the run "
                        "again (Esc, F9)",
                        "si c'est le bon, choisissez-le sous Mat\xE9riel... (F6 sur le panneau de contr\xF4le) et relancez "
                        "l'ex\xE9" "cution (\xC9" "chap, F9)");
    return ByLanguage(". Ist das Ger\xE4t dort das richtige, w\xE4hlen Sie es unter Hardware... (F6 auf der Frontplatte; " +
                          number + ", \xC4ndern..., OK).",
                      ". If the device there is the right one, choose it under Hardware... (F6 on the front panel; " +
                          number + ", Modify..., OK).",
                      ". Si l'appareil qui s'y trouve est le bon, choisissez-le sous Mat\xE9riel... (F6 sur le panneau de "
                          "contr\xF4le ; " + number + ", Modifier..., OK).");
  }
  // No dialog: the adapter the number keeps is in the program's own settings, a text file the
  // user may edit; without the number's line there the next run takes what it meets.
  const std::string line = "\"" + serial::KeptAdapterKey(com) + "=...\"";
  // SettingsDir is joined without a separator and so has to end with a slash. The full path is
  // shown because the user is asked to open this file by hand.
  const std::string file = files::SettingsDir() + "Devices.ini";
  // Written once, as a clause, because it is long; the last line turns it into a sentence when one
  // is needed. The line to delete is named through KeptAdapterKey, so the advice matches the key
  // for this number.
  const std::string text = ByLanguage(
      "dieses Programm zeigt keinen Hardware-Dialog: starten Sie den Lauf neu (Esc, F9), sobald der Adapter von " +
          number + " eingesteckt ist; ist das Ger\xE4t dort das richtige, l\xF6schen Sie vorher die Zeile " + line +
          " unter [COM identity] in " + file,
      "this program shows no Hardware dialog: start the run again (Esc, F9) once " + number +
          "'s adapter is plugged in; if the device there is the right one, first delete the line " + line +
          " under [COM identity] in " + file,
      "ce programme n'affiche pas de dialogue Mat\xE9riel : relancez l'ex\xE9" "cution (\xC9" "chap, F9) d\xE8s que "
      "l'adaptateur de " + number + " est branch\xE9 ; si l'appareil qui s'y trouve est le bon, supprimez d'abord "
      "la ligne " + line + " sous [COM identity] dans " + file);
  if (loss) return text;
  // Only the first letter is raised, so "this program shows..." becomes ". This program shows...".
  // All three texts begin with a plain ASCII letter, which toupper handles in any locale; the cast
  // to unsigned char is there because toupper is undefined for negative values.
  return ". " + std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])))) + text.substr(1) + ".";
}

// now is passed twice because the adapter that was followed and the one found are the same; only
// its name has changed. path is the old name from the map, which explains why the port was opened
// elsewhere.
std::string AdapterFollowedText(int com, const std::string& path, const serial::TNodeIdentity& now) {
  return OwnAdapterText(com, now, now) +
         ByLanguage(": dort ge\xF6""ffnet, denn " + path + " f\xFChrt jetzt zu einem anderen Ger\xE4t oder zu keinem",
                    ": opened there, since " + path + " now leads to another device or to none",
                    " : ouvert l\xE0, car " + path + " m\xE8ne maintenant \xE0 un autre appareil ou \xE0 aucun");
}

std::string AdapterFollowedHeading() {
  // Said at the open: a device whose start fails after it (COM direct without control lines) is
  // among those that could not start as well, and both stay true.
  return ByLanguage("Diese Ger\xE4te wurden an ihrem Adapter unter seinem neuen Namen ge\xF6""ffnet:",
                    "These devices were opened on their adapter under its new name:",
                    "Ces appareils ont \xE9t\xE9 ouverts sur leur adaptateur sous son nouveau nom :");
}

// Says first that the devices run, because the texts below it come from SettingsLockText and speak
// of a file that could not be read, written or locked.
std::string SettingsNotKeptHeading() {
  return ByLanguage("Diese Ger\xE4te laufen; was sie getroffen haben, ist nicht gespeichert:",
                    "These devices run; what they met is not kept:",
                    "Ces appareils fonctionnent ; ce qu'ils ont trouv\xE9 n'est pas retenu :");
}

namespace {
// Who a note of a running run stands under: the component that steps now, else (an open of a
// dialog's OK, outside any component's step) the COM number it was for.
std::string NoteDevice(int com) {
  // The string is empty in two cases: a component is stepping and the note belongs to it, or com
  // is 0 and there is no number to name. A COM number is returned only when no component is
  // stepping.
  return devnotes::CurrentDevice().empty() && com > 0 ? ComName(com) : std::string();
}
}  // namespace

// Connects the serial code to the notes: it registers the text maker for settings refusals and
// three handlers. The handlers capture nothing and use only their arguments and functions of the
// program, so they depend on no object's lifetime.
void InstallSerialAdvice() {
  serial::SetSettingsLockTextMaker(SettingsLockText);
  // The start of a run is tested first, and the else keeps one refusal from being noted twice if
  // both conditions hold. When neither holds, the refusal goes unmentioned here.
  serial::SetSettingsLockedHandler([](const serial::TSettingsLockRefusal& r) {
    // An adapter met at an open that cannot be kept. The device runs: at a run start the note
    // stands where that is true, not among the devices that could not start; an open later in
    // the run (a component's options, the loss road) says it among the run's notes. Outside a
    // run it is met again at the next open.
    if (devnotes::Collecting())
      devnotes::AddUnder(SettingsNotKeptHeading(), {}, SettingsLockText(r));
    else if (devnotes::RunOpen())
      devnotes::Add(NoteDevice(r.Com), SettingsLockText(r));
  });
  // The device argument is left empty; the text itself begins with the COM number, so the port is
  // named in any case.
  serial::SetOpenRefusedHandler([](const serial::TOpenRefusal& r) {
    // Event threads never open ports; a refusal outside a run start (a settings dialog) stays
    // with the port as before.
    if (devnotes::Collecting()) devnotes::Add({}, SerialRefusalText(r));
  });
  // This reports a success, not a refusal: the port was opened, only under another name. It
  // therefore goes under its own heading instead of among the devices that failed.
  serial::SetAdapterFollowedHandler([](int com, const std::string& path, const serial::TNodeIdentity& now) {
    // Later in the run the loss road's own note says where the line came back (its node and
    // adapter); a second note here would say it twice.
    if (devnotes::Collecting()) devnotes::AddUnder(AdapterFollowedHeading(), {}, AdapterFollowedText(com, path, now));
  });
}

// The HID counterpart of InstallSerialAdvice, with a single handler. It is separate, so a program
// that uses both kinds of device has to call both.
void InstallHidAdvice() {
  hid::SetOpenRefusedHandler([](const hid::TOpenRefusal& r) {
    // Outside a run start (a settings dialog looking for its device) nobody is told, as before.
    if (devnotes::Collecting()) devnotes::Add({}, HidRefusalText(r));
  });
}
