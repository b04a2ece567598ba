// Pixel storage: a freed large block serves the next bitmap of its size, which still starts
// as a new bitmap does; small blocks are not kept; the reserve stays within its bound and is
// given back on request; storage for a full overwrite is not filled.
#include "gool/pixel_storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gool/bitmap.h"

namespace gool {
namespace {

// 256 KB of pixels: large enough to be kept.
constexpr size kept_size{256, 256};
constexpr size_t kept_bytes = 256 * 256 * 4;

bool all_equal(bitmap& b, argb word) {
  tool::slice<argb> px = b.pixels();
  return px.length == size_t(b.width()) * b.height() && std::all_of(px.begin(), px.end(), [&](argb p) { return p == word; });
}

TEST(PixelStorage, AFreedBlockServesTheNextBitmapOfItsSizeAsNew) {
  pixel_storage::release_reserve();
  struct {
    const char* name;
    bool alpha;
    argb fresh;
  } cases[] = {{"with alpha", true, 0}, {"opaque", false, 0xFF000000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const argb* used = nullptr;
    {
      tool::handle<bitmap> first(new bitmap(kept_size, c.alpha, true));
      first->fill(0xFF123456);
      used = first->pixels().start;
    }
    EXPECT_EQ(pixel_storage::reserved_bytes(), kept_bytes);
    tool::handle<bitmap> next(new bitmap(kept_size, c.alpha, true));
    EXPECT_EQ(next->pixels().start, used) << "the kept block";
    EXPECT_TRUE(all_equal(*next, c.fresh));
    EXPECT_EQ(pixel_storage::reserved_bytes(), 0u);
  }
}

TEST(PixelStorage, OnlyLargeBlocksAreKeptAndTheReserveStaysWithinItsBound) {
  pixel_storage::release_reserve();
  tool::handle<bitmap> small(new bitmap(size{64, 63}, true, true));
  ASSERT_TRUE(small->is_valid());
  small.reset();
  EXPECT_EQ(pixel_storage::reserved_bytes(), 0u);

  // Seventeen blocks of 4 MB, one more than the bound holds.
  std::vector<tool::handle<bitmap>> many;
  for (int i = 0; i < 17; ++i) many.push_back(new bitmap(size{1024, 1024}, true, false));
  for (auto& b : many) ASSERT_EQ(b->pixels_for_overwrite().length, size_t(1024 * 1024));
  many.clear();
  EXPECT_EQ(pixel_storage::reserved_bytes(), pixel_storage::most_kept);
  pixel_storage::release_reserve();
  EXPECT_EQ(pixel_storage::reserved_bytes(), 0u);
}

TEST(PixelStorage, StorageForAFullOverwriteCountsAChange) {
  tool::handle<bitmap> b(new bitmap(size{3, 2}, false, false));
  tool::tslice<argb> px = b->pixels_for_overwrite();
  ASSERT_EQ(px.length, 6u);
  std::fill(px.begin(), px.end(), argb(0xFF0000FF));
  EXPECT_EQ(b->get_generation(), 1u);
  EXPECT_TRUE(all_equal(*b, 0xFF0000FF));
  // Storage that exists is written as it stands.
  EXPECT_EQ(b->pixels_for_overwrite().start, px.start);
  EXPECT_TRUE(all_equal(*b, 0xFF0000FF));
}

}  // namespace
}  // namespace gool
