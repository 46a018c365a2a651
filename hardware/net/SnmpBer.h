#pragma once
// SNMP version 1 messages in ASN.1 BER: Get and Set requests out, responses in. Decoding treats
// every datagram as untrusted: each length, count and integer is checked against the bytes
// left and the limits below before it is used; anything else is no message.
#include <cstdint>
#include <string>
#include <vector>

namespace snmp {

constexpr std::size_t kMaxDatagram = 4096;
constexpr std::size_t kMaxBindings = 64;
constexpr std::size_t kMaxOidArcs = 128;

enum : int {
  kInteger = 0x02, kOctetString = 0x04, kNull = 0x05, kOid = 0x06, kIpAddress = 0x40, kCounter32 = 0x41,
  kGauge32 = 0x42, kTimeTicks = 0x43, kOpaque = 0x44, kCounter64 = 0x46
};
enum : int { kGetRequest = 0xA0, kGetNextRequest = 0xA1, kGetResponse = 0xA2, kSetRequest = 0xA3 };

struct TBinding {
  std::string Oid;  // dotted, "1.3.6.1..."
  int Type = kNull;
  std::string Value;  // as text: numbers in decimal, strings as their bytes, addresses dotted
};

struct TMessage {
  std::int32_t Version = 0;
  std::string Community;
  int PduType = kGetRequest;
  std::int32_t RequestId = 0;
  std::int32_t ErrorStatus = 0;
  std::int32_t ErrorIndex = 0;
  std::vector<TBinding> Bindings;
};

// The message's bytes; false when an identifier or an INTEGER value text is not well formed.
bool Encode(const TMessage& m, std::string& out);
// False when the bytes are no whole SNMP v1 message (truncated, overlong, malformed).
bool Decode(const std::string& bytes, TMessage& m);

// BER pieces, for tests.
std::string EncodeLength(std::size_t n);
std::string EncodeInteger(std::int64_t v, int tag = kInteger);

}  // namespace snmp
