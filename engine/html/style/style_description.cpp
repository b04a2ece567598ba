// The record described as a value for scripts: a map of every property that reads back as a
// value, then the linked record's properties marked important.
#include "html/markup/css_property_names.h"
#include "html/style/style.h"
#include "html/style/style_prop_list.h"
#include "html/style/style_property.h"

namespace html {

namespace {

void describe_properties(tool::value& map, const style& s, bool important) {
  for (uint32_t id = 0; id < uint32_t(css_property::builtin_count); ++id) {
    tool::value v = get_style_property(s, id);
    if (!v.is_undefined()) set_property_entry(map, id, v, important);
  }
}

}  // namespace

void style::for_each_property(tool::function_ref<void(const tool::string& name, const tool::value& v)> visit) const {
  for (uint32_t id = 0; id < uint32_t(css_property::builtin_count); ++id) {
    tool::value v = get_style_property(*this, id);
    if (!v.is_undefined()) visit(css_property_name_of(int32_t(id)), v);
  }
}

namespace {

}  // namespace

void style::definition(tool::value& out) const {
  out = tool::value::make_map();
  describe_properties(out, *this, false);
  if (linked) describe_properties(out, *linked, true);
}

}  // namespace html
