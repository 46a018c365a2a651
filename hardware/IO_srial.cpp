#include "hardware/IO_srial.h"
#include "hardware/LineLookAgain.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "core/Props.h"
#include "core/Translator.h"
#include "hardware/DeviceAdvice.h"
#include "hardware/DeviceLoss.h"
#include "hardware/DeviceReport.h"
#include "hardware/HardwareConnections.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "platform/Ansi.h"
#include "platform/Clock.h"
#include "platform/DeviceNotes.h"
#include "platform/IniFile.h"
#include "platform/UiServices.h"

std::int32_t SerialBaudIndex = serial::br9600, SerialParityIndex = 0, SerialDataBitsIndex = serial::db8,
             SerialStopBitsIndex = 0;

std::array<TComPtr, kComPortTableSize>& ComPortTable() {
  static std::array<TComPtr, kComPortTableSize> table;
  return table;
}

void FreeComPortTable() {
  for (auto& e : ComPortTable()) e.reset();
}

const std::vector<std::string>& SerialBaudList() {
  static const std::vector<std::string> l = {"110",   "300",   "600",   "1200",  "2400",   "4800",   "9600",  "14400",
                                             "19200", "38400", "56000", "57600", "115200", "128000", "256000"};
  return l;
}
const std::vector<std::string>& SerialParityList() {
  static const std::vector<std::string> l = {"None", "Odd", "Even", "Mark", "Space"};
  return l;
}
const std::vector<std::string>& SerialDataBitsList() {
  static const std::vector<std::string> l = {"4", "5", "6", "7", "8"};
  return l;
}
const std::vector<std::string>& SerialStopBitsList() {
  static const std::vector<std::string> l = {"1", "1,5", "2"};
  return l;
}

namespace {
// A COM port whose line takes nothing drops the oldest bytes it keeps; the user hears it once
// per open port (a note of the run, as the write runs inside a step), standard error always.
[[maybe_unused]] const bool gDropReporterInstalled = (InstallSerialDropReport(), true);
// A line holds to its device for the whole run, whichever road opens it within the run.
[[maybe_unused]] const bool gRunNumberInstalled = (serial::SetRunNumberSource(&devnotes::RunNumber), true);

void AddEightPins(TIOPort& p, const char* prefix) {
  for (int i = 0; i < 8; ++i) p.AddPin("Bit " + std::to_string(i), prefix + std::to_string(i), 0, 5.0L, false);
}
}  // namespace

void InstallSerialDropReport() {
  serial::SetOutputDropReporter([](int port, std::size_t dropped) {
    const std::string com = ComName(port);
    std::fprintf(stderr, "kelvanto: %s: %zu bytes not sent\n", com.c_str(), dropped);
    ReportDevice(com, ByLanguage(com + " nimmt keine Daten an; die \xE4ltesten nicht gesendeten werden verworfen.",
                                 com + " takes no data; the oldest unsent bytes are dropped.",
                                 com + " ne prend aucune donn\xE9" "e ; les plus anciennes non envoy\xE9" "es sont abandonn\xE9" "es."));
  });
}

TSerialDOutPort::TSerialDOutPort() {
  Name = ByLanguage("8-Bit Digital Ausgang", "8 bit digital output", "Sortie digitale 8 bits");
  AddEightPins(*this, "DO");
  SetInputPort(false);
}

TSerialDInPort::TSerialDInPort() {
  Name = ByLanguage("8-Bit Digitaleingang", "8 bit digital input", "Entr\xE9" "e digitale 8 bits");
  AddEightPins(*this, "DI");
  SetInputPort(true);
}

TSerialInterface::TSerialInterface() {
  Name = ByLanguage("Serielle Schnittstelle", "Serial interface", "Interface s\xE9rie");
  SetCom(0);
}

namespace {
// The port row of the options dialog that is open (one at a time, modal): filled when it
// opens, applied to the chosen COM number when it closes with OK.
TComPortChoice& PortChoice() {
  static TComPortChoice c;
  return c;
}
}  // namespace

