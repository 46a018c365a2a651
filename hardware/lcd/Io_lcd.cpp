/*
 * Turns the chosen screen into a queue of bus operations and plays them out, at most one per call,
 * to the output pins and, when the port can be used, to its registers. In each step
 * TLCD::MachEsJetzt refreshes the register and backlight flags, runs the ports and, once the queue
 * is empty, lets SendScreen queue the rows that differ from Shadow. SimStart ties the inserts to
 * the value pins and SimStop plays out the rest of the queue before untying them. The dialog edits
 * copies held in a shared model, which getKonfigData fills and setKonfigData takes back.
 */
#include "hardware/lcd/Io_lcd.h"

#include <algorithm>
#include <utility>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/lcd/LcdDialog.h"

namespace {
// The first three index the control port, after its eight data pins; kBacklightPin indexes the
// value port, after its eight channels, so the two 8s do not clash.
constexpr int kRsPin = 8, kRwPin = 9, kEPin = 10, kBacklightPin = 8;
}  // namespace

// ---- control port -----------------------------------------------------------------------------

TLCDControlPort::TLCDControlPort() {
  Name = "LCD control";
  std::vector<std::string> d, n;
  for (int i = 0; i < 8; ++i) {
    d.push_back("LCD data " + std::to_string(i));
    n.push_back("D" + std::to_string(i));
  }
  d.insert(d.end(), {"LCD register select", "LCD read/write", "LCD enable/clk"});
  n.insert(n.end(), {"RS", "R/W", "E"});
  AddDigitalPins(*this, d, n);
  SetInputPort(true);
  Shadow.ClearInserts();
}

// An HD44780 takes over the bus on the falling edge of E, so data and RS must be queued before
// this pair.
void TLCDControlPort::Strobe() {
  Enqueue(TOutputCommand::E, 1, 1);
  Enqueue(TOutputCommand::E, 0, 1);
}

void TLCDControlPort::WriteByte(std::uint8_t b, std::int32_t delay) {
  Enqueue(TOutputCommand::Data, b, delay);
  Strobe();
}

// RS low marks the byte as a command, and the top bit makes it a cursor address: 0x40 goes out as
// 0xC0.
void TLCDControlPort::SetCursor(std::uint8_t address) {
  Enqueue(TOutputCommand::RS, 0, 0);
  WriteByte(static_cast<std::uint8_t>((address & 0x7F) + 0x80), 1);
}

void TLCDControlPort::WriteText(const std::string& s) {
  Enqueue(TOutputCommand::RS, 1, 1);
  for (char c : s) WriteByte(static_cast<std::uint8_t>(c), 0);
}

// Queues 29 operations: RW and RS low, then nine bytes of three operations each (data, E high, E
// low). The first byte gets the longest wait, 10 ms, before its strobe.
void TLCDControlPort::InitDisplay() {
  Enqueue(TOutputCommand::RW, 0, 0);
  Enqueue(TOutputCommand::RS, 0, 0);
  WriteByte(0x3C, 10);
  for (int i = 0; i < 4; ++i) WriteByte(0x3C, 1);
  for (std::uint8_t b : {0x08, 0x01, 0x06, 0x0C}) WriteByte(b, 1);
}

void TLCDControlPort::SendScreen(TLCDScreen& screen) {
  screen.Render();
  const int columns = LCDColumns(DisplayType);
  for (int r = 1; r <= LCDRows(DisplayType) && r <= kLcdRows; ++r) {
    std::string t = screen.Lines[static_cast<std::size_t>(r - 1)].substr(0, static_cast<std::size_t>(columns));
    // Padding with blanks wipes what a longer earlier text left behind: in 16 columns a
    // four-letter row is sent with 12 blanks.
    t.resize(static_cast<std::size_t>(columns), ' ');
    std::string& shadow = Shadow.Lines[static_cast<std::size_t>(r - 1)];
    if (t != shadow) {
      // This type shows one row of 16 as two halves of 8, each with its own start address.
      if (DisplayType == kLcdType8Plus8) {
        SetCursor(LCDLineAddress(DisplayType, r));
        WriteText(t.substr(0, 8));
        SetCursor(LCDLineAddress(DisplayType, r + 1));
        WriteText(t.substr(8, 8));
      } else {
        SetCursor(LCDLineAddress(DisplayType, r));
        WriteText(t);
      }
    }
    // Shadow records what was queued, not what has arrived, so a dropped queue must go with a
    // cleared Shadow, as in SimStart. The column count must not exceed kLcdLineLength, or the row
    // would never compare equal and would be sent again each time.
    shadow = t.substr(0, kLcdLineLength);
  }
}

