// The element's side of CSS values: attr() and parent-attr() in generated content, attribute
// text for style functions, and the CSS variables that scripts and the host set on it.
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/style/value_parsers.h"
#include "html/view/view.h"
#include "tool/text/text_ops.h"
#include "tool/value/value_objects.h"

namespace html {

// Turns CSS values into text for this element and stores the CSS variables set on it. Content is
// either one value or an array whose pieces are joined in order; each piece is a plain string or
// an attr-style call, and a call ends in a lookup on the element it refers to. The two setters
// write to the same variable table, keyed by attribute id, and then choose between a restyle for
// colors and a style invalidation with a fuller update for other values.
tool::ustring element::eval_attr_function(view* v, const tool::value& val) {
  if (val.is_string()) return tool::ustring(val.get_chars());
  if (!val.is_function()) return {};
  const tool::function_value* call = val.get_function();
  bool own = call->name == tool::wchars(u"attr");
  if (!own && !(call->name == tool::wchars(u"parent-attr"))) return {};
  // A call with no argument, several arguments or a non-string one yields its own source text
  // instead of an empty string.
  if (call->items.size() != 1 || !call->items.item_at(0).val.is_string()) return val.to_string();
  element* subject = this;
  // The pseudo-elements read the element that generated them.
  if (tag_id() >= tag::id_before && tag_id() <= tag::id_marker)
    if (element* lp = get_layout_parent()) subject = lp;
  // The step to the parent comes after the pseudo-element redirect, so parent-attr() in a ::before
  // reads the parent of the generating element, not the generating element itself.
  if (!own) subject = subject->parent();
  if (!subject) return {};
  return subject->attribute_text(v, tool::to_utf8_bom(call->items.item_at(0).val.get_chars(), false));
}

tool::ustring element::eval_content(view* v, const tool::value& content) {
  if (!content.is_array()) return eval_attr_function(v, content);
  tool::ustring text;
  for (const tool::value& item : content.array_items()) text += eval_attr_function(v, item);
  return text;
}

tool::ustring element::attribute_text(view* v, const tool::string& name) {
  // The current value wins over the markup attribute; the attribute is read only when there is no
  // own value or it is undefined.
  if (name == tool::chars("value")) {
    tool::value current;
    if (get_own_value(v, current) && !current.is_undefined()) return current.to_string();
  }
  return attributes.get(attribute_id_of(name));
}

namespace {

bool css_variable_is_color(const tool::value& v) { return v.type() == tool::value::t_color || is_color_item_value(v); }

}  // namespace

bool element::set_css_variable(view* v, const tool::string& name, const tool::value& value) {
  if (!extras().css_variables.set(attribute_id_of(name), value)) return false;
  // The area is refreshed with the old border box here and, for a color, again after the restyle.
  if (v) v->refresh_element_area(this, border_box(v));
  if (css_variable_is_color(value)) {
    restyle_now(v);
    if (v) v->refresh_element_area(this, border_box(v));
  } else {
    invalidate_style(v, false);
    request_update(v, 5);
  }
  return true;
}

bool element::set_css_variables(view* v, const tool::value& map) {
  int changed = 0, colors = 0;
  tool::function_value* items = map.is_map() ? map.get_function() : nullptr;
  for (size_t i = 0; items && i < items->items.size(); ++i) {
    const auto& item = items->items.item_at(int64_t(i));
    if (!extras().css_variables.set(attribute_id_of(tool::to_utf8_bom(item.key.to_string().to_slice(), false)), item.val)) continue;
    ++changed;
    colors += css_variable_is_color(item.val);
  }
  if (changed && v) v->refresh_element_area(this, border_box(v));
  int kind = 2;
  // One variable that is not a color puts the whole batch on the heavier path: 3 changed with 2
  // colors gives kind 5, 3 with 3 gives kind 2.
  if (changed == colors) {
    request_restyle(v);
  } else {
    invalidate_style(v, false);
    kind = 5;
  }
  request_update(v, kind);
  return changed != 0;
}

}  // namespace html
