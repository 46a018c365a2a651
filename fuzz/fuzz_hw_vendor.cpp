// The vendor-library boards' readers of outside values, chosen by the first byte:
//   0  a device record (the second byte picks the class of the twelve)
//   1  what the K8055 library answers through a run: analogue words, digital bits, counts
//   2  what the K8061 library answers: eight analogue words a read, the digital bits
//   3  what the K8000 card's library answers: A/D channels and I/O chips
//   4  what the Phidgets library answers: counts of a probe (the second byte picks the kind),
//      then states, raw values, readings
//   5  what the IO-Warrior library answers: the product id, the immediate value, the reports
//      of the non-blocking read and their lengths
// Nothing may crash, hang or reach past a buffer; counts stay within what a device has.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "common/Answers.h"
#include "core/Stream.h"
#include "fuzz/common/FuzzCommon.h"
#include "fuzz/common/RecordFuzz.h"
#include "hardware/vendor/DLL_IOWarrior.h"
#include "hardware/vendor/DLL_Phidgets.h"
#include "hardware/vendor/DLL_Velleman.h"
#include "hardware/vendor/io_IOWarrior.h"
#include "hardware/vendor/io_Phidgets.h"
#include "hardware/vendor/io_Velleman.h"
#include "platform/Clock.h"

namespace {

using fuzz::ReadRecord;

using fuzz::Answers;
Answers gA;

using I = std::int32_t;
extern "C" {
I NoArg() { return gA.I32(); }
I One(I) { return gA.I32(); }
I Two(I, I) { return gA.I32(); }
I TwoPtr(I* a, I* b) {
  *a = gA.I32();
  *b = gA.I32();
  return 0;
}
I Eight(I, I* buffer) {
  for (int i = 0; i < 8; ++i) buffer[i] = gA.I32();
  return 0;
}
I PhOpen(PhidgetHandle* h, I, I) {
  *h = gA.I32();
  return 0;
}
I PhHandle(PhidgetHandle) { return 0; }
I PhCount(PhidgetHandle, I* n) {
  *n = gA.I32();
  return gA.Byte() & 1;
}
I PhIntOut(PhidgetHandle, I, I* v) {
  *v = gA.I32();
  return 0;
}
I PhIntIn(PhidgetHandle, I, I) { return 0; }
I PhRealOut(PhidgetHandle, I, double* v) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(gA.Byte()) << (8 * i);
  std::memcpy(v, &bits, sizeof bits);
  return 0;
}
I PhRealIn(PhidgetHandle, I, double) { return 0; }
IowHandle IowOpen() { return nullptr; }
void IowClose(IowHandle) {}
std::uint32_t IowWrite(IowHandle, std::uint32_t, char* buffer, std::uint32_t length) {
  if (length > 8) __builtin_trap();  // the report the caller holds
  volatile unsigned sum = 0;
  for (std::uint32_t i = 0; i < length; ++i) sum = sum + static_cast<unsigned char>(buffer[i]);
  return length;
}
std::uint32_t IowRead(IowHandle, std::uint32_t, char* buffer, std::uint32_t length) {
  const std::uint32_t n = static_cast<std::uint32_t>(gA.I32());
  for (std::uint32_t i = 0; i < length && i < (n & 0xFF); ++i) buffer[i] = static_cast<char>(gA.Byte());
  return n;
}
I IowImmediate(IowHandle, std::uint32_t* v) {
  *v = static_cast<std::uint32_t>(gA.I32());
  return gA.Byte() & 1;
}
std::uint32_t IowNum() { return static_cast<std::uint32_t>(gA.I32()); }
IowHandle IowDevice(std::uint32_t) { return nullptr; }
std::uint32_t IowProduct(IowHandle) { return static_cast<std::uint32_t>(gA.I32()); }
I IowTimeout(IowHandle, std::uint32_t) { return 1; }
}

