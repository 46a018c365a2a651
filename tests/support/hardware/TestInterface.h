#pragma once
// A device interface for tests: 8 hardware outputs (DO0..DO6 and the string pin "$Out", each
// DO pin's direction selectable in the pin editor) and 4 hardware inputs (AI0..AI2 and the
// string pin "$In"). Its "device" is the test: the inputs hold whatever the test puts into
// Device, each transfer copies the outputs into Sent. It can throw where a test asks, wait in
// its transfer, and frees a transfer buffer at its stop, so a stop during a wait shows whether
// anything is freed under the transfer.
#include <functional>
#include <string>
#include <vector>

#include "hardware/Io_ports.h"

class TTestOutPort : public TIOPort {
  KEL_IO_CLASS(TTestOutPort, TIOPort)
 public:
  TTestOutPort();
  void MachEsJetzt() override;
  void SimStart() override;
  void SimStop() override;
  ~TTestOutPort() override;

  class TTestInterface* Owner = nullptr;
  int* Buffer = nullptr;  // made at start, freed at stop
};

class TTestInPort : public TIOPort {
  KEL_IO_CLASS(TTestInPort, TIOPort)
 public:
  TTestInPort();
  void MachEsJetzt() override;
  class TTestInterface* Owner = nullptr;
};

class TTestInterface : public TIOInterface {
  KEL_IO_CLASS(TTestInterface, TIOInterface)
 public:
  TTestInterface();
  std::string Praefix() const override { return "TST"; }
  std::string BiboName() const override { return "Test\rInterface 8/4"; }
  std::string Beschriftung() const override { return "Test 8/4"; }
  void SimPrepare() override;
  void SimStart() override;
  void SimStop() override;
  void setKonfigData() override;
  void getKonfigData() override;

  enum class Throw { None, Prepare, Start, Step, Stop, Settings };
  Throw ThrowIn = Throw::None;
  // The device's side: values and texts of the 4 inputs, what the last transfer sent.
  Value Device[4] = {0, 0, 0, 0};
  std::string DeviceText;
  std::vector<Value> Sent;
  std::string SentText;
  // Transfers that reached the ports; the transfer waits WaitMs (0: not) and, while waiting,
  // runs DuringTransfer after the wait.
  int Transfers = 0;
  int Reads = 0;  // transfers of the input port
  int Depth = 0, MaxDepth = 0;  // transfers of the output port on the stack
  double WaitMs = 0;
  std::function<void()> DuringTransfer;
  int Prepared = 0, Started = 0, Stopped = 0;
  // A settings row of the device.
  std::string Comment;
};

constexpr int kTestInterfaceHelp = 35501;
