// Test support for tables: a row group built from a one-line description of its rows, and the
// names of its cells.
#pragma once

#include <string>
#include <vector>

#include "html/dom/element_class.h"
#include "html/layout/kinds/block_table_body.h"
#include "html/layout/table/table_body_data.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"

namespace table_test {

using html::element;
using tool::handle;

// Widens byte by byte, which is right for ASCII; other encodings would come out as separate
// characters.
inline tool::ustring ascii_text(const std::string& s) {
  std::u16string u(s.begin(), s.end());
  return tool::ustring(tool::wchars(u.data(), u.size()));
}

// Cells are written "name" or "name/rowspan/colspan"; rows are separated by "|".
struct grid_doc {
  handle<element> table{new element(html::tag::id_table)};
  handle<element> body{new element(html::tag::id_tbody)};
  std::vector<handle<element>> rows;

  // The order matters: the body joins its table and becomes a row group before the first row is
  // added, because add_row reaches for the group's layout data. The spans are not trimmed here; a
  // test that wants that calls finish_layout_setup itself.
  explicit grid_doc(const std::string& markup) {
    table->append_child(body, nullptr);
    body->morph_to_table_body(nullptr);
    size_t start = 0;
    // With "<=" an empty piece still makes a row: "A||C" gives three rows, the middle one without
    // cells, and an empty description gives one empty row.
    while (start <= markup.size()) {
      size_t end = markup.find('|', start);
      if (end == std::string::npos) end = markup.size();
      add_row(markup.substr(start, end - start));
      start = end + 1;
    }
  }
  // A TR with its cells.
  static handle<element> make_row(const std::string& cells) {
    handle<element> tr(new element(html::tag::id_tr));
    size_t i = 0;
    while (i < cells.size()) {
      while (i < cells.size() && cells[i] == ' ') ++i;
      size_t end = cells.find(' ', i);
      if (end == std::string::npos) end = cells.size();
      if (end > i) tr->append_child(make_cell(cells.substr(i, end - i)), nullptr);
      i = end;
    }
    return tr;
  }
  // The row gets its cells first, then joins the body, and only then enters the grid through
  // add_child, which places the cells by their spans. Tests may call this after construction to
  // grow the grid.
  void add_row(const std::string& cells) {
    handle<element> tr = make_row(cells);
    body->append_child(tr, nullptr);
    tr->morph_to_table_row(nullptr);
    data().add_child(nullptr, body.ptr(), tr.ptr());
    rows.push_back(tr);
  }
  // "A/2/3" splits into the id "A", row span 2 and column span 3. The span texts go into the
  // attributes as written, so malformed ones such as "0" or "abc" reach the code that reads them;
  // a part left out leaves its attribute unset.
  static handle<element> make_cell(const std::string& text) {
    handle<element> td(new element(html::tag::id_td));
    std::vector<std::string> parts;
    size_t s = 0;
    for (size_t e; (e = text.find('/', s)) != std::string::npos; s = e + 1) parts.push_back(text.substr(s, e - s));
    parts.push_back(text.substr(s));
    td->attributes.set(html::attribute::id_id, ascii_text(parts[0]));
    if (parts.size() > 1) td->attributes.set(html::attribute::id_rowspan, ascii_text(parts[1]));
    if (parts.size() > 2) td->attributes.set(html::attribute::id_colspan, ascii_text(parts[2]));
    return td;
  }
  // Dereferences without a check, so it is valid once the constructor has turned the body into a
  // row group.
  html::table_body_layout_data& data() { return *html::block_table_body::data_of(*body); }
  html::table_cell_grid& grid() { return data().grid; }
};

// A cell's name ("id"), "." for none and "^" for the covered marker.
inline std::string grid_cell_name(const element* e) {
  if (!e) return ".";
  // The covered marker is one shared element, recognised by its address, so it must be told apart
  // before any id is read.
  if (e == html::default_element()) return "^";
  std::string name;
  for (char16_t c : e->attributes.get(html::attribute::id_id)) name += char(c);
  return name;
}

}  // namespace table_test
