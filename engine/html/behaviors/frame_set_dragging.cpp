// The frame set's mouse side: over a splitter (a gap between panes, or an HR or SPLITTER
// child) the resize cursor shows; a press captures the mouse, each move rewrites the size of
// the pane beside the dragged splitter within the limits of the frame set and the pane, and
// mouse up and down leave the largest pane as the flex pane and the others fixed.
#include "gool/cursor.h"
#include "html/behaviors/behavior_events.h"
#include "html/behaviors/frame_set_ctl.h"
#include "html/markup/css_property_names.h"
#include "html/style/style.h"
#include "html/view/event_mouse.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

constexpr int32_t frame_set_direction_rtl = 1;
constexpr uint32_t frame_set_main_button = 1;

tool::value one_flex_share() { return length::from_number(1.0, length::flex).to_value(); }

void show_cursor(event& ev, pane_axis along) {
  int stock = along.horizontal ? frame_set_ctl::resize_cursor_we : frame_set_ctl::resize_cursor_ns;
  static_cast<event_mouse&>(ev).mouse_object = tool::handle<tool::resource>(gool::cursor::stock(stock));
}

// Where the pane starts inside the frame set along the axis.
int pane_start(view* v, element* set, element* pane, pane_axis along) { return along.start_of(v, pane) - along.start_of(v, set); }

int pane_index(const element_list& panes, const element* e) {
  for (size_t i = 0; i < panes.length(); ++i)
    if (panes[i].ptr() == e) return int(i);
  return -1;
}

// The first splitter i (between panes i and i+1) for which the test of pane i+1's start holds.
template <class Test>
int first_splitter(view* v, element* set, const element_list& panes, pane_axis along, Test test) {
  for (size_t i = 0; i + 1 < panes.length(); ++i)
    if (test(pane_start(v, set, panes[i + 1].ptr(), along))) return int(i);
  return -1;
}

}  // namespace

bool frame_set_ctl::inside(view* v, element* set, gool::point p) const {
  gool::rect box = set->border_box(v, 4);
  return p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom;
}

int frame_set_ctl::widest_pane(view* v, const element_list& panes, pane_axis along) {
  int widest = -1, greatest = 0;
  for (size_t i = 0; i < panes.length(); ++i)
    if (int size = along.size_of(v, panes[i].ptr()); size > greatest) widest = int(i), greatest = size;
  return widest >= 0 ? widest : int(panes.length()) - 1;
}

void frame_set_ctl::normalize_sizes(view* v, element* set) {
  pane_axis along = axis(v);
  element_list panes;
  collect_panes(v, set, panes);
  int largest = widest_pane(v, panes, along);
  if (largest < 0) return;
  pane_axis across{!along.horizontal};
  for (size_t i = 0; i < panes.length(); ++i) {
    element* pane = panes[i].ptr();
    int pixels = along.size_of(v, pane);
    gool::pointf dips = v->pixels_to_dips({pixels, pixels});
    tool::value size = int(i) == largest ? one_flex_share() : length::from_number(dips.x, length::px).to_value();
    pane->set_style_property(v, along.property(), size);
    pane->refresh(v, 0);
    pane->set_style_property(v, across.property(), one_flex_share());
    pane->update_or_defer(v, false);
  }
}

void frame_set_ctl::begin_drag(view* v, element* set, event& ev, int index, int at) {
  splitter = index;
  anchor = at;
  element* target = ev.target.ptr();
  v->set_capture_flagged(is_splitter(set, target) ? target : set, false);
}

bool frame_set_ctl::moved_size(view* v, element* set, element* pane, int d, pane_axis along, int& new_size) const {
  int set_size = along.size_of(v, set), minimum = along.min_content(v, set);
  int size = along.size_of(v, pane), pane_minimum = along.min_size(v, pane);
  if (d >= 1 && int64_t(d) + minimum >= set_size)
    d = set_size - minimum;
  else if (d < 0 && int64_t(size) + d < pane_minimum)
    d = pane_minimum - size;
  int64_t sized = int64_t(size) + d;
  if (sized < 0 || sized > INT32_MAX) return false;
  new_size = int(sized);
  return true;
}

void frame_set_ctl::write_sizes(view* v, const element_list& panes, int changing, int new_size, int flex, pane_axis along) {
  if (along.horizontal) remembered_widths.resize(panes.length());
  for (size_t i = 0; i < panes.length(); ++i) {
    element* pane = panes[i].ptr();
    tool::value size;
    if (int(i) == changing)
      size = length::make_ppx(new_size).to_value();
    else if (int(i) == flex)
      size = one_flex_share();
    else if (flex >= 0 || along.computed(v, pane).unit() != length::flex)
      size = length::make_ppx(along.size_of(v, pane)).to_value();
    // A flex pane that keeps its share is remembered as nothing.
    if (along.horizontal) remembered_widths[i] = int(i) == flex ? tool::value() : size;
    if (!size.is_undefined()) pane->set_style_property(v, along.property(), size);
    pane->refresh(v, 0);
    pane->update_or_defer(v, false);
  }
}

