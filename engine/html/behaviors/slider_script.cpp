// The slider's script class "slider": its limits, each read as the slider counts (a float in
// float mode, else an int) and set with the value normalised after.
#include "api/named_passport.h"
#include "html/behaviors/slider.h"

namespace html::behavior {

namespace {

slider_ctl& slider_of(trovex::om::iasset* a) { return *static_cast<slider_ctl*>(static_cast<ctl*>(a)); }

template <slider_ctl::limit which>
bool slider_limit_member(trovex::om::iasset* a, tool::value* out) {
  *out = slider_of(a).number_value(slider_of(a).get_limit(which));
  return true;
}

template <slider_ctl::limit which>
bool set_slider_limit_member(trovex::om::iasset* a, tool::value* v) {
  slider_of(a).set_limit(which, *v);
  return true;
}

constexpr trovex::om::named_property slider_properties[] = {
    {"min", trovex::om::native<slider_limit_member<slider_ctl::limit::min>>,
     trovex::om::native<set_slider_limit_member<slider_ctl::limit::min>>},
    {"max", trovex::om::native<slider_limit_member<slider_ctl::limit::max>>,
     trovex::om::native<set_slider_limit_member<slider_ctl::limit::max>>},
    {"step", trovex::om::native<slider_limit_member<slider_ctl::limit::step>>,
     trovex::om::native<set_slider_limit_member<slider_ctl::limit::step>>},
};

}  // namespace

void* slider_ctl::get_passport(view*, element*) {
  thread_local trovex::om::named_passport record("slider", {}, slider_properties);
  return record.current();
}

}  // namespace html::behavior
