// The form's script class "form": submit() and reset() act as the form's own buttons would,
// and answer false while the form's element is in no view.
#include "api/named_passport.h"
#include "html/behaviors/form_ctl.h"

namespace html::behavior {

namespace {

using form_action = bool (form_ctl::*)(view*, element*, element*);

template <form_action act>
bool form_member(trovex::om::iasset* a, uintptr_t, const tool::value*, tool::value* out) {
  form_ctl& form = *static_cast<form_ctl*>(static_cast<ctl*>(a));
  element_handle e(form.form_element());
  view* v = e ? e->get_document_view() : nullptr;
  *out = tool::value::make_bool(v && (form.*act)(v, e.ptr(), e.ptr()));
  return true;
}

constexpr trovex::om::named_method form_methods[] = {
    {"submit", 0, trovex::om::native<form_member<&form_ctl::submit>>},
    {"reset", 0, trovex::om::native<form_member<&form_ctl::reset>>},
};

}  // namespace

void* form_ctl::get_passport(view*, element*) {
  thread_local trovex::om::named_passport record("form", form_methods, {});
  return record.current();
}

}  // namespace html::behavior
