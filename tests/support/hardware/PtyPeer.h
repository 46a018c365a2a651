#pragma once
// The far end of a serial line for tests: a pseudo-terminal pair whose slave side stands in
// for the device node of a COM port. The test speaks through the master side; every wait is
// bounded (a missing byte fails the test, it never hangs it), and what a test waits for is its
// bytes: the bound stops only a hang (platform/HangBound.h).
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/HangBound.h"

// Maps COM n to path in "Devices.ini" of the settings folder as a user of this machine maps it
// anew: the adapter this machine kept for the number goes with the old mapping (another
// machine's entry stays). Written straight into the map, a number would keep the adapter an
// earlier test met, which counts whatever the map names.
void MapComNumber(int n, const std::string& path);
// This machine's kept adapters, every number's: a test starts without what earlier tests met.
// Other machines' entries go too; a test of several machines writes its own.
void ForgetKeptAdapters();

class TPtyPeer {
 public:
  TPtyPeer();
  ~TPtyPeer();
  TPtyPeer(const TPtyPeer&) = delete;
  TPtyPeer& operator=(const TPtyPeer&) = delete;

  int Master() const { return master_; }
  // The test's own descriptor of the slave: line settings and the input queue of the port are
  // read through it.
  int Slave() const { return slave_; }
  const std::string& SlavePath() const { return path_; }
  // Maps COM n to the slave in "Devices.ini" of the settings folder (other keys stay), as
  // MapComNumber does.
  void MapCom(int n) const;

  // Writes bytes to the line and waits until the port's input queue holds them.
  void Send(const std::string& bytes);
  // Up to n bytes the port has sent, waiting at most timeoutMs for them to arrive: the n bytes a
  // test expects, or with a short time what a test means to find nothing of.
  std::string Receive(std::size_t n, int timeoutMs = kHangBoundMs);
  // What the port sends up to and including the first occurrence of end ("" after timeoutMs).
  std::string ReceiveUntil(const std::string& end, int timeoutMs = kHangBoundMs);
  // Bytes that the slave side holds unread (what the port would find in its input queue).
  int SlaveQueued() const;

  // Echoes every byte the port sends back to it, on a thread of its own, until StopEcho or
  // destruction.
  void StartEcho();
  void StopEcho();
  // Writes bytes on a thread of its own, as fast as the line takes them (a flood); the count
  // written so far is Flooded().
  void StartFlood(std::string bytes, std::size_t total);
  void JoinFlood();
  void StopFlood();
  std::size_t Flooded() const { return flooded_.load(); }

 private:
  int master_ = -1, slave_ = -1;
  std::string path_;
  std::atomic<bool> stop_{false};
  std::atomic<std::size_t> flooded_{0};
  std::thread echo_, flood_;
};
