// The readers of the LabJack, DELIB and Open Layers devices, chosen by the first byte:
//   0  a device record (the second byte picks the class of the fourteen)
//   1  what the LabJack UD library answers through a run (the second byte picks U3, U6, UE9
//      or UE9 with timers): every result a double
//   2  what the DELIB library answers: handles, input bits, raw and float readings (the
//      second byte picks the class)
//   3  what Open Layers answers: board names through the enumeration callback (a count byte,
//      then length-prefixed names), then resolution, encoding, ranges, raw values, counts (the
//      second byte picks the subsystem)
// Nothing may crash, hang or reach past a buffer; counts and lengths stay bounded.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "common/Answers.h"
#include "core/Stream.h"
#include "fuzz/common/FuzzCommon.h"
#include "fuzz/common/RecordFuzz.h"
#include "hardware/vendor/DLL_DEDITEC_DELIB.h"
#include "hardware/vendor/DLL_DataTranslation.h"
#include "hardware/vendor/IO_LabJack_UE9.h"
#include "hardware/vendor/LabJackUD.h"
#include "hardware/vendor/io_DT_OpenLayer.h"
#include "hardware/vendor/io_Deditec.h"
#include "hardware/vendor/io_LabJack_U3.h"
#include "hardware/vendor/io_LabJack_U6.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"

