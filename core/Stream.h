#pragma once
// Typed-value stream: every file and memory stream of the designer is a run of tagged values
// (Integer, Float, String, Boolean, Char) and untagged raw fields. Writer and reader must
// agree field by field; there are no names or record lengths to resync on.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using Value = long double;  // the pin value type: x87 80-bit extended on x86-64
using ByteBuffer = std::vector<std::uint8_t>;

// The two ways a read can fail. what() is the system's German text (Windows-1252).
class StreamError : public std::runtime_error {
 public:
  enum Kind { InvalidValue, ReadError };
  StreamError(Kind k);
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// The 10 stored bytes of an extended value; they round-trip bit-exactly.
void EncodeExtended(Value v, std::uint8_t out[10]);
Value DecodeExtended(const std::uint8_t in[10]);

// The 6-byte real of older records: byte 0 the exponent with bias 129 (0 is the value 0), bytes
// 1..5 a 39-bit fraction with an implicit leading 1, least significant byte first, the top bit
// of byte 5 the sign. Encoding rounds to the nearest 40-bit mantissa; values beyond its range
// saturate at the largest magnitude and values too small for it (and NaN) become 0, since a
// record cannot hold an error.
void EncodeReal48(double v, std::uint8_t out[6]);
double DecodeReal48(const std::uint8_t in[6]);

enum StreamTag : std::uint8_t {
  tagInt8 = 2, tagInt16 = 3, tagInt32 = 4, tagExtended = 5, tagString = 6,
  tagFalse = 8, tagTrue = 9, tagLString = 12, tagWString = 18, tagInt64 = 19,
  tagUtf8String = 20, tagDouble = 21
};

class TWriter {
 public:
  explicit TWriter(ByteBuffer& out) : out_(out) {}
  void Integer(std::int32_t v);
  void Float(Value v);
  void String(const std::string& ansi);
  void Boolean(bool b);
  void Char(char c);
  // Raw fields, no tag.
  void Raw(const void* data, std::size_t n);
  void RawU8(std::uint8_t v) { Raw(&v, 1); }
  void RawI16(std::int16_t v);
  void RawU16(std::uint16_t v) { RawI16(static_cast<std::int16_t>(v)); }
  void RawI32(std::int32_t v);
  void RawU32(std::uint32_t v) { RawI32(static_cast<std::int32_t>(v)); }
  void RawExtended(Value v);
  void RawReal48(double v);
  ByteBuffer& buffer() { return out_; }
  std::size_t Position() const { return out_.size(); }
  // Shown each text as it is written (a look at what a stream holds, as a save would write it).
  std::function<void(const std::string&)> OnString;

 private:
  ByteBuffer& out_;
};

class TReader {
 public:
  TReader(const std::uint8_t* data, std::size_t size, int version = 44)
      : p_(data), size_(size), version_(version) {}
  explicit TReader(const ByteBuffer& b, int version = 44) : TReader(b.data(), b.size(), version) {}

  std::int32_t Integer();
  Value Float();
  std::string String();
  bool Boolean();
  char Char();
  // Raw fields, no tag.
  void Raw(void* data, std::size_t n);
  std::uint8_t RawU8();
  std::int16_t RawI16();
  std::uint16_t RawU16() { return static_cast<std::uint16_t>(RawI16()); }
  std::int32_t RawI32();
  std::uint32_t RawU32() { return static_cast<std::uint32_t>(RawI32()); }
  Value RawExtended();
  double RawReal48();
  // Skips n bytes; fails like a read when fewer remain.
  void Skip(std::size_t n);

  // The tag of the next value without consuming it; fails at the end of the stream.
  std::uint8_t PeekTag() const;
  std::size_t Position() const { return pos_; }
  void Seek(std::size_t pos);
  std::size_t Size() const { return size_; }
  std::size_t Remaining() const { return size_ - pos_; }
  bool AtEnd() const { return pos_ >= size_; }
  // The file format version the stream was written with (1..44).
  int Version() const { return version_; }
  void SetVersion(int v) { version_ = v; }

 private:
  const std::uint8_t* Take(std::size_t n);
  std::uint8_t Tag() { return *Take(1); }

  const std::uint8_t* p_;
  std::size_t size_;
  std::size_t pos_ = 0;
  int version_;
};
