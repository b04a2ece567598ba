// Bitmaps: storage and copy on write, whole-storage replacement, fills, the uniform-colour
// test, rectangle copies and premultiplied blends with clipping, construction from DIBs and
// Windows bitmaps, the live-bitmap registry and the derived-copy caches.
#include "gool/bitmap.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "gool/application.h"
#include "gool/dib32.h"
#include "gool/image_filter.h"
#include "wingdi.h"

namespace gool {
namespace {

// Made without storage, so the words given here are its first pixels. The number of words must be
// exactly w * h, or set_pixels refuses them and the expectation fails.
tool::handle<bitmap> make(int w, int h, std::vector<argb> px, bool alpha = true) {
  tool::handle<bitmap> b(new bitmap(size{w, h}, alpha, false));
  EXPECT_TRUE(b->set_pixels(tool::slice<argb>(px.data(), px.size())));
  return b;
}

std::vector<argb> pixels_of(bitmap& b) {
  tool::slice<argb> p = b.pixels();
  return std::vector<argb>(p.begin(), p.end());
}

TEST(Bitmap, FreshStorageIsTransparentWithAlphaAndOpaqueBlackWithout) {
  tool::handle<bitmap> a(new bitmap(size{2, 2}, true, true));
  tool::handle<bitmap> o(new bitmap(size{2, 2}, false, true));
  EXPECT_EQ(pixels_of(*a), std::vector<argb>(4, 0u));
  EXPECT_EQ(pixels_of(*o), std::vector<argb>(4, 0xFF000000u));
  EXPECT_TRUE(a->is_valid());
  // The last constructor argument asks for storage at once; without it the bitmap has a size but
  // is not valid yet. A side of 0, as in the next line, is not valid even when storage is asked
  // for.
  EXPECT_FALSE(tool::handle<bitmap>(new bitmap(size{2, 2}, true, false))->is_valid());
  EXPECT_FALSE(tool::handle<bitmap>(new bitmap(size{0, 5}, true, true))->is_valid());
  EXPECT_NE(a->serial(), o->serial());
}

TEST(Bitmap, CopiesShareUntilOneWrites) {
  tool::handle<bitmap> first = make(2, 1, {1, 2});
  tool::handle<bitmap> copy(new bitmap(*first));
  // Equal start addresses show that copying a bitmap does not copy its pixels.
  EXPECT_EQ(first->pixels().start, copy->pixels().start);
  uint32_t before = first->get_generation();
  // Asking for writable pixels is what parts the two: the copy gets storage of its own before the
  // 9 is stored.
  copy->pixels_for_write()[0] = 9;
  EXPECT_EQ(pixels_of(*first), (std::vector<argb>{1, 2}));
  EXPECT_EQ(pixels_of(*copy), (std::vector<argb>{9, 2}));
  EXPECT_EQ(first->get_generation(), before);
  // A copy starts its own count of changes at 0, so one write makes it 1.
  EXPECT_EQ(copy->get_generation(), 1u);
}

TEST(Bitmap, ExternalStorageIsCopiedBeforeAWrite) {
  std::vector<argb> frame = {5, 6};
  tool::handle<bitmap> b(new bitmap(size{2, 1}, true, false));
  // The blob refers to the vector's memory, 2 pixels * 4 bytes, without owning it. The vector must
  // outlive the reads through this bitmap.
  b->adopt_storage(new tool::ext_blob(reinterpret_cast<uint8_t*>(frame.data()), 8));
  EXPECT_EQ(b->pixels().start, frame.data());
  b->pixels_for_write()[0] = 7;
  // The write went to a copy made first, so borrowed memory is read but not modified.
  EXPECT_EQ(frame[0], 5u);
  EXPECT_EQ(pixels_of(*b), (std::vector<argb>{7, 6}));
}

TEST(Bitmap, AdoptedStorageCountsAsAChangeOnlyWhenTaken) {
  std::vector<argb> frame = {5, 6}, short_frame = {7};
  tool::handle<bitmap> b(new bitmap(size{2, 1}, true, true));
  uint32_t before = b->get_generation();
  // Four bytes cannot fill a 2 x 1 bitmap, which needs eight. A handle holds this blob because the
  // bitmap does not take it, and something has to release it.
  tool::handle<tool::memory_blob> refused(new tool::ext_blob(reinterpret_cast<uint8_t*>(short_frame.data()), 4));
  b->adopt_storage(refused.ptr());
  EXPECT_EQ(b->get_generation(), before) << "storage of another size is not taken";
  b->adopt_storage(new tool::ext_blob(reinterpret_cast<uint8_t*>(frame.data()), 8));
  EXPECT_EQ(b->get_generation(), before + 1) << "back ends see the new pixels";
  EXPECT_EQ(pixels_of(*b), (std::vector<argb>{5, 6}));
}

TEST(Bitmap, SetPixelsNeedsExactlyTheSize) {
  tool::handle<bitmap> b = make(2, 1, {1, 2});
  std::vector<argb> three = {1, 2, 3};
  // A wrong count is refused as a whole: the three words are not cut to two, and the old pixels
  // stay.
  EXPECT_FALSE(b->set_pixels(tool::slice<argb>(three.data(), 3)));
  EXPECT_EQ(pixels_of(*b), (std::vector<argb>{1, 2}));
}

TEST(Bitmap, SetPixelsWritesItsOwnStorageAndLeavesSharedOrBorrowedAlone) {
  tool::handle<bitmap> first = make(2, 1, {1, 2});
  tool::handle<bitmap> copy(new bitmap(*first));
  std::vector<argb> words = {3, 4};
  // The storage is still shared with the first bitmap here, so the words must go to new storage.
  EXPECT_TRUE(copy->set_pixels(tool::slice<argb>(words.data(), 2)));
  EXPECT_EQ(pixels_of(*first), (std::vector<argb>{1, 2}));
  EXPECT_EQ(pixels_of(*copy), (std::vector<argb>{3, 4}));
  const argb* own = copy->pixels().start;
  // By now the copy is sole owner of its storage, so the words can be written over the old ones
  // without allocating.
  EXPECT_TRUE(copy->set_pixels(first->pixels()));
  EXPECT_EQ(copy->pixels().start, own) << "storage held by one bitmap alone is written in place";
  EXPECT_EQ(pixels_of(*copy), (std::vector<argb>{1, 2}));
  std::vector<argb> frame = {5, 6};
  tool::handle<bitmap> b(new bitmap(size{2, 1}, true, false));
  b->adopt_storage(new tool::ext_blob(reinterpret_cast<uint8_t*>(frame.data()), 8));
  EXPECT_TRUE(b->set_pixels(tool::slice<argb>(words.data(), 2)));
  EXPECT_EQ(frame, (std::vector<argb>{5, 6}));
  EXPECT_EQ(pixels_of(*b), (std::vector<argb>{3, 4}));
}

TEST(Bitmap, FillPremultipliesAndCountsAChange) {
  tool::handle<bitmap> b(new bitmap(size{2, 1}, true, true));
  // The colour is given with straight alpha: red 255 * 128 / 255 becomes 128, which is 0x80 in the
  // stored word.
  b->fill(0x80FF0000);
  EXPECT_EQ(pixels_of(*b), (std::vector<argb>{0x80800000, 0x80800000}));
  EXPECT_EQ(b->get_generation(), 1u);
}

TEST(Bitmap, UniformColor) {
  // 3 x 2: a uniform left 2 x 2 block, a different right column.
  tool::handle<bitmap> b = make(3, 2, {7, 7, 1, 7, 7, 2});
  struct {
    const char* name;
    rect area;
    bool uniform;
    // unused
    argb color;
  } cases[] = {
      {"left block", {0, 0, 2, 2}, true, 7},
      {"clipped from outside", {-5, -5, 2, 2}, true, 7},
      {"whole", {0, 0, 3, 2}, false, 0},
      {"one pixel", {2, 1, 3, 2}, true, 2},
      {"entirely outside", {10, 10, 20, 20}, true, 0},
      {"empty", {1, 1, 1, 2}, true, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A value no case expects, so the 0 reported for an empty or fully clipped area must really
    // have been written.
    argb out = 0xDEAD;
    EXPECT_EQ(b->get_uniform_color(c.area, out), c.uniform);
    // For a mixed area the returned colour is not checked, so callers should not count on it.
    if (c.uniform) {
      EXPECT_EQ(out, c.color);
    }
  }
}

// Each case copies from a 2 x 2 bitmap and from the same pixels as bare words.
TEST(Bitmap, CopyFromClipsToBothBitmaps) {
  // Clipping one side moves the other with it. With destination (-1, -1), source pixel (1, 1), the
  // 4, lands at (0, 0). With a source from x = -1, pixel 0 lands one column further right. At the
  // ends of the int range, widths and offsets do not fit 32 bits: a source from INT_MIN placed at
  // x = 1 puts its pixel 0 at 1 + 2^31, outside the target, while INT_MIN on both sides cancels
  // out and row 0 arrives at the origin.
  struct {
    const char* name;
    point to;
    rect from;
    std::vector<argb> expected;  // 3 x 2 target, initially all 0
  } cases[] = {
      {"whole at origin", {0, 0}, {0, 0, 2, 2}, {1, 2, 0, 3, 4, 0}},
      {"shifted right, cut at the edge", {2, 1}, {0, 0, 2, 2}, {0, 0, 0, 0, 0, 1}},
      {"negative destination", {-1, -1}, {0, 0, 2, 2}, {4, 0, 0, 0, 0, 0}},
      {"source clipped on the left moves the destination", {0, 0}, {-1, 0, 2, 1}, {0, 1, 2, 0, 0, 0}},
      {"source outside", {0, 0}, {5, 5, 9, 9}, {0, 0, 0, 0, 0, 0}},
      {"destination at the low end of the range", {INT_MIN, INT_MIN}, {0, 0, 2, 2}, {0, 0, 0, 0, 0, 0}},
      {"destination at the high end of the range", {INT_MAX, INT_MAX}, {0, 0, 2, 2}, {0, 0, 0, 0, 0, 0}},
      {"source starting at the low end", {1, 0}, {INT_MIN, INT_MIN, 2, 2}, {0, 0, 0, 0, 0, 0}},
      {"source spanning the range", {INT_MIN, 0}, {INT_MIN, 0, INT_MAX, 1}, {1, 2, 0, 0, 0, 0}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    tool::handle<bitmap> src = make(2, 2, {1, 2, 3, 4});
    tool::handle<bitmap> dst(new bitmap(size{3, 2}, true, true));
    dst->copy_from(c.to, *src, c.from);
    EXPECT_EQ(pixels_of(*dst), c.expected);
    const argb words[] = {1, 2, 3, 4};
    tool::handle<bitmap> from_words(new bitmap(size{3, 2}, true, true));
    // Bare words carry no shape, so their block size is passed along; clipping must then give the
    // same result as from a bitmap.
    from_words->copy_from(c.to, tool::slice<argb>(words, 4), size{2, 2}, c.from);
    EXPECT_EQ(pixels_of(*from_words), c.expected);
  }
}

// The rectangle needs just the first word, yet the call copies nothing, since the words are
// measured against the whole 2 x 2 block.
TEST(Bitmap, CopyFromWordsFewerThanTheirBlockCopiesNothing) {
  const argb words[] = {1, 2, 3};
  tool::handle<bitmap> dst(new bitmap(size{3, 2}, true, true));
  dst->copy_from({0, 0}, tool::slice<argb>(words, 3), size{2, 2}, {0, 0, 1, 1});
  EXPECT_EQ(pixels_of(*dst), std::vector<argb>(6, 0));
}

TEST(Bitmap, CopyFromItselfReadsTheOldPixels) {
  tool::handle<bitmap> b = make(3, 1, {1, 2, 3});
  // Source and destination overlap. A plain copy from left to right would read the 1 it had just
  // stored and give 1, 1, 1. The last pixel, 3, falls off the right edge.
  b->copy_from({1, 0}, *b, {0, 0, 3, 1});
  EXPECT_EQ(pixels_of(*b), (std::vector<argb>{1, 1, 2}));
}

// Each channel is source + destination * (255 - source alpha) / 255. In the last case 128 * 127 /
// 255 = 63.75, so alpha is 191.75, stored as 0xBF, and green is stored as 0x3F: fractions are
// dropped.
TEST(Bitmap, BlendIsPremultipliedSourceOver) {
  struct {
    const char* name;
    argb source, destination, expected;
  } cases[] = {
      {"opaque source replaces", 0xFF102030, 0xFFFFFFFF, 0xFF102030},
      {"transparent source keeps", 0x00000000, 0xFF405060, 0xFF405060},
      // Half-transparent red (premultiplied 0x80800000) over opaque white: 128 + 255 * 127 / 255.
      {"half red over white", 0x80800000, 0xFFFFFFFF, 0xFFFF7F7F},
      {"half red over nothing stays half red", 0x80800000, 0x00000000, 0x80800000},
      {"half over half", 0x80800000, 0x80008000, 0xBF803F00},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    tool::handle<bitmap> src = make(1, 1, {c.source});
    tool::handle<bitmap> dst = make(1, 1, {c.destination});
    dst->blend_from({0, 0}, *src, {0, 0, 1, 1});
    EXPECT_EQ(dst->pixels()[0], c.expected) << std::hex << dst->pixels()[0];
  }
}

TEST(Bitmap, FromDibPremultipliesOrMakesOpaque) {
  tool::handle<dib32> dib(new dib32(2, 1));
  ASSERT_NE(dib->bits(), nullptr);
  // Straight alpha, as the conversion expects. The second word has alpha 0, so its colour vanishes
  // when premultiplied, while the opaque bitmap keeps it and sets alpha to 255.
  argb straight[2] = {0x80FF0000, 0x00123456};
  std::memcpy(dib->bits(), straight, 8);
  tool::handle<bitmap> with(new bitmap(*dib, true));
  tool::handle<bitmap> without(new bitmap(*dib, false));
  EXPECT_EQ(pixels_of(*with), (std::vector<argb>{0x80800000, 0}));
  EXPECT_EQ(pixels_of(*without), (std::vector<argb>{0xFFFF0000, 0xFF123456}));
}

TEST(Bitmap, FromWindowsBitmap) {
  // Top-down 2 x 2 words, straight from CreateBitmap.
  argb words[4] = {0x11000001, 0x22000002, 0x33000003, 0x44000004};
  HBITMAP h = CreateBitmap(2, 2, 1, 32, words);
  ASSERT_NE(h, nullptr);
  tool::handle<bitmap> with(new bitmap(h, true));
  tool::handle<bitmap> without(new bitmap(h, false));
  EXPECT_EQ(with->get_size(), (size{2, 2}));
  // The words are taken as already premultiplied: multiplying 0x11000001 again would turn its blue
  // of 1 into 0.
  EXPECT_EQ(pixels_of(*with), (std::vector<argb>{0x11000001, 0x22000002, 0x33000003, 0x44000004}));
  EXPECT_EQ(without->pixels()[3], 0xFF000004u);
  DeleteObject(h);
  // The handle was deleted just above and no longer names a bitmap, so construction ends in a
  // bitmap that is not valid.
  tool::handle<bitmap> none(new bitmap(h, true));
  EXPECT_FALSE(none->is_valid());
}

// A bitmap made with an empty size is not registered, but a copy is, even a copy of that empty
// one. Destruction takes a bitmap off the list, as the inner scope shows.
TEST(Bitmap, RegistryHoldsSizedBitmapsAndEveryCopy) {
  tool::handle<bitmap> empty(new bitmap(size{0, 0}, true, false));
  EXPECT_FALSE(application::lists_bitmap(empty.ptr()));
  tool::handle<bitmap> copy(new bitmap(*empty));
  EXPECT_TRUE(application::lists_bitmap(copy.ptr()));
  size_t before = application::bitmap_count();
  { tool::handle<bitmap> b(new bitmap(size{1, 1}, true, false)); EXPECT_EQ(application::bitmap_count(), before + 1); }
  EXPECT_EQ(application::bitmap_count(), before);
}

TEST(Bitmap, MirroredAndTransposedCopiesAreCachedUntilDropped) {
  tool::handle<bitmap> b = make(3, 2, {1, 2, 3, 4, 5, 6});
  tool::handle<image> m = b->get_mirrored();
  EXPECT_EQ(m, b->get_mirrored());
  EXPECT_EQ(pixels_of(static_cast<bitmap&>(*m)), (std::vector<argb>{3, 2, 1, 6, 5, 4}));
  tool::handle<image> t = b->get_transposed();
  EXPECT_EQ(t->get_size(), (size{2, 3}));
  // Read by rows of two, these are the old columns: 1 and 4, 2 and 5, 3 and 6.
  EXPECT_EQ(pixels_of(static_cast<bitmap&>(*t)), (std::vector<argb>{1, 4, 2, 5, 3, 6}));
  EXPECT_EQ(pixels_of(*b), (std::vector<argb>{1, 2, 3, 4, 5, 6}));
  b->drop_caches();
  // The handle m still keeps the old copy alive, so the new one cannot get the same address by
  // chance and the comparison is meaningful.
  EXPECT_NE(m, b->get_mirrored());
}

// Adds a constant to every word; equal when the constants are.
class add_filter : public image_filter {
public:
  explicit add_filter(argb n) : n(n) {}
  void apply(bitmap& b) const override {
    // Counts runs over all instances, which lets a test tell a cached result from a recomputed
    // one.
    ++applied;
    for (argb& p : b.pixels_for_write()) p += n;
  }
  int type_code() const override { return none; }
  // Copies this filter alone; the link to the next one is not carried over.
  tool::handle<image_filter> clone() const override { return new add_filter(n); }
  // The cast is valid just for another add_filter, so filters of different types must be told
  // apart before this is called.
  bool equals(const image_filter& o) const override { return static_cast<const add_filter&>(o).n == n; }
  void to_css_text(tool::array<char16_t>&) const override {}
  argb n;
  static inline int applied = 0;
};

TEST(Bitmap, FilteredCopiesAreKeyedByChainAndKeptEightAtATime) {
  tool::handle<bitmap> b = make(1, 1, {10});
  tool::handle<image_filter> chain(new add_filter(1));
  chain->next = new add_filter(2);
  // The counter is static and would otherwise carry over from an earlier run in the same process.
  add_filter::applied = 0;
  tool::handle<image> f = b->get_filtered(chain.ptr());
  // Both filters of the chain run in turn on a copy: 10 + 1 + 2 = 13, while the bitmap itself
  // keeps its 10.
  EXPECT_EQ(static_cast<bitmap&>(*f).pixels()[0], 13u);
  EXPECT_EQ(b->pixels()[0], 10u);
  tool::handle<image_filter> same(new add_filter(1));
  same->next = new add_filter(2);
  // The second chain consists of other objects with equal constants, so the lookup goes by
  // content, not by address. The count stays at 2, one run for each filter of the first chain.
  EXPECT_EQ(b->get_filtered(same.ptr()), f);
  EXPECT_EQ(add_filter::applied, 2);
  // Eight other chains push the first one out of the ring.
  for (argb n = 100; n < 108; ++n) b->get_filtered(tool::handle<image_filter>(new add_filter(n)).ptr());
  // As f still holds the first result, a different address proves that it was computed anew.
  EXPECT_NE(b->get_filtered(chain.ptr()), f);
}

TEST(Bitmap, PixelViewAndBlank) {
  tool::handle<bitmap> b(new bitmap(size{3, 2}, false, false));
  // The bitmap was made without storage, so asking for a view has to provide it, opaque black
  // because there is no alpha. Index 5 is the last of the 3 * 2 pixels.
  pixel_view v = b->get_pixel_view();
  EXPECT_EQ(v.width, 3);
  EXPECT_EQ(v.height, 2);
  ASSERT_NE(v.pixels, nullptr);
  EXPECT_EQ(v.pixels[5], 0xFF000000u);
  tool::handle<image> blank = b->create_blank(size{4, 4});
  EXPECT_EQ(blank->get_size(), (size{4, 4}));
  // The blank takes its lack of alpha from the bitmap that made it, and its size from the
  // argument.
  EXPECT_FALSE(blank->has_alpha());
  // With no pixels to show, the view holds a null pointer, which users of a view must check before
  // reading.
  EXPECT_EQ(tool::handle<bitmap>(new bitmap(size{0, 0}, true, false))->get_pixel_view().pixels, nullptr);
}

}  // namespace
}  // namespace gool
