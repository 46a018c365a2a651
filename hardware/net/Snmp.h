#pragma once
// SNMP version 1 client interfaces over UDP: one request at a time, periodically or at once
// when the class asks; the reply is polled, never waited for, and must come from the host and
// port asked and carry the request's id. The Teracom modules read their relays, inputs and
// temperature with Get requests and switch or pulse their relays with Set requests.
//
// No community is built in: both start empty; no Set goes out while the write community is
// empty (the info line says so). The write community is masked in the dialog and never
// logged or shown; the record keeps both. No host is set at first.
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/Io_ports.h"
#include "hardware/net/SnmpBer.h"
#include "platform/devices/NetSocket.h"

class TSNMPC : public TIOInterface {
  KEL_IO_CLASS(TSNMPC, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Way(TDeviceWay::Network); }
  static constexpr std::uint32_t kReplyTimeoutMs = 10000;
  TSNMPC();
  void MachEsJetzt() override;
  void getKonfigData() override;
  void setKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  void SimStop() override;
  void UpdateInfo() override;
  std::string Praefix() const override { return "SNMPC"; }
  std::string BiboName() const override { return "SNMP Client"; }
  std::string Beschriftung() const override { return "SNMP"; }

  virtual void BuildRequest(snmp::TMessage& request);
  virtual void ReplyReceived(const snmp::TMessage& reply) {}
  virtual void NoReply() {}
  virtual bool RequestNow() { return false; }

  std::string Host;
  std::int32_t SnmpPort = 161;
  std::int32_t RequestDelay = 10;  // x 100 ms
  std::string ReadCommunity, WriteCommunity;
  bool AwaitingReply = false;
  std::uint32_t Timer = 0;
  std::vector<std::string> ReadOids, WriteOids;
  net::TUdpSocket Socket;
  // The request in flight: where it went and its id.
  std::uint32_t PeerAddress = 0;
  std::int32_t PendingId = 0;
  std::int32_t SentRequests = 0;  // for the info of tests

 protected:
  // Dialog values.
  std::string dialogHost_;
  std::int32_t dialogPort_ = 161;
};

// A Teracom module: the write port ("Status (Write)"), read port ("Status (Read)"), control
// port ("Control": clocks, then "BSY").
struct TTeracomModel {
  const char* Name;
  const char* Label;
  const char* Prefix;
  const char* Library;
  std::vector<std::pair<const char*, const char*>> WritePins;  // name, description
  std::vector<const char*> WriteOids;
  std::vector<std::pair<const char*, const char*>> ReadPins;
  std::vector<const char*> ReadOids;
  int DigitalReads;
  std::vector<const char*> PulseOids;
  std::vector<std::pair<const char*, const char*>> Clocks;
};

class TTeracom : public TSNMPC {
  KEL_IO_CLASS(TTeracom, TSNMPC)
 public:
  // The modules' address as they leave the factory: a hint only.
  static constexpr const char* kFactoryHost = "192.168.1.2";
  explicit TTeracom(const TTeracomModel& model);
  void getKonfigData() override;
  void readFromStream(TReader& r) override;
  void BuildRequest(snmp::TMessage& request) override;
  void ReplyReceived(const snmp::TMessage& reply) override;
  void NoReply() override;
  bool RequestNow() override;
  std::string Praefix() const override { return model_.Prefix; }
  std::string BiboName() const override { return model_.Library; }
  std::string Beschriftung() const override { return model_.Label; }
  TIOPort& WritePort() { return Port(0); }
  TIOPort& ReadPort() { return Port(1); }
  TIOPort& ControlPort() { return Port(2); }

  std::uint8_t PendingSetMask = 0;
  std::vector<bool> ClockLevels;

 private:
  const TTeracomModel& model_;
};

class TCW100 : public TTeracom {
  KEL_IO_CLASS(TCW100, TTeracom)
 public:
  TCW100();
};
class TCW110 : public TTeracom {
  KEL_IO_CLASS(TCW110, TTeracom)
 public:
  TCW110();
};
