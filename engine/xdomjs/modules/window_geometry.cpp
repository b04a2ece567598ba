// The Window members of geometry and screens: "move", "moveTo", "box", both "screenBox" forms,
// "screen", the size limits and "aspectRatio". Three units meet here: device pixels of the
// virtual screen, device-independent pixels at a monitor's resolution, and the document's CSS
// pixels. Sizes asked for are cut to the system's largest tracking size, so a script cannot
// make the window ask for a surface of any size it likes.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/windows/screens.h"
#include "platform/windows/window.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/modules/window_members.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/text_args.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs::window_member {
namespace {

constexpr int32_t not_set = xcontext::not_set;

// A resolution that stays as it was made: a monitor's, for its device-independent pixels.
class fixed_resolution : public gool::resolution_provider {
public:
  fixed_resolution(int x, int y) : dpi_{x, y} {}
  void set_resolution(int x, int y) override { dpi_ = {x, y}; }
  gool::point get_resolution() override { return dpi_; }
  void query_resolution() override {}

private:
  gool::point dpi_;
};

// The on-screen window of the view; null for views that draw offscreen or have no window.
mswin::window* on_screen(html::view* v) {
  auto* w = dynamic_cast<mswin::window*>(v);
  return w && w->get_hwnd() ? w : nullptr;
}

int optional_int(JSContext* ctx, int argc, JSValueConst* argv, int i) {
  JSValueConst v = arg_at(argc, argv, i);
  return JS_IsUndefined(v) ? not_set : js_to_int(ctx, v);
}

double number_or(JSContext* ctx, JSValueConst v, double missing) {
  if (JS_IsUndefined(v)) return missing;
  if (!JS_IsNumber(v)) throw om::type_error("number expected");
  double d = 0;
  JS_ToFloat64(ctx, &d, v);
  return d;
}

// A number as a device coordinate: NaN is 0, the rest truncated and held inside 32 bits.
int32_t to_coordinate(double d) {
  if (std::isnan(d)) return 0;
  return int32_t(std::clamp(std::trunc(d), double(INT32_MIN), double(INT32_MAX)));
}

// The rectangle at (x, y) of that size, the size cut to the largest a window may be tracked at.
gool::rect tracked_rect(html::view& v, int32_t x, int32_t y, int32_t width, int32_t height) {
  width = std::clamp(width, 0, v.get_metric(SM_CXMAXTRACK));
  height = std::clamp(height, 0, v.get_metric(SM_CYMAXTRACK));
  auto far_edge = [](int32_t from, int32_t extent) {
    return int32_t(std::min<int64_t>(int64_t(from) + extent, INT32_MAX));
  };
  return {x, y, far_edge(x, width), far_edge(y, height)};
}

gool::size current_size(mswin::window& w, bool client) { return client ? w.get_client_size() : w.get_window_size(); }

bool read_monitor(int n, html::screen_info& info) { return mswin::get_screen_info(n, info); }

int monitor_of(html::view& v) { return v.get_hwnd() ? mswin::get_window_monitor(v.get_hwnd()) : -1; }

// A boolean argument: 1 true, 0 false, -1 not given.
int tristate_arg(JSContext* ctx, int argc, JSValueConst* argv, int i) {
  JSValueConst v = arg_at(argc, argv, i);
  return JS_IsUndefined(v) ? -1 : JS_ToBool(ctx, v) > 0 ? 1 : 0;
}

// The box less the point.
gool::rect shifted(gool::rect r, gool::point by) {
  r.offset(-by.x, -by.y);
  return r;
}

gool::rect sized_at(gool::point at, gool::size s) { return {at.x, at.y, at.x + s.width, at.y + s.height}; }

// The box of the part, in device pixels, relative to what relativeTo names; monitor-relative
// boxes are marked for the monitor's own units.
gool::rect part_box(html::view& v, tool::chars part, tool::chars relative_to, const html::screen_info& monitor,
                    bool& of_monitor) {
  bool on_screen = relative_to == tool::chars("screen") || relative_to == tool::chars("desktop");
  of_monitor = relative_to == tool::chars("monitor");
  gool::point client_origin = v.get_client_origin();
  gool::point monitor_origin{monitor.monitor.left, monitor.monitor.top};
  gool::rect box;
  if (part == tool::chars("client")) {
    box = sized_at({}, v.get_client_size());
    if (on_screen || of_monitor) box.offset(client_origin.x, client_origin.y);
  } else if (part == tool::chars("border")) {
    box = sized_at(v.get_window_position(), v.get_window_size());
    if (!on_screen && !of_monitor) box = shifted(box, client_origin);
  } else if (part == tool::chars("cursor")) {
    gool::point at = v.get_cursor_position();
    box = {at.x, at.y, at.x, at.y};
    if (on_screen || of_monitor) box.offset(client_origin.x, client_origin.y);
  } else {
    of_monitor = false;
    return {};
  }
  return of_monitor ? shifted(box, monitor_origin) : box;
}

// What both "screenBox" forms answer about one monitor; the rectangles go through the
// resolution given unless device pixels are kept.
JSValue screen_property(JSContext* ctx, int n, const html::screen_info& info, tool::chars what, tool::chars shape,
                        gool::resolution_provider& units, bool device_pixels, bool with_ratio) {
  xcontext xc(ctx);
  if (what == tool::chars("frame")) return xc.rect_to_js(units, shape, info.monitor, device_pixels);
  if (what == tool::chars("workarea")) return xc.rect_to_js(units, shape, info.work_area, device_pixels);
  if (what == tool::chars("device")) return wstring_to_js(ctx, info.device_name.to_slice());
  if (what == tool::chars("isPrimary")) return JS_NewBool(ctx, info.primary);
  if (with_ratio && what == tool::chars("devicePixelRatio")) return JS_NewFloat64(ctx, info.dpi_x / 96.0);
  if (what == tool::chars("snapshot")) {
    // The screen shows other programs' windows: a remote document never reads it.
    if (xc.is_remote_origin()) return JS_NULL;
    tool::handle<gool::bitmap> shot = mswin::capture_screen(n);
    return shot ? xc.wrap_image(shot.ptr()) : JS_NULL;
  }
  throw om::type_error("unknown option");
}

}  // namespace

