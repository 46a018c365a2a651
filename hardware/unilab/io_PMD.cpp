/*
 * Drives a family of USB measurement boxes through the Universal Library. Each box is a frame
 * holding a list of ports, and each port moves the values of its own pins to or from the board. A
 * box's MachEsJetzt passes a fixed order of port numbers to RunPorts, which breaks off while a
 * port is waiting. Dialog choices go into the ports first, and ApplyConfiguration then sends
 * directions and channel count to the board, again at every run start. Ports are found by
 * position, so the constructor's order, the casts and the run orders must agree.
 */
#include "hardware/unilab/io_PMD.h"

#include <algorithm>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

namespace {

std::string N(int i) { return std::to_string(i); }

// Pulls an index into the table: with 8 rows, -3 becomes 0 and 12 becomes 7. The table must have
// at least one row, as std::clamp needs a lower bound no greater than the upper one.
int Clamped(std::int32_t v, std::size_t size) {
  return static_cast<int>(std::clamp<std::int64_t>(v, 0, static_cast<std::int64_t>(size) - 1));
}

// The pins a transfer serves: a record may bring any count, the board has so many channels.
int Served(const TIOPort& p, int channels) { return std::min(p.PinCount(), channels); }

// Keeps the order of the table, so the row chosen in a combo box is also the table index.
std::vector<std::string> Texts(const std::vector<pmd::TRange>& table) {
  std::vector<std::string> v;
  for (const auto& r : table) v.push_back(r.Text);
  return v;
}

bool Loaded() { return UniLabBinding().Loaded(); }

}  // namespace

namespace pmd {

// Each row is the label, the limit in volts and the library's range code. A pin stores the row
// number in Params[1] and not the code, so moving rows would change the meaning of stored choices.
const std::vector<TRange>& DiffRanges() {
  static const std::vector<TRange> t = {{"+/- 20.0 V", 20, 15}, {"+/- 10.0 V", 10, 1},  {"+/- 5.00 V", 5, 0},
                                        {"+/- 4.00 V", 4, 16},  {"+/- 2.50 V", 2.5, 2}, {"+/- 2.00 V", 2, 14},
                                        {"+/- 1.25 V", 1.25, 3}, {"+/- 1.00 V", 1, 4}};
  return t;
}

// The rows differ from DiffRanges: row 1 is +/- 5 V here but +/- 10 V there. A pin's index
// therefore only makes sense with the table of its own box.
const std::vector<TRange>& Ranges1608() {
  static const std::vector<TRange> t = {{"+/- 10 V", 10, 1}, {"+/- 5 V", 5, 0}, {"+/- 2 V", 2, 14}, {"+/- 1 V", 1, 4}};
  return t;
}

// With singleEndedIsTen, a pin whose Option1 is not 1 gets code 1 (+/- 10 V) whatever its stored
// index. Otherwise the index decides: row 4 of DiffRanges gives code 2, the +/- 2.5 V range.
int RangeCode(const TPin& pin, const std::vector<TRange>& table, bool singleEndedIsTen) {
  if (singleEndedIsTen && pin.Option1 != 1) return 1;
  return table[static_cast<std::size_t>(Clamped(pin.Params[1], table.size()))].Code;
}

}  // namespace pmd

// ---- ports ------------------------------------------------------------------------------------

TPMD1208LS_AInPort::TPMD1208LS_AInPort() {
  // The name must be set before SetDiffInputs, which builds the pin names from it.
  Name = ByLanguage("Analog IN", "Analogue IN", "Analogique IN");
  InputPort = true;
  SetDiffInputs(false);
}

void TPMD1208LS_AInPort::SetDiffInputs(bool d) {
  const int n = d ? 4 : 8;
  // ApplyConfiguration comes here often; when the count already fits, the pins stay and keep their
  // chosen ranges. Only a change between 8 and 4 channels makes new ones.
  if (PinCount() == n) return;
  FreePins();
  for (int i = 0; i < n; ++i) {
    TPin& p = AddPin(Name + N(i), "CH" + N(i), -10, 10, d);
    // 4095 is 2^12 - 1, the largest 12-bit raw value.
    p.RawMax = 4095;
    p.Option1 = d ? 1 : 0;
    p.Params[1] = 1;
  }
  SetInputPort(true);
}

void TPMD1208LS_AInPort::MachEsJetzt() {
  if (!Live()) return;
  for (int i = 0; i < Served(*this, 8); ++i) {
    TPin& pin = Pin(i);
    // The same code goes to the reading and to Take, because a raw value can only be converted
    // with the range it was measured in.
    const int code = pmd::RangeCode(pin, pmd::DiffRanges(), true);
    std::uint16_t raw = 0;
    if (ul::AIn(Board(), i, code, raw)) Take(pin, code, raw);
    Wait(pmd::kWaitMs);
  }
}

