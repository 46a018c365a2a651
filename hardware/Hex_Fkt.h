#pragma once
// Byte-sequence texts: the prefixes, suffixes and sync bytes of serial and network transfers
// are typed as blank-separated tokens, each a text in double quotes ("Hello"), a hexadecimal
// byte with a leading "$" ($0D) or a decimal byte (13).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// Every caller keeps its bytes in a buffer of this size, so a text yields at most 255 bytes.
constexpr std::size_t kByteSequenceBuffer = 256;

// Parses text into buffer and returns the number of bytes written; a zero byte follows them
// and is not counted. Never fails: unreadable tokens give 0 bytes of value. Bytes that would
// not leave room for the closing zero within capacity are dropped, so no text can write past
// the caller's buffer. A capacity of 0 writes nothing.
int ParseByteSequence(const std::string& text, std::uint8_t* buffer, std::size_t capacity);
inline int ParseByteSequence(const std::string& text, std::array<std::uint8_t, kByteSequenceBuffer>& buffer) {
  return ParseByteSequence(text, buffer.data(), buffer.size());
}

// The number of bytes text yields, without any buffer's limit (editors refuse texts that
// yield more than kByteSequenceBuffer - 1).
std::size_t ByteSequenceLength(const std::string& text);
// The hexadecimal preview of text: " XX" per byte, cut to 255 characters (85 bytes).
std::string ByteSequencePreview(const std::string& text);

// A hexadecimal token without its "$": the first two hexadecimal digits in it, 0 without any.
std::uint8_t HexByteValue(const std::string& token);
// A decimal token: its digits read as a number; 0 without digits or above 255.
std::uint8_t DecByteValue(const std::string& token);
inline std::uint8_t HiNibble(std::uint8_t b) { return b >> 4; }
inline std::uint8_t LoNibble(std::uint8_t b) { return b & 15; }
