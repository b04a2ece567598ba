// The selection walks hand over each element once: the walk remembers the last element it
// handed over, so the start's element is not handed over again when the walk begins at its
// start, nor the end's when the walk ended on it.
#include "html/behaviors/selection_walkers.h"

#include "html/dom/attribute_list.h"
#include "html/dom/caret_walker.h"
#include "html/dom/element.h"
#include "html/dom/selector_query.h"
#include "html/layout/selection_ctx.h"
#include "html/markup/tags.h"

namespace html::behavior {

namespace {

// The walk between two live ends put in order, shared by the element and the inline walks.
struct range_visit {
  element_visit visit;
  element_handle last;

  // Hands the element over unless it was the last; true to stop. skip tells the caller to
  // pass over its content.
  bool hand_over(element* e, bool& skip) {
    skip = false;
    if (!e || e == last.ptr()) return false;
    last = e;
    return visit(e, skip);
  }

  template <class Accept>
  bool walk(caret_walker& w, Accept&& accept) {
    bookmark at;
    while (w.next(at)) {
      if (!at.is_at_start()) continue;
      auto* e = static_cast<element*>(at.target.ptr());
      if (!accept(e)) continue;
      bool skip;
      if (hand_over(e, skip)) return true;
      if (skip) w.skip_to(e->make_end_position());
    }
    return false;
  }
};

bool ordered_live(const bookmark& start, const bookmark& end, bookmark& s, bookmark& e) {
  if (!start.is_live() || !end.is_live()) return false;
  s = start, e = end;
  if (s > e) s.swap(e);
  return true;
}

}  // namespace

bool for_each_element_in_range(const bookmark& start, const bookmark& end, element_visit visit) {
  bookmark s, e;
  if (!ordered_live(start, end, s, e)) return false;
  range_visit r{visit, {}};
  element* first = s.target->get_element_self();
  bool skip;
  if (r.hand_over(first, skip)) return true;
  if (skip) s = first->make_end_position();
  if (s >= e) return false;
  caret_walker w(s, e, true);
  if (r.walk(w, [](element*) { return true; })) return true;
  return r.hand_over(e.target->get_element_self(), skip);
}

element* enclosing_inline_element(view* v, const node* n, const element* root, bool use_layout_parent) {
  element* e = use_layout_parent ? n->get_element_or_parent() : n->get_element_self();
  for (; e && e != root; e = use_layout_parent ? e->get_layout_parent() : e->parent())
    if (e->is_inline_in_flow(v)) return e;
  return nullptr;
}

bool for_each_block_in_range(view* v, const bookmark& start, const bookmark& end, element_visit visit,
                             bool use_layout_parent, const element* root) {
  bookmark s, e;
  if (!ordered_live(start, end, s, e)) return false;
  range_visit r{visit, {}};
  bool skip;
  if (r.hand_over(enclosing_inline_element(v, s.target.ptr(), root, use_layout_parent), skip)) return true;
  if (skip) {
    element* own = use_layout_parent ? s.target->get_element_or_parent() : s.target->get_element_self();
    if (own) s = own->make_end_position();
  }
  if (s >= e) return false;
  // The node steps of the caret walk, not the layout's: layout caret stops stand in text and
  // never at an element's start, where an inline element is handed over.
  caret_walker w(s, e, true);
  if (r.walk(w, [v](element* x) { return x->is_inline_in_flow(v); })) return true;
  return r.hand_over(enclosing_inline_element(v, e.target.ptr(), root, use_layout_parent), skip);
}

bool for_each_selected_range(view* v, selection_ctx& selection, element_visit visit) {
  if (selection.selection_type(v) != selection_ctx::type_cells || selection.selected.is_empty())
    return for_each_element_in_range(selection.anchor, selection.caret, visit);
  // The rows and cells by child position in the section that holds the selected cells.
  element* row_of_first = selection.selected[0]->parent();
  element* section = row_of_first ? row_of_first->parent() : nullptr;
  if (!section) return false;
  for (int32_t r = selection.first_row; r <= selection.last_row; ++r) {
    element* row = section->nth_element_child(r);
    if (!row) continue;
    for (int32_t c = selection.first_column; c <= selection.last_column; ++c)
      if (element* cell = row->nth_element_child(c))
        if (for_each_element_in_range(cell->make_start_position(), cell->make_end_position(), visit)) return true;
  }
  return false;
}

element* find_span_element(view* v, selection_ctx& selection, tag_list tags, const attribute_list& wanted) {
  element_handle found;
  for_each_selected_range(v, selection, [&](element* e, bool&) {
    element* block = e->containing_text_block();
    for (element* x = e; x && x != block; x = x->parent()) {
      uint32_t tag = x->tag_id();
      if (contains_any(tags, tag_list(&tag, 1)) && x->attributes.contains_all(wanted)) {
        found = x;
        return true;
      }
    }
    return false;
  });
  return found.ptr();
}

element* find_element_by_selector(view* v, selection_ctx& selection, element* scope, tool::wchars selector) {
  element_handle found;
  for_each_selected_range(v, selection, [&](element* e, bool&) {
    found = closest_matching(scope, e, selector, 0);
    return !found.is_null();
  });
  return found.ptr();
}

bool collect_elements_by_selector(view* v, selection_ctx& selection, element* scope, tool::wchars selector,
                                  tool::array<tool::handle<element>>& out) {
  for_each_selected_range(v, selection, [&](element* e, bool&) {
    element* candidate = closest_matching(scope, e, selector, 0);
    if (candidate && out.index_of(element_handle(candidate)) < 0) out.push(element_handle(candidate));
    return false;
  });
  return !out.is_empty();
}

element* text_block_of(element* e, const element* root) {
  for (; e; e = e->parent()) {
    if (e == root) return e;
    int32_t tag = int32_t(e->tag_id());
    int32_t kind = tag_kind(tag);
    if (kind != 1 && kind != 2 && kind != 7) continue;
    if (is_list_container(uint32_t(tag))) return nullptr;
    if (tag_parse_flags(tag) < 2) return e;
  }
  return nullptr;
}

}  // namespace html::behavior
