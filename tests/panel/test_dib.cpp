// Pictures kept as BMP files: checked headers, quarter turns on the stored rows.
#include <gtest/gtest.h>

#include <functional>

#include "core/Stream.h"
#include "panel/inputs/DibPicture.h"

namespace {

// Stores the low byte first, as BMP headers need it. It overwrites in place, so the buffer must
// already reach at + 2.
void Put16(ByteBuffer& b, size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
// Same byte order for four bytes. Negative heights and impossible sizes pass through as plain bit
// patterns.
void Put32(ByteBuffer& b, size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A BMP of any depth with a grey-ramp colour table and pixels from a formula; rows bottom-up
// unless topDown.
ByteBuffer MakeBmp(int w, int h, int bpp, bool topDown = false, std::uint32_t imageSize = 0) {
  // Only depths up to 8 bits have a colour table: 2, 16 or 256 entries of four bytes each.
  const int entries = bpp <= 8 ? (1 << bpp) : 0;
  // Rows are padded to whole 32-bit units. For 13 pixels of 24 bits, (312 + 31) / 32 gives 10
  // units, that is 40 bytes with 39 used.
  const size_t row = static_cast<size_t>((w * bpp + 31) / 32) * 4;
  const size_t off = 14 + 40 + 4 * entries;
  ByteBuffer b(off + row * h, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, static_cast<std::uint32_t>(off));
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<std::uint32_t>(w));
  // A negative height marks rows stored from the top down.
  Put32(b, 22, static_cast<std::uint32_t>(topDown ? -h : h));
  Put16(b, 26, 1);
  Put16(b, 28, static_cast<std::uint16_t>(bpp));
  Put32(b, 34, imageSize);
  for (int i = 0; i < entries; ++i) {
    // There are at least two entries here, so the divisor is never zero. The three channels are
    // derived differently from g, so no two entries share a colour and a wrong pixel index shows
    // up as a wrong colour.
    const int g = i * 255 / (entries - 1);
    b[54 + 4 * i] = static_cast<std::uint8_t>(g);
    b[55 + 4 * i] = static_cast<std::uint8_t>(255 - g);
    b[56 + 4 * i] = static_cast<std::uint8_t>(g / 2);
  }
  for (int y = 0; y < h; ++y)
    for (size_t k = 0; k < row; ++k) b[off + row * y + k] = static_cast<std::uint8_t>((y * 31 + k * 17 + 5) & 0xFF);
  // Clear the padding bits beyond the last pixel of each row, as a writer would.
  const size_t usedBits = static_cast<size_t>(w) * bpp;
  // The four-turn test compares whole files, and leftover bits in the padding would have no pixel
  // to travel with. With 13 pixels of 1 bit, bits 13 to 31 of each row are cleared, counted from
  // the highest bit of each byte.
  for (int y = 0; y < h; ++y)
    for (size_t bit = usedBits; bit < row * 8; ++bit) b[off + row * y + bit / 8] &= static_cast<std::uint8_t>(~(0x80 >> (bit % 8)));
  return b;
}

}  // namespace

TEST(Dib, FourLeftTurnsRestoreEveryDepth) {
  // 13 x 7 is not square and 13 pixels do not fill a row at low depths, so swapped sides and wrong
  // padding both show.
  for (int bpp : {1, 4, 8, 16, 24, 32})
    for (bool topDown : {false, true}) {
      TDibPicture p;
      p.LoadFromBytes(MakeBmp(13, 7, bpp, topDown));
      const ByteBuffer original = p.Bytes();
      const TBitmap pixels = p.ToBitmap();
      p.RotateLeft();
      EXPECT_EQ(p.Width(), 7);
      EXPECT_EQ(p.Height(), 13);
      EXPECT_EQ(p.BitCount(), bpp);
      // Anticlockwise: the top-right pixel goes to the top-left.
      const TBitmap turned = p.ToBitmap();
      // Pixel (x, y) moves to (y, 12 - x); the top-right one, (12, 0), arrives at (0, 0).
      for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x)
          ASSERT_EQ(turned.Pixel(y, 12 - x), pixels.Pixel(x, y)) << bpp << " " << x << "," << y;
      p.RotateLeft();
      p.RotateLeft();
      p.RotateLeft();
      // Exact equality covers headers and padding too. It holds because MakeBmp stored an image
      // size of 0 here.
      EXPECT_EQ(p.Bytes(), original) << "bpp " << bpp << (topDown ? " top-down" : "");
    }
}

TEST(Dib, HalfTurnAndRightTurn) {
  TDibPicture p;
  p.LoadFromBytes(MakeBmp(5, 3, 24));
  const TBitmap a = p.ToBitmap();
  p.Rotate180();
  const TBitmap b = p.ToBitmap();
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(b.Pixel(4 - x, 2 - y), a.Pixel(x, y));
  // The second half turn brings the picture back to a, so the right turn can be compared with a
  // directly.
  p.Rotate180();
  p.RotateRight();
  const TBitmap c = p.ToBitmap();
  // Turning right sends (x, y) to (2 - y, x), so the top-left pixel becomes the top-right one of a
  // 3 x 5 picture.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(c.Pixel(2 - y, x), a.Pixel(x, y));
}

