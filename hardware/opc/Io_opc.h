#pragma once
// The OPC DA 2.0 clients: the read client puts its chosen items on its outputs at the update
// rate, the write client writes its inputs into its items while "EN" is high, each item when its
// value changed and every item once when "EN" rises. The server is reached through the OPC back
// end (platform/devices/Opc.h); the settings are made in the OPC client dialog.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hardware/Io_ports.h"
#include "hardware/opc/OpcClientForm.h"

struct TItemData {
  TItemData() = default;
  explicit TItemData(std::string id) : ItemId(std::move(id)) {}
  std::string ItemId;
  std::uint32_t ServerHandle = 0;
  std::uint16_t CanonicalType = 0;
  std::string ValueText;
  std::uint16_t Quality = 0;
  bool Added = false;
};

class TOPC_DA2_Client_Port : public TIOPort {
  KEL_IO_CLASS(TOPC_DA2_Client_Port, TIOPort)
 public:
  TOPC_DA2_Client_Port();
  // n item pins ("$R0".. read, "W0".. and "EN" write).
  void SetItems(int n, bool read);
};

class TOPC_DA2_Client : public TIOInterface {
  KEL_IO_CLASS(TOPC_DA2_Client, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Way(TDeviceWay::Unsupported); }
  explicit TOPC_DA2_Client(bool read = true);
  ~TOPC_DA2_Client() override;

  int ShowKonfigDialog() override;
  void getKonfigData() override;
  void setKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  void SimStop() override;
  void MachEsJetzt() override;
  std::string Praefix() const override { return read_ ? "OPCR-" : "OPCW-"; }
  std::string BiboName() const override { return read_ ? "OPC DA V2 Client\r(READ)" : "OPC DA V2 Client\r(WRITE)"; }
  std::string Beschriftung() const override { return "OPC"; }
  bool IsRead() const { return read_; }

  std::string Host, ProgId;
  std::vector<TItemData> Items;
  std::int32_t UpdateRate = 500;
  std::uint32_t LastUpdate = 0;
  TOpcClientForm& Form() { return form_; }
  bool Connected() const { return server_ != nullptr; }
  opc::TOpcServer* Server() const { return server_.get(); }

 private:
  void Release();
  void ReadCycle();
  void WriteCycle();
  bool read_;
  bool running_ = false;
  bool enLevel_ = false;
  std::unique_ptr<opc::TOpcServer> server_;
  bool hasGroup_ = false;
  std::uint32_t group_ = 0;
  TOPC_DA2_Client_Port* port_ = nullptr;
  TOpcClientForm form_;
};

class TOPC_DA2_ReadClient : public TOPC_DA2_Client {
  KEL_IO_CLASS(TOPC_DA2_ReadClient, TOPC_DA2_Client)
 public:
  TOPC_DA2_ReadClient() : TOPC_DA2_Client(true) {}
};

class TOPC_DA2_WriteClient : public TOPC_DA2_Client {
  KEL_IO_CLASS(TOPC_DA2_WriteClient, TOPC_DA2_Client)
 public:
  TOPC_DA2_WriteClient() : TOPC_DA2_Client(false) {}
};
