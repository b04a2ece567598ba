// new Image(width, height, [targetWidth, targetHeight], [colour], painter or element): the
// arguments are read once in order, each as the next size while sizes are missing, else as the
// colour, the painter or the element. Sides are checked before any pixel is allocated.
#include <cmath>

#include "gool/application.h"
#include "html/css/pixels.h"
#include "html/dom/document.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/values/image_members.h"
#include "xdomjs/values/image_object.h"
#include "xdomjs/values/unit_coercions.h"

namespace qjs {
namespace {

struct image_arguments {
  html::length sizes[4];
  int size_count = 0;
  gool::argb color = 0;
  JSValueConst painter = JS_UNDEFINED;
  html::element* element = nullptr;
};

// A size argument: a Length object, CSS length text, or a number (device pixels for the first
// two sizes, CSS pixels for the targets).
bool read_image_size(JSContext* ctx, JSValueConst v, int index, html::length& out) {
  if (length_of(v, out)) return true;
  if (JS_IsString(v)) {
    out = js_to_length(ctx, v);
    return !out.is_undefined();
  }
  if (!JS_IsNumber(v)) return false;
  out = index < 2 ? html::length::make_ppx(js_to_int(ctx, v)) : html::length::from_number(js_to_number(ctx, v), html::length::px);
  return true;
}

image_arguments read_image_arguments(JSContext* ctx, int argc, JSValueConst* argv) {
  image_arguments a;
  for (int i = 0; i < argc; ++i) {
    JSValueConst v = argv[i];
    if (a.size_count < 4 && read_image_size(ctx, v, a.size_count, a.sizes[a.size_count])) {
      // A width or height given also stands for the target's until one is given.
      if (a.size_count < 2) a.sizes[a.size_count + 2] = a.sizes[a.size_count];
      ++a.size_count;
    } else if (read_image_color(ctx, v, a.color)) {
    } else if (JS_IsFunction(ctx, v)) {
      a.painter = v;
    } else if (html::element* e = element_of(ctx, v)) {
      a.element = e;
    }
  }
  return a;
}

// The length in device pixels, and the painter's scale: the pixels per unit it was written in.
float image_side(xcontext& x, const html::length& l, bool horizontal, float& scale) {
  scale = 1;
  if (l.is_undefined()) return 0;
  html::pixels px(x.get_view(), x.get_document());
  px.value = l;
  float side = horizontal ? px.width() : px.height();
  if (l.stored() != 0 && !l.is_keyword(html::length::kw_auto)) scale = side / (float(l.stored()) / 1000.0f);
  return side;
}

bool missing_or_auto(const html::length& l) { return l.is_undefined() || l.is_keyword(html::length::kw_auto); }

tool::handle<gool::bitmap> painted_image(JSContext* ctx, const image_arguments& a, gool::sizef side, float sx, float sy) {
  if (!JS_IsFunction(ctx, a.painter)) throw om::type_error("no element and no painter callback provided");
  gool::application* app = gool::application::current();
  tool::handle<gool::bitmap> b = app ? app->create_bitmap({int(side.width), int(side.height)}) : nullptr;
  if (!b) throw om::range_error("dimensions are too large");
  b->fill(a.color);
  b->scale_x = sx, b->scale_y = sy;
  return b;
}

}  // namespace

bool read_image_color(JSContext* ctx, JSValueConst v, gool::argb& out) {
  uint32_t word;
  if (!color_of(v, word) && !JS_IsString(v) && !JS_IsNumber(v)) return false;
  gool::argb c = js_to_color(ctx, v);
  // Text that names no colour reads as transparent white, which a colour argument never means.
  if (JS_IsString(v) && c == gool::make_argb(255, 255, 255, 0)) return false;
  if (c == gool::application::keep_bitmap_content) return false;
  out = c;
  return true;
}

JSValue construct_image(JSContext* ctx, JSValueConst new_target, int argc, JSValueConst* argv) {
  xcontext x(ctx);
  image_arguments a = read_image_arguments(ctx, argc, argv);
  html::view* v = x.get_view();
  bool snapshot = a.element && v;
  float sx, sy, unused;
  gool::sizef side{image_side(x, a.sizes[0], true, sx), image_side(x, a.sizes[1], false, sy)};
  if (snapshot && (missing_or_auto(a.sizes[0]) || missing_or_auto(a.sizes[1]))) side = element_snapshot_size(v, a.element);
  if (!(side.width >= 1 && side.height >= 1)) throw om::range_error("dimensions are less or equal to zero");
  if (side.width > max_image_side || side.height > max_image_side) throw om::range_error("dimensions are too large");
  tool::handle<gool::bitmap> b;
  if (snapshot) {
    gool::sizef target{image_side(x, a.sizes[2], true, unused), image_side(x, a.sizes[3], false, unused)};
    b = snapshot_element(v, a.element, side, target, a.color);
  } else {
    b = painted_image(ctx, a, side, sx, sy);
  }
  if (JS_IsFunction(ctx, a.painter)) call_image_painter(ctx, b.ptr(), a.painter, sx, sy);
  hvalue proto = hvalue::adopt(JS_GetPropertyStr(ctx, new_target, "prototype"));
  if (JS_IsException(proto.get())) throw exec_exception();
  hvalue obj = hvalue::adopt(new_image_object(ctx, b.ptr(), tool::string()));
  if (JS_IsException(obj.get())) throw exec_exception();
  if (JS_IsObject(proto.get())) JS_SetPrototype(ctx, obj.get(), proto.get());
  return obj.dup(ctx);
}

}  // namespace qjs
