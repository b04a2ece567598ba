// What screen readers ask of an element beyond its name: navigation among rendered neighbours,
// children, focus, states, hit tests, the default action and live regions. Behaviors answer
// first where they have a notion of their own.
#include "html/behaviors/behavior_settings.h"
#include "html/behaviors/ctl.h"
#include "html/dom/element.h"
#include "html/dom/element_class.h"
#include "html/markup/tags.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"
#include "tool/format/format.h"

namespace html {

namespace {

// The behavior event of the default action; it has no script name.
constexpr int accessibility_default_action = 146;

// Whether a control of the element names its type (the type 1 names none).
bool has_typed_control(element* e) {
  bool typed = false;
  visit_behaviors(e->behaviors, [&](ctl* c) { return typed = c->get_type() != 1; });
  return typed;
}

// The box a hit stands for: its nearest block box, or a control laid out inline (an edit or a
// check box in a line of text is one object of its own, not part of the line's block).
element* accessible_box_of(view* v, element* hit) {
  for (element* e = hit; e; e = e->get_layout_parent()) {
    if (e->is_block_box(v)) return e;
    if (has_typed_control(e)) return e;
  }
  return hit->find_block_box_ancestor(v);
}

}  // namespace

bool element::is_block() const { return klass().is_of_type(block::block_type_id()); }

bool element::is_horizontal_flow() const {
  int kind = get_layout_kind();
  return kind == kind_horizontal || kind == kind_horizontal_wrap;
}

element* element::find_block_box_ancestor(view* v) {
  element* top = this;
  for (element* e = this; e; e = e->get_layout_parent()) {
    if (e->is_block_box(v)) return e;
    top = e;
  }
  return top;
}

element* element::owner_or_layout_parent(view*) const {
  if (is_popup_root())
    if (element* owner = get_owner_element()) return owner;
  return get_layout_parent();
}

element* element::accessible_navigate(int direction) {
  element* p = parent();
  switch (direction) {
    case nav_up:
    case nav_down:
      if (!p || !p->is_block()) return nullptr;
      return direction == nav_up ? get_previous_rendered_sibling(nullptr) : get_next_rendered_sibling(nullptr);
    case nav_left:
    case nav_right:
      if (!p || !p->is_horizontal_flow()) return nullptr;
      return direction == nav_left ? get_previous_rendered_sibling(nullptr) : get_next_rendered_sibling(nullptr);
    case nav_next: return get_next_rendered_sibling(nullptr);
    case nav_previous: return get_previous_rendered_sibling(nullptr);
    case nav_first_child:
    case nav_last_child: {
      node* n = direction == nav_first_child ? get_first_rendered_child() : get_last_rendered_child();
      return n && n->is_element() ? static_cast<element*>(n) : nullptr;
    }
    default: return nullptr;
  }
}

bool element::get_accessible_value(view* v, tool::ustring& out) {
  if (visit_behaviors(behaviors, [&](ctl* b) { return b->get_value_text(v, this, out); })) return true;
  if (tag_id() != tag::id_option) return false;
  // An option's value is its depth among the options of a tree: 0 for a flat list.
  int depth = 0;
  for (element* p = parent(); p; p = p->parent())
    if (p->tag_id() == tag::id_option) ++depth;
  out = tool::format(u"%d", depth);
  return true;
}

bool element::get_accessible_children(view* v, node_list& out) {
  // A paragraph with text is read as one text, without children.
  if (accessible_is_text(v)) {
    out.clear();
    return true;
  }
  if (visit_behaviors(behaviors, [&](ctl* b) { return b->get_accessible_children(v, this, out); })) return false;
  for (const node_handle& c : children) {
    if (c->is_element()) {
      view* own = c->get_document_view();
      if (own && c->is_accessible_visible(own)) out.push(c);
    } else if (c->is_text() && !c->is_blank()) {
      out.push(c);
    }
  }
  return true;
}

element* element::get_accessible_focus(view* v) {
  element* found = nullptr;
  if (visit_behaviors(behaviors, [&](ctl* b) { return b->get_accessible_focus(v, this, found) && found; }))
    return found;
  return has_state(state::focus) ? this : nullptr;
}

bool element::is_accessible_container(view* v) {
  return visit_behaviors(behaviors, [&](ctl* b) { return b->is_accessible_container(v, this); });
}

bool element::get_accessible_states(view* v, uint64_t& out) {
  out = state;
  visit_behaviors(behaviors, [&](ctl* b) { return b->get_accessible_state(v, this, out); });
  return true;
}

element* element::accessible_hit_test(view* v, gool::point p) {
  element* hit = find_element_at(v, p, 1, true);
  if (!hit || hit == this) return hit;
  element* box = accessible_box_of(v, hit);
  for (element* e = box->owner_or_layout_parent(v); e; e = e->owner_or_layout_parent(v)) {
    if (e->is_accessible_container(v)) return e;
    if (e->has_state(state::popup)) break;
  }
  return box;
}

bool element::do_accessible_default_action(view* v) {
  if (!v) return false;
  tool::handle<event_behavior> e(new event_behavior(this, accessibility_default_action));
  e->set_source(this);
  e->reason = 0;
  return v->send_event(*e);
}

int element::get_aria_live() {
  tool::ustring live;
  if (!behavior::read_attribute(this, "aria-live", live)) return live_off;
  if (live == tool::ustring(u"assertive")) return live_assertive;
  if (live == tool::ustring(u"polite")) return live_polite;
  return live_off;
}

bool element::is_accessible_visible(view* v) const {
  uint32_t t = tag_id();
  return is_visible(v) || t == tag::id_menu || t == tag::id_popup;
}

}  // namespace html
