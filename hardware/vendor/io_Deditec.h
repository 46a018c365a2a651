#pragma once
// DEDITEC DELIB modules (DLL_DEDITEC_DELIB.h): each component serves one function on one
// channel of one module (type and number). All running DELIB components share one rotation:
// every step of any of them moves the first of the shared list to its end and runs the transfer
// of the one now last, so the modules are served one after another; each transfer ends with a
// 1 ms wait while the circuit steps on.
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/Io_helpers.h"
#include "hardware/Io_ports.h"
#include "hardware/vendor/DLL_DEDITEC_DELIB.h"

class TDEDITECPort : public TIOPort {
  KEL_IO_CLASS(TDEDITECPort, TIOPort)
 public:
  static constexpr double kWaitMs = 1;
  // One transfer with the module; nothing while no module is open.
  virtual void Transfer() {}
  std::uint32_t Handle = 0;
  std::int32_t Function = 0;
  std::int32_t Channel = 0;
  std::int32_t Range = 0;
};

class TDEDITEC_DINPort : public TDEDITECPort {
  KEL_IO_CLASS(TDEDITEC_DINPort, TDEDITECPort)
 public:
  TDEDITEC_DINPort();
  void SetFunction(std::int32_t f);
  void Transfer() override;
};

class TDEDITEC_DOUTPort : public TDEDITECPort {
  KEL_IO_CLASS(TDEDITEC_DOUTPort, TDEDITECPort)
 public:
  TDEDITEC_DOUTPort();
  void SetFunction(std::int32_t f);
  void Transfer() override;
  std::uint64_t LastBits = 0;
};

class TDEDITEC_ADPort : public TDEDITECPort {
  KEL_IO_CLASS(TDEDITEC_ADPort, TDEDITECPort)
 public:
  TDEDITEC_ADPort();
  void Transfer() override;
};

class TDEDITEC_DAPort : public TDEDITECPort {
  KEL_IO_CLASS(TDEDITEC_DAPort, TDEDITECPort)
 public:
  TDEDITEC_DAPort();
  void Transfer() override;
  std::int32_t LastInt = 0;
};

class TDEDITEC_TimeoutPort : public TDEDITECPort {
  KEL_IO_CLASS(TDEDITEC_TimeoutPort, TDEDITECPort)
 public:
  TDEDITEC_TimeoutPort();
  void Transfer() override;
  std::int32_t Seconds = 0;
  std::uint32_t LastRefresh = 0;
};

class TDEDITECInterface : public TIOInterface {
  KEL_IO_CLASS(TDEDITECInterface, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({"delib.dll"}); }
  TDEDITECInterface();
  ~TDEDITECInterface() override;
  void getKonfigData() override;
  void setKonfigData() override;
  int ShowKonfigDialog() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  void SimStop() override;
  void MachEsJetzt() override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  std::string Praefix() const override { return "DELIB"; }
  std::string Beschriftung() const override { return "DELIB"; }
  std::string BiboName() const override { return "DELIB\r" + Library; }
  bool DriverLoaded();
  TDEDITECPort& DelibPort() { return *port_; }
  // The function chosen (rebuilds the pins where the function sets their count).
  virtual void SetFunction(std::int32_t f);
  static const std::vector<std::string>& Modules();
  static const std::vector<std::string>& Ranges();
  // The DELIB mode code and the output clamp of range index i.
  static std::uint32_t RangeCode(int i);
  static void RangeClamp(int i, double& lo, double& hi);
  // The running DELIB interfaces in their service order.
  static std::vector<TDEDITECInterface*>& Running();

  std::int32_t DialogFunction = 0;
  std::int32_t ModuleType = 0;
  std::int32_t ModuleNumber = 0;
  std::uint32_t StartTick = 0;
  std::uint32_t Handle = 0;
  std::string Library;  // second line of the library text

 protected:
  // What the subclass adds after the shared run start (the handle is set).
  virtual void AfterStart() {}
  // The rows between the caption and the module rows.
  std::vector<std::string> functions_;
  const char* caption_ = "DEDITEC DELIB";
  int devNoWidth_ = 200;
  bool hasRange_ = false;
  bool timeout_ = false;
  // The pins of each function where the function sets their count; null: every function
  // keeps the one pin.
  const int* pinsByFunction_ = nullptr;
  TDEDITECPort* port_ = nullptr;

 private:
  TPinKeepingChoice functionChoice_;
};

class TDEDITEC_ReadDI : public TDEDITECInterface {
  KEL_IO_CLASS(TDEDITEC_ReadDI, TDEDITECInterface)
 public:
  TDEDITEC_ReadDI();
  void SetFunction(std::int32_t f) override;
};

class TDEDITEC_WriteDO : public TDEDITECInterface {
  KEL_IO_CLASS(TDEDITEC_WriteDO, TDEDITECInterface)
 public:
  TDEDITEC_WriteDO();
  void SetFunction(std::int32_t f) override;

 protected:
  void AfterStart() override;
};

class TDEDITEC_ReadAD : public TDEDITECInterface {
  KEL_IO_CLASS(TDEDITEC_ReadAD, TDEDITECInterface)
 public:
  TDEDITEC_ReadAD();

 protected:
  void AfterStart() override;
};

class TDEDITEC_WriteDA : public TDEDITECInterface {
  KEL_IO_CLASS(TDEDITEC_WriteDA, TDEDITECInterface)
 public:
  TDEDITEC_WriteDA();

 protected:
  void AfterStart() override;
};

class TDEDITEC_Timeout : public TDEDITECInterface {
  KEL_IO_CLASS(TDEDITEC_Timeout, TDEDITECInterface)
 public:
  TDEDITEC_Timeout();
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;

 protected:
  void AfterStart() override;
};
