/*
 * Turns typed values and raw fields into bytes and back, low byte first. A tagged write puts one
 * tag byte ahead of its payload; the matching read consumes the tag and takes the payload's width
 * from it. Reads that consume bytes go through Take, which checks the bounds and advances the one
 * shared position, so a short stream ends in a StreamError. Nothing is rewound on failure: after
 * an invalid tag the position stands just behind that tag.
 */
#include "core/Stream.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/RecordError.h"
#include "core/Translator.h"
#include "platform/Ansi.h"

// The extended codec copies the first ten bytes of a long double's memory. Where long double is a
// plain double or a 128-bit type, those bytes would mean something else.
static_assert(LDBL_MANT_DIG == 64, "Value must be the x87 80-bit extended type");

namespace {
// The reader's text in the program's language (a failed open shows it as it is), and the field
// being read when a record reader named it.
std::string StreamErrorText(StreamError::Kind k) {
  std::string text = k == StreamError::InvalidValue
                         ? ByLanguage("Ung\xFCltiger Eigenschaftswert", "Invalid property value", "Valeur de propri\xE9t\xE9 non valide")
                         : ByLanguage("Stream-Lesefehler", "Stream read error", "Erreur de lecture du flux");
  if (std::string field = RecordFieldPath(); !field.empty()) text += ByLanguage(": ", ": ", " : ") + field;
  return text;
}
}  // namespace

// The text is composed while the exception is built, so it keeps the language and field path of
// the moment of the throw.
StreamError::StreamError(Kind k) : std::runtime_error(StreamErrorText(k)), kind_(k) {}

// A Value takes more memory than its ten significant bytes. Only those ten are copied, so padding
// does not reach the stream.
void EncodeExtended(Value v, std::uint8_t out[10]) {
  std::uint8_t raw[sizeof(Value)] = {};
  std::memcpy(raw, &v, sizeof(Value));
  std::memcpy(out, raw, 10);
}

Value DecodeExtended(const std::uint8_t in[10]) {
  std::uint8_t raw[sizeof(Value)] = {};
  std::memcpy(raw, in, 10);
  Value v;
  std::memcpy(&v, raw, sizeof(Value));
  return v;
}

void EncodeReal48(double v, std::uint8_t out[6]) {
  std::memset(out, 0, 6);
  // NaN is the one value unequal to itself. It and zero leave the six cleared bytes, so -0.0 loses
  // its sign.
  if (v != v || v == 0) return;
  bool negative = std::signbit(v);
  int e = 0;
  double m = std::frexp(std::fabs(v), &e);  // m in [0.5, 1): v = m * 2^e = (2m) * 2^(e-1)
  // 40 significant bits: the leading 1 and 39 fraction bits, rounded to nearest, ties to even.
  auto mant = static_cast<std::uint64_t>(std::nearbyint(std::ldexp(m, 40)));
  // A mantissa just below 1 can round up to 2^40, one bit too many. Halving it and raising the
  // exponent keeps the value.
  if (mant == (std::uint64_t{1} << 40)) {
    mant >>= 1;
    ++e;
  }
  // For 1.0, frexp gives m = 0.5 and e = 1, so the exponent byte is 129 and the fraction 0.
  int exponent = e - 1 + 129;
  if (exponent < 1) return;  // too small: 0
  if (exponent > 255 || std::isinf(v)) {
    exponent = 255;
    mant = (std::uint64_t{1} << 40) - 1;
  }
  // Dropping the implicit leading 1 leaves bit 39 clear, which is where the sign goes.
  std::uint64_t fraction = mant & ((std::uint64_t{1} << 39) - 1);
  out[0] = static_cast<std::uint8_t>(exponent);
  for (int i = 0; i < 5; ++i) out[1 + i] = static_cast<std::uint8_t>(fraction >> (8 * i));
  if (negative) out[5] |= 0x80;
}

double DecodeReal48(const std::uint8_t in[6]) {
  if (in[0] == 0) return 0;
  std::uint64_t fraction = 0;
  for (int i = 0; i < 5; ++i) fraction |= static_cast<std::uint64_t>(in[1 + i]) << (8 * i);
  // Byte 5 brought the sign bit along; it must go before the leading 1 takes its place.
  fraction &= (std::uint64_t{1} << 39) - 1;
  double v = std::ldexp(static_cast<double>(fraction | (std::uint64_t{1} << 39)), in[0] - 129 - 39);
  return (in[5] & 0x80) ? -v : v;
}

// ---- writer ---------------------------------------------------------------

void TWriter::Raw(const void* data, std::size_t n) {
  auto* b = static_cast<const std::uint8_t*>(data);
  out_.insert(out_.end(), b, b + n);
}

void TWriter::RawI16(std::int16_t v) {
  std::uint16_t u = static_cast<std::uint16_t>(v);
  std::uint8_t b[2] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8)};
  Raw(b, 2);
}

void TWriter::RawI32(std::int32_t v) {
  std::uint32_t u = static_cast<std::uint32_t>(v);
  std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                       static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
  Raw(b, 4);
}

void TWriter::RawExtended(Value v) {
  std::uint8_t b[10];
  EncodeExtended(v, b);
  Raw(b, 10);
}

void TWriter::RawReal48(double v) {
  std::uint8_t b[6];
  EncodeReal48(v, b);
  Raw(b, 6);
}

// The smallest width that fits is chosen: 100 takes two bytes with its tag, 200 three and 40000
// five.
void TWriter::Integer(std::int32_t v) {
  if (v >= -128 && v <= 127) {
    RawU8(tagInt8);
    RawU8(static_cast<std::uint8_t>(static_cast<std::int8_t>(v)));
  } else if (v >= -32768 && v <= 32767) {
    RawU8(tagInt16);
    RawI16(static_cast<std::int16_t>(v));
  } else {
    RawU8(tagInt32);
    RawI32(v);
  }
}

