// The ancestors an element is placed against: containing block, parent block, positioning root,
// layer root (with which positioned elements register) and offset parent.
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

bool positioning_is_table_row_display(view* v, element* e) {
  return e->get_style(v)->display == style::display_table_row;
}

// Where a layer starts: a positioned element with a z-index, a fixed one, opacity below 255, a
// transform, clipping or scrolling overflow, the popup state, a document, or the top of the
// layout tree. A fixed element is placed against the view after the layers between it and the
// document, so what it holds is placed in its own layer, once it has its size.
bool positioning_starts_layer(view* v, element* e) {
  const style* s = e->get_style(v);
  if (e->is_positioned(v) && int_is_set(s->z_index)) return true;
  if (e->is_position_fixed(v)) return true;
  if (opacity_or_opaque(s->opacity) < 255) return true;
  if (s->transforms && !s->transforms->items.is_empty()) return true;
  if (int_or_zero(s->overflow_x) > 0 || int_or_zero(s->overflow_y) > 0) return true;
  return !e->get_layout_parent() || e->is_document() || e->has_state(state::popup);
}

positioned_children* positioning_members(element* root, bool create) {
  if (!root->has_layout_data()) return nullptr;
  layout_data& d = *root->layout;
  if (!d.positioned && create) d.positioned = std::make_unique<positioned_children>(root);
  return d.positioned.get();
}

void positioning_register(element* root, element* e) {
  if (positioned_children* members = positioning_members(root, true)) members->add(e);
}

}  // namespace

element* element::view_root_or_document(view* v) const {
  element* root = v ? v->get_root_element() : nullptr;
  return root ? root : get_owner_document();
}

bool element::establishes_block_context(view* v) {
  uint32_t t = tag_id();
  if (t == tag::id_html || t == tag::id_body || t == tag::id_fieldset || t == tag::id_fragment) return true;
  const style* s = get_style(v);
  if (s->max_overflow() > 0 || get_float_side(v) != 0 || s->display == style::display_inline_block) return true;
  if (has_state(state::popup) || is_positioned(v) || is_table_cell()) return true;
  element* lp = get_layout_parent();
  if (!lp) return false;
  int32_t flow = lp->get_style(v)->flow;
  return int_is_set(flow) && flow != 0 && flow != 10;
}

element* element::get_offset_parent(view* v) {
  if (is_popup_root()) return view_root_or_document(v);
  if (!is_position_fixed(v))
    for (element* p = parent(); p; p = p->parent())
      if (p->is_positioned(v)) return p;
  return get_owner_document();
}

element* element::get_parent_block(view* v) {
  for (element* p = parent(); p; p = p->parent())
    if (p->establishes_block_context(v)) return p;
  return get_owner_document();
}

element* element::find_block_container(view* v, element* e) {
  element* p = e->get_layout_parent();
  if (!p) return nullptr;
  if (e->get_float_side(v) != 0) return e->get_parent_block(v);
  for (; p; p = p->get_layout_parent()) {
    element* lp = p->get_layout_parent();
    bool inline_in_text = p->is_inline_box(v) && lp && lp->is_text_block();
    if (!inline_in_text && !p->is_table_row() && !positioning_is_table_row_display(v, p)) return p;
  }
  return nullptr;
}

element* element::get_containing_block(view* v) {
  if (!parent()) return nullptr;
  if (is_popup_root()) return view_root_or_document(v);
  if (is_position_fixed(v)) return get_owner_document();
  if (is_position_absolute(v))
    if (element* root = get_layer_root(v)) return root;
  if (is_in_svg())
    if (element* container = svg_container()) return container;
  return find_block_container(v, this);
}

element* element::get_positioning_root(view* v) {
  if (has_state(state::popup) || is_popup_root()) return v ? v->get_root_element() : get_owner_document();
  if (is_position_fixed(v)) return get_owner_document();
  if (is_positioned(v)) return get_layer_root(v);
  if (get_float_side(v) != 0) return get_parent_block(v);
  element* lp = get_layout_parent();
  if (lp && positioning_is_table_row_display(v, lp)) return lp->get_layout_parent();
  return lp;
}

element* element::get_layer_root(view* v) {
  element* root = layer_root_link();
  if (!root) {
    if (is_popup_root()) root = view_root_or_document(v);
    else if (is_position_fixed(v)) root = get_owner_document();
    else {
      element* lp = get_layout_parent();
      if (!lp) root = get_owner_document();
      for (; lp; lp = lp->get_layout_parent())
        if (positioning_starts_layer(v, lp)) {
          root = lp;
          break;
        }
    }
  }
  // Membership is the link: an element linked to the root is in its list.
  if (root && root != this && layer_root_link() != root) positioning_register(root, this);
  return root;
}

element* element::update_layer_root(view* v) {
  element* root = get_layer_root(v);
  if (root && root != this && layer_root_link() != root) positioning_register(root, this);
  return layer_root_link();
}

void element::invalidate_positioned_bounds(view* v) {
  if (!has_layout_data()) return;
  if (positioned_children* members = positioning_members(this, false)) members->bounds_known = false;
  if (v) v->refresh_element_area(this, {});
}

}  // namespace html
