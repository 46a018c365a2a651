// The Modbus masters' readers of outside bytes, chosen by the first byte (mod 4):
//   0  an RTU answer (the next byte picks the function, the one after it the channel count)
//      through the length rule and the answer check into a data port
//   1  a TCP answer the same way, cut from the front of the bytes by its header
//   2  a record of one of the nine RTU classes (the next byte picks the class)
//   3  a record of one of the nine TCP classes
// Nothing may crash, hang, or read past the input.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Stream.h"
#include "fuzz/common/FuzzCommon.h"
#include "fuzz/common/RecordFuzz.h"
#include "hardware/modbus/IO_ModbusRTU.h"
#include "hardware/modbus/IO_ModbusTCP.h"

namespace {

using fuzz::ReadRecord;

constexpr int kCodes[] = {0, 1, 2, 3, 4, 5, 6, 15, 16};

void Answer(bool tcp, const std::uint8_t* data, std::size_t size) {
  if (size < 2) return;
  const int code = kCodes[data[0] % 9];
  const int channels = 1 + data[1] % modbus::kMaxChannels;
  std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
  TModbusDataPort port;
  port.SetFunction(code, channels);
  if (!tcp) {
    const int want = modbus::RtuAnswerLength(code, port.PinCount(), bytes);
    if (want < 0 || want > 256) __builtin_trap();
    if (bytes.size() > static_cast<std::size_t>(want)) bytes.resize(static_cast<std::size_t>(want));
    (void)modbus::ReadRtuAnswer(code, 1, bytes, port);
    return;
  }
  // Answers one after another, as a connection's buffer holds them.
  for (int k = 0; k < 1000; ++k) {
    const int n = modbus::TcpAnswerLength(bytes);
    if (n <= 0) break;
    if (n > 6 + modbus::kMaxTcpLength) __builtin_trap();
    (void)modbus::ReadTcpAnswer(code, 1, bytes.substr(0, static_cast<std::size_t>(n)), port);
    bytes.erase(0, static_cast<std::size_t>(n));
  }
}

template <class... T>
struct Classes {
  static void Read(std::size_t i, const std::uint8_t* data, std::size_t size) {
    std::size_t k = 0;
    ((k++ == i ? ReadRecord<T>(data, size) : void()), ...);
  }
};
using RtuClasses = Classes<TModbusRTU, TModbusRTU_ReadCoils, TModbusRTU_ReadDiscreteInputs, TModbusRTU_ReadRegs,
                           TModbusRTU_ReadInputRegs, TModbusRTU_WriteSingleCoil, TModbusRTU_WriteSingleReg,
                           TModbusRTU_WriteCoils, TModbusRTU_WriteRegs>;
using TcpClasses = Classes<TModbusTCP, TModbus_ReadCoils, TModbus_ReadDiscreteInputs, TModbus_ReadRegs,
                           TModbus_ReadInputRegs, TModbus_WriteSingleCoil, TModbus_WriteSingleReg,
                           TModbus_WriteCoils, TModbus_WriteRegs>;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  if (size < 2) return 0;
  const std::uint8_t which = data[0];
  switch (which % 4) {
    case 0: Answer(false, data + 1, size - 1); break;
    case 1: Answer(true, data + 1, size - 1); break;
    case 2: RtuClasses::Read(data[1] % 9, data + 2, size - 2); break;
    default: TcpClasses::Read(data[1] % 9, data + 2, size - 2); break;
  }
  return 0;
}
