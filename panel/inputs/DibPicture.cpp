/*
 * Checks, stores, converts and turns BMP pictures while keeping them as raw file bytes. A picture
 * from a byte buffer, a stream or a bitmap ends up in Adopt, which has Parse check the headers and
 * only then replaces the stored bytes and the layout. ToBitmap and the turns rely on that layout
 * and do no bounds checks on the rows themselves. The turns move raw pixel values into a new
 * buffer, and Rebuild puts the old headers and colour table in front of it and passes the result
 * through Adopt again.
 */
#include "panel/inputs/DibPicture.h"

#include <cstring>

#include "core/Limits.h"

namespace {

constexpr std::size_t kFileHeader = 14;
// Larger pictures are more than a panel can show and would only serve to exhaust memory.
constexpr std::int64_t kMaxSide = limits::kMaxElementExtent;

// Built byte by byte, lowest byte first, so neither the host's byte order nor the alignment of p
// matters.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

[[noreturn]] void Invalid() { throw StreamError(StreamError::InvalidValue); }

// Stored rows are padded to a multiple of 4 bytes. Five pixels of 24 bits are 120 bits, (120 + 31)
// / 32 = 4 words, so 16 bytes.
std::uint64_t RowBytes(std::int64_t width, int bpp) { return static_cast<std::uint64_t>((width * bpp + 31) / 32) * 4; }

// The value of pixel k of a stored row, as stored (an index or the packed bytes).
std::uint32_t GetRaw(const std::uint8_t* row, std::int64_t k, int bpp) {
  switch (bpp) {
    // The leftmost pixel sits in the highest bit: pixel 10 is in byte 1, shifted down by 5. With 4
    // bits, the even pixel is the upper half of the byte.
    case 1: return (row[k >> 3] >> (7 - (k & 7))) & 1;
    case 4: return (k & 1) ? (row[k >> 1] & 0x0F) : (row[k >> 1] >> 4);
    case 8: return row[k];
    case 16: return U16(row + 2 * k);
    case 24: return row[3 * k] | (row[3 * k + 1] << 8) | (static_cast<std::uint32_t>(row[3 * k + 2]) << 16);
    default: return U32(row + 4 * k);
  }
}

// Counterpart of GetRaw with the same pixel order. Below 8 bits the byte is shared with
// neighbouring pixels, so only the bits of pixel k are replaced.
void SetRaw(std::uint8_t* row, std::int64_t k, int bpp, std::uint32_t v) {
  switch (bpp) {
    case 1: {
      std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (k & 7));
      if (v) row[k >> 3] |= bit;
      else row[k >> 3] &= static_cast<std::uint8_t>(~bit);
      break;
    }
    case 4:
      if (k & 1) row[k >> 1] = static_cast<std::uint8_t>((row[k >> 1] & 0xF0) | (v & 0x0F));
      else row[k >> 1] = static_cast<std::uint8_t>((row[k >> 1] & 0x0F) | ((v & 0x0F) << 4));
      break;
    case 8: row[k] = static_cast<std::uint8_t>(v); break;
    case 16: Put16(row + 2 * k, static_cast<std::uint16_t>(v)); break;
    case 24:
      row[3 * k] = static_cast<std::uint8_t>(v);
      row[3 * k + 1] = static_cast<std::uint8_t>(v >> 8);
      row[3 * k + 2] = static_cast<std::uint8_t>(v >> 16);
      break;
    default: Put32(row + 4 * k, v); break;
  }
}

// Cuts one colour channel out of v and scales it to 0..255. With mask 0x03E0 and v = 0x0200 the
// shift is 5, the channel 16 of at most 31, and the result 16 * 255 / 31 = 131. An empty mask has
// to return first, as the search for its lowest set bit would find none.
int MaskChannel(std::uint32_t v, std::uint32_t mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  std::uint32_t m = mask >> shift;
  return static_cast<int>(((v & mask) >> shift) * 255u / m);
}

}  // namespace

