/*
 * Turns pointer, wheel, key and script input into a number kept inside a range and on a step grid.
 * The constructor reads the raw settings and attach normalises them. User input goes through
 * track_to_value or step_by to set_slider_value and then posts a change event, while the script
 * setters post none. The knob is not moved directly: set_slider_value requests a restyle, and
 * get_style_value answers with an offset worked out from value_. Because normalized can also swap
 * the limits and flip inverted_, code that writes a limit calls it afterwards.
 */
#include "html/behaviors/slider.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "html/behaviors/behavior_events.h"
#include "html/behaviors/behavior_settings.h"
#include "html/behaviors/control_keys.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/event_gesture.h"
#include "html/view/event_mouse.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

// A key event carrying this flag is still handled; on_key declines one with any other flag set.
constexpr int slider_free_flag = 0x20;

// Positive infinity marks a setting as not given. slider_number refuses infinities, so a parsed
// number cannot be mistaken for the marker.
bool slider_set(double x) { return x != __builtin_inf(); }
double slider_or_zero(double x) { return slider_set(x) ? x : 0; }

// A number a slider takes: finite and within a 32-bit float's range.
bool slider_number(const tool::value& v, double& out) {
  if (v.type() != tool::value::t_int && v.type() != tool::value::t_int64 && v.type() != tool::value::t_float) return false;
  out = v.get_double();
  return std::isfinite(out) && std::fabs(out) <= FLT_MAX;
}

// An attribute read as a value literal: its number, or not set; float says a fraction was given.
double slider_attribute(const element* e, const char* name, bool& fraction) {
  tool::ustring text;
  if (!e->attributes.try_get(attribute_id_of_cstr(name), text)) return __builtin_inf();
  tool::value v;
  tool::value::parse_literal(v, text.to_slice());
  double x;
  if (!slider_number(v, x)) return __builtin_inf();
  // The flag is raised but not cleared here, so the constructor can pass one variable through its
  // four reads and a single float literal among them selects float mode.
  fraction |= v.type() == tool::value::t_float;
  return x;
}

// The boolean form of a setting: a literal true or false in the attribute, else in the style
// variable (or what its attr() names); 255 when unset.
uint8_t slider_bool_setting(element* e, const char* name) {
  tool::ustring text;
  if (!read_attribute(e, name, text) || text.is_empty()) return 255;
  tool::value v;
  tool::value::parse_literal(v, text.to_slice());
  return v.type() == tool::value::t_bool ? uint8_t(v.get_bool()) : 255;
}

// The wheel steps the slider unless a scrolling ancestor should take it.
bool slider_wheel_is_ours(view* v, element* e) {
  element* focus = v ? v->focus_element.ptr() : nullptr;
  if (focus && focus->is_inside(e, true)) return true;
  for (element* up = e->get_layout_parent(); up; up = up->get_layout_parent())
    if (up->has_layout_data() && up->layout->scroll.vertical) return false;
  return true;
}

// Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3, where floor(x + 0.5)
// alone would give -2.
double slider_round_half_away(double x) { return x < 0 ? -std::floor(-x + 0.5) : std::floor(x + 0.5); }

}  // namespace

slider_ctl::slider_ctl(tool::chars name, element* e) : name_(name) {
  subscriptions = ~0u;
  static const int32_t knob_name = intern_tag_name(tool::chars("knob"), true);
  // knob() searches the direct children for this tag, so a matching child already in the markup
  // serves as the knob and attach adds none.
  knob_tag_ = e->tag_id() == tag::id_input || e->tag_id() == tag::id_widget ? uint32_t(tag::id_button) : uint32_t(knob_name);
  bool fraction = false;
  maximum_ = slider_attribute(e, "max", fraction);
  minimum_ = slider_attribute(e, "min", fraction);
  value_ = slider_attribute(e, "value", fraction);
  step_ = slider_attribute(e, "step", fraction);
  float_mode_ = fraction;
  uint8_t inverted = slider_bool_setting(e, "inverted");
  if (inverted != 255) {
    inverted_ = inverted != 0;
  } else if (!is_vertical(e) && e->has_state(state::rtl)) {
    // Reached only when no boolean "inverted" setting was found, so an explicit false keeps a
    // right-to-left slider uninverted. The empty attribute written next reads as unset in
    // slider_bool_setting, not as true.
    inverted_ = true;
    e->attributes.set(attribute_id_of_cstr("inverted"), tool::ustring());
  }
}

