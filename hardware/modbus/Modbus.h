#pragma once
// What the Modbus RTU master and the Modbus TCP client share: the function table, the data port
// whose pins follow the function, the request bytes, and the readers of the answers. The readers
// take bytes from a slave, so each bounds every length and count before it indexes.
#include <cstdint>
#include <string>

#include "hardware/Io_ports.h"

namespace modbus {

// The most data pins a function works on; a record with more is no record of ours.
constexpr int kMaxChannels = 64;
// The error pin's values.
constexpr int kErrNone = 0;
constexpr int kErrTcpNoAnswer = 5;
constexpr int kErrException = 256;  // plus the exception code
constexpr int kErrNoAnswer = 512;
constexpr int kErrNotConnected = 768;
// An MBAP length may count at most the unit id and a PDU of 253 bytes.
constexpr int kMaxTcpLength = 254;

// "01 Read Coils" .. "16 Write Multiple Registers"; "Unsupported function <code>" otherwise.
std::string FunctionText(int code);
// The label of a class: the function text after its code ("Read Coils"). A code without a text
// of its own keeps its whole text ("Unsupported function 0"): cut after the code's place, its
// words would be cut.
std::string FunctionLabel(int code);
// The library entry's text: "Funktion" (translated), the code in two digits, a line break, the
// label ("Function 01\rRead Coils").
std::string FunctionBiboName(int code);
bool IsReadFunction(int code);        // 1..4: the data port is an input port
bool IsSingleWrite(int code);         // 5, 6: one data pin
bool IsKnownFunction(int code);
// The number of data pins a record of this function may hold.
bool ValidChannelCount(int code, int n);

// The PDU of a request: function code, start address - 1 (high byte first), then the function's
// data from the data port's pins.
std::string RequestPdu(int code, std::int32_t startAddress, const TIOPort& data);
// Unit id, PDU, CRC (low byte first).
std::string RtuFrame(std::uint8_t unit, const std::string& pdu);
// Transaction 0, protocol 0, length, unit id, PDU.
std::string TcpFrame(std::uint8_t unit, const std::string& pdu);
std::uint16_t Crc16(const std::string& bytes, std::size_t count);

// The length a complete RTU answer has, judged by the bytes that have come so far (an exception
// answer is 5 bytes once its second byte shows it).
int RtuAnswerLength(int code, int channels, const std::string& have);
// The error value of a complete RTU answer; the data pins take its values only when its CRC,
// unit id, function and byte count are right (otherwise 512, the pins kept).
int ReadRtuAnswer(int code, std::uint8_t unit, const std::string& frame, TIOPort& data);

// The bytes a complete TCP answer at the front of buffer takes: 0 while the header or the rest
// is still missing, -1 when the header cannot be one of an answer (a length over 254 or under 2,
// a protocol id other than 0).
int TcpAnswerLength(const std::string& buffer);
// The error value of a complete TCP answer; unit id, function and byte count are checked (5 when
// they are wrong, the pins kept).
int ReadTcpAnswer(int code, std::uint8_t unit, const std::string& frame, TIOPort& data);

}  // namespace modbus

// The data port of both masters: its pins follow the function code and channel count.
class TModbusDataPort : public TIOPort {
  KEL_IO_CLASS(TModbusDataPort, TIOPort)
 public:
  TModbusDataPort();
  // Frees the pins and makes the function's set anew (names and ranges as the table gives).
  void SetFunction(int code, int channels);
  // Refuses more than 64 pins before anything of the port changes.
  void readFromStream(TReader& r) override;
};