void TLCDControlPort::SimStart() {
  TIOPort::SimStart();
  Queue.clear();
  InitDisplay();
  // An empty line never equals a padded row, so the first SendScreen of the run sends every row.
  for (auto& l : Shadow.Lines) l.clear();
}

void TLCDControlPort::MachEsJetzt() {
  if (Waiting) return;
  std::optional<TOutputCommand> cmd;
  if (!Queue.empty()) {
    cmd = Queue.front();
    Queue.pop_front();
  }
  const auto ctl = static_cast<std::uint16_t>(BaseAddress + 2);
  // Reads the register first so that the other bits keep their state. A printer port inverts bits
  // 0, 1 and 3 of its control register at the connector but not bit 2, which is why E, R/W and the
  // backlight are written negated and RS is not; the pins show the true levels.
  auto controlBit = [&](int bit, bool set) {
    if (!RegistersOn) return;
    std::uint8_t c = PortInByte(ctl);
    c = static_cast<std::uint8_t>(set ? c | 1u << bit : c & ~(1u << bit));
    PortOutByte(ctl, c);
  };
  controlBit(3, !Backlight);
  if (!cmd) return;
  const bool level = cmd->Value != 0;
  switch (cmd->Kind) {
    case TOutputCommand::E:
      controlBit(0, !level);
      Pin(kEPin).SetDigital(level);
      break;
    case TOutputCommand::RS:
      controlBit(2, level);
      Pin(kRsPin).SetDigital(level);
      break;
    case TOutputCommand::RW:
      controlBit(1, !level);
      Pin(kRwPin).SetDigital(level);
      break;
    default:
      for (int i = 0; i < 8; ++i) Pin(i).SetDigital((cmd->Value >> i) & 1);
      if (RegistersOn) PortOutByte(BaseAddress, cmd->Value);
      break;
  }
  if (cmd->Delay > 0) Wait(cmd->Delay);
}

// ---- value ports ------------------------------------------------------------------------------

TLCDSelectScreenPort::TLCDSelectScreenPort() {
  Name = "Screen select";
  std::vector<std::string> d, n;
  for (int i = 0; i < 8; ++i) {
    d.push_back("Screen select " + std::to_string(i));
    n.push_back("SC" + std::to_string(i));
  }
  AddDigitalPins(*this, d, n);
}

TLCDAnalogPort::TLCDAnalogPort() {
  Name = "Analogue channels";
  std::vector<std::string> d, n;
  for (int i = 0; i < 8; ++i) {
    d.push_back("Input " + std::to_string(i));
    n.push_back("$IN" + std::to_string(i));
  }
  d.push_back("Backlight");
  n.push_back("BL");
  AddDigitalPins(*this, d, n);
}

// ---- interface --------------------------------------------------------------------------------

TLCD::TLCD() {
  ListedLast = true;
  HelpContext = 18835;
  Name = "LCD";
  Reserved = 0;
  // Control(), Select() and Values() reach the ports by position, and Control() casts port 0, so
  // this order is fixed.
  AddPort(std::make_unique<TLCDControlPort>());
  AddPort(std::make_unique<TLCDSelectScreenPort>());
  AddPort(std::make_unique<TLCDAnalogPort>());
  for (int n = 0; n < kLcdScreens; ++n) Screens[static_cast<std::size_t>(n)].Inserts[0]->Text = "[#" + std::to_string(n) + "]";
  BuildPinList();
  // Eight select inputs plus eight channels and the backlight.
  OutputCount = 17;
  BaseAddress = 0;
  UpdatePorts();
}

std::string TLCD::BiboName() const { return ByLanguage("LCD-Display", "LCD display", "LCD"); }

void TLCD::BindInserts(bool bind) {
  for (auto& s : Screens)
    for (auto& in : s.Inserts) {
      in->ValueRef = nullptr;
      in->TextRef = nullptr;
      // A channel outside the value inputs shows the preview, never another pin.
      if (bind && in->Channel >= 0 && in->Channel < kLcdChannels) {
        // The inserts hold plain pointers into the pin, so they are valid only while the pins
        // exist; SimStop clears them again.
        TPin& p = Values().Pin(in->Channel);
        in->ValueRef = &p.Val;
        in->TextRef = &p.Text;
      }
    }
}

