/*
 * Joins the digital lines of Meilhaus cards to pins of the circuit. Some cards appear as one port
 * with a chosen letter and direction, others as a fixed set of ports. At run start an interface
 * looks for its vendor library; in each step an input port sets its pins from the card, and an
 * output port gathers its pins into one word and sends it when it differs from the last one sent
 * or, for relays, from the card's own. Choosing another letter rebuilds the pins, so the pin list
 * and the pin editor must be filled again afterwards.
 */
#include "hardware/meilhaus/IO_Meilhaus_Digital.h"

#include <algorithm>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "hardware/meilhaus/MeilhausApi.h"
#include "platform/IniFile.h"

namespace {

std::string N(int i) { return std::to_string(i); }
std::string L(char c) { return std::string(1, c); }

// The pointers are borrowed from the interface's own list, so the editor must be given a new list
// whenever ports or pins are rebuilt.
void PortsToEditor(TIOInterface& itf) {
  std::vector<TIOPort*> ports;
  for (auto& p : itf.Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
}

// Runs up to and including `last`, so a row's index is the letter minus 'A': index 2 is Port C.
std::vector<std::string> Letters(char last) {
  std::vector<std::string> v;
  for (char c = 'A'; c <= last; ++c) v.push_back("Port " + L(c));
  return v;
}

// Index 0 is input and 1 is output. The dialogs test DirRowValue against these numbers, so the
// order must stay.
std::vector<std::string> DirectionItems() { return {Translate("Eingang"), Translate("Ausgang")}; }

// A stored port letter outside the card's ports is damage.
char ReadLetter(TReader& r, const TIOPort& p, char last) {
  TRecordField port("Port", -1, &p.Name);
  TRecordField field("Letter");
  // Taken as unsigned, so the byte is judged as 0 to 255 whether or not char is signed.
  const int c = static_cast<unsigned char>(r.Char());
  field.Check(c >= 'A' && c <= last);
  return static_cast<char>(c);
}

// A letter port's record ends with its letter. A pin count that does not fit the port (`pins`)
// rebuilds it as that letter's port; the direction stays as the record has it.
template <class Port>
void TakeLetter(Port& p, char letter, int pins, const char* card) {
  // Kept before the rebuild and applied after it, so SetLetter cannot change the direction. An
  // ME-8100 output record with 16 pins, for example, does not match the 17 expected and is rebuilt
  // with its OE pin.
  const bool input = p.InputPort;
  if (p.PinCount() != pins) p.SetLetter(letter);
  // Needed even when the pin count fits, because SetLetter has not run then. The name is put
  // together again in the form SetLetter uses, which replaces the one from the record.
  p.Letter = letter;
  p.Name = std::string(card) + " Port " + L(letter);
  p.SetInputPort(input);
}

// Frees the old pins first, then adds them from bit 0 upwards, so pin n stands for bit n of the
// word. Letter B with a count of 8 gives B0 to B7.
void LetterPins(TIOPort& p, char letter, int count) {
  p.FreePins();
  for (int n = 0; n < count; ++n) p.AddPin("Port " + L(letter) + " Bit " + N(n), L(letter) + N(n), 0, 5, false);
}

// Clamps PendingAddress in place, because the dialog row works on that member itself; an address
// of 40 becomes 31. The callers need this effect and ignore the result.
int CardRow(TIOInterface& itf) {
  itf.PendingAddress = std::clamp(itf.PendingAddress, 0, 31);
  return itf.PendingAddress;
}

}  // namespace

// Filled again on each call, so the words follow the current language. The reference stays valid,
// but the next call rewrites the contents. Entry 0 reads "#1": the text counts from one, the
// stored address from zero.
const std::vector<std::string>& MeilhausCardList() {
  static std::vector<std::string> v;
  v.clear();
  for (int n = 1; n <= 32; ++n) v.push_back(Translate("Karte") + " #" + N(n));
  return v;
}

// ---- ME-1000 ------------------------------------------------------------------------------------

TME1000DIOPort::TME1000DIOPort() {
  // Comes before SetLetter, which applies InputPort to the pins it makes.
  SetInputPort(true);
  SetLetter('A');
}

void TME1000DIOPort::SetLetter(char letter) {
  Name = "ME-1000 Port " + L(letter);
  LetterPins(*this, letter, 32);
  Letter = letter;
  // The pins are new at this point, so the direction is applied once more although its value has
  // not changed.
  SetInputPort(InputPort);
}

// Without the library the port is not started at all. Otherwise the card is told the direction
// before the first step: 0 for input, 1 for output. Letters become port numbers from zero, so C is
// port 2.
void TME1000DIOPort::SimStart() {
  if (!Me1000Binding().Loaded()) return;
  TIOPort::SimStart();
  Me1000().me1000DIOSetPortDirection(BaseAddress, Letter - 'A', InputPort ? 0 : 1);
}

void TME1000DIOPort::MachEsJetzt() {
  if (!PortRunning || !Me1000Binding().Loaded()) return;
  const int port = Letter - 'A';
  if (InputPort) {
    // Begins at 0, so the pins read low if the call writes nothing.
    std::uint32_t v = 0;
    Me1000().me1000DIGetLong(BaseAddress, port, &v);
    SetPinsFromLong(v);
  } else {
    const std::uint32_t v = PinsToLong();
    // An unchanged word is not sent again, which saves a driver call in each step.
    if (v == LastWritten) return;
    Me1000().me1000DOSetLong(BaseAddress, port, v);
    LastWritten = v;
  }
}

void TME1000DIOPort::writeToStream(TWriter& w) {
  TIOPort::writeToStream(w);
  w.Char(Letter);
}

void TME1000DIOPort::readFromStream(TReader& r) {
  TIOPort::readFromStream(r);
  // The letter follows the base record, as writeToStream puts it. This card has the letters A to D
  // with 32 lines each.
  TakeLetter(*this, ReadLetter(r, *this, 'D'), 32, "ME-1000");
}

TME1000::TME1000() {
  Name = "Meilhaus ME-1000 Port";
  FreePorts();
  // The interface's port list owns the port; port_ only points to it.
  port_ = &AddPort(std::make_unique<TME1000DIOPort>());
  BuildPinList();
  BaseAddress = 0;
  UpdatePorts();
  HelpContext = 36020;
}

bool TME1000::DriverLoaded() { return EnsureVendorLibrary(Me1000Binding().Check(), Name); }

void TME1000::getKonfigData() {
  TIOInterface::getKonfigData();
  if (!KonfigDlg) return;
  PortsToEditor(*this);
  TPropRows& rows = KonfigDlg->Rows();
  // Must run before the row is made, so the row starts on an entry the list has.
  CardRow(*this);
  rows.AddComboProp(Translate("Karte"), PendingAddress, 130, MeilhausCardList());
  PortRowValue = port_->Letter - 'A';
  PortRow = &rows.AddComboProp("Port", PortRowValue, 130, Letters('D'));
  PortRow->OnChange = [this](TPropRow&) { PortChanged(); };
  DirRowValue = port_->InputPort ? 0 : 1;
  rows.AddComboProp(Translate("Richtung"), DirRowValue, 130, DirectionItems());
}

// Runs while the dialog is open, so the editor shows the pins of the letter just picked. The clamp
// turns a row without a selection, index -1, into port A.
void TME1000::PortChanged() {
  if (!PortRow) return;
  port_->SetLetter(static_cast<char>('A' + std::clamp(PortRow->ItemIndex(), 0, 3)));
  BuildPinList();
  PortsToEditor(*this);
}

void TME1000::setKonfigData() {
  // Cleared first: PortChanged returns on a null PortRow, so nothing that follows can rebuild the
  // port through the row's callback.
  PortRow = nullptr;
  BaseAddress = static_cast<std::uint16_t>(std::clamp(PendingAddress, 0, 31));
  // Direction before letter, as in the constructor, so that SetLetter applies the new one to its
  // pins.
  port_->SetInputPort(DirRowValue == 0);
  port_->SetLetter(static_cast<char>('A' + std::clamp(PortRowValue, 0, 3)));
  TIOInterface::setKonfigData();
  BuildPinList();
  UpdatePorts();
}

// Without the library the dialog does not open: the pending settings are put back and the caller
// sees a cancel.
int TME1000::ShowKonfigDialog() {
  if (!DriverLoaded()) {
    RestoreKonfigData();
    return mrCancel;
  }
  const int r = TIOInterface::ShowKonfigDialog();
  // Cleared here too, so that no pointer to a row outlives the dialog, whichever way it was
  // closed.
  PortRow = nullptr;
  return r;
}

void TME1000::SimStart() {
  // The library is looked for now, not when the card was made: its ports start only on it.
  DriverLoaded();
  TIOInterface::SimStart();
  UpdatePorts();
}

void TME1000::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteString(section, "Device", HexWord(BaseAddress));
}

