#pragma once
// The ELV UIO88 USB I/O module (8 outputs, 8 inputs) on the maker's copy of FTDI's D2XX library,
// "UIO88.DLL" (libuio88.so in the vendor folder; VendorBinding.h). The module is opened by its
// serial number: the preferred one stored with the project, else the one at the chosen device
// number, which then becomes the preferred one. The steps serve the outputs and the inputs in
// turn, each followed by a 10 ms wait while the circuit runs on.
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/Io_ports.h"
#include "hardware/vendor/D2xxApi.h"
#include "hardware/vendor/VendorBinding.h"

extern "C" {
using FT_SetFlowControlFn = FT_STATUS (*)(FT_HANDLE, std::uint16_t flow, std::uint8_t xon, std::uint8_t xoff);
using FT_SetCharsFn = FT_STATUS (*)(FT_HANDLE, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t);
}

struct TUio88Api {
  FT_OpenExFn OpenEx = nullptr;
  FT_HandleFn Close = nullptr;
  FT_SetBaudRateFn SetBaudRate = nullptr;
  FT_SetDataCharacteristicsFn SetDataCharacteristics = nullptr;
  FT_SetFlowControlFn SetFlowControl = nullptr;
  FT_SetTimeoutsFn SetTimeouts = nullptr;
  FT_TransferFn Write = nullptr, Read = nullptr;
  FT_PurgeFn Purge = nullptr;
  FT_ListDevicesFn ListDevices = nullptr;
  FT_SetCharsFn SetChars = nullptr;
};

TVendorFamily<TUio88Api>& Uio88Binding();
bool LoadUIO88DLL();
inline const TUio88Api& Uio88() { return Uio88Binding().Table(); }

namespace uio88 {
constexpr std::uint8_t kStx = 0x02, kEtx = 0x03, kEsc = 0x05;
// A received text longer than this without an ETX is dropped.
constexpr std::size_t kMaxAnswer = 16;
// STX, command, the byte escaped, ETX.
std::vector<std::uint8_t> Frame(char command, std::uint8_t b);
// The input byte of an "I" answer (STX "I" byte ETX, the byte possibly escaped); -1: no valid answer.
int InputByte(const std::string& answer);
}  // namespace uio88

class TUIO88DOutPort : public TDOutPort {
  KEL_IO_CLASS(TUIO88DOutPort, TDOutPort)
 public:
  TUIO88DOutPort();
  void MachEsJetzt() override;
  FT_HANDLE Handle = nullptr;
  std::uint8_t LastSent = 0;  // survives from run to run
};

class TUIO88DInPort : public TDInPort {
  KEL_IO_CLASS(TUIO88DInPort, TDInPort)
 public:
  TUIO88DInPort();
  void SimStart() override;
  void MachEsJetzt() override;
  FT_HANDLE Handle = nullptr;
  bool RequestSent = false;
  std::string Received;
  // An answer that does not come within this time, or comes garbled, is asked for again: a
  // request left open would hold the inputs for the rest of the run.
  static constexpr double kAnswerTimeoutMs = 250;
  std::int64_t RequestAt = 0;  // performance counter at the request
  bool LostReported = false;   // the repeat is said once per run

 private:
  void AnswerLost();
};

class TUIO88 : public TIOInterface {
  KEL_IO_CLASS(TUIO88, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({"UIO88.DLL"}); }
  static constexpr double kWaitMs = 10;
  TUIO88();
  void getKonfigData() override;
  void setKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  void SimStop() override;
  void MachEsJetzt() override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  std::string Praefix() const override { return "UIO88-"; }
  std::string BiboName() const override { return Name; }
  std::string Beschriftung() const override { return Name; }
  void ListDevices();

  std::vector<std::string> DeviceList;  // made at the instance's first dialog
  bool OutputTurn = false;              // survives from run to run: the first step serves the inputs
  FT_HANDLE Handle = nullptr;
  std::string PreferredSerial;
  std::vector<std::string> Serials;
  TUIO88DOutPort* Out = nullptr;
  TUIO88DInPort* In = nullptr;

 private:
  bool started_ = false;
};
