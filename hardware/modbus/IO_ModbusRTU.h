#pragma once
// The Modbus RTU master on a COM port. Each class performs one function: a falling "|CLK" sends
// one request to the unit on "UID"; the answer is gathered in the following steps up to the
// length the request asks for, or until the response time-out; its values go to the data pins
// and the outcome to "ERR". One transaction is open at a time among all RTU masters of the
// program, whatever their COM port (the bus owner).
#include <cstdint>
#include <string>

#include "hardware/IO_srial.h"
#include "hardware/modbus/Modbus.h"

class TRTUPort : public TIOPort {
  KEL_IO_CLASS(TRTUPort, TIOPort)
 public:
  bool LastClock = false;  // the clock level of the previous cycle
};
// "Control": "UID", "|CLK" (component inputs).
class TRTUOutPort : public TRTUPort {
  KEL_IO_CLASS(TRTUOutPort, TRTUPort)
 public:
  TRTUOutPort();
};
// "Status": "ERR", "CN", "BSY".
class TRTUInPort : public TRTUPort {
  KEL_IO_CLASS(TRTUInPort, TRTUPort)
 public:
  TRTUInPort();
};
class TModbusRTUDataPort : public TModbusDataPort {
  KEL_IO_CLASS(TModbusRTUDataPort, TModbusDataPort)
};

class TModbusRTU : public TSerialInterface {
  KEL_IO_CLASS(TModbusRTU, TSerialInterface)
 public:
  TModbusRTU();
  ~TModbusRTU() override;
  void MachEsJetzt() override;
  void getKonfigData() override;
  void setKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  void SimStop() override;
  std::string Praefix() const override { return "MBRTU-"; }
  std::string BiboName() const override;
  std::string Beschriftung() const override;
  std::string FunctionText() const { return modbus::FunctionText(FunctionCode); }
  // The ports hold the pins this class makes (a record's data port fits the function).
  bool PortsIntact() const;

  std::int32_t UnitId = 255;
  std::int32_t StartAddress = 1;
  std::int32_t FunctionCode = 0;
  std::int32_t ChannelCount = 1;  // dialog value
  bool RequestPending = false;
  bool AwaitingAnswer = false;
  std::uint32_t SendTime = 0;
  std::int32_t ResponseTimeout = 2000;

  TRTUOutPort& Control() { return static_cast<TRTUOutPort&>(Port(0)); }
  TRTUInPort& Status() { return static_cast<TRTUInPort&>(Port(1)); }
  TModbusRTUDataPort& Data() { return static_cast<TModbusRTUDataPort&>(Port(2)); }

 protected:
  // Each function class sets its code and the name.
  void SetFunctionClass(int code);

 private:
  void SendRequest();
  // Takes what has come of the answer; evaluates it once complete or timed out.
  void GatherAnswer();
  void EndTransaction();
  void Failed(const std::string& what);
  std::string answer_;
  // The unit the run addresses, as the "UID" input gives it; the stored unit stays the project's.
  std::int32_t runUnit_ = 0;
  std::uint8_t sentUnit_ = 0;
};

// The interface whose answer is awaited, shared by all RTU masters (nullptr: the bus is free).
extern TModbusRTU* ModbusRTUBusOwner;

#define KEL_MODBUS_RTU_CLASS(T, code)         \
  class T : public TModbusRTU {               \
    KEL_IO_CLASS(T, TModbusRTU)               \
   public:                                    \
    T() { SetFunctionClass(code); }           \
  };
KEL_MODBUS_RTU_CLASS(TModbusRTU_ReadCoils, 1)
KEL_MODBUS_RTU_CLASS(TModbusRTU_ReadDiscreteInputs, 2)
KEL_MODBUS_RTU_CLASS(TModbusRTU_ReadRegs, 3)
KEL_MODBUS_RTU_CLASS(TModbusRTU_ReadInputRegs, 4)
KEL_MODBUS_RTU_CLASS(TModbusRTU_WriteSingleCoil, 5)
KEL_MODBUS_RTU_CLASS(TModbusRTU_WriteSingleReg, 6)
KEL_MODBUS_RTU_CLASS(TModbusRTU_WriteCoils, 15)
KEL_MODBUS_RTU_CLASS(TModbusRTU_WriteRegs, 16)
#undef KEL_MODBUS_RTU_CLASS
