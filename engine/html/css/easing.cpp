// The easing record from a value: null keywords, curve names and cubic-bezier(x1, y1, x2, y2).
#include "html/css/easing.h"

#include "html/css/easing_curves.h"
#include "tool/containers/hash_table.h"
#include "tool/value/value.h"
#include "tool/value/value_objects.h"

namespace html::ease {

namespace {

using name_table = tool::hash_table<tool::ustring, curve_function>;

// Built on the first call and kept by pointer without ever being freed, so a lookup made while the
// program exits still finds a live table. A name listed twice in named_curves() would keep its
// later curve.
const name_table& easing_name_table() {
  static const name_table* table = [] {
    auto* t = new name_table(32);
    for (const named_curve& n : named_curves()) (*t)(tool::ustring(n.name)) = n.curve;
    return t;
  }();
  return *table;
}

bool easing_number_kind(const tool::value& v) {
  return v.type() == tool::value::t_int || v.type() == tool::value::t_float || v.type() == tool::value::t_int64;
}

// The four numbers of cubic-bezier(), or false for another call or arguments of other kinds.
bool easing_bezier_params(const tool::value& v, ease_params& out) {
  // out is written only after all four arguments pass, so a refused call leaves the caller's
  // params at their zeros.
  tool::function_value* f = v.get_function();
  if (!f || f->name != u"cubic-bezier" || f->items.size() != 4) return false;
  float p[4];
  for (size_t i = 0; i < 4; ++i) {
    const tool::value& arg = f->items.value_at(int64_t(i));
    if (!easing_number_kind(arg)) return false;
    p[i] = float(arg.get_double());
  }
  out = {p[0], p[1], p[2], p[3]};
  return true;
}

}  // namespace

curve_function curve_by_name(const char16_t* name, size_t length) {
  curve_function found = nullptr;
  easing_name_table().find(tool::wchars(name, length), found);
  return found;
}

// An unknown name, a refused call or any other kind of value leaves curve null, which at() treats
// as linear.
easing from_value(const tool::value& v) {
  easing e;
  switch (v.type()) {
    case tool::value::t_string: {
      tool::ustring text = v.to_string();
      e.curve = curve_by_name(text.c_str(), text.length());
      break;
    }
    case tool::value::t_function:
      if (easing_bezier_params(v, e.params)) e.curve = cubic_bezier;
      break;
    default: break;
  }
  return e;
}

// Runs the curve from 0 to 1 over a duration of 1. Reversal flips both time and result: cubic
// ease-in at 0.25 becomes 1 - 0.75^3 = 0.578.
float easing::at(float t) const {
  if (!curve) return t;
  if (reversed) return 1 - curve(params, 1 - t, 0, 1, 1);
  return curve(params, t, 0, 1, 1);
}

}  // namespace html::ease