// Each length is checked before the bytes it covers are read, so the order of the tests matters.
// The first test guarantees 26 bytes, enough for the file header and the smallest info header.
TDibPicture::Layout TDibPicture::Parse(const std::uint8_t* p, std::size_t size) {
  Layout L;
  if (size < kFileHeader + 12 || p[0] != 'B' || p[1] != 'M') Invalid();
  L.fileSize = U32(p + 2);
  // The stated size may be smaller than the buffer; Adopt cuts off the rest.
  if (L.fileSize < kFileHeader + 12 || L.fileSize > size) Invalid();
  L.pixelOffset = U32(p + 10);
  L.infoSize = U32(p + 14);
  // The 12-byte header has 16-bit unsigned sides, no compression field and 3-byte colour entries,
  // so the two kinds are read at different offsets.
  const bool core = L.infoSize == 12;
  if (!core && (L.infoSize < 40 || L.infoSize > 124)) Invalid();
  if (kFileHeader + L.infoSize > L.fileSize) Invalid();
  const std::uint8_t* h = p + kFileHeader;
  int planes;
  std::uint32_t clrUsed = 0;
  if (core) {
    L.width = U16(h + 4);
    L.height = U16(h + 6);
    planes = U16(h + 8);
    L.bitCount = U16(h + 10);
    L.tableEntrySize = 3;
  } else {
    L.width = static_cast<std::int32_t>(U32(h + 4));
    L.height = static_cast<std::int32_t>(U32(h + 8));
    planes = U16(h + 12);
    L.bitCount = U16(h + 14);
    L.compression = U32(h + 16);
    clrUsed = U32(h + 32);
  }
  // Widened to 64 bits before the sign change, because the most negative 32-bit height has no
  // positive counterpart in 32 bits.
  const std::int64_t w = L.width, absH = L.height < 0 ? -static_cast<std::int64_t>(L.height) : L.height;
  if (w <= 0 || w > kMaxSide || absH == 0 || absH > kMaxSide || planes != 1) Invalid();
  const int bpp = L.bitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) Invalid();
  std::uint64_t maskBytes = 0;
  if (L.compression == 3) {
    if (bpp != 16 && bpp != 32) Invalid();
    // From 52 bytes on, the info header contains the three masks itself. With a shorter one they
    // follow it, which moves the colour table back by 12 bytes.
    if (L.infoSize >= 52) {
      for (int i = 0; i < 3; ++i) L.masks[i] = U32(h + 40 + 4 * i);
    } else {
      maskBytes = 12;
      if (kFileHeader + L.infoSize + maskBytes > L.fileSize) Invalid();
      for (int i = 0; i < 3; ++i) L.masks[i] = U32(h + L.infoSize + 4 * i);
    }
  } else if (L.compression != 0) {
    Invalid();  // run-length and embedded JPEG/PNG pictures are not taken
  }
  // Zero used colours means a full table: 16 entries at 4 bits. Above 8 bits the pixels do not
  // index a table, but one may still be present and has to be counted in the offset below.
  if (bpp <= 8) {
    const std::uint32_t full = 1u << bpp;
    if (clrUsed > full) Invalid();
    L.tableEntries = static_cast<int>(clrUsed ? clrUsed : full);
  } else {
    if (clrUsed > 256) Invalid();
    L.tableEntries = static_cast<int>(clrUsed);
  }
  L.tableOffset = static_cast<std::uint32_t>(kFileHeader + L.infoSize + maskBytes);
  // The pixels may not begin inside the headers or table. At 8 bits with a 40-byte header and a
  // full table that is 14 + 40 + 256 * 4 = 1078 at the earliest; a gap after the table is allowed.
  const std::uint64_t minOffset = L.tableOffset + static_cast<std::uint64_t>(L.tableEntries) * L.tableEntrySize;
  if (L.pixelOffset < minOffset || L.pixelOffset > L.fileSize) Invalid();
  L.rowBytes = RowBytes(w, bpp);
  // This test is what lets GetRaw read all rows unchecked. The product is formed in 64 bits, so it
  // cannot wrap around to a small number.
  if (L.pixelOffset + L.rowBytes * static_cast<std::uint64_t>(absH) > L.fileSize) Invalid();
  return L;
}

// Parse throws before a member is touched, so a refused picture leaves the previous one in place.
void TDibPicture::Adopt(ByteBuffer bytes) {
  Layout L = Parse(bytes.data(), bytes.size());
  bytes.resize(L.fileSize);
  bytes_ = std::move(bytes);
  layout_ = L;
  width_ = L.width;
  height_ = L.height < 0 ? -L.height : L.height;
  bitCount_ = L.bitCount;
}

