/*
 * Keeps a clamped progress value and publishes its share of the maximum as a style variable.
 * Attaching, a change of a watched attribute and set_value all end in apply, unless there is no
 * value to show, when the element is marked busy. apply reads the maximum afresh on each call.
 */
#include "html/behaviors/progress.h"

#include <algorithm>
#include <cmath>

#include "html/behaviors/behavior_settings.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"

namespace html::behavior {

namespace {

// A number only when finite: NaN and the infinities are no progress.
bool progress_number(element* e, const char* name, double& out) {
  return read_number_attribute(e, name, out) && std::isfinite(out);
}

}  // namespace

bool progress_ctl::attach(view* v, element* e) {
  static const uint32_t max_id = attribute_id_of_cstr("max");
  if (!e->attributes.has(max_id) && !e->attributes.has(attribute::id_value)) {
    e->set_state(v, state::busy);
    return true;
  }
  e->clear_state(v, state::busy);
  double x = 0;
  if (!progress_number(e, "value", x)) x = 0;
  apply(v, e, x);
  return true;
}

void progress_ctl::on_attribute_changed(view* v, element* e, uint32_t attribute_id) {
  static const uint32_t max_id = attribute_id_of_cstr("max");
  if (attribute_id == attribute::id_value || attribute_id == max_id) attach(v, e);
}

bool progress_ctl::set_value(view* v, element* e, const tool::value& val) {
  // Indeterminate again: the bar keeps the fraction it showed.
  if (val.is_undefined() || val.is_null()) {
    e->set_state(v, state::busy);
    return true;
  }
  e->clear_state(v, state::busy);
  double x = val.get_double();
  apply(v, e, std::isfinite(x) ? x : 0);
  return true;
}

bool progress_ctl::get_value(view*, element*, tool::value& out) {
  out = tool::value::make_float(value_);
  return true;
}

// With x 30 and a maximum of 120 the stored length is 30 / 120 * 1000 = 250; the cast drops
// fractions, so 1 of 3 gives 333.
void progress_ctl::apply(view* v, element* e, double x) {
  double max = 1;
  // The reset to 1 is needed because a rejected infinite number has already been written into max.
  if (!progress_number(e, "max", max) && !progress_number(e, "maxvalue", max)) max = 1;
  // The floor keeps a zero or negative maximum from causing a division by zero or reversing the
  // clamp's bounds.
  max = std::max(max, 1e-7);
  x = std::clamp(x, 0.0, max);
  if (x == value_) return;
  value_ = x;
  // Setting the variable restyles and repaints the element.
  e->set_css_variable(v, "progress-percent",
                      tool::value::make_length_stored(int32_t(x / max * 1000), tool::value::unit_flex));
}

}  // namespace html::behavior