namespace {
// The lines taken out of the table while components still held them, by number (held by none,
// they are gone).
std::array<std::weak_ptr<serial::TCate>, kComPortTableSize>& LeftLines() {
  static std::array<std::weak_ptr<serial::TCate>, kComPortTableSize> lines;
  return lines;
}

// The line of number n as the table gives it: a line taken out of the table when another
// component left the number, while components of n still hold it, is n's line still - they
// share it with whoever asks for n, and never get a closed second line made beside it.
TComPtr& TableEntry(int n) {
  auto& entry = ComPortTable()[static_cast<std::size_t>(n)];
  auto& left = LeftLines()[static_cast<std::size_t>(n)];
  if (!entry) entry = left.lock();
  left.reset();
  return entry;
}
}  // namespace

TComPtr TSerialInterface::CommRef() {
  auto& entry = TableEntry(ComNumber);
  if (!entry) {
    entry = std::make_shared<serial::TCate>();
    comm_ = entry;
    SetDeviceDefaults(*entry);
  }
  comm_ = entry;
  return comm_;
}

serial::TCate& TSerialInterface::Comm() { return *CommRef(); }

void TSerialInterface::SetDeviceDefaults(serial::TCate& c) {
  if (c.Port() != 0) c.SetPort(0);
}

namespace {
// The line of a number taken during a run: opened at once by that number's own route, or its
// refusal said among the run's notes (a settings dialog collects none of its own) and the line
// looked for again on the run's tick until it is taken.
void OpenDuringRun(serial::TCate& c, int com, const bool& running) {
  // Another component of the number has it open for this run already: shared as it is.
  if (c.Port() == com && c.Connected()) return;
  try {
    c.SetPort(com);
  } catch (const serial::ECommError&) {
    if (c.Port() != 0) c.SetPort(0);
  }
  // The open waited (for the settings' lock) with the window's events running, and the user
  // stopped the run meanwhile: the stop closed the line, and there is no run to tell.
  if (!running) return;
  c.KeepIdentity();
  if (c.Connected()) return;
  serial::TOpenRefusal r = c.LastRefusal();
  if (r.Com != com) r = serial::TOpenRefusal{com, serial::ComDevicePath(com), serial::OpenFailure::Other, 0};
  LookForLineAgain(&c, com, r);
}

// The number's port chosen anew while the run has its line open (the options' port row, the
// Hardware dialog): the user's word, taken at once as a changed number is - the line leaves the
// port it was on and opens where the map says now, or the refusal is said among the run's notes
// and the new port looked for again.
// Every interface on the number shares the line, so the first to see it takes it for all.
void TakeLineChosenAnew(serial::TCate& c, int com, const bool& running) {
  if (!running || com <= 0 || c.Port() != com || !c.ChosenAnew() || c.Lost()) return;
  const TLineLoss* loss = LineLossOf(&c);
  if (loss && loss->Gone) return;  // the loss road looks for it by the new choice already
  std::fprintf(stderr, "kelvanto: COM %d: port chosen anew, taken now\n", com);
  c.SetPort(0);
  OpenDuringRun(c, com, running);
}
}  // namespace

void TSerialInterface::SetCom(int n) {
  if (n < 0 || n > 100 || n == ComNumber) return;
  // A line taken out of the table below that other components of its number still hold is
  // theirs and this number's: one that comes back shares it, as the table would have given it.
  auto& target = TableEntry(n);
  if (!target) {
    target = std::make_shared<serial::TCate>();
    target->SetReadBufferSize(16000);
    SetDeviceDefaults(*target);
  }
  auto& current = TableEntry(ComNumber);
  if (current) {
    // The line settings travel with the interface; an open target takes them at once, and a
    // line that refuses them keeps its own.
    try {
      target->SetBaudRate(current->BaudRate());
      target->SetParity(current->Parity());
      target->SetDatabits(current->Databits());
      target->SetStopbits(current->Stopbits());
    } catch (const serial::ECommError&) {
    }
    LeftLines()[static_cast<std::size_t>(ComNumber)] = current;
    current.reset();
  }
  ComNumber = static_cast<std::int16_t>(n);
  BaseAddress = static_cast<std::uint16_t>(n);
  comm_ = target;
  // The ports write through the line they were given: from now on the new number's, never the
  // old number's adapter under the new number.
  UpdatePorts();
  // Changed during the run (its options' OK): the new number's line is opened now, by that
  // number's own route, or its refusal is said among the run's notes - a line left closed would
  // take every byte of the rest of the run without a word.
  if (PortRunning && n != 0) OpenDuringRun(*comm_, n, PortRunning);
}

