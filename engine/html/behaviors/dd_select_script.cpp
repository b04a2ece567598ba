// The dropdown's script class "select": the popup shown and hidden, and its list as "options".
#include "api/named_passport.h"
#include "html/behaviors/dd_select_ctl.h"

namespace html::behavior {

namespace {

// The casts check nothing at run time, so the asset must belong to a dropdown. Going through ctl
// first lets the compiler adjust the pointer for each base.
dd_select_ctl& dropdown_of(trovex::om::iasset* a) { return *static_cast<dd_select_ctl*>(static_cast<ctl*>(a)); }

view* dropdown_view(dd_select_ctl& d) { return d.dropdown_element() ? d.dropdown_element()->get_document_view() : nullptr; }

bool show_popup_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  dd_select_ctl& d = dropdown_of(a);
  view* v = dropdown_view(d);
  // Only a real boolean decides the focus: false leaves it where it is, while 0 or no argument
  // moves it into the list. Calling this on an open popup closes it, as show_popup does.
  if (v) d.show_popup(v, d.dropdown_element(), argc > 0 && argv[0].type() == tool::value::t_bool ? argv[0].get_bool() : true);
  *out = tool::value::make_bool(v != nullptr);
  return true;
}

bool hide_popup_member(trovex::om::iasset* a, uintptr_t, const tool::value*, tool::value* out) {
  dd_select_ctl& d = dropdown_of(a);
  view* v = dropdown_view(d);
  // Closes without moving the focus to the dropdown.
  if (v) d.hide_popup(v, d.dropdown_element(), false);
  *out = tool::value::make_bool(v != nullptr);
  return true;
}

bool dropdown_options_member(trovex::om::iasset* a, tool::value* out) {
  element* list = dropdown_of(a).popup_list();
  *out = list ? tool::value::make_resource(list) : tool::value::make_null();
  return true;
}

constexpr trovex::om::named_method dropdown_methods[] = {
    {"showPopup", 1, trovex::om::native<show_popup_member>},
    {"hidePopup", 0, trovex::om::native<hide_popup_member>},
};
constexpr trovex::om::named_property dropdown_properties[] = {{"options", trovex::om::native<dropdown_options_member>, nullptr}};

}  // namespace

void* dd_select_ctl::get_passport(view*, element*) {
  // One record per thread, built on the first call and shared by the dropdowns of that thread.
  thread_local trovex::om::named_passport record("select", dropdown_methods, dropdown_properties);
  return record.current();
}

}  // namespace html::behavior
