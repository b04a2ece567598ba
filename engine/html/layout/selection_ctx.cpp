// The selection context's order, caret setting, type, text and ranges. The type is cached
// until the caret moves; a selection of one whole element gives that element the selected
// state, which the context takes back when the selection changes.
#include "html/layout/selection_ctx.h"

#include <algorithm>

#include "html/dom/caret_walker.h"
#include "html/dom/common_ancestors.h"
#include "html/layout/kinds/block_table.h"
#include "html/layout/kinds/block_table_body.h"
#include "html/layout/table/table_body_data.h"
#include "html/style/style.h"
#include "html/dom/node.h"
#include "html/markup/tags.h"

namespace html {
namespace {

// A linear search by pointer. select_elements runs it once per element in each direction, so
// replacing 100 selected cells with 100 others costs 10,000 comparisons each way.
bool selection_contains(const element_list& list, const element* e) {
  for (const element_handle& h : list)
    if (h.ptr() == e) return true;
  return false;
}

bool selection_is_cell(const element* e) {
  element* row = e ? e->get_layout_parent() : nullptr;
  return row && row->klass().is_table_row();
}

// The range of the cell of the body that holds the node.
bool selection_cell_range(const element* body, node* n, table_cell_range& range) {
  // cell_range takes an element, so any other node is looked up through its layout parent.
  const element* e = n->is_element() ? static_cast<element*>(n) : n->get_layout_parent();
  return block_table::cell_range(*body, e, range);
}

}  // namespace

gool::argb selection_ctx::selection_back_color(view*) { return colors().back; }
gool::argb selection_ctx::selection_back_color_2(view*) { return colors().back_2; }
gool::argb selection_ctx::selection_text_color(view*) { return colors().text; }
gool::argb selection_ctx::caret_color(view*) { return colors().caret; }

selection_ctx::colors selection_ctx::colors_from_style(const style* s) {
  colors out;
  if (!s) return out;
  auto pick = [](gool::color_ref c, gool::argb fallback) { return c == gool::color_unset ? fallback : gool::resolve_color(c); };
  out.back = pick(s->text_selection_background_color, out.back);
  // Reads out.back, so it must follow the line that sets it. The colour bits stay and the alpha
  // becomes 0x7F: 0xFF3399FF gives 0x7F3399FF. With no background set, the default second colour
  // stays.
  out.back_2 = s->text_selection_background_color == gool::color_unset ? out.back_2 : (out.back & 0x00FFFFFFu) | 0x7F000000u;
  out.text = pick(s->text_selection_color, out.text);
  out.caret = pick(s->text_selection_caret_color, out.caret);
  return out;
}

bookmark_range selection_ctx::normalized_range() const {
  // When either end is not live the pair comes back unordered as (caret, anchor), so callers check
  // both ends before relying on the order.
  if (anchor.is_live() && caret.is_live() && anchor <= caret) return {anchor, caret};
  return {caret, anchor};
}

void selection_ctx::set_caret(view* v, bookmark b, bool keep_anchor) {
  // Dropped even when neither end moves below, so the next selection_type call computes afresh.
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

int selection_ctx::selection_type(view* v) {
  if (type != type_unknown) {
    // A cached type holds only while both ends are live and the selected elements are still in the
    // tree. Otherwise it turns into type_none, which stays until set_caret resets it.
    bool gone = false;
    for (const element_handle& e : selected) gone |= !e->is_connected();
    if (!caret.is_live() || !anchor.is_live() || alt_caret.is_live() || gone) type = type_none;
    return type;
  }
  type = compute_type(v);
  // type_unknown is stored but reported as 0, the value of type_none. The cache stays open, so the
  // next call computes again.
  return type == type_unknown ? 0 : type;
}

int selection_ctx::compute_type(view* v) {
  // Cleared first, so that these are set only when select_cells succeeds further down.
  table = section = nullptr;
  if (!caret.is_live() || !anchor.is_live() || alt_caret.is_live()) return type_none;
  element_list next;
  int result = type_text;
  bookmark_range r = normalized_range();
  if (caret.target == anchor.target) {
    node* n = caret.target.ptr();
    element* p = n->parent();
    bool inline_level = n->is_element() && static_cast<element*>(n)->is_inline_level(v);
    if (p && (p->state & state::content_editable) && (inline_level || n->is_br())) {
      // The list is still empty here, so this takes the selected state from the elements that had
      // it.
      select_elements(v, next);
      return type_unknown;
    }
    bool at_start = r.start.is_at_start(), at_last = r.end.is_at_last();
    auto* whole = static_cast<element*>(r.start.target->get_element_self());
    if (at_start && at_last && selection_is_cell(whole) && select_cells(v, next)) return type_cells;
    if (at_start || at_last) {
      next.push(element_handle(whole));
      result = type_element;
    }
  } else if (!common_layout_ancestor(caret.target.ptr(), anchor.target.ptr())) {
    select_elements(v, next);
    return type_none;
  } else if (select_cells(v, next)) {
    // select_cells has already handed out the selected state, so the call at the end is skipped.
    return type_cells;
  }
  // Only a text result can become a caret; type_element is kept even when both ends coincide.
  if (result == type_text && (!anchor.is_live() || anchor.same_as(caret))) result = type_caret;
  select_elements(v, next);
  return result;
}

bool selection_ctx::select_cells(view* v, element_list& next) {
  element* body = common_layout_ancestor(caret.target.ptr(), anchor.target.ptr());
  // Two cells of one row meet at the row, while the grid belongs to the row group above it.
  if (body && body->klass().is_table_row()) body = body->get_layout_parent();
  block_table_body::layout_data* d = body ? block_table_body::data_of(*body) : nullptr;
  if (!d) return false;
  table_cell_range a, b;
  // Both ranges are found before a member is written, so a false result leaves the table, section
  // and spans as they were.
  if (!selection_cell_range(body, caret.target.ptr(), a) || !selection_cell_range(body, anchor.target.ptr(), b)) return false;
  table = body->get_layout_parent();
  section = body;
  // The spans are merged: rows 0-1, columns 2-3 with row 2, column 1 gives rows 0-2, columns 1-3.
  first_row = std::min(a.row_first, b.row_first), last_row = std::max(a.row_last, b.row_last);
  first_column = std::min(a.col_first, b.col_first), last_column = std::max(a.col_last, b.col_last);
  // The cells anchored inside the range, walked by cell rather than by slot.
  for (int32_t r = first_row; r <= last_row; ++r)
    d->grid.rows[size_t(r)].for_each_cell([&](const table_slot& s) {
      // Tested by the cell's first column: with first_column 1, a cell over columns 0-1 is left
      // out.
      if (s.col_first >= first_column && s.col_first <= last_column) next.push(s.element);
    });
  select_elements(v, next);
  return true;
}

void selection_ctx::select_elements(view* v, element_list& next) {
  // Both loops compare with the old list, so it is replaced last. An element in both lists keeps
  // its state untouched. The caller's list is moved from and must not be read afterwards.
  for (const element_handle& e : selected)
    if (!selection_contains(next, e.ptr())) e->clear_state(v, state::selected);
  for (const element_handle& e : next)
    if (!selection_contains(selected, e.ptr())) e->set_state(v, state::selected);
  selected = std::move(next);
}

tool::ustring selection_ctx::get_selected_text(view* v) {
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
  int t = selection_type(v);
  // Relies on the enum order caret, text, element. Three selected cells answer indexes 0 to 2;
  // type_none has no range, so the default case below is reached for cells alone.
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