void TSerialInterface::UpdatePorts() {
  // The ports take the line, not the COM number: their base address stays 0 in the records.
  TComPtr c = CommRef();
  for (auto& p : Ports)
    if (auto* sp = dynamic_cast<TSerialPort*>(p.get())) sp->Comm = c;
}

namespace {
std::unordered_map<const void*, TLineLoss>& LossTable() {
  static std::unordered_map<const void*, TLineLoss> table;
  return table;
}

std::string LineName(int com, const std::string& path) {
  return ComName(com) + (path.empty() ? std::string() : " (" + path + ")");
}

constexpr std::uint32_t kReopenEveryMs = kLineReopenEveryMs;
}  // namespace

TLineLoss* LineLossOf(const void* c, bool make) {
  auto& table = LossTable();
  const unsigned long long run = serial::CurrentRun();
  // What an ended run knew of its lines is no loss of this one (and its port objects may be
  // gone: their entries go with it).
  std::erase_if(table, [&](const auto& e) { return e.second.Run != run; });
  auto it = table.find(c);
  if (it != table.end()) return &it->second;
  if (!make) return nullptr;
  TLineLoss& loss = table[c];
  loss.Run = run;
  return &loss;
}

void ForgetLineLoss(const void* c) {
  auto& table = LossTable();
  auto it = table.find(c);
  if (it == table.end()) return;
  // A device class's own stop and start within the run (a reconnect) keeps the loss: its one
  // note goes on following the latest reason, and a refusal is not forgotten to be said anew.
  if (it->second.Run != 0 && it->second.Run == serial::CurrentRun()) return;
  table.erase(it);
}

std::string LineLostText(int com, const std::string& path, const std::string& at) {
  const std::string line = LineName(com, path);
  return ByLanguage(line + " um " + at + " verloren - warte auf seine R\xFC" "ckkehr",
                    line + " lost at " + at + " - waiting for it to return",
                    line + " perdu \xE0 " + at + " - en attente de son retour");
}

std::string LineBackText(int com, const std::string& path, const std::string& lostAt, const std::string& backAt,
                         const serial::TNodeIdentity& reached) {
  const std::string line = LineName(com, path);
  const std::string node = reached.Known ? " (" + DeviceIdentityText(reached) + ")" : std::string();
  return ByLanguage(line + " um " + lostAt + " verloren, seit " + backAt + " wieder da" + node,
                    line + " lost at " + lostAt + ", back at " + backAt + node,
                    line + " perdu \xE0 " + lostAt + ", de retour \xE0 " + backAt + node);
}

std::string DeviceIdentityText(const serial::TNodeIdentity& id) {
  std::string out = id.Name;
  if (id.Usb()) {
    out += ", " + id.Vendor + ":" + id.Product;
    if (!id.Serial.empty()) out += " S/N " + id.Serial;
    if (!id.UsbPort.empty())
      out += ByLanguage(" an ", " at ", " sur ") + id.UsbPort +
             (id.Interface.empty() || id.Interface == "1.0" ? std::string() : ":" + id.Interface);
  } else if (id.Known && id.Name.rfind("pts/", 0) != 0) {
    // A pseudo-terminal's number is in its name; any other node is told by its kind as well.
    out += ", " + std::to_string(id.Major) + ":" + std::to_string(id.Minor);
  }
  return out;
}

