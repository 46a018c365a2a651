/*
 * Builds Modbus requests from the pins of a data port and reads answers back into them, for the
 * serial and the TCP transport alike. RequestPdu makes the part both transports share, and
 * RtuFrame or TcpFrame wraps it. On the way back a length function tells how many bytes to wait
 * for, a reader checks the envelope, and both readers end in ReadPdu. No state is kept between
 * calls: the pin count of the port passed in serves as the channel count, so request and answer
 * need the same port with its pins unchanged.
 */
#include "hardware/modbus/Modbus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"

namespace modbus {

namespace {
// The cast matters where char is signed: 0xFF would otherwise become -1 and fail every comparison
// with a length or code. The index is not checked, so callers test the size first.
std::uint8_t Byte(const std::string& s, std::size_t i) { return static_cast<std::uint8_t>(s[i]); }

// High byte first, as Modbus sends its words: 0x1234 becomes 12 34. Bits above the sixteenth are
// dropped.
void PutWord(std::string& s, std::uint32_t v) {
  s += static_cast<char>((v >> 8) & 0xFF);
  s += static_cast<char>(v & 0xFF);
}

std::uint32_t RegisterValue(const TPin& p) {
  // Clamped to a register; not a number keeps the value sent last.
  return static_cast<std::uint32_t>(p.DeviceInt(std::clamp<Value>(p.GetValue(), 0, 65535), 0, 65535));
}

// The data bytes a normal answer to a read carries.
int ReadDataBytes(int code, int channels) {
  // One bit per channel, rounded up to whole bytes: 8 channels take 1 byte, 9 take 2.
  if (code == 1 || code == 2) return (channels + 7) / 8;
  if (code == 3 || code == 4) return 2 * channels;
  return 0;
}

// Takes the values of a normal answer's PDU (function code at offset 0) into the data pins;
// false when the PDU is shorter or longer than the request asked for.
bool TakeNormalPdu(int code, const std::string& pdu, TIOPort& data) {
  const int n = data.PinCount();
  if (IsReadFunction(code)) {
    const int k = ReadDataBytes(code, n);
    // Function code and byte count precede the data, so ten coils (k = 2) need a PDU of 4 bytes.
    // The size is tested first, which makes reading offset 1 valid.
    if (pdu.size() != static_cast<std::size_t>(2 + k) || Byte(pdu, 1) != k) return false;
    for (int i = 0; i < n; ++i) {
      // Bits are packed lowest first: i = 9 is bit 1 of the second data byte, at offset 3.
      // Registers take two bytes each, high byte first, so 01 02 gives 258.
      if (code <= 2)
        data.Pin(i).SetDigital((Byte(pdu, 2 + static_cast<std::size_t>(i / 8)) >> (i % 8)) & 1);
      else
        data.Pin(i).SetValue(static_cast<Value>(Byte(pdu, 2 + 2 * static_cast<std::size_t>(i)) * 256u +
                                                Byte(pdu, 3 + 2 * static_cast<std::size_t>(i))));
    }
    return true;
  }
  // The writes echo address and value or quantity.
  return IsKnownFunction(code) && pdu.size() == 5;
}

// 0 or 256 + exception code for a PDU whose function is the request's; -1 when it is not.
int ReadPdu(int code, const std::string& pdu, TIOPort& data) {
  if (pdu.empty()) return -1;
  const int fc = Byte(pdu, 0);
  // An exception answer repeats the function code with its top bit set, then one code byte: 83 02
  // for function 3 gives 256 + 2 = 258.
  if (fc == (code | 0x80)) return pdu.size() == 2 ? kErrException + Byte(pdu, 1) : -1;
  // The -1 lets each transport put its own "no answer" value in place, 512 for RTU and 5 for TCP.
  if (fc != code || !TakeNormalPdu(code, pdu, data)) return -1;
  return kErrNone;
}
}  // namespace

std::string FunctionText(int code) {
  switch (code) {
    case 1: return "01 Read Coils";
    case 2: return "02 Read Discrete Inputs";
    case 3: return "03 Read Holding Registers";
    case 4: return "04 Read Input Registers";
    case 5: return "05 Write Single Coil";
    case 6: return "06 Write Single Register";
    case 15: return "15 Write Multiple Coils";
    case 16: return "16 Write Multiple Registers";
    default: return "Unsupported function " + std::to_string(code);
  }
}

std::string FunctionLabel(int code) {
  // The known texts start with two digits and a blank, so the label begins at offset 3. A new text
  // in FunctionText must keep that form.
  return IsKnownFunction(code) ? FunctionText(code).substr(3, 50) : FunctionText(code).substr(0, 50);
}

std::string FunctionBiboName(int code) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", std::clamp(code, 0, 99));
  return Translate("Funktion") + " " + digits + "\r" + FunctionLabel(code);
}

