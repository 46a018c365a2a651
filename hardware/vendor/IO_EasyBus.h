#pragma once
// The EasyBus sensor bus through the maker's driver (DLL_EasyBus.h). A falling edge on TRG asks
// for one bus command; the command runs on a worker thread (EBTransmit blocks) and its three
// values reach the outputs once it has finished. All running TEasyBus take turns, so only one
// talks to the bus at a time; each reopens the bus on its own COM and converter when the last
// EBOpenCom was for another. A stop waits (bounded) for a transfer still running before the bus
// is closed, so the driver is never closed under a running EBTransmit.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "hardware/Io_ports.h"

class TEasyBusOutPort : public TIOPort {
  KEL_IO_CLASS(TEasyBusOutPort, TIOPort)
 public:
  TEasyBusOutPort();
};

class TEasyBusInPort : public TIOPort {
  KEL_IO_CLASS(TEasyBusInPort, TIOPort)
 public:
  TEasyBusInPort();
};

// One bus command on its own thread. The GUI thread fills the request before Start and reads
// the three values only after Finished() was seen (the flag is published after them).
class TTransmitThread {
 public:
  TTransmitThread() = default;
  ~TTransmitThread();
  TTransmitThread(const TTransmitThread&) = delete;
  TTransmitThread& operator=(const TTransmitThread&) = delete;
  void Start();
  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  // Waits at most ms (real time) for the end; true when the thread has ended and was joined.
  bool Join(int ms);
  // Lets a thread stuck inside the driver run on by itself: it is never joined, and its object
  // is kept for as long as the process lives.
  void Detach() {
    if (thread_.joinable()) thread_.detach();
  }

  std::int32_t Address = 0, Function = 0, Priority = 0, Integer = 0;
  double Value = 0;

 private:
  std::thread thread_;
  std::atomic<bool> finished_{false};
  std::mutex m_;
  std::condition_variable cv_;
};

class TEasyBus : public TIOInterface {
  KEL_IO_CLASS(TEasyBus, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({"B32E.drv"}); }
  static constexpr int kBaud = 4800;
  TEasyBus();
  ~TEasyBus() override;
  void SimPrepare() override;
  void SimStart() override;
  void SimStop() override;
  void MachEsJetzt() override;
  void getKonfigData() override;
  void setKonfigData() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  std::string Praefix() const override { return "EsyB-"; }
  std::string BiboName() const override { return "EasyBus"; }
  std::string Beschriftung() const override { return "EasyBus"; }

  static const std::vector<std::string>& ConverterList();
  static const std::vector<std::string>& FunctionList();
  static const std::vector<std::string>& ComList();
  // The running instances in start order and the position of the one whose turn it is.
  static const std::vector<TEasyBus*>& Running();
  static std::size_t Turn();
  // How long a stop or the destructor waits for a running transfer (real time).
  static inline int JoinBoundMs = 5000;

  std::unique_ptr<TTransmitThread> Transfer;
  TIOPort* Send = nullptr;
  TIOPort* Receive = nullptr;
  std::int32_t Converter = 8;
  std::int32_t Com = 0;
  std::int32_t Function = 0;
  bool Requested = false;

 private:
  void PassTurn();
  bool EnsureBusOpen();
  bool started_ = false;
};
