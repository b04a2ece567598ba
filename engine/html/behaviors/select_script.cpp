// The select list's script class "select", which scripts reach through the list element by that
// name: the list itself, the selected option read and set, and the option with a value.
#include "api/named_passport.h"
#include "html/behaviors/select_ctl.h"
#include "html/dom/element_walker.h"

namespace html::behavior {

namespace {

select_ctl& list_of(trovex::om::iasset* a) { return *static_cast<select_ctl*>(static_cast<ctl*>(a)); }

tool::value element_value(element* e) { return e ? tool::value::make_resource(e) : tool::value::make_null(); }

// The element a value holds: an element value, as a script's element object arrives.
element* element_in(const tool::value& v) {
  auto* n = v.type() == tool::value::t_resource ? dynamic_cast<node*>(v.get_resource()) : nullptr;
  return n && n->is_element() ? static_cast<element*>(n) : nullptr;
}

bool options_member(trovex::om::iasset* a, tool::value* out) {
  *out = element_value(list_of(a).list_element());
  return true;
}

bool current_option_member(trovex::om::iasset* a, tool::value* out) {
  *out = element_value(list_of(a).get_selected_option());
  return true;
}

// Only an element inside the list becomes its selected option; any other value clears the
// selection.
bool set_current_option_member(trovex::om::iasset* a, tool::value* v) {
  select_ctl& c = list_of(a);
  element* list = c.list_element();
  element* option = element_in(*v);
  if (option && (!list || !option->is_inside(list, false))) return false;
  return c.set_selected_option(list ? list->get_document_view() : nullptr, option);
}

bool option_by_value_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  select_ctl& c = list_of(a);
  *out = element_value(argc > 0 ? c.option_by_value(argv[0]) : nullptr);
  return true;
}

constexpr trovex::om::named_method select_methods[] = {{"optionByValue", 1, trovex::om::native<option_by_value_member>}};
constexpr trovex::om::named_property select_properties[] = {
    {"options", trovex::om::native<options_member>, nullptr},
    {"currentOption", trovex::om::native<current_option_member>, trovex::om::native<set_current_option_member>},
};

}  // namespace

void* select_ctl::get_passport(view*, element*) {
  thread_local trovex::om::named_passport record("select", select_methods, select_properties);
  return record.current();
}

element* select_ctl::option_by_value(const tool::value& wanted) const {
  view* v = element_ ? element_->get_document_view() : nullptr;
  if (!v || wanted.is_undefined()) return nullptr;
  element_walker walk(nullptr, element_);
  for (element* d = nullptr; walk.next(d) && d;)
    if (d != element_ && is_item_(*v, d) && option_value(v, d).equals(wanted, true)) return d;
  return nullptr;
}

}  // namespace html::behavior
