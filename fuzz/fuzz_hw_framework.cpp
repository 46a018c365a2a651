// The readers of the device model: the first byte picks one, the rest is its input.
//   0  a port record            1  an interface record        2  a hardware component record
//   3  the permitted-ports file 4  texts: record versions, hexadecimal addresses, range entries
// A damaged record must end in StreamError (or the class registry's error for a device class
// nobody registered), never in a read past the bytes, a huge allocation, or a device whose pin
// lists and counts disagree.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Registry.h"
#include "core/Stream.h"
#include "fuzz/common/FuzzCommon.h"
#include "hardware/BT_Hardware.h"
#include "hardware/DRV_NT40.h"
#include "hardware/Io_helpers.h"
#include "hardware/Io_ports.h"
#include "hardware/Pin_edit.h"

namespace {

// Stands in for the tests' device (two ports), whose records seed this target.
class TTestInterface : public TIOInterface {
  KEL_IO_CLASS(TTestInterface, TIOInterface)
 public:
  TTestInterface() {
    AddPort(std::make_unique<TDOutPort>());
    AddPort(std::make_unique<TAInPort>()).AddPin("x", "AI0", -10, 10, true);
    BuildPinList();
  }
};

void Exercise(TIOInterface& d) {
  // The counts and the aggregated list must agree with the ports whatever the record said.
  const int outputs = d.OutputCount;
  const int inputs = d.InputPinCount();
  if (outputs < 0 || inputs < 0 || outputs + inputs != d.PinCount()) __builtin_trap();
  for (int i = 0; i < outputs; ++i) {
    d.SetOutputValue(i, 5);
    (void)d.GetOutputName(i);
  }
  for (int i = -1; i <= inputs; ++i) {
    (void)d.GetInputValue(i);
    (void)d.GetInputName(i);
    (void)d.GetInputDescription(i);
  }
  for (auto& p : d.Ports)
    for (auto& pin : p->Pins) (void)pin->GetRaw();
  d.MachEsJetzt();
  ByteBuffer again;
  TWriter w(again);
  d.writeToStream(w);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  RegisterInterfaceClass("TTestInterface", []() -> std::unique_ptr<TIOInterface> { return std::make_unique<TTestInterface>(); }, "");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const ByteBuffer rest(data + 1, data + size);
  const std::string text(rest.begin(), rest.end());
  try {
    switch (data[0] % 5) {
      case 0: {
        TDOutPort port;
        TReader r(rest, 44);
        port.readFromStream(r);
        for (auto& pin : port.Pins) (void)pin->GetRaw();
        (void)port.PinsToLong();
        ByteBuffer again;
        TWriter w(again);
        port.writeToStream(w);
        break;
      }
      case 1: {
        TTestInterface d;
        TReader r(rest, 44);
        d.readFromStream(r);
        Exercise(d);
        break;
      }
      case 2: {
        std::unique_ptr<TBauteil> obj = CreateBauteil("TBTHardware");
        auto* h = dynamic_cast<TBTHardware*>(obj.get());
        if (!h) __builtin_trap();
        TReader r(rest, 44);
        h->readFromStream(r, 44);
        if (!h->Interface()) __builtin_trap();
        Exercise(*h->Interface());
        if (h->InputCount() != h->Interface()->ComponentInputCount()) __builtin_trap();
        h->Calculate();
        break;
      }
      case 3: {
        const std::string path = fuzz::WriteFile("ports.ini", rest.data(), rest.size());
        ::chmod(path.c_str(), 0644);
        TNT40 nt;
        nt.SetPortsIniPath(path);
        nt.LoadPermittedRanges();
        for (const auto& [first, last] : nt.PermittedRanges())
          if (last < first) __builtin_trap();
        break;
      }
      case 4: {
        (void)HexToWord(text);
        (void)LocaleTextToFloat(text);
        (void)SplitRecordVersion(text);
        break;
      }
    }
  } catch (const StreamError&) {
  } catch (const EClassNotFound&) {
  }
  return 0;
}
