/*
 * Checks the six-byte Real48 conversion against known byte rows, at its limits, and as an untagged
 * field between TWriter and TReader. EncodeReal48 fills six bytes the caller provides, and
 * DecodeReal48 reads six from a pointer. Encoding rounds, so decoded fractions are compared within
 * a tolerance but bytes exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/Stream.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Enc(double v) {
  std::uint8_t b[6];
  EncodeReal48(v, b);
  return Bytes(b, b + 6);
}

// The sampling intervals as older records store them.
TEST(Real48, StoredIntervalsEncodeAndDecodeExactly) {
  struct Row {
    double v;
    Bytes bytes;
  };
  // Byte 0 is the exponent plus 129, and the top bit of the last byte is the sign. 5 is 1.25 x
  // 2^2, hence 0x83, with the fraction 0.25 as 0x20 in the last byte.
  const Row rows[] = {
      {-1, {0x81, 0, 0, 0, 0, 0x80}},
      {0.001, {0x77, 0x8D, 0x97, 0x6E, 0x12, 0x03}},
      {0.002, {0x78, 0x8D, 0x97, 0x6E, 0x12, 0x03}},
      {0.005, {0x79, 0x71, 0x3D, 0x0A, 0xD7, 0x23}},
      {0.05, {0x7C, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
      {0.5, {0x80, 0, 0, 0, 0, 0}},
      {1, {0x81, 0, 0, 0, 0, 0}},
      {5, {0x83, 0, 0, 0, 0, 0x20}},
      {30, {0x85, 0, 0, 0, 0, 0x70}},
      {300, {0x89, 0, 0, 0, 0, 0x16}},
      {1800, {0x8B, 0, 0, 0, 0, 0x61}},
      {0, {0, 0, 0, 0, 0, 0}},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Enc(r.v), r.bytes) << r.v;
    double back = DecodeReal48(r.bytes.data());
    EXPECT_NEAR(back, r.v, std::fabs(r.v) * 1e-11) << r.v;
    // Encoding the decoded value again must not drift, or a record could change each time it is
    // loaded and saved.
    EXPECT_EQ(Enc(back), r.bytes) << r.v;
  }
}

TEST(Real48, OutOfRangeValuesStayReadable) {
  // Beyond 2^127 the largest magnitude is kept with its sign; below 2^-128 and NaN become 0.
  Bytes big = Enc(1e300), negBig = Enc(-std::numeric_limits<double>::infinity());
  EXPECT_EQ(big[0], 0xFF);
  EXPECT_GT(DecodeReal48(big.data()), 1.7e38);
  EXPECT_LT(DecodeReal48(negBig.data()), -1.7e38);
  EXPECT_EQ(Enc(1e-300), Bytes(6, 0));
  EXPECT_EQ(Enc(std::nan("")), Bytes(6, 0));
  // Any 6 bytes decode to a finite number; exponent 0 is 0 whatever the fraction says.
  Bytes junk = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(DecodeReal48(junk.data()), 0);
}

TEST(Real48, RawFieldInStream) {
  ByteBuffer buf;
  TWriter w(buf);
  w.RawReal48(0.01);
  w.RawExtended(2.5L);
  EXPECT_EQ(buf, (ByteBuffer{0x7A, 0x71, 0x3D, 0x0A, 0xD7, 0x23, 0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0x40}));
  TReader r(buf, 44);
  EXPECT_NEAR(r.RawReal48(), 0.01, 1e-13);  // 40 significant bits
  EXPECT_EQ(r.RawExtended(), 2.5L);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_THROW(r.RawReal48(), StreamError);  // truncated
}

}  // namespace