bool IsReadFunction(int code) { return code >= 1 && code <= 4; }
bool IsSingleWrite(int code) { return code == 5 || code == 6; }
bool IsKnownFunction(int code) { return IsReadFunction(code) || IsSingleWrite(code) || code == 15 || code == 16; }

bool ValidChannelCount(int code, int n) {
  if (IsSingleWrite(code)) return n == 1;
  if (IsKnownFunction(code)) return n >= 1 && n <= kMaxChannels;
  // The base class keeps whatever its data port holds; it sends no data of it.
  return n >= 0 && n <= kMaxChannels;
}

std::uint16_t Crc16(const std::string& bytes, std::size_t count) {
  std::uint16_t crc = 0xFFFF;
  for (std::size_t i = 0; i < count && i < bytes.size(); ++i) Crc16Update(Byte(bytes, i), crc);
  return crc;
}

std::string RequestPdu(int code, std::int32_t startAddress, const TIOPort& data) {
  std::string pdu;
  pdu += static_cast<char>(code & 0xFF);
  // Addresses count from 1 for the user and from 0 on the wire: 1 sends 00 00 and 65536 sends FF
  // FF.
  PutWord(pdu, static_cast<std::uint32_t>(startAddress - 1) & 0xFFFF);
  // The limit of 64 pins also keeps the one-byte counts below in range, 2 * 64 = 128 being the
  // largest. A code that matches none of the branches ends after the address.
  const int n = std::min(data.PinCount(), kMaxChannels);
  if (IsReadFunction(code)) {
    PutWord(pdu, static_cast<std::uint32_t>(n));
  } else if (code == 5) {
    pdu += static_cast<char>(n > 0 && data.Pin(0).GetDigital() ? 0xFF : 0x00);
    pdu += '\0';
  } else if (code == 6) {
    PutWord(pdu, n > 0 ? RegisterValue(data.Pin(0)) : 0);
  } else if (code == 15) {
    PutWord(pdu, static_cast<std::uint32_t>(n));
    // Ten coils give k = 2, and the tenth goes to bit 1 of the second byte. The bits left over
    // stay 0.
    const int k = (n + 7) / 8;
    pdu += static_cast<char>(k);
    std::string bits(static_cast<std::size_t>(k), '\0');
    for (int i = 0; i < n; ++i)
      if (data.Pin(i).GetDigital()) bits[static_cast<std::size_t>(i / 8)] |= static_cast<char>(1 << (i % 8));
    pdu += bits;
  } else if (code == 16) {
    PutWord(pdu, static_cast<std::uint32_t>(n));
    pdu += static_cast<char>(2 * n);
    for (int i = 0; i < n; ++i) PutWord(pdu, RegisterValue(data.Pin(i)));
  }
  return pdu;
}

std::string RtuFrame(std::uint8_t unit, const std::string& pdu) {
  std::string f(1, static_cast<char>(unit));
  f += pdu;
  // The checksum covers unit id and PDU, so it is computed before its own two bytes are appended.
  const std::uint16_t crc = Crc16(f, f.size());
  f += static_cast<char>(crc & 0xFF);
  f += static_cast<char>(crc >> 8);
  return f;
}

std::string TcpFrame(std::uint8_t unit, const std::string& pdu) {
  std::string f(4, '\0');
  // The length counts the unit id as well: a PDU of 5 bytes gives 00 06.
  PutWord(f, static_cast<std::uint32_t>(pdu.size() + 1));
  f += static_cast<char>(unit);
  return f + pdu;
}

int RtuAnswerLength(int code, int channels, const std::string& have) {
  // Until the second byte is there the length of a normal answer is returned, so the caller has to
  // ask again as bytes arrive; the result can then drop from 7 to 5.
  if (have.size() >= 2 && (Byte(have, 1) & 0x80)) return 5;
  // The 5 are unit id, function code, byte count and two CRC bytes; three registers make 11 bytes.
  if (IsReadFunction(code)) return 5 + ReadDataBytes(code, std::clamp(channels, 0, kMaxChannels));
  if (IsKnownFunction(code)) return 8;
  // A function the slave cannot know: only its exception answer can come.
  return 5;
}