JSValue move(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  html::view* v = window_of(self);
  int32_t x = argc > 0 ? js_to_int(ctx, argv[0]) : 0;
  int32_t y = argc > 1 ? js_to_int(ctx, argv[1]) : 0;
  int32_t width = optional_int(ctx, argc, argv, 2), height = optional_int(ctx, argc, argv, 3);
  bool client = argc > 4 && JS_ToBool(ctx, argv[4]) > 0;
  mswin::window* w = on_screen(v);
  if (!w) return JS_FALSE;
  if (width == not_set || height == not_set) {
    gool::size now = current_size(*w, client);
    width = now.width, height = now.height;
  }
  w->set_window_rect(tracked_rect(*w, x, y, width, height), client);
  return JS_TRUE;
}

JSValue move_to(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  html::view* v = window_of(self);
  int n = argc > 0 ? js_to_int(ctx, argv[0]) : 0;
  double x = number_or(ctx, arg_at(argc, argv, 1), 0), y = number_or(ctx, arg_at(argc, argv, 2), 0);
  auto size_arg = [&](int i) {
    JSValueConst s = arg_at(argc, argv, i);
    return JS_IsNumber(s) ? number_or(ctx, s, 0) : std::numeric_limits<double>::quiet_NaN();
  };
  double width = size_arg(3), height = size_arg(4);
  bool client = argc > 5 && JS_ToBool(ctx, argv[5]) > 0;
  html::screen_info monitor;
  bool found = read_monitor(n, monitor);
  if (!found && !read_monitor(0, monitor)) return JS_FALSE;
  mswin::window* w = on_screen(v);
  if (!w) return JS_NewBool(ctx, found);
  if (std::isnan(width) || std::isnan(height)) {
    gool::size now = current_size(*w, client);
    gool::point dpi = w->get_resolution();
    width = dpi.x > 0 ? now.width * 96.0 / dpi.x : now.width;
    height = dpi.y > 0 ? now.height * 96.0 / dpi.y : now.height;
  }
  auto device = [](double dips, int dpi) { return to_coordinate(dips * dpi / 96.0); };
  gool::rect place = tracked_rect(*w, to_coordinate(monitor.monitor.left + double(device(x, monitor.dpi_x))),
                                  to_coordinate(monitor.monitor.top + double(device(y, monitor.dpi_y))),
                                  device(width, monitor.dpi_x), device(height, monitor.dpi_y));
  place.fit_into(monitor.work_area);
  w->set_window_rect(place, client);
  return JS_NewBool(ctx, found);
}