void TME1000::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  // A missing entry reads as "0000", which is the first card.
  BaseAddress = HexToWord(ini.ReadString(section, "Device", "0000"));
  UpdatePorts();
}

// ---- ME-1400 ------------------------------------------------------------------------------------

TME1400DIOPort::TME1400DIOPort() {
  SetLetter('A');
  SetInputPort(true);
}

void TME1400DIOPort::SetLetter(char letter) {
  Name = "ME-1400 Port " + L(letter);
  LetterPins(*this, letter, 8);
  Letter = letter;
}

// The library's port numbers have a gap: A, B and C are 0 to 2, while D, E and F are 8 to 10. For
// E the index 4 gives 9. The clamp keeps any other letter within these six.
int TME1400DIOPort::PortNumber() const {
  const int i = std::clamp(Letter - 'A', 0, 5);
  return i < 3 ? i : i + 5;
}

void TME1400DIOPort::SimStart() {
  if (!Me1400Binding().Loaded()) return;
  Me1400().me1400DIOSetPortDirection(BaseAddress, PortNumber(), InputPort ? 0 : 1);
  TIOPort::SimStart();
  // No output byte equals -1, so the first step of a run writes the port even if its pins have not
  // changed since the last run.
  LastWritten = -1;
}

void TME1400DIOPort::MachEsJetzt() {
  if (!PortRunning || !Me1400Binding().Loaded()) return;
  if (InputPort) {
    std::uint8_t v = 0;
    Me1400().me1400DIGetByte(BaseAddress, PortNumber(), &v);
    SetPinsFromWord(v);
  } else {
    // The port has eight lines, so the rest of the word is cut off before it is compared and sent.
    const std::int32_t v = PinsToWord() & 0xFF;
    if (v == LastWritten) return;
    Me1400().me1400DOSetByte(BaseAddress, PortNumber(), static_cast<std::uint8_t>(v));
    LastWritten = v;
  }
}