void TWriter::Float(Value v) {
  RawU8(tagExtended);
  RawExtended(v);
}

void TWriter::String(const std::string& ansi) {
  if (OnString) OnString(ansi);
  std::string utf8 = AnsiToUtf8(ansi);
  // Text that the conversion leaves unchanged, such as plain ASCII, takes the shorter ANSI forms;
  // other text is stored as UTF-8.
  if (utf8 != ansi) {
    RawU8(tagUtf8String);
    RawU32(static_cast<std::uint32_t>(utf8.size()));
    Raw(utf8.data(), utf8.size());
  } else if (ansi.size() <= 255) {
    RawU8(tagString);
    RawU8(static_cast<std::uint8_t>(ansi.size()));
    Raw(ansi.data(), ansi.size());
  } else {
    RawU8(tagLString);
    RawU32(static_cast<std::uint32_t>(ansi.size()));
    Raw(ansi.data(), ansi.size());
  }
}

void TWriter::Boolean(bool b) { RawU8(b ? tagTrue : tagFalse); }

void TWriter::Char(char c) { String(std::string(1, c)); }

// ---- reader ---------------------------------------------------------------

const std::uint8_t* TReader::Take(std::size_t n) {
  // Comparing with the bytes left, not adding n to pos_, keeps a huge n from wrapping round. This
  // relies on pos_ <= size_, which Seek also keeps.
  if (n > size_ - pos_) throw StreamError(StreamError::ReadError);
  const std::uint8_t* r = p_ + pos_;
  pos_ += n;
  return r;
}

void TReader::Raw(void* data, std::size_t n) {
  const std::uint8_t* b = Take(n);
  if (n) std::memcpy(data, b, n);
}

void TReader::Skip(std::size_t n) { Take(n); }

void TReader::Seek(std::size_t pos) {
  if (pos > size_) throw StreamError(StreamError::ReadError);
  pos_ = pos;
}

std::uint8_t TReader::PeekTag() const {
  if (pos_ >= size_) throw StreamError(StreamError::ReadError);
  return p_[pos_];
}

std::uint8_t TReader::RawU8() { return *Take(1); }

std::int16_t TReader::RawI16() {
  const std::uint8_t* b = Take(2);
  return static_cast<std::int16_t>(b[0] | (b[1] << 8));
}

std::int32_t TReader::RawI32() {
  const std::uint8_t* b = Take(4);
  // The bytes are widened to unsigned first, since shifting a byte of 0x80 or more by 24 would
  // overflow an int.
  return static_cast<std::int32_t>(std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) |
                                   (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24));
}

Value TReader::RawExtended() { return DecodeExtended(Take(10)); }

double TReader::RawReal48() { return DecodeReal48(Take(6)); }

std::int32_t TReader::Integer() {
  switch (Tag()) {
    // The signed cast restores the sign: byte 0xFF is -1, not 255.
    case tagInt8: return static_cast<std::int8_t>(RawU8());
    case tagInt16: return RawI16();
    case tagInt32: return RawI32();
    default: throw StreamError(StreamError::InvalidValue);
  }
}

Value TReader::Float() {
  switch (Tag()) {
    case tagExtended: return RawExtended();
    case tagDouble: {
      double d;
      Raw(&d, 8);
      return d;
    }
    // Integer tags are accepted as well, so a field once written by Integer can be read as a
    // Float.
    case tagInt8: return static_cast<std::int8_t>(RawU8());
    case tagInt16: return RawI16();
    case tagInt32: return RawI32();
    case tagInt64: {
      const std::uint8_t* b = Take(8);
      std::uint64_t u = 0;
      for (int i = 7; i >= 0; --i) u = (u << 8) | b[i];
      return static_cast<Value>(static_cast<std::int64_t>(u));
    }
    default: throw StreamError(StreamError::InvalidValue);
  }
}

std::string TReader::String() {
  switch (Tag()) {
    case tagString: {
      std::size_t n = RawU8();
      const std::uint8_t* b = Take(n);
      return std::string(reinterpret_cast<const char*>(b), n);
    }
    case tagLString: {
      std::size_t n = RawU32();
      const std::uint8_t* b = Take(n);
      return std::string(reinterpret_cast<const char*>(b), n);
    }
    case tagUtf8String: {
      std::size_t n = RawU32();
      const std::uint8_t* b = Take(n);
      return Utf8ToAnsi(std::string_view(reinterpret_cast<const char*>(b), n));
    }
    case tagWString: {
      std::size_t n = RawU32();
      // n counts 16-bit units. Checking it against half the remaining bytes comes before the
      // string is allocated, so a bad length cannot ask for gigabytes.
      if (n > (size_ - pos_) / 2) throw StreamError(StreamError::ReadError);
      const std::uint8_t* b = Take(n * 2);
      std::u16string w(n, u'\0');
      for (std::size_t i = 0; i < n; ++i) w[i] = static_cast<char16_t>(b[2 * i] | (b[2 * i + 1] << 8));
      return Utf16ToAnsi(w);
    }
    default: throw StreamError(StreamError::InvalidValue);
  }
}

// The tag itself is the value, with no payload; a tag other than tagTrue reads as false.
bool TReader::Boolean() { return Tag() == tagTrue; }

char TReader::Char() {
  std::string s = String();
  if (s.size() > 1) throw StreamError(StreamError::InvalidValue);
  return s.empty() ? '\0' : s[0];
}
