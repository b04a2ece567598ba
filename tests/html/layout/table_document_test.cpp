// Tables in real documents, seen through box-tree dumps: a price list with spans, a calendar
// month, a right-to-left table, a form laid out as a table, nested tables, fixed layout, weighted
// widths, hidden and collapsed rows, rows straight in a table; what hit testing answers, where
// cells' boxes stand and where rows put in after layout go.
#include <gtest/gtest.h>

#include <string>

#include "box_tree_dump.h"
#include "html/layout/kinds/block_table.h"
#include "html/layout/kinds/block_table_body.h"
#include "html/layout/table/table_body_data.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "layout_fixture.h"

namespace {

const char* const table_doc_sheet =
    "<style>td, th { padding: 2px; } .c td { width: 20px; height: 14px; padding: 0 }</style>";

TEST(TableDocument, DocumentsLayOutAsExpected) {
  const struct {
    const char* name;
    std::string markup;
  } cases[] = {
      // A price list: a row-spanning item, a column-spanning total, head and foot groups.
      {"table_price_list",
       "<table id=prices><thead><tr><th>Item</th><th>Size</th><th>Price</th></tr></thead>"
       "<tfoot><tr><td colspan=2>Total</td><td>7.40</td></tr></tfoot>"
       "<tbody><tr><td rowspan=2>Coffee</td><td>small</td><td>2.40</td></tr><tr><td>large</td><td>3.10</td></tr>"
       "<tr><td>Tea</td><td>one</td><td>1.90</td></tr></tbody></table>"},
      // A calendar month: seven equal columns of fixed cells, the first week starting on a
      // Wednesday (empty cells before it).
      {"table_calendar",
       [] {
         std::string m = "<table class=c style='border-spacing:1px'><tr><td></td><td></td>";
         for (int day = 1, col = 2; day <= 31; ++day, ++col) {
           if (col == 7) m += "</tr><tr>", col = 0;
           m += "<td id=d" + std::to_string(day) + "></td>";
         }
         return m + "</tr></table>";
       }()},
      // Right to left: the first column is the rightmost; a span covers columns 1-2.
      {"table_right_to_left",
       "<table class=c style='direction:rtl;width:100px'><tr><td id=first></td><td id=second></td><td id=third></td></tr>"
       "<tr><td id=under></td><td id=wide colspan=2></td></tr></table>"},
      // A form laid out as a table: labels and fields in two columns, the field column taking
      // what the table's width leaves by its star weight.
      {"table_form",
       "<table style='width:300px'><tr><td><label>Name</label></td><td style='width:1*'><div id=f1 style='height:16px'></div></td></tr>"
       "<tr><td><label>E-mail address</label></td><td><div id=f2 style='height:16px'></div></td></tr></table>"},
      // A table inside a cell of another.
      {"table_nested",
       "<table id=outer><tr><td id=host><table id=inner class=c><tr><td></td><td></td></tr></table></td>"
       "<td id=beside style='width:30px'></td></tr></table>"},
      // Fixed layout: every row as high as the first shown row asks.
      {"table_fixed",
       "<table fixedlayout class=c><tr><td style='height:30px'></td></tr><tr><td id=second style='height:5px'></td></tr></table>"},
      // Hidden rows take no room; a collapsed row is left out of a span's height; rows placed
      // straight in a table share one anonymous row group.
      {"table_hidden_rows",
       "<table class=c><tr><td id=span rowspan=3></td><td></td></tr><tr style='display:none'><td></td></tr>"
       "<tr style='visibility:collapse'><td></td></tr><tr><td></td><td></td></tr></table>"},
      // Rows of display table-row straight in a display table share one anonymous row group;
      // markup with cells outside rows lays out as the parser repaired it.
      {"table_anonymous_rows",
       "<div style='display:table;border-spacing:2px'><div id=r1 style='display:table-row'><div id=a style='display:table-cell;width:20px;height:10px'></div>"
       "<div style='display:table-cell;width:30px;height:10px'></div></div><div id=r2 style='display:table-row'>"
       "<div id=b style='display:table-cell;width:25px;height:12px'></div></div></div>"
       "<table class=c><td id=stray></td><tr><td></td></tr></table>"},
      // An admonition as documentation pages mark it up: an icon cell spanning two rows, a
      // header cell aligned left by its attribute, and the text under it.
      {"table_admonition",
       "<div style='margin:0 48px;width:300px'><table border=0 summary=Note><tr><td rowspan=2 align=center valign=top "
       "width=25><div style='width:24px;height:24px'></div></td><th id=title align=left>Note</th></tr>"
       "<tr><td align=left valign=top><p>Names are case sensitive.</p></td></tr></table></div>"},
      // A navigation bar as generated manuals mark it up: four icon cells and a title cell whose
      // "width" of 100% leaves the icons only what they need.
      {"table_navigation",
       "<table width=100% cellpadding=2 cellspacing=2><tr valign=middle><td id=prev><div style='width:24px;height:24px'></div></td>"
       "<td><div style='width:24px;height:24px'></div></td><td id=next><div style='width:24px;height:24px'></div></td>"
       "<th id=title width=100% align=center>Reference Manual</th></tr></table>"},
      // A cell asking for 100% of a table of auto width: the column keeps its content's width
      // (its words on one line) rather than its narrowest.
      {"table_percent_cell",
       "<table><tr><td><em>Version</em></td><td id=share style='width:100%'>4.8.3</td></tr>"
       "<tr><td><em>Authors</em></td><td style='width:100%'>Development Team</td></tr></table>"},
      // Collapsed borders: neighbours share one border line, no spacing.
      {"table_collapsed",
       "<table class=c style='border-collapse:collapse'><tr><td style='border:4px solid'></td>"
       "<td style='border:2px solid'></td></tr></table>"},
  };
  for (const auto& c : cases) {
    layout_test::laid_out r = layout_test::lay_out(std::string(table_doc_sheet) + c.markup, 600, 400);
    EXPECT_EQ(box_tree::compare_with_file(c.name, r.dump), "") << c.markup;
  }
}

TEST(TableDocument, HitTestingFindsTheCell) {
  layout_test::laid_out r = layout_test::lay_out(
      std::string(table_doc_sheet) +
          "<table id=t class=c style='border-spacing:0;padding:0'><tr><td id=a></td><td id=b rowspan=2></td></tr>"
          "<tr><td id=c></td></tr></table>",
      600, 400);
  html::element* t = r.by_id(u"t");
  ASSERT_TRUE(t);
  const struct {
    gool::point at;
    const char16_t* id;
  } probes[] = {{{5, 5}, u"a"}, {{25, 5}, u"b"}, {{25, 20}, u"b"}, {{5, 20}, u"c"}};
  for (const auto& p : probes) {
    gool::point at = p.at;
    html::element* hit = r.doc->find_element_at(r.view.ptr(), at, 0, true);
    EXPECT_EQ(hit, r.by_id(p.id)) << at.x << "," << at.y;
  }
}

// A cell's answered boxes stand where its row places it: the second row's cells lie one row
// lower than the first row's, in every coordinate space that climbs through the row.
TEST(TableDocument, CellBoxesFollowTheirRows) {
  layout_test::laid_out r = layout_test::lay_out(
      std::string(table_doc_sheet) +
          "<table class=c style='border-spacing:0'><tr><td id=a></td><td id=b></td></tr>"
          "<tr><td id=c></td><td id=d></td></tr><tr><td id=e></td><td></td></tr></table>",
      600, 400);
  html::element *a = r.by_id(u"a"), *c = r.by_id(u"c"), *d = r.by_id(u"d"), *e = r.by_id(u"e");
  ASSERT_TRUE(a && c && d && e);
  for (int kind : {3, 4, 5}) {
    gool::rect first = a->border_box(r.view.ptr(), kind);
    const struct {
      html::element* cell;
      gool::point by;
    } cells[] = {{c, {0, 14}}, {d, {20, 14}}, {e, {0, 28}}};
    for (const auto& x : cells) {
      gool::rect box = x.cell->border_box(r.view.ptr(), kind);
      EXPECT_EQ(box.left - first.left, x.by.x) << "kind " << kind << " cell " << (&x - cells);
      EXPECT_EQ(box.top - first.top, x.by.y) << "kind " << kind << " cell " << (&x - cells);
    }
  }
}

// Rows put into a laid-out table join a row group as parsed rows do: one appended to the table,
// or inserted before its group, opens an anonymous group (as the parser opens an implied TBODY),
// one inserted into a group joins it; the grid counts them and finds their cells.
TEST(TableDocument, RowsAddedAfterLayoutJoinARowGroup) {
  const char* const bare = "<table id=t class=c><tr><td id=a></td><td></td></tr></table>";
  const char* const grouped = "<table id=t class=c><tbody id=g><tr><td id=a></td><td></td></tr></tbody></table>";
  const struct {
    const char* name;
    const char* markup;
    // Where the row goes: into the element of that id, before its child of that index (-1: last).
    const char16_t* into;
    int at;
    bool joins;  // the row shares the first row's group
  } cases[] = {
      {"table_row_appended", bare, u"t", -1, false},
      {"table_row_after_tbody", grouped, u"t", -1, false},
      {"table_row_before_tbody", grouped, u"t", 0, false},
      {"table_row_into_tbody", grouped, u"g", 0, true},
  };
  for (const auto& c : cases) {
    layout_test::laid_out r = layout_test::lay_out(std::string(table_doc_sheet) + c.markup, 600, 400);
    html::element* into = r.by_id(c.into);
    ASSERT_TRUE(into) << c.name;
    html::element_handle tr(new html::element(html::tag::id_tr));
    html::element_handle td(new html::element(html::tag::id_td));
    td->attributes.set(html::attribute::id_id, tool::ustring(u"added"));
    tr->append_child(td, nullptr);
    if (c.at < 0)
      into->append_child(tr, r.view.ptr());
    else
      into->insert_child_at(c.at, tr, r.view.ptr());
    r.view->update(false);
    EXPECT_EQ(box_tree::compare_with_file(c.name, box_tree::dump(r.view.ptr(), r.doc.ptr())), "") << c.name;
    html::element* group = tr->get_layout_parent();
    if (!group || !group->is_table_body()) {
      ADD_FAILURE() << c.name << ": no row group";
      continue;
    }
    EXPECT_EQ(group == r.by_id(u"a")->get_layout_parent()->get_layout_parent(), c.joins) << c.name;
    int32_t rows = 0, columns = 0;
    EXPECT_TRUE(html::block_table::dimensions(*group, rows, columns)) << c.name;
    EXPECT_EQ(rows, c.joins ? 2 : 1) << c.name;
    EXPECT_EQ(columns, 2) << c.name;
    EXPECT_EQ(html::block_table::cell_at(*group, tr->layout_index, 0), td.ptr()) << c.name;
  }
}

// Row spans reaching far below the last row are cut back once the rows are in, in explicit and
// anonymous row groups alike, so that a grid laying the table out at many widths walks two rows.
TEST(TableDocument, HugeSpansAreCutBackToTheRows) {
  const char* const tables[] = {
      "<table><tbody id=g><tr><td id=big rowspan=20000 colspan=99999999>x</td><td>y</td></tr><tr><td>z</td></tr></tbody></table>",
      "<table><tr><td id=big rowspan=20000 colspan=99999999>x</td><td>y</td></tr><tr><td>z</td></tr></table>",
  };
  for (const char* table : tables) {
    layout_test::laid_out r = layout_test::lay_out(std::string("<div style='flow:grid'>") + table + "</div>", 600, 400);
    html::element* row = r.by_id(u"big")->get_layout_parent();
    ASSERT_TRUE(row) << table;
    auto* d = html::block_table_body::data_of(*row->get_layout_parent());
    ASSERT_TRUE(d) << table;
    EXPECT_EQ(d->grid.row_count(), 2) << table;
    EXPECT_LE(int64_t(20000) * d->grid.column_count(), html::table_cell_grid::slot_limit) << table;
    for (int width : {50, 900, 3000, 7}) {
      r.view->client_size = {width, 300};
      r.doc->layout_as_root(r.view.ptr(), {width, 300});
    }
    html::table_cell_range range{};
    EXPECT_EQ(d->grid.cell_covering(1, 0, &range), r.by_id(u"big")) << table;
    EXPECT_EQ(range.row_last, 1) << table;
  }
}

}  // namespace