std::string LineRefusedText(int com, const std::string& path, const std::string& at, const serial::TOpenRefusal& r) {
  const std::string line = LineName(com, path);
  if (r.Why == serial::OpenFailure::OtherDevice) {
    const std::string found = DeviceIdentityText(r.Found) + WhoseAdapterText(r.FoundCom);
    // Where the line's own adapter is: a user who took the device there would give this number
    // another number's instrument.
    const std::string own =
        r.Own.Usb() ? OwnAdapterText(com, r.Own, r.OwnNow, true) + ByLanguage("; ", "; ", " ; ") : std::string();
    return ByLanguage(line + " um " + at + " verloren - f\xFChrt jetzt zu einem anderen Ger\xE4t (" + found +
                          "): nicht ge\xF6""ffnet; ",
                      line + " lost at " + at + " - now leads to another device (" + found + "): not opened; ",
                      line + " perdu \xE0 " + at + " - m\xE8ne maintenant \xE0 un autre appareil (" + found +
                          ") : non ouvert ; ") +
           own + TakeDeviceThereText(com, true);
  }
  return ByLanguage(line + " um " + at + " verloren; erneut versucht: ", line + " lost at " + at + "; tried again: ",
                    line + " perdu \xE0 " + at + " ; nouvel essai : ") +
         SerialRefusalReason(r);
}

bool IsBarePseudoTerminal(const std::string& path) {
  if (path.rfind("/dev/pts/", 0) != 0) return false;
  // A link that lives under /dev/pts is no number; anything else there is one.
  struct stat st {};
  return ::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode);
}

std::string LineGoneForGoodText(int com, const std::string& path, const std::string& at) {
  const std::string line = LineName(com, path);
  return ByLanguage(line + " um " + at + " verloren - die Nummer der Br\xFC" "cke ist vergeben und wird nicht wieder "
                           "ge\xF6" "ffnet: w\xE4hlen Sie sie neu (Hardware...), oder geben Sie der Br\xFC" "cke einen "
                           "Link-Namen (socat ...,link=/tmp/ttyV0)",
                    line + " lost at " + at + " - the bridge's number is gone and is not opened again: choose it "
                           "again (Hardware...), or give the bridge a link name (socat ...,link=/tmp/ttyV0)",
                    line + " perdu \xE0 " + at + " - le num\xE9" "ro du pont est parti et n'est plus ouvert : "
                           "choisissez-le \xE0 nouveau (Mat\xE9riel...), ou donnez un nom de lien au pont "
                           "(socat ...,link=/tmp/ttyV0)");
}

std::string LinkedNumberGoneText(int com, const std::string& path, const std::string& node, const std::string& at) {
  const std::string line = LineName(com, path);
  return ByLanguage(line + " um " + at + " verloren - die Nummer der Br\xFC" "cke ist vergeben und wird nicht wieder "
                           "ge\xF6" "ffnet, solange der zur\xFC" "ckgelassene Link sie nennt (" + node + "): eine unter derselben "
                           "Nummer neu gestartete Br\xFC" "cke wird von selbst wieder ge\xF6" "ffnet, unter einer anderen "
                           "mit dem n\xE4" "chsten Lauf (oder w\xE4hlen Sie den Anschluss unter Hardware... neu)",
                    line + " lost at " + at + " - the bridge's number is gone and is not opened again while the link "
                           "left behind names it (" + node + "): a bridge started anew under the same number is "
                           "opened again on its own, under another one at the next run (or choose the port again under "
                           "Hardware...)",
                    line + " perdu \xE0 " + at + " - le num\xE9" "ro du pont est parti et n'est plus ouvert tant que "
                           "le lien laiss\xE9 derri\xE8re le nomme (" + node + ") : un pont relanc\xE9 sous le m\xEAme "
                           "num\xE9ro est rouvert de lui-m\xEAme, sous un autre \xE0 la prochaine ex\xE9" "cution (ou "
                           "choisissez \xE0 nouveau le port sous Mat\xE9riel...)");
}

void TSerialPort::OwedAgain() {
  for (auto& p : Pins)
    if (p->Direction != 0) p->LastState = !p->GetDigital();
}

bool TSerialInterface::LineGone() const { return comm_ && ComNumber > 0 && (lineLostTold_ || comm_->Lost()); }

void TSerialInterface::NoticeLineLoss() {
  if (lineLostTold_) return;
  lineLostTold_ = true;
  LineLost();
}

bool TSerialInterface::ErrorIsLoss() {
  if (ComNumber <= 0 || !comm_) return false;
  // Only a line that is really gone: an error on a line that is there stays the device's.
  if (!LineGone() && !comm_->HungUp()) return false;
  NoticeLineLoss();
  return true;
}

namespace {
std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}
}  // namespace