void TME1400DIOPort::writeToStream(TWriter& w) {
  TIOPort::writeToStream(w);
  w.Char(Letter);
}

void TME1400DIOPort::readFromStream(TReader& r) {
  TIOPort::readFromStream(r);
  // Six ports of eight lines, hence the last letter F.
  TakeLetter(*this, ReadLetter(r, *this, 'F'), 8, "ME-1400");
}

TME1400::TME1400() {
  Name = "Meilhaus ME-1400 Port";
  FreePorts();
  port_ = &AddPort(std::make_unique<TME1400DIOPort>());
  BuildPinList();
  BaseAddress = 0;
  UpdatePorts();
  HelpContext = 36021;
}

bool TME1400::DriverLoaded() { return EnsureVendorLibrary(Me1400Binding().Check(), Name); }

void TME1400::getKonfigData() {
  TIOInterface::getKonfigData();
  if (!KonfigDlg) return;
  PortsToEditor(*this);
  TPropRows& rows = KonfigDlg->Rows();
  CardRow(*this);
  rows.AddComboProp(Translate("Karte"), PendingAddress, 130, MeilhausCardList());
  PortRowValue = port_->Letter - 'A';
  PortRow = &rows.AddComboProp("Port", PortRowValue, 130, Letters('F'));
  PortRow->OnChange = [this](TPropRow&) { PortChanged(); };
  DirRowValue = port_->InputPort ? 0 : 1;
  rows.AddComboProp(Translate("Richtung"), DirRowValue, 130, DirectionItems());
}

void TME1400::PortChanged() {
  if (!PortRow) return;
  port_->SetLetter(static_cast<char>('A' + std::clamp(PortRow->ItemIndex(), 0, 5)));
  BuildPinList();
  PortsToEditor(*this);
}