// Lets the library convert the raw value to volts. If it refuses, the pin keeps its former value.
void TPMD1208LS_AInPort::Take(TPin& pin, int code, std::uint16_t raw) {
  float volts = 0;
  if (ul::ToEngUnits(Board(), code, raw, volts)) pin.SetValue(volts);
}

// Hands the raw value straight to the pin without a library conversion, so the range code is not
// needed.
void TPMD1008_AInPort::Take(TPin& pin, int, std::uint16_t raw) { pin.SetRaw(raw); }

// RangeCode serves both the conversion and the write, so the two always agree on the span; the
// boxes differ only in this code.
TPMD1208LS_AOutPort::TPMD1208LS_AOutPort(int rangeCode) : RangeCode(rangeCode) {
  Name = ByLanguage("Analog OUT", "Analogue OUT", "Analogique OUT");
  for (int i = 0; i < 2; ++i) AddPin(Name + N(i), "DA" + N(i), 0, 5, false);
  SetInputPort(false);
}

void TPMD1208LS_AOutPort::MachEsJetzt() {
  if (!Live()) return;
  for (int ch = 0; ch < Served(*this, 2); ++ch) {
    std::uint16_t raw = 0;
    // Nothing is written after a refused conversion, since raw would then be the 0 set above and
    // not the pin's value.
    if (ul::FromEngUnits(Board(), RangeCode, static_cast<float>(Pin(ch).GetValue()), raw) && UniLab().AOut)
      UniLab().AOut(Board(), ch, RangeCode, raw);
    Wait(pmd::kWaitMs);
  }
}

TPMD1008_AOutPort::TPMD1008_AOutPort() {
  Name = ByLanguage("Analog OUT", "Analogue OUT", "Analogique OUT");
  // 1023 is 2^10 - 1, the largest 10-bit raw value.
  for (int i = 0; i < 2; ++i) AddPin(Name + N(i), "DA" + N(i), 0, 5, false).RawMax = 1023;
  SetInputPort(false);
}

void TPMD1008_AOutPort::MachEsJetzt() {
  if (!Live()) return;
  for (int ch = 0; ch < Served(*this, 2); ++ch) {
    // The pin supplies the raw value itself; the range code matches the 0 to 5 V given to the
    // pins.
    if (UniLab().AOut) UniLab().AOut(Board(), ch, ul::kOut0to5, Pin(ch).GetRaw());
    Wait(pmd::kWaitMs);
  }
}

// The letter only forms the names; libraryPort is what addresses the port on the board.
TPMDDigitalPort::TPMDDigitalPort(char letter, int libraryPort) : LibraryPort(libraryPort) {
  const std::string l(1, letter);
  Name = "Digital Port " + l;
  for (int i = 0; i < 8; ++i) AddPin("Digital " + l + N(i), l + N(i), 0, 5, false);
  SetInputPort(true);
}

// Does nothing until the library is loaded, which is why the frame applies the configuration again
// at run start.
void TPMDDigitalPort::ApplyDirection() {
  if (Loaded() && UniLab().DConfigPort) UniLab().DConfigPort(Board(), LibraryPort, InputPort ? ul::kInput : ul::kOutput);
}

// Inverting the last word makes it differ from whatever eight pins can form: 0x0035 becomes
// 0xFFCA.
void TPMDDigitalPort::SimStart() {
  TPMDPort::SimStart();
  // Pin words have a zero high byte: the first cycle writes.
  LastWord = static_cast<std::uint16_t>(~LastWord);
}

void TPMDDigitalPort::MachEsJetzt() {
  if (!Live()) return;
  if (InputPort) {
    std::uint16_t v = 0;
    if (ul::DIn(Board(), LibraryPort, v)) SetPinsFromWord(v);
    return;
  }
  // An unchanged word costs neither a library call nor a wait.
  const std::uint16_t w = PinsToWord();
  if (w == LastWord) return;
  LastWord = w;
  if (UniLab().DOut) UniLab().DOut(Board(), LibraryPort, w);
  Wait(pmd::kWaitMs);
}

// Eight pins form one port here, while the library has two ports of four lines each. The methods
// below split and join the two halves.
TPMDPortC::TPMDPortC() {
  Name = "Digital Port C";
  for (int i = 0; i < 8; ++i) AddPin("Digital C" + N(i), "C" + N(i), 0, 5, false);
  SetInputPort(true);
}

void TPMDPortC::ApplyDirection() {
  if (!Loaded() || !UniLab().DConfigPort) return;
  const int dir = InputPort ? ul::kInput : ul::kOutput;
  // Both halves get the same direction, since the port has only one InputPort flag.
  UniLab().DConfigPort(Board(), ul::kPortCLow, dir);
  UniLab().DConfigPort(Board(), ul::kPortCHigh, dir);
}

