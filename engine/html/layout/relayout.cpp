// Laying one element out again at its current size after a change, laying an element out at a
// given size, making sure an element's containing chain is laid out before its geometry is read,
// and the ancestor queries of scrolling and popups. Upward walks loop: chains may be very deep.
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

// The four intrinsic sizes, markers read as 0.
struct relayout_sizes {
  explicit relayout_sizes(const layout_data& d)
      : v{relayout_num(d.min_content_width), relayout_num(d.max_content_width), relayout_num(d.min_content_height),
          relayout_num(d.max_content_height)} {}
  static int32_t relayout_num(int32_t x) { return x == layout_data::unset || x == layout_data::unset + 1 ? 0 : x; }
  bool operator==(const relayout_sizes&) const = default;
  int32_t v[4];
};

bool relayout_content_keyword(const length& l) {
  return l.is_keyword(length::kw_min_content) || l.is_keyword(length::kw_max_content);
}

// An element whose own or an ancestor's layout object is being made: a behavior attached
// while the factory styles the children it lists.
bool relayout_inside_layout_build(element* e) {
  for (element* p = e; p; p = p->parent())
    if (p->has_flag(flag::layout_building)) return true;
  return false;
}

bool relayout_has_layout_parent(element* e) {
  element* p = e->get_layout_parent();
  return p && p->has_layout_data();
}

// Both passes at the last size, or, never laid out, at the used sizes against the layout parent.
void relayout_passes(element* e, view* v, int32_t w, int32_t h) {
  if (w != 0 && h != 0) {
    e->layout_width(v, w);
    e->layout_height(v, h);
    return;
  }
  if (w != 0) {
    e->layout_width(v, w);
  } else {
    gool::size parent = e->get_layout_parent()->get_size();
    e->in_flow_width(v, parent, INT32_MIN);
    e->layout_width(v, e->used_width(v, 0));
  }
  e->layout_height(v, e->used_height(v, {}));
}

// Up the layout parents to the first element the view shows in a popup window (window set), else
// to the topmost one reached.
element* relayout_popup_walk(view* v, element* self, bool include_self, iwindow*& window) {
  element* top = self;
  for (element* e = include_self ? self : self->get_layout_parent(); e; e = e->get_layout_parent()) {
    if ((window = v ? v->find_popup(e) : nullptr)) return e;
    top = e;
  }
  return top;
}

}  // namespace

bool element::is_layout_valid() const {
  if (!has_flag(flag::has_layout_object) || !has_layout_data()) return false;
  return layout->min_content_width != layout_data::unset && layout->min_content_height != layout_data::unset;
}

bool element::relayout_in_place(view* v, bool flush_first) {
  if (flush_first && v) v->update_now();
  ensure_layout(v);
  if (!relayout_has_layout_parent(this) || !has_layout_data()) return false;
  relayout_sizes before(*layout);
  relayout_passes(this, v, layout->content_width, layout->content_height);
  return !(relayout_sizes(*layout) == before);
}

bool element::relayout_if_needed(view* v) {
  ensure_layout(v);
  const style* s = get_style(v);
  if (relayout_content_keyword(s->width) || relayout_content_keyword(s->min_width) || relayout_content_keyword(s->max_width))
    return relayout_in_place(v, false);
  bool ask = true;
  if (relayout_has_layout_parent(this) && has_layout_data()) {
    int32_t w = layout->content_width, h = layout->content_height;
    drop_layout(v);
    ensure_layout(v);
    if (!has_layout_data()) return false;
    relayout_passes(this, v, w > 0 && h > 0 ? w : 0, w > 0 && h > 0 ? h : 0);
    const layout_data& d = *layout;
    bool content_height = s->height.is_undefined() || s->height.is_keyword(length::kw_auto) ||
                          relayout_content_keyword(s->height) || relayout_content_keyword(s->min_height) ||
                          relayout_content_keyword(s->max_height);
    ask = d.min_content_width > w || (content_height && d.min_content_height != h) || get_vertical_flex_sum(v) > 0;
  }
  if (ask) request_update(v, 4);
  return false;
}

void element::layout_at_size(view* v, gool::size size) {
  ensure_layout(v);
  if (!has_layout_data()) return;
  if (layout->min_content_width == layout_data::unset) measure_intrinsic_widths(v);
  resolve_horizontal_edges(v, size);
  resolve_vertical_edges(v, size);
  layout_width(v, size.width);
  layout_height(v, size.height);
}

bool element::ensure_layout_chain(view* v, element* e) {
  if (!e) return false;
  // The chain of containing blocks, from e up; laid out from the top down, and a level whose
  // containing block is laid out is left alone (laying that block out laid it out).
  element_list chain;
  // Before the first layout there is no layout parent yet: the chain goes on through parents.
  for (element* c = e; c && !c->is_disposed();) {
    chain.push(element_handle(c));
    if (c->is_document()) break;
    element* next = c->get_containing_block(v);
    c = next ? next : c->parent();
  }
  for (size_t i = chain.length(); i-- > 0;) {
    element* c = chain[i].ptr();
    if (i + 1 < chain.length() && chain[i + 1]->is_layout_valid()) continue;
    if (c->is_layout_valid()) continue;
    c->ensure_layout(v);
    if (c->is_document() || !relayout_has_layout_parent(c)) {
      // A root: a document in a view at the view's size; a detached element stays as it is.
      if (v && (c->is_document() || c == v->get_root_element())) c->layout_as_root(v, v->get_client_size());
    } else {
      c->relayout_in_place(v, false);
    }
  }
  return chain.length() > 1 && chain[1]->is_layout_valid() ? true : e->is_layout_valid();
}

bool ensure_element_layout(element* e, view* v) {
  if (!e) return false;
  // Pending updates flushed now could drop the layout under construction; the layout that
  // is being built lays the element out.
  if (relayout_inside_layout_build(e)) {
    e->ensure_layout(v);
    return e->is_layout_valid();
  }
  if (v) v->update(false);
  return e->ensure_layout_chain(v, e);
}

bool element::remove_vertical_scrollbar(view*, element* e) {
  if (!e || !e->has_layout_data() || !e->layout->scroll.own_bar(1)) return false;
  e->layout->scroll.vertical.reset();
  return true;
}

bool element::remove_horizontal_scrollbar(view*, element* e) {
  if (!e || !e->has_layout_data() || !e->layout->scroll.own_bar(0)) return false;
  e->layout->scroll.horizontal.reset();
  return true;
}

element* element::find_scrollable_ancestor(view* v, bool include_self) {
  for (element* e = include_self ? this : get_containing_block(v); e; e = e->get_containing_block(v)) {
    const style* s = e->get_style(v);
    if (s->max_overflow() > 0 || e->is_popup_root()) return e;
    if (e->is_document()) return e;
  }
  return get_owner_document();
}

element* element::find_popup_ancestor(view* v, bool include_self) {
  iwindow* window = nullptr;
  return relayout_popup_walk(v, this, include_self, window);
}

view* element::find_ancestor_view(view* v, bool include_self) {
  iwindow* window = nullptr;
  element* top = relayout_popup_walk(v, this, include_self, window);
  // A popup window is drawn by the view that owns its element.
  return window ? v : top->get_document_view();
}

bool element::is_fully_visible(view* v) {
  gool::rect box = margin_box(v, 0);
  for (element* p = get_layout_parent(); p; p = p->get_layout_parent()) {
    gool::rect r = p->get_viewport_rect(v);
    if (r.width() < box.width() || r.height() < box.height()) return false;
  }
  return true;
}

}  // namespace html
