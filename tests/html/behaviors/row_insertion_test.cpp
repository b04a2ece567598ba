// Rows inserted at a row boundary: the copies a new row gets, the spans across its place that
// grow, the caret in the first copy, one undo step "insert row" with reason 7, undo giving back
// the starting tree exactly and redo the new one; positions off a row refused.
#include "html/behaviors/row_insertion.h"

#include <gtest/gtest.h>

#include <string>

#include "editing_page.h"
#include "html/dom/dom_fixture.h"
#include "html/markup/tags.h"

namespace {

using controls_test::editing_page;

const char* const two_by_three =
    "<table><tr id=r1><td class=a>1</td><td>2</td><td>3</td></tr><tr><td>4</td><td>5</td><td>6</td></tr></table>";

struct row_case {
  const char* name;
  const char* content;
  bool after;
  const char* table;  // the table after the insertion
};

const row_case row_cases[] = {
    {"after the last cell: empty copies with their attributes", two_by_three, true,
     "table(tbody(tr#r1(td.a(\"1\") td(\"2\") td(\"3\")) tr(td.a(\"\") td(\"\") td(\"\")) tr(td(\"4\") td(\"5\") td(\"6\"))))"},
    {"at the row's start: before it", two_by_three, false,
     "table(tbody(tr(td.a(\"\") td(\"\") td(\"\")) tr#r1(td.a(\"1\") td(\"2\") td(\"3\")) tr(td(\"4\") td(\"5\") td(\"6\"))))"},
    {"a span from the row above across the place grows", 
     "<table><tr><td id=s rowspan=3>a</td><td>b</td></tr><tr id=r1><td>c</td></tr><tr><td>d</td></tr></table>", true,
     "table(tbody(tr(td#s[rowspan=\"4\"](\"a\") td(\"b\")) tr#r1(td(\"c\")) tr(td(\"\")) tr(td(\"d\"))))"},
    {"the row's own spanning cell grows and is not copied",
     "<table><tr id=r1><td id=s rowspan=2>a</td><td>b</td></tr><tr><td>c</td></tr></table>", true,
     "table(tbody(tr#r1(td#s[rowspan=\"3\"](\"a\") td(\"b\")) tr(td(\"\")) tr(td(\"c\"))))"},
    {"a span ending in the row neither grows nor is copied",
     "<table><tr><td id=s rowspan=2>a</td><td>b</td></tr><tr id=r1><td>c</td></tr></table>", true,
     "table(tbody(tr(td#s[rowspan=\"2\"](\"a\") td(\"b\")) tr#r1(td(\"c\")) tr(td(\"\"))))"},
    {"a span of 20001 stays 20001",
     "<table><tr><td id=s rowspan=20001>a</td><td>b</td></tr><tr id=r1><td>c</td></tr><tr><td>d</td></tr></table>", true,
     "table(tbody(tr(td#s[rowspan=\"20001\"](\"a\") td(\"b\")) tr#r1(td(\"c\")) tr(td(\"\")) tr(td(\"d\"))))"},
    {"a copy loses its own rowspan",
     "<table><tr id=r1><td class=k rowspan=1>a</td></tr></table>", true,
     "table(tbody(tr#r1(td.k[rowspan=\"1\"](\"a\")) tr(td.k(\"\"))))"},
};

TEST(RowInsertion, InsertUndoRedo) {
  for (const row_case& c : row_cases) {
    SCOPED_TRACE(c.name);
    editing_page p(c.content);
    const std::string start = p.dump();
    p.take_events();
    html::element* row = p.at(u"r1");
    html::bookmark at = c.after ? row->make_end_position() : row->make_start_position();
    ASSERT_TRUE(html::behavior::insert_row_at_boundary(p.v(), p.ctx, p.stack, at));
    html::node* table = p.root()->child(0).ptr();
    EXPECT_EQ(dom_test::describe(table), c.table);
    EXPECT_EQ(p.take_events(), "r:26(1) r:2(7)");
    ASSERT_EQ(p.stack.undo_stack.length(), 1u);
    EXPECT_EQ(p.stack.undo_stack[0]->name, tool::ustring(u"insert row"));
    // The caret stands in the first copy, in the empty text the view gives an empty cell.
    html::element* new_row = row->parent()->nth_element_child(c.after ? row->element_index() + 1 : 0);
    ASSERT_NE(new_row, nullptr);
    ASSERT_TRUE(p.ctx.caret.is_live());
    EXPECT_EQ(p.ctx.caret.target->get_element_self(), new_row->get_first_element_child());
    p.expect_undo_redo(start);
  }
}

TEST(RowInsertion, PositionsOffARowAreRefused) {
  editing_page p(std::string(two_by_three) + "<p id=para>x</p>");
  const std::string start = p.dump();
  html::element* cell = p.at(u"r1")->get_first_element_child();
  html::bookmark detached_row = html::element_handle(new html::element(html::tag::id_tr))->make_end_position();
  for (const html::bookmark& b : {cell->make_end_position(), p.at(u"para")->make_start_position(), html::bookmark(), detached_row})
    EXPECT_FALSE(html::behavior::insert_row_at_boundary(p.v(), p.ctx, p.stack, b));
  EXPECT_EQ(p.dump(), start);
  EXPECT_TRUE(p.stack.undo_stack.is_empty());
}

}  // namespace
