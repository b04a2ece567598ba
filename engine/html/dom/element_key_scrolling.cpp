// The element's default for scroll records: to the start or end, a step or a page either way, or
// a given position, by the amounts and animations of the element's scroll manner.
#include <algorithm>

#include "html/css/length.h"
#include "html/dom/element.h"
#include "html/layout/scroll_animator.h"
#include "html/style/style.h"
#include "html/view/event_scroll.h"
#include "html/view/view.h"

namespace html {

namespace {

enum key_scroll_code : int {
  key_scroll_home = 0, key_scroll_end = 1, key_scroll_step_plus = 2, key_scroll_step_minus = 3, key_scroll_page_plus = 4,
  key_scroll_page_minus = 5, key_scroll_to = 6,
};

bool key_scroll_kind(int32_t overflow) { return overflow >= style::overflow_scroll; }

int key_scroll_axis_of(gool::point p, int axis) { return axis == 0 ? p.x : p.y; }

}  // namespace

int element::clamp_to_scroll_range(const scroll_info& info, int axis, int at) {
  int start = axis == 0 ? info.content.left : info.content.top;
  int64_t end = int64_t(axis == 0 ? info.content.right : info.content.bottom) -
                (axis == 0 ? info.viewport.width : info.viewport.height);
  if (end <= start) return start;
  return int(std::clamp<int64_t>(at, start, end));
}

int element::scroll_manner_amount(view* v, const style* s, int axis, tool::wchars key, int viewport, int otherwise) {
  tool::value given = s->scroll_manner_key(axis, key);
  length l;
  if (given.is_undefined() || !l.from_value(given, length::mode_pixels) || l.is_keyword(length::kw_auto)) return otherwise;
  return l.to_pixels(s->font_size, {viewport, viewport}, v ? &v->get_resolution_provider() : nullptr);
}

int element::current_scroll_coordinate(view* v, int axis) {
  if (scroll_animator* a = find_scroll_animator(); a && a->mode[axis] == scroll_animator::to_target) return a->target[axis];
  return key_scroll_axis_of(get_scroll_position(v), axis);
}

bool element::handle_key_scrolling(view* v, event& e) {
  if (!v) return false;
  element_handle hold(this);
  if (v->offer_scroll_to_controls(this, e)) return true;
  int code = e.get_type();
  if (e.is_sinking() || code == scroll_animator::scrolled_code || code == scroll_animator::animation_start_code ||
      code == scroll_animator::animation_end_code)
    return false;
  const style* s = get_style(v);
  if (!key_scroll_kind(s->overflow_x) && !key_scroll_kind(s->overflow_y)) return false;
  const int axis = e.get_scroll_flag() ? 1 : 0;
  scroll_info info;
  get_scroll_info(v, info);
  const gool::point current = get_scroll_position(v);
  gool::point to = current;
  int& along = axis == 0 ? to.x : to.y;
  const int viewport = axis == 0 ? info.viewport.width : info.viewport.height;
  const bool scrolls = key_scroll_kind(axis == 0 ? s->overflow_x : s->overflow_y);
  bool animate = false;
  switch (code) {
    case key_scroll_home:
    case key_scroll_end:
      if (!scrolls) break;
      along = code == key_scroll_home ? (axis == 0 ? info.content.left : info.content.top)
                                      : (axis == 0 ? info.content.right : info.content.bottom) - viewport;
      animate = s->scroll_manner_animates(axis, tool::wchars(u"home-animation"));
      break;
    case key_scroll_step_plus:
    case key_scroll_step_minus:
    case key_scroll_page_plus:
    case key_scroll_page_minus: {
      if (!scrolls) break;
      const bool page = code >= key_scroll_page_plus;
      const bool forward = code == key_scroll_step_plus || code == key_scroll_page_plus;
      // A step is a tenth of the viewport and a page all of it unless the manner says otherwise.
      const int amount = scroll_manner_amount(v, s, axis, page ? tool::wchars(u"page") : tool::wchars(u"step"), viewport,
                                              page ? viewport : viewport / 10);
      along = current_scroll_coordinate(v, axis) + (forward ? amount : -amount);
      animate = s->scroll_manner_animates(axis, page ? tool::wchars(u"page-animation") : tool::wchars(u"step-animation"));
      break;
    }
    case key_scroll_to:
      if (scrolls && e.get_group() == event_group::scroll) along = static_cast<event_scroll&>(e).position;
      break;
    default:
      // Other records only bring a vertical position back into range.
      if (axis == 0) return false;
      break;
  }
  if (code != key_scroll_to) {
    to.x = clamp_to_scroll_range(info, 0, to.x);
    to.y = clamp_to_scroll_range(info, 1, to.y);
  }
  if (to == current) return false;
  return v->on_scroll(to, this, animate ? view::scroll_animated : view::scroll_instant, true, false);
}

}  // namespace html