void JoinLineNote(TLineLoss& loss) {
  const std::string& me = devnotes::CurrentDevice();
  if (me.empty()) return;
  const std::string name = devnotes::OneLine(me);
  if (std::find(loss.Devices.begin(), loss.Devices.end(), name) != loss.Devices.end()) return;
  loss.Devices.push_back(name);
  const std::string device = Joined(loss.Devices);
  if (!loss.Note.empty() && device != loss.Device) devnotes::Rename(loss.Device, loss.Note, device);
  loss.Device = device;
}

bool SayLineNote(TLineLoss& loss, const std::string& text) {
  if (text == loss.Note) return false;
  devnotes::Replace(loss.Device, loss.Note, text);
  loss.Note = text;
  return true;
}

bool LineWaitedFor(const serial::TOpenRefusal& r) { return r.Com == 0 || r.Why == serial::OpenFailure::Missing; }

std::string RefusedLineNote(int com, const std::string& path, const std::string& at, const serial::TOpenRefusal& r) {
  return LineWaitedFor(r) ? LineLostText(com, path, at) : LineRefusedText(com, path, at, r);
}

void LookForLineAgain(const void* line, int com, const serial::TOpenRefusal& r) {
  TLineLoss& loss = *LineLossOf(line, true);
  loss.Gone = true;
  loss.ForGood = false;
  loss.LostAt = LossTimeOfDay();
  loss.Com = com;
  // Never at once: the look that was just refused is not repeated within the same tick.
  loss.NextTry = TickCount() + kLineReopenEveryMs;
  const std::string path = serial::ComDevicePath(com);
  JoinLineNote(loss);
  const std::string note = RefusedLineNote(com, path, loss.LostAt, r);
  devnotes::Replace(loss.Device, loss.Note, note);
  loss.Note = note;
  std::fprintf(stderr, "kelvanto: COM %d (%s): %s\n", com, path.c_str(),
               LineWaitedFor(r) ? "waiting for it to return" : AnsiToUtf8(SerialRefusalReason(r)).c_str());
}

