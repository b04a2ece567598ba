// The radio: checking it unchecks the others of its group (found by the "name" attribute within
// the nearest form, fieldset, popup or body, or by tag among its parent's children for an
// unnamed one); a checked radio stays checked when clicked. The switch checks on the press.
#include "html/behaviors/behavior_events.h"
#include "html/behaviors/buttons.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

constexpr int radio_reason_mouse = 0, radio_reason_keyboard = 1;

// The root of a named group: the nearest FORM or FIELDSET, popup or BODY above the element, else
// its document.
element* radio_group_root(element* e) {
  const uint32_t form = uint32_t(intern_tag_name(tool::chars("form"), false));
  for (element* at = e->parent(); at; at = at->parent()) {
    uint32_t t = at->tag_id();
    if (t == form || t == tag::id_fieldset || t == tag::id_body || at->has_state(state::popup) || at->is_document())
      return at;
    if (!at->parent()) return at;
  }
  return e->get_owner_document();
}

// Unchecks every element of the subtree other than e that is checked and passes the test.
template <class Test>
void radio_uncheck_in(view* v, element* root, element* e, Test same_group) {
  element_list stack;
  stack.push(element_handle(root));
  while (!stack.is_empty()) {
    element_handle at = stack.pop();
    if (at.ptr() != e && at->has_state(state::checked) && same_group(at.ptr())) at->set_state(v, state::unchecked);
    for (size_t i = at->children.length(); i-- > 0;)
      if (at->children[i]->is_element()) stack.push(element_handle(static_cast<element*>(at->children[i].ptr())));
  }
}

}  // namespace

void radio::uncheck_named_group(view* v, element* e, const tool::ustring& group) {
  element* root = radio_group_root(e);
  if (!root) return;
  radio_uncheck_in(v, root, e, [&](element* other) {
    return other->find_behavior(name_.to_slice()) && other->attributes.get(attribute::id_name) == group;
  });
}

void radio::uncheck_unnamed_group(view* v, element* e) {
  element* root = e->parent();
  if (!root) return;
  radio_uncheck_in(v, root, e,
                   [&](element* other) { return other->find_behavior(name_.to_slice()) && other->tag == e->tag; });
}

void radio::set_checked(view* v, element* e, bool on) {
  if (!on) {
    e->set_state(v, state::unchecked);
    return;
  }
  tool::ustring group = e->attributes.get(attribute::id_name);
  if (!group.is_empty()) uncheck_named_group(v, e, group);
  else uncheck_unnamed_group(v, e);
  e->set_state(v, state::checked);
}

bool radio::attach(view* v, element* e) {
  if (!e->has_state(state::checked | state::unchecked)) {
    bool on = e->attributes.get_bool(attribute::id_checked, false) && e->attributes.has(attribute::id_checked);
    uint64_t before = e->state;
    if (on) e->state = (e->state | state::checked) & ~uint64_t(state::unchecked);
    else e->state &= ~uint64_t(state::checked);
    if (e->state != before) e->drop_style_resources();
    e->ensure_style(v);
  }
  return true;
}

bool radio::get_value(view*, element* e, tool::value& out) {
  if (!e->has_state(state::checked)) out = tool::value();
  else if (!e->get_value_attribute(out)) out = tool::value::make_bool(true);
  return true;
}

bool radio::set_value(view* v, element* e, const tool::value& val) {
  if (val.type() == tool::value::t_bool) set_checked(v, e, val.get_bool());
  else e->set_attribute(attribute::id_value, val.to_string(), v);
  return true;
}

void radio::notify_click(view* v, element* e, element* target) {
  if (!e->has_state(state::checked)) {
    set_checked(v, e, true);
    post_behavior_event(v, e, behavior_code::change, radio_reason_keyboard);
  }
  abutton::notify_click(v, e, target);
}

void Switch::notify_press(view* v, element* e, element* target, bool pressed, bool by_mouse) {
  abutton::notify_press(v, e, target, pressed, by_mouse);
  if (!pressed || e->has_state(state::checked)) return;
  set_checked(v, e, true);
  post_behavior_event(v, e, behavior_code::change, by_mouse ? radio_reason_mouse : radio_reason_keyboard);
}

}  // namespace html::behavior