void TME1400::setKonfigData() {
  PortRow = nullptr;
  BaseAddress = static_cast<std::uint16_t>(std::clamp(PendingAddress, 0, 31));
  port_->SetLetter(static_cast<char>('A' + std::clamp(PortRowValue, 0, 5)));
  // Set after the letter here, because this port's SetLetter makes new pins without applying a
  // direction to them.
  port_->SetInputPort(DirRowValue == 0);
  TIOInterface::setKonfigData();
  BuildPinList();
  UpdatePorts();
}

int TME1400::ShowKonfigDialog() {
  if (!DriverLoaded()) {
    RestoreKonfigData();
    return mrCancel;
  }
  const int r = TIOInterface::ShowKonfigDialog();
  PortRow = nullptr;
  return r;
}

void TME1400::SimStart() {
  // The library is looked for now, not when the card was made: its ports start only on it.
  DriverLoaded();
  TIOInterface::SimStart();
  UpdatePorts();
}

// ---- ME-8100 ------------------------------------------------------------------------------------

TME8100DIOPort::TME8100DIOPort() {
  SetInputPort(true);
  SetLetter('A');
}

// The direction must be set before this is called, because it decides the pins: an input gets 16,
// an output a 17th for output enable. That pin comes last, so pins 0 to 15 still match the bits of
// the word.
void TME8100DIOPort::SetLetter(char letter) {
  Name = "ME-8100 Port " + L(letter);
  LetterPins(*this, letter, 16);
  if (!InputPort) AddPin(ByLanguage("Output enable", "Output enable", "Output enable"), "OE", 0, 5, false);
  Letter = letter;
  SetInputPort(InputPort);
}

void TME8100DIOPort::SimStart() {
  if (!Me8100Binding().Loaded()) return;
  TIOPort::SimStart();
  LastWritten = -1;
  // Sink or source concerns driven lines only, so an input port is not given a mode.
  if (!InputPort) Me8100().me8100SetSinkSourceMode(BaseAddress, Letter == 'B' ? 1 : 0, DriverMode);
}

void TME8100DIOPort::MachEsJetzt() {
  if (!PortRunning || !Me8100Binding().Loaded()) return;
  // Two ports only: B is 1, and any other letter falls to 0.
  const int port = Letter == 'B' ? 1 : 0;
  if (InputPort) {
    std::uint16_t v = 0;
    Me8100().me8100DIGetWord(BaseAddress, port, &v);
    SetPinsFromWord(v);
    return;
  }
  // A falling OE floats the outputs before new data; a rising OE drives them after it.
  const bool oe = PinCount() > 16 && Pin(16).GetDigital();
  // Acts on the change alone; while OE stays low the library is not called again.
  if (!oe && oe != PreviousOE) {
    PreviousOE = oe;
    Me8100().me8100DIOSetTristateON(BaseAddress, port);
  }
  // OE is pin 16 and stays out of the data word. With pins 0 and 3 high the word is 0x0009.
  std::uint16_t w = 0;
  for (int i = 0; i < 16 && i < PinCount(); ++i)
    if (Pin(i).GetDigital()) w = static_cast<std::uint16_t>(w | (1u << i));
  // Data is also written while the outputs float, so a rising OE finds the current word already in
  // place.
  if (w != LastWritten) {
    Me8100().me8100DOSetWord(BaseAddress, port, w);
    LastWritten = w;
  }
  if (oe && oe != PreviousOE) {
    PreviousOE = oe;
    Me8100().me8100DIOSetTristateOFF(BaseAddress, port);
  }
}

void TME8100DIOPort::writeToStream(TWriter& w) {
  TIOPort::writeToStream(w);
  w.Char(Letter);
  w.Integer(DriverMode);
}

void TME8100DIOPort::readFromStream(TReader& r) {
  TIOPort::readFromStream(r);
  const char letter = ReadLetter(r, *this, 'B');
  // Letter and mode are both read before TakeLetter renames the port, so the checks still carry
  // the name from the record.
  const std::int32_t mode = [&] {
    TRecordField port("Port", -1, &Name);
    TRecordField field("Driver mode");
    return field.Checked(r.Integer(), 0, 1);
  }();
  // The port's pins are its 16 lines, and OE on an output.
  TakeLetter(*this, letter, InputPort ? 16 : 17, "ME-8100");
  DriverMode = static_cast<std::uint8_t>(mode);
}

