// The selection context's order, caret setting, type, text and ranges. The type is cached
// until the caret moves; a selection of one whole element gives that element the selected
// state, which the context takes back when the selection changes.
#include "html/layout/selection_ctx.h"

#include "html/dom/caret_walker.h"
#include "html/dom/node.h"
#include "html/markup/tags.h"

namespace html {
namespace {

bool selection_contains(const element_list& list, const element* e) {
  for (const element_handle& h : list)
    if (h.ptr() == e) return true;
  return false;
}

}  // namespace

bookmark_range selection_ctx::normalized_range() const {
  if (anchor.is_live() && caret.is_live() && anchor <= caret) return {anchor, caret};
  return {caret, anchor};
}

void selection_ctx::set_caret(view* v, bookmark b, bool keep_anchor) {
  type = type_unknown;
  if (b.is_live()) {
    caret = b;
    gool::rect r = b.caret_rect(v);
    caret_x = (r.left + r.right) / 2;
    caret_y = (r.top + r.bottom) / 2;
    if (!keep_anchor) anchor = caret;
  } else if (!keep_anchor) {
    caret = anchor = bookmark();
  }
}

int selection_ctx::get_selection_type(view* v) {
  if (type != type_unknown) {
    bool gone = false;
    for (const element_handle& e : selected) gone |= !e->is_connected();
    if (!caret.is_live() || !anchor.is_live() || alt_caret.is_live() || gone) type = type_none;
    return type;
  }
  type = compute_type(v);
  return type == type_unknown ? 0 : type;
}

int selection_ctx::compute_type(view* v) {
  if (!caret.is_live() || !anchor.is_live() || alt_caret.is_live()) return type_none;
  element_list next;
  int result = type_text;
  bookmark_range r = normalized_range();
  if (caret.target == anchor.target) {
    node* n = caret.target.ptr();
    element* p = n->parent();
    bool inline_level = n->is_element() && static_cast<element*>(n)->is_inline_level(v);
    if (p && (p->state & state::content_editable) && (inline_level || n->is_br())) {
      select_elements(v, next);
      return type_unknown;
    }
    bool at_start = r.start.is_at_start(), at_last = r.end.is_at_last();
    if (at_start || at_last) {
      // Cell selections come with table editing; a whole cell selects as an element.
      next.push(element_handle(static_cast<element*>(r.start.target->get_element_self())));
      result = type_element;
    }
  }
  if (result == type_text && (!anchor.is_live() || anchor.same_as(caret))) result = type_caret;
  select_elements(v, next);
  return result;
}

void selection_ctx::select_elements(view* v, element_list& next) {
  for (const element_handle& e : selected)
    if (!selection_contains(next, e.ptr())) e->clear_state(v, state::selected);
  for (const element_handle& e : next)
    if (!selection_contains(selected, e.ptr())) e->set_state(v, state::selected);
  selected = std::move(next);
}

tool::ustring selection_ctx::selected_text(view* v) {
  if (!anchor.is_live() || !caret.is_live() || !caret.target->get_document_view()) return {};
  bookmark_range r = normalized_range();
  tool::array<char16_t> out;
  caret_walker walk(r.start, r.end, true);
  bookmark at;
  while (walk.next(at))
    if (!at.after && at.is_at_end(v)) out.push(at.target->char_at_position(at));
  return tool::ustring(tool::wchars(out.data(), out.length()));
}

bookmark_range selection_ctx::range_at(view* v, int index) {
  int t = get_selection_type(v);
  int count = t >= type_caret && t <= type_element ? 1 : t == type_cells ? int(selected.length()) : 0;
  if (index < 0 || index >= count) return {};
  switch (t) {
    case type_caret: return {caret, caret};
    case type_text: return normalized_range();
    case type_element: return {anchor, caret};
    default: return {selected[size_t(index)]->make_start_position(), selected[size_t(index)]->make_end_position()};
  }
}

}  // namespace html
