#pragma once
// The Modbus TCP client: the RTU master's functions, data pins and error values carried over a
// TCP connection of the raw client pool. A falling "|CLK" sends one request; the answer is its
// MBAP header and then exactly the length the header gives, gathered in the following steps
// within the response time-out. While the connection is down "ERR" shows 768, no request goes
// out and clock edges are not sampled; a new attempt is made in the seconds 0 and 30 of each
// minute. One transaction is open at a time among all TCP clients of the program.
#include <cstdint>
#include <string>

#include "hardware/modbus/Modbus.h"
#include "hardware/net/PureTcp.h"

class TModbusTCPDataPort : public TModbusDataPort {
  KEL_IO_CLASS(TModbusTCPDataPort, TModbusDataPort)
};

class TModbusTCP : public TPureTCP {
  KEL_IO_CLASS(TModbusTCP, TPureTCP)
 public:
  TModbusTCP();
  ~TModbusTCP() override;
  void MachEsJetzt() override;
  void getKonfigData() override;
  void setKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  void SimStop() override;
  bool PortsIntact() const override;
  std::string Praefix() const override { return "MBTCP-"; }
  std::string BiboName() const override;
  std::string Beschriftung() const override;
  std::string FunctionText() const { return modbus::FunctionText(FunctionCode); }

  std::int32_t UnitId = 255;
  std::int32_t StartAddress = 1;
  std::int32_t FunctionCode = 0;
  std::int32_t ChannelCount = 1;  // dialog value
  bool RequestPending = false;
  bool AwaitingAnswer = false;
  std::uint32_t SendTime = 0;

  TPureTCPOutPort& Control() { return static_cast<TPureTCPOutPort&>(Port(0)); }
  TPureTCPInPort& Status() { return static_cast<TPureTCPInPort&>(Port(1)); }
  TModbusTCPDataPort& Data() { return static_cast<TModbusTCPDataPort&>(Port(2)); }

 protected:
  void SetFunctionClass(int code);

 private:
  void SendRequest();
  void GatherAnswer();
  void EndTransaction(int err);
};

// The client whose answer is awaited, shared by all TCP clients (nullptr: free).
extern TModbusTCP* ModbusTCPBusOwner;

#define KEL_MODBUS_TCP_CLASS(T, code) \
  class T : public TModbusTCP {       \
    KEL_IO_CLASS(T, TModbusTCP)       \
   public:                            \
    T() { SetFunctionClass(code); }   \
  };
KEL_MODBUS_TCP_CLASS(TModbus_ReadCoils, 1)
KEL_MODBUS_TCP_CLASS(TModbus_ReadDiscreteInputs, 2)
KEL_MODBUS_TCP_CLASS(TModbus_ReadRegs, 3)
KEL_MODBUS_TCP_CLASS(TModbus_ReadInputRegs, 4)
KEL_MODBUS_TCP_CLASS(TModbus_WriteSingleCoil, 5)
KEL_MODBUS_TCP_CLASS(TModbus_WriteSingleReg, 6)
KEL_MODBUS_TCP_CLASS(TModbus_WriteCoils, 15)
KEL_MODBUS_TCP_CLASS(TModbus_WriteRegs, 16)
#undef KEL_MODBUS_TCP_CLASS
