// The Image members over pixels and bytes. Stored words are premultiplied 0xAARRGGBB; colours
// read from them are not un-premultiplied.
#include "gool/application.h"
#include "gool/bitmap.h"
#include "tool/containers/array.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/values/image_members.h"
#include "xdomjs/values/image_object.h"
#include "xdomjs/values/value_classes.h"

namespace qjs {
namespace {

// Missing and undefined arguments both count as 0, so colorAt() with no arguments reads the top
// left pixel. Other values go through js_to_int.
int32_t int_arg_or_zero(JSContext* ctx, int argc, JSValueConst* argv, int i) {
  return i < argc && !JS_IsUndefined(argv[i]) ? js_to_int(ctx, argv[i]) : 0;
}

// The Color word 0xTTBBGGRR (TT = 255 - alpha) of a stored word, channels as stored.
uint32_t color_word_of_stored(gool::argb p) {
  // Red and blue change places and alpha becomes transparency: stored 0x80402010 has a=0x80,
  // r=0x40, g=0x20, b=0x10, and gives 0x7F102040.
  uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return ((255 - a) << 24) | (b << 16) | (g << 8) | r;
}

enum class packaging { png, webp, raw };

packaging packaging_arg(JSContext* ctx, int argc, JSValueConst* argv) {
  if (argc < 1) return packaging::png;
  tool::string text = js_to_string(ctx, argv[0]);
  tool::chars t = text.to_slice();
  if (t.empty() || t == tool::chars("png")) return packaging::png;
  if (t == tool::chars("webp")) return packaging::webp;
  if (t == tool::chars("raw") || t == tool::chars("bgra")) return packaging::raw;
  throw om::type_error("unknown packaging");
}

// Never fails on a bad quality. Conversion wraps as JS_ToInt32 does, so NaN becomes 0 and is
// passed on as 0, not as the default 75. No range is enforced here.
int quality_arg(JSContext* ctx, int argc, JSValueConst* argv) {
  int32_t q = 75;
  if (argc < 2 || JS_IsUndefined(argv[1])) return q;
  if (JS_ToInt32(ctx, &q, argv[1])) {
    // The pending exception has to be taken and freed, or it would remain set in the context after
    // a call that succeeds.
    JS_FreeValue(ctx, JS_GetException(ctx));
    return 75;
  }
  // The smallest 32-bit integer counts as not given; a script value of 2147483648 wraps to it and
  // so also yields 75.
  return q == int32_t(0x80000000) ? 75 : q;
}

// The returned bytes point into the pixels of form, which is why the caller supplies that handle
// and must keep it until the bytes are used. An image that cannot be rendered to a bitmap falls
// back to its encoded bytes.
tool::bytes raw_bytes_of(gool::image* img, tool::handle<gool::bitmap>& form) {
  form = img->render_to_bitmap(nullptr, {});
  if (!form) return img->get_encoded_bytes();
  tool::slice<gool::argb> words = form->pixels();
  return tool::bytes(reinterpret_cast<const uint8_t*>(words.start), words.length * sizeof(gool::argb));
}

}  // namespace

// Rendering to a bitmap first lets images that are not bitmaps answer too. A value that is no
// Image, or a point outside the picture, gives undefined instead of an error.
JSValue image_color_at(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  int32_t x = int_arg_or_zero(ctx, argc, argv, 0), y = int_arg_or_zero(ctx, argc, argv, 1);
  image_payload* p = image_of(self);
  tool::handle<gool::bitmap> b = p && p->image ? p->image->render_to_bitmap(nullptr, {}) : nullptr;
  if (!b || x < 0 || y < 0 || x >= b->width() || y >= b->height()) return JS_UNDEFINED;
  tool::slice<gool::argb> words = b->pixels();
  // Rows lie one after another without padding: in a bitmap 10 wide, (3, 2) is word 23. The
  // product is taken in size_t so it cannot overflow an int, and the next check covers a pixel
  // slice shorter than the size implies.
  size_t at = size_t(y) * size_t(b->width()) + size_t(x);
  if (at >= words.length) return JS_UNDEFINED;
  return new_color_object(ctx, color_word_of_stored(words[at]));
}

// All four numbers are converted before the source pointer is taken, since conversion can run
// script and the pointer is only borrowed.
JSValue image_crop(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  int32_t x = int_arg_or_zero(ctx, argc, argv, 0), y = int_arg_or_zero(ctx, argc, argv, 1);
  int32_t w = int_arg_or_zero(ctx, argc, argv, 2), h = int_arg_or_zero(ctx, argc, argv, 3);
  gool::bitmap* source = bitmap_of_this(ctx, self);
  if (!source) throw om::type_error("not a bitmap");
  if (w <= 0 || h <= 0) return JS_NULL;
  gool::rect area{x, y, int32_t(int64_t(x) + w), int32_t(int64_t(y) + h)};
  area.fit_into(gool::rect{0, 0, source->width(), source->height()});
  gool::application* app = gool::application::current();
  // The new bitmap takes its size from the area after fitting, which can be smaller than the w and
  // h asked for, and keeps the source's alpha setting. When no bitmap can be made the script gets
  // null.
  tool::handle<gool::bitmap> part = app ? app->create_bitmap({area.width(), area.height()}, source->has_alpha()) : nullptr;
  if (!part) return JS_NULL;
  part->copy_from({0, 0}, *source, area);
  return xcontext(ctx).wrap_image(part.ptr());
}

// Paints into the existing native bitmap, so other Image objects holding the same one show the
// change. A receiver without an image returns false before the painter is even checked.
JSValue image_update(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  image_payload* p = image_of(self);
  if (!p || !p->image) return JS_FALSE;
  JSValueConst painter = arg_at(argc, argv, 0);
  if (!JS_IsFunction(ctx, painter)) throw om::type_error("painter is not a function");
  gool::bitmap* b = bitmap_of_this(ctx, self);
  if (!b) throw om::type_error("image is not a bitmap");
  gool::argb start;
  // The fill happens only when a colour was read; otherwise start is never used and the painter
  // draws over the present pixels.
  if (read_image_color(ctx, arg_at(argc, argv, 1), start)) b->fill(start);
  call_image_painter(ctx, b, painter, 0, 0);
  return JS_TRUE;
}

// Both arguments are read before the image is looked at, so an unknown packaging throws even when
// there is no image, a case that otherwise yields empty bytes.
JSValue image_to_bytes(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  packaging kind = packaging_arg(ctx, argc, argv);
  int quality = quality_arg(ctx, argc, argv);
  image_payload* p = image_of(self);
  xcontext x(ctx);
  if (!p || !p->image) return x.wrap_bytes({});
  if (kind == packaging::raw) {
    // Declared here so that the pixels behind the raw bytes outlive the wrap_bytes call.
    tool::handle<gool::bitmap> form;
    return x.wrap_bytes(raw_bytes_of(p->image.ptr(), form));
  }
  tool::array<uint8_t> out;
  gool::image::encode(p->image.ptr(), out, kind == packaging::png ? gool::format_png : gool::format_webp, quality);
  return x.wrap_bytes(out.to_slice());
}

}  // namespace qjs
