// The image entries: making, loading, clearing and saving images, and painting on them through
// a surface that lives for one call of the host's painter.
#include <climits>
#include <cstring>

#include "api/graphics_api.h"
#include "api/graphics_api_frame.h"
#include "gool/application.h"
#include "gool/bitmap.h"
#include "gool/premultiply.h"
#include "tool/containers/array.h"

namespace graphics_api {

namespace {

// A host's side as the engine's; sides no bitmap can have stay too large after the conversion.
int side_of(uint32_t n) { return n > uint32_t(INT_MAX) ? INT_MAX : int(n); }

// A bitmap of the size with its pixels allocated; the application refuses sides it cannot
// draw before anything is allocated.
tool::handle<gool::bitmap> new_bitmap(uint32_t width, uint32_t height, bool with_alpha) {
  // Bitmaps come from the current application, so without one the image entries that need a new
  // bitmap answer failed.
  gool::application* app = gool::application::current();
  if (!app) return nullptr;
  tool::handle<gool::bitmap> b = app->create_bitmap({side_of(width), side_of(height)}, with_alpha);
  // A bitmap object can exist without usable pixels; it is dropped here so that no handle to it
  // reaches the host.
  if (!b || !b->is_valid()) return nullptr;
  return b;
}

int32_t hand_out_image(gool::image* made, trovex_handle* out) { return hand_out(made, out) ? ok : failed; }

void write_bytes(trovex_image_writer writer, void* tag, tool::bytes data) {
  // Empty data is always reported as a null pointer, whatever its start was, so the host's writer
  // sees one form of nothing.
  writer(tag, data.length ? data.start : nullptr, uint32_t(data.length));
}

}  // namespace

int32_t image_create(trovex_handle* out, uint32_t width, uint32_t height, int32_t with_alpha) {
  if (!out || !width || !height) return bad_parameter;
  tool::handle<gool::bitmap> b = new_bitmap(width, height, with_alpha != 0);
  return b ? hand_out_image(b.ptr(), out) : failed;
}

int32_t image_create_from_pixmap(trovex_handle* out, uint32_t width, uint32_t height, uint32_t alpha_mode,
                                 const uint32_t* pixels) {
  if (!out || !pixels || !width || !height || alpha_mode > TROVEX_PIXMAP_STRAIGHT) return bad_parameter;
  // Only the opaque mode makes a bitmap without alpha; the other modes need the channel kept.
  tool::handle<gool::bitmap> b = new_bitmap(width, height, alpha_mode != TROVEX_PIXMAP_OPAQUE);
  if (!b) return failed;
  // Multiplied in 64 bits, because 65536 by 65536 would wrap to 0 in 32 bits and then the length
  // test below would compare against the wrong count.
  uint64_t count = uint64_t(width) * uint64_t(height);
  tool::tslice<gool::argb> px = b->pixels_for_overwrite();
  // The copy below trusts count for both buffers, so the bitmap must hold exactly that many pixels
  // first.
  if (px.length != count) return failed;
  std::memcpy(px.start, pixels, count * sizeof(gool::argb));
  // The conversion works in place on the copy, never on the host's words. A mode that is neither
  // straight nor opaque keeps the words as they were copied.
  if (alpha_mode == TROVEX_PIXMAP_STRAIGHT)
    gool::premultiply_all(px);
  else if (alpha_mode == TROVEX_PIXMAP_OPAQUE)
    gool::make_opaque(px);
  return hand_out_image(b.ptr(), out);
}

int32_t image_add_ref(trovex_handle image) { return add_host_reference(image, bool(resolve<gool::image>(image))); }
// The temporary handle from resolve lives until the whole expression ends, so the image is still
// held while the host's reference is dropped.
int32_t image_release(trovex_handle image) { return drop_host_reference(image, bool(resolve<gool::image>(image))); }

int32_t image_get_info(trovex_handle image, uint32_t* width, uint32_t* height, int32_t* uses_alpha) {
  tool::handle<gool::image> img = resolve<gool::image>(image);
  if (!img || !width || !height || !uses_alpha) return bad_parameter;
  // Negative sides are reported as 0, since a cast to unsigned would turn -1 into 4294967295.
  gool::size sz = img->get_size();
  *width = uint32_t(sz.width > 0 ? sz.width : 0);
  *height = uint32_t(sz.height > 0 ? sz.height : 0);
  *uses_alpha = img->has_alpha() ? 1 : 0;
  return ok;
}

int32_t image_clear(trovex_handle image, trovex_color color) {
  tool::handle<gool::image> img = resolve<gool::image>(image);
  if (!img) return bad_parameter;
  // The host's word has red in the low byte and the engine's has blue there: opaque red 0xFF0000FF
  // becomes 0xFFFF0000.
  img->fill(engine_color(color));
  return ok;
}

int32_t image_load(const uint8_t* bytes, uint32_t length, trovex_handle* out) {
  if (!bytes || !length || !out) return bad_parameter;
  tool::handle<gool::image> img = gool::image::create_from_bytes(tool::bytes(bytes, length), tool::chars(), nullptr);
  return img ? hand_out_image(img.ptr(), out) : failed;
}

int32_t image_save(trovex_handle image, trovex_image_writer writer, void* tag, uint32_t format, uint32_t quality) {
  tool::handle<gool::image> img = resolve<gool::image>(image);
  // The upper bound on format also bounds the index into engine_format further down.
  if (!img || !writer || format > TROVEX_IMAGE_WEBP) return bad_parameter;
  if (format == TROVEX_IMAGE_ENCODED) {
    // The image's stored encoded bytes go out as they are, with no new encoding, so quality plays
    // no part.
    write_bytes(writer, tag, img->get_encoded_bytes());
    return ok;
  }
  // The engine has no JPEG writer: that format calls back with nothing.
  static constexpr uint32_t engine_format[] = {gool::format_unknown, gool::format_png, gool::format_unknown,
                                               gool::format_webp};
  tool::array<uint8_t> encoded;
  // The quality is clamped before the cast to int, so a huge unsigned value cannot turn negative.
  gool::image::encode(img.ptr(), encoded, engine_format[format], int(quality > 100 ? 100 : quality));
  write_bytes(writer, tag, tool::bytes(encoded.data(), encoded.length()));
  return ok;
}

trovex_color make_color(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  // Each shifted byte is widened first, because an alpha of 128 or more shifted by 24 would
  // overflow a signed int. With r 0x11, g 0x22, b 0x33 and a 0xFF the word is 0xFF332211.
  return uint32_t(a) << 24 | uint32_t(b) << 16 | uint32_t(g) << 8 | r;
}

int32_t image_paint(trovex_handle image, trovex_image_painter painter, void* tag) {
  tool::handle<gool::image> img = resolve<gool::image>(image);
  if (!img || !painter) return bad_parameter;
  // The cast on the next line is valid only after this test.
  if (!img->is_bitmap()) return unsupported;
  auto* b = static_cast<gool::bitmap*>(img.ptr());
  gool::application* app = gool::application::current();
  // gx is declared after img and so is destroyed first: the bitmap is still held while the surface
  // finishes with it.
  tool::handle<gool::graphics> gx = app ? app->create_bits_graphics(b) : nullptr;
  trovex_handle g = handle_of(gx.ptr());
  // One test covers three cases: no application, no surface, and no room for a handle.
  if (!g) return nothing;
  painter(tag, g, uint32_t(b->width()), uint32_t(b->height()));
  // What the painter left open closes before the surface writes the pixels back.
  gx->unwind_all();
  return ok;
}

}  // namespace graphics_api
