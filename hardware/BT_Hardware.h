#pragma once
// TBTHardware: the one circuit component behind every device of the library. It owns one
// device interface, takes its pin counts, names, prefix, symbol text and help context from it,
// and in every step copies its inputs to the device's hardware outputs, lets the device make
// one transfer and copies the device's hardware inputs to its outputs (output 0 carries the
// last hardware input). Its record stores the interface's class name and record; older files
// name one of 75 former component classes instead, which the legacy table maps to the
// interface class (a row whose interface is not built reads like an unknown class).
//
// A device that throws (in its preparation, start, step, stop or settings) is put into an
// error state and reported once per run; the run goes on without its transfers.
#include <deque>
#include <memory>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/GrundBT.h"
#include "core/RunSeams.h"
#include "hardware/Io_ports.h"
#include "platform/LoopbackPeer.h"

class TBTHardware : public TGrundBT, public THardwareComponent {
  KEL_CLASS(TBTHardware)

 public:
  // Without an interface: a current-format record brings it.
  TBTHardware();
  ~TBTHardware() override;

  // The component for a stored component class name the legacy table knows and whose
  // interface class is registered; nullptr otherwise.
  static std::unique_ptr<TBTHardware> CreateFor(const std::string& componentClass);
  // The component around a new interface of a registered interface class; nullptr when unknown.
  static std::unique_ptr<TBTHardware> CreateForInterface(const std::string& interfaceClass);

  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  std::string GetHinweistext() const override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void NameOutputs() override;
  void SimStop() override;
  std::string BiboName() const override;
  std::string GetLabel() const override;
  void SetLabel(const std::string& s) override;
  void DrawPinLevel(Canvas& c, const TBauteilPin& pin, bool isInput, bool high) override;
  void PrepareRecordCopy() override { SetInterface(nullptr); }
  void TimerTick() override;
  std::vector<std::string> CompileFiles() const override;
  void OutsideActions(std::vector<TOutsideAction>& out) override;

  // THardwareComponent
  TWaitInterface* HardwareInterface() override { return itf_ ? &run_ : nullptr; }
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  std::vector<std::string> InterfaceClasses() const override;

  TIOInterface* Interface() const { return itf_.get(); }
  // Takes the interface: prefix, symbol text, pin counts, names and help context follow it.
  void SetInterface(std::unique_ptr<TIOInterface> itf);

  std::string SymbolText;  // at most 40 characters
  // The device failed in this run (or in its settings); the text of the last failure.
  bool DeviceFailed() const { return failed_; }
  const std::string& LastDeviceError() const { return lastError_; }

 private:
  // What the run knows of the interface: its ports (and itself) get the wait callback, and its
  // preparation runs guarded.
  class RunAdapter : public TWaitInterface {
   public:
    explicit RunAdapter(TBTHardware& owner) : owner_(owner) {}
    std::vector<TWaitPort*> WaitPorts() override;
    void SimPrepare() override;

   private:
    TBTHardware& owner_;
  };

  template <class F>
  bool Guarded(F&& f);
  void Fail(const std::string& what);
  void TakeCounts();
  // The interface's stop, once nothing of it runs on the stack any more.
  void StopInterface();
  // Each machine the device talks to as its settings name it (datagram: UDP).
  void ForEachPeer(const std::function<void(const std::string& host, int port, bool datagram)>& each) const;

  std::unique_ptr<TIOInterface> itf_;
  RunAdapter run_{*this};
  int calcDepth_ = 0;
  bool stopPending_ = false;
  // The device's stop has run: a step the stop came in the middle of (Esc within another
  // device's wait) goes on, and reaches this one no more.
  bool stopped_ = false;
  bool failed_ = false;
  bool reported_ = false;
  std::string lastError_;
  // The ports of other accounts on this machine the user allowed the device for the run.
  net::TGrants grants_;
  // The pins' values as the project holds them, taken at the run's start and put back at its
  // stop: what the device read or was sent while it ran is no change of the project.
  struct KeptValue {
    Value val;
    std::deque<Value> history;
  };
  std::vector<KeptValue> kept_;
  void KeepPinValues();
  void PutBackPinValues();
};

// The interface class a stored component class name stands for (any case; the last matching
// row of the legacy table); nullopt for every other name. "TBTHardware" gives "TIOInterface".
std::optional<std::string> HardwareClassByName(const std::string& componentClass);
// The 75 rows of the legacy table in order: (component class, interface class).
const std::vector<std::pair<const char*, const char*>>& LegacyHardwareTable();