JSValue box(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  html::view* v = window_of(self);
  tool::string shape = text_arg(ctx, argc, argv, 0), part = text_arg(ctx, argc, argv, 1);
  tool::string relative_to = text_arg(ctx, argc, argv, 2);
  bool as_ppx = tristate_arg(ctx, argc, argv, 3) == 1;
  html::screen_info monitor;
  int n = monitor_of(*v);
  if (n < 0 || !read_monitor(n, monitor)) monitor = {};
  bool of_monitor = false;
  gool::rect r = part_box(*v, part.to_slice(), relative_to.to_slice(), monitor, of_monitor);
  xcontext xc(ctx);
  if (!of_monitor || as_ppx) return xc.rect_to_js(v->get_resolution_provider(), shape.to_slice(), r, as_ppx);
  gool::rect dips = r;
  gool::point dpi{std::max(monitor.dpi_x, 1), std::max(monitor.dpi_y, 1)};
  dips.left = int32_t(int64_t(r.left) * 96 / dpi.x), dips.right = int32_t(int64_t(r.right) * 96 / dpi.x);
  dips.top = int32_t(int64_t(r.top) * 96 / dpi.y), dips.bottom = int32_t(int64_t(r.bottom) * 96 / dpi.y);
  return xc.rect_to_js(v->get_resolution_provider(), shape.to_slice(), dips, true);
}

JSValue window_screen_box(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  html::view* v = window_of(self);
  tool::string what = text_arg(ctx, argc, argv, 0), shape = text_arg(ctx, argc, argv, 1);
  bool device_pixels = tristate_arg(ctx, argc, argv, 2) != 0;
  html::screen_info info;
  int n = monitor_of(*v);
  if (n < 0 || !read_monitor(n, info)) return JS_UNDEFINED;
  return screen_property(ctx, n, info, what.to_slice(), shape.to_slice(), v->get_resolution_provider(), device_pixels,
                         false);
}

// The screen may be left out: when the first argument is no integer, it is the "what".
JSValue screen_box(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  int32_t n = not_set;
  int at = argc > 0 && (JS_IsUndefined(argv[0]) || read_int_arg(ctx, argv[0], n)) ? 1 : 0;
  tool::string what = text_arg(ctx, argc, argv, at), shape = text_arg(ctx, argc, argv, at + 1);
  bool device_pixels = tristate_arg(ctx, argc, argv, at + 2) != 0;
  html::screen_info info;
  if (!read_monitor(n == not_set ? -1 : n, info)) return JS_UNDEFINED;
  fixed_resolution units(info.dpi_x, info.dpi_y);
  return screen_property(ctx, n == not_set ? 0 : n, info, what.to_slice(), shape.to_slice(), units, device_pixels,
                         true);
}

JSValue screen(JSContext* ctx, JSValueConst self) { return JS_NewInt32(ctx, monitor_of(*window_of(self))); }

namespace {

JSValue size_limit(JSContext* ctx, JSValueConst self, bool (mswin::window::*get)(gool::size&)) {
  mswin::window* w = dynamic_cast<mswin::window*>(window_of(self));
  gool::size s;
  tool::array<int32_t> items;
  if (w && (w->*get)(s)) {
    items.push(s.width);
    items.push(s.height);
  }
  return xcontext(ctx).int_array_to_js(items);
}

gool::size limit_from(JSContext* ctx, JSValueConst value) {
  tool::array<int32_t> items = xcontext(ctx).js_to_int_array(value);
  if (items.length() != 2 || !items[0] || !items[1]) return {};
  return {items[0], items[1]};
}

}  // namespace

JSValue min_size(JSContext* ctx, JSValueConst self) { return size_limit(ctx, self, &mswin::window::get_min_size); }
JSValue max_size(JSContext* ctx, JSValueConst self) { return size_limit(ctx, self, &mswin::window::get_max_size); }

JSValue set_min_size(JSContext* ctx, JSValueConst self, JSValueConst value) {
  html::view* v = window_of(self);
  v->set_min_size(limit_from(ctx, value));
  return JS_UNDEFINED;
}

JSValue set_max_size(JSContext* ctx, JSValueConst self, JSValueConst value) {
  html::view* v = window_of(self);
  v->set_max_size(limit_from(ctx, value));
  return JS_UNDEFINED;
}

JSValue aspect_ratio(JSContext* ctx, JSValueConst self) {
  mswin::window* w = dynamic_cast<mswin::window*>(window_of(self));
  float ratio = w ? w->get_aspect_ratio() : std::numeric_limits<float>::infinity();
  return std::isinf(ratio) ? JS_NULL : JS_NewFloat64(ctx, ratio);
}

// NaN counts as none: the sizing loop divides by the ratio.
JSValue set_aspect_ratio(JSContext* ctx, JSValueConst self, JSValueConst value) {
  mswin::window* w = dynamic_cast<mswin::window*>(window_of(self));
  double d = std::numeric_limits<double>::infinity();
  if (JS_IsNumber(value)) JS_ToFloat64(ctx, &d, value);
  if (w) w->set_aspect_ratio(std::isnan(d) ? std::numeric_limits<float>::infinity() : float(d));
  return JS_UNDEFINED;
}

}  // namespace qjs::window_member