bool slider_ctl::is_vertical(const element* e) const {
  if (e->attributes.get(attribute::id_type) == tool::wchars(u"vslider")) return true;
  return const_cast<element*>(e)->has_class(tool::wchars(u"vertical"));
}

element* slider_ctl::knob() const {
  if (!element_) return nullptr;
  for (const node_handle& n : element_->children)
    if (n->is_element() && static_cast<element*>(n.ptr())->tag_id() == knob_tag_) return static_cast<element*>(n.ptr());
  return nullptr;
}

bool slider_ctl::attach(view* v, element* e) {
  // Must come before the knob() call: without element_ it answers null, and a second knob would be
  // inserted beside an existing one.
  element_ = e;
  if (!knob()) {
    element_handle made(new element(knob_tag_));
    made->attributes.set(attribute::id_class, tool::ustring(u"slider"));
    e->insert_child_at(0, node_handle(made.ptr()), v);
    made->set_state(v, state::current);
  }
  buddy_ = e->attributes.get(attribute_id_of_cstr("buddy"));
  value_ = normalized(value_);
  // The buddy shows the value from the start, not from the first change.
  show_in_buddy(v, e);
  // Controls attach while their element is styled: the knob asks for its place once that pass
  // is over.
  if (v) {
    element_handle target(e);
    v->post_callback([target, v] { target->request_restyle(v); });
  }
  return true;
}

// Returns x snapped to the step and clamped, with an unset x read as 0. It also repairs the stored
// limits, so even a call made for the value alone can change minimum_, maximum_ and inverted_.
double slider_ctl::normalized(double x) {
  if (minimum_ > maximum_ && slider_set(minimum_) && slider_set(maximum_)) {
    std::swap(minimum_, maximum_);
    inverted_ = !inverted_;
  }
  double lo = slider_or_zero(minimum_), hi = slider_or_zero(maximum_);
  if (lo > hi) {
    // One bound set: the unset one reads 0 and the pair is reversed.
    std::swap(lo, hi);
    // A lone minimum of 50 becomes the range 0 to 50 with the direction flipped. Storing both ends
    // lets the next call find them in order, so it does not flip again.
    minimum_ = lo, maximum_ = hi;
    inverted_ = !inverted_;
  }
  // Equal limits are opened to a span of 100: with neither given the range is 0 to 100, and 7 with
  // 7 becomes 7 to 107.
  if (lo == hi) maximum_ = hi = lo + 100;
  minimum_ = lo;
  double range = hi - lo;
  double value = slider_or_zero(x);
  if (!float_mode_) {
    double step_setting = slider_or_zero(step_);
    // The whole-number step is at least 1 and no wider than a range above 1. Its grid starts at
    // the minimum: from 5 to 100 by 10, the value 47 is 4.2 steps up, rounds to 4 and gives 45.
    double step = range <= 1 ? 1 : range >= step_setting ? std::max(step_setting, 1.0) : range;
    step = std::trunc(step);
    value = slider_round_half_away((value - lo) / step) * step + lo;
  } else if (slider_set(step_) && step_ > 0) {
    // In float mode the grid starts at zero, not at the minimum: with step 0.25, 0.3 is 1.2 steps
    // and snaps to 0.25. Without a positive step the value is left unsnapped.
    value = std::floor(value / step_ + 0.5) * step_;
  }
  // The limits can still be equal here: for a very large lo, adding 100 is lost in double
  // rounding.
  return hi <= lo ? lo : std::clamp(value, lo, hi);
}

