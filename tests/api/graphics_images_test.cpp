// The graphics table's images: made, filled from pixels, counted, saved and loaded back, and
// the table walked from a C host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics_host.h"
#include "graphics_table_fixture.h"
#include "value_record.h"

namespace api_test {
namespace {

using GraphicsImages = GraphicsTableFixture;

TEST_F(GraphicsImages, TheCHostFindsEveryEntryAndPaintsThroughTheTable) {
  EXPECT_EQ(api->graphics_function_table(), g);
  EXPECT_EQ(graphics_host_null_entries(g), 0);
  // Alpha 128 is 0x80 in the top byte and red 255 lands in the lowest. Table colours therefore
  // have red and blue the other way round from the pixels read back.
  EXPECT_EQ(g->make_color(255, 0, 0, 128), 0x800000FFu);
  // An unsupported entry is still a callable function and answers 3, which is why the host can
  // find no null slot.
  EXPECT_EQ(g->unsupported_9(), 3);

  graphics_host_scene scene{};
  trovex_handle img = keep(graphics_host_paint_square(api, &scene));
  ASSERT_NE(img, 0u);
  // Line width, save, two clip boxes, restore, fill colour, rectangle; slot 46 on a live surface.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(scene.answers[i], 0) << i;
  EXPECT_EQ(scene.answers[7], 3);
  EXPECT_EQ(scene.width, 32u);
  EXPECT_EQ(scene.height, 32u);
  // The clips did not outlive the restore: the square shows where they would have cut it.
  expect_pixels(img, {{16, 16, red}, {8, 8, red}, {7, 16, white}, {24, 16, white}});
  // The surface lived only for the painter.
  EXPECT_EQ(g->graphics_add_ref(scene.graphics), 1);
  // The same entry answered 3 while the surface was live. Now it answers 1, so the handle is
  // checked before the lack of support is reported.
  EXPECT_EQ(g->unsupported_46(scene.graphics), 1);
}

TEST_F(GraphicsImages, TextLayoutEntriesRefuseHandleZero) {
  trovex_handle out = 0;
  trovex_handle img = image(4, 4);
  value_record v;
  float f = 0;
  uint32_t n = 0;
  EXPECT_EQ(g->text_create_for_element(&out, u"a", 1, 0, u"c"), 1);
  EXPECT_EQ(g->text_create_with_style(&out, u"a", 1, 0, u"color:red", 9), 1);
  EXPECT_EQ(g->text_get_metrics(0, &f, &f, &f, &f, &f, &n), 1);
  EXPECT_EQ(g->text_set_box(0, 10, 10), 1);
  EXPECT_EQ(g->text_to_value(0, &v), 1);
  // The record never received a text, as text_to_value refused handle 0. Asking it for a text is
  // still no error: the answer is 0 and the 5 is overwritten with handle 0, which the last line
  // checks.
  out = 5;
  EXPECT_EQ(g->value_to_text(&v, &out), 0);
  paint(img, [&](trovex_handle gx) { EXPECT_EQ(g->draw_text(gx, 0, 100, 100, 5), 1); });
  EXPECT_EQ(out, 0u);
}

TEST_F(GraphicsImages, CreateRefusesZeroAndOversizedSides) {
  // Two kinds of refusal are kept apart: a zero side answers 1 as a bad argument, while a side
  // that is too large answers -1. The values from 0x80000000 up would turn negative if a side were
  // read as a signed number.
  struct {
    uint32_t width, height;
    int32_t answer;
  } cases[] = {
      {0, 10, 1}, {10, 0, 1}, {16385, 1, -1}, {1, 16385, -1}, {0x80000000u, 1, -1}, {0xFFFFFFFFu, 0xFFFFFFFFu, -1},
  };
  for (const auto& c : cases) {
    // A refused call must leave the out alone, so the 7 has to survive.
    trovex_handle out = 7;
    EXPECT_EQ(g->image_create(&out, c.width, c.height, 1), c.answer) << c.width << "x" << c.height;
    EXPECT_EQ(out, 7u);
  }
  EXPECT_EQ(g->image_create(nullptr, 4, 4, 1), 1);

  uint32_t w = 0, h = 0;
  int32_t alpha = -1;
  trovex_handle opaque = image(3, 2, false), translucent = image(5, 7, true);
  ASSERT_EQ(g->image_get_info(opaque, &w, &h, &alpha), 0);
  EXPECT_EQ(w, 3u);
  EXPECT_EQ(h, 2u);
  EXPECT_EQ(alpha, 0);
  ASSERT_EQ(g->image_get_info(translucent, &w, &h, &alpha), 0);
  EXPECT_EQ(w, 5u);
  EXPECT_EQ(h, 7u);
  EXPECT_EQ(alpha, 1);
  // A missing height is refused, unlike in text_get_metrics, where all outs may be null.
  EXPECT_EQ(g->image_get_info(opaque, &w, nullptr, &alpha), 1);

  EXPECT_EQ(g->image_clear(translucent, 0xFF0000FF), 0);
  // The clear colour is red in the table's order and reads back in pixel order. (4, 6) is the last
  // pixel of the 5 x 7 image, so the clear reached the end.
  EXPECT_EQ(pixel(translucent, 4, 6), red);
}

TEST_F(GraphicsImages, PixmapsAreCopiedByAlphaMode) {
  // The first pixel is half-transparent full red. Read as straight alpha it becomes 255 * 128 /
  // 255 = 128, giving 0x80800000. The second has alpha 0 but leftover colour, which straight mode
  // must wipe to 0 and opaque mode must show.
  const uint32_t pixels[2] = {0x80FF0000u, 0x00123456u};
  struct {
    uint32_t mode;
    uint32_t first, second;
  } cases[] = {
      {0, 0xFFFF0000u, 0xFF123456u},  // opaque: alpha made 255
      {1, 0x80FF0000u, 0x00123456u},  // premultiplied: kept
      {2, 0x80800000u, 0x00000000u},  // straight: colours times alpha / 255
  };
  for (const auto& c : cases) {
    trovex_handle img = 0;
    ASSERT_EQ(g->image_create_from_pixmap(&img, 2, 1, c.mode, pixels), 0) << c.mode;
    keep(img);
    EXPECT_EQ(pixel(img, 0, 0), c.first) << c.mode;
    EXPECT_EQ(pixel(img, 1, 0), c.second) << c.mode;
  }
  trovex_handle out = 0;
  EXPECT_EQ(g->image_create_from_pixmap(&out, 2, 1, 3, pixels), 1);
  EXPECT_EQ(g->image_create_from_pixmap(&out, 2, 1, 0, nullptr), 1);
  EXPECT_EQ(g->image_create_from_pixmap(nullptr, 2, 1, 0, pixels), 1);
  EXPECT_EQ(g->image_create_from_pixmap(&out, 0, 1, 0, pixels), 1);
  // Refused from the sides alone, before the pixels are read.
  EXPECT_EQ(g->image_create_from_pixmap(&out, 65536, 65536, 2, pixels), -1);
  // No refusal wrote a handle. The oversized case has 2 to the power 32 pixels, a count that wraps
  // to 0 in 32 bits, so its product cannot be trusted to reveal the size.
  EXPECT_EQ(out, 0u);
}

TEST_F(GraphicsImages, HandlesOfTheWrongKindStaleOrForgedAnswerOne) {
  trovex_handle img = 0, path = 0;
  ASSERT_EQ(g->image_create(&img, 4, 4, 1), 0);
  ASSERT_EQ(g->path_create(&path), 0);
  uint32_t w, h;
  int32_t alpha;
  // Carries the right kind bits with a number made up by hand, so matching the kind alone is not
  // enough to be accepted.
  trovex_handle forged = (1ull << 63) | TROVEX_HANDLE_KIND_BITS(TROVEX_KIND_IMAGE) | 5;
  // Four ways to be wrong: zero, forged, live but of another kind, and a real image handle with
  // its low 14 bits all set.
  for (trovex_handle bad : {trovex_handle(0), forged, path, img | 0x3FFF}) {
    EXPECT_EQ(g->image_get_info(bad, &w, &h, &alpha), 1) << bad;
    EXPECT_EQ(g->image_add_ref(bad), 1) << bad;
    EXPECT_EQ(g->image_clear(bad, 0), 1) << bad;
    EXPECT_EQ(g->draw_line(bad, 0, 0, 1, 1), 1) << bad;
    // The path is a valid argument for path_close, so the image takes its place here as the handle
    // of the wrong kind.
    EXPECT_EQ(g->path_close(bad == path ? img : bad), 1) << bad;
  }
  // Counted through the table: two more references, then three releases free it.
  EXPECT_EQ(g->image_add_ref(img), 0);
  EXPECT_EQ(g->image_release(img), 0);
  EXPECT_EQ(g->image_release(img), 0);
  // Creation gave one reference and add_ref a second, so the release before this one already freed
  // the image. This call meets a stale handle, and 1 is the usual answer for that, not a sign of
  // the last release.
  EXPECT_EQ(g->image_release(img), 1);
  EXPECT_EQ(g->image_get_info(img, &w, &h, &alpha), 1);
  // The path entries count any live handle.
  trovex_handle other = image(2, 2);
  EXPECT_EQ(g->path_add_ref(other), 0);
  EXPECT_EQ(g->path_release(other), 0);
  EXPECT_EQ(g->path_release(path), 0);
  EXPECT_EQ(g->path_release(path), 1);
}

// Receives what image_save hands to its callback, with the tag pointing at the object. The bytes
// are copied during the call, so the test does not depend on how long the buffer lives. A null
// pointer is recorded apart from the call count, so that "called with nothing" differs from "not
// called".
struct saved_bytes {
  int calls = 0;
  bool null_pointer = false;
  std::vector<uint8_t> bytes;
  static void take(void* tag, const uint8_t* bytes, uint32_t count) {
    auto* s = static_cast<saved_bytes*>(tag);
    ++s->calls;
    s->null_pointer = bytes == nullptr;
    if (bytes) s->bytes.assign(bytes, bytes + count);
  }
};

TEST_F(GraphicsImages, SavedImagesLoadBackWithTheirPixels) {
  // Blue covers x 0 to 2 and white the rest, so the two sampled pixels also show that the image
  // does not come back mirrored or shifted.
  trovex_handle img = painted(6, 4, table_blue, [&](trovex_handle gx) { g->draw_rectangle(gx, 0, 0, 3, 4); });
  for (uint32_t format : {0u, 1u, 3u}) {
    saved_bytes s;
    ASSERT_EQ(g->image_save(img, saved_bytes::take, &s, format, 0), 0) << format;
    ASSERT_EQ(s.calls, 1);
    ASSERT_FALSE(s.bytes.empty()) << format;
    trovex_handle back = 0;
    ASSERT_EQ(g->image_load(s.bytes.data(), uint32_t(s.bytes.size()), &back), 0) << format;
    keep(back);
    EXPECT_EQ(pixel(back, 1, 2), blue) << format;
    EXPECT_EQ(pixel(back, 4, 2), white) << format;
  }
  // Format 2 answers 0 yet calls back once with a null pointer, so a host cannot take the answer
  // as proof that bytes came. Format 4 is refused with 1 before any callback.
  saved_bytes jpeg, unknown;
  EXPECT_EQ(g->image_save(img, saved_bytes::take, &jpeg, 2, 90), 0);
  EXPECT_EQ(jpeg.calls, 1);
  EXPECT_TRUE(jpeg.null_pointer);
  EXPECT_EQ(g->image_save(img, saved_bytes::take, &unknown, 4, 0), 1);
  EXPECT_EQ(unknown.calls, 0);
  EXPECT_EQ(g->image_save(img, nullptr, nullptr, 1, 0), 1);

  const uint8_t garbage[] = {1, 2, 3, 4, 5, 6, 7, 8};
  trovex_handle out = 9;
  // Bytes that cannot be decoded answer -1, while a null pointer, a zero count or a missing out
  // answers 1. None of them touches the out.
  EXPECT_EQ(g->image_load(garbage, sizeof garbage, &out), -1);
  EXPECT_EQ(g->image_load(nullptr, 8, &out), 1);
  EXPECT_EQ(g->image_load(garbage, 0, &out), 1);
  EXPECT_EQ(g->image_load(garbage, sizeof garbage, nullptr), 1);
  EXPECT_EQ(out, 9u);
}

TEST_F(GraphicsImages, ValuesHoldTheirObjectAndGiveItsHandleBack) {
  trovex_handle img = image(2, 2), path = 0;
  ASSERT_EQ(g->path_create(&path), 0);
  keep(path);
  value_record holds_image, holds_path, text;
  ASSERT_EQ(g->image_to_value(img, &holds_image), 0);
  ASSERT_EQ(g->path_to_value(path, &holds_path), 0);
  EXPECT_EQ(holds_image.kind, 15u);
  EXPECT_EQ(holds_image.units, 0u);
  api->value_make_text(&text, u"text", 4, 0);

  trovex_handle out = 1;
  EXPECT_EQ(g->value_to_image(&holds_image, &out), 0);
  EXPECT_EQ(out, img);
  EXPECT_EQ(g->value_to_path(&holds_path, &out), 0);
  EXPECT_EQ(out, path);
  // A record holding something else is not an error: the answer is 0 and the handle is set to 0.
  // Callers have to look at the handle, not only at the answer.
  for (const trovex_value* none : {static_cast<const trovex_value*>(&text), static_cast<const trovex_value*>(&holds_path)}) {
    out = 1;
    EXPECT_EQ(g->value_to_image(none, &out), 0);
    EXPECT_EQ(out, 0u);
    EXPECT_EQ(g->value_to_graphics(none, &out), 0);
    EXPECT_EQ(out, 0u);
  }
  EXPECT_EQ(g->value_to_image(nullptr, &out), 1);
  EXPECT_EQ(g->image_to_value(img, nullptr), 1);
  EXPECT_EQ(g->image_to_value(path, &text), 1);

  // The record keeps the image alive after the host's last reference.
  made.clear();
  // The list was emptied so that TearDown does not release the image a second time. This gives up
  // the test's own reference, leaving the one held by the record.
  EXPECT_EQ(g->image_release(img), 0);
  EXPECT_EQ(g->value_to_image(&holds_image, &out), 0);
  EXPECT_NE(out, 0u);
  // A new image with alpha starts fully transparent, so reading 0 rather than 0xDEADBEEF shows the
  // image is still there.
  EXPECT_EQ(pixel(out, 0, 0), 0u);
}

TEST_F(GraphicsImages, PaintingNeedsALiveImageAndAPainter) {
  trovex_handle img = image(2, 2);
  EXPECT_EQ(paint(0, [](trovex_handle) {}), 1);
  EXPECT_EQ(g->image_paint(img, nullptr, nullptr), 1);
  // The painter's own checks prove nothing if it never runs, so its calls are counted.
  int calls = 0;
  EXPECT_EQ(paint(img, [&](trovex_handle gx) {
              ++calls;
              void* target = nullptr;
              EXPECT_EQ(g->graphics_native_target(gx, 0, &target), 0);
              EXPECT_NE(target, nullptr);
              EXPECT_EQ(g->graphics_native_target(gx, 0, nullptr), 1);
              EXPECT_EQ(g->surface_noop_69(gx), 0);
              // A layer left open is closed before the pixels are written.
              EXPECT_EQ(g->push_clip_box(gx, 0, 0, 1, 1, 1), 0);
            }),
            0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(g->surface_noop_69(img), 1);
}

TEST_F(GraphicsImages, ElementSnapshotsDrawTheElement) {
  show("<html><body style='margin:0'><div id=box style='margin:10px; width:20px; height:12px; background:red'></div>"
       "<div id=empty style='width:0; height:0'></div></body></html>");
  trovex_handle box = by_id("box"), empty = by_id("empty"), out = 0;
  // The snapshot covers the element without its margin: 20 x 12 with red right up to the first and
  // last pixel.
  ASSERT_EQ(g->image_from_element(&out, box), 0);
  keep(out);
  uint32_t w = 0, h = 0;
  int32_t alpha = 0;
  ASSERT_EQ(g->image_get_info(out, &w, &h, &alpha), 0);
  EXPECT_EQ(w, 20u);
  EXPECT_EQ(h, 12u);
  EXPECT_EQ(pixel(out, 0, 0), red);
  EXPECT_EQ(pixel(out, 19, 11), red);
  trovex_handle other = 5;
  // An element with no area answers 2, so a host can tell it from a bad handle or out, which
  // answer 1. The 5 in the out survives all three.
  EXPECT_EQ(g->image_from_element(&other, empty), 2);
  EXPECT_EQ(g->image_from_element(&other, out), 1);
  EXPECT_EQ(g->image_from_element(nullptr, box), 1);
  EXPECT_EQ(other, 5u);
}

}  // namespace
}  // namespace api_test
