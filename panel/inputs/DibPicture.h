#pragma once
// A device-independent bitmap kept as the bytes of its BMP file: file header, info header,
// colour table, pixel rows. Pictures embedded in element records are stored this way, so a
// record reads and writes back byte for byte; the quarter turns work on the stored rows.
// Every header is checked before a byte is used, so a damaged picture is refused, never
// overread. Qt-free.
#include <cstdint>
#include <vector>

#include "core/Stream.h"
#include "platform/Bitmap.h"

class TDibPicture {
 public:
  TDibPicture() = default;

  bool Empty() const { return bytes_.empty(); }
  int Width() const { return width_; }
  int Height() const { return height_; }  // always positive
  int BitCount() const { return bitCount_; }
  const ByteBuffer& Bytes() const { return bytes_; }

  // Takes a whole BMP file; throws StreamError(InvalidValue) when it is not a valid one.
  void LoadFromBytes(const ByteBuffer& bytes);
  // Reads one BMP file from the stream: exactly the number of bytes its file header gives.
  // A header that claims more than the stream holds fails with ReadError before anything is
  // taken; one that is malformed or too short for its own pixels fails with InvalidValue.
  void ReadFromStream(TReader& r);
  void WriteToStream(TWriter& w) const;
  // A 24-bit picture of the bitmap's pixels.
  void Assign(const TBitmap& bmp);
  void Clear();

  // The pixels for drawing (the Transparent flags of the picture are kept by the caller).
  TBitmap ToBitmap() const;

  // Quarter turn anticlockwise, half turn, quarter turn clockwise. The picture keeps its bit
  // depth and colour table; the image size field becomes 0 and the file size is recomputed.
  void RotateLeft();
  void Rotate180();
  void RotateRight();

  friend bool operator==(const TDibPicture& a, const TDibPicture& b) { return a.bytes_ == b.bytes_; }

 private:
  struct Layout {
    std::uint32_t fileSize = 0;
    std::uint32_t infoSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative: rows stored from the top
    int bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t pixelOffset = 0;
    std::uint32_t tableOffset = 0;
    int tableEntries = 0;
    int tableEntrySize = 4;
    std::uint32_t masks[3] = {0, 0, 0};
    std::uint64_t rowBytes = 0;
  };
  // Checks the headers of a BMP file of `size` bytes; throws StreamError(InvalidValue).
  static Layout Parse(const std::uint8_t* p, std::size_t size);
  void Adopt(ByteBuffer bytes);
  // Rebuilds the file with the given pixel rows and info-header size fields.
  void Rebuild(const Layout& src, std::int32_t newWidth, std::int32_t newHeight, const ByteBuffer& pixels);

  ByteBuffer bytes_;
  Layout layout_;
  int width_ = 0;
  int height_ = 0;
  int bitCount_ = 0;
};
