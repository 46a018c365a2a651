#pragma once
// The TCP value link interface: one channel (0..255) of a TCP port between program instances,
// as a client or a server (pools of ValueLink.h). It sends its transmit value whenever it
// changes while "EN" is high and shows the value last received on its channel; "CN" is high
// while a connection stands. A channel carries one analog value or one 16-bit word (sent as
// the word plus 0.1).
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/Io_ports.h"
#include "hardware/net/ValueLink.h"

class TPropRow;

// "Tranmit" (so spelled in stored records): "TX", "EN" or TX0..TX15, "EN".
class TTCPOutPort : public TIOPort {
  KEL_IO_CLASS(TTCPOutPort, TIOPort)
 public:
  TTCPOutPort();
  void SetKind(int kind);
  Value LastSent = 0;
};
// "Receive": "RX", "CN" or RX0..RX15, "CN".
class TTCPInPort : public TIOPort {
  KEL_IO_CLASS(TTCPInPort, TIOPort)
 public:
  TTCPInPort();
  void SetKind(int kind);
};

class TTCP : public TIOInterface {
  KEL_IO_CLASS(TTCP, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Way(TDeviceWay::Network); }
  TTCP();
  void MachEsJetzt() override;
  void getKonfigData() override;
  void setKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  void SimStop() override;
  std::string Praefix() const override { return "TCP"; }
  std::string BiboName() const override { return Name; }
  std::string Beschriftung() const override { return "TCP"; }

  // 0 analog, 1 digital: rebuilds both ports' pins when it changes.
  void SetKind(int kind);
  // The value the transmit pins stand for.
  double TransmitValue();
  void ShowReceived(double v);
  bool Connected();

  std::int32_t Kind = 0;
  std::int32_t Type = 0;  // 0 client, 1 server
  std::string Host{"127.0.0.1"};
  std::uint16_t TcpPort = 30000;
  std::int32_t Channel = 0;
  bool RequestPending = false;
  std::int32_t ConnectionMinute = -1;

  // Dialog values.
  std::int32_t TypeIndex = 0, SignalIndex = 0, ChannelValue = 0;
  std::string PortText;

  TKVServer* ServerEntry = nullptr;
  TKVClient* ClientEntry = nullptr;

 private:
  void ClientCycle();
  void ServerCycle();
  void ConnectClient();
  void UpdateRows();
  TTCPOutPort& Out() { return static_cast<TTCPOutPort&>(Port(0)); }
  TTCPInPort& In() { return static_cast<TTCPInPort&>(Port(1)); }
  TPropRow* typeRow_ = nullptr;
  TPropRow* signalRow_ = nullptr;
  TPropRow* hostRow_ = nullptr;
  std::vector<std::string> typeItems_, signalItems_;
};

// True while a value link interface sends; every value link cycle returns at once meanwhile.
extern bool KVLinkSending;