void TDibPicture::LoadFromBytes(const ByteBuffer& bytes) { Adopt(bytes); }

void TDibPicture::ReadFromStream(TReader& r) {
  std::uint8_t head[kFileHeader];
  r.Raw(head, kFileHeader);
  if (head[0] != 'B' || head[1] != 'M') Invalid();
  const std::uint32_t fileSize = U32(head + 2);
  // Also keeps the subtraction below from wrapping around. The comparison with the remaining bytes
  // comes before the buffer is allocated, so a false size cannot request a huge one.
  if (fileSize < kFileHeader + 12) Invalid();
  if (fileSize - kFileHeader > r.Remaining()) throw StreamError(StreamError::ReadError);
  ByteBuffer all(fileSize);
  std::memcpy(all.data(), head, kFileHeader);
  r.Raw(all.data() + kFileHeader, fileSize - kFileHeader);
  Adopt(std::move(all));
}

void TDibPicture::WriteToStream(TWriter& w) const { w.Raw(bytes_.data(), bytes_.size()); }

void TDibPicture::Clear() {
  bytes_.clear();
  layout_ = Layout();
  width_ = height_ = bitCount_ = 0;
}

void TDibPicture::Assign(const TBitmap& bmp) {
  if (bmp.Empty()) {
    Clear();
    return;
  }
  const int w = bmp.Width(), h = bmp.Height();
  const std::uint64_t row = RowBytes(w, 24);
  const std::uint32_t image = static_cast<std::uint32_t>(row * static_cast<std::uint64_t>(h));
  // Header fields not set below, such as compression and colours used, stay 0 from this fill, as
  // do the padding bytes of the rows.
  ByteBuffer b(kFileHeader + 40 + image, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(&b[2], static_cast<std::uint32_t>(b.size()));
  Put32(&b[10], kFileHeader + 40);
  std::uint8_t* ih = &b[kFileHeader];
  Put32(ih, 40);
  Put32(ih + 4, static_cast<std::uint32_t>(w));
  Put32(ih + 8, static_cast<std::uint32_t>(h));
  Put16(ih + 12, 1);
  Put16(ih + 14, 24);
  Put32(ih + 20, image);
  for (int y = 0; y < h; ++y) {
    // The positive height means rows are stored from the bottom, so row 0 of the bitmap goes last.
    // Pixels are stored blue, green, red.
    std::uint8_t* out = &b[kFileHeader + 40 + row * static_cast<std::uint64_t>(h - 1 - y)];
    for (int x = 0; x < w; ++x) {
      TColor c = bmp.Pixel(x, y);
      out[3 * x] = static_cast<std::uint8_t>(GetBValue(c));
      out[3 * x + 1] = static_cast<std::uint8_t>(GetGValue(c));
      out[3 * x + 2] = static_cast<std::uint8_t>(GetRValue(c));
    }
  }
  Adopt(std::move(b));
}

TBitmap TDibPicture::ToBitmap() const {
  if (Empty()) return TBitmap();
  const Layout& L = layout_;
  TBitmap out(width_, height_);
  const std::uint8_t* table = bytes_.data() + L.tableOffset;
  for (int y = 0; y < height_; ++y) {
    // Stored row 0 is the bottom line for a positive height and the top line for a negative one.
    const std::int64_t stored = L.height > 0 ? height_ - 1 - y : y;
    const std::uint8_t* row = bytes_.data() + L.pixelOffset + L.rowBytes * static_cast<std::uint64_t>(stored);
    for (int x = 0; x < width_; ++x) {
      const std::uint32_t v = GetRaw(row, x, L.bitCount);
      TColor c = clBlack;
      switch (L.bitCount) {
        case 1:
        case 4:
        case 8:
          // An index past a shortened table keeps the black set above instead of reading beyond
          // the table.
          if (static_cast<int>(v) < L.tableEntries) {
            const std::uint8_t* e = table + v * static_cast<std::uint32_t>(L.tableEntrySize);
            c = RGB(e[2], e[1], e[0]);
          }
          break;
        case 16:
          if (L.compression == 3) c = RGB(MaskChannel(v, L.masks[0]), MaskChannel(v, L.masks[1]), MaskChannel(v, L.masks[2]));
          else c = RGB(MaskChannel(v, 0x7C00), MaskChannel(v, 0x03E0), MaskChannel(v, 0x001F));
          break;
        case 24: c = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); break;
        default:
          if (L.compression == 3) c = RGB(MaskChannel(v, L.masks[0]), MaskChannel(v, L.masks[1]), MaskChannel(v, L.masks[2]));
          else c = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
          break;
      }
      out.SetPixel(x, y, c);
    }
  }
  return out;
}