tool::value slider_ctl::number_value(double x) const {
  x = slider_or_zero(x);
  if (float_mode_) return tool::value::make_float(x);
  // Whole numbers beyond 32 bits read as the nearest that fits.
  return tool::value::make_int(int32_t(std::clamp(std::trunc(x), double(INT32_MIN), double(INT32_MAX))));
}

// The comparison is made after normalising, so an input that snaps back to the current value is no
// change. Pointer, keys and set_value pass force, which refreshes the element even then.
bool slider_ctl::set_slider_value(view* v, element* e, double x, bool force) {
  double next = normalized(x);
  bool changed = next != value_;
  value_ = next;
  if (!changed && !force) return false;
  show_in_buddy(v, e);
  if (force && v) {
    v->refresh_element_area(e, {});
    e->drop_layout(v);
    e->request_restyle(v);
  }
  return true;
}

// The buddy is looked up by id each time, so it may appear or be replaced after attach; with no
// match nothing is shown.
void slider_ctl::show_in_buddy(view* v, element* e) {
  if (!buddy_.is_empty() && e->get_owner_document())
    if (element* shown = e->get_owner_document()->find_by_id(buddy_.to_slice()))
      shown->set_text(number_value(value_).to_string(), v);
}

bool slider_ctl::get_style_value(view* v, element* e, uint32_t name_id, tool::value& io) {
  static const uint32_t position_id = attribute_id_of_cstr("slider-position");
  if (name_id != position_id) return false;
  double range = maximum_ - minimum_;
  if (range == 0 || !slider_set(minimum_) || !slider_set(maximum_)) return false;
  gool::rect box = e->content_box(v, 0);
  gool::size inner{box.width(), box.height()};
  // A box without a usable size gives a meaningless offset, so draw_background is left to ask for
  // another styling pass.
  if (inner.width < 1 || inner.height < 1) needs_layout_ = true;
  double along = slider_or_zero(value_) - minimum_;
  int offset;
  if (!is_vertical(e)) {
    offset = int(std::trunc(along * inner.width / range));
  } else {
    int u = int(std::trunc(along * inner.height / range));
    // A vertical offset is measured from the top while values grow upward: 25 of 0 to 100 in a
    // height of 200 gives u = 50 and offset 150, or 50 when inverted.
    offset = inverted_ ? u : inner.height - u;
  }
  io = tool::value::make_length(offset, tool::value::unit_ppx);
  return true;
}

bool slider_ctl::draw_background(view* v, gool::graphics*, element* e, gool::point) {
  if (needs_layout_) {
    // Cleared before the restyle is requested, so the request is made once per flag and not on
    // each draw.
    needs_layout_ = false;
    e->request_restyle(v);
    e->drop_layout(v);
  }
  return false;
}

bool slider_ctl::is_focusable(const element* e) const { return !e->attributes.has(attribute::id_disabled); }

bool slider_ctl::set_value(view* v, element* e, const tool::value& val) {
  double x;
  // What no slider can hold is refused: the value stays.
  if (!slider_number(val, x)) return false;
  set_slider_value(v, e, x, true);
  return true;
}

// Until attach has normalised it, value_ can still be unset and reads as a default tool::value
// instead of a number.
bool slider_ctl::get_value(view*, element*, tool::value& out) {
  out = slider_set(value_) ? number_value(value_) : tool::value();
  return true;
}

bool slider_ctl::set_text(view* v, element* e, tool::wchars text) {
  tool::value val;
  tool::value::parse_literal(val, text);
  return set_value(v, e, val);
}

void slider_ctl::on_attribute_changed(view* v, element* e, uint32_t attribute_id) {
  // The fraction result is dropped on purpose of scope: float_mode_ is fixed in the constructor,
  // and a later attribute does not change it.
  bool fraction = false;
  if (attribute_id == attribute::id_value) value_ = slider_attribute(e, "value", fraction);
  else if (attribute_id == attribute_id_of_cstr("max")) maximum_ = slider_attribute(e, "max", fraction);
  else if (attribute_id == attribute_id_of_cstr("min")) minimum_ = slider_attribute(e, "min", fraction);
  else if (attribute_id == attribute_id_of_cstr("step")) step_ = slider_attribute(e, "step", fraction);
  else return;
  value_ = normalized(value_);
}