void TSerialInterface::TimerTick() {
  if (ComNumber > 0 && comm_ && PortRunning) {
    serial::TCate& c = *comm_;
    // Chosen anew by a road that opens no line itself (the Hardware dialog during a run).
    TakeLineChosenAnew(c, ComNumber, PortRunning);
    TLineLoss* loss = LineLossOf(&c);
    // The descriptor itself is asked: a hang-up that neither a write nor the event thread has
    // met yet is seen at this tick all the same.
    const bool gone = loss && loss->Gone;
    const bool hungUp = !gone && c.Port() == ComNumber && c.Connected() && c.HungUp();
    // A road of the device's own that closed the line and opened it again (a reconnect, a
    // reset, a watchdog) and met another device behind the name opened nothing: that is the
    // line's loss as well, told as one and looked for by its name from now on.
    const bool refused = !gone && !hungUp && c.Port() == ComNumber && !c.Connected() &&
                         c.LastRefusal().Com != 0 && c.LastRefusal().Why == serial::OpenFailure::OtherDevice;
    if (hungUp || refused) {
      // Said once, under the components on the line; interfaces on the same line share it.
      loss = LineLossOf(&c, true);
      loss->Gone = true;
      loss->LostAt = LossTimeOfDay();
      // A hang-up is tried again at once: the dead descriptor goes, a quick return is seen.
      loss->NextTry = refused ? TickCount() + kReopenEveryMs : TickCount();
      const std::string path = serial::ComDevicePath(ComNumber);
      // A bridge's pseudo-terminal number goes to the next terminal made, whatever name led
      // to it: a link a killed bridge left behind names it still.
      if (hungUp && serial::IsPseudoTerminalNumber(c.Node())) c.Shun(c.Node());
      loss->ForGood = hungUp && IsBarePseudoTerminal(path);
      const std::string leadsTo = serial::ResolvedNode(path);
      const std::string note = refused         ? LineRefusedText(ComNumber, path, loss->LostAt, c.LastRefusal())
                               : loss->ForGood ? LineGoneForGoodText(ComNumber, path, loss->LostAt)
                               : c.Shunned(leadsTo, path) ? LinkedNumberGoneText(ComNumber, path, leadsTo, loss->LostAt)
                                                    : LineLostText(ComNumber, path, loss->LostAt);
      if (refused)
        std::fprintf(stderr, "kelvanto: COM %d (%s): %s\n", static_cast<int>(ComNumber), path.c_str(),
                     AnsiToUtf8(SerialRefusalReason(c.LastRefusal())).c_str());
      else
        std::fprintf(stderr, "kelvanto: COM %d (%s) hung up%s\n", static_cast<int>(ComNumber), path.c_str(),
                     loss->ForGood ? "; its pseudo-terminal number is not opened again" : "");
      JoinLineNote(*loss);
      // Said even when it reads so already: a loss after a return is a new loss.
      devnotes::Replace(loss->Device, loss->Note, note);
      loss->Note = note;
      // Numbers are given again: the dead descriptor goes now, and nothing opens it again.
      if (loss->ForGood) c.SetPort(0);
    } else if (loss && loss->Gone) {
      // Another component on the same line: the one note names it too.
      JoinLineNote(*loss);
    }
    // A line a device class's own start opened again (through the same gate) is back as it is:
    // opening it once more would pulse DTR and RTS on its device for nothing.
    const bool openAgain = loss && loss->Gone && !loss->ForGood && c.Port() == ComNumber && c.Connected() &&
                           !c.HungUp();
    const auto takeBack = [&](const std::string& path) {
      loss->Gone = false;
      const std::string note = LineBackText(ComNumber, path, loss->LostAt, LossTimeOfDay(), c.Identity());
      std::fprintf(stderr, "kelvanto: COM %d is back on %s\n", static_cast<int>(ComNumber), c.Node().c_str());
      devnotes::Replace(loss->Device, loss->Note, note);
      loss->Note = note;
    };
    if (openAgain) {
      takeBack(serial::ComDevicePath(ComNumber));
    } else if (loss && loss->Gone && !loss->ForGood && static_cast<std::int32_t>(TickCount() - loss->NextTry) >= 0) {
      loss->NextTry = TickCount() + kReopenEveryMs;
      const std::string path = serial::ComDevicePath(ComNumber);
      const std::string leadsTo = serial::ResolvedNode(path);
      if (c.Shunned(leadsTo, path)) {
        // The link left behind still leads to the number that was lost: another terminal's by
        // now. A bridge started again makes its link anew and is opened.
        if (c.Port() != 0) c.SetPort(0);
        SayLineNote(*loss, LinkedNumberGoneText(ComNumber, path, leadsTo, loss->LostAt));
      } else {
        // By its name again: a device plugged in anew gets a new node behind the same name or
        // link. Refusals meanwhile make no note of their own (no run start collects them): the
        // line's note says what the latest look met, once each time that changes.
        try {
          c.SetPort(ComNumber);
        } catch (const serial::ECommError&) {
          if (c.Port() != 0) c.SetPort(0);
        }
        // The open waited (for the settings' lock) with the window's events running, and the
        // user stopped the run meanwhile: the stop closed the line and ended its note.
        if (!PortRunning) return;
        if (c.Port() == ComNumber && c.Connected() && !c.Lost()) {
          takeBack(path);
        } else if (!c.Connected()) {
          const serial::TOpenRefusal& r = c.LastRefusal();
          if (SayLineNote(*loss, RefusedLineNote(ComNumber, path, loss->LostAt, r)))
            std::fprintf(stderr, "kelvanto: COM %d (%s): %s\n", static_cast<int>(ComNumber), path.c_str(),
                         LineWaitedFor(r) ? "waiting for it to return" : AnsiToUtf8(SerialRefusalReason(r)).c_str());
        }
      }
    }
    const bool goneNow = (loss && loss->Gone) || c.Lost();
    if (goneNow && !lineLostTold_) {
      NoticeLineLoss();
    } else if (!goneNow && lineLostTold_) {
      lineLostTold_ = false;
      for (auto& p : Ports)
        if (auto* sp = dynamic_cast<TSerialPort*>(p.get())) sp->OwedAgain();
      LineReturned();
    }
  }
  TIOInterface::TimerTick();
}

