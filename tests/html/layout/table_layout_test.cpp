// Tables as a layout kind: re-classing, children sorted into row groups as they arrive
// (anonymous row groups for bare rows, TBODYs before footers, warnings for what does not belong),
// the columns shared with the row groups, and the column widths before the row groups are laid
// out in automatic, fixed and right-to-left tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/dom/element_class.h"
#include "html/layout/kinds/block_table.h"
#include "html/layout/kinds/block_table_body.h"
#include "html/layout/table/table_body_data.h"
#include "html/layout/table/table_layout_data.h"
#include "html/markup/markup_fixture.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "table_fixture.h"

namespace {

using namespace html;
using table_test::grid_cell_name;
using tool::handle;

// One child to put into a table. With "cells" set, make_row builds the row and "tag" is not read;
// with "cells" null, a bare element of "tag" is made.
struct table_child {
  uint32_t tag;
  // Tag and display both decide where a child goes: a DIV with a row group display is left out,
  // while a TBODY with the same display becomes a row group.
  int32_t display;
  const char* cells = nullptr;  // a row's cells, "name/rowspan/colspan" each
};

// A child of the table with its display; the style is set after the insertion, which asks
// for a fresh one.
handle<element> table_child_element(element* table, const table_child& c) {
  handle<element> e(c.cells ? table_test::grid_doc::make_row(c.cells) : handle<element>(new element(c.tag)));
  table->append_child(e, nullptr);
  handle<style> s(new style());
  s->display = c.display;
  e->used_style = s;
  return e;
}

// Lists the table's layout children in layout order, which can differ from the order they were
// appended in. A "*" marks a synthetic element and "(n)" gives the rows in a row group's grid, so
// "thead(0) tbody*(2)" is an empty head followed by an anonymous group of two rows.
std::string table_children_dump(element* table) {
  std::string out;
  for (const element_handle& c : block_table::data_of(*table)->layout_children) {
    out += out.empty() ? "" : " ";
    std::string name;
    for (char ch : std::string(c->get_node_name().c_str())) name += char(std::tolower(ch));
    out += name + (c->has_flag(flag::synthetic_structure) ? "*" : "");
    if (c->is_table_body()) out += "(" + std::to_string(block_table_body::data_of(*c)->grid.row_count()) + ")";
  }
  return out;
}

// Feeds children to the table's layout one at a time, as each is appended, so a later child has to
// find its place among those already sorted. With THEAD, TFOOT, TFOOT in place, a new TBODY goes
// ahead of both footers.
TEST(TableLayout, SortsChildrenIntoRowGroups) {
  constexpr int32_t body = style::display_table_body, row = style::display_table_row, block = style::display_block;
  struct sort_case {
    const char* name;
    std::vector<table_child> children;
    const char* dump;
    std::vector<std::string> warnings;
  } cases[] = {
      {"bare rows share one anonymous row group", {{tag::id_tr, row, "A B"}, {tag::id_tr, row, "C D"}}, "tbody*(2)", {}},
      {"a TBODY after a TFOOT goes before it", {{tag::id_tfoot, body}, {tag::id_tbody, body}}, "tbody(0) tfoot(0)", {}},
      {"a TBODY after the last footer", {{tag::id_thead, body}, {tag::id_tfoot, body}, {tag::id_tfoot, body}, {tag::id_tbody, body}},
       "thead(0) tbody(0) tfoot(0) tfoot(0)", {}},
      {"a THEAD after a TBODY stays after it", {{tag::id_tbody, body}, {tag::id_thead, body}}, "tbody(0) thead(0)", {}},
      {"rows after a row group of the markup share a new anonymous one",
       {{tag::id_thead, body}, {tag::id_tr, row, "A"}, {tag::id_tr, row, "B"}}, "thead(0) tbody*(2)", {}},
      {"a row after a caption gets a row group", {{tag::id_caption, block}, {tag::id_tr, row, "A"}}, "caption tbody*(1)", {}},
      {"other children warn and join the flow", {{tag::id_div, block}, {tag::id_tr, row, "A"}},
       "div tbody*(1)", {"<div> element is not expected in <table>"}},
      {"a row group display on another tag is left out", {{tag::id_div, body}, {tag::id_tbody, body}}, "tbody(0)", {}},
  };
  for (const sort_case& c : cases) {
    // Made anew for each case, so that warnings from one case do not count in the next.
    markup_test::debug_capture capture;
    handle<element> table(new element(tag::id_table));
    table->morph_to_layout_kind(nullptr, kind_table);
    for (const table_child& child : c.children) {
      handle<element> e = table_child_element(table.ptr(), child);
      table->layout->append_layout_child(nullptr, table.ptr(), e.ptr());
    }
    EXPECT_EQ(table_children_dump(table.ptr()), c.dump) << c.name;
    std::vector<std::string> warnings;
    for (const std::string& line : capture.lines) {
      size_t at = line.find('<');
      // Keeps the text from the first "<" up to the line's end, dropping any prefix. A captured
      // line must hold a "<", since substr throws when "at" is npos.
      warnings.push_back(line.substr(at, line.find('\n') - at));
    }
    EXPECT_EQ(warnings, c.warnings) << c.name;
  }
}

// Builds one anonymous group from two bare rows and checks that its cells are counted in the
// table's own column list.
TEST(TableLayout, RowGroupsShareTheTableColumns) {
  handle<element> table(new element(tag::id_table));
  table_layout_data& d = table->morph_to_table(nullptr, false);
  EXPECT_TRUE(table->is_table());
  EXPECT_EQ(&table->morph_to_table(nullptr, false), &d) << "the same kind keeps its record";
  for (const char* cells : {"A B/1/3", "C"}) {
    handle<element> tr = table_child_element(table.ptr(), {tag::id_tr, style::display_table_row, cells});
    d.append_layout_child(nullptr, table.ptr(), tr.ptr());
  }
  // A takes column 0 and B, with a colspan of 3, takes columns 1 to 3; C in the second row adds
  // none.
  EXPECT_EQ(d.table_columns->count(), 4);
  element* group = d.layout_children[0].ptr();
  EXPECT_EQ(grid_cell_name(block_table_body::data_of(*group)->grid.cell_at(1, 0)), "C");
  EXPECT_EQ(group->get_layout_parent(), table.ptr());
  // Clearing the table empties the shared columns.
  d.reset_layout();
  EXPECT_EQ(d.table_columns->count(), 0);
  EXPECT_TRUE(d.layout_children.is_empty());
}

// Sets the column limits and the table's width by hand, without cells or a layout pass, then reads
// each column back as "x+width". Of 400 pixels, a spacing of 10 leaves 390, shared as 98 and 292,
// with the second column at 98 + 10 = 108. Right to left, the second column stands at 0 and the
// first at 292 + 10 = 302.
TEST(TableLayout, SharesItsWidthAmongTheColumnsBeforeLayout) {
  struct width_case {
    const char* name;
    bool fixed, collapse, rtl;
    int32_t spacing;
    const char* widths;
  } cases[] = {
      {"automatic", false, false, false, 0, "0+100 100+300"},
      {"spacing", false, false, false, 10, "0+98 108+292"},
      {"collapsed borders drop the spacing", false, true, false, 10, "0+100 100+300"},
      {"right to left", false, false, true, 10, "302+98 0+292"},
      {"fixed: the star column takes the rest", true, false, false, 0, "0+40 40+360"},
  };
  for (const width_case& c : cases) {
    handle<element> table(new element(tag::id_table));
    table_layout_data& d = table->morph_to_table(nullptr, c.fixed);
    handle<style> s(new style());
    s->border_collapse = c.collapse ? 1 : 0;
    s->border_spacing_x = length::from_int(c.spacing, length::px);
    s->direction = c.rtl ? 1 : 0;
    table->used_style = s;
    d.table_columns->items.resize(2);
    table_column& first = d.table_columns->items[0];
    table_column& second = d.table_columns->items[1];
    first.min = 40, first.max = 100, first.weight = 0;
    // In the fixed case the weighted column takes 400 - 40 = 360, as the first gets 40 and not its
    // maximum of 100.
    second.min = 40, second.max = 300, second.weight = c.fixed ? 1000 : 0;
    d.content_width = d.settled_width = 400;
    d.min_content_width = 80, d.max_content_width = 500;
    // The cast is unchecked and relies on morph_to_table having given the element its table class
    // above.
    static_cast<const block_table&>(table->klass()).prepare_children_layout(*table, nullptr);
    std::string got;
    for (const table_column& col : d.table_columns->items)
      got += (got.empty() ? "" : " ") + std::to_string(col.x) + "+" + std::to_string(col.width);
    EXPECT_EQ(got, c.widths) << c.name;
  }
}

}  // namespace
