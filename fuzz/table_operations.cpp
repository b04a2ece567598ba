// Fuzzes the rich-text editor's table steps on tables the input builds: row groups (a head, a
// body, a foot or rows straight in the table), rows of cells and head cells whose "rowspan" and
// "colspan" are drawn from hostile texts (0, negative, words, 20000 and beyond), then a run of
// cell selections or carets, each followed by a merge, a split, a row or column inserted
// before or after, or rows or columns deleted. After every step the links of the tree agree
// and the caret lies in the document; undoing every step gives back the starting markup
// exactly and redoing them the final one.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_document.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/markup/ostream.h"
#include "support/tree_soundness.h"

namespace {

const char* const span_texts[] = {"", "0", "-2", "x", "1", "2", "3", "20000", "4294967297", "2x"};

std::string span_attribute(fuzz_bytes& in, const char* name) {
  int pick = in.small(int(std::size(span_texts)) + 4);
  if (pick >= int(std::size(span_texts))) return "";
  return std::string(" ") + name + "='" + span_texts[pick] + "'";
}

std::string rows(fuzz_bytes& in, int& cell_number) {
  std::string out;
  for (int r = 1 + in.small(4); r > 0; --r) {
    out += "<tr>";
    for (int c = in.small(5); c > 0; --c) {
      const char* tag = in.small(4) == 0 ? "th" : "td";
      out += std::string("<") + tag + span_attribute(in, "rowspan") + span_attribute(in, "colspan") + ">";
      if (in.small(3)) out += "c" + std::to_string(cell_number++);
      out += std::string("</") + tag + ">";
    }
    out += "</tr>";
  }
  return out;
}

std::string table_markup(fuzz_bytes& in) {
  std::string out = "<p>before</p><table>";
  int cell_number = 0;
  if (in.small(3) == 0) {
    out += rows(in, cell_number);
  } else {
    if (in.small(2)) out += "<thead>" + rows(in, cell_number) + "</thead>";
    for (int b = 1 + in.small(2); b > 0; --b) out += "<tbody>" + rows(in, cell_number) + "</tbody>";
    if (in.small(2)) out += "<tfoot>" + rows(in, cell_number) + "</tfoot>";
  }
  return out + "</table><p>after</p>";
}

std::string markup_of(html::element* e) {
  html::ostream_8 out;
  e->emit_html(out);
  return std::string(reinterpret_cast<const char*>(out.buffer.data()), out.buffer.length());
}

void check(html::element* body, html::behavior::richtext_ctl* rich) {
  if (tree_soundness_fault(body)) std::abort();
  for (const html::bookmark& b : {rich->get_caret(), rich->get_anchor()})
    if (b.is_valid() && !b.is_inside(body)) std::abort();
}

html::element* any_cell(fuzz_bytes& in, html::element* body) {
  html::element_list cells;
  html::element_list pending{html::element_handle(body)};
  while (!pending.is_empty()) {
    html::element_handle e = pending.pop();
    if (e->is_table_cell()) cells.push(e);
    for (const html::node_handle& c : e->children)
      if (c->is_element()) pending.push(html::element_handle(static_cast<html::element*>(c.ptr())));
  }
  return cells.is_empty() ? nullptr : cells[in.byte() % cells.length()].ptr();
}

void select(fuzz_bytes& in, html::view* v, html::element* body, html::behavior::richtext_ctl* rich) {
  html::element* caret = any_cell(in, body);
  if (!caret) return;
  html::element* anchor = in.small(2) ? any_cell(in, body) : caret;
  switch (in.small(3)) {
    case 0: rich->select(v, caret->make_end_position(), caret->make_start_position()); break;
    case 1: rich->select(v, caret->first_caret_position(), {}); break;
    default: rich->select(v, caret->first_caret_position(), anchor->last_caret_position());
  }
}

void step(fuzz_bytes& in, html::view* v, html::behavior::richtext_ctl* rich) {
  switch (in.small(8)) {
    case 0: rich->merge_cells(v); break;
    case 1: rich->split_cells(v); break;
    case 2: rich->delete_table_rows(v); break;
    case 3: rich->delete_table_columns(v); break;
    case 4: rich->insert_table_row(v, false); break;
    case 5: rich->insert_table_row(v, true); break;
    case 6: rich->insert_table_column(v, false); break;
    default: rich->insert_table_column(v, true);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_bytes in{data, size};
  const std::string markup = table_markup(in);
  fuzz_document page(reinterpret_cast<const uint8_t*>(markup.data()), markup.size());
  html::element* body = page.doc->find_by_tag(html::tag::id_body, true, false);
  if (!body) return 0;
  html::view* v = page.view.ptr();
  auto* rich = new html::behavior::richtext_ctl();
  body->attach_behavior(v, rich);
  const std::string start = markup_of(body);
  for (int steps = 0; in.more() && steps < 24; ++steps) {
    select(in, v, body, rich);
    step(in, v, rich);
    check(body, rich);
  }
  const std::string final_markup = markup_of(body);
  while (rich->history.undo(v)) check(body, rich);
  if (markup_of(body) != start) std::abort();
  while (rich->history.redo(v)) check(body, rich);
  if (markup_of(body) != final_markup) std::abort();
  return 0;
}