void TPMDPortC::SimStart() {
  TPMDPort::SimStart();
  // Each half holds 0 to 15, so its inverse has high bits that no half can have, and the first
  // output cycle writes both.
  LastHigh = static_cast<std::uint16_t>(~LastHigh);
  LastLow = static_cast<std::uint16_t>(~LastLow);
}

void TPMDPortC::MachEsJetzt() {
  if (!Live()) return;
  if (InputPort) {
    // The pins change only when both halves were read, so old and new halves never mix. High 0x0A
    // and low 0x05 give 0xA0 | 0x05 = 0xA5.
    std::uint16_t high = 0, low = 0;
    if (ul::DIn(Board(), ul::kPortCHigh, high) && ul::DIn(Board(), ul::kPortCLow, low))
      SetPinsFromWord(static_cast<std::uint16_t>(((high * 16) & 0xF0) | (low & 0x0F)));
    return;
  }
  const std::uint16_t w = PinsToWord();
  // The halves are compared separately: going from 0xA5 to 0xA7 writes only the low one.
  const std::uint16_t high = (w >> 4) & 0x0F, low = w & 0x0F;
  if (high != LastHigh) {
    LastHigh = high;
    if (UniLab().DOut) UniLab().DOut(Board(), ul::kPortCHigh, high);
    Wait(pmd::kWaitMs);
  }
  if (low != LastLow) {
    LastLow = low;
    if (UniLab().DOut) UniLab().DOut(Board(), ul::kPortCLow, low);
    Wait(pmd::kWaitMs);
  }
}

TPMDControlPort::TPMDControlPort() {
  Name = ByLanguage("Steuerung", "Control", "Commande");
  AddPin("Reset counter", "/RES", 0, 5, false);
  SetInputPort(false);
}

void TPMDControlPort::SimStart() {
  TPMDPort::SimStart();
  // A pin that is already low at the start does not reset the counter; it has to go high and then
  // low again.
  LastLow = true;
}

// Resets the counter on a falling edge. Below 2.5 V counts as low; staying low does nothing more,
// and a rising edge is merely remembered.
void TPMDControlPort::MachEsJetzt() {
  if (!Live() || PinCount() < 1) return;
  const bool low = Pin(0).GetValue() < 2.5L;
  if (low == LastLow) return;
  LastLow = low;
  if (!low) return;
  if (UniLab().CLoad32) UniLab().CLoad32(Board(), ul::kCounter, 0);
  Wait(pmd::kWaitMs);
}

TPMDCounterPort::TPMDCounterPort() {
  Name = ByLanguage("Z\xE4hler", "Counter", "Compteur");
  AddPin(ByLanguage("Z\xE4hlerstand", "Count", "Compteur"), "CNT", 0, 0, false);
  SetInputPort(true);
}

void TPMDCounterPort::MachEsJetzt() {
  if (!Live() || PinCount() < 1) return;
  std::uint32_t count = 0;
  // The pin takes the count itself as its value; a refused read leaves the former count.
  if (ul::CIn32(Board(), count)) Pin(0).SetValue(count);
  Wait(pmd::kWaitMs);
}

TPMDLinePort::TPMDLinePort() : TPMDLinePort("Digital I/O", "DIO", "DIO ") {}

// PinKind 1 marks the pins as digital lines. TPMD1608 goes by it to offer the direction dialog
// instead of the range dialog.
TPMDLinePort::TPMDLinePort(const std::string& name, const std::string& prefix, const std::string& description) {
  Name = name;
  for (int i = 0; i < 8; ++i) AddPin(description + N(i), prefix + N(i), 0, 5, true).PinKind = 1;
  SetInputPort(true);
}

// Unlike the eight-bit ports, every line here has a direction of its own; 0 is input.
void TPMDLinePort::SetConfig() {
  if (!Loaded() || !UniLab().DConfigBit) return;
  for (int i = 0; i < Served(*this, 8); ++i)
    UniLab().DConfigBit(Board(), ul::kBitPort, i, Pin(i).Direction == 0 ? ul::kInput : ul::kOutput);
}

// Serves each line by its own direction. With WriteOnChange, outputs are written only when their
// level changes and the port waits once at the end; without it, every output is written each time
// and a wait follows each line.
void TPMDLinePort::MachEsJetzt() {
  if (!Live()) return;
  for (int i = 0; i < Served(*this, 8); ++i) {
    TPin& pin = Pin(i);
    if (pin.Direction == 0) {
      std::uint16_t bit = 0;
      if (ul::DBitIn(Board(), i, bit)) pin.SetDigital(bit != 0);
    } else {
      const bool level = pin.GetDigital();
      // LastState is kept up to date in both modes, so the comparison has the level of the
      // previous cycle.
      const bool write = !WriteOnChange || level != pin.LastState;
      pin.LastState = level;
      if (write && UniLab().DBitOut) UniLab().DBitOut(Board(), ul::kBitPort, i, level ? 1 : 0);
    }
    if (!WriteOnChange) Wait(pmd::kWaitMs);
  }
  if (WriteOnChange) Wait(pmd::kWaitMs);
}