TME8100::TME8100() {
  Name = "Meilhaus ME-8100 Port";
  FreePorts();
  port_ = &AddPort(std::make_unique<TME8100DIOPort>());
  BuildPinList();
  BaseAddress = 0;
  UpdatePorts();
  HelpContext = 36022;
}

bool TME8100::DriverLoaded() { return EnsureVendorLibrary(Me8100Binding().Check(), Name); }

void TME8100::getKonfigData() {
  TIOInterface::getKonfigData();
  if (!KonfigDlg) return;
  PortsToEditor(*this);
  TPropRows& rows = KonfigDlg->Rows();
  CardRow(*this);
  rows.AddComboProp(Translate("Karte"), PendingAddress, 130, MeilhausCardList());
  PortRowValue = port_->Letter == 'B' ? 1 : 0;
  PortRow = &rows.AddComboProp("Port", PortRowValue, 130, Letters('B'));
  DirRowValue = port_->InputPort ? 0 : 1;
  DirRow = &rows.AddComboProp(Translate("Richtung"), DirRowValue, 130, DirectionItems());
  ModeRowValue = port_->DriverMode;
  ModeRow = &rows.AddComboProp(Translate("Modus"), ModeRowValue, 130, {"Sink", "Source"});
  // The mode means something only for an output, so its row begins hidden on an input; RowsChanged
  // keeps it in step afterwards.
  ModeRow->SetVisible(DirRowValue == 1);
  PortRow->OnChange = [this](TPropRow&) { RowsChanged(); };
  DirRow->OnChange = [this](TPropRow&) { RowsChanged(); };
}

// Serves both the port and the direction row, since either one changes the set of pins. The
// direction goes in first because SetLetter adds the OE pin by it: a change to output gives 17
// pins, a change back gives 16.
void TME8100::RowsChanged() {
  if (!PortRow || !DirRow) return;
  const bool output = DirRow->ItemIndex() == 1;
  port_->SetInputPort(!output);
  port_->SetLetter(PortRow->ItemIndex() == 1 ? 'B' : 'A');
  if (ModeRow) ModeRow->SetVisible(output);
  BuildPinList();
  PortsToEditor(*this);
}

void TME8100::setKonfigData() {
  // All three go at once, so RowsChanged returns at its first test from here on.
  PortRow = DirRow = ModeRow = nullptr;
  BaseAddress = static_cast<std::uint16_t>(std::clamp(PendingAddress, 0, 31));
  // The direction again comes before the letter, so that the OE pin is there for an output and
  // absent for an input.
  port_->SetInputPort(DirRowValue == 0);
  port_->SetLetter(PortRowValue == 1 ? 'B' : 'A');
  port_->DriverMode = ModeRowValue == 1 ? 1 : 0;
  TIOInterface::setKonfigData();
  BuildPinList();
  UpdatePorts();
}

int TME8100::ShowKonfigDialog() {
  if (!DriverLoaded()) {
    RestoreKonfigData();
    return mrCancel;
  }
  const int r = TIOInterface::ShowKonfigDialog();
  PortRow = DirRow = ModeRow = nullptr;
  return r;
}

void TME8100::SimStart() {
  // The library is looked for now, not when the card was made: its ports start only on it.
  DriverLoaded();
  TIOInterface::SimStart();
  UpdatePorts();
}

// ---- ME-94 / ME-95 / ME-96 ----------------------------------------------------------------------

TME9xDIOPort::TME9xDIOPort(int kind, std::uint8_t model) : Model(model), Kind(kind) {
  if (kind == 2) {
    Name = "Port C";
    AddPin("Port C, Bit 2", "C2", 0, 5, false);
    AddPin("Port C, Bit 4", "C4", 0, 5, false);
  } else {
    const char letter = kind == 0 || kind == 3 ? 'A' : 'B';
    Name = "Port " + L(letter);
    for (int n = 0; n < 8; ++n) AddPin("Port " + L(letter) + ", Bit " + N(n), L(letter) + N(n), 0, 5, false);
  }
  SetInputPort(kind <= 2);
}

