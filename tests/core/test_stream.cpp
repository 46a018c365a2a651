/*
 * Pins down the tagged binary format byte by byte: values go through a TWriter into a ByteBuffer,
 * the bytes are compared with literal lists, and a TReader takes them back. Tagged calls put a
 * one-byte type tag before the value, while the Raw calls write bare fields, so their reader must
 * ask in the order and widths of the writer. Bad tags, short data and false lengths have to end in
 * a StreamError.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/Stream.h"
#include "platform/Ansi.h"

namespace {
ByteBuffer Bytes(std::initializer_list<int> l) {
  ByteBuffer b;
  for (int v : l) b.push_back(static_cast<std::uint8_t>(v));
  return b;
}
}  // namespace

TEST(Stream, IntegerTakesTheSmallestForm) {
  // The values sit around the size limits. 128 needs tag 3 because a lone 0x80 would read back as
  // -128, and 40000 (0x9C40) exceeds 32767, so it takes tag 4 and four bytes, lowest first.
  struct Case { std::int32_t v; ByteBuffer bytes; } cases[] = {
      {127, Bytes({2, 0x7F})},
      {-128, Bytes({2, 0x80})},
      {128, Bytes({3, 0x80, 0x00})},
      {-129, Bytes({3, 0x7F, 0xFF})},
      {32767, Bytes({3, 0xFF, 0x7F})},
      {40000, Bytes({4, 0x40, 0x9C, 0x00, 0x00})},
      {-40000, Bytes({4, 0xC0, 0x63, 0xFF, 0xFF})},
  };
  for (auto& c : cases) {
    ByteBuffer b;
    TWriter(b).Integer(c.v);
    EXPECT_EQ(b, c.bytes) << c.v;
    TReader r(b);
    EXPECT_EQ(r.Integer(), c.v);
    EXPECT_TRUE(r.AtEnd());
  }
}

TEST(Stream, FloatIsTheTenByteExtendedForm) {
  ByteBuffer b;
  TWriter(b).Float(1.5L);
  // 1.5 is binary 1.1: the 64-bit significand keeps its leading 1 and is 0xC0 followed by zeros,
  // the exponent is 0x3FFF, and both are stored low byte first.
  EXPECT_EQ(b, Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F}));
  // Extended values that a double cannot hold round-trip exactly.
  Value third = 1.0L / 3.0L;
  b.clear();
  TWriter(b).Float(third);
  EXPECT_EQ(TReader(b).Float(), third);
}

TEST(Stream, FloatAcceptsOlderNumberForms) {
  double d = 2.25;
  ByteBuffer dbl = Bytes({21});
  dbl.insert(dbl.end(), reinterpret_cast<std::uint8_t*>(&d), reinterpret_cast<std::uint8_t*>(&d) + 8);
  // Tag 19 holds a signed 64-bit integer, low byte first: a 1 in the fifth byte is 2^32, and eight
  // 0xFF bytes are -1.
  struct Case { ByteBuffer bytes; Value v; } cases[] = {
      {Bytes({2, 0xFE}), -2},
      {Bytes({3, 0x80, 0x00}), 128},
      {Bytes({4, 0x40, 0x9C, 0, 0}), 40000},
      {Bytes({19, 0, 0, 0, 0, 1, 0, 0, 0}), 4294967296.0L},
      {Bytes({19, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), -1},
      {dbl, 2.25},
  };
  for (auto& c : cases) {
    TReader r(c.bytes);
    EXPECT_EQ(r.Float(), c.v);
    EXPECT_TRUE(r.AtEnd());
  }
}

TEST(Stream, StringChoosesItsTag) {
  ByteBuffer b;
  TWriter(b).String("Counter");
  EXPECT_EQ(b, Bytes({6, 7, 'C', 'o', 'u', 'n', 't', 'e', 'r'}));

  b.clear();
  TWriter(b).String("Zähler"_a);
  // The length counts UTF-8 bytes, not characters: six letters give 7 because ä takes C3 A4.
  // Reading turns the pair back into the single byte E4.
  EXPECT_EQ(b, Bytes({20, 7, 0, 0, 0, 'Z', 0xC3, 0xA4, 'h', 'l', 'e', 'r'}));
  EXPECT_EQ(TReader(b).String(), "Z\xE4hler");

  b.clear();
  std::string longText(300, 'x');
  TWriter(b).String(longText);
  EXPECT_EQ(b.size(), 1u + 4u + 300u);
  EXPECT_EQ(b[0], 12);
  EXPECT_EQ(b[1], 0x2C);
  EXPECT_EQ(b[2], 0x01);
  EXPECT_EQ(TReader(b).String(), longText);
}

TEST(Stream, StringReadsEveryTextTag) {
  struct Case { ByteBuffer bytes; std::string text; } cases[] = {
      {Bytes({6, 1, 0xE4}), "\xE4"},                                   // ANSI byte as stored
      {Bytes({12, 2, 0, 0, 0, 'a', 'b'}), "ab"},
      {Bytes({18, 2, 0, 0, 0, 0xE4, 0x00, 0xAC, 0x20}), "\xE4\x80"},  // "ä€" in UTF-16
      {Bytes({18, 1, 0, 0, 0, 0x3A, 0x04}), "?"},                      // Cyrillic: not in the code page
      {Bytes({20, 3, 0, 0, 0, 0xE2, 0x82, 0xAC}), "\x80"},
      {Bytes({6, 0}), ""},
  };
  for (auto& c : cases) {
    TReader r(c.bytes);
    EXPECT_EQ(r.String(), c.text);
    EXPECT_TRUE(r.AtEnd());
  }
}

TEST(Stream, BooleanAndChar) {
  ByteBuffer b;
  TWriter w(b);
  w.Boolean(true);
  w.Boolean(false);
  w.Char('A');
  EXPECT_EQ(b, Bytes({9, 8, 6, 1, 'A'}));
  TReader r(b);
  EXPECT_TRUE(r.Boolean());
  EXPECT_FALSE(r.Boolean());
  EXPECT_EQ(r.Char(), 'A');

  // Any other tag reads false and is consumed with nothing after it.
  ByteBuffer odd = Bytes({2, 9});
  TReader r2(odd);
  EXPECT_FALSE(r2.Boolean());
  EXPECT_EQ(r2.Position(), 1u);
  EXPECT_TRUE(r2.Boolean());

  ByteBuffer two = Bytes({6, 2, 'a', 'b'});
  TReader r3(two);
  EXPECT_THROW(r3.Char(), StreamError);
}

TEST(Stream, ErrorsCarryTheSystemTexts) {
  ByteBuffer wrongTag = Bytes({6, 1, 'x'});
  try {
    TReader(wrongTag).Integer();
    FAIL();
  } catch (const StreamError& e) {
    EXPECT_EQ(e.kind(), StreamError::InvalidValue);
    EXPECT_EQ(std::string(e.what()), "Ungültiger Eigenschaftswert"_a);
  }
  ByteBuffer truncated = Bytes({4, 1, 2});
  try {
    TReader(truncated).Integer();
    FAIL();
  } catch (const StreamError& e) {
    EXPECT_EQ(e.kind(), StreamError::ReadError);
    EXPECT_EQ(std::string(e.what()), "Stream-Lesefehler");
  }
  ByteBuffer empty;
  EXPECT_THROW(TReader(empty).Boolean(), StreamError);
  // The claimed length is 2147483647 with one byte behind it. A reader that allocated before
  // comparing with what is left could fail with another exception than StreamError.
  ByteBuffer lieLength = Bytes({12, 0xFF, 0xFF, 0xFF, 0x7F, 'a'});
  EXPECT_THROW(TReader(lieLength).String(), StreamError);
  ByteBuffer lieWide = Bytes({18, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 0});
  EXPECT_THROW(TReader(lieWide).String(), StreamError);
}

TEST(Stream, RawFieldsAreLittleEndianWithoutTag) {
  ByteBuffer b;
  TWriter w(b);
  w.RawU8(0xAB);
  w.RawI16(-2);
  w.RawU32(0x12345678);
  w.RawExtended(1.5L);
  EXPECT_EQ(b, Bytes({0xAB, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F}));
  TReader r(b);
  EXPECT_EQ(r.RawU8(), 0xAB);
  EXPECT_EQ(r.RawI16(), -2);
  EXPECT_EQ(r.RawU32(), 0x12345678u);
  EXPECT_EQ(r.RawExtended(), 1.5L);
  EXPECT_THROW(r.RawU8(), StreamError);
}

// Random and truncated input: only the two read errors may come out, never a crash or an
// overread (the sanitizers watch the latter).
TEST(Stream, FuzzedInputOnlyFailsCleanly) {
  std::mt19937 rng(12345);
  ByteBuffer valid;
  TWriter w(valid);
  w.Integer(40000);
  w.Float(2.5L);
  w.String("Zähler"_a);
  w.String(std::string(300, 'q'));
  w.Boolean(true);
  w.Char('c');
  for (int round = 0; round < 20000; ++round) {
    ByteBuffer b;
    if (round % 2 == 0) {
      b.assign(valid.begin(), valid.begin() + (rng() % (valid.size() + 1)));
      // Every fourth round also overwrites one byte; the other even rounds are pure truncations,
      // from empty to the whole buffer.
      if (!b.empty() && round % 4 == 0) b[rng() % b.size()] = static_cast<std::uint8_t>(rng());
    } else {
      b.resize(rng() % 24);
      // About a quarter of the bytes are drawn from 2 to 21, the span of the tags used above, so
      // that more buffers get past the tag check.
      for (auto& x : b) x = static_cast<std::uint8_t>(rng() % 4 == 0 ? (2 + rng() % 20) : rng());
    }
    // Copy into an exactly-sized heap block so that ASan sees any read past its end.
    auto* heap = new std::uint8_t[b.size() ? b.size() : 1];
    std::copy(b.begin(), b.end(), heap);
    TReader r(heap, b.size());
    try {
      // The first StreamError ends the round; any other exception type passes the catch below and
      // fails the test.
      for (int k = 0; k < 16; ++k) {
        switch ((round + k) % 6) {
          case 0: r.Integer(); break;
          case 1: r.Float(); break;
          case 2: r.String(); break;
          case 3: r.Boolean(); break;
          case 4: r.Char(); break;
          case 5: r.RawExtended(); break;
        }
      }
    } catch (const StreamError&) {
    }
    EXPECT_LE(r.Position(), b.size());
    delete[] heap;
  }
}