// ---- frame ------------------------------------------------------------------------------------

TPMDFrame::TPMDFrame() {
  BaseAddress = 0;
}

bool TPMDFrame::DriverLoaded() { return EnsureVendorLibrary(UniLabBinding().Check(), Name); }

// Without the library the dialog does not open: the snapshot is dropped and the caller gets
// mrCancel, just as if the user had cancelled.
int TPMDFrame::ShowKonfigDialog() {
  if (!DriverLoaded()) {
    KonfigSnapshot.reset();
    return mrCancel;
  }
  return TIOInterface::ShowKonfigDialog();
}

void TPMDFrame::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteString(section, "Device", HexWord(BaseAddress));
}

// A section without a "Device" entry gives board 0. The number is hexadecimal, as SaveSettings
// writes it.
void TPMDFrame::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  BaseAddress = HexToWord(ini.ReadString(section, "Device", "0000"));
  UpdatePorts();
}

void TPMDFrame::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  // The ports and the pin list are refreshed last, from what the record has brought.
  UpdatePorts();
  BuildPinList();
}

void TPMDFrame::SimStart() {
  // The library is looked for now, not when the box was made: the configuration and the ports
  // reach the box only through it.
  DriverLoaded();
  // Runs whether or not the library was found; without it the configuration calls are skipped. The
  // board gets its directions before the base class starts the run.
  UpdatePorts();
  ApplyConfiguration();
  TIOInterface::SimStart();
}

// Needs an open KonfigDlg, which the callers check first. The row edits PendingAddress, and
// BaseAddress changes only in TakeBoard.
void TPMDFrame::AddBoardRow(int width) {
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  PendingAddress = std::clamp<std::int32_t>(PendingAddress, 0, static_cast<std::int32_t>(BoardNames().size()) - 1);
  KonfigDlg->Rows().AddComboProp(Translate("Ger\xE4t") + " (InstaCal Bd#)", PendingAddress, width, BoardNames());
}

void TPMDFrame::TakeBoard() {
  // Clamped before the cast, because a negative number such as -1 would otherwise turn into 65535.
  BaseAddress = static_cast<std::uint16_t>(std::clamp<std::int32_t>(PendingAddress, 0, 127));
  UpdatePorts();
}

// The waiting check comes before every port, so a port that starts a wait can end the pass early.
// The next call begins at the front again, which makes the order a priority too. Numbers beyond
// the last port are skipped.
void TPMDFrame::RunPorts(const std::vector<int>& order) {
  for (int k : order) {
    if (AnyPortWaiting()) return;
    if (k < static_cast<int>(Ports.size())) Port(k).MachEsJetzt();
  }
}

void TPMDFrame::InstallPinEditor() {
  // Both handlers hold this box's address, so they may be called only while the box exists.
  PinEditor().OnEditPin = [this](TPinEdit& e) { EditPin(e); };
  PinEditor().OnCanEditPin = [this](const TPin& p) { return CanEditPin(p); };
}

namespace pmd {

// The range dialog of one pin: on OK the index and Max := the table's, Min := -Max.
void EditRange(TPin& pin, const std::vector<pmd::TRange>& table, int width) {
  auto dlg = NewOptionsDialog();
  dlg->SetCaption(pin.Description);
  dlg->SetHelpContext(0);
  dlg->ShowPinButton(false);
  const std::vector<std::string> texts = Texts(table);
  // The combo works on a local copy, so cancelling leaves the pin as it was. Choosing row 6 of
  // DiffRanges sets Max to 1.25 and Min to -1.25.
  std::int32_t index = Clamped(pin.Params[1], table.size());
  dlg->Rows().AddComboProp(Translate("Bereich"), index, width, texts);
  if (dlg->ShowModal() == mrOK) {
    pin.Params[1] = Clamped(index, table.size());
    pin.Max = static_cast<Value>(table[static_cast<std::size_t>(pin.Params[1])].Max);
    pin.Min = -pin.Max;
  }
}

// The direction dialog of one line: on OK the pin's direction := the choice.
void EditDirection(TPin& pin, int width) {
  auto dlg = NewOptionsDialog();
  dlg->SetCaption(pin.Description);
  dlg->SetHelpContext(0);
  dlg->ShowPinButton(false);
  const std::vector<std::string> items = {Translate("Eingang"), Translate("Ausgang")};
  // Any direction other than 0 is shown as output, and OK stores exactly 0 or 1.
  std::int32_t dir = pin.Direction == 0 ? 0 : 1;
  dlg->Rows().AddComboProp(Translate("Richtung"), dir, width, items);
  if (dlg->ShowModal() == mrOK) pin.Direction = dir == 1 ? 1 : 0;
}

}  // namespace pmd