void TME9xDIOPort::SimStart() {
  TIOPort::SimStart();
  // Outside the byte range, so the first step of each run sends the outputs.
  LastWritten = -1;
}

void TME9xDIOPort::MachEsJetzt() {
  if (!PortRunning || !Me9xBinding().Loaded()) return;
  const auto& api = Me9x();
  if (Kind <= 2) {
    std::uint8_t b = 0;
    // Only models 0 and 2 are built with input kinds, so the other branch serves the ME-94. The
    // kind is also the library's port number here.
    if (Model == 2)
      api.me96DIGetByte(BaseAddress, Kind, &b);
    else
      api.me94DIGetByte(BaseAddress, Kind, &b);
    if (Kind == 2) {
      // The two pins are not bits 0 and 1 of the byte, so they are picked out by mask: 4 is bit 2
      // and 16 is bit 4. A byte of 0x10 sets C4 and clears C2.
      if (PinCount() > 0) Pin(0).SetDigital(b & 4);
      if (PinCount() > 1) Pin(1).SetDigital(b & 16);
    } else {
      SetPinsFromWord(b);
    }
  } else {
    const std::int32_t w = PinsToWord() & 0xFF;
    if (w != LastWritten) {
      // Output kinds begin at 3, so 3 becomes port 0 and 4 becomes port 1.
      const int port = Kind - 3;
      if (Model == 2)
        api.me96DOSetByte(BaseAddress, port, static_cast<std::uint8_t>(w));
      else
        api.me95DOSetByte(BaseAddress, port, static_cast<std::uint8_t>(w));
      LastWritten = w;
    }
  }
  Wait(2);
}

// The model must be 0, 1 or 2: it indexes the table of kinds, and added to 4 it gives the last
// digit of the card's name, so model 2 is the ME-96. The help number is counted up from it in the
// same way.
TME9x::TME9x(std::uint8_t model) : Model(model) {
  Name = "Meilhaus ME-9" + N(4 + model);
  FreePorts();
  // One row per model: three inputs on the ME-94, two outputs on the ME-95, and output A with
  // inputs B and C on the ME-96.
  static const std::vector<int> kinds[3] = {{0, 1, 2}, {3, 4}, {3, 1, 2}};
  for (int k : kinds[model]) AddPort(std::make_unique<TME9xDIOPort>(k, model));
  BuildPinList();
  BaseAddress = 0;
  UpdatePorts();
  HelpContext = 36023 + model;
}

std::string TME9x::Praefix() const { return "ME9" + N(4 + Model) + "-"; }
std::string TME9x::BiboName() const { return "Meilhaus\rME-9" + N(4 + Model); }
std::string TME9x::Beschriftung() const { return "ME-9" + N(4 + Model); }

bool TME9x::DriverLoaded() { return EnsureVendorLibrary(Me9xBinding().Check(), Name); }

void TME9x::getKonfigData() {
  TIOInterface::getKonfigData();
  if (!KonfigDlg) return;
  PortsToEditor(*this);
  CardRow(*this);
  KonfigDlg->Rows().AddComboProp(Translate("Karte"), PendingAddress, 130, MeilhausCardList());
}

void TME9x::setKonfigData() {
  TIOInterface::setKonfigData();
  BaseAddress = static_cast<std::uint16_t>(std::clamp(PendingAddress, 0, 31));
  UpdatePorts();
}

int TME9x::ShowKonfigDialog() {
  if (!DriverLoaded()) {
    RestoreKonfigData();
    return mrCancel;
  }
  return TIOInterface::ShowKonfigDialog();
}

void TME9x::SimStart() {
  // The library is looked for now, not when the card was made: its ports start only on it.
  const bool loaded = DriverLoaded();
  TIOInterface::SimStart();
  UpdatePorts();
  // The calls below go straight to the library, so they are made only when it has been found.
  if (!loaded) return;
  // Interrupts are switched off for the ME-94 and ME-96, the two models with input ports, which
  // are polled in each step instead.
  if (Model == 0) Me9x().me94DisableInt(BaseAddress);
  if (Model == 2) Me9x().me96DisableInt(BaseAddress);
}

// ---- ME-630 -------------------------------------------------------------------------------------

