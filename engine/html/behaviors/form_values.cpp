// The form's values: collected from the named fields in document order, the first defined
// value of a name winning, a named element that is no field giving the map of its own named
// descendants; and applied back by name, a group taking its nested map, radios checked by
// comparing values. Applying indexes the names under the root in one walk, so a form of many
// fields is filled in time linear in its size.
#include <unordered_map>

#include "html/behaviors/buttons.h"
#include "html/behaviors/form_ctl.h"
#include "html/dom/element.h"
#include "html/dom/element_walker.h"
#include "html/markup/attribute_names.h"
#include "html/view/view.h"
#include "tool/value/value_items.h"

namespace html::behavior {

namespace {

// What the behaviors report for the field, else its "value" or "key" attribute; false when it
// has none of these (its text never counts).
bool behaviors_value(view* v, element* e, tool::value& out) {
  bool given = false;
  visit_behaviors(e->behaviors, [&](ctl* b) { return given = b->get_value(v, e, out); });
  return given;
}

bool field_value(view* v, element* e, tool::value& out) {
  if (behaviors_value(v, e, out)) return true;
  if (e->get_value_attribute(out)) return true;
  tool::ustring key;
  if (!e->attributes.try_get(attribute::id_key, key)) return false;
  out = tool::value::make_symbol(key.to_slice());
  return true;
}

// The next element in document order under the root, not entering nested documents.
element* next_in_form(element* e, element* root) {
  return e != root && e->is_document() ? next_element_after(e, root) : next_element_in_order(e, root);
}

// Every element under the root that carries a "name", by name in document order.
struct form_name_index {
  form_name_index(element* root) {
    for (element* e = root->get_first_element_child(); e; e = next_in_form(e, root)) {
      tool::ustring name;
      if (e->attributes.try_get(attribute::id_name, name))
        named[std::u16string(name.c_str(), name.length())].push(element_handle(e));
    }
  }
  const element_list* find(tool::wchars name) const {
    auto found = named.find(std::u16string(name.start, name.length));
    return found == named.end() ? nullptr : &found->second;
  }
  std::unordered_map<std::u16string, element_list> named;
};

// Names are matched as a selector's quoted text would match them: one holding a quote or an
// escape matches no element.
bool matches_by_selector(tool::wchars name) {
  for (char16_t c : name)
    if (c == u'\'' || c == u'\\') return false;
  return true;
}

bool has_named_descendant(element* x) {
  for (element* e = x->get_first_element_child(); e; e = next_in_form(e, x))
    if (e->attributes.has(attribute::id_name)) return true;
  return false;
}

bool inside_named_group(element* x, element* root) {
  for (element* p = x->parent(); p && p != root; p = p->parent())
    if (form_ctl::has_name(p)) return true;
  return false;
}

}  // namespace

bool form_ctl::is_value_map(const tool::value& v) {
  return v.is_map() || (v.type() == tool::value::t_object && v.units() == 1);
}

bool form_ctl::has_name(element* e) {
  tool::ustring name;
  return e->attributes.try_get(attribute::id_name, name) && !name.is_empty();
}

tool::value form_ctl::collect_values(view* v, element* e, element* submitter, bool is_root, bool skip_undefined) {
  if (!is_root) {
    int kind = e->get_control_kind_styled(v);
    tool::value out;
    if (kind == control_type::button) return submitter == e ? tool::value::make_bool(true) : tool::value();
    if (kind == control_type::file_field) has_file_field = true;
    // A check box or radio that reports nothing is unchecked: its "value" attribute is what it
    // would send when checked, not its value now.
    bool checkable = kind == control_type::checkbox || kind == control_type::radio;
    bool given = checkable ? behaviors_value(v, e, out) : field_value(v, e, out);
    if (given || checkable || kind == control_type::file_field) return out;
  }
  return collect_children(v, e, submitter, skip_undefined);
}

tool::value form_ctl::collect_children(view* v, element* e, element* submitter, bool skip_undefined) {
  tool::value result = tool::value::make_map();
  bool any = false;
  element_walker walk(nullptr, e, [](void*, element* x) { return has_name(x); }, {}, true);
  element_handle hold(e);
  for (element* x = nullptr; walk.next(x) && x;) {
    any = true;
    element_handle field(x);
    tool::value name = tool::value::make_string(x->attributes.get(attribute::id_name).to_slice());
    tool::value item = collect_values(v, x, submitter, false, true);
    if ((!item.is_undefined() || !skip_undefined) && result.get_item(name).is_undefined())
      tool::set_item(result, name, item);
  }
  return any ? result : tool::value();
}

bool form_ctl::apply_values(view* v, element* root, const tool::value& values) {
  has_file_field = false;
  if (!root) return false;
  element_handle hold(root);
  form_name_index index(root);
  return tool::for_each(values, [&](const tool::value& key, const tool::value& item) {
    tool::ustring name = key.to_string();
    const element_list* named = matches_by_selector(name.to_slice()) ? index.find(name.to_slice()) : nullptr;
    if (named) apply_named_value(v, root, *named, item);
    return true;
  });
}

void form_ctl::apply_named_value(view* v, element* root, const element_list& named, const tool::value& item) {
  element_handle x = named[0];
  if (!x->is_inside(root, false)) return;
  int kind = x->get_control_kind_styled(v);
  if (has_named_descendant(x.ptr())) {
    if (!v->set_element_value(x.ptr(), item) && is_value_map(item)) apply_values(v, x.ptr(), item);
    return;
  }
  if (inside_named_group(x.ptr(), root)) return;
  if (kind == control_type::button) return;
  if (kind != control_type::radio) {
    v->set_element_value(x.ptr(), item);
    return;
  }
  tool::ustring wanted = item.to_string();
  for (size_t i = named.length(); i-- > 0;) {
    element* radio = named[i].ptr();
    if (radio->attributes.get(attribute::id_value) == wanted)
      radio->set_state(v, state::checked);
    else
      radio->clear_state(v, state::checked);
  }
}

}  // namespace html::behavior
