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

// Works out where a scroll record would move the element and asks the view to go there. The
// record's code picks a new coordinate on one axis, starting from the current position or from the
// target of a running animation. Results other than explicit positions are then clamped to the
// content, and the view is called only if the position really changes.
int key_scroll_axis_of(gool::point p, int axis) { return axis == 0 ? p.x : p.y; }

}  // namespace

// The range runs from the content's start to its end less one viewport: content 0 to 1000 in a
// viewport of 300 turns 900 into 700. Content that fits yields its start.
int element::clamp_to_scroll_range(const scroll_info& info, int axis, int at) {
  int start = axis == 0 ? info.content.left : info.content.top;
  // Subtracted in 64 bits so that extreme content edges cannot wrap.
  int64_t end = int64_t(axis == 0 ? info.content.right : info.content.bottom) -
                (axis == 0 ? info.viewport.width : info.viewport.height);
  if (end <= start) return start;
  return int(std::clamp<int64_t>(at, start, end));
}

// Falls back to the caller's amount when the key is undefined, is no length, or is auto. Both base
// sizes are the viewport's extent along the scrolled axis.
int element::scroll_manner_amount(view* v, const style* s, int axis, tool::wchars key, int viewport, int otherwise) {
  tool::value given = s->scroll_manner_key(axis, key);
  length l;
  if (given.is_undefined() || !l.from_value(given, length::mode_pixels) || l.is_keyword(length::kw_auto)) return otherwise;
  return l.to_pixels(s->font_size, {viewport, viewport}, v ? &v->get_resolution_provider() : nullptr);
}

// Counting from the target lets quick repeats add up: at 40 on the way to 100, a step of 50 aims
// at 150, not 90.
int element::current_scroll_coordinate(view* v, int axis) {
  if (scroll_animator* a = find_scroll_animator(); a && a->mode[axis] == scroll_animator::to_target) return a->target[axis];
  return key_scroll_axis_of(get_scroll_position(v), axis);
}

bool element::handle_key_scrolling(view* v, event& e) {
  if (!v) return false;
  element_handle hold(this);
  if (v->offer_scroll_to_controls(this, e)) return true;
  int code = e.get_type();
  if (e.is_sinking() || code == event_scroll::scrolled || code == event_scroll::animation_start ||
      code == event_scroll::animation_end)
    return false;
  const style* s = get_style(v);
  if (!style::overflow_scrolls(s->overflow_x) && !style::overflow_scrolls(s->overflow_y)) return false;
  const int axis = e.is_vertical_scroll() ? 1 : 0;
  scroll_info info;
  get_scroll_info(v, info);
  const gool::point current = get_scroll_position(v);
  gool::point to = current;
  // A reference into the point, so only the chosen axis moves and the other keeps its current
  // value.
  int& along = axis == 0 ? to.x : to.y;
  const int viewport = axis == 0 ? info.viewport.width : info.viewport.height;
  const bool scrolls = style::overflow_scrolls(axis == 0 ? s->overflow_x : s->overflow_y);
  bool animate = false;
  switch (code) {
    case event_scroll::to_start:
    case event_scroll::to_end:
      if (!scrolls) break;
      // The end can land before the start when the content is shorter than the viewport; the clamp
      // below corrects that.
      along = code == event_scroll::to_start ? (axis == 0 ? info.content.left : info.content.top)
                                      : (axis == 0 ? info.content.right : info.content.bottom) - viewport;
      animate = s->scroll_manner_animates(axis, tool::wchars(u"home-animation"));
      break;
    case event_scroll::step_forward:
    case event_scroll::step_back:
    case event_scroll::page_forward:
    case event_scroll::page_back: {
      if (!scrolls) break;
      // Relies on the enumerators' order: both page codes must lie at or above page_forward and
      // both step codes below it.
      const bool page = code >= event_scroll::page_forward;
      const bool forward = code == event_scroll::step_forward || code == event_scroll::page_forward;
      // A step is a tenth of the viewport and a page all of it unless the manner says otherwise.
      const int amount = scroll_manner_amount(v, s, axis, page ? tool::wchars(u"page") : tool::wchars(u"step"), viewport,
                                              page ? viewport : viewport / 10);
      along = current_scroll_coordinate(v, axis) + (forward ? amount : -amount);
      animate = s->scroll_manner_animates(axis, page ? tool::wchars(u"page-animation") : tool::wchars(u"step-animation"));
      break;
    }
    case event_scroll::to_position:
      // The group is checked before the downcast, since only a scroll record carries a position;
      // otherwise the coordinate stays as it was.
      if (scrolls && e.get_group() == event_group::scroll) along = static_cast<event_scroll&>(e).position;
      break;
    default:
      // Other records only bring a vertical position back into range.
      if (axis == 0) return false;
      break;
  }
  // An explicit position goes to the view unclamped. For the rest both axes are clamped, so a
  // vertical step may also pull a stray horizontal position back into range.
  if (code != event_scroll::to_position) {
    to.x = clamp_to_scroll_range(info, 0, to.x);
    to.y = clamp_to_scroll_range(info, 1, to.y);
  }
  // A step at the very end changes nothing and is reported as not handled.
  if (to == current) return false;
  return v->on_scroll(to, this, animate ? view::scroll_animated : view::scroll_instant, true, false);
}

}  // namespace html