namespace {

struct LeapingClock : ClockSource {
  std::int64_t now = 0;
  std::int64_t Counter() override { return now += 1000000; }
  std::int64_t Frequency() override { return 1000000; }
};

using fuzz::ReadRecord;

using fuzz::Answers;
// One cursor over the input serves all stubs, because the library signatures mostly leave no room
// for a context pointer. What a byte means therefore depends on the order of the calls: an extra
// or dropped library call in a reader shifts every later answer.
Answers gA;

using I = std::int32_t;
using U = std::uint32_t;
extern "C" {
// LabJack
I LjOpen(I, I, const char* address, I, I* handle) {
  // The trap ends the process at once, so the fuzzer reports a null address as a finding. Every
  // LabJack stub returns 0: the input varies the values and not the return codes.
  if (!address) __builtin_trap();
  *handle = static_cast<I>(gA.U32());
  return 0;
}
I LjPut(I, I, I, double, I) { return 0; }
I LjGet(I, I, I, double* v, I) {
  *v = gA.F64();
  return 0;
}
I LjAdd(I, I, I, double, I, double) { return 0; }
I LjGo(I) { return 0; }
I LjResult(I, I, I, double* v) {
  *v = gA.F64();
  return 0;
}
// DELIB
U DlOpen(U, U) { return gA.U32(); }
U DlClose(U) { return 0; }
U DlGet(U, U) { return gA.U32(); }
void DlSet(U, U, U) {}
float DlGetF(U, U) { return gA.F32(); }
void DlSetF(U, U, float) {}
void DlSpecial(U, U, U, U, U) {}
// Open Layers
I OlEnum(OlEnumCallback cb, std::intptr_t data) {
  // One byte bounds the loop at 255 names of at most 255 characters, so an enumeration takes at
  // most 1 + 255 * 256 = 65281 bytes.
  const int n = gA.Byte();
  for (int i = 0; i < n; ++i) {
    const std::size_t len = gA.Byte();
    std::string name;
    // A zero byte may land inside the name, and a reader of the C string then sees it cut: the
    // bytes A, 0, B count as three here but read as "A".
    for (std::size_t k = 0; k < len; ++k) name += static_cast<char>(gA.Byte());
    // The name lives for this one round of the loop, so the callback has to copy what it wants to
    // keep. A callback result of 0 ends the enumeration early and leaves the remaining names
    // unread for the next answers.
    if (!cb(name.c_str(), "fuzz", data)) break;
  }
  return 0;
}
I OlInit(const char* name, U* board) {
  if (!name) __builtin_trap();
  *board = gA.U32();
  return 0;
}
I OlBoard(U) { return 0; }
I OlDass(U, U, U, U* sub) {
  *sub = gA.U32();
  return 0;
}
I OlSub(U) { return 0; }
I OlCode(U, U) { return 0; }
I OlDouble(U, double) { return 0; }
I OlGetCode(U, U* v) {
  *v = gA.U32();
  return 0;
}
I OlGetSingle(U, I* v, U, double) {
  *v = static_cast<I>(gA.U32());
  return 0;
}
I OlPutSingle(U, I, U, double) { return 0; }
I OlSetRange(U, double, double) { return 0; }
// The maximum is drawn before the minimum and nothing sorts them, so a reader can get a maximum
// below its minimum, or two equal limits.
I OlGetRange(U, double* mx, double* mn) {
  *mx = gA.F64();
  *mn = gA.F64();
  return 0;
}
I OlSetChRange(U, U, double, double) { return 0; }
I OlGetChRange(U, U, double* mx, double* mn) {
  *mx = gA.F64();
  *mn = gA.F64();
  // The low bit of one more byte is the return code: 7 gives 1, 8 gives 0. Both limits are written
  // either way. This is the one Open Layers stub whose return code varies.
  return static_cast<I>(gA.Byte() & 1);
}
}

void InstallTables() {
  TLabJackApi lj;
  lj.OpenLabJack = LjOpen;
  lj.ePut = LjPut;
  lj.eGet = LjGet;
  lj.AddRequest = LjAdd;
  lj.GoOne = LjGo;
  lj.GetResult = LjResult;
  LabJackBinding().SetTableForTests(lj);
  TDelibApi dl;
  dl.OpenModule = DlOpen;
  dl.CloseModule = DlClose;
  // The six reading entries share one signature, so one stub serves them all and each call takes
  // one 32-bit answer.
  dl.DIGet1 = dl.DIGet8 = dl.DIGet16 = dl.DIGet32 = dl.DOReadback32 = dl.ADGet = DlGet;
  dl.DOSet1 = dl.DOSet8 = dl.DOSet16 = dl.DOSet32 = dl.ADSetMode = dl.DASetMode = dl.DASet = DlSet;
  dl.ADGetVolt = dl.ADGetmA = DlGetF;
  dl.DASetVolt = dl.DASetmA = DlSetF;
  dl.SpecialCommand = DlSpecial;
  DelibBinding().SetTableForTests(dl);
  TOpenLayersApi ol;
  ol.EnumBoards = OlEnum;
  ol.Initialize = OlInit;
  ol.Terminate = OlBoard;
  ol.GetDASS = OlDass;
  ol.ReleaseDASS = ol.Config = ol.Start = ol.Stop = OlSub;
  ol.GetSingleValue = OlGetSingle;
  ol.PutSingleValue = OlPutSingle;
  ol.SetDataFlow = ol.SetChannelType = ol.SetCTMode = ol.SetClockSource = ol.SetGateType = ol.SetCascadeMode =
      ol.SetPulseType = ol.SetMeasureStartEdge = ol.SetMeasureStopEdge = OlCode;
  ol.GetChannelType = ol.GetEncoding = ol.GetResolution = ol.ReadEvents = OlGetCode;
  ol.SetClockFrequency = ol.SetPulseWidth = OlDouble;
  ol.SetRange = OlSetRange;
  ol.GetRange = OlGetRange;
  ol.SetChannelRange = OlSetChRange;
  ol.GetChannelRange = OlGetChRange;
  OpenLayersBinding().SetTableForTests(ol);
}

// Steps while answers last, at most a bounded number of times; inputs from the answers too.
void Run(TIOInterface& itf) {
  itf.SimStart();
  // The check for remaining answers comes before each step, so an empty rest means a start
  // directly followed by a stop. The cap of 32 ends runs of devices that take few answers per
  // step.
  for (int i = 0; i < 32 && gA.More(); ++i) {
    // Each output takes one byte in every step, before the device reads its own answers. Dividing
    // by 25 gives 0 to 10.2: byte 125 becomes 5, byte 255 becomes 10.2.
    for (int o = 0; o < itf.OutputCount; ++o) itf.SetOutputValue(o, static_cast<Value>(gA.Byte()) / 25);
    itf.MachEsJetzt();
  }
  itf.SimStop();
}

// The order matters to the entry point, which picks a family by range: 0 to 3 LabJack, 4 to 8
// DELIB, 9 to 13 Open Layers. Its unchecked casts rely on these ranges, so a class added or moved
// here needs the offsets there changed too.
std::unique_ptr<TIOInterface> Make(int which) {
  switch (which % 14) {
    case 0: return std::make_unique<TLabJack_U3>();
    case 1: return std::make_unique<TLabJack_U6>();
    case 2: return std::make_unique<TLabJack_UE9>();
    case 3: return std::make_unique<TLabJack_UE9_Timer_Counter>();
    case 4: return std::make_unique<TDEDITEC_ReadDI>();
    case 5: return std::make_unique<TDEDITEC_WriteDO>();
    case 6: return std::make_unique<TDEDITEC_ReadAD>();
    case 7: return std::make_unique<TDEDITEC_WriteDA>();
    case 8: return std::make_unique<TDEDITEC_Timeout>();
    case 9: return std::make_unique<TOpenLayer_DIN>();
    case 10: return std::make_unique<TOpenLayer_DOUT>();
    case 11: return std::make_unique<TOpenLayer_CT>();
    case 12: return std::make_unique<TOpenLayer_AD>();
    default: return std::make_unique<TOpenLayer_DA>();
  }
}

template <class T>
void Record(const std::uint8_t* d, std::size_t n) {
  ReadRecord<T>(d, n);
}

// Uses the same numbering as Make, but over all fourteen classes: a second byte of 20 gives 6, the
// TDEDITEC_ReadAD record.
void Records(int which, const std::uint8_t* d, std::size_t n) {
  switch (which % 14) {
    case 0: Record<TLabJack_U3>(d, n); break;
    case 1: Record<TLabJack_U6>(d, n); break;
    case 2: Record<TLabJack_UE9>(d, n); break;
    case 3: Record<TLabJack_UE9_Timer_Counter>(d, n); break;
    case 4: Record<TDEDITEC_ReadDI>(d, n); break;
    case 5: Record<TDEDITEC_WriteDO>(d, n); break;
    case 6: Record<TDEDITEC_ReadAD>(d, n); break;
    case 7: Record<TDEDITEC_WriteDA>(d, n); break;
    case 8: Record<TDEDITEC_Timeout>(d, n); break;
    case 9: Record<TOpenLayer_DIN>(d, n); break;
    case 10: Record<TOpenLayer_DOUT>(d, n); break;
    case 11: Record<TOpenLayer_CT>(d, n); break;
    case 12: Record<TOpenLayer_AD>(d, n); break;
    default: Record<TOpenLayer_DA>(d, n); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  if (size < 2) return 0;
  static fuzz::LeapingClock clock;
  SetClockSource(&clock);
  // The comma expression runs InstallTables during the initialization of a static, so once per
  // process and before the first device is built. Later inputs reuse the same tables.
  static const bool once = (InstallTables(), true);
  (void)once;
  const std::uint8_t which = data[0], cls = data[1];
  data += 2;
  size -= 2;
  // Constructors and dialogs ask the library too: they take nothing of this input unless a run does.
  gA = {data, 0, 0};
  switch (which % 4) {
    case 0: Records(cls, data, size); break;
    case 1: {
      // The device is built while the answers are still empty, and only then does the input go
      // live. Its first bytes thus always set the fields below, whatever the constructor asked.
      auto d = Make(cls % 4);
      gA = {data, size, 0};
      auto* u = dynamic_cast<TLabJackFlex*>(d.get());
      if (u) {
        // The modulus is one above the limit so that the limit itself can occur: with MaxTimers at
        // 2, byte 5 gives 2 and byte 6 gives 0.
        u->NumTimers = gA.Byte() % (u->MaxTimers + 1);
        u->PinOffset = gA.Byte() % 16;
        // Values in braces are evaluated from left to right, so the first byte belongs to the
        // first counter and the second to the next.
        u->CounterOn = {(gA.Byte() & 1) != 0, (gA.Byte() & 1) != 0};
      }
      if (auto* e = dynamic_cast<TLabJack_UE9*>(d.get())) {
        e->NumTimers = gA.Byte() % 7;
        e->CounterOn = {(gA.Byte() & 1) != 0, (gA.Byte() & 1) != 0};
      }
      Run(*d);
      break;
    }
    case 2: {
      auto d = Make(4 + cls % 5);
      gA = {data, size, 0};
      // The cast is not checked at run time. It holds because 4 + cls % 5 stays within 4 to 8,
      // where Make returns DELIB classes only.
      auto& dl = static_cast<TDEDITECInterface&>(*d);
      // Keeps the type within 1 to 11, never 0: byte 10 gives 11, byte 11 gives 1.
      dl.ModuleType = 1 + gA.Byte() % 11;
      dl.SetFunction(gA.Byte());
      dl.DelibPort().Range = gA.Byte() % 11;
      Run(*d);
      // This list is reached through the class and outlives the device, so it is emptied to keep
      // one input from affecting the next.
      TDEDITECInterface::Running().clear();
      break;
    }
    default: {
      // Here the input goes live before the device is built, because the board list itself has to
      // come from it.
      gA = {data, size, 0};
      TOpenLayerDevice::RefreshBoards();
      // The enumeration can offer up to 255 names, so this checks that the list stays bounded,
      // with one entry allowed beyond kMaxBoards.
      if (TOpenLayerDevice::Boards().size() > kMaxBoards + 1) __builtin_trap();
      auto d = Make(9 + cls % 5);
      auto& ol = static_cast<TOpenLayerDevice&>(*d);
      ol.BaseAddress = 1;
      ol.BoardName = TOpenLayerDevice::Boards().back();
      // Gives 1 to 32 pins, never none: byte 31 gives 32, byte 32 gives 1.
      ol.Port0().SetPinCount(1 + gA.Byte() % 32);
      d->BuildPinList();
      Run(*d);
      break;
    }
  }
  // The device went out of scope with its case, so it is destroyed while the fake clock is still
  // set.
  SetClockSource(nullptr);
  return 0;
}