TEST(Dib, TurningDropsTheImageSizeAndKeepsThePixels) {
  TDibPicture p;
  // 13 * 3 * 7 + 7 = 280 bytes: seven rows of 39 pixel bytes and one padding byte.
  ByteBuffer b = MakeBmp(13, 7, 24, false, 13 * 3 * 7 + 7);  // a stored image size
  p.LoadFromBytes(b);
  const TBitmap pixels = p.ToBitmap();
  for (int i = 0; i < 4; ++i) p.RotateLeft();
  EXPECT_EQ(p.ToBitmap(), pixels);
  // 280 has the low byte 24, so a zero here shows that the stored size was dropped. The files then
  // differ, which is why only pixels are compared above.
  EXPECT_EQ(p.Bytes()[34], 0);
}

TEST(Dib, StreamReadTakesExactlyItsOwnBytes) {
  ByteBuffer a = MakeBmp(3, 2, 8), b = MakeBmp(2, 2, 1);
  ByteBuffer s = a;
  s.insert(s.end(), b.begin(), b.end());
  // One foreign byte behind the two pictures: reading too far would swallow it, and reading too
  // little would leave more than one byte.
  s.push_back(0x42);
  TReader r(s);
  TDibPicture p, q;
  p.ReadFromStream(r);
  q.ReadFromStream(r);
  EXPECT_EQ(p.Bytes(), a);
  EXPECT_EQ(q.Bytes(), b);
  EXPECT_EQ(r.Remaining(), 1u);
}

TEST(Dib, DamagedHeadersAreRefused) {
  struct Case {
    const char* what;
    std::function<void(ByteBuffer&)> damage;
    StreamError::Kind kind;
  };
  // Each case spoils one rule of an otherwise valid file. A size beyond the stream's end is a
  // ReadError; values that contradict each other or are not supported are InvalidValue.
  const Case cases[] = {
      {"not BM", [](ByteBuffer& b) { b[0] = 'X'; }, StreamError::InvalidValue},
      {"size beyond the stream", [](ByteBuffer& b) { Put32(b, 2, 0xFFFFFFF0u); }, StreamError::ReadError},
      {"size below its pixels", [](ByteBuffer& b) { Put32(b, 2, 70); }, StreamError::InvalidValue},
      {"info header past the file", [](ByteBuffer& b) { Put32(b, 14, 120); Put32(b, 2, 100); }, StreamError::InvalidValue},
      {"unknown header size", [](ByteBuffer& b) { Put32(b, 14, 20); }, StreamError::InvalidValue},
      {"zero width", [](ByteBuffer& b) { Put32(b, 18, 0); }, StreamError::InvalidValue},
      {"huge width", [](ByteBuffer& b) { Put32(b, 18, 0x7FFFFFFF); }, StreamError::InvalidValue},
      {"most negative height", [](ByteBuffer& b) { Put32(b, 22, 0x80000000u); }, StreamError::InvalidValue},
      {"planes", [](ByteBuffer& b) { Put16(b, 26, 2); }, StreamError::InvalidValue},
      {"bit count 7", [](ByteBuffer& b) { Put16(b, 28, 7); }, StreamError::InvalidValue},
      {"run-length", [](ByteBuffer& b) { Put32(b, 30, 1); }, StreamError::InvalidValue},
      {"colour table too long", [](ByteBuffer& b) { Put32(b, 46, 300); }, StreamError::InvalidValue},
      {"pixels before the table ends", [](ByteBuffer& b) { Put32(b, 10, 60); }, StreamError::InvalidValue},
      {"pixels past the end", [](ByteBuffer& b) { Put32(b, 10, static_cast<std::uint32_t>(b.size() - 2)); },
       StreamError::InvalidValue},
  };
  for (const Case& c : cases) {
    // 6 x 5 at 8 bits has its pixels at 14 + 40 + 1024 = 1078 and is 1118 bytes long. A pixel
    // offset of 60 thus falls inside the colour table, and size - 2 leaves 2 of the 40 pixel
    // bytes.
    ByteBuffer b = MakeBmp(6, 5, 8);
    c.damage(b);
    TReader r(b);
    TDibPicture p;
    try {
      p.ReadFromStream(r);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const StreamError& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.what;
    }
    // A refused file must leave no partly read picture behind.
    EXPECT_TRUE(p.Empty()) << c.what;
  }
  // Cut short inside the file header.
  ByteBuffer b = MakeBmp(2, 2, 24);
  // Ten bytes end before the 14-byte file header is complete.
  TReader r(b.data(), 10);
  TDibPicture p;
  EXPECT_THROW(p.ReadFromStream(r), StreamError);
}

TEST(Dib, AssignedPixelsComeBack) {
  TBitmap bmp(3, 2);
  bmp.SetPixel(0, 0, RGB(1, 2, 3));
  bmp.SetPixel(2, 1, RGB(250, 128, 7));
  TDibPicture p;
  p.Assign(bmp);
  EXPECT_EQ(p.BitCount(), 24);
  EXPECT_EQ(p.ToBitmap(), bmp);
  // Loading the produced bytes again shows that Assign builds a file that passes the header
  // checks.
  TDibPicture q;
  q.LoadFromBytes(p.Bytes());
  EXPECT_EQ(q, p);
}
