// createImageBitmap: the source taken as an image, its bitmap form, and the rectangle cut from
// it through straight RGBA image data, transparent where the rectangle leaves the source.
#include "xdomjs/values/image_bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gool/application.h"
#include "gool/bitmap.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/byte_buffers.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/values/canvas.h"
#include "xdomjs/values/image_members.h"
#include "xdomjs/values/image_object.h"

namespace qjs {
namespace {

[[noreturn]] void no_image() { throw om::type_error("createImageBitmap: cannot get an image from source"); }

void check_sides(int64_t w, int64_t h) {
  if (w > int64_t(max_image_side) || h > int64_t(max_image_side)) throw om::range_error("dimensions are too large");
}

tool::handle<gool::image> decoded(JSContext* ctx, JSValueConst source) {
  uint8_t* viewed = nullptr;
  size_t length = 0;
  // A view over a detached buffer.
  if (JS_GetTypedArrayKind(source) >= 0 && !JS_GetViewBytes(source, &viewed, &length))
    throw om::type_error("createImageBitmap: cannot get bytes from source");
  tool::bytes bytes = js_to_bytes(ctx, source);
  html::document* d = xcontext(ctx).get_document();
  tool::string base = d ? d->get_base_url().compose() : tool::string();
  return bytes.empty() ? nullptr : gool::image::create_from_bytes(bytes, base.to_slice(), d);
}

// A canvas gives its drawing, finished so that the bitmap holds every call made so far.
tool::handle<gool::image> element_image(html::element* e) {
  for (html::ctl* b = e->behaviors.ptr(); b; b = b->next.ptr())
    if (b->is_of_type(canvas::type_id())) {
      xgraphics_canvas* xg = static_cast<canvas*>(b)->get_graphics();
      return xg ? xg->finish() : nullptr;
    }
  return e->foreground_image(e->get_document_view());
}

// {width, height, data}: straight RGBA bytes, as many pixels as they cover, the rest transparent.
tool::handle<gool::image> image_data_image(JSContext* ctx, JSValueConst source) {
  hvalue w_value = hvalue::adopt(JS_GetPropertyStr(ctx, source, "width"));
  hvalue h_value = hvalue::adopt(JS_GetPropertyStr(ctx, source, "height"));
  if (JS_IsException(w_value.get()) || JS_IsException(h_value.get())) throw exec_exception();
  int32_t h = js_to_int(ctx, h_value.get());
  int32_t w = js_to_int(ctx, w_value.get());
  if (w < 0 || h < 0) no_image();
  check_sides(w, h);
  gool::image::image_data data;
  data.width = w;
  data.height = h;
  if (w > 0 && h > 0) {
    hvalue bytes_value = hvalue::adopt(JS_GetPropertyStr(ctx, source, "data"));
    if (JS_IsException(bytes_value.get())) throw exec_exception();
    tool::bytes bytes = js_to_bytes(ctx, bytes_value.get());
    data.rgba.assign(bytes.head(size_t(w) * size_t(h) * 4));
  }
  return new gool::bitmap(data);
}

bool has_size_properties(JSContext* ctx, JSValueConst v) {
  auto has = [&](const char* name) {
    JSAtom a = JS_NewAtom(ctx, name);
    int r = JS_HasProperty(ctx, v, a);
    JS_FreeAtom(ctx, a);
    if (r < 0) throw exec_exception();
    return r > 0;
  };
  return has("width") && has("height");
}

tool::handle<gool::image> source_image(JSContext* ctx, JSValueConst source) {
  if (JS_GetTypedArrayKind(source) >= 0 || js_is_byte_buffer(ctx, source)) return decoded(ctx, source);
  if (html::element* e = element_of(ctx, source)) return element_image(e);
  if (image_payload* p = image_of(source)) return p->image;
  if (JS_IsObject(source) && has_size_properties(ctx, source)) return image_data_image(ctx, source);
  return nullptr;
}

// The rectangle of the bitmap from (left, top), w x h, with transparent pixels where it
// leaves the bitmap.
tool::handle<gool::bitmap> cut(gool::bitmap& from, int left, int top, int w, int h) {
  gool::image::image_data inside = from.to_image_data({left, top, left + w, top + h});
  gool::image::image_data out;
  out.width = w;
  out.height = h;
  out.rgba.resize(size_t(w) * size_t(h) * 4);
  if (out.rgba.size()) std::memset(out.rgba.data(), 0, out.rgba.size());
  // The part inside starts at the rectangle's top left: left and top are never negative.
  size_t row = size_t(inside.width) * 4;
  for (int y = 0; y < inside.height; ++y)
    std::memcpy(out.rgba.data() + size_t(y) * size_t(w) * 4, inside.rgba.data() + size_t(y) * row, row);
  return new gool::bitmap(out);
}

}  // namespace

JSValue create_image_bitmap(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  bool cropped = argc > 2 && JS_IsNumber(argv[2]);
  int32_t sx = 0, sy = 0, sw = 0, sh = 0;
  if (cropped) {
    sh = js_to_int(ctx, arg_at(argc, argv, 4));
    sw = js_to_int(ctx, arg_at(argc, argv, 3));
    sy = js_to_int(ctx, argv[2]);
    sx = js_to_int(ctx, argv[1]);
  }
  tool::handle<gool::image> img = source_image(ctx, arg_at(argc, argv, 0));
  if (!img) no_image();
  tool::handle<gool::bitmap> b = img->render_to_bitmap(nullptr, img->get_size());
  if (!b) throw om::type_error("createImageBitmap: cannot convert image to bitmap");
  if (cropped && sw > 0 && sh > 0) {
    int64_t left = std::max(sx, 0), top = std::max(sy, 0);
    int64_t w = std::llabs(std::min(int64_t(sx) + sw, int64_t(b->width())) - left);
    int64_t h = std::llabs(std::min(int64_t(sy) + sh, int64_t(b->height())) - top);
    check_sides(w, h);
    b = cut(*b, int(left), int(top), int(w), int(h));
  }
  return xcontext(ctx).wrap_image(b.ptr());
}

}  // namespace qjs