// An unset step comes back as the infinity marker; number_value turns it into 0 for scripts, while
// step_by moves by 1.
double slider_ctl::get_limit(limit which) const {
  return which == limit::min ? minimum_ : which == limit::max ? maximum_ : step_;
}

void slider_ctl::set_limit(limit which, const tool::value& val) {
  double x;
  double fallback = which == limit::min ? 0 : which == limit::max ? 100 : 10;
  // Unlike an unreadable attribute, which leaves the setting unset, a value that is no number here
  // stores a concrete default.
  if (!slider_number(val, x)) x = fallback;
  (which == limit::min ? minimum_ : which == limit::max ? maximum_ : step_) = x;
  value_ = normalized(value_);
}

bool slider_ctl::call_method_by_name(view* v, element* e, tool::chars name, const tool::value* argv, size_t argc,
                                     tool::value& out) {
  static const struct {
    const char* name;
    const char* alias;
    limit which;
  } reads[] = {{"min", "sliderMin", limit::min}, {"max", "sliderMax", limit::max}, {"step", "sliderStep", limit::step}};
  for (const auto& r : reads)
    if (argc == 0 && (name == tool::chars(r.name) || name == tool::chars(r.alias))) {
      out = number_value(get_limit(r.which));
      return true;
    }
  if (!(name == tool::chars("sliderRange")) || (argc != 2 && argc != 3)) return false;
  // With two arguments the step stays unset, which drops an earlier step. The limits are stored
  // only after the whole argument list has passed, so a bad one leaves the slider as it was.
  double n[3] = {0, 0, unset};
  for (size_t i = 0; i < argc; ++i)
    if (!slider_number(argv[i], n[i])) return false;
  minimum_ = n[0], maximum_ = n[1], step_ = n[2];
  value_ = normalized(value_);
  out = tool::value::make_bool(true);
  return true;
}

void slider_ctl::notify_change(view* v, element* e, bool by_mouse) {
  post_behavior_event(v, e, behavior_code::change, by_mouse ? 0 : 1);
}

void slider_ctl::notify_done(view* v, element* e, bool by_mouse) {
  post_behavior_event(v, e, behavior_code::click, by_mouse ? 0 : 1);
}

void slider_ctl::track_to_value(view* v, element* e, int position) {
  if (!knob()) return;
  bool vertical = is_vertical(e);
  gool::rect content = e->content_box(v, 0);
  int length = std::abs(vertical ? content.height() : content.width());
  // A track shorter than 2 pixels counts as 1, which keeps the divisions below from dividing by
  // zero.
  double track = length < 2 ? 1 : length;
  double range = slider_or_zero(maximum_) - slider_or_zero(minimum_), lo = slider_or_zero(minimum_);
  bool reversed = vertical != inverted_;
  // On a 200 pixel track from 0 to 100, position 50 gives 25, or 75 when reversed. Positions
  // beyond the track, as in a captured drag, give values outside the range that normalized clamps.
  double x = reversed ? (track - position) * range / track + lo : range * position / track + lo;
  if (!float_mode_) x = std::trunc(x + 0.5);
  set_slider_value(v, e, x, true);
  notify_change(v, e, true);
}

void slider_ctl::step_by(view* v, element* e, int direction, bool by_mouse) {
  if (inverted_) direction = -direction;
  double at = slider_or_zero(value_);
  double range = slider_or_zero(maximum_) - slider_or_zero(minimum_);
  double step = slider_set(step_) ? step_ : 1;
  // A page is a sixth of the range but no less than a step: 0 to 100 by 1 pages by about 16.67, so
  // from 0 it lands on 17.
  double page = step > range / 6 ? step : range / 6;
  double next = at;
  switch (direction) {
    case 1: next = at + step; break;
    case -1: next = at - step; break;
    case 2: next = at + page; break;
    case -2: next = at - page; break;
    case 3: next = slider_or_zero(maximum_); break;
    case -3: next = slider_or_zero(minimum_); break;
    default: return;
  }
  set_slider_value(v, e, next, true);
  notify_change(v, e, by_mouse);
}