void TSerialInterface::SimStart() {
  lineLostTold_ = false;
  serial::TCate& c = Comm();
  ForgetLineLoss(&c);
  // A new run may take any number again: the user started it, with the bridges as they are now.
  c.ForgetShunned();
  // The device the run starts with is the line's for the whole run: a name that leads elsewhere
  // after a loss, or at a device's own reconnect that stops and starts it, is not opened. A new
  // run takes what the name leads to then (within a run this forgets nothing).
  c.ForgetIdentity();
  // The first interface of a COM number to start sets the line; later ones share it as it is.
  if (!c.Connected()) SetDeviceDefaults(c);
  UpdatePorts();
  // A port that could not be opened before (unplugged, not yet mapped, refused) is tried again
  // at each start, so a port added meanwhile needs no restart and a refusal is said in this run.
  if (c.Port() != ComNumber || (ComNumber != 0 && !c.Connected())) {
    try {
      c.SetPort(ComNumber);
    } catch (const serial::ECommError&) {
      if (c.Port() != 0) c.SetPort(0);
    }
  }
  c.KeepIdentity();
  TIOInterface::SimStart();
}

void TSerialInterface::SimStop() {
  TIOInterface::SimStop();
  serial::TCate& c = Comm();
  ForgetLineLoss(&c);
  c.ForgetShunned();
  c.ForgetIdentity();
  lineLostTold_ = false;
  c.PurgeIn();
  c.PurgeOut();
  if (c.Port() != 0) c.SetPort(0);
}

void TSerialInterface::ResetPins() {
  UpdatePorts();
  serial::TCate& c = Comm();
  const int remembered = c.Port();
  try {
    if (remembered != 0) c.SetPort(0);
    UpdatePorts();
    if (remembered != c.Port()) c.SetPort(remembered);
  } catch (const serial::ECommError&) {
    if (c.Port() != 0) c.SetPort(0);
  }
  UpdatePorts();
  std::uint8_t b;
  // What waited before the reset is dropped; bounded, so a line that keeps sending cannot hold
  // the reset.
  for (int i = 0; i < 1 << 20 && c.InQueCount() > 0; ++i)
    if (c.Read(&b, 1) <= 0) break;
  TIOInterface::ResetPins();
}

void TSerialInterface::getKonfigData() {
  TIOInterface::getKonfigData();
  serial::TCate& c = Comm();
  SerialBaudIndex = c.BaudRate();
  SerialParityIndex = c.Parity();
  SerialDataBitsIndex = c.Databits();
  SerialStopBitsIndex = c.Stopbits();
  PendingCom = ComNumber;
  // Each opening shows the map as it is now: a port mapped elsewhere meanwhile is listed.
  ComList = ComNumberItems(99);
  PortChoice().Fill(PendingCom);
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  if (!ports.empty()) PinEditor().SetPortliste(ports);
  if (KonfigDlg) {
    KonfigDlg->SetCaption(BiboName());
    KonfigDlg->Rows().AddComboProp("COM", PendingCom, 90, ComList);
    AddPortRows(KonfigDlg->Rows(), PortChoice());
  }
}

void TSerialInterface::setKonfigData() {
  TIOInterface::setKonfigData();
  // A port chosen while the number is "Kein" brings its number along.
  PendingCom = PortChoice().Apply(PendingCom);
  PortChoice().Index = 0;  // a later apply without an opened dialog maps nothing
  SetCom(PendingCom);
  if (comm_) TakeLineChosenAnew(*comm_, ComNumber, PortRunning);
  serial::TCate& c = Comm();
  try {
    c.SetBaudRate(SerialBaudIndex);
    c.SetDatabits(SerialDataBitsIndex);
    c.SetParity(SerialParityIndex);
    c.SetStopbits(SerialStopBitsIndex);
  } catch (const serial::ECommError&) {
  }
  BuildPinList();
}

void TSerialInterface::UpdateInfo() {
  InfoLines.assign(1, Name + ": " + (ComNumber <= 0 ? std::string("keine") : "Com " + std::to_string(ComNumber)));
}

void TSerialInterface::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteInteger(section, "COM", ComNumber);
}

void TSerialInterface::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  SetCom(ini.ReadInteger(section, "COM", 0));
  UpdatePorts();
}
