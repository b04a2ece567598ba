// What a start tag implies about the elements open around it: the table structure a row group,
// row or cell needs, and the elements it closes (a paragraph before a block, a list item before
// the next, a cell before the next, a link before the next ...).
#include "html/dom/document.h"
#include "html/markup/istream.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "html/view/debug_printf.h"

namespace html {

void tree_builder::imply_table_structure(int32_t kind) {
  if (kind != tag::kind_row_group && kind != tag::kind_row && kind != tag::kind_cell) return;
  // The open cell, row and row group end where a new one of their level or above begins: a row
  // after a cell closes the cell and its row, a row group closes both, a cell closes the cell.
  int32_t around = current_kind();
  if (around == tag::kind_cell) {
    on_end_tag(int32_t(current()->tag_id()), false, false);
    around = current_kind();
  }
  if (around == tag::kind_row && kind != tag::kind_cell) {
    on_end_tag(int32_t(current()->tag_id()), false, false);
    around = current_kind();
  }
  if (kind == tag::kind_row_group) {
    if (around != tag::kind_table && around != tag::kind_row_group) add_element(tag::id_table);
  } else if (kind == tag::kind_row) {
    if (around != tag::kind_row_group) add_element(tag::id_tbody)->state |= state::synthetic;
  } else if (around != tag::kind_row) {
    if (around != tag::kind_table && around != tag::kind_row_group) add_element(tag::id_table);
    add_element(tag::id_tr);
  }
}

void tree_builder::close_open(int32_t at, int32_t new_tag) {
  int32_t shown = new_tag;
  tool::string name = tag_name_of(shown);
  debug_printf(debug_source::dom, debug_severity::warning, "<%s> element is not allowed at (%s(%d))\n", name.c_str(),
               in_.url.c_str(), in_.line);
  bool start_mark = start_mark_, end_mark = end_mark_;
  start_mark_ = end_mark_ = false;
  on_end_tag(open_[size_t(at)].tag, start_mark, end_mark);
}

void tree_builder::paragraph_walk(int32_t tag) {
  if (open_.is_empty()) return;
  int32_t p = innermost_open(tag::id_p);
  if (p >= 0 && p > open_.last().paragraph_stop) close_open(p, tag);
}

bool tree_builder::close_if_open(std::initializer_list<int32_t> stop, std::initializer_list<int32_t> close, int32_t tag) {
  int32_t stopper = -1, closer = -1;
  for (int32_t t : stop) stopper = std::max(stopper, innermost_open(t));
  for (int32_t t : close) closer = std::max(closer, innermost_open(t));
  if (closer < 0 || closer < stopper) return false;
  close_open(closer, tag);
  return true;
}

// A head holds head content only: anything else (a body, a heading, text) closes it, so that a
// page without "</head>" is not hidden inside it.
void tree_builder::close_head_before(int32_t tag, int32_t kind) {
  if (tag == tag::id_body) {
    close_if_open({tag::id_html}, {tag::id_head}, tag);
    return;
  }
  bool head_content = kind == tag::kind_out_of_flow || tag == tag::id_template;
  if (!head_content && !open_.is_empty() && open_.last().tag == tag::id_head)
    close_open(int32_t(open_.length()) - 1, tag);
}

bool tree_builder::nesting_allows(int32_t tag, int32_t kind) {
  close_head_before(tag, kind);
  switch (tag) {
    case tag::id_p: paragraph_walk(tag); return true;
    case tag::id_dd:
    case tag::id_dt: close_if_open({tag::id_dl}, {tag::id_dd, tag::id_dt}, tag); paragraph_walk(tag); return true;
    case tag::id_li:
      close_if_open({tag::id_ul, tag::id_ol, tag::id_menu, tag::id_dir}, {tag::id_li}, tag);
      paragraph_walk(tag);
      return true;
    case tag::id_td:
    case tag::id_th: close_if_open({tag::id_tr}, {tag::id_td, tag::id_th}, tag); paragraph_walk(tag); return true;
    case tag::id_tr:
      close_if_open({tag::id_table, tag::id_tbody, tag::id_thead, tag::id_tfoot}, {tag::id_tr}, tag);
      paragraph_walk(tag);
      return true;
    case tag::id_tbody:
    case tag::id_thead:
    case tag::id_tfoot: return !close_if_open({tag::id_table}, {tag::id_thead, tag::id_tbody, tag::id_tfoot}, tag);
    // Links do not nest: a link that was never closed ends where the next begins (within
    // its table cell), and one that an end tag closed is not re-opened around it.
    case tag::id_a: close_if_open({tag::id_td, tag::id_th}, {tag::id_a}, tag); return true;
    case tag::id_body: return !close_if_open({tag::id_html}, {tag::id_body}, tag);
    case tag::id_head: return !close_if_open({tag::id_html}, {tag::id_head}, tag);
    default:
      if (kind == tag::kind_block || kind == tag::kind_table) paragraph_walk(tag);
      return true;
  }
}

}  // namespace html
