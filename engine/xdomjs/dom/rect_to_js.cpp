// Element geometry as script values: a device-pixel box, in 1/96-inch units unless device pixels
// are asked for, shaped as the format name says.
#include <cmath>
#include <initializer_list>

#include "xdomjs/values/value_classes.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

JSValue number_array(JSContext* ctx, std::initializer_list<double> items) {
  JSValue array = JS_NewArray(ctx);
  uint32_t i = 0;
  for (double d : items) JS_SetPropertyUint32(ctx, array, i++, number_to_js(d));
  return array;
}

}  // namespace

JSValue xcontext::rect_to_js(gool::resolution_provider& rp, tool::chars format, const gool::rect& box,
                             bool device_pixels) {
  double left = box.left, top = box.top, right = box.right, bottom = box.bottom;
  // The axes scale separately. At 144 dpi the factor is 96 / 144, so a left edge at device pixel
  // 150 becomes 100. A resolution of zero or less leaves that axis unscaled instead of dividing by
  // it.
  if (!device_pixels) {
    gool::point dpi = rp.get_resolution();
    double x_scale = dpi.x > 0 ? 96.0 / dpi.x : 1.0;
    double y_scale = dpi.y > 0 ? 96.0 / dpi.y : 1.0;
    left *= x_scale;
    right *= x_scale;
    top *= y_scale;
    bottom *= y_scale;
  }
  // Sizes are absolute, but the edges are not swapped: left 30 and right 10 give a width of 20
  // with left still 30.
  double w = std::fabs(right - left), h = std::fabs(bottom - top);
  // The match is exact and case counts: "Rect" makes an object, "rectw" a plain array.
  auto is = [&](const char* name) { return format == tool::chars(name); };
  if (is("rectw") || is("ltwh") || is("xywh")) return number_array(ctx_, {left, top, w, h});
  if (is("position")) return number_array(ctx_, {left, top});
  if (is("dimension")) return number_array(ctx_, {w, h});
  if (is("Rect")) return new_rect_object(ctx_, {float(left), float(top), float(right), float(bottom)});
  if (is("Point")) return new_point_object(ctx_, {float(left), float(top)});
  if (is("Size")) return new_size_object(ctx_, {float(w), float(h)});
  if (is("left")) return number_to_js(left);
  if (is("top")) return number_to_js(top);
  if (is("right")) return number_to_js(right);
  if (is("bottom")) return number_to_js(bottom);
  if (is("width")) return number_to_js(w);
  if (is("height")) return number_to_js(h);
  // A name that matches nothing above gets the four edges, so a misspelt format shows up as an
  // array and not as an error.
  return number_array(ctx_, {left, top, right, bottom});
}

}  // namespace qjs