// ---- PMD-1208 family ----------------------------------------------------------------------------

TPMD1208LS::TPMD1208LS(NoPorts) {}

TPMD1208LS::TPMD1208LS() {
  Name = "PMD-1208LS";
  // The order of the ports fixes their numbers: 0 analog in, 1 analog out, 2 and 3 digital A and
  // B, 4 control, 5 counter. The casts to TPMDDigitalPort and the run order depend on it.
  FreePorts();
  AddPort(std::make_unique<TPMD1208LS_AInPort>());
  AddPort(std::make_unique<TPMD1208LS_AOutPort>(ul::kOut0to5));
  AddPort(std::make_unique<TPMDDigitalPort>('A', ul::kPortA));
  AddPort(std::make_unique<TPMDDigitalPort>('B', ul::kPortB));
  AddPort(std::make_unique<TPMDControlPort>());
  AddPort(std::make_unique<TPMDCounterPort>());
  // Only possible once the ports exist, because ApplyConfiguration reaches for ports 2 and 3.
  // During construction the call stays with this class's own version.
  SetDifferential(false);
  BaseAddress = 0;
  UpdatePorts();
  BuildPinList();
}

// Also serves TPMD1008, whose own ApplyConfiguration then finds the digital ports at its different
// positions.
void TPMD1208LS::SetDifferential(bool d) {
  Differential = d;
  ApplyConfiguration();
}

// UpdatePorts runs before the ports address their board. The pin list is rebuilt at the end, since
// SetDiffInputs may have replaced the analog pins.
void TPMD1208LS::ApplyConfiguration() {
  UpdatePorts();
  AIn().SetDiffInputs(Differential);
  if (Loaded()) ul::SetChannelCount(ul::Board(BaseAddress), Differential ? 4 : 8);
  static_cast<TPMDDigitalPort&>(Port(2)).ApplyDirection();
  static_cast<TPMDDigitalPort&>(Port(3)).ApplyDirection();
  BuildPinList();
}

void TPMD1208LS::getKonfigData() {
  TIOInterface::getKonfigData();
  if (DirectionItems.empty()) DirectionItems = {Translate("Eingang"), Translate("Ausgang")};
  if (ModeItems.empty()) ModeItems = {"Single-ended", "Differential"};
  if (!KonfigDlg) return;
  AddBoardRow(100);
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddCaptionProp(Translate("Digital"));
  // Row 0 is input and row 1 output; setKonfigData turns the rows back into port directions.
  PortADirection = Port(2).InputPort ? 0 : 1;
  PortBDirection = Port(3).InputPort ? 0 : 1;
  rows.AddComboProp("Port A", PortADirection, 120, DirectionItems);
  rows.AddComboProp("Port B", PortBDirection, 120, DirectionItems);
  rows.AddCaptionProp(Translate("Analog"));
  ModeRow = Differential ? 1 : 0;
  // A change of mode acts at once and not only on OK, so that the pin editor shows the right
  // number of channels.
  rows.AddComboProp(Translate("Modus"), ModeRow, 120, ModeItems).OnChange = [this](TPropRow& r) {
    ModeChanged(r.ItemIndex());
  };
  InstallPinEditor();
}

// Changing the mode can replace the analog pins, so the editor is given the ports again and
// refreshed only after the new pins exist.
void TPMD1208LS::ModeChanged(int index) {
  SetDifferential(index > 0);
  BuildPinList();
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  if (PinEditor().OnRefresh) PinEditor().OnRefresh();
}

// The order matters: the board number and both directions must be in place before SetDifferential,
// which sends everything to the board through ApplyConfiguration.
void TPMD1208LS::setKonfigData() {
  TIOInterface::setKonfigData();
  TakeBoard();
  Port(2).SetInputPort(PortADirection == 0);
  Port(3).SetInputPort(PortBDirection == 0);
  SetDifferential(ModeRow > 0);
}

void TPMD1208LS::EditPin(TPinEdit& editor) {
  TPin* pin = editor.CurrentPin;
  if (pin && pin->Editable) {
    pmd::EditRange(*pin, pmd::DiffRanges(), 100);
    // The list is rebuilt before the editor shows the pin again, so both have the new range.
    BuildPinList();
    editor.ShowPin(pin);
  }
  InstallPinEditor();
}

// The counter reset (4) comes before the counter reading (5), so a reset can already show in the
// same pass. Outputs go before the analog inputs.
void TPMD1208LS::MachEsJetzt() { RunPorts({4, 2, 3, 1, 5, 0}); }

