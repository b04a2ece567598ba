// Two elements exchange their places in the tree. Elements of one parent that are laid out
// alike only exchange their box positions (and, for table rows, those of their cells); other
// swaps drop the parents' layouts and ask the view to update them.
#include <utility>

#include "html/dom/child_walker.h"
#include "html/dom/element.h"
#include "html/dom/kept_matching.h"
#include "html/layout/layout_data.h"
#include "html/markup/tags.h"
#include "html/view/view.h"

namespace html {
namespace {

bool exactly_one(bool x, bool y) { return x != y; }

bool refuses_swap(const element* a, const element* b) {
  // A cell without its row, or a row without its table, would leave a broken table; an element
  // put below itself would be its own ancestor; and a single parent would end up claiming both
  // elements while the other's place stays empty.
  return exactly_one(a->tag_id() == uint32_t(tag::id_tr), b->tag_id() == uint32_t(tag::id_tr)) ||
         exactly_one(a->tag_id() == uint32_t(tag::id_td), b->tag_id() == uint32_t(tag::id_td)) ||
         exactly_one(a->parent() != nullptr, b->parent() != nullptr) || a->node::is_inside(b, false) ||
         b->node::is_inside(a, false);
}

bool sits_at(const element* p, const element* e, int i) {
  return i >= 0 && i < p->child_count() && p->children[size_t(i)].ptr() == e;
}

void put_at(element* p, element* e, int i) {
  p->internal_flags &= ~flag::children_numbered;
  p->children[size_t(i)] = e;
  e->set_parent_link(p);
  e->set_index(i);
}

bool own_layout(const element* e) { return e->layout.ptr() != layout_data::default_data(); }

void exchange_positions(element* a, element* b) {
  if (!own_layout(a) || !own_layout(b)) return;
  std::swap(a->layout->x, b->layout->x);
  std::swap(a->layout->y, b->layout->y);
}

bool laid_out_alike(const element* a, const element* b) {
  return a->is_laid_out() && b->is_laid_out() && a->tag_id() == b->tag_id() &&
         a->computed_style.ptr() == b->computed_style.ptr() &&
         a->layout->laid_out_width == b->layout->laid_out_width &&
         a->layout->laid_out_height == b->layout->laid_out_height;
}

void exchange_cell_positions(element* row_a, element* row_b) {
  child_walker cells_a(nullptr, row_a), cells_b(nullptr, row_b);
  element *cell_a = nullptr, *cell_b = nullptr;
  while (cells_a.next(cell_a) && cells_b.next(cell_b)) exchange_positions(cell_a, cell_b);
}

void update_shared_parent(element* p, element* a, element* b, view* v) {
  v->refresh_element_area(a, gool::rect());
  v->refresh_element_area(b, gool::rect());
  if (laid_out_alike(a, b)) {
    exchange_positions(a, b);
    if (a->is_table_row()) exchange_cell_positions(a, b);
    p->drop_intrinsic_sizes();
    p->ensure_layout(v);
    return;
  }
  p->internal_flags &= ~flag::children_numbered;
  if (a->has_flag(flag::restyle_requested) || b->has_flag(flag::restyle_requested)) p->restyle_now(v);
  p->drop_layout(v);
  p->ensure_layout(v);
}

void update_parent(element* p, element* now_inside, view* v) {
  p->internal_flags &= ~flag::children_numbered;
  p->drop_layout(v);
  p->restyle_now(v);
  v->request_update(now_inside, 5);
  v->request_element_refresh(p, 3);
}

}  // namespace

bool element::swap_with(element* other, view* v) {
  if (!other) return false;
  if (other == this) return true;
  element_handle hold_a(this), hold_b(other);
  if (refuses_swap(this, other)) return false;
  note_matching_inputs_changed();
  element* pa = parent();
  element* pb = other->parent();
  int ia = get_index(), ib = other->get_index();
  // Without parents there is nothing to exchange.
  if (!pa) return true;
  if (!sits_at(pa, this, ia) || !sits_at(pb, other, ib)) return false;
  put_at(pa, other, ia);
  put_at(pb, this, ib);
  if (!v) return true;
  if (pa == pb) {
    update_shared_parent(pa, this, other, v);
    return true;
  }
  update_parent(pa, other, v);
  update_parent(pb, this, v);
  return true;
}

}  // namespace html
