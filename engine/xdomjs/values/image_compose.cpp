// "compose": the arguments read (an integer whose conversion throws counts as absent), the
// errors in their order (no image, not a bitmap, unknown operation), the source rectangle
// clipped to the source and the destination area to the destination, then the operator run
// row by row. Coordinates are summed in 64 bits, so no offset or size overflows.
#include "xdomjs/values/image_compose.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "gool/bitmap.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/values/compose_operators.h"
#include "xdomjs/values/image_object.h"

namespace qjs {
namespace {

std::optional<int32_t> compose_int(JSContext* ctx, int argc, JSValueConst* argv, int index) {
  if (index >= argc || JS_IsUndefined(argv[index])) return std::nullopt;
  int32_t v = 0;
  if (JS_ToInt32(ctx, &v, argv[index]) < 0) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    return std::nullopt;
  }
  return v;
}

compose_row compose_operator_named(JSContext* ctx, JSValueConst v) {
  js_utf8 name(ctx, v);
  return find_compose_operator(std::string_view(name.get().start, name.get().length));
}

gool::bitmap* composed_bitmap(image_payload* p) {
  return p->image && p->image->is_bitmap() ? static_cast<gool::bitmap*>(p->image.ptr()) : nullptr;
}

struct compose_area {
  int64_t left, top, right, bottom;  // of the source
  int64_t dx, dy;
};

// The arguments after the operation: the destination position and the source rectangle.
compose_area compose_placement(JSContext* ctx, int argc, JSValueConst* argv, const gool::bitmap& source) {
  compose_area p{0, 0, source.width(), source.height(), 0, 0};
  std::optional<int32_t> dx = compose_int(ctx, argc, argv, 2), dy = compose_int(ctx, argc, argv, 3);
  if (dx && dy) p.dx = *dx, p.dy = *dy;
  std::optional<int32_t> sh = compose_int(ctx, argc, argv, 7);
  if (sh) {
    p.left = compose_int(ctx, argc, argv, 4).value_or(0);
    p.top = compose_int(ctx, argc, argv, 5).value_or(0);
    p.right = p.left + compose_int(ctx, argc, argv, 6).value_or(0);
    p.bottom = p.top + *sh;
  }
  return p;
}

void compose_into(gool::bitmap& destination, gool::bitmap& source, compose_row op, compose_area p) {
  int64_t left = std::max<int64_t>(p.left, 0), top = std::max<int64_t>(p.top, 0);
  int64_t right = std::min<int64_t>(p.right, source.width()), bottom = std::min<int64_t>(p.bottom, source.height());
  if (right <= left || bottom <= top) return;
  // The destination area, and the source start moved by what its clipping cut.
  int64_t x0 = std::max<int64_t>(p.dx, 0), y0 = std::max<int64_t>(p.dy, 0);
  int64_t x1 = std::min<int64_t>(p.dx + (right - left), destination.width());
  int64_t y1 = std::min<int64_t>(p.dy + (bottom - top), destination.height());
  if (x1 <= x0 || y1 <= y0) return;
  left += x0 - p.dx, top += y0 - p.dy;
  tool::tslice<gool::argb> out = destination.pixels_for_write();
  if (out.length < size_t(destination.width()) * size_t(destination.height())) return;
  // A bitmap composed with itself reads what earlier rows wrote.
  tool::slice<gool::argb> in = &source == &destination ? tool::slice<gool::argb>(out) : source.pixels();
  if (in.length < size_t(source.width()) * size_t(source.height())) return;
  for (int64_t y = y0; y < y1; ++y) {
    const gool::argb* from = in.start + (top + y - y0) * source.width() + left;
    op(out.start + y * destination.width() + x0, from, int(x1 - x0));
  }
}

}  // namespace

JSValue image_compose(JSContext* ctx, JSValueConst this_val, int argc, JSValueConst* argv) {
  image_payload* target = image_of(this_val);
  image_payload* from = argc > 0 ? image_of(argv[0]) : nullptr;
  if (!target || !target->image || !from || !from->image) return JS_ThrowTypeError(ctx, "not an image");
  tool::handle<gool::image> kept_target = target->image, kept_source = from->image;
  gool::bitmap* destination = composed_bitmap(target);
  gool::bitmap* source = composed_bitmap(from);
  if (!destination || !source) return JS_ThrowTypeError(ctx, "not a bitmap");
  compose_row op = argc > 1 ? compose_operator_named(ctx, argv[1]) : nullptr;
  if (!op) return JS_ThrowTypeError(ctx, "unknown operation");
  compose_into(*destination, *source, op, compose_placement(ctx, argc, argv, *source));
  return new_image_object(ctx, destination, target->url);
}

}  // namespace qjs
