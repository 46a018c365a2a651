#pragma once
// The raw TCP interface: text messages over a plain TCP connection, as a client of a remote
// server or as a server for remote clients, through the pools of NetPools.h. A falling "|SND"
// sends prefix, "$TX" and suffix, whole; a falling "|REC" raises "BSY" and arms the reception
// of one text, cut by a delimiter or a fixed length; the text then shows on "$RX" and "BSY"
// falls. Client and server receive alike. The AVR-NET-IO board derives from it.
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/Io_ports.h"
#include "hardware/net/NetPools.h"

class TPropRow;

class TPureTCPPort : public TIOPort {
  KEL_IO_CLASS(TPureTCPPort, TIOPort)
 public:
  bool LastSnd = false;
  bool LastRec = false;
};
// "Transmit": "$TX", "|SND", "|REC" (component inputs).
class TPureTCPOutPort : public TPureTCPPort {
  KEL_IO_CLASS(TPureTCPOutPort, TPureTCPPort)
 public:
  TPureTCPOutPort();
};
// "Receive": "$RX", "CN", "BSY".
class TPureTCPInPort : public TPureTCPPort {
  KEL_IO_CLASS(TPureTCPInPort, TPureTCPPort)
 public:
  TPureTCPInPort();
};

class TPureTCP : public TIOInterface {
  KEL_IO_CLASS(TPureTCP, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Way(TDeviceWay::Network); }
  TPureTCP();
  void MachEsJetzt() override;
  void getKonfigData() override;
  void setKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  void SimStop() override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  std::string Praefix() const override { return "$TCP"; }
  std::string BiboName() const override { return Name; }
  std::string Beschriftung() const override { return "$TCP"; }

  // The framing settings as the service takes them.
  net::TFraming Framing() const;
  // Prefix, text and suffix as they go out.
  std::string Framed(const std::string& text) const;
  bool ClientConnected();
  // A record's ports have the pins this class made.
  virtual bool PortsIntact() const;

  std::int32_t Type = 0;  // 0 client, 1 server
  std::string Host{"127.0.0.1"};
  std::uint16_t TcpPort = 31000;
  // 0 delimiter, 1 fixed length, 2 none (a client that cuts its own frames)
  static constexpr std::int32_t kNoReceiveFraming = 2;
  std::int32_t FramingMode = 0;
  std::int32_t FixedLength = 1;
  std::string Delimiter{"13"};
  std::string FramePrefix, FrameSuffix;
  std::int32_t ReadTimeout = 1000;

  // Dialog values.
  std::int32_t TypeIndex = 0, FramingIndex = 0;
  std::string PortText;

  TPureServer* ServerEntry = nullptr;
  TPureClient* ClientEntry = nullptr;

 protected:
  // Looks the client entry up and connects it unless connected; failures stay silent.
  void ConnectClient(int timeoutMs);
  // Every cycle of an unconnected client: a new attempt in the seconds 0 and 30 of a minute.
  void RetryClient(int timeoutMs);
  // The client entry's connection lost during the run: reported once, the entry closed.
  void ClientLost();
  void AddTcpRows(bool withType);
  void UpdateRows();

 protected:
  TPropRow* typeRow_ = nullptr;
  TPropRow* framingRow_ = nullptr;
  TPropRow* hostRow_ = nullptr;
  TPropRow* delimiterRow_ = nullptr;
  TPropRow* fixedRow_ = nullptr;

 private:
  void ClientCycle();
  void ServerCycle();
  TPureTCPOutPort& Out() { return static_cast<TPureTCPOutPort&>(Port(0)); }
  TPureTCPInPort& In() { return static_cast<TPureTCPInPort&>(Port(1)); }
  bool armed_ = false;  // client mode: a reception is armed
  std::string prefixBytes_, suffixBytes_, delimiterBytes_;
  std::vector<std::string> typeItems_, framingItems_;
};

// The bytes of a byte-sequence text (at most 255).
std::string ByteSequenceBytes(const std::string& text);

// A port row's text as a TCP port number; any other text is refused with the conversion error
// the run start gives, and a number beyond 16 bits is refused rather than cut to another port.
std::uint16_t TcpPortNumber(const std::string& text);
