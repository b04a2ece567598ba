// An element's computed style read as text, and its runtime style and CSS variables changed,
// through the function table; both on the thread of the element's view.
#include <string_view>

#include "api/element_content_entries.h"
#include "api/entry_frame.h"
#include "html/css/css_value_text.h"
#include "html/css/element_context.h"
#include "html/markup/css_property_names.h"
#include "html/style/style.h"
#include "html/style/style_prop_list.h"
#include "html/style/style_property.h"

namespace engine_api {

namespace {

// The name between "var(" and the closing ")" of a name of that form; false for other names.
bool variable_name(std::string_view name, std::string_view& out) {
  constexpr std::string_view open = "var(";
  if (name.size() < open.size() + 1 || name.substr(0, open.size()) != open || name.back() != ')') return false;
  out = name.substr(open.size(), name.size() - open.size() - 1);
  return true;
}

// The whole runtime style goes, with the inline style parsed from the "style" attribute.
void drop_runtime_style(html::element* e, html::view* v) {
  if (html::element::extra_fields* x = e->extras_if_made()) x->runtime_style = nullptr;
  e->internal_flags |= html::flag::inline_style_stale;
  v->request_update(e, 2);
}

}  // namespace

int32_t element_computed_property(trovex_handle element, const char* name, trovex_wide_receiver receiver,
                                  void* param) {
  return element_view_entry(element, receiver != nullptr, arguments_test::first, not_shown,
                            [property = tool::string(name ? name : ""), receiver, param](html::element* e,
                                                                                        html::view* v) {
    const html::style* s = e->style_for_view(v);
    tool::ustring text = html::get_style_property_by_name(*s, property.to_slice()).to_string();
    if (caller_waits()) receiver(text.c_str(), uint32_t(text.length()), param);
    return int32_t(ok);
  });
}

int32_t element_put_runtime_style(trovex_handle element, const char* name, const trovex_wchar* value) {
  bool has_name = name != nullptr, has_value = value != nullptr;
  return element_view_entry(element, true, arguments_test::first, not_shown,
                            [has_name, has_value, property = tool::string(name ? name : ""),
                             text = tool::ustring(wide_text(value))](html::element* e, html::view* v) {
    if (!has_name) {
      drop_runtime_style(e, v);
      return int32_t(ok);
    }
    std::string_view named(property.c_str(), property.length());
    std::string_view variable;
    if (!has_value) {
      int32_t id = html::css_property_id_of(property.c_str());
      if (id >= 0) e->clear_style_property(v, uint32_t(id));
    } else if (variable_name(named, variable)) {
      html::element_context context(v, e);
      tool::value parsed;
      if (!html::parse_css_value(context, text.to_slice(), parsed)) return int32_t(invalid_argument);
      e->set_css_variable(v, tool::string(tool::chars(variable.data(), variable.size())), parsed);
    } else {
      e->set_style_property(v, property.to_slice(), text.to_slice());
    }
    return int32_t(ok);
  });
}

}  // namespace engine_api
