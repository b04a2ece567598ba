// The record described as a value for scripts: a map of every property that reads back as a
// value, then the linked record's properties marked important.
#include "html/markup/css_property_names.h"
#include "html/style/style.h"
#include "html/style/style_prop_list.h"
#include "html/style/style_property.h"

namespace html {

void style::visit_properties(property_callback on_property) const {
  for (uint32_t id = 0; id < uint32_t(css_property::builtin_count); ++id) {
    tool::value v = get_style_property(*this, id);
    if (!v.is_undefined()) on_property(css_property_name_of(int32_t(id)), v);
  }
}

void style::definition(tool::value& out) const {
  out = tool::value::make_map();
  bool important = false;
  auto on_property = [&](const tool::string& name, const tool::value& v) {
    set_property_entry(out, name, v, important);
  };
  visit_properties(on_property);
  if (!linked) return;
  important = true;
  linked->visit_properties(on_property);
}

}  // namespace html
