// Rows and columns of blocks and flows: the box-tree dump of a table of flows with their rows and
// columns, and probes of the cell, track and member queries in and out of range.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "box_tree_dump.h"
#include "html/dom/element_class.h"
#include "html/layout/kinds/block_horizontal_wrap.h"
#include "html/layout/kinds/block_vertical_wrap.h"
#include "html/markup/attribute_names.h"
#include "layout_fixture.h"

namespace {

using html::element;

// Five in a row; five tiles in rows of three and two; five children in columns of three and two;
// an empty wrap (a block: without children a flow keeps no record); right to left; a block of
// two blocks.
const char* const flows_markup =
    "<div id=t>"
    "<div id=row style='flow:horizontal;width:300px'><div id=h1 style='width:40px;height:10px'></div>"
    "<div id=h2 style='width:40px;height:10px'></div><div id=h3 style='width:40px;height:20px;margin:5px'></div>"
    "<div id=h4 style='width:40px;height:10px'></div><div id=h5 style='width:40px;height:10px'></div></div>"
    "<div id=tiles style='flow:horizontal-wrap;width:200px;border-spacing:10px'>"
    "<div id=t1 style='width:60px;height:20px'></div><div id=t2 style='width:60px;height:20px'></div>"
    "<div id=t3 style='width:60px;height:20px'></div><div id=t4 style='width:60px;height:20px'></div>"
    "<div id=t5 style='width:60px;height:30px'></div></div>"
    "<div id=cols style='flow:vertical-wrap;width:200px;height:80px;border-spacing:10px'>"
    "<div id=c1 style='width:50px;height:20px'></div><div id=c2 style='width:50px;height:20px'></div>"
    "<div id=c3 style='width:50px;height:20px'></div><div id=c4 style='width:50px;height:20px'></div>"
    "<div id=c5 style='width:50px;height:20px'></div></div>"
    "<div id=empty style='flow:horizontal-wrap;width:100px'></div>"
    "<div id=rtl style='flow:horizontal-wrap;direction:rtl;width:130px'><div id=r1 style='width:60px;height:10px'></div>"
    "<div id=r2 style='width:60px;height:10px'></div><div id=r3 style='width:60px;height:10px'></div></div>"
    "<div id=stack><div id=p1 style='height:10px;margin:4px'></div><div id=p2 style='height:15px'></div></div>"
    "</div>";

TEST(RowsColumns, BlocksAndFlowsDumpTheirRowsAndColumns) {
  layout_test::laid_out r = layout_test::lay_out(flows_markup, 600, 800);
  EXPECT_EQ(box_tree::compare_with_file("rows_columns_flows",
                                        box_tree::dump(r.view.ptr(), r.by_id(u"t"), box_tree::detail::rows_and_columns)),
            "");
}

std::string element_name(const element* e) {
  if (!e) return "none";
  tool::ustring id = e->attributes.get(html::attribute::id_id);
  return std::string(id.c_str(), id.c_str() + id.length());
}

struct row_probe {
  const char16_t* container;
  const char* query;
  int32_t a, b;
  const char* expected;
};

// One query on the container: "cell" (row a, column b), "row-at" (y a), "column-at" (x a),
// "row-members"/"column-members" (index a) and "row-extent"/"column-extent" (index a).
std::string ask(layout_test::laid_out& r, const row_probe& p) {
  element& e = *r.by_id(p.container);
  const html::element_class& k = e.klass();
  std::string q = p.query;
  int32_t i = -1, j = -1;
  if (q == "cell") return element_name(k.get_cell_at(e, p.a, p.b));
  if (q == "row-at") return k.get_row_at(e, r.view.ptr(), p.a, i) ? std::to_string(i) : "none";
  if (q == "column-at") return k.get_column_at(e, r.view.ptr(), p.a, i) ? std::to_string(i) : "none";
  if (q == "row-members" || q == "column-members") {
    html::element_list list;
    if (q == "row-members") k.get_row_elements(e, p.a, list);
    else k.get_column_elements(e, p.a, list);
    std::string out = "[";
    for (const html::element_handle& m : list) out += (out.size() > 1 ? " " : "") + element_name(m.ptr());
    return out + "]";
  }
  if (q == "row-extent" || q == "column-extent") {
    bool ok = q == "row-extent" ? k.get_row_extent(e, p.a, i, j) : k.get_column_extent(e, p.a, i, j);
    return ok ? std::to_string(i) + ".." + std::to_string(j) : "none";
  }
  return "bad query";
}

TEST(RowsColumns, QueriesAnswerInAndOutOfRange) {
  layout_test::laid_out r = layout_test::lay_out(flows_markup, 600, 800);
  const row_probe probes[] = {
      // One row of five.
      {u"row", "cell", 0, 2, "h3"},
      {u"row", "cell", 0, 5, "none"},
      {u"row", "cell", 0, -1, "none"},
      {u"row", "cell", 1, 0, "none"},
      {u"row", "row-members", 1, 0, "[]"},
      {u"row", "column-members", 7, 0, "[none]"},
      {u"row", "column-members", -1, 0, "[none]"},
      {u"row", "column-extent", 2, 0, "80..130"},
      {u"row", "column-extent", 5, 0, "none"},
      {u"row", "row-extent", 0, 0, "0..30"},
      {u"row", "row-extent", 1, 0, "none"},
      {u"row", "column-at", 100, 0, "2"},
      {u"row", "column-at", 1000, 0, "none"},
      {u"row", "row-at", 5, 0, "0"},
      // Rows of three and two: no cell past a row's end reaches into the next row, no negative
      // index reads before the children.
      {u"tiles", "cell", 1, 1, "t5"},
      {u"tiles", "cell", 0, 3, "none"},
      {u"tiles", "cell", 1, 2, "none"},
      {u"tiles", "cell", 1, -1, "none"},
      {u"tiles", "cell", -1, 0, "none"},
      {u"tiles", "cell", 2, 0, "none"},
      {u"tiles", "column-members", 1, 0, "[t2 t5]"},
      {u"tiles", "column-members", 2, 0, "[t3]"},
      {u"tiles", "column-members", -1, 0, "[]"},
      {u"tiles", "row-members", 2, 0, "[]"},
      {u"tiles", "row-extent", 1, 0, "30..59"},
      {u"tiles", "row-extent", 2, 0, "none"},
      {u"tiles", "column-extent", 3, 0, "none"},
      {u"tiles", "row-at", 35, 0, "1"},
      {u"tiles", "row-at", 25, 0, "none"},
      {u"tiles", "column-at", 10, 0, "none"},
      // Columns of three and two: a row is a child's place in its column.
      {u"cols", "cell", 1, 1, "c5"},
      {u"cols", "cell", 2, 1, "none"},
      {u"cols", "cell", 3, 0, "none"},
      {u"cols", "cell", -1, 1, "none"},
      {u"cols", "row-members", 0, 0, "[c1 c4]"},
      {u"cols", "row-members", 2, 0, "[c3]"},
      {u"cols", "row-members", -1, 0, "[]"},
      {u"cols", "row-at", 35, 0, "1"},
      {u"cols", "column-at", 5, 0, "0"},
      // Empty.
      {u"empty", "cell", 0, 0, "none"},
      {u"empty", "row-extent", 0, 0, "none"},
      {u"empty", "row-at", 0, 0, "none"},
      {u"empty", "column-at", 0, 0, "none"},
      // A block: one column of its children.
      {u"stack", "cell", 1, 0, "p2"},
      {u"stack", "cell", 1, -1, "none"},
      {u"stack", "cell", 2, 0, "none"},
      {u"stack", "row-members", 5, 0, "[none]"},
      {u"stack", "column-members", 1, 0, "[]"},
      {u"stack", "row-extent", 0, 0, "-4..14"},  // the top margin collapses through the stack
      {u"stack", "row-at", 20, 0, "1"},
      {u"stack", "row-at", 500, 0, "none"},
      {u"stack", "column-at", 0, 0, "0"},
  };
  for (const row_probe& p : probes) {
    std::u16string c(p.container);
    EXPECT_EQ(ask(r, p), p.expected) << std::string(c.begin(), c.end()) << " " << p.query << " " << p.a << " " << p.b;
  }
}

// A flow's class asked about an element without its record (an empty one) answers nothing.
TEST(RowsColumns, FlowClassesWithoutTheirRecordsHaveNoCells) {
  layout_test::laid_out r = layout_test::lay_out(flows_markup, 600, 800);
  element& empty = *r.by_id(u"empty");
  for (const html::element_class* k : std::initializer_list<const html::element_class*>{
           &html::block_horizontal_wrap::instance(), &html::block_vertical_wrap::instance()}) {
    SCOPED_TRACE(std::string(k->type_name().start, k->type_name().length));
    int32_t i = 0, j = 0;
    html::element_list list;
    EXPECT_EQ(k->get_row_count(empty), 0);
    EXPECT_EQ(k->get_column_count(empty), 0);
    EXPECT_EQ(k->get_cell_at(empty, 0, 0), nullptr);
    EXPECT_FALSE(k->get_row_extent(empty, 0, i, j));
    EXPECT_FALSE(k->get_column_extent(empty, 0, i, j));
    EXPECT_FALSE(k->get_row_at(empty, r.view.ptr(), 0, i));
    k->get_row_elements(empty, 0, list);
    k->get_column_elements(empty, 0, list);
    EXPECT_TRUE(list.is_empty());
  }
}

TEST(RowsColumns, FindCellScansTheCellsInRowOrder) {
  layout_test::laid_out r = layout_test::lay_out(flows_markup, 600, 800);
  struct {
    const char16_t *container, *child;
    const char* expected;
  } const finds[] = {
      {u"row", u"h4", "0,3"}, {u"tiles", u"t5", "1,1"}, {u"cols", u"c5", "1,1"},
      {u"stack", u"p2", "1,0"}, {u"stack", u"t1", "none"}, {u"empty", u"t1", "none"},
  };
  for (const auto& f : finds) {
    int32_t row = -1, column = -1;
    bool found = r.by_id(f.container)->find_cell(r.by_id(f.child), row, column);
    EXPECT_EQ(found ? std::to_string(row) + "," + std::to_string(column) : "none", f.expected);
  }
}

}  // namespace