void InstallTables() {
  TK8055Api k55;
  k55.OpenDevice = One;
  k55.CloseDevice = NoArg;
  k55.ReadAllAnalog = TwoPtr;
  k55.ReadAllDigital = NoArg;
  k55.OutputAllAnalog = Two;
  k55.WriteAllDigital = One;
  k55.ReadCounter = One;
  k55.ResetCounter = One;
  K8055Binding().SetTableForTests(k55);
  TK8061Api k61;
  k61.OpenDevice = k61.CloseDevices = NoArg;
  k61.ReadAllAnalog = k61.OutputAllAnalog = Eight;
  k61.ReadAllDigital = One;
  k61.OutputAllDigital = k61.OutputPWM = Two;
  K8061Binding().SetTableForTests(k61);
  TK8DApi k8d;
  k8d.ReadADchannel = k8d.ReadIOchip = One;
  k8d.OutputDACchannel = k8d.OutputDAchannel = k8d.IOoutput = Two;
  k8d.ConfigAllIOasOutput = k8d.Start_K8000 = k8d.Stop_K8000 = NoArg;
  k8d.SelectI2CprinterPort = k8d.SetI2CprinterPortAddress = One;
  K8DBinding().SetTableForTests(k8d);
  TPhidgetsApi ph;
  for (auto& o : ph.Open) o = PhOpen;
  for (auto& r : ph.Read) r = PhHandle;
  ph.Close = PhHandle;
  ph.GetNumOutputs = ph.GetNumInputs = ph.GetNumSensors = PhCount;
  ph.GetInputState = ph.GetSensorRawValue = ph.GetEncoderPosition = PhIntOut;
  ph.SetOutputState = PhIntIn;
  ph.GetAcceleration = ph.GetTemperature = ph.GetMotorPosition = PhRealOut;
  ph.SetMotorPosition = PhRealIn;
  PhidgetsBinding().SetTableForTests(ph);
  TIOWarriorApi iow;
  iow.OpenDevice = IowOpen;
  iow.CloseDevice = IowClose;
  iow.Write = IowWrite;
  iow.ReadNonBlocking = IowRead;
  iow.ReadImmediate = IowImmediate;
  iow.GetNumDevs = IowNum;
  iow.GetDeviceHandle = IowDevice;
  iow.GetProductId = IowProduct;
  iow.SetTimeout = IowTimeout;
  IOWarriorBinding().SetTableForTests(iow);
}

// Steps while answers last (each step takes some), at most a bounded number of times.
template <class T>
void Run(T& itf) {
  itf.SimStart();
  for (int i = 0; i < 64 && gA.More(); ++i) {
    for (int o = 0; o < itf.OutputCount; ++o) itf.SetOutputValue(o, static_cast<Value>(gA.Byte()) / 25);
    itf.MachEsJetzt();
  }
  itf.SimStop();
}

void K8000Card(const std::uint8_t* data, std::size_t size) {
  gA = {data, size, 0};
  TK8000 k;
  k.BaseAddress = gA.Byte();
  k.UpdatePorts();
  // The card's ports, as a granted run serves them.
  for (int i = 0; i < 32 && gA.More(); ++i)
    for (auto& p : k.Ports) p->MachEsJetzt();
}

void PhidgetsDevice(const std::uint8_t* data, std::size_t size) {
  gA = {data, size, 0};
  const int kind = gA.Byte() % 6;
  std::unique_ptr<TPhidgets> p;
  switch (kind) {
    case 0: p = std::make_unique<TPhidgets_IFK>(); break;
    case 1: p = std::make_unique<TPhidgets_ACCEL>(); break;
    case 2: p = std::make_unique<TPhidgets_TEMP>(); break;
    case 3: p = std::make_unique<TPhidgets_RFID>(); break;
    case 4: p = std::make_unique<TPhidgets_Servo>(); break;
    default: p = std::make_unique<TPhidgets_Encoder>(); break;
  }
  p->ProbeDevice();
  for (auto& port : p->Ports)
    if (port->PinCount() > TPhidgets::kMaxPins) __builtin_trap();
  Run(*p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  if (size < 1) return 0;
  static fuzz::LeapingClock clock;
  SetClockSource(&clock);
  static const bool once = (InstallTables(), true);
  (void)once;
  const std::uint8_t which = data[0];
  ++data;
  --size;
  // A record read probes a Phidgets device: the library answers nothing unless this input says.
  gA = {data, 0, 0};
  switch (which % 6) {
    case 0: {
      if (size < 1) break;
      const std::uint8_t* d = data + 1;
      const std::size_t n = size - 1;
      switch (data[0] % 12) {
        case 0: ReadRecord<TK8055>(d, n); break;
        case 1: ReadRecord<TK8061>(d, n); break;
        case 2: ReadRecord<TK8000>(d, n); break;
        case 3: ReadRecord<TK8000N>(d, n); break;
        case 4: ReadRecord<TPhidgets_IFK>(d, n); break;
        case 5: ReadRecord<TPhidgets_ACCEL>(d, n); break;
        case 6: ReadRecord<TPhidgets_TEMP>(d, n); break;
        case 7: ReadRecord<TPhidgets_RFID>(d, n); break;
        case 8: ReadRecord<TPhidgets_Servo>(d, n); break;
        case 9: ReadRecord<TPhidgets_Encoder>(d, n); break;
        case 10: ReadRecord<TWarrior>(d, n); break;
        default: ReadRecord<TWarrior56>(d, n); break;
      }
      break;
    }
    case 1: {
      gA = {data, size, 0};
      TK8055 k;
      Run(k);
      break;
    }
    case 2: {
      gA = {data, size, 0};
      TK8061 k;
      Run(k);
      break;
    }
    case 3: K8000Card(data, size); break;
    case 4: PhidgetsDevice(data, size); break;
    default: {
      gA = {data, size, 0};
      if (gA.Byte() & 1) {
        TWarrior56 w;
        Run(w);
      } else {
        TWarrior w;
        Run(w);
      }
      break;
    }
  }
  SetClockSource(nullptr);
  return 0;
}