bool frame_set_ctl::drag_forward(view* v, element* set, event& ev, const element_list& panes, int at, pane_axis along) {
  if ((ev.get_buttons() & frame_set_main_button) == 0) return false;
  int count = int(panes.length());
  if (ev.get_type() == event_mouse::mouse_down) {
    int index = splitter;
    element* target = ev.target.ptr();
    if (!along.horizontal && is_splitter(set, target)) {
      index = pane_index(panes, target->get_previous_element_sibling());
    } else {
      int found = first_splitter(v, set, panes, along, [at](int start) { return at < start; });
      index = found >= 0 || !along.horizontal ? found : splitter;
    }
    if (!along.horizontal && (index < 0 || index >= count)) return false;
    begin_drag(v, set, ev, index, at);
    return false;
  }
  if (splitter == no_splitter || splitter < 0 || splitter >= count) return false;
  int index = splitter;
  // Beside a flex pane the splitter moves the pane after it, the last pane's the one before.
  bool flex_before = along.computed(v, panes[index].ptr()).unit() == length::flex;
  int changing = !flex_before ? index : index + 1 < count ? index + 1 : index - 1;
  bool before = changing <= index;
  int d = before ? at - anchor : anchor - at, new_size = 0;
  if (!moved_size(v, set, panes[changing].ptr(), d, along, new_size)) return false;
  anchor += before ? new_size - along.size_of(v, panes[changing].ptr()) : along.size_of(v, panes[changing].ptr()) - new_size;
  write_sizes(v, panes, changing, new_size, -1, along);
  return true;
}

bool frame_set_ctl::drag_horizontal_rtl(view* v, element* set, event& ev, const element_list& panes, int at) {
  pane_axis along{true};
  if ((ev.get_buttons() & frame_set_main_button) == 0) return false;
  int count = int(panes.length());
  if (ev.get_type() == event_mouse::mouse_down) {
    int found = first_splitter(v, set, panes, along, [at](int start) { return start < at; });
    begin_drag(v, set, ev, found >= 0 ? found : splitter, at);
    return false;
  }
  if (splitter == no_splitter) return false;
  int widest = widest_pane(v, panes, along);
  if (widest < 0) return false;
  show_cursor(ev, along);
  int index = splitter < 0 ? 0 : splitter;
  int changing;
  bool before;
  if (count > 2 && index >= count - 2) {
    splitter = widest == count - 1 ? count - 2 : count - 1;
    changing = splitter;
    before = widest == count - 1;
  } else {
    before = widest != index;
    changing = before ? index : index + 1;
  }
  if (changing < 0 || changing >= count) return false;
  int d = before ? anchor - at : at - anchor, new_size = 0;
  if (!moved_size(v, set, panes[changing].ptr(), d, along, new_size)) return false;
  int moved = new_size - along.size_of(v, panes[changing].ptr());
  anchor += before ? -moved : moved;
  write_sizes(v, panes, changing, new_size, widest, along);
  return true;
}

bool frame_set_ctl::drag_step(view* v, element* set, event& ev, const element_list& panes) {
  pane_axis along = axis(v);
  gool::point p = ev.get_view_position();
  if (ev.target.ptr() == set && inside(v, set, p)) show_cursor(ev, along);
  int at = along.coordinate(p) - along.start_of(v, set);
  if (along.horizontal && set->get_style(v)->direction == frame_set_direction_rtl)
    return drag_horizontal_rtl(v, set, ev, panes, at);
  return drag_forward(v, set, ev, panes, at, along);
}

bool frame_set_ctl::on_mouse(view* v, element* e, event& ev) {
  if (ev.is_sinking()) return false;
  element* target = ev.target.ptr();
  gool::point p = ev.get_view_position();
  if (splitter == no_splitter) {
    bool on_gap = target == e && v->find_element_at(p, 0) == e;
    bool on_splitter = target && (is_splitter(e, target) || (target->parent() && is_splitter(e, target->parent())));
    if (!on_gap && !on_splitter) return false;
  }
  bool in = inside(v, e, p);
  switch (ev.get_type()) {
    case event_mouse::mouse_up:
      if (target == e && in) show_cursor(ev, axis(v));
      v->set_capture(nullptr);
      normalize_sizes(v, e);
      splitter = no_splitter;
      return false;
    case event_mouse::mouse_recheck:
      if (target != e) return false;
      if (in) show_cursor(ev, axis(v));
      return true;
    case event_mouse::mouse_down:
      normalize_sizes(v, e);
      if (!in) return false;
      break;
    case event_mouse::mouse_move:
      if ((ev.get_buttons() & frame_set_main_button) ? splitter == no_splitter : !in) return false;
      break;
    default: return false;
  }
  element_list panes;
  if (!collect_panes(v, e, panes)) return false;
  if (panes.length() == 1) {
    panes[0]->set_style_property(v, uint32_t(css_property::id_width), one_flex_share());
    panes[0]->set_style_property(v, uint32_t(css_property::id_height), one_flex_share());
    return false;
  }
  if (drag_step(v, e, ev, panes) && ev.get_type() == event_mouse::mouse_move) {
    e->drop_layout(v);
    e->ensure_layout(v);
    v->refresh_element_area(e, {});
    v->update_now();
    post_behavior_event(v, e, behavior_code::state_change, 0);
  }
  return true;
}

}  // namespace html::behavior
