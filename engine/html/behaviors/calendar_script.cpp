// The calendar's script class "calendar": stepUp and stepDown by a number of cells (1 when none
// is given), and the zoom level as "mode".
#include "api/named_passport.h"
#include "html/behaviors/calendar_ctl.h"

namespace html::behavior {

namespace {

calendar_ctl& calendar_of(trovex::om::iasset* a) { return *static_cast<calendar_ctl*>(static_cast<ctl*>(a)); }

// The cell count of the optional argument: integers, floats and 64-bit integers; 1 otherwise.
int cells_argument(uintptr_t argc, const tool::value* argv) {
  if (argc == 0) return 1;
  switch (argv[0].type()) {
    case tool::value::t_int:
    case tool::value::t_int64:
    case tool::value::t_float: {
      double n = argv[0].get_double();
      return n > 1e6 ? 1000000 : n < -1e6 ? -1000000 : int(n);
    }
    default: return 1;
  }
}

template <int sign>
bool calendar_step_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  *out = tool::value::make_bool(calendar_of(a).step_cells(sign * cells_argument(argc, argv)));
  return true;
}

bool calendar_mode_member(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_symbol(calendar_of(a).mode_name());
  return true;
}

bool set_calendar_mode_member(trovex::om::iasset* a, tool::value* v) {
  calendar_of(a).set_mode_by_name(v->to_string().to_slice());
  return true;
}

constexpr trovex::om::named_method calendar_methods[] = {
    {"stepUp", 1, trovex::om::native<calendar_step_member<1>>},
    {"stepDown", 1, trovex::om::native<calendar_step_member<-1>>},
};
constexpr trovex::om::named_property calendar_properties[] = {
    {"mode", trovex::om::native<calendar_mode_member>, trovex::om::native<set_calendar_mode_member>},
};

}  // namespace

void* calendar_ctl::get_passport(view*, element*) {
  thread_local trovex::om::named_passport record("calendar", calendar_methods, calendar_properties);
  return record.current();
}

}  // namespace html::behavior