bool slider_ctl::on_key(view* v, element* e, event& ev) {
  if (ev.is_sinking() || (ev.flags & ~slider_free_flag) != 0) return false;
  int key = ev.get_key_code();
  // This check also keeps the index into the eight-entry tables below within bounds.
  if (key < keys::right || key > keys::end) return false;
  if (ev.get_type() == 1) {
    notify_done(v, e, false);
    return true;
  }
  if (ev.get_type() != 0) return false;
  // Right, Left, Down, Up, Page Up, Page Down, Home, End.
  static const int horizontal[] = {1, -1, 0, 0, -2, 2, -3, 3};
  static const int vertical[] = {0, 0, -1, 1, 2, -2, 3, -3};
  int direction = (is_vertical(e) ? vertical : horizontal)[key - keys::right];
  // Zero marks arrows across the slider's axis; they are declined so that others can use them.
  if (direction == 0) return false;
  step_by(v, e, direction, false);
  notify_done(v, e, false);
  return true;
}

void slider_ctl::end_drag(view* v, element* e) {
  dragging_ = false;
  if (!v) return;
  v->refresh_element_area(e, {});
  v->release_capture_of(e);
}

bool slider_ctl::on_mouse(view* v, element* e, event& ev) {
  element* k = knob();
  if (!k) return false;
  auto& m = static_cast<event_mouse&>(ev);
  bool vertical = is_vertical(e);
  int type = m.get_type();
  bool sinking = (m.code & event::sinking) != 0;
  gool::rect content = e->content_box(v, 0);
  int along = vertical ? m.position.y - content.top : m.position.x - content.left;
  switch (type) {
    case event_mouse::mouse_enter:
    case event_mouse::mouse_leave:
      if (v && !sinking) v->refresh_element_area(e, {});
      return false;
    case event_mouse::mouse_move:
      if (!dragging_ || (sinking && m.target.ptr() != e && !m.target->is_inside(e, false))) return false;
      track_to_value(v, e, along);
      return true;
    case event_mouse::mouse_down:
    case event_mouse::mouse_double:
      if (sinking || !(m.buttons & 1)) return false;
      if (v) v->set_focus_guarded(e, 1, false);
      // A press on the knob starts the drag without changing the value; a press elsewhere on the
      // slider first moves the value there.
      if (!m.target || !m.target->is_inside(k, true)) track_to_value(v, e, along);
      dragging_ = true;
      if (v) v->set_capture_flagged(e, false);
      return true;
    case event_mouse::mouse_up: {
      if (sinking != vertical || !dragging_) return false;
      // Read before end_drag gives up the capture, so it tells the state at the moment of release;
      // only a pressed slider posts the closing click.
      bool pressed = e->has_state(state::pressed);
      end_drag(v, e);
      if (pressed) notify_done(v, e, true);
      return pressed;
    }
    case event_mouse::mouse_wheel: {
      if (sinking || !slider_wheel_is_ours(v, e)) return false;
      int delta = int(m.get_wheel_delta());
      // A horizontal slider moves at most one step per wheel event, however large the delta.
      if (!vertical) delta = std::clamp(delta, -1, 1);
      if (delta == 0) return false;
      step_by(v, e, delta, true);
      return true;
    }
    default: return false;
  }
}

bool slider_ctl::on_gesture(view* v, element* e, event& ev) {
  auto& g = static_cast<event_gesture&>(ev);
  if (g.get_type() == event_gesture::gesture_press) {
    if (v) v->set_focus_guarded(e, 1, false);
    return true;
  }
  if (g.get_type() != event_gesture::gesture_pan) return false;
  gool::rect content = e->content_box(v, 0);
  // A pan sets the value from its absolute position, needs no earlier press and leaves dragging_
  // untouched.
  track_to_value(v, e, is_vertical(e) ? g.position.y - content.top : g.position.x - content.left);
  return true;
}

}  // namespace html::behavior
