// The QUANCOM and WASCO devices' readers of outside values, chosen by the first byte:
//   0  a device record (the second byte picks the class of the six)
//   1  what QLIB answers through a run (the second byte picks the class, the third the
//      function): the card handle, the input bits, the conversion results; the circuit's values
//   2  what the WASCO library answers: the board number, the board list's results and
//      information buffers (not always terminated), the handle, the register values; the
//      clock and the bits the circuit drives
// Nothing may crash, hang or reach past a buffer; the board list stays within the handle table.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "common/Answers.h"
#include "core/Stream.h"
#include "fuzz/common/FuzzCommon.h"
#include "fuzz/common/RecordFuzz.h"
#include "hardware/quancom/QLIB.h"
#include "hardware/quancom/io_Quancom.h"
#include "hardware/quancom/io_Quancom_USBREL8.h"
#include "hardware/wasco/DLL_wasco.h"
#include "hardware/wasco/IO_WASCO_PCI.h"
#include "platform/Clock.h"

namespace {

using fuzz::ReadRecord;

using fuzz::Answers;
Answers gA;

using U = std::uint32_t;
extern "C" {
U QOpen(U, U) { return gA.U32(); }
void QClose(U) {}
void QWrite(U, U, U, U) {}
void QWrite64(U, U, std::uint64_t, U) {}
U QRead(U, U, U) { return gA.U32(); }
void QWriteDA(U, U, std::int32_t, U) {}
void QLatch(U) {}
std::int32_t QReadAD(U, U, U) { return static_cast<std::int32_t>(gA.U32()); }

std::int32_t WInfo(std::int32_t, TWascoBoardInfo* info) {
  const std::int32_t result = gA.Byte() & 3;
  const std::size_t n = gA.Byte() + 1u;  // up to the whole buffer, without a terminator
  for (std::size_t i = 0; i < n && i < sizeof info->Bytes; ++i) info->Bytes[i] = static_cast<char>(gA.Byte() | 0x20);
  return result;
}
std::int32_t WOpen(std::uint16_t* handle, TWascoBoardInfo*) {
  *handle = static_cast<std::uint16_t>(gA.U32());
  return 0;
}
std::uint8_t WInB(std::uint16_t, U) { return gA.Byte(); }
std::uint16_t WInW(std::uint16_t, U) { return static_cast<std::uint16_t>(gA.U32()); }
U WInD(std::uint16_t, U) { return gA.U32(); }
void WOutB(std::uint16_t, U o, std::uint8_t) {
  if (o > 0xFF) __builtin_trap();  // offsets come from the register table only
}
void WOutW(std::uint16_t, U o, std::uint16_t) {
  if (o > 0xFF) __builtin_trap();
}
void WOutD(std::uint16_t, U o, U) {
  if (o > 0xFF) __builtin_trap();
}
}

void InstallTables() {
  TQlibApi q;
  q.OpenCard = QOpen;
  q.CloseCard = QClose;
  q.WriteDO1 = q.WriteDO8 = q.WriteDO16 = q.WriteDO32 = QWrite;
  q.WriteDO64 = QWrite64;
  q.ReadDI1 = q.ReadDI8 = q.ReadDI16 = q.ReadDI32 = q.ReadDI64 = QRead;
  q.WriteDA = QWriteDA;
  q.LatchDA = QLatch;
  q.ReadAD = QReadAD;
  QlibBinding().SetTableForTests(q);
  TWascoApi w;
  w.GetBoardInfo = WInfo;
  w.OpenBoard = WOpen;
  w.InportB = WInB;
  w.InportW = WInW;
  w.InportD = WInD;
  w.OutportB = WOutB;
  w.OutportW = WOutW;
  w.OutportD = WOutD;
  WascoBinding().SetTableForTests(w);
}

// The circuit's value for an output: small levels mostly, now and then a huge or negative one.
Value CircuitValue() {
  const std::uint8_t b = gA.Byte();
  if (b & 0x80) return static_cast<Value>(static_cast<std::int32_t>(gA.U32())) * 1e9L;
  return static_cast<Value>(b) / 25;
}

// Steps while answers last (each step takes some), at most a bounded number of times.
void Run(TIOInterface& itf) {
  itf.SimStart();
  for (int i = 0; i < 64 && gA.More(); ++i) {
    for (int o = 0; o < itf.OutputCount; ++o) itf.SetOutputValue(o, CircuitValue());
    itf.MachEsJetzt();
  }
  itf.SimStop();
}

void QuancomRun() {
  const int kind = gA.Byte() % 5;
  const int function = gA.Byte();
  if (kind == 4) {
    TQuancom_USBREL8 u;
    u.SetType(function % 4);
    u.BaseAddress = static_cast<std::uint16_t>(function >> 2);
    Run(u);
    return;
  }
  std::unique_ptr<TQuancomInterface> q;
  switch (kind) {
    case 0: q = std::make_unique<TQuancom_ReadDI>(); break;
    case 1: q = std::make_unique<TQuancom_ReadAD>(); break;
    case 2: q = std::make_unique<TQuancom_WriteDA>(); break;
    default: q = std::make_unique<TQuancom_WriteDO>(); break;
  }
  q->SetFunction(function % q->FunctionCount());
  if (q->QPort().PinCount() > 64) __builtin_trap();
  Run(*q);
}

void WascoRun() {
  TWasco w;
  const std::uint8_t low = gA.Byte(), high = gA.Byte();
  w.BaseAddress = static_cast<std::uint16_t>(low | (high & 0x80 ? 0xEA00 : 0));  // now and then far out
  w.Port->SetFunction(gA.Byte() % TWascoFunctionPort::kFunctions);
  w.Port->RegisterIndex = static_cast<std::uint8_t>(gA.Byte() % TWascoFunctionPort::kRegisters);
  w.BuildPinList();
  if (w.BoardItems().size() > static_cast<std::size_t>(kWascoBoards)) __builtin_trap();
  Run(w);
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
  gA = {data, size, 0};
  switch (which % 3) {
    case 0: {
      if (size < 1) break;
      const std::uint8_t* d = data + 1;
      const std::size_t n = size - 1;
      gA = {d, 0, 0};  // a record read asks the library nothing
      switch (data[0] % 6) {
        case 0: ReadRecord<TQuancom_ReadDI>(d, n); break;
        case 1: ReadRecord<TQuancom_ReadAD>(d, n); break;
        case 2: ReadRecord<TQuancom_WriteDA>(d, n); break;
        case 3: ReadRecord<TQuancom_WriteDO>(d, n); break;
        case 4: ReadRecord<TQuancom_USBREL8>(d, n); break;
        default: ReadRecord<TWasco>(d, n); break;
      }
      break;
    }
    case 1: QuancomRun(); break;
    default: WascoRun(); break;
  }
  SetClockSource(nullptr);
  return 0;
}
