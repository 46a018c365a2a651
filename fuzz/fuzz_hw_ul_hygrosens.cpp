// The readers of outside values of the Measurement Computing modules (Universal Library) and
// the HYGROSENS USB cards, chosen by the first byte:
//   0  a device record (the second byte picks the class of the fourteen)
//   1  what the Universal Library answers through a run (the second byte picks the module):
//      result codes, raw counts, volts, temperatures, port and line values, counts
//   2  the HYGROSENS card search: each index's card id and error, then a relay card's run
//   3  the OUT8-IN8-AD4-DA card's run: the mode, then the analog blocks and input bytes
//   4  the IN32-OUT32 card's run: the input blocks
// Nothing may crash, hang or reach past a buffer; blocks stay within what a card has.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "common/Answers.h"
#include "core/Stream.h"
#include "fuzz/common/FuzzCommon.h"
#include "fuzz/common/RecordFuzz.h"
#include "hardware/hygrosens/io_HygroSensUSB.h"
#include "hardware/unilab/io_PMD.h"
#include "hardware/unilab/io_RedLab.h"
#include "platform/Clock.h"

namespace {

// Every wait of a step ends at once and every interval is over: each read is a second later.
struct LeapingClock : ClockSource {
  std::int64_t now = 0;
  std::int64_t Counter() override { return now += 1000000; }
  std::int64_t Frequency() override { return 1000000; }
};

using fuzz::ReadRecord;

struct Answers : fuzz::Answers {
  int Result() { return Byte() & 1; }
};
Answers gA;

using U16 = std::uint16_t;
using U8 = std::uint8_t;
extern "C" {
int SetConfig(int, int, int, int, int) { return 0; }
int AIn(int, int, int, U16* raw) {
  *raw = gA.U16();
  return gA.Result();
}
int VIn(int, int, int, float* v, int) {
  *v = gA.F32();
  return gA.Result();
}
int AOut(int, int, int, U16) { return 0; }
int DBitIn(int, int, int, U16* v) {
  *v = gA.U16();
  return gA.Result();
}
int Bit(int, int, int, U16) { return 0; }
int ConfigBit(int, int, int, int) { return 0; }
int ConfigPort(int, int, int) { return 0; }
int DIn(int, int, U16* v) {
  *v = gA.U16();
  return gA.Result();
}
int DOut(int, int, U16) { return 0; }
int CLoad(int, int, std::uint32_t) { return 0; }
int CIn(int, int, std::uint32_t* v) {
  *v = gA.U32();
  return gA.Result();
}
int TIn(int, int, int, float* v, int) {
  *v = gA.F32();
  return gA.Result();
}
int ToEng(int, int, U16, float* v) {
  *v = gA.F32();
  return gA.Result();
}
int FromEng(int, int, float, U16* raw) {
  *raw = gA.U16();
  return gA.Result();
}

std::uint16_t Open(int, const char* device, int, int) {
  if (std::strcmp(device, "EZUSB") != 0) __builtin_trap();
  return gA.U16();
}
int Error(int) { return gA.Byte() & 1; }
int Index(int index) {
  if (index < 0 || index > 31) __builtin_trap();
  return 0;
}
int Enable(int index, int) { return Index(index); }
U8 ReadByte(int index, U8) {
  Index(index);
  return gA.Byte();
}
// The cards read at most 5 (analog) or 4 (inputs) bytes and write 2 or 6.
int I2CRead(int index, int, U8* buffer, int count) {
  Index(index);
  if (count < 1 || count > 5) __builtin_trap();
  for (int i = 0; i < count; ++i) buffer[i] = gA.Byte();
  return 0;
}
int I2CWrite(int, int, U8* buffer, int count) {
  if (count != 2) __builtin_trap();
  volatile unsigned sum = buffer[0] + buffer[1];
  (void)sum;
  return 0;
}
int PBWrite(int, int, U8* buffer, int count) {
  if (count != 6) __builtin_trap();
  volatile unsigned sum = 0;
  for (int i = 0; i < count; ++i) sum = sum + buffer[i];
  return 0;
}
int PBRead(int, int, U8* buffer, int count) {
  if (count != 4) __builtin_trap();
  for (int i = 0; i < count; ++i) buffer[i] = gA.Byte();
  return 0;
}
}

void InstallTables() {
  TUniLabApi ul;
  ul.SetConfig = SetConfig;
  ul.AIn = AIn;
  ul.VIn = VIn;
  ul.AOut = AOut;
  ul.DBitIn = DBitIn;
  ul.DBitOut = Bit;
  ul.DConfigBit = ConfigBit;
  ul.DConfigPort = ConfigPort;
  ul.DIn = DIn;
  ul.DOut = DOut;
  ul.CLoad32 = CLoad;
  ul.CIn32 = CIn;
  ul.TIn = TIn;
  ul.ToEngUnits = ToEng;
  ul.FromEngUnits = FromEng;
  UniLabBinding().SetTableForTests(ul);
  THygroApi h;
  h.OpenDevice = Open;
  h.GetDeviceError = Error;
  h.CloseDevice = Index;
  h.SetDeviceEnabled = Enable;
  h.PB_ReadByte = ReadByte;
  h.I2C_ReadBlock = I2CRead;
  h.I2C_WriteBlock = I2CWrite;
  h.PB_WriteBlockInc = PBWrite;
  h.PB_ReadBlockInc = PBRead;
  USB8IOADDBinding().SetTableForTests(h);
  USB32IOBinding().SetTableForTests(h);
  USB8IOBinding().SetTableForTests(h);
}

// Steps while answers last (each step takes some), at most a bounded number of times.
void Run(TIOInterface& itf) {
  itf.SimPrepare();
  itf.SimStart();
  for (int i = 0; i < 64 && gA.More(); ++i) {
    for (int o = 0; o < itf.OutputCount; ++o) itf.SetOutputValue(o, static_cast<Value>(gA.Byte()) / 25);
    itf.MachEsJetzt();
  }
  itf.SimStop();
}

std::unique_ptr<TIOInterface> UniLabModule(int k) {
  switch (k % 11) {
    case 0: return std::make_unique<TPMD1208LS>();
    case 1: return std::make_unique<TPMD1208FS>();
    case 2: return std::make_unique<TPMD1408FS>();
    case 3: return std::make_unique<TPMD1008>();
    case 4: return std::make_unique<TPMD1608>();
    case 5: return std::make_unique<TPMD1024>();
    case 6: return std::make_unique<TPMD_Temp>();
    case 7: return std::make_unique<TPMD_RL5201>();
    case 8: return std::make_unique<TPMD_RL5203>();
    case 9: return std::make_unique<TPMD_RLTempAI>();
    default: return std::make_unique<TPMD_31xx>();
  }
}

void Record(int k, const std::uint8_t* d, std::size_t n) {
  switch (k % 14) {
    case 0: ReadRecord<TPMD1208LS>(d, n); break;
    case 1: ReadRecord<TPMD1208FS>(d, n); break;
    case 2: ReadRecord<TPMD1408FS>(d, n); break;
    case 3: ReadRecord<TPMD1008>(d, n); break;
    case 4: ReadRecord<TPMD1608>(d, n); break;
    case 5: ReadRecord<TPMD1024>(d, n); break;
    case 6: ReadRecord<TPMD_Temp>(d, n); break;
    case 7: ReadRecord<TPMD_RL5201>(d, n); break;
    case 8: ReadRecord<TPMD_RL5203>(d, n); break;
    case 9: ReadRecord<TPMD_RLTempAI>(d, n); break;
    case 10: ReadRecord<TPMD_31xx>(d, n); break;
    case 11: ReadRecord<THT_USB_8841>(d, n); break;
    case 12: ReadRecord<THT_USB_32In32Out>(d, n); break;
    default: ReadRecord<THT_USB_REL>(d, n); break;
  }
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
  gA = {data, 0, 0};
  switch (which % 5) {
    case 0:
      if (size >= 1) Record(data[0], data + 1, size - 1);
      break;
    case 1: {
      gA = {data, size, 0};
      std::unique_ptr<TIOInterface> m = UniLabModule(gA.Byte());
      Run(*m);
      break;
    }
    case 2: {
      gA = {data, size, 0};
      THT_USB_REL r;
      r.BaseAddress = gA.Byte();
      Run(r);
      break;
    }
    case 3: {
      gA = {data, size, 0};
      THT_USB_8841 c;
      c.AIn().SetMode(gA.Byte());
      c.BuildPinList();
      Run(c);
      break;
    }
    default: {
      gA = {data, size, 0};
      THT_USB_32In32Out c;
      Run(c);
      break;
    }
  }
  SetClockSource(nullptr);
  return 0;
}
