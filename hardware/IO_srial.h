#pragma once
// The base of every device interface that talks through a COM port: the selected COM number,
// the port object of that number shared by every interface that selects it, the COM row of the
// settings dialog, the port opened at run start and closed at stop, and the hook through which
// a device class puts its fixed line settings onto the port.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hardware/Io_ports.h"
#include "platform/devices/SerialPort.h"

using TComPtr = std::shared_ptr<serial::TCate>;

// The shared port objects by COM number 0..100, empty until first asked for. An entry that an
// interface leaves (another COM number chosen) is taken out of the table, but the object lives
// on while an interface or a port still holds it.
constexpr int kComPortTableSize = 101;
std::array<TComPtr, kComPortTableSize>& ComPortTable();
// Empties every entry (the main window at its creation and close); objects still held by
// interfaces live on until those let go of them.
void FreeComPortTable();

// The line lists of the settings rows (index = enumeration index of the port object).
const std::vector<std::string>& SerialBaudList();
const std::vector<std::string>& SerialParityList();
const std::vector<std::string>& SerialDataBitsList();
const std::vector<std::string>& SerialStopBitsList();
// The rows' choices while a settings dialog of a serial interface is open.
extern std::int32_t SerialBaudIndex, SerialParityIndex, SerialDataBitsIndex, SerialStopBitsIndex;

// A port of a serial device: it reads and writes through the shared port object.
class TSerialPort : public TIOPort {
  KEL_IO_CLASS(TSerialPort, TIOPort)
 public:
  TComPtr Comm;  // given by the interface's UpdatePorts
  // The line is back after a loss: a device plugged in anew knows nothing of what it was sent,
  // so everything this port sends on change is owed again. The base takes the pins' last
  // levels as unsent; a port that remembers what it sent otherwise forgets that too.
  virtual void OwedAgain();
};

// Eight digital outputs "DO0".."DO7".
class TSerialDOutPort : public TSerialPort {
  KEL_IO_CLASS(TSerialDOutPort, TSerialPort)
 public:
  TSerialDOutPort();
};
// Eight digital inputs "DI0".."DI7".
class TSerialDInPort : public TSerialPort {
  KEL_IO_CLASS(TSerialDInPort, TSerialPort)
 public:
  TSerialDInPort();
};

class TSerialInterface : public TIOInterface {
  KEL_IO_CLASS(TSerialInterface, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Way(TDeviceWay::Com); }
  TSerialInterface();

  // The shared port object of ComNumber; made (with the device defaults) when the table has
  // none.
  serial::TCate& Comm();
  TComPtr CommRef();
  // Selects COM number n (0..100; anything else is ignored): the line settings travel to n.
  void SetCom(int n);
  // The device class's fixed line settings on a port object; the base closes the port.
  virtual void SetDeviceDefaults(serial::TCate& c);

  void ResetPins() override;
  void setKonfigData() override;
  void getKonfigData() override;
  void SimStart() override;
  void SimStop() override;
  void UpdateInfo() override;
  void UpdatePorts() override;
  // The run's 50 ms tick: a line that hung up is told once, and opened again by its name once
  // a second until it is back.
  void TimerTick() override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  // A read, write or setting that failed on a line that hung up is that loss (told once, the
  // line looked for again, the outputs sent again once it is back), never the end of the
  // component for the run: this holds for every class on a COM line, whatever it sends.
  bool ErrorIsLoss() override;

  std::int16_t ComNumber = 0;
  std::int32_t PendingCom = 0;
  std::vector<std::string> ComList;  // "Kein", "COM 1" .. "COM 99"

 protected:
  // The line of this interface is gone (from the tick or the step that saw it): what the
  // device's pins show must not pass as current. Called once per loss.
  virtual void LineLost() {}
  // The line is open again after a loss (every port's OwedAgain has run).
  virtual void LineReturned() {}
  // True while the line of this interface is gone (hung up, or not yet open again). Cheap: the
  // step may ask.
  bool LineGone() const;
  // Tells the interface that its line is gone, once per loss (LineLost then runs).
  void NoticeLineLoss();

  // The object this interface works with; holding it keeps an entry taken out of the table
  // alive for this interface and its ports.
  TComPtr comm_;

 private:
  bool lineLostTold_ = false;
};

// The state of a line that hung up during a run: when it went, when it is tried again, its
// note. Kept per port object, so interfaces sharing one COM number share one note.
struct TLineLoss {
  bool Gone = false;
  std::uint32_t NextTry = 0;  // TickCount() of the next open by name
  bool ForGood = false;       // a bare pseudo-terminal number: never opened again this run
  std::string Note;           // the note's text as last said
  std::string Device;         // the components the note is under, as the list shows them
  std::vector<std::string> Devices;  // each component on the line, once, in the order they told
  std::string LostAt;         // time of day of the loss
  int Com = 0;                // the number that was lost (0: not told)
  unsigned long long Run = 0; // the run that lost the line (serial::CurrentRun); 0 outside one
};
// The loss state of a line in the current run (made on first use); nullptr for none. A line is
// the object that holds it open: a shared port object, or a class's own line handle.
// A state an ended run left is dropped at the first look of the next.
TLineLoss* LineLossOf(const void* line, bool make = false);
// Forgets the loss state of a line (a start or stop). Within the run that lost the line
// nothing forgets it: a device class's own reconnect that stops and starts its line keeps the
// one note of the line and its look by name, as it keeps the line's device.
void ForgetLineLoss(const void* line);
// The component whose tick runs now is among those the line's one note stands under (once).
void JoinLineNote(TLineLoss& loss);
// The line's one note reads text from now on (a second loss turns that note back, never adds
// one beside a "back" that is no longer true); false when it reads so already.
bool SayLineNote(TLineLoss& loss, const std::string& text);
// A line that is gone is opened again by its name this often (ms).
constexpr std::uint32_t kLineReopenEveryMs = 1000;
// The note texts: "COM 3 (/dev/ttyUSB0) lost at 12:00:15 - waiting for it to return", and the
// same when it is back at a later time.
std::string LineLostText(int com, const std::string& path, const std::string& at);
std::string LineBackText(int com, const std::string& path, const std::string& lostAt, const std::string& backAt,
                         const serial::TNodeIdentity& reached);
// What a device is, as the notes name it: "ttyUSB1, 1a86:7523 at 1-1.3", "ttyUSB0, 0403:6001
// S/N A10K3 at 1-2", "pts/5", "ttyS0, 4:64".
std::string DeviceIdentityText(const serial::TNodeIdentity& id);
// The line is lost and its name, tried again, meets something that is not the device: busy, no
// access, not a terminal, a session's terminal, another device. A name that leads nowhere (a
// link that is gone, a node unplugged) is LineLostText.
std::string LineRefusedText(int com, const std::string& path, const std::string& at, const serial::TOpenRefusal& r);
// A bridge known only by its pseudo-terminal number ended: that number will be some other
// terminal's, so the line is not looked for again.
std::string LineGoneForGoodText(int com, const std::string& path, const std::string& at);
// A link names a bridge's number that was lost: that number is not opened again while the link
// leads there (node: the number it leads to).
std::string LinkedNumberGoneText(int com, const std::string& path, const std::string& node, const std::string& at);
// True for a map entry that names a pseudo-terminal by its number, not by a link.
bool IsBarePseudoTerminal(const std::string& path);
