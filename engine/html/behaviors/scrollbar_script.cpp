// The scroll bar's script class "scrollbar": the range and position set at once, the position,
// the overscroll flag, and the range read back.
#include <cmath>

#include "api/named_passport.h"
#include "html/behaviors/scrollbar_ctl.h"
#include "tool/value/value_numbers.h"

namespace html::behavior {

namespace {

scrollbar_ctl& bar_control_of(trovex::om::iasset* a) { return *static_cast<scrollbar_ctl*>(static_cast<ctl*>(a)); }

// A script's number as the bar's integer: NaN, the infinities and numbers past 32 bits are no
// number and read as 0.
int32_t bar_int(const tool::value& v) {
  double x = tool::to_double_or(v, 0);
  return std::isfinite(x) && std::fabs(x) < 2147483647.5 ? tool::to_int_rounded(v) : 0;
}

bool bar_values_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  int32_t n[5] = {};
  for (uintptr_t i = 0; i < argc && i < 5; ++i) n[i] = bar_int(argv[i]);
  *out = tool::value::make_bool(bar_control_of(a).set_values(n[0], n[1], n[2], n[3], n[4]));
  return true;
}

bool bar_position_member(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_int(bar_control_of(a).position());
  return true;
}

bool set_bar_position_member(trovex::om::iasset* a, tool::value* v) {
  bar_control_of(a).set_position(bar_int(*v));
  return true;
}

bool bar_overscroll_member(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_bool(bar_control_of(a).overscroll);
  return true;
}

bool set_bar_overscroll_member(trovex::om::iasset* a, tool::value* v) {
  bar_control_of(a).overscroll = v->get_bool();
  return true;
}

template <int32_t scrollbar::*field>
bool bar_range_member(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_int(bar_control_of(a).bar().*field);
  return true;
}

constexpr trovex::om::named_method bar_methods[] = {{"values", 5, trovex::om::native<bar_values_member>}};
constexpr trovex::om::named_property bar_properties[] = {
    {"position", trovex::om::native<bar_position_member>, trovex::om::native<set_bar_position_member>},
    {"overscroll", trovex::om::native<bar_overscroll_member>, trovex::om::native<set_bar_overscroll_member>},
    {"min", trovex::om::native<bar_range_member<&scrollbar::minimum>>, nullptr},
    {"max", trovex::om::native<bar_range_member<&scrollbar::maximum>>, nullptr},
    {"page", trovex::om::native<bar_range_member<&scrollbar::page>>, nullptr},
    {"step", trovex::om::native<bar_range_member<&scrollbar::step>>, nullptr},
};

}  // namespace

void* scrollbar_ctl::get_passport(view*, element*) {
  thread_local trovex::om::named_passport record("scrollbar", bar_methods, bar_properties);
  return record.current();
}

}  // namespace html::behavior