void TLCD::MachEsJetzt() {
  // The pins follow the bus also without a port; the registers only once the range is held.
  if (AnyPortWaiting()) return;
  Control().RegistersOn = PortsReady();
  Control().Backlight = Values().Pin(kBacklightPin).GetDigital();
  for (auto& p : Ports) {
    if (AnyPortWaiting()) return;
    p->MachEsJetzt();
  }
  // Only an empty queue takes a new screen, so a change during a transfer waits for its end and
  // the queue cannot pile up.
  if (Control().Queue.empty() && !AnyPortWaiting())
    Control().SendScreen(Screens[static_cast<std::size_t>(SelectedByInputs())]);
}

void TLCD::SimStart() {
  started_ = true;
  BindInserts(true);
  TDirectPortInterface::SimStart();
  Control().RegistersOn = PortsReady();
}

void TLCD::SimStop() {
  TLCDControlPort& c = Control();
  // A stop without a start (a device that failed before) has nothing to finish.
  const bool finish = std::exchange(started_, false);
  if (finish && ClearOnStop) {
    c.InitDisplay();
    c.Backlight = false;
  }
  c.RegistersOn = PortsReady();
  // Every queued operation still reaches the display, 5 ms apart; each round takes one off.
  for (std::size_t n = finish ? c.Queue.size() : 0; n > 0 && !c.Queue.empty(); --n) {
    // The fixed sleep replaces the waits of the operations, so the flag is cleared or MachEsJetzt
    // would return without taking one. The 29 operations of InitDisplay alone hold the stop for
    // about 145 ms.
    c.Waiting = false;
    RunPlatform().Sleep(5);
    c.MachEsJetzt();
  }
  c.Queue.clear();
  TDirectPortInterface::SimStop();
  c.RegistersOn = false;
  BindInserts(false);
}

void TLCD::getKonfigData() {
  TIOInterface::getKonfigData();
  ShowPortsInPinEditor();
  TLCDDialogModel& m = LcdDialog();
  for (int i = 0; i < kLcdScreens; ++i) m.Screens[static_cast<std::size_t>(i)].Assign(Screens[static_cast<std::size_t>(i)]);
  m.DisplayType = Control().DisplayType;
  m.SelectedScreen = std::clamp(DialogScreen, 0, kLcdScreens - 1);
  m.SelectedInsert = -1;
  m.ClearOnStop = ClearOnStop;
  m.UpdateView();
  if (!KonfigDlg) return;
  KonfigDlg->Rows().AddCaptionProp("LPT1=0378 LPT2=0278 LPT3=03BC");
  AddAddressRow(Translate("Adresse"), " [LPT]");
  KonfigDlg->Rows().AddCaptionProp("LCD");
  KonfigDlg->Rows().AddDialogProp(Translate("Konfiguration"), DialogResult, [] { return ShowLcdDialog(); });
}

void TLCD::setKonfigData() {
  TIOInterface::setKonfigData();
  TakePendingAddress();
  const TLCDDialogModel& m = LcdDialog();
  for (int i = 0; i < kLcdScreens; ++i) Screens[static_cast<std::size_t>(i)].Assign(m.Screens[static_cast<std::size_t>(i)]);
  Control().DisplayType = static_cast<std::uint8_t>(std::clamp(m.DisplayType, 0, kLcdTypes - 1));
  DialogScreen = m.SelectedScreen;
  ClearOnStop = m.ClearOnStop;
  UpdatePorts();
}

void TLCD::writeToStream(TWriter& w) {
  TIOInterface::writeToStream(w);
  w.Integer(Control().DisplayType);
  for (const auto& s : Screens) s.WriteInserts(w);
  w.Boolean(ClearOnStop);
  w.Integer(0);
}

// Reads in the order writeToStream writes, including the closing integer, which is read and
// dropped. The number of screens is not stored, so it must stay at kLcdScreens for records to
// match.
void TLCD::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  TRecordField field("Display type");
  const auto type = static_cast<std::uint8_t>(r.Integer());
  // Read into copies: a damaged record leaves the screens as they were.
  std::vector<TLCDScreen> screens(kLcdScreens);
  int screen = 0;
  for (auto& s : screens) {
    field.Is("Screen", screen++);
    s.ReadInserts(r);
  }
  field.Is("Clear on stop");
  const bool clear = r.Boolean();
  field.Is("Reserved");
  r.Integer();
  Control().DisplayType = type;
  Screens = std::move(screens);
  ClearOnStop = clear;
  Reserved = 0;
  OutputCount = 17;
}

KEL_REGISTER_INTERFACE(TLCD, "hardware.bib");
