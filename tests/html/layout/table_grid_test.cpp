// The cell grid of a table row group: cells placed at the next free column with their spans,
// rows made by spans and trimmed again, the slot queries, spans clamped, and the bound on the
// grid's slots that hostile spans run into.
#include "html/layout/table/table_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/dom/element_class.h"
#include "html/layout/kinds/block_table.h"
#include "html/layout/kinds/block_table_body.h"
#include "html/layout/kinds/block_table_row.h"
#include "html/layout/table/table_body_data.h"
#include "html/layout/table/table_layout_data.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/markup/markup_fixture.h"
#include "table_fixture.h"

namespace {

using namespace html;
using table_test::grid_cell_name;
using table_test::grid_doc;
using tool::handle;

// Rows on lines of slots: a cell's name, "^" covered, "." free.
std::string grid_dump(const table_cell_grid& g) {
  std::string out;
  for (const table_row& r : g.rows) {
    for (size_t i = 0; i < r.slots.length(); ++i) out += (i ? " " : "") + grid_cell_name(r.slots[i].element.ptr());
    // A record without a row element was made by a span reaching below the rows added so far.
    out += r.row_element ? "\n" : " (span)\n";
  }
  return out;
}

// Placement goes row by row. In "A/2/2 B|C|D E F", A fills columns 0 and 1 of two rows, so B and C
// both land in column 2. In "A|B|C/5" the span reaches four rows past the last one and leaves four
// records without a row, until trimming removes them. Shorter rows are filled up with free slots
// to the width of the widest.
TEST(TableGrid, PlacesCellsAtTheNextFreeColumn) {
  struct grid_case {
    const char* name;
    const char* markup;
    bool trim;
    const char* dump;
  } cases[] = {
      {"row span covers the next row", "A/2 B|C", true, "A B\n^ C\n"},
      {"column span of three grows every row", "A B|C/1/3", true, "A B .\nC ^ ^\n"},
      {"row span below the last row is made, then trimmed", "A|B|C/5", false, "A\nB\nC\n^ (span)\n^ (span)\n^ (span)\n^ (span)\n"},
      {"trimmed", "A|B|C/5", true, "A\nB\nC\n"},
      {"a later row takes the record a span made", "A/3 B|C|D", true, "A B\n^ C\n^ D\n"},
      {"rows of different lengths", "A B C|D", true, "A B C\nD . .\n"},
      {"span over a span", "A/2/2 B|C|D E F", true, "A ^ B\n^ ^ C\nD E F\n"},
      {"spans clamp to 1", "A/0/-3 B/abc/x", true, "A B\n"},
      {"empty row keeps its record", "A B||C", true, "A B\n. .\nC .\n"},
      // A price list: a group heading over both columns, items with a price each, a note
      // beside two items.
      {"price list", "Head/1/2 Note/3|Tea 2|Coffee 3|Total/1/2 5", true,
       "Head ^ Note\nTea 2 ^\nCoffee 3 ^\nTotal ^ 5\n"},
      // A calendar month starting on a Wednesday: two empty cells, then the days.
      {"calendar", "e1 e2 1 2 3 4 5|6 7 8 9 10 11 12|13 14 15 16 17 18 19|20 21 22 23 24 25 26|27 28 29 30 31", true,
       "e1 e2 1 2 3 4 5\n6 7 8 9 10 11 12\n13 14 15 16 17 18 19\n20 21 22 23 24 25 26\n27 28 29 30 31 . .\n"},
  };
  for (const grid_case& c : cases) {
    grid_doc doc(c.markup);
    // Finishing the setup is what cuts spans back to the real rows; skipping it shows the grid as
    // the spans left it.
    if (c.trim) doc.body->klass().finish_layout_setup(*doc.body, nullptr);
    EXPECT_EQ(grid_dump(doc.grid()), c.dump) << c.name;
  }
}

TEST(TableGrid, RecordsRangesAndIndexes) {
  // A covers column 0 of row 1, which pushes C to column 1. E starts at row 2, column 1 and asks
  // for four rows, of which one exists.
  grid_doc doc("A/2 B|C|D E/4/2");
  doc.body->klass().finish_layout_setup(*doc.body, nullptr);
  table_cell_grid& g = doc.grid();
  const table_slot& a = g.rows[0].slots[0];
  // Ranges are inclusive at both ends, so a span of two rows from row 0 reads 0 to 1.
  EXPECT_EQ((table_cell_range{a.row_first, a.row_last, a.col_first, a.col_last}), (table_cell_range{0, 1, 0, 0}));
  // E's row span is cut back to the last row.
  const table_slot& e = g.rows[2].slots[1];
  EXPECT_EQ((table_cell_range{e.row_first, e.row_last, e.col_first, e.col_last}), (table_cell_range{2, 2, 1, 2}));
  element* c = g.cell_at(1, 1);
  ASSERT_NE(c, nullptr);
  // A cell's layout index is its grid column, not its place among the row's children: C is the
  // first child of its row and has index 1. A row's index is its row number.
  EXPECT_EQ(c->layout_index, 1);
  EXPECT_EQ(doc.rows[2]->layout_index, 2);
  EXPECT_EQ(doc.rows[1]->get_layout_parent(), doc.body.ptr());
  EXPECT_TRUE(doc.rows[0]->is_table_row());
  EXPECT_TRUE(doc.body->is_table_body());
  element_list children;
  // The children of the group come from its rows, in document order.
  doc.body->klass().collect_element_children(*doc.body, children);
  ASSERT_EQ(children.length(), 3u);
  EXPECT_EQ(children[2].ptr(), doc.rows[2].ptr());
}

TEST(TableGrid, AnswersTheSlotQueries) {
  // E spans two columns and so widens the grid to three, which leaves column 2 free in the first
  // two rows. No span reaches past the last row, so the queries need no trimming first.
  grid_doc doc("A/2 B|C|D E/1/2");
  table_cell_grid& g = doc.grid();
  EXPECT_EQ(g.row_count(), 3);
  EXPECT_EQ(g.column_count(), 3);
  EXPECT_EQ(grid_cell_name(g.cell_at(0, 1)), "B");
  // cell_at answers just for the slot where a cell starts. Covered, free and out-of-range slots
  // all give null, so a caller that must tell them apart needs cell_covering.
  EXPECT_EQ(g.cell_at(1, 0), nullptr) << "covered";
  EXPECT_EQ(g.cell_at(0, 2), nullptr) << "free";
  EXPECT_EQ(g.cell_at(-1, 0), nullptr);
  EXPECT_EQ(g.cell_at(0, 99), nullptr);

  table_cell_range range;
  // cell_covering goes from a covered slot back to the cell that owns it and reports that cell's
  // whole range, whichever of its slots was asked about.
  EXPECT_EQ(grid_cell_name(g.cell_covering(1, 0, &range)), "A");
  EXPECT_EQ(range, (table_cell_range{0, 1, 0, 0}));
  EXPECT_EQ(grid_cell_name(g.cell_covering(2, 2, &range)), "E");
  EXPECT_EQ(range, (table_cell_range{2, 2, 1, 2}));
  EXPECT_EQ(g.cell_covering(1, 2, &range), nullptr) << "free slot";
  EXPECT_EQ(g.cell_covering(5, 0, &range), nullptr);

  auto names = [](const element_list& l) {
    std::string s;
    for (const element_handle& e : l) s += grid_cell_name(e.ptr());
    return s;
  };
  element_list row;
  g.row_elements(1, row);
  EXPECT_EQ(names(row), "C.") << "the covered slot is left out, the free one kept empty";
  element_list column;
  g.column_elements(2, column);
  EXPECT_EQ(names(column), "..");
  column.clear();
  g.column_elements(0, column);
  // Column 0 holds A, A's covered slot and D; the covered one is skipped, so an entry's position
  // in the list is not its row number.
  EXPECT_EQ(names(column), "AD");

  // Extents are inclusive; positions come from the sizing.
  g.columns->items[0].x = 0, g.columns->items[0].width = 40;
  g.columns->items[1].x = 42, g.columns->items[1].width = 30;
  int32_t a = 0, b = 0, i = 0;
  ASSERT_TRUE(g.column_extent(1, a, b));
  // Column 1 starts at 42 and is 30 wide, so its last pixel is 42 + 30 - 1 = 71.
  EXPECT_EQ(b, 71);
  EXPECT_FALSE(g.column_extent(3, a, b));
  // Column 0 ends at 39, so 41 lies in the gap between the columns, and a point in a gap belongs
  // to the column after it.
  EXPECT_TRUE(g.column_at(41, i));
  EXPECT_EQ(i, 1);
  EXPECT_FALSE(g.column_at(500, i));
  // Rows start at 0, 20 and 40 and their cells are 18 high, so row 0 ends before 19 and the answer
  // there is row 1. Past the end the answer is 3, the row count, which is not a valid index:
  // callers must compare it before using it.
  for (int32_t r = 0; r < 3; ++r) g.rows[size_t(r)].y = r * 20, g.rows[size_t(r)].cell_height = 18;
  EXPECT_EQ(g.first_row_reaching(-5), 0);
  EXPECT_EQ(g.first_row_reaching(19), 1);
  EXPECT_EQ(g.first_row_reaching(1000), 3);
}

// Spans are held between 1 and 20000. Text that is not a plain number, "2%" included, counts as 1,
// and a number too long for an integer stops at the upper bound instead of wrapping round.
TEST(TableGrid, ReadsSpanAttributes) {
  struct span_case {
    const char16_t* text;
    int32_t span;
  } cases[] = {{u"3", 3}, {u"0", 1}, {u"-4", 1}, {u"20000", 20000}, {u"20001", 20000},
               {u"99999999999999999999", 20000}, {u"x", 1}, {u"", 1}, {u"2%", 1}};
  for (const span_case& c : cases) {
    handle<element> td(new element(tag::id_td));
    td->attributes.set(attribute::id_colspan, tool::ustring(c.text));
    td->attributes.set(attribute::id_rowspan, tool::ustring(c.text));
    EXPECT_EQ(table_cell_colspan(td.ptr()), c.span) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    EXPECT_EQ(table_cell_rowspan(td.ptr()), c.span) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
  }
  handle<element> plain(new element(tag::id_td));
  EXPECT_EQ(table_cell_rowspan(plain.ptr()), 1);
}

TEST(TableGrid, HostileSpansStayWithinTheBound) {
  // The capture must exist before the grid, whose first cell already asks for more slots than it
  // may have.
  markup_test::debug_capture capture;
  // One cell asking for 20000 by 20000 slots; then many rows of full-width cells.
  grid_doc doc("A/20000/20000");
  table_cell_grid& g = doc.grid();
  // The product is taken in 64 bits so that the comparison itself cannot overflow.
  EXPECT_LE(int64_t(g.row_count()) * g.column_count(), table_cell_grid::slot_limit);
  EXPECT_GE(g.column_count(), 1);
  // These rows ask for another 300 * 20000 = 6,000,000 slots, which checks that the bound also
  // holds for a grid that grows step by step.
  for (int i = 0; i < 300; ++i) doc.add_row("W/1/20000");
  EXPECT_LE(int64_t(g.row_count()) * g.column_count(), table_cell_grid::slot_limit);
  ASSERT_EQ(capture.lines.size(), 1u) << "one warning per grid";
  EXPECT_NE(capture.lines[0].find("table cell grid is full"), std::string::npos) << capture.lines[0];
  doc.body->klass().finish_layout_setup(*doc.body, nullptr);
  // A cell whose spans were cut down still keeps its own starting slot.
  EXPECT_EQ(grid_cell_name(g.cell_at(0, 0)), "A");
}

TEST(TableGrid, RowGroupsShareTheColumnsOfTheirTable) {
  // A minimal class that answers as a table, so the row groups can recognise their parent without
  // a full table being set up. The object is static and thus outlives the elements put in it.
  struct table_class : block {
    bool is_table() const override { return true; }
  };
  static const table_class table_kind;
  handle<element> table(new element(tag::id_table));
  table->reclass(table_kind);
  handle<table_layout_data> shared(new table_layout_data());
  // The table's layout data is in place before either group is morphed, so that both can take up
  // its columns instead of having their own.
  table->layout = shared;
  handle<element> head(new element(tag::id_thead)), body(new element(tag::id_tbody));
  table->append_child(head, nullptr);
  table->append_child(body, nullptr);
  head->morph_to_table_body(nullptr);
  body->morph_to_table_body(nullptr);
  handle<element> tr(new element(tag::id_tr));
  tr->append_child(grid_doc::make_cell("A/1/4"), nullptr);
  body->append_child(tr, nullptr);
  block_table_body::data_of(*body)->add_child(nullptr, body.ptr(), tr.ptr());
  // The one cell sits in the body and spans four columns; the head has no rows, yet it reports
  // four as well because both groups use the same column list.
  EXPECT_EQ(shared->table_columns->count(), 4);
  EXPECT_EQ(block_table_body::data_of(*head)->grid.column_count(), 4);
  // Clearing empties the grid and lets go of the rows.
  block_table_body::data_of(*body)->clear_children();
  EXPECT_EQ(block_table_body::data_of(*body)->grid.row_count(), 0);
  // Re-classing again to the same kind keeps the data.
  table_body_layout_data* before = block_table_body::data_of(*head);
  head->morph_to_table_body(nullptr);
  EXPECT_EQ(block_table_body::data_of(*head), before);
}

// The row group's queries as editing and scripts ask them, on a table with spans: A spans two
// rows, E two columns, and F's row span is cut back to the last row.
TEST(TableGrid, RowGroupQueriesAnswerOnATableWithSpans) {
  grid_doc doc("A/2 B C|D|E/1/2 F/9");
  doc.body->klass().finish_layout_setup(*doc.body, nullptr);
  element& group = *doc.body;
  const element_class& k = group.klass();
  // Looks a cell up by walking the rows' children and not the grid, so the expected elements do
  // not depend on the code under test. The casts hold because make_row gives a row nothing but
  // cells.
  auto cell = [&](const char* name) -> element* {
    for (const auto& row : doc.rows)
      for (const node_handle& n : row->children)
        if (grid_cell_name(static_cast<element*>(n.ptr())) == name) return static_cast<element*>(n.ptr());
    return nullptr;
  };
  int32_t rows = 0, columns = 0;
  // A covers column 0 of row 1, so D goes to column 1; E takes columns 0 and 1 of the last row and
  // leaves column 2 to F.
  ASSERT_TRUE(block_table::dimensions(group, rows, columns));
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(columns, 3);
  EXPECT_EQ(k.get_row_count(group), 3);
  EXPECT_EQ(k.get_column_count(group), 3);

  const struct {
    const char* cell;
    table_cell_range range;
  } ranges[] = {{"A", {0, 1, 0, 0}}, {"C", {0, 0, 2, 2}}, {"D", {1, 1, 1, 1}}, {"E", {2, 2, 0, 1}}, {"F", {2, 2, 2, 2}}};
  for (const auto& c : ranges) {
    table_cell_range r;
    ASSERT_TRUE(block_table::cell_range(group, cell(c.cell), r)) << c.cell;
    EXPECT_EQ(r, c.range) << c.cell;
  }
  // An element inside a cell answers for its cell; elements outside the group do not.
  handle<element> inner(new element(tag::id_div));
  cell("D")->append_child(inner, nullptr);
  table_cell_range r;
  ASSERT_TRUE(block_table::cell_range(group, inner.ptr(), r));
  EXPECT_EQ(r, (table_cell_range{1, 1, 1, 1}));
  EXPECT_FALSE(block_table::cell_range(group, doc.table.ptr(), r));
  EXPECT_FALSE(block_table::cell_range(group, nullptr, r));
  grid_doc other("X");
  EXPECT_FALSE(block_table::cell_range(*other.body, cell("D"), r)) << "a cell of another row group";

  const struct {
    int32_t row, column;
    const char* cell;
    table_cell_range range;
  } covering[] = {
      {0, 0, "A", {0, 1, 0, 0}}, {1, 0, "A", {0, 1, 0, 0}}, {2, 1, "E", {2, 2, 0, 1}}, {1, 2, ".", {}},
      {1, 3, ".", {}},           {0, 3, ".", {}},           {3, 0, ".", {}},           {-1, 0, ".", {}},
      {0, 99, ".", {}},
  };
  // A free slot and a position outside the grid on any side both answer null. The range is
  // compared just where a cell was found.
  for (const auto& c : covering) {
    table_cell_range got{};
    EXPECT_EQ(grid_cell_name(block_table::cell_covering(group, c.row, c.column, &got)), c.cell) << c.row << "," << c.column;
    if (std::string(c.cell) != ".") { EXPECT_EQ(got, c.range) << c.row << "," << c.column; }
  }
  // E starts at column 0, so its second slot gives null here, although cell_covering returned E
  // for the same position.
  EXPECT_EQ(grid_cell_name(block_table::cell_at(group, 2, 1)), ".") << "covered";
  EXPECT_EQ(grid_cell_name(k.get_cell_at(group, 2, 2)), "F");

  auto names = [](const element_list& l) {
    std::string s;
    for (const element_handle& e : l) s += grid_cell_name(e.ptr());
    return s;
  };
  const struct {
    int32_t row;
    const char* elements;
  } row_elements[] = {{0, "ABC"}, {1, "D."}, {2, "EF"}, {3, ""}, {-1, ""}};
  // Row 1 lists D and one empty entry for its free slot, leaving out the slot A covers. Row
  // numbers outside the grid add nothing to the list.
  for (const auto& c : row_elements) {
    element_list out;
    k.get_row_elements(group, c.row, out);
    EXPECT_EQ(names(out), c.elements) << c.row;
  }
  element_list column;
  k.get_column_elements(group, 1, column);
  // The third slot of column 1 is covered by E and so is left out.
  EXPECT_EQ(names(column), "BD");

  // Rows 0..2 at 0, 20, 40, each 18 high; columns 40 wide from 0, 42, 84.
  for (int32_t i = 0; i < 3; ++i) doc.grid().rows[size_t(i)].y = i * 20, doc.grid().rows[size_t(i)].height = 18;
  for (int32_t i = 0; i < 3; ++i) doc.grid().columns->items[size_t(i)].x = i * 42, doc.grid().columns->items[size_t(i)].width = 40;
  const struct {
    int32_t y, row;
  } row_at[] = {{-5, 0}, {0, 0}, {17, 0}, {19, 1}, {57, 2}, {500, 2}};
  // A row is found for every y: above the first row the answer is 0, in a gap it is the row below
  // (19 gives 1), and past the end it stays at the last row, so 500 gives 2.
  for (const auto& c : row_at) {
    int32_t got = -1;
    ASSERT_TRUE(k.get_row_at(group, nullptr, c.y, got)) << c.y;
    EXPECT_EQ(got, c.row) << c.y;
  }
  int32_t a = 0, b = 0, i = -1;
  ASSERT_TRUE(k.get_row_extent(group, 1, a, b));
  EXPECT_EQ(a, 20);
  EXPECT_EQ(b, 37) << "inclusive end";
  ASSERT_TRUE(k.get_column_extent(group, 2, a, b));
  // Column 2 starts at 84 and is 40 wide, so its last pixel is 84 + 40 - 1 = 123.
  EXPECT_EQ(b, 123);
  EXPECT_FALSE(k.get_column_extent(group, 3, a, b));
  ASSERT_TRUE(k.get_column_at(group, nullptr, 41, i));
  EXPECT_EQ(i, 1);
  // Unlike the row query, the column query fails beyond the last column instead of settling on it.
  EXPECT_FALSE(k.get_column_at(group, nullptr, 500, i));
}

}  // namespace
