// The check box: its first state from the "checked" attribute, the click cycle (two states, or
// unchecked, mixed, checked with the "three-state" setting), and its value: the typed "value"
// attribute or true when checked, undefined or false when not, null when mixed.
#include <algorithm>

#include "html/behaviors/behavior_events.h"
#include "html/behaviors/behavior_settings.h"
#include "html/behaviors/buttons.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/view/view.h"
#include "html/dom/element_lengths.h"
#include "html/dom/selector_query.h"
#include "html/style/style.h"
#include "tool/text/string_convert.h"

namespace html::behavior {

namespace {

// Keeps the check box and the toggle in three bits of the element's state word: checked, unchecked
// and empty, the last meaning mixed. Attributes, clicks and script values are each turned into one
// wanted bit, and checkbox_set_bits swaps it in, so the bits exclude one another. Reading a value
// goes the other way, from the bits to a value. The toggle reuses all this but translates between
// the bits and the values of its two options when it has them.
constexpr int checkbox_reason = 1;

// Here neither means that all three bits are cleared, while as_read leaves the bits as the element
// already has them.
enum class checkbox_start { checked, unchecked, mixed, neither, as_read };

// Expects trimmed text. An empty attribute counts as checked. The three-state setting changes two
// answers: "false" gives neither instead of unchecked, and "null" or "undefined" gives mixed
// instead of neither.
checkbox_start checkbox_start_of(tool::wchars text, bool three_state) {
  if (text.length == 0 || text == tool::wchars(u"true")) return checkbox_start::checked;
  if (text == tool::wchars(u"false")) return three_state ? checkbox_start::neither : checkbox_start::unchecked;
  if (text == tool::wchars(u"null") || text == tool::wchars(u"undefined"))
    return three_state ? checkbox_start::mixed : checkbox_start::neither;
  return checkbox_start::as_read;
}

// Sets the bits of the state word to the wanted ones among the three, restyling when they change.
void checkbox_set_bits(view* v, element* e, uint64_t on) {
  constexpr uint64_t bits = state::checked | state::unchecked | state::empty;
  // Only the differences are applied. With checked on and unchecked wanted, clear is the checked
  // bit and set is the unchecked bit; with checked on and checked wanted, both are 0 and nothing
  // is called. Passing 0 clears whichever of the three is on.
  uint64_t clear = (e->state & bits) & ~on, set = on & ~(e->state & bits);
  if (clear) e->clear_state(v, clear);
  if (set) e->set_state(v, set);
}

}  // namespace

// Looked up on each call rather than kept in the control, and any value other than "false" turns
// it on, an empty one included.
bool checkbox::allows_mixed(const element* e) const {
  tool::ustring setting;
  return read_attribute(const_cast<element*>(e), "three-state", setting) && setting != u"false";
}

bool checkbox::attach(view* v, element* e) {
  tool::ustring text;
  bool has_attribute = e->attributes.try_get(attribute::id_checked, text);
  // An unchecked state set before (by script) stays; the checked one the element read from the
  // attribute itself is decided again here.
  if (!has_attribute || e->has_state(state::unchecked)) return true;
  switch (checkbox_start_of(tool::trim(text.to_slice()), allows_mixed(e))) {
    case checkbox_start::checked: checkbox_set_bits(v, e, state::checked); break;
    case checkbox_start::unchecked: checkbox_set_bits(v, e, state::unchecked); break;
    case checkbox_start::mixed: checkbox_set_bits(v, e, state::empty); break;
    case checkbox_start::neither: checkbox_set_bits(v, e, 0); break;
    // checked="checked" and the like: checked, as the element read it.
    case checkbox_start::as_read: break;
  }
  return true;
}

// The empty bit counts only while three-state is on; without the setting the answer is 0 whatever
// the bit says.
int checkbox::is_empty(const element* e) const { return allows_mixed(e) && e->has_state(state::empty) ? 1 : 0; }

void checkbox::notify_click(view* v, element* e, element* target) {
  // Three-state goes from unchecked to mixed to checked and back to unchecked; a box with no bit
  // set starts at mixed. With two states a box with no bit set becomes checked.
  if (allows_mixed(e)) {
    if (e->has_state(state::empty)) checkbox_set_bits(v, e, state::checked);
    else if (e->has_state(state::checked)) checkbox_set_bits(v, e, state::unchecked);
    else checkbox_set_bits(v, e, state::empty);
  } else {
    checkbox_set_bits(v, e, e->has_state(state::checked) ? state::unchecked : state::checked);
  }
  if (v) v->refresh_element_area(e, {});
  // Posted after the bits have changed and before the click, so a handler of either event that
  // reads the value gets the new state.
  post_behavior_event(v, e, behavior_code::change, checkbox_reason);
  abutton::notify_click(v, e, target);
}

bool checkbox::get_value(view*, element* e, tool::value& out) {
  if (allows_mixed(e) && e->has_state(state::empty)) {
    out = tool::value::make_null();
    return true;
  }
  // For an unchecked box the attribute's mere presence decides: with value="5" it yields
  // undefined, without the attribute false.
  bool has_value = e->attributes.has(attribute::id_value);
  if (e->has_state(state::checked)) {
    if (!e->get_value_attribute(out)) out = tool::value::make_bool(true);
    return true;
  }
  if (e->has_state(state::unchecked)) {
    out = has_value ? tool::value() : tool::value::make_bool(false);
    return true;
  }
  // None of the bits is on, as after attach without a "checked" attribute: out is left untouched
  // and the caller learns that there is no value.
  return false;
}

bool checkbox::set_checked_value(view* v, element* e, const tool::value& val) {
  // A string is refused before any bit changes, so set_value can store it as the "value" attribute
  // instead; even the string "true" does not check the box.
  if (val.is_string()) return false;
  if ((val.is_undefined() || val.is_null()) && allows_mixed(e)) checkbox_set_bits(v, e, state::empty);
  else checkbox_set_bits(v, e, val.get_bool(false) ? state::checked : state::unchecked);
  return true;
}

bool checkbox::set_value(view* v, element* e, const tool::value& val) {
  if (!set_checked_value(v, e, val)) e->set_attribute(attribute::id_value, val.get_string(), v);
  return true;
}

// ---- toggle ----

namespace {

// The first and second "option" under the toggle; false with fewer than two.
bool toggle_options(view* v, element* e, element_handle& off, element_handle& on) {
  element_list options;
  select_all(v, options, e, u"option");
  // With one option or none the handles stay unset and the callers fall back to the plain check
  // box rules; options past the second are ignored.
  if (options.length() < 2) return false;
  off = options[0];
  on = options[1];
  return true;
}

tool::value toggle_option_value(view* v, element* option) {
  tool::value out;
  if (v) v->get_element_value(option, out);
  return out;
}

}  // namespace

// The "value" attribute selects the first state through set_value: with options worth "a" and "b",
// "b" turns the toggle on. checkbox::attach is not called, so its reading of "checked" does not
// apply here.
bool toggle::attach(view* v, element* e) {
  tool::ustring text;
  if (!e->has_state(state::checked | state::unchecked) && e->attributes.try_get(attribute::id_value, text))
    set_value(v, e, tool::value::make_string(text.to_slice()));
  return true;
}

bool toggle::get_intrinsic_width(view* v, element* e, int& out) {
  element_list children;
  e->collect_children_with_generated(children);
  int32_t widest = 0;
  for (const element_handle& c : children) {
    c->ensure_layout(v);
    const length& w = c->get_style(v)->width;
    // An auto or unset width counts as 0, leaving just the child's edges. Children of 40 plus 10
    // of edges and of auto plus 12 give 50; when every sum is 0, or there are no children, the
    // width is 150.
    int32_t declared = length_is_set(w) && !w.is_keyword(length::kw_auto) ? c->get_width_value(v) : 0;
    widest = std::max(widest, declared + c->get_horizontal_edges(v));
  }
  out = widest ? widest : 150;
  return true;
}

bool toggle::get_value(view* v, element* e, tool::value& out) {
  element_handle off, on;
  if (!toggle_options(v, e, off, on)) return checkbox::get_value(v, e, out);
  // Anything but checked reads as the first option, including a toggle with no bit set.
  out = toggle_option_value(v, e->has_state(state::checked) ? on.ptr() : off.ptr());
  return true;
}

bool toggle::set_value(view* v, element* e, const tool::value& val) {
  element_handle off, on;
  if (toggle_options(v, e, off, on)) {
    // The first option is tried first, so two options of equal value resolve to unchecked. A value
    // matching neither goes to the check box rules, where a string rewrites the "value" attribute.
    if (val.equals(toggle_option_value(v, off.ptr()), true)) return checkbox_set_bits(v, e, state::unchecked), true;
    if (val.equals(toggle_option_value(v, on.ptr()), true)) return checkbox_set_bits(v, e, state::checked), true;
  }
  return checkbox::set_value(v, e, val);
}

}  // namespace html::behavior
