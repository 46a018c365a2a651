#include <gtest/gtest.h>

#include <vector>

#include "hardware/Hex_Fkt.h"

namespace {
std::vector<int> Parse(const std::string& text) {
  std::array<std::uint8_t, kByteSequenceBuffer> buf;
  buf.fill(0xEE);
  int n = ParseByteSequence(text, buf);
  EXPECT_EQ(buf[n], 0) << "zero byte after the bytes of \"" << text << "\"";
  return std::vector<int>(buf.begin(), buf.begin() + n);
}
}  // namespace

TEST(ByteSequence, Tokens) {
  struct Case { const char* text; std::vector<int> bytes; } cases[] = {
      {"13 10", {0x0D, 0x0A}},
      {"$0D $0A", {0x0D, 0x0A}},
      {"$0d $0a", {0x0D, 0x0A}},
      {"\"AB\" 0 $ff", {'A', 'B', 0, 0xFF}},
      {"$", {0}},
      {"$1G2", {0x12}},
      {"$ABC", {0xAB}},
      {"300", {0}},
      {"255", {255}},
      {"1.5", {15}},
      {"-5", {5}},
      {"xyz", {0}},
      {"\"open end", {'o', 'p', 'e', 'n', ' ', 'e', 'n', 'd'}},
      {"\"\"", {}},
      {"", {}},
      {"    ", {}},
      {"1    2", {1, 2}},
      {"\"a b\"7", {'a', ' ', 'b', 7}},
      // A quote inside a token belongs to the token (no digits there, so 0).
      {"x\"y\"", {0}},
      {"00000000000000000000000000000000000042", {42}},
  };
  for (auto& c : cases) EXPECT_EQ(Parse(c.text), c.bytes) << c.text;
}

TEST(ByteSequence, LongTextsStayWithinTheBuffer) {
  std::string text = "\"" + std::string(400, 'x') + "\"";
  std::array<std::uint8_t, kByteSequenceBuffer> buf;
  EXPECT_EQ(ParseByteSequence(text, buf), 255);
  EXPECT_EQ(buf[255], 0);

  std::uint8_t small[4] = {9, 9, 9, 9};
  EXPECT_EQ(ParseByteSequence("1 2 3 4 5", small, 3), 2);
  EXPECT_EQ(small[0], 1);
  EXPECT_EQ(small[1], 2);
  EXPECT_EQ(small[2], 0);
  EXPECT_EQ(small[3], 9);
  EXPECT_EQ(ParseByteSequence("1", small, 0), 0);
}

TEST(ByteSequence, OnlyTheFirst255CharactersOfATokenCount) {
  // The token is cut before its digits, so it reads as no digits.
  EXPECT_EQ(Parse("$" + std::string(300, 'x') + "41"), std::vector<int>{0});
  EXPECT_EQ(Parse(std::string(260, 'x') + "7"), std::vector<int>{0});
}

TEST(ByteSequence, Nibbles) {
  EXPECT_EQ(HiNibble(0xA7), 0x0A);
  EXPECT_EQ(LoNibble(0xA7), 0x07);
}

TEST(ByteSequence, LengthIsUncappedAndThePreviewShowsAtMost85Bytes) {
  EXPECT_EQ(ByteSequenceLength(""), 0u);
  EXPECT_EQ(ByteSequenceLength("\"AB\" $0D 10"), 4u);
  const std::string long300 = "\"" + std::string(300, 'A') + "\"";
  EXPECT_EQ(ByteSequenceLength(long300), 300u);
  EXPECT_EQ(ByteSequencePreview("\"AB\" $0d 10"), " 41 42 0D 0A");
  const std::string preview = ByteSequencePreview(long300);
  EXPECT_EQ(preview.size(), 255u);
  EXPECT_EQ(preview.substr(0, 6), " 41 41");
}
