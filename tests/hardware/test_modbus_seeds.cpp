// The starting inputs of the Modbus fuzz target (fuzz/corpus/hw_modbus) come from our writers
// and from libmodbus's own answers to our requests, over a pty (RTU) and a loopback socket
// (TCP). KEL_WRITE_CORPUS=1 writes them anew; otherwise they must match what is stored.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>

#include "ModbusFixture.h"
#include "NetFixture.h"
#include "hardware/PtyPeer.h"
#include "hardware/modbus/IO_ModbusRTU.h"
#include "hardware/modbus/IO_ModbusTCP.h"
#include "platform/Files.h"

namespace {

class ModbusSeedsThreads : public NetTest {};

// What comes back on fd, up to n bytes (fewer only when the far end stops or after the hang bound).
std::string ReadFd(int fd, std::size_t n) {
  std::string s;
  while (s.size() < n) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kHangBoundMs) != 1) break;
    char buf[512];
    const ssize_t k = ::read(fd, buf, std::min(sizeof buf, n - s.size()));
    if (k <= 0) break;
    s.append(buf, static_cast<std::size_t>(k));
  }
  return s;
}

std::string Record(TIOPort& p) {
  const ByteBuffer b = RecordOf(p);
  return std::string(b.begin(), b.end());
}

}  // namespace

TEST_F(ModbusSeedsThreads, MatchTheWritersAndLibmodbus) {
  struct Request {
    const char* name;
    int codeIndex, code, channels, start;
  };
  // Index into the target's function table, function, channels, start address.
  const Request requests[] = {{"read_coils", 1, 1, 10, 1},   {"read_inputs", 2, 2, 3, 5},
                              {"read_regs", 3, 3, 4, 1},     {"read_input_regs", 4, 4, 2, 9},
                              {"write_coil", 5, 5, 1, 3},    {"write_reg", 6, 6, 1, 3},
                              {"write_coils", 7, 15, 10, 1}, {"write_regs", 8, 16, 3, 1},
                              {"exception", 3, 3, 4, 99}};
  std::vector<std::pair<std::string, std::string>> seeds;

  TPtyPeer pty;
  TModbusSlave rtu;
  rtu.StartRtu(pty.Master(), 1);
  TModbusSlave tcp;
  tcp.StartTcp(1);
  net::TTcpClient client;
  ASSERT_TRUE(client.Connect("127.0.0.1", tcp.Port(), 2000));
  for (const Request& q : requests) {
    TModbusDataPort data;
    data.SetFunction(q.code, q.channels);
    for (int i = 0; i < data.PinCount(); ++i) data.Pin(i).SetValue(i % 2 ? 5 : 300);
    const std::string pdu = modbus::RequestPdu(q.code, q.start, data);
    const std::string head = std::string(1, static_cast<char>(q.codeIndex)) + static_cast<char>(q.channels - 1);
    const std::string request = modbus::RtuFrame(1, pdu);
    ASSERT_EQ(::write(pty.Slave(), request.data(), request.size()), static_cast<ssize_t>(request.size()));
    std::string answer = ReadFd(pty.Slave(), 2);
    answer += ReadFd(pty.Slave(), static_cast<std::size_t>(modbus::RtuAnswerLength(q.code, q.channels, answer)) - 2);
    ASSERT_GE(answer.size(), 5u) << q.name;
    seeds.emplace_back(std::string("rtu_") + q.name, std::string(1, '\0') + head + answer);
    ASSERT_TRUE(client.SendAll(modbus::TcpFrame(1, pdu)));
    std::string tcpAnswer;
    ASSERT_TRUE(WaitFor([&] {
      client.Pump();
      return modbus::TcpAnswerLength(client.Buffer()) > 0;
    })) << q.name;
    tcpAnswer = client.Buffer();
    client.Buffer().clear();
    seeds.emplace_back(std::string("tcp_") + q.name, std::string(1, '\1') + head + tcpAnswer);
  }
  int k = 0;
  for (auto& itf : std::initializer_list<std::shared_ptr<TIOPort>>{
           std::make_shared<TModbusRTU>(), std::make_shared<TModbusRTU_ReadCoils>(),
           std::make_shared<TModbusRTU_ReadDiscreteInputs>(), std::make_shared<TModbusRTU_ReadRegs>(),
           std::make_shared<TModbusRTU_ReadInputRegs>(), std::make_shared<TModbusRTU_WriteSingleCoil>(),
           std::make_shared<TModbusRTU_WriteSingleReg>(), std::make_shared<TModbusRTU_WriteCoils>(),
           std::make_shared<TModbusRTU_WriteRegs>()})
  {
    seeds.emplace_back("record_rtu_" + std::to_string(k), std::string(1, '\2') + static_cast<char>(k) + Record(*itf));
    ++k;
  }
  k = 0;
  for (auto& itf : std::initializer_list<std::shared_ptr<TIOPort>>{
           std::make_shared<TModbusTCP>(), std::make_shared<TModbus_ReadCoils>(),
           std::make_shared<TModbus_ReadDiscreteInputs>(), std::make_shared<TModbus_ReadRegs>(),
           std::make_shared<TModbus_ReadInputRegs>(), std::make_shared<TModbus_WriteSingleCoil>(),
           std::make_shared<TModbus_WriteSingleReg>(), std::make_shared<TModbus_WriteCoils>(),
           std::make_shared<TModbus_WriteRegs>()})
  {
    seeds.emplace_back("record_tcp_" + std::to_string(k), std::string(1, '\3') + static_cast<char>(k) + Record(*itf));
    ++k;
  }

  const char* d = std::getenv("KEL_TEST_DATA");
  const std::string dir = std::string(d ? d : "tests/data") + "/../../fuzz/corpus/hw_modbus/";
  const bool write = std::getenv("KEL_WRITE_CORPUS") != nullptr;
  if (write) files::MakeDirs(dir);
  for (const auto& [name, bytes] : seeds) {
    if (write) files::WriteAllAtomic(dir + name, bytes);
    auto stored = files::ReadAll(dir + name);
    ASSERT_TRUE(stored) << name;
    EXPECT_EQ(std::string(stored->begin(), stored->end()), bytes) << name;
  }
}