int ReadRtuAnswer(int code, std::uint8_t unit, const std::string& frame, TIOPort& data) {
  // Five bytes is an exception answer, the shortest there is. This test must come before the
  // subtraction below, which would wrap around for a frame under 2 bytes.
  if (frame.size() < 5 || frame.size() > 256) return kErrNoAnswer;
  const std::size_t body = frame.size() - 2;
  const std::uint16_t crc = Crc16(frame, body);
  if (Byte(frame, body) != (crc & 0xFF) || Byte(frame, body + 1) != (crc >> 8)) return kErrNoAnswer;
  if (Byte(frame, 0) != unit) return kErrNoAnswer;
  // Cuts off the unit id in front and the CRC behind; a frame of 5 bytes leaves a PDU of 2.
  const int err = ReadPdu(code, frame.substr(1, body - 1), data);
  return err < 0 ? kErrNoAnswer : err;
}

int TcpAnswerLength(const std::string& buffer) {
  if (buffer.size() < 6) return 0;
  const int length = Byte(buffer, 4) * 256 + Byte(buffer, 5);
  // The smallest length, 2, is the unit id plus a function code. The length field does not count
  // the six bytes up to and including itself, so 00 05 means 11 bytes in all.
  if (Byte(buffer, 2) != 0 || Byte(buffer, 3) != 0 || length < 2 || length > kMaxTcpLength) return -1;
  return buffer.size() >= static_cast<std::size_t>(6 + length) ? 6 + length : 0;
}

int ReadTcpAnswer(int code, std::uint8_t unit, const std::string& frame, TIOPort& data) {
  // The frame must be exactly one answer, so the caller cuts it from its buffer by TcpAnswerLength
  // beforehand.
  if (TcpAnswerLength(frame) != static_cast<int>(frame.size()) || frame.size() < 8) return kErrTcpNoAnswer;
  if (Byte(frame, 6) != unit) return kErrTcpNoAnswer;
  const int err = ReadPdu(code, frame.substr(7), data);
  return err < 0 ? kErrTcpNoAnswer : err;
}

}  // namespace modbus

TModbusDataPort::TModbusDataPort() {
  Name = "Transfer Data";
  SetFunction(5, 1);
}

void TModbusDataPort::SetFunction(int code, int channels) {
  FreePins();
  const int n = std::clamp(channels, 1, modbus::kMaxChannels);
  const auto add = [&](const std::string& desc, const std::string& name, Value max, int count, bool numbered) {
    for (int i = 1; i <= count; ++i) {
      const std::string k = numbered ? std::to_string(i) : "";
      AddPin(desc + (numbered ? " " + k : ""), name + k, 0, max, false);
    }
  };
  switch (code) {
    case 1: add("Coil status", "CL", 5.0L, n, true); break;
    case 2: add("Input status", "IN", 5.0L, n, true); break;
    case 3:
    case 4: add("Register status", "REG", 65535.0L, n, true); break;
    case 5: add("Coil status", "CL", 5.0L, 1, false); break;
    case 6: add("Register status", "REG", 65535.0L, 1, false); break;
    case 15: add("Coil status", "CL", 65535.0L, n, true); break;
    case 16: add("Register status", "REG", 65535.0L, n, true); break;
    default: break;
  }
  SetInputPort(modbus::IsReadFunction(code));
}

void TModbusDataPort::readFromStream(TReader& r) {
  // Read into a port of its own first: a record that sizes frames beyond the table leaves this
  // port as it was.
  TModbusDataPort tmp;
  tmp.FreePins();
  // The qualified call reads with the base class's code; a plain tmp.readFromStream would enter
  // this method again without end.
  tmp.TIOPort::readFromStream(r);
  {
    TRecordField port("Port", -1, &Name);
    CheckField(tmp.PinCount() <= modbus::kMaxChannels, "Pin count");
  }
  StoredVersion = tmp.StoredVersion;
  BaseAddress = tmp.BaseAddress;
  InputPort = tmp.InputPort;
  Pins = std::move(tmp.Pins);
}
