#pragma once
// The handshake lines of a COM port as digital inputs and outputs: DTR, RTS and TXD (held in
// the break state) out, CTS, DSR, RI and DCD in. The interface opens the COM device on a handle
// of its own for its control lines only; it sets no line parameters and shares no port object.
#include <memory>
#include <string>
#include <vector>

#include "hardware/Io_ports.h"
#include "hardware/lines/LineHandleLife.h"
#include "platform/devices/LineHandle.h"

class TCOM_DOutPort : public TDOutPort {
  KEL_IO_CLASS(TCOM_DOutPort, TDOutPort)
 public:
  TCOM_DOutPort();
  void MachEsJetzt() override;
  serial::TLineHandle* Handle = nullptr;
};

class TCOM_DInPort : public TDInPort {
  KEL_IO_CLASS(TCOM_DInPort, TDInPort)
 public:
  TCOM_DInPort();
  void MachEsJetzt() override;
  serial::TLineHandle* Handle = nullptr;
};

class TCOM_D : public TIOInterface {
  KEL_IO_CLASS(TCOM_D, TIOInterface)
 public:
  TCOM_D();
  void ResetPins() override;
  void setKonfigData() override;
  void getKonfigData() override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  void SimStop() override;
  // The run's tick: a line that went away is said, looked for and taken back (TLineHandleLife).
  void TimerTick() override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  std::string Praefix() const override { return "COMD"; }
  std::string BiboName() const override;
  std::string Beschriftung() const override { return "COM"; }

  // The COM number an old record's UART address stands for (0x3F8 COM 1 .. 0x2E8 COM 4); any
  // other address above 19 is none, a smaller number is already a COM number.
  static int ComFromStoredAddress(int address);
  const serial::TLineHandle& Handle() const { return handle_; }

  std::vector<std::string> ComList;  // "Kein", "COM 1" .. "COM 99"

 private:
  // Opens COM BaseAddress on the own handle and gives it to the ports; false when it cannot be
  // opened or its lines cannot be read.
  bool OpenDevice();
  void CloseDevice();
  serial::TLineHandle handle_;
  TLineHandleLife life_{handle_};
  bool running_ = false;
  bool started_ = false;  // the run's start opened the line (a start that failed has no life)
};

// The message of a COM whose device cannot be used for its control lines.
std::string ComLinesUnavailable(int com);
// The same for a line handle's open: where it met another device, a session's terminal or this
// program's own line, the refusal's own words (the note the refusal made at the start).
std::string ComLinesUnavailable(int com, const serial::TLineHandle& handle);
namespace serial { class TCate; }
// Throws that message at run start when COM com (not 0) is closed or its lines cannot be read:
// the hardware component reports it once and leaves the device idle.
void RequireComLines(serial::TCate& c, int com);
