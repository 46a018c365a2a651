#pragma once
// H-TRONIC modules on a (virtual) COM port: a Bluetooth module with eight analog inputs and
// eight digital outputs, its variants HB628 (with a watchdog switch) and HB627 (analog inputs
// only), and a USB module with eight analog inputs. Each polls its inputs with a short request
// and reads a 17-byte answer; the Bluetooth family writes its outputs with a 5-byte command.
// An exchange whose answer is missing for five seconds is given up: the Bluetooth family
// reconnects (after a pause that is a state of its step, not a sleep), the USB module asks again.
#include <cstdint>
#include <string>

#include "hardware/IO_srial.h"

// What a port waiting for its answer keeps.
struct THTronicExchange {
  std::string Reply;
  bool Awaiting = false;
  bool TimedOut = false;
  std::uint32_t RequestTime = 0;
  static constexpr std::uint32_t kTimeoutMs = 5000;
  // Reads what waits, up to a complete answer of `size` bytes; true when it is complete.
  bool Collect(serial::TCate& c, std::size_t size);
};

class THTronic_BT_ModulAInPort : public TSerialPort {
  KEL_IO_CLASS(THTronic_BT_ModulAInPort, TSerialPort)
 public:
  THTronic_BT_ModulAInPort();
  void MachEsJetzt() override;
  void SimStart() override;
  // The request that went into the loss is not waited for: the module is asked anew.
  void OwedAgain() override;
  THTronicExchange X;
};

class THTronic_BT_ModulDOutPort : public TSerialPort {
  KEL_IO_CLASS(THTronic_BT_ModulDOutPort, TSerialPort)
 public:
  THTronic_BT_ModulDOutPort();
  void MachEsJetzt() override;
  void SimStart() override;
  // The module plugged in anew gets its outputs at the next step.
  void OwedAgain() override;
  THTronicExchange X;
  std::uint8_t LastByte = 0;
};

class THTronic_BT_Modul : public TSerialInterface {
  KEL_IO_CLASS(THTronic_BT_Modul, TSerialInterface)
 public:
  THTronic_BT_Modul();
  std::string Praefix() const override { return "HTBT"; }
  std::string BiboName() const override { return "H-TRONIC Bluetooth"; }
  std::string Beschriftung() const override { return "H-TRONIC Bluetooth"; }
  void SetDeviceDefaults(serial::TCate& c) override;
  void MachEsJetzt() override;
  void SimStart() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;

  THTronic_BT_ModulAInPort* AnalogPort();
  THTronic_BT_ModulDOutPort* OutputPort();
  // Set between the stop and the start of a reconnect.
  bool Reconnecting() const { return reconnecting_; }
  static constexpr std::uint32_t kReconnectPauseMs = 100;

 protected:
  void Reconnect();

 private:
  bool reconnecting_ = false;
  std::uint32_t reconnectSince_ = 0;
};

class THTronic_HB628 : public THTronic_BT_Modul {
  KEL_IO_CLASS(THTronic_HB628, THTronic_BT_Modul)
 public:
  THTronic_HB628();
  std::string Praefix() const override { return "HB628"; }
  std::string BiboName() const override { return "H-TRONIC HB628"; }
  std::string Beschriftung() const override { return "H-TRONIC HB628"; }
  void SimStart() override;
  void getKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  // Sends the watchdog's setting: "c101" on, "c100" off; the output port awaits its answer.
  void SendWatchdog();
  bool Watchdog = false;
};

class THTronic_HB627 : public THTronic_BT_Modul {
  KEL_IO_CLASS(THTronic_HB627, THTronic_BT_Modul)
 public:
  THTronic_HB627();
  std::string Praefix() const override { return "HB627"; }
  std::string BiboName() const override { return "H-TRONIC HB627"; }
  std::string Beschriftung() const override { return "H-TRONIC HB627"; }
};

class THTronic_USB_ModulAInPort : public TSerialPort {
  KEL_IO_CLASS(THTronic_USB_ModulAInPort, TSerialPort)
 public:
  THTronic_USB_ModulAInPort();
  void MachEsJetzt() override;
  void SimStart() override;
  THTronicExchange X;
};

class THTronic_USB_Modul : public TSerialInterface {
  KEL_IO_CLASS(THTronic_USB_Modul, TSerialInterface)
 public:
  THTronic_USB_Modul();
  std::string Praefix() const override { return "HTR"; }
  std::string BiboName() const override { return "H-TRONIC USB"; }
  std::string Beschriftung() const override { return "H-TRONIC USB"; }
  void SetDeviceDefaults(serial::TCate& c) override;
  void MachEsJetzt() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
};
