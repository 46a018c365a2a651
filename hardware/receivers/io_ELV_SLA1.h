#pragma once
// The ELV SLA1: it sends frames on its own, each a channel and a signed 32-bit value in
// hundredths, which show on four inputs. Nothing is sent to it.
#include <string>

#include "hardware/IO_srial.h"

class TELV_SLA1DInPort : public TSerialDInPort {
  KEL_IO_CLASS(TELV_SLA1DInPort, TSerialDInPort)
 public:
  TELV_SLA1DInPort();
  void MachEsJetzt() override;
  // Takes bytes as they come off the line; every frame that ends among them is decoded.
  void Feed(const std::uint8_t* data, int n);

  // The frame received so far (its start byte, unescaped data); a frame that never ends keeps
  // only its last kReceiveMax bytes.
  std::string Received;
  bool Escaped = false;  // the byte before was an escaping 0x10
  static constexpr std::size_t kReceiveMax = 4096;
  // Bytes read in one pass, and passes in one step (a line that keeps sending cannot hold it).
  static constexpr int kPassBytes = 4096, kMaxPasses = 64;

 private:
  void EndFrame();
};

class TELV_SLA1 : public TSerialInterface {
  KEL_IO_CLASS(TELV_SLA1, TSerialInterface)
 public:
  TELV_SLA1();
  std::string Praefix() const override { return "SLA1-"; }
  std::string BiboName() const override { return "ELV SLA1"; }
  std::string Beschriftung() const override { return "ELV SLA1"; }
  void SetDeviceDefaults(serial::TCate& c) override;
  void getKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
};
