// Colour and length leaves are found anywhere in a copied value tree (lists, maps, calls and
// "!important" wrappers), so that an inspector never has to know the value's shape.
#include "html/style/inspected_style.h"

#include "gool/color_value.h"
#include "html/css/css_value_copy.h"
#include "html/css/element_context.h"
#include "html/dom/element.h"
#include "tool/value/value_objects.h"

namespace html {
namespace {

bool is_color_leaf(const tool::value& v) { return v.type() == tool::value::t_color || is_color_function_value(v); }
bool is_length_leaf(const tool::value& v) { return v.type() == tool::value::t_length || is_length_function_value(v); }

// Replaces every colour and length leaf of a tree that no one else holds by text(leaf).
template <class Text>
void replace_leaves(tool::value& v, const Text& text) {
  if (is_color_leaf(v) || is_length_leaf(v)) {
    v = tool::value::make_string_shared(text(v));
  } else if (v.is_array()) {
    for (tool::value& item : v.get_array()->items) replace_leaves(item, text);
  } else if (v.is_map() || v.is_function()) {
    tool::dictionary<tool::value, tool::value>& items = v.get_function()->items;
    for (size_t i = 0; i < items.size(); ++i) replace_leaves(items.value_ref(i), text);
  }
}

}  // namespace

tool::value inspected_style_rules(view* v, element* e) {
  tool::value rules;
  if (!e->matched_style_rules(v, rules)) return tool::value::make_array(0);
  tool::value copy = css_value_copy(rules, named_constants());
  replace_leaves(copy, [](const tool::value& leaf) { return leaf.to_string(); });
  return copy;
}

tool::value inspected_used_style(view* v, element* e, const style& s) {
  tool::value described;
  s.definition(described);
  tool::value copy = css_value_copy(described, named_constants());
  element_context context(v, e, e->get_owner_document());
  context.set_style(&s);
  replace_leaves(copy, [&](const tool::value& leaf) {
    if (is_color_leaf(leaf)) return gool::argb_to_css_text(color_from_value(context, leaf));
    return length_from_value_in(context, leaf).to_string();
  });
  return copy;
}

}  // namespace html
