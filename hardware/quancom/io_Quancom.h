#pragma once
// QUANCOM cards through QLIB (QLIB.h): four interfaces, each performing one library function on
// one card chosen by its card-type id and device number. The card is opened at run start and
// closed at run end; every port step that talks to the card waits 10 ms while the circuit
// steps on. A card that cannot be opened (handle 0) makes the ports do nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/Io_helpers.h"
#include "hardware/Io_ports.h"

// The port of a QUANCOM interface: the card's handle (0: no open card), the function index
// and the channel and mode every library call of the port passes.
class TQuancomPort : public TIOPort {
  KEL_IO_CLASS(TQuancomPort, TIOPort)
 public:
  virtual void SetFunction(int f) { Function = static_cast<std::uint8_t>(f); }
  std::uint32_t Handle = 0;
  std::uint8_t Function = 0;
  std::int32_t Channel = 0;  // 0..255
  std::int32_t Mode = 0;     // 0..255
  static constexpr double kWaitMs = 10;
};

class TQuancom_DINPort : public TQuancomPort {
  KEL_IO_CLASS(TQuancom_DINPort, TQuancomPort)
 public:
  TQuancom_DINPort();
  void SetFunction(int f) override;
  void MachEsJetzt() override;
};

class TQuancom_ADPort : public TQuancomPort {
  KEL_IO_CLASS(TQuancom_ADPort, TQuancomPort)
 public:
  TQuancom_ADPort();
  void MachEsJetzt() override;
};

class TQuancom_DAPort : public TQuancomPort {
  KEL_IO_CLASS(TQuancom_DAPort, TQuancomPort)
 public:
  TQuancom_DAPort();
  void MachEsJetzt() override;
  std::int32_t LastWritten = 0;
  bool MustWrite = true;  // the first step of a run writes whatever the pin shows
};

class TQuancom_DOUTPort : public TQuancomPort {
  KEL_IO_CLASS(TQuancom_DOUTPort, TQuancomPort)
 public:
  TQuancom_DOUTPort();
  void SetFunction(int f) override;
  void MachEsJetzt() override;
  std::uint64_t LastMask = 0;
  bool MustWrite = true;
};

// The common base (not registered).
class TQuancomInterface : public TIOInterface {
  KEL_IO_CLASS(TQuancomInterface, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({"QLIB32.dll"}); }
  TQuancomInterface();
  void getKonfigData() override;
  void setKonfigData() override;
  int ShowKonfigDialog() override;
  void SimStart() override;
  void SimStop() override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  std::string Praefix() const override { return "QLIB"; }
  std::string Beschriftung() const override { return "QLIB"; }

  // Loads the library; when it (or an entry this interface calls) is missing, the
  // missing-driver warning "QLIB" and false.
  bool DriverLoaded();
  // Rebuilds the port for function f (0.. FunctionCount()-1).
  void SetFunction(int f);
  TQuancomPort& QPort() { return *port_; }
  virtual int FunctionCount() const = 0;
  virtual std::vector<std::string> FunctionNames() const = 0;
  // The library entries the current function calls, besides opening and closing the card.
  virtual std::vector<const char*> FunctionCalls() const = 0;
  // 256 items "n = name" for every card-type id.
  static const std::vector<std::string>& CardTypeItems();
  static const std::vector<std::string>& DeviceItems();

  std::vector<std::string> FunctionItems;  // made at the first dialog
  std::int32_t FunctionRow = 0;
  std::int32_t CardId = 0;  // 0..255
  std::int32_t DevNo = 0;   // 0..15
  std::uint8_t FunctionIndex = 0;
  std::uint32_t StartTime = 0;
  std::uint32_t Handle = 0;

 protected:
  TQuancomPort* port_ = nullptr;
  // The pins of each function where the function sets their count; null: every function
  // keeps the one pin.
  const int* pinsByFunction_ = nullptr;

 private:
  TPinKeepingChoice functionChoice_;
};

class TQuancom_ReadDI : public TQuancomInterface {
  KEL_IO_CLASS(TQuancom_ReadDI, TQuancomInterface)
 public:
  TQuancom_ReadDI();
  std::string BiboName() const override { return "QLIB\rRead DI"; }
  int FunctionCount() const override { return 5; }
  std::vector<std::string> FunctionNames() const override;
  std::vector<const char*> FunctionCalls() const override;
};

class TQuancom_ReadAD : public TQuancomInterface {
  KEL_IO_CLASS(TQuancom_ReadAD, TQuancomInterface)
 public:
  TQuancom_ReadAD();
  std::string BiboName() const override { return "QLIB\rRead AD"; }
  int FunctionCount() const override { return 1; }
  std::vector<std::string> FunctionNames() const override { return {"ReadAD"}; }
  std::vector<const char*> FunctionCalls() const override { return {"QAPIExtReadAD"}; }
};

class TQuancom_WriteDA : public TQuancomInterface {
  KEL_IO_CLASS(TQuancom_WriteDA, TQuancomInterface)
 public:
  TQuancom_WriteDA();
  std::string BiboName() const override { return "QLIB\rWrite DA"; }
  int FunctionCount() const override { return 2; }
  std::vector<std::string> FunctionNames() const override { return {"WriteDA", "WriteDA + LatchDA"}; }
  std::vector<const char*> FunctionCalls() const override;
  void SimStart() override;
};

class TQuancom_WriteDO : public TQuancomInterface {
  KEL_IO_CLASS(TQuancom_WriteDO, TQuancomInterface)
 public:
  TQuancom_WriteDO();
  std::string BiboName() const override { return "QLIB\rWrite DO"; }
  int FunctionCount() const override { return 5; }
  std::vector<std::string> FunctionNames() const override;
  std::vector<const char*> FunctionCalls() const override;
  void SimStart() override;
};
