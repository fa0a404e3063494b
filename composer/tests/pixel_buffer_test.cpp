#include "composer/pixel_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

namespace {

// Small buffers come from the heap, large ones (2 MiB and up) from huge
// pages; both must hand out zeroes however the memory was used before.
TEST(PixelBuffer, HandsOutZeroedPixelsWhenReusedOrGrown) {
  for (const size_t count : {size_t{1000}, size_t{3} << 20}) {
    PixelBuffer buffer;
    uint32_t* first = buffer.Zeroed(count);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(std::all_of(first, first + count, [](uint32_t p) { return p == 0; }));
    std::fill(first, first + count, 0xDEADBEEFu);

    uint32_t* again = buffer.Zeroed(count / 2);
    EXPECT_EQ(again, first) << "memory large enough was not reused";
    EXPECT_TRUE(std::all_of(again, again + count / 2, [](uint32_t p) { return p == 0; }));

    std::fill(again, again + count / 2, 0xDEADBEEFu);
    uint32_t* grown = buffer.Zeroed(count * 2);
    ASSERT_NE(grown, nullptr);
    EXPECT_TRUE(std::all_of(grown, grown + count * 2, [](uint32_t p) { return p == 0; }));
    grown[count * 2 - 1] = 1;  // the whole count is writable
  }
}

TEST(PixelBuffer, RefusesACountBeyondTheAddressSpace) {
  PixelBuffer buffer;
  EXPECT_EQ(buffer.Zeroed(SIZE_MAX / 2), nullptr);
  EXPECT_NE(buffer.Zeroed(16), nullptr) << "a refusal left the buffer unusable";
}

}  // namespace
