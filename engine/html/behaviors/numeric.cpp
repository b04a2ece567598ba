// The numeric inputs' values and structure: normalising values to the kind, formatting them
// for the caption, the clamped step, the validity states, and the caption and buttons the
// control keeps under its element.
#include "html/behaviors/numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "gool/font.h"
#include "html/behaviors/behavior_events.h"
#include "html/behaviors/behavior_settings.h"
#include "html/behaviors/caption_child.h"
#include "html/dom/element.h"
#include "html/dom/element_lengths.h"
#include "html/dom/text.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "html/view/update_queue.h"
#include "html/view/view.h"
#include "tool/value/json.h"

namespace html::behavior {

namespace {

constexpr double int32_low = std::numeric_limits<int32_t>::min(), int32_high = std::numeric_limits<int32_t>::max();
// The doubles that convert to a 64-bit integer: below 2^63.
constexpr double int64_bound = 9223372036854775808.0;

bool is_number_type(const tool::value& v) {
  return v.type() == tool::value::t_int || v.type() == tool::value::t_int64 || v.type() == tool::value::t_float;
}

// NaN fails both comparisons and so never fits.
bool fits_int32(double d) { return d >= int32_low && d <= int32_high; }

tool::ustring numeric_text_of(const std::string& s) {
  return tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
}

// The setting's text for the digit counts; empty when absent.
tool::ustring setting_text(element* e, const char* name) { return attribute_value(e, tool::chars(name)); }

}  // namespace

// For the integer kind this checks range, not wholeness: 2.5 passes and is rounded later, while
// 3000000000 is refused.
bool is_numeric(const tool::value& v, int kind) {
  if (!is_number_type(v)) return false;
  if (v.type() == tool::value::t_float && !std::isfinite(v.get_double())) return false;
  return kind != number_kind_code::integer || v.type() == tool::value::t_int || fits_int32(v.get_double());
}

// A string is only parsed here, and the result does not go through the conversion to the kind's
// type. In set_value the number gets that type from the second normalize, inside show_value. An
// empty string becomes undefined, which means no value.
tool::value numeric_ctl::normalize(const tool::value& val, bool exact) const {
  if (val.is_undefined()) return val;
  if (val.is_string()) {
    if (val.get_chars().empty()) return {};
    tool::wchars text = val.get_chars();
    return tool::xjson::parse(text, false, [](tool::wchars) {});
  }
  if (!is_number_type(val)) return val;
  double d = val.get_double();
  // What no kind holds stays as it is, and reads as no number.
  if (!std::isfinite(d)) return val;
  switch (number_kind()) {
    case number_kind_code::decimal: return tool::value::make_float(d);
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. A number beyond 32 bits is
    // returned unchanged for is_numeric to reject, rather than being wrapped or clamped.
    case number_kind_code::integer: return fits_int32(std::round(d)) ? tool::value::make_int(int32_t(std::round(d))) : val;
    default: break;
  }
  if (exact && frac_digits == 0) {
    // Integers are not taken through d, since a double cannot hold every integer above 2^53.
    if (val.type() != tool::value::t_float) return tool::value::make_int64(val.get_int());
    double whole = std::round(d);
    return std::fabs(whole) < int64_bound ? tool::value::make_int64(int64_t(whole)) : val;
  }
  double magnitude = std::fabs(d);
  // Only a tiny excess over a whole number is dropped: 3.000001 becomes 3, while 2.5 stays a
  // float. Whole results then take the narrowest type that holds them, 32 bits, 64 bits or, for
  // something like 1e19, a float.
  if (magnitude - std::floor(magnitude) > 1e-5) return tool::value::make_float(d);
  double whole = std::trunc(d);
  if (fits_int32(whole)) return tool::value::make_int(int32_t(whole));
  return std::fabs(whole) < int64_bound ? tool::value::make_int64(int64_t(whole)) : tool::value::make_float(d);
}

// An undefined result makes step() refuse, so a control without a usable step cannot be stepped.
tool::value numeric_ctl::read_step(element* e) const {
  tool::value v;
  return read_value_setting(e, "step", v) ? normalize(v, false) : tool::value();
}

// An undefined result fails is_numeric, which leaves that side of the range open in both stepping
// and validation.
tool::value numeric_ctl::read_min(element* e) const {
  tool::value v;
  return read_value_setting(e, "min", v) ? normalize(v, false) : tool::value();
}

tool::value numeric_ctl::read_max(element* e) const {
  tool::value v;
  return read_value_setting(e, "max", v) ? normalize(v, false) : tool::value();
}

// The text is parsed without normalize, so a number out of the kind's range or text that is no
// number reaches update_validity as it was entered.
tool::value numeric_ctl::read_caption(view* v, element* e) const {
  element* caption = caption_of(v, e);
  tool::value shown, out;
  if (!caption || !v->get_element_value(caption, shown)) return out;
  tool::value::parse_literal(out, shown.to_string().to_slice());
  return out;
}

tool::ustring numeric_ctl::format_value(const tool::value& val) const {
  // What is no number of the kind shows as its own text.
  if (!is_numeric(val, number_kind())) return val.to_string();
  if (number_kind() == number_kind_code::integer) return numeric_text_of(std::to_string(int32_t(std::round(val.get_double()))));
  if (frac_digits == 0) return val.to_string();
  // The first call only measures, because a large double can print hundreds of digits. With two
  // fraction digits 1.5 measures 4, the buffer gets 5 for the terminator, and the resize leaves
  // "1.50".
  int length = std::snprintf(nullptr, 0, "%.*f", int(frac_digits), val.get_double());
  std::string text(size_t(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.*f", int(frac_digits), val.get_double());
  text.resize(size_t(length));
  return numeric_text_of(text);
}

// The member is set even when there is no caption to write to. Callers here follow with
// update_validity, which reads the value back from the caption.
void numeric_ctl::show_value(view* v, element* e, const tool::value& val) {
  value = val.is_undefined() ? val : normalize(val, true);
  element* caption = caption_of(v, e);
  if (!caption) return;
  v->set_element_value(caption, tool::value::make_string(value.is_undefined() ? tool::ustring() : format_value(value)));
}

void numeric_ctl::update_validity(view* v, element* e) {
  tool::value min = read_min(e), max = read_max(e);
  // The caption is the authority: whatever show_value stored is replaced by what the text now
  // says, so edits made in the caption count.
  value = read_caption(v, e);
  if (value.is_undefined()) {
    e->clear_state(v, state::invalid);
    e->set_state(v, state::empty);
    return;
  }
  int kind = number_kind();
  double d = value.get_double();
  // The bounds are inclusive: with a max of 10, 10 is valid and 12 is not. Testing is_numeric
  // first matters, since d is meaningful for numbers only.
  bool invalid = !is_numeric(value, kind) || (is_numeric(min, kind) && d < min.get_double()) ||
                 (is_numeric(max, kind) && d > max.get_double());
  if (invalid) e->set_state(v, state::invalid);
  else e->clear_state(v, state::invalid);
  e->clear_state(v, state::empty);
}

tool::value numeric_ctl::stepped(const tool::value& from, const tool::value& by, bool up, const tool::value& min,
                                 const tool::value& max) const {
  int kind = number_kind();
  double delta = up ? by.get_double() : -by.get_double();
  // A missing bound becomes an infinity that no finite sum can pass, so the comparisons below need
  // no special case.
  double high = is_numeric(max, kind) ? max.get_double() : std::numeric_limits<double>::infinity();
  double low = is_numeric(min, kind) ? min.get_double() : -std::numeric_limits<double>::infinity();
  if (kind == number_kind_code::integer) {
    // Both terms fit 32 bits, so their 64-bit sum is exact; the result is clamped back.
    int64_t whole = int64_t(std::clamp(std::round(delta), int32_low * 2, int32_high * 2));
    // The start is truncated but the step was rounded: 2.7 stepped up by 1.5 is 2 + 2 = 4. Without
    // a max, one step up from the largest 32-bit integer stays there instead of wrapping.
    int64_t sum = int64_t(std::trunc(from.get_double())) + whole;
    if (double(sum) > high) return max;
    if (double(sum) < low) return min;
    return tool::value::make_int(int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
  }
  // Binary error is hidden by the caption: 0.2 + 0.1 gives 0.30000000000000004, which one fraction
  // digit shows as "0.3". The next step reads that text, so the error does not build up.
  double sum = from.get_double() + delta;
  if (sum > high) return max;
  if (sum < low) return min;
  // A step past the largest double is no step.
  return std::isfinite(sum) ? tool::value::make_float(sum) : from;
}

bool numeric_ctl::step(view* v, element* e, bool up, int reason) {
  int kind = number_kind();
  tool::value by = read_step(e);
  if (!is_numeric(by, kind)) return false;
  tool::value from = read_caption(v, e);
  // An empty or non-numeric caption steps from 0, so a step of 5 upwards gives 5, or the min if
  // that is higher.
  if (!is_numeric(from, kind)) from = tool::value::make_int(0);
  tool::value old = from;
  tool::value proposed = stepped(from, by, up, read_min(e), read_max(e));
  tool::value now = proposed;
  // This event is sent, not posted, because now is used right after it. Handlers receive its
  // address, and what they leave there is not clamped again; update_validity marks it if it is out
  // of range.
  send_behavior_event(v, e, behavior_code::changing, 0, e, proposed, &now);
  e->refresh(v, 0);
  show_value(v, e, now);
  update_validity(v, e);
  // Comparing with the final value means that a step held at a bound, or undone by a handler, need
  // not report a change; the method still returns true.
  if (!old.equals(now, false)) post_behavior_event(v, e, behavior_code::change, reason, e);
  return true;
}

// Nothing is clamped here: a value beyond min or max is shown and the element becomes invalid. No
// change event is raised either.
bool numeric_ctl::set_value(view* v, element* e, const tool::value& val) {
  e->refresh(v, 0);
  show_value(v, e, normalize(val, true));
  update_validity(v, e);
  return true;
}

bool numeric_ctl::get_value(view* v, element* e, tool::value& out) {
  tool::value shown = read_caption(v, e);
  // Otherwise out keeps what the caller put in it, and the result is still true.
  if (is_numeric(shown, number_kind())) out = shown;
  return true;
}

// Only text with a point counts: "0.25" gives one digit before and two after, while "100" leaves
// both counts alone. A sign counts as a digit, so "-12.5" has three before. The counts only grow,
// ending as the widest of all settings noted.
void numeric_ctl::note_digits(tool::wchars setting) {
  for (size_t i = 0; i < setting.length; ++i)
    if (setting[i] == u'.') {
      int32_t before = int32_t(std::min<size_t>(i, INT32_MAX)), after = int32_t(std::min<size_t>(setting.length - i - 1, INT32_MAX));
      int_digits = std::max(int_digits, before);
      frac_digits = std::max(frac_digits, after);
      return;
    }
}

// The order caption, plus, minus is fixed: attach recognises the structure by it, and
// get_intrinsic_width expects the minus button at index 2.
void numeric_ctl::build_children(view* v, element* e, bool with_step, const tool::ustring& text) {
  e->remove_children_range(0, e->child_count(), v);
  auto make = [&](uint32_t tag) {
    element_handle child(new element(tag));
    child->state |= state::synthetic | state::never_focusable;
    child->state &= ~uint64_t(state::focusable_by_default);
    e->append_child(node_handle(child.ptr()), v);
    return child;
  };
  element_handle caption = make(tag::id_caption);
  caption->internal_flags |= flag::states_derived;
  if (!text.is_empty()) caption->append_child(node_handle(new html::text(text)), v);
  if (number_kind() == number_kind_code::integer) {
    // The length is that of the texts, sign included: "-5" and "100" give 3, "-100" and "50" give
    // 4.
    size_t longest = std::max(setting_text(e, "min").length(), setting_text(e, "max").length());
    caption->set_attribute(attribute_id_of_cstr("maxlength"), numeric_text_of(std::to_string(longest)), v);
  }
  if (!with_step) return;
  make(tag::id_button)->set_attribute(attribute::id_class, tool::ustring(u"plus"), v);
  make(tag::id_button)->set_attribute(attribute::id_class, tool::ustring(u"minus"), v);
}

bool numeric_ctl::attach(view* v, element* e) {
  tool::value initial;
  tool::value::parse_literal(initial, attribute_value(e, "value").to_slice());
  initial = normalize(initial, true);
  bool numeric = is_numeric(initial, number_kind());
  tool::ustring step_text = setting_text(e, "step");
  // The digits must be noted before any text is formatted, as format_value pads to them: a value
  // of 1 with a step of "0.25" shows as "1.00".
  for (const char* name : {"step", "min", "max"}) note_digits(setting_text(e, name).to_slice());
  bool with_step = !step_text.is_empty();
  auto child_is = [e](int n, uint32_t tag) {
    element* c = e->nth_element_child(n);
    return c && c->tag_id() == tag;
  };
  int count = e->element_child_count();
  // Children that already have exactly the expected shape are reused, so attaching again does not
  // discard them. Any other content is removed and rebuilt.
  bool kept = with_step ? count == 3 && child_is(0, tag::id_caption) && child_is(1, tag::id_button) && child_is(2, tag::id_button)
                        : count == 1 && child_is(0, tag::id_caption);
  if (!kept) build_children(v, e, with_step, numeric ? format_value(initial) : tool::ustring());
  if (element* caption = caption_of(v, e)) caption->get_style(v);
  v->request_update(e, update_queue::content);
  // A non-numeric initial value is not shown, so a reused caption keeps its own text, which
  // update_validity then judges.
  if (numeric) show_value(v, e, initial);
  update_validity(v, e);
  return true;
}

bool numeric_ctl::get_intrinsic_width(view* v, element* e, int& out) {
  out = 0;
  element* caption = caption_of(v, e);
  if (caption) {
    tool::handle<gool::font> f = v->get_font(caption->get_style(v));
    int64_t digits = int64_t(int_digits) + frac_digits;
    // Two characters are added to the digits, with a minimum of four in all: 1 + 2 digits give 5,
    // while none to two give 4.
    int64_t n = digits + 1 > 3 ? digits + 2 : 4;
    int64_t width = (f ? int64_t(std::lround(f->ch_width())) : 0) * n + caption->get_horizontal_edges(v);
    // The cap at half the range leaves room for adding the button's width below.
    out = int(std::min<int64_t>(width, INT32_MAX / 2));
  }
  element* minus = e->nth_element_child(2);
  // The element at index 2 exists only in the structure with a step, so without one nothing is
  // added.
  if (minus && minus->tag_id() == tag::id_button) {
    const length& w = minus->get_style(v)->width;
    int declared = length_is_set(w) && !w.is_keyword(length::kw_auto) ? minus->get_width_value(v) : 0;
    out += declared + minus->get_horizontal_edges(v);
  }
  return true;
}

}  // namespace html::behavior