void TPMD1208LS::writeToStream(TWriter& w) {
  // The mode is stored ahead of the base record because reading needs it first, to create the
  // matching number of analog pins.
  w.Boolean(Differential);
  TIOInterface::writeToStream(w);
}

void TPMD1208LS::readFromStream(TReader& r) {
  // The analog pins follow the stored mode before the port records are read.
  SetDifferential([&r] {
    TRecordField field("Differential");
    return r.Boolean();
  }());
  TPMDFrame::readFromStream(r);
}

TPMD1208FS::TPMD1208FS() {
  Name = "PMD-1208FS";
  // Swaps the analog output port made by the base constructor for one with another range code. The
  // port data and the pin list must be refreshed, since the list was built with the old port's
  // pins.
  Ports[1] = std::make_unique<TPMD1208LS_AOutPort>(ul::kOutFS);
  UpdatePorts();
  BuildPinList();
}

TPMD1408FS::TPMD1408FS() { Name = "PMD-1408FS"; }

// ---- PMD-1008 -----------------------------------------------------------------------------------

TPMD1008_IOIn::TPMD1008_IOIn() {
  Name = "Digital IN DI0..DI3";
  for (int i = 0; i < 4; ++i) AddPin("Digital IN" + N(i), "DI" + N(i), 0, 5, false);
  SetInputPort(true);
}

void TPMD1008_IOIn::MachEsJetzt() {
  if (!Live()) return;
  // Taken once before the loop, so that all four lines carry the same time although they are read
  // one after another.
  const std::int64_t stamp = PerformanceCounter();
  for (int i = 0; i < Served(*this, 4); ++i) {
    std::uint16_t bit = 0;
    if (ul::DBitIn(Board(), i, bit)) {
      Pin(i).SetValue(bit == 1 ? 5.0L : 0.0L);
      Pin(i).TimeStamp = stamp;
    }
    Wait(pmd::kWaitMs);
  }
}

TPMD1008_IOOut::TPMD1008_IOOut() {
  Name = "Digital OUT DO0..DO3";
  for (int i = 0; i < 4; ++i) AddPin("Digital OUT" + N(i), "DO" + N(i), 0, 5, false);
  SetInputPort(false);
}

void TPMD1008_IOOut::MachEsJetzt() {
  if (!Live()) return;
  for (int i = 0; i < Served(*this, 4); ++i) {
    // Exactly 2.5 V still counts as low.
    if (UniLab().DBitOut) UniLab().DBitOut(Board(), ul::kBitPort, i, Pin(i).GetValue() > 2.5L ? 1 : 0);
    Wait(pmd::kWaitMs);
  }
}

TPMD1008_DIR::TPMD1008_DIR() {
  Name = ByLanguage("Richtung DR0..DR3 (Low=Ausgang)", "Direction DR0..DR3 (Low=Output)", "Direction DR0..DR3 (Bas=Sortie)");
  for (int i = 0; i < 4; ++i) AddPin(ByLanguage("Richtung DR", "Direction DR", "Direction DR") + N(i), "DR" + N(i), 0, 5, false);
  SetInputPort(false);
}

void TPMD1008_DIR::MachEsJetzt() {
  if (!Live()) return;
  const int n = Served(*this, 4);
  std::int32_t mask = 0;
  for (int i = 0; i < n; ++i)
    if (Pin(i).GetValue() > 2.5L) mask |= 1 << i;
  // With no level changed there is neither a library call nor a wait.
  if (mask == LastMask) return;
  LastMask = mask;
  for (int i = 0; i < n; ++i) {
    const bool high = (mask >> i) & 1;
    if (high != LastHigh[i] && UniLab().DConfigBit) {
      UniLab().DConfigBit(Board(), ul::kBitPort, i, high ? ul::kInput : ul::kOutput);
      LastHigh[i] = high;
      Wait(pmd::kWaitMs);
    }
    LastHigh[i] = high;
  }
}

// One flag for all boxes of this class: while one is in its cycle, a cycle of any other, or a
// nested one of the same box, returns at once.
bool& TPMD1008::CycleBusy() {
  static bool busy = false;
  return busy;
}

// The NoPorts constructor of the base skips its six ports. The numbers here are 0 analog in, 1
// analog out, 2 to 4 digital in, out and direction, 5 to 7 ports A to C, 8 control and 9 counter.
TPMD1008::TPMD1008() : TPMD1208LS(NoPorts{}) {
  Name = "PMD-1008";
  FreePorts();
  AddPort(std::make_unique<TPMD1008_AInPort>());
  AddPort(std::make_unique<TPMD1008_AOutPort>());
  AddPort(std::make_unique<TPMD1008_IOIn>());
  AddPort(std::make_unique<TPMD1008_IOOut>());
  AddPort(std::make_unique<TPMD1008_DIR>());
  AddPort(std::make_unique<TPMDDigitalPort>('A', ul::kPortA));
  AddPort(std::make_unique<TPMDDigitalPort>('B', ul::kPortB));
  AddPort(std::make_unique<TPMDPortC>());
  AddPort(std::make_unique<TPMDControlPort>());
  AddPort(std::make_unique<TPMDCounterPort>());
  SetDifferential(false);
  BaseAddress = 0;
  UpdatePorts();
  BuildPinList();
  HelpContext = 18832;
}

