// Behavior settings read from the element's attributes or style, and the target a behavior
// acts on.
#include "html/behaviors/behavior_settings.h"

#include "html/dom/document.h"
#include "html/dom/selector_query.h"
#include "html/markup/attribute_names.h"
#include "html/markup/css_property_names.h"
#include "html/style/style_property.h"

namespace html::behavior {

bool read_attribute(element* e, tool::chars name, tool::ustring& out) {
  if (!e || name.empty()) return false;
  tool::string key(name);
  if (e->attributes.try_get(attribute_id_of(key), out)) return true;
  const style* s = e->current_style();
  int32_t property = s ? css_property_id_scan(key.c_str()) : -1;
  if (property < 0) return false;
  tool::value v = get_style_property(*s, uint32_t(property));
  if (v.is_undefined()) return false;
  // attr() and parent-attr() read the element's (or its parent's) attribute.
  out = v.is_function() ? e->eval_attr_function(nullptr, v) : v.is_string() ? v.get_string() : v.to_string();
  return true;
}

element* resolve_for_target(element* e, view* v) {
  tool::ustring for_selector, at_selector;
  if (!read_attribute(e, "for", for_selector)) return e;
  document* d = e->get_owner_document();
  // "at" names the scope among the element's own ancestors, so that sibling widgets each find
  // their own target.
  element* scope = read_attribute(e, "at", at_selector) ? e->closest(at_selector, 0) : d;
  element* found = scope ? select_first(v, scope, for_selector, false, false) : nullptr;
  return found ? found : e;
}

}  // namespace html::behavior
