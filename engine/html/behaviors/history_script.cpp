// The history's script class "history": its steps and its lengths, for a history shown in a
// view; otherwise the steps give false and the lengths 0.
#include "api/named_passport.h"
#include "html/behaviors/history_ctl.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

history_ctl& history_of(trovex::om::iasset* a) { return *static_cast<history_ctl*>(static_cast<ctl*>(a)); }

// "back" and "forward".
template <bool (history_ctl::*step)(view*)>
bool history_step_member(trovex::om::iasset* a, uintptr_t, const tool::value*, tool::value* out) {
  history_ctl& h = history_of(a);
  view* v = h.shown_view();
  *out = tool::value::make_bool(v && (h.*step)(v));
  return true;
}

// A steps value that is not a number counts as 0, which moves nothing.
int steps_of(const tool::value& given) {
  bool number = given.type() == tool::value::t_int || given.type() == tool::value::t_float;
  return number ? given.get_int32() : 0;
}

bool history_go_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  history_ctl& h = history_of(a);
  view* v = h.shown_view();
  int steps = argc ? steps_of(argv[0]) : 0;
  *out = tool::value::make_bool(v && steps && h.go(v, steps));
  return true;
}

// "length" and "forwardLength".
template <int (history_ctl::*count)() const>
bool history_count_member(trovex::om::iasset* a, tool::value* out) {
  history_ctl& h = history_of(a);
  *out = tool::value::make_int(h.shown_view() ? (h.*count)() : 0);
  return true;
}

constexpr trovex::om::named_method history_methods[] = {
    {"back", 0, trovex::om::native<history_step_member<&history_ctl::back>>},
    {"forward", 0, trovex::om::native<history_step_member<&history_ctl::forward>>},
    {"go", 1, trovex::om::native<history_go_member>},
};
constexpr trovex::om::named_property history_properties[] = {
    {"length", trovex::om::native<history_count_member<&history_ctl::length>>, nullptr},
    {"forwardLength", trovex::om::native<history_count_member<&history_ctl::forward_length>>, nullptr},
};

}  // namespace

void* history_ctl::get_passport(view*, element*) {
  thread_local trovex::om::named_passport record("history", history_methods, history_properties);
  return record.current();
}

}  // namespace html::behavior