std::string TPMD1008::Praefix() const { return LanguageIndex == 0 ? "PMD" : "mLb"; }

// Does the same as in the base class, but ports A and B sit at 5 and 6, and port C is added at 7.
void TPMD1008::ApplyConfiguration() {
  UpdatePorts();
  AIn().SetDiffInputs(Differential);
  if (Loaded()) ul::SetChannelCount(ul::Board(BaseAddress), Differential ? 4 : 8);
  static_cast<TPMDDigitalPort&>(Port(5)).ApplyDirection();
  static_cast<TPMDDigitalPort&>(Port(6)).ApplyDirection();
  static_cast<TPMDPortC&>(Port(7)).ApplyDirection();
  BuildPinList();
}

void TPMD1008::getKonfigData() {
  TIOInterface::getKonfigData();
  if (DirectionItems.empty()) DirectionItems = {Translate("Eingang"), Translate("Ausgang")};
  if (ModeItems.empty()) ModeItems = {"Single-ended", "Differential"};
  if (!KonfigDlg) return;
  AddBoardRow(100);
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddCaptionProp(Translate("Digital"));
  PortADirection = Port(5).InputPort ? 0 : 1;
  PortBDirection = Port(6).InputPort ? 0 : 1;
  PortCDirection = Port(7).InputPort ? 0 : 1;
  rows.AddComboProp("Port A", PortADirection, 120, DirectionItems);
  rows.AddComboProp("Port B", PortBDirection, 120, DirectionItems);
  rows.AddComboProp("Port C", PortCDirection, 120, DirectionItems);
  rows.AddCaptionProp(Translate("Analog"));
  ModeRow = Differential ? 1 : 0;
  rows.AddComboProp(Translate("Modus"), ModeRow, 120, ModeItems).OnChange = [this](TPropRow& r) {
    ModeChanged(r.ItemIndex());
  };
  InstallPinEditor();
}

// All three directions are set before SetDifferential sends them to the board.
void TPMD1008::setKonfigData() {
  TIOInterface::setKonfigData();
  TakeBoard();
  Port(5).SetInputPort(PortADirection == 0);
  Port(6).SetInputPort(PortBDirection == 0);
  Port(7).SetInputPort(PortCDirection == 0);
  SetDifferential(ModeRow > 0);
}

void TPMD1008::MachEsJetzt() {
  if (CycleBusy()) return;
  CycleBusy() = true;
  // The destructor clears the flag on every way out, an exception included; otherwise one failed
  // cycle would block all later ones.
  struct Done {
    ~Done() { CycleBusy() = false; }
  } done;
  // The line directions (4) are set before the digital outputs (3) are written, and the counter
  // reset (8) precedes its reading (9). Analog and digital inputs come last.
  RunPorts({8, 4, 5, 6, 7, 3, 1, 9, 0, 2});
}

// ---- PMD-1608FS ---------------------------------------------------------------------------------

TPMD1608_AInPort::TPMD1608_AInPort() {
  Name = ByLanguage("Analog IN", "Analogue IN", "Analogique IN");
  // 65535 is 2^16 - 1, the largest 16-bit raw value.
  for (int i = 0; i < 8; ++i) AddPin(Name + N(i), "CH" + N(i), -10, 10, true).RawMax = 65535;
  SetInputPort(true);
}

void TPMD1608_AInPort::MachEsJetzt() {
  if (!Live()) return;
  for (int i = 0; i < Served(*this, 8); ++i) {
    TPin& pin = Pin(i);
    std::uint16_t raw = 0;
    // With false, the pin's own range index counts for every channel. The raw value goes to the
    // pin unconverted.
    if (ul::AIn(Board(), i, pmd::RangeCode(pin, pmd::Ranges1608(), false), raw)) pin.SetRaw(raw);
    Wait(pmd::kWaitMs);
  }
}

TPMD1608::TPMD1608() {
  Name = "PMD-1608FS";
  FreePorts();
  AddPort(std::make_unique<TPMD1608_AInPort>());
  AddPort(std::make_unique<TPMDControlPort>());
  AddPort(std::make_unique<TPMDCounterPort>());
  AddPort(std::make_unique<TPMDLinePort>());
  BaseAddress = 0;
  UpdatePorts();
  BuildPinList();
}

