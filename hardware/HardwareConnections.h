#pragma once
// The hardware connections dialog's model: one line per connection key of every hardware
// component, read from the hand-over file the main window writes (one section per component),
// edited for one or several lines of the same kind at once and written back into the keys the
// sections already hold. The Qt form (app/dialogs/DLG_Hardware) shows it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/devices/SerialPortList.h"

class TCustomIniFile;

struct THardwareConnection {
  std::string Section, Name, Kind, Value;  // Value: as stored in the file
};

// The serial ports an options dialog offers beside a COM number: entry 0 keeps the number's
// port, entry k is ListSerialPorts()[k - 1] (marked when this user may not open it, and
// pseudo-terminals marked as such).
struct TComPortChoice {
  std::vector<std::string> Items, Paths;
  std::int32_t Index = 0;
  // Every pseudo-terminal is listed, not only those a COM number names (the dialog's check box).
  bool AllPseudoTerminals = false;
  // com: the number the dialog shows; the entry where the number's own kept adapter is now is
  // chosen (after a start that followed it to a new name, that node, not the one the map's name
  // leads to now), else the entry of its mapped port (a mapped port that is not there now is
  // listed as such), else entry 0. Every entry whose device is a COM number's kept adapter says
  // whose ("COM 10's adapter").
  void Fill(int com = 0, bool allPseudoTerminals = false);
  // Lists again with or without every pseudo-terminal; the chosen entry stays chosen while it
  // is listed.
  void ListAllPseudoTerminals(bool all);
  // Maps com to the chosen port and answers the number the port now has: com, or, when com is
  // 0 ("Kein") and a port was chosen, the number already mapped to that port or else the first
  // free one, so that a chosen port is never dropped. 0 when nothing was chosen. A settings
  // file that cannot be written is said among the run's notes during a run, else in a box.
  // A port row left as it opened chooses nothing: it shows the number the dialog opened with, and
  // confirming a baud rate or another number is no word about the device under that name now.
  // Except where PresetIsChoice: Hardware..., COM n, Modify..., OK is the way the notes name to
  // take the device the number's name leads to now.
  // An untouched row never hands the number another number's kept adapter. change: what the
  // mapping changed, for a Cancel (untouched when nothing was mapped).
  int Apply(int com, serial::TComChange* change = nullptr) const;
  bool PresetIsChoice = false;
  // The dialog's number changed to com: the row shows "(unchanged)" - that number's own port -
  // and any port the user picks now is a choice.
  void NumberChosen(int com);

 private:
  int com_ = 0;
  std::int32_t preset_ = 0;  // the entry Fill chose for com_
  int presetOwner_ = 0;      // the COM number whose kept adapter that entry's device is
};

class TPropRows;
// The port row beside a COM number and, below it, the check box that lists every
// pseudo-terminal; the port row's entries follow the box while the dialog is open. The row just
// above, when it is the number's drop-down (entry k: COM k), sets the port row to "(unchanged)"
// when another number is chosen: the port it opened with is the first number's.
void AddPortRows(TPropRows& rows, TComPortChoice& choice);

// The editor a kind gets: a drop-down list (index = stored number) or a text edit.
struct TConnectionEditor {
  bool IsList = false;
  std::vector<std::string> Items;
  int Index = 0;
  std::string Text;
  int Width = 120;
  int MaxLength = 0;
  // The number each list entry stands for, when it is not its index (the joysticks present).
  std::vector<int> Numbers;
  // A COM line also offers this machine's serial ports: entry 0 keeps the COM number's port as
  // it is, another maps the chosen number to its port in Devices.ini.
  bool IsCom = false;
  TComPortChoice Port;
};

class THardwareConnections {
 public:
  // The lines of the file's sections in file order, per section in the order of the keys
  // "Basisadresse", "COM", "LPT", "Device", "DeviceIndex", "Joystick#", "MIDIIN", "MIDIOUT",
  // "ADDRESS". A file without sections gives the one no-hardware line and disables the list.
  void LoadFromIni(const TCustomIniFile& ini);
  // Writes every line's value into the key its section holds; keys a section does not hold are
  // never created.
  void SaveToIni(TCustomIniFile& ini) const;

  const std::vector<THardwareConnection>& Rows() const { return rows_; }
  bool ListEnabled() const { return listEnabled_; }
  // The column headers of the language.
  static std::vector<std::string> Headers();
  // What the list shows as the value: the stored text, a MIDI device's name for the MIDI kinds,
  // for a COM number the port it is mapped to or that it has none.
  std::string ShownValue(int row) const;
  // The change button: enabled when lines are selected and all have one kind; currentRow
  // becomes the first selected line.
  bool CanChange(const std::vector<int>& selected, int& currentRow) const;
  // The editor for the line's kind, starting from its stored value. False (with the message
  // shown) when a list kind's stored value is no decimal number.
  bool EditorFor(int row, TConnectionEditor& editor) const;
  // The editor's result into every selected line: the list index in decimal, an address or
  // device number as four upper-case hexadecimal digits, a network address unchanged. A port
  // chosen for a COM number is mapped at once (a machine setting, not the project's).
  void ApplyEdit(const std::vector<int>& selected, int currentRow, const TConnectionEditor& result);
  // The dialog's Cancel: the ports chosen since LoadFromIni are taken back, and what the
  // settings kept of the numbers' adapters with them - only the numbers this dialog changed, and
  // each only while it holds what this dialog left: another copy's changes meanwhile stay.
  void Discard();

 private:
  std::vector<THardwareConnection> rows_;
  bool listEnabled_ = false;
  // Per number this dialog mapped: as it was before the dialog's first change of it, and as the
  // dialog's last change left it.
  std::vector<serial::TComChange> portChanges_;
};

// The compile's hand-over of this machine's kept adapters into the compiled program's
// settings file (its Settings/Devices.ini).
void CarryKeptAdapters(const std::string& compiledSettingsFile);

// "0378" for "378", "2345" for "12345": the last four characters read as hexadecimal digits
// (others count 0), as four upper-case digits.
std::string HexWordText(const std::string& text);

// "COM 1 = /dev/ttyUSB0", or "COM 3: no port assigned - choose one" for a COM number without a
// port in Devices.ini; "" for 0.
std::string ComMappingText(int number);

// "Kein", then "COM 1" .. "COM <last>", each followed by the port it is mapped to.
std::vector<std::string> ComNumberItems(int last);

// The device lists the dialog offers. MIDI names (entry 0 "Kein", entry k device k - 1) and the
// numbers of the joysticks present come from their device layers; until those install theirs,
// the lists hold only "Kein".
using MidiListProvider = std::function<void(std::vector<std::string>& outputs, std::vector<std::string>& inputs)>;
void SetMidiListProvider(MidiListProvider provider);
using JoystickProvider = std::function<std::vector<int>()>;
void SetJoystickProvider(JoystickProvider provider);