void TDibPicture::Rebuild(const Layout& L, std::int32_t newWidth, std::int32_t newHeight, const ByteBuffer& pixels) {
  // Copies everything in front of the pixels, including masks, table and any gap, so pixelOffset
  // stays valid. Bytes that followed the old pixel rows are dropped.
  ByteBuffer b(bytes_.begin(), bytes_.begin() + L.pixelOffset);
  std::uint8_t* ih = &b[kFileHeader];
  if (L.infoSize == 12) {
    Put16(ih + 4, static_cast<std::uint16_t>(newWidth));
    Put16(ih + 6, static_cast<std::uint16_t>(newHeight));
  } else {
    Put32(ih + 4, static_cast<std::uint32_t>(newWidth));
    Put32(ih + 8, static_cast<std::uint32_t>(newHeight));
    Put32(ih + 20, 0);
  }
  b.insert(b.end(), pixels.begin(), pixels.end());
  Put32(&b[2], static_cast<std::uint32_t>(b.size()));
  Adopt(std::move(b));
}

// Example for a bottom-up picture 3 wide and 2 high: the top right pixel is stored at row 1,
// column 2 and goes to row 2, column 0, the top left of the new picture.
void TDibPicture::RotateLeft() {
  if (Empty()) return;
  const Layout L = layout_;
  const std::int64_t W = width_, H = height_;
  const int bpp = L.bitCount;
  // The new rows are H pixels long, so their padded length has to be worked out afresh.
  const std::uint64_t dstRow = RowBytes(H, bpp);
  ByteBuffer px(dstRow * static_cast<std::uint64_t>(W), 0);
  const std::uint8_t* src = bytes_.data() + L.pixelOffset;
  const bool bottomUp = L.height > 0;
  for (std::int64_t i = 0; i < H; ++i) {
    const std::uint8_t* row = src + L.rowBytes * static_cast<std::uint64_t>(i);
    for (std::int64_t x = 0; x < W; ++x) {
      // Bottom-up rows: row x, column H-1-i turns the picture left. Rows stored from the top
      // need the mirrored placement for the same turn.
      const std::int64_t dr = bottomUp ? x : W - 1 - x;
      const std::int64_t dc = bottomUp ? H - 1 - i : i;
      SetRaw(px.data() + dstRow * static_cast<std::uint64_t>(dr), dc, bpp, GetRaw(row, x, bpp));
    }
  }
  const std::int32_t newW = static_cast<std::int32_t>(H);
  // The sign is kept, so the stored row order stays the same after the turn.
  const std::int32_t newH = static_cast<std::int32_t>(bottomUp ? W : -W);
  Rebuild(L, newW, newH, px);
}

void TDibPicture::Rotate180() {
  if (Empty()) return;
  const Layout L = layout_;
  const std::int64_t W = width_, H = height_;
  const int bpp = L.bitCount;
  ByteBuffer px(L.rowBytes * static_cast<std::uint64_t>(H), 0);
  const std::uint8_t* src = bytes_.data() + L.pixelOffset;
  for (std::int64_t i = 0; i < H; ++i) {
    const std::uint8_t* row = src + L.rowBytes * static_cast<std::uint64_t>(i);
    // Reversing rows and columns gives the same half turn for either row order, so the height's
    // sign needs no case here.
    std::uint8_t* out = px.data() + L.rowBytes * static_cast<std::uint64_t>(H - 1 - i);
    for (std::int64_t x = 0; x < W; ++x) SetRaw(out, W - 1 - x, bpp, GetRaw(row, x, bpp));
  }
  Rebuild(L, L.width, L.height, px);
}

// A quarter turn left plus a half turn is 270 degrees left, which equals a quarter turn right.
void TDibPicture::RotateRight() {
  RotateLeft();
  Rotate180();
}
