// Scratch memory for large tables: zero and writable over its whole length on both sides of
// the large-page size (heap below it, an aligned mapping above), and handed over by a move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/ZeroedPages.h"

TEST(ZeroedPages, ZeroAndWritableOverTheWholeLengthAndMovedWhole) {
  constexpr std::size_t kLarge = std::size_t{2} << 20;
  for (std::size_t bytes : {std::size_t{1}, std::size_t{4095}, kLarge - 1, kLarge, kLarge + 1, 5 * kLarge + 12}) {
    platform::ZeroedPages p(bytes);
    ASSERT_NE(p.Data(), nullptr) << bytes;
    ASSERT_EQ(p.Size(), bytes);
    auto* b = static_cast<std::uint8_t*>(p.Data());
    EXPECT_TRUE(std::all_of(b, b + bytes, [](std::uint8_t c) { return c == 0; })) << bytes;
    if (bytes >= kLarge) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % kLarge, 0u) << bytes;
    }
    b[0] = 1;
    b[bytes - 1] = 2;  // the last byte lies inside what was mapped
    platform::ZeroedPages q(std::move(p));
    EXPECT_EQ(p.Data(), nullptr);
    EXPECT_EQ(q.Data(), b);
    EXPECT_EQ(b[bytes - 1], 2);
    platform::ZeroedPages r(16);
    r = std::move(q);  // r's own memory goes, q's comes
    EXPECT_EQ(r.Data(), b);
    EXPECT_EQ(r.Size(), bytes);
  }
  platform::ZeroedPages none(0);
  EXPECT_EQ(none.Data(), nullptr);
}