// This box has no differential mode, so the channel count is fixed at 8. The direction of each
// digital line is sent from its pin.
void TPMD1608::ApplyConfiguration() {
  UpdatePorts();
  if (Loaded()) ul::SetChannelCount(ul::Board(BaseAddress), 8);
  static_cast<TPMDLinePort&>(Port(3)).SetConfig();
  BuildPinList();
}

void TPMD1608::getKonfigData() {
  TIOInterface::getKonfigData();
  if (!KonfigDlg) return;
  AddBoardRow(100);
  InstallPinEditor();
}

void TPMD1608::setKonfigData() {
  TIOInterface::setKonfigData();
  TakeBoard();
  // The pin dialogs change only the pins; the line directions reach the board here.
  ApplyConfiguration();
}

// A digital line's only edit is its direction, which moves it to the component's other side: a
// running board keeps its pins, so then the line has nothing to change.
bool TPMD1608::CanEditPin(const TPin& pin) const {
  return pin.Editable && !(pin.PinKind == 1 && (SimRunning || CompiledMode));
}

void TPMD1608::EditPin(TPinEdit& editor) {
  TPin* pin = editor.CurrentPin;
  // Asks CanEditPin again instead of just Editable, so a digital line cannot change its direction
  // during a run.
  if (pin && CanEditPin(*pin)) {
    if (pin->PinKind == 1)
      pmd::EditDirection(*pin, 150);
    else
      pmd::EditRange(*pin, pmd::Ranges1608(), 100);
    BuildPinList();
    editor.ShowPin(pin);
  }
  InstallPinEditor();
}

// Counter reset first, then the digital lines, the counter reading and, last, the analog inputs.
void TPMD1608::MachEsJetzt() { RunPorts({1, 3, 2, 0}); }

// ---- PMD-1024 -----------------------------------------------------------------------------------

TPMD1024::TPMD1024() {
  Name = "PMD-1024";
  // Digital ports A, B and C are 0 to 2, control is 3 and the counter 4.
  FreePorts();
  AddPort(std::make_unique<TPMDDigitalPort>('A', ul::kPortA));
  AddPort(std::make_unique<TPMDDigitalPort>('B', ul::kPortB));
  AddPort(std::make_unique<TPMDPortC>());
  AddPort(std::make_unique<TPMDControlPort>());
  AddPort(std::make_unique<TPMDCounterPort>());
  BaseAddress = 0;
  UpdatePorts();
  BuildPinList();
}

// With no analog port there is no channel count to set, only the three directions.
void TPMD1024::ApplyConfiguration() {
  UpdatePorts();
  static_cast<TPMDDigitalPort&>(Port(0)).ApplyDirection();
  static_cast<TPMDDigitalPort&>(Port(1)).ApplyDirection();
  static_cast<TPMDPortC&>(Port(2)).ApplyDirection();
  BuildPinList();
}

void TPMD1024::getKonfigData() {
  TIOInterface::getKonfigData();
  if (DirectionItems.empty()) DirectionItems = {Translate("Eingang"), Translate("Ausgang")};
  if (!KonfigDlg) return;
  AddBoardRow(100);
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddCaptionProp(Translate("Digital"));
  PortADirection = Port(0).InputPort ? 0 : 1;
  PortBDirection = Port(1).InputPort ? 0 : 1;
  PortCDirection = Port(2).InputPort ? 0 : 1;
  rows.AddComboProp("Port A", PortADirection, 120, DirectionItems);
  rows.AddComboProp("Port B", PortBDirection, 120, DirectionItems);
  rows.AddComboProp("Port C", PortCDirection, 120, DirectionItems);
}

void TPMD1024::setKonfigData() {
  TIOInterface::setKonfigData();
  TakeBoard();
  Port(0).SetInputPort(PortADirection == 0);
  Port(1).SetInputPort(PortBDirection == 0);
  Port(2).SetInputPort(PortCDirection == 0);
  // Called last, so the chosen board receives the new directions.
  ApplyConfiguration();
}

// As with the other boxes, the counter reset (3) goes before the counter reading (4).
void TPMD1024::MachEsJetzt() { RunPorts({3, 0, 1, 2, 4}); }

KEL_REGISTER_INTERFACE(TPMD1208LS, "HW_Andere.bib");
KEL_REGISTER_INTERFACE(TPMD1208FS, "HW_Andere.bib");
KEL_REGISTER_INTERFACE(TPMD1408FS, "HW_Andere.bib");
KEL_REGISTER_INTERFACE(TPMD1008, "HW_Andere.bib");
KEL_REGISTER_INTERFACE(TPMD1608, "HW_Andere.bib");
KEL_REGISTER_INTERFACE(TPMD1024, "HW_Andere.bib");