TME630Relais::TME630Relais() {
  Name = ByLanguage("Relais", "Relays", "Relais");
  FreePins();
  for (int n = 0; n < 16; ++n) AddPin("Relais " + N(n), "REL" + N(n), 0, 5, false);
  SetInputPort(false);
}

// Reads the relays back in every step and writes only on a difference, so relays that already
// stand as the pins ask are not written again.
void TME630Relais::MachEsJetzt() {
  if (!PortRunning || !Me630Binding().Loaded()) return;
  const std::uint16_t w = PinsToWord();
  std::uint16_t current = 0;
  Me630().DIGetRelayWord(BaseAddress, &current);
  // The card's own word is compared: a relay changed by another program is set back.
  if (w != current) Me630().DOSetRelayWord(BaseAddress, w);
  Wait(50);
}

TME630TTLIn::TME630TTLIn() {
  Name = "Port A (TTL)";
  FreePins();
  for (int n = 0; n < 8; ++n) AddPin("TTL " + N(n), "A" + N(n), 0, 5, false);
  SetInputPort(true);
}

// Polls all eight lines with one call; bit 0 goes to pin A0. The opto port below works the same
// way through its own call.
void TME630TTLIn::MachEsJetzt() {
  if (!PortRunning || !Me630Binding().Loaded()) return;
  std::uint8_t b = 0;
  Me630().DIGetTTLByte(BaseAddress, &b);
  SetPinsFromWord(b);
  Wait(1);
}

TME630OptoIn::TME630OptoIn() {
  Name = "Port B (Opto)";
  FreePins();
  for (int n = 0; n < 8; ++n) AddPin("OPTO " + N(n), "B" + N(n), 0, 5, false);
  SetInputPort(true);
}

void TME630OptoIn::MachEsJetzt() {
  if (!PortRunning || !Me630Binding().Loaded()) return;
  std::uint8_t b = 0;
  Me630().DIGetOptoByte(BaseAddress, &b);
  SetPinsFromWord(b);
  Wait(1);
}

// The set of ports is fixed, so unlike the lettered cards there is no port or direction to choose,
// and the board number is the only setting added to the dialog.
TME630::TME630() {
  Name = "Meilhaus ME-630";
  FreePorts();
  AddPort(std::make_unique<TME630Relais>());
  AddPort(std::make_unique<TME630TTLIn>());
  AddPort(std::make_unique<TME630OptoIn>());
  BuildPinList();
  BaseAddress = 0;
  UpdatePorts();
  HelpContext = 36026;
}

bool TME630::DriverLoaded() { return EnsureVendorLibrary(Me630Binding().Check(), "ME630"); }

void TME630::getKonfigData() {
  TIOInterface::getKonfigData();
  if (!KonfigDlg) return;
  PortsToEditor(*this);
  CardRow(*this);
  // Shows the address itself, counted from 0, where the other cards use a list that begins at
  // "#1".
  KonfigDlg->Rows().AddSpinProp("Board number", PendingAddress, 50, 31, 0);
}

void TME630::setKonfigData() {
  TIOInterface::setKonfigData();
  BaseAddress = static_cast<std::uint16_t>(std::clamp(PendingAddress, 0, 31));
  UpdatePorts();
}

int TME630::ShowKonfigDialog() {
  if (!DriverLoaded()) {
    RestoreKonfigData();
    return mrCancel;
  }
  return TIOInterface::ShowKonfigDialog();
}

void TME630::SimStart() {
  // The library is looked for now, not when the card was made: its ports start only on it.
  DriverLoaded();
  TIOInterface::SimStart();
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TME1000, "meilhaus.bib");
KEL_REGISTER_INTERFACE(TME1400, "meilhaus.bib");
KEL_REGISTER_INTERFACE(TME8100, "meilhaus.bib");
// The ME-94, ME-95 and ME-96 are registered as three classes; TME9x, which holds their common
// code, is not registered itself.
KEL_REGISTER_INTERFACE(TME94, "meilhaus.bib");
KEL_REGISTER_INTERFACE(TME95, "meilhaus.bib");
KEL_REGISTER_INTERFACE(TME96, "meilhaus.bib");
KEL_REGISTER_INTERFACE(TME630, "meilhaus.bib");
