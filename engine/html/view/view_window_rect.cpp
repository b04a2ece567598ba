// The first rectangle of a new window: a reference area from the parameters (a monitor, the
// parent's work area, or the monitor under the given point), the given or a half-area size,
// then the root element's size, frame, frame margins and alignment.
#include <windows.h>

#include "gool/geom_limits.h"
#include "html/css/pixels.h"
#include "html/dom/document.h"
#include "html/view/view.h"
#include "html/view/window_attributes.h"
#include "html/view/window_params.h"

namespace html {

namespace {

// compute_initial_window_rect first builds a provisional rectangle from the parameters and the
// monitor helpers, then lets the document refine it. It is more than a calculation: on the way it
// may move the real window, so that the root can be measured, and it sets the frame before reading
// the frame margins. window_length turns the document's lengths into bounded whole numbers for it.
bool is_given(int32_t v) { return v != window_params::not_given; }
// given_as_zero counts as given in is_given, yet its value here is 0.
int32_t given_or_zero(int32_t v) { return v == window_params::not_given || v == window_params::given_as_zero ? 0 : v; }

gool::rect from_win_rect(const RECT& r) { return {int(r.left), int(r.top), int(r.right), int(r.bottom)}; }

gool::rect monitor_work_area(HMONITOR monitor) {
  MONITORINFO info{};
  // GetMonitorInfoW fails unless cbSize is set beforehand. A null monitor or a failed call gives
  // an empty rectangle.
  info.cbSize = sizeof(info);
  if (!monitor || !GetMonitorInfoW(monitor, &info)) return {};
  return from_win_rect(info.rcWork);
}

struct nth_monitor_search {
  int wanted = 0;
  int seen = 0;
  HMONITOR first = nullptr;
  HMONITOR found = nullptr;
};

BOOL CALLBACK find_nth_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  auto* search = reinterpret_cast<nth_monitor_search*>(data);
  if (search->seen == 0) search->first = monitor;
  // With wanted 1, the first call only records first and raises seen to 1; the second matches, and
  // FALSE ends the enumeration.
  if (search->seen++ == search->wanted) {
    search->found = monitor;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

int window_length(view* v, element* root, const length& l, gool::size reference, bool horizontal, bool in_dips) {
  dips in_dips_units(v, root);
  pixels in_pixels(v, root);
  pixels& px = in_dips ? in_dips_units : in_pixels;
  px.value = l;
  px.reference_width = reference.width;
  px.reference_height = reference.height;
  // Negative, absurd and undefined lengths end inside what a window can measure.
  float f = horizontal ? px.width() : px.height();
  // The upper bound is tested before the cast, since converting a float too large for int is
  // undefined. NaN fails both comparisons and becomes 0.
  return f >= float(max_window_length) ? max_window_length : f > 0 ? int(f) : 0;
}

gool::rect view::get_screen_work_area(int screen) {
  // A negative index means the whole virtual desktop, whose origin can be negative: x -1920 with a
  // width of 3840 ends at 1920.
  if (screen < 0) {
    int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  }
  nth_monitor_search search;
  search.wanted = screen;
  EnumDisplayMonitors(nullptr, nullptr, find_nth_monitor, reinterpret_cast<LPARAM>(&search));
  // An index past the last monitor falls back to the first one enumerated.
  return monitor_work_area(search.found ? search.found : search.first);
}

gool::rect view::get_work_area_at(gool::point p) {
  // A point outside all monitors still gets the nearest one's work area.
  return monitor_work_area(MonitorFromPoint(POINT{p.x, p.y}, MONITOR_DEFAULTTONEAREST));
}

void view::read_window_attributes(window_attributes& out) { html::read_window_attributes(this, get_document(), out); }

gool::rect view::compute_initial_window_rect(const window_params& params) {
  // A parent named in the parameters wins over the view's own.
  view* parent = params.parent ? params.parent.ptr() : get_parent_view();
  int32_t x = given_or_zero(params.x), y = given_or_zero(params.y);
  gool::rect area;
  if (is_given(params.screen))
    area = get_screen_work_area(params.screen);
  else if (!is_given(params.x))
    area = parent ? parent->get_work_area() : get_work_area();
  else
    area = get_work_area_at({x, y});
  int area_width = area.width(), area_height = area.height();
  // In a 1920 by 1040 area starting at 0, 0 the default size is 960 by 520, and the centring below
  // puts it at 960 - 480 = 480 and 520 - 260 = 260.
  int width = is_given(params.width) ? given_or_zero(params.width) : area_width / 2;
  int height = is_given(params.height) ? given_or_zero(params.height) : area_height / 2;
  gool::rect r = gool::rect_at({x, y}, {width, height});
  if (!is_given(params.x)) {
    using gool::geom::coordinate_midpoint, gool::geom::coordinate_difference;
    gool::point centred{coordinate_difference(coordinate_midpoint(area.left, area.right), width / 2),
                        coordinate_difference(coordinate_midpoint(area.top, area.bottom), height / 2)};
    r = gool::rect_at(centred, {width, height});
  }
  r.fit_into(area);

  element* root = get_document();
  // Without a document the provisional rectangle is final: no frame, margins or alignment are
  // applied.
  if (!root) return r;
  window_attributes attributes;
  read_window_attributes(attributes);
  // The width alone decides: when it is given, the document's width and height are both ignored.
  if (!is_given(params.width)) {
    // The document needs a viewport before its own size can be asked for.
    set_window_rect(r);
    width = attributes.width.is_undefined()
                ? root->resolve_width(this, 0)
                : window_length(this, root, attributes.width, {area_width, area_height}, true, false);
    // The height is resolved against the width just found, so the width has to come first.
    height = attributes.height.is_undefined()
                 ? root->resolve_height(this, width)
                 : window_length(this, root, attributes.height, {area_width, area_height}, false, false);
    if (width == 0) width = 300;
    if (height == 0) height = 150;
    r = gool::rect_at({x, y}, {width, height});
  }
  enable_window_frame(attributes.frame == window_attributes::not_given ? 0 : attributes.frame);
  if (get_window_controls_mode() == 0) {
    // The size asked for is the client area's.
    gool::rect margins = get_frame_margins();
    r = gool::outset(r, margins);
  }
  int alignment = params.alignment;
  // Negative values align to the parent's window, or to the area without a parent, and positive
  // ones to the area: -5 uses anchor 5 of the parent's window. Any value outside both ranges, 0
  // included, leaves the rectangle where it is.
  if (alignment >= -9 && alignment <= -1) {
    gool::rect reference = parent ? parent->get_window_rect() : area;
    r.place_at(reference.anchor_point(-alignment), -alignment);
    r.fit_into(area);
  } else if (alignment >= 1 && alignment <= 9) {
    // With both coordinates given, the point itself is the anchor, and the alignment says how the
    // window sits on it.
    gool::point at = is_given(params.x) && is_given(params.y) ? gool::point{x, y} : area.anchor_point(alignment);
    r.place_at(at, alignment);
    r.fit_into(area);
  }
  return r;
}

}  // namespace html
