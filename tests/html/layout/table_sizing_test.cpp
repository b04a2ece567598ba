// Table column and row sizing over the cell grid: spanning shortfalls, column measuring and the
// sharing of the table's width in automatic and fixed layout, row heights with weights, hidden
// and collapsed rows, right-to-left placement, and fixed layout repeating the first row.
#include "html/layout/table/table_sizing.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "table_fixture.h"

namespace {

using namespace html;
using table_test::grid_cell_name;
using table_test::grid_doc;

// Marks a measure that no cell has set, which differs from a measured 0. It has to equal the
// default of table_measures: entries written as {} must print as "-" in the dumps.
constexpr int32_t sizing_unset = INT32_MIN;

// What one named cell asks for, each need given as minimum, maximum and weight. In the case tables
// the width comes first, so {{0, 100, 0}, {20, 30, 0}} is up to 100 wide and 20 to 30 high.
struct cell_needs {
  table_cell_need width{}, height{};
};

// Cells measured from a table of needs by name; placements recorded as "name x,y h".
class fake_cells : public table_sizing_source {
public:
  // Keyed by cell name, so two cells of the same name in one grid would share their needs.
  std::map<std::string, cell_needs> needs;
  // Two independent sets of row indexes: a row that is to be both hidden and collapsed must be
  // listed in both.
  std::set<int32_t> hidden, collapsed;
  std::map<int32_t, std::pair<int32_t, int32_t>> margins;  // row -> (top, bottom)
  // Both logs only grow. A test that places cells twice with the same object has to clear the
  // first log in between.
  std::string placed, laid_out;

  bool row_hidden(int32_t row) override { return hidden.count(row) > 0; }
  bool row_collapsed(int32_t row) override { return collapsed.count(row) > 0; }
  bool cell_width_need(const table_slot& cell, table_cell_need& out) override {
    auto it = needs.find(grid_cell_name(cell.element.ptr()));
    // False says that the cell takes no part in measuring its column, and out is left as it was. A
    // column with only such cells keeps its unset measures.
    if (it == needs.end()) return false;
    out = it->second.width;
    return true;
  }
  table_cell_need cell_height_need(const table_slot& cell, int32_t outer_width) override {
    std::string name = grid_cell_name(cell.element.ptr());
    // Logs the width each cell is laid out at, in the order asked, so a test can tell which rows
    // were laid out at all.
    laid_out += name + ":" + std::to_string(outer_width) + " ";
    // The lookup adds an empty entry for a cell without needs, after which cell_width_need would
    // report one for it. The tests therefore measure the columns before the rows.
    return needs[name].height;
  }
  void place_cell(const table_slot& cell, gool::point at, int32_t outer_height) override {
    placed += grid_cell_name(cell.element.ptr()) + " " + std::to_string(at.x) + "," + std::to_string(at.y) + " " +
              std::to_string(outer_height) + "\n";
  }
  int32_t row_margin(int32_t row, int side) override {
    auto it = margins.find(row);
    if (it == margins.end()) return 0;
    // Side 1 is the top; every other value gives the bottom margin.
    return side == 1 ? it->second.first : it->second.second;
  }
};

// Prints minimum/maximum/weight with "-" for an unset value, so "20/33/0" has a measured weight of
// 0 and "10/33/-" has none.
std::string measures_dump(const table_measures& m) {
  auto v = [](int32_t x) { return x == sizing_unset ? std::string("-") : std::to_string(x); };
  return v(m.min) + "/" + v(m.max) + "/" + v(m.weight);
}

std::string columns_dump(const table_columns& c) {
  std::string out;
  for (const table_column& col : c.items) out += (out.empty() ? "" : " ") + measures_dump(col);
  return out;
}

// Prints each column as position+width: "0+200 210+100" is a column of 200, a gap of 10 and a
// column of 100.
std::string widths_dump(const table_columns& c) {
  std::string out;
  for (const table_column& col : c.items)
    out += (out.empty() ? "" : " ") + std::to_string(col.x) + "+" + std::to_string(col.width);
  return out;
}

// Only what the need exceeds the present sum by is handed out, and the last entry takes what
// rounding leaves. For the spacing case, 60 - 4 = 56 is 26 more than the minimums 10 + 20; shared
// 30 to 60 this gives 8 and 18, hence 18 and 38. Each measure is raised on its own: in the first
// case the minimum 15 ends above the maximum 5.
TEST(TableSizing, SpreadsTheShortfallOfSpanningCells) {
  struct shortfall_case {
    const char* name;
    std::vector<table_measures> entries;
    table_cell_need need;
    int32_t spacing;
    const char* expected;
  } cases[] = {
      // Parts by min + max (10 and 20): the divisor 30 hands out 10 and 20.
      {"minimum by min + max", {{5, 5, sizing_unset}, {10, 10, sizing_unset}}, {45, 0, 0}, 0, "15/5/- 30/10/-"},
      {"maximum by max", {{10, 20, sizing_unset}, {20, 40, sizing_unset}}, {0, 100, 0}, 0, "10/33/- 20/67/-"},
      {"spacing is taken off first", {{10, 20, sizing_unset}, {20, 40, sizing_unset}}, {60, 0, 0}, 4, "18/20/- 38/40/-"},
      {"weight by max", {{0, 10, sizing_unset}, {0, 30, sizing_unset}}, {0, 0, 400}, 0, "0/10/100 0/30/300"},
      {"sizing_unset entries count 0 and share equally", {{}, {}, {}}, {30, 30, 0}, 0, "10/10/- 10/10/- 10/10/-"},
      {"nothing beyond the sums", {{50, 50, 10}, {50, 50, 10}}, {80, 90, 20}, 0, "50/50/10 50/50/10"},
      {"huge needs stay in range", {{0, 0, sizing_unset}, {0, 0, sizing_unset}}, {INT32_MAX - 1, INT32_MAX - 1, 0}, 0,
       "1073741823/1073741823/- 1073741823/1073741823/-"},
  };
  for (shortfall_case& c : cases) {
    // Returns a reference so that the spreading writes into the case's own entries, which is why
    // the loop variable is not const.
    auto entry = [&](int32_t k) -> table_measures& { return c.entries[size_t(k)]; };
    // The last index is inclusive.
    spread_span_shortfall(entry, 0, int32_t(c.entries.size()) - 1, c.need, c.spacing);
    std::string got;
    for (const table_measures& m : c.entries) got += (got.empty() ? "" : " ") + measures_dump(m);
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

// Cells without a span set their column to the largest need first, then spans add what is still
// short. In the price list the first two columns start at minimums 40 and 20. Head needs 120 - 2 =
// 118 there, so 58 is shared 120 to 40 as 43 and 15, giving 83 and 35. The extent adds the third
// column and two gaps: 83 + 35 + 40 + 4 = 162.
TEST(TableSizing, MeasuresColumnsFromTheirCells) {
  struct measure_case {
    const char* name;
    // Rows are parted by "|" and cells by spaces, with "name/rowspan/colspan" for spans. Note/3
    // fills the third column of the first three rows, so the 5 after Total/1/2 is the first cell
    // to start there below it.
    const char* markup;
    std::map<std::string, cell_needs> needs;
    std::set<int32_t> hidden;
    bool first_shown_only;
    int32_t spacing, insets;
    const char* columns;
    table_extent extent;
  } cases[] = {
      {"single cells raise their column", "A B|C D", {{"A", {{10, 40, 0}}}, {"B", {{5, 5, 0}}}, {"C", {{20, 30, 500}}}, {"D", {{1, 9, 0}}}},
       {}, false, 0, 0, "20/40/500 5/9/0", {25, 49}},
      {"a spanning cell spreads after the single ones", "A B|C/1/2", {{"A", {{10, 20, 0}}}, {"B", {{20, 40, 0}}}, {"C", {{60, 100, 0}}}},
       {}, false, 0, 0, "20/33/0 40/67/0", {60, 100}},
      {"spacing and insets count in the extent", "A B|C/1/2", {{"A", {{10, 20, 0}}}, {"B", {{20, 40, 0}}}, {"C", {{60, 100, 0}}}},
       {}, false, 4, 6, "18/32/0 38/64/0", {66, 106}},
      {"hidden first rows are skipped", "A B|C D", {{"A", {{99, 99, 0}}}, {"B", {{99, 99, 0}}}, {"C", {{7, 8, 0}}}, {"D", {{1, 2, 0}}}},
       {0}, false, 0, 0, "7/8/0 1/2/0", {8, 10}},
      {"a fixed row group measures its first shown row only", "A B|C D", {{"A", {{10, 10, 0}}}, {"B", {{20, 20, 0}}}, {"C", {{90, 90, 0}}}, {"D", {{90, 90, 0}}}},
       {}, true, 0, 0, "10/10/0 20/20/0", {30, 30}},
      {"cells that take no part leave the columns sizing_unset", "A B", {{"A", {{10, 10, 0}}}}, {}, false, 0, 0, "10/10/0 -/-/-", {10, 10}},
      // A price list: a heading over name and price, a note down the side, a total.
      {"price list", "Head/1/2 Note/3|Tea 2|Coffee 3|Total/1/2 5",
       {{"Head", {{120, 200, 0}}}, {"Note", {{40, 160, 0}}}, {"Tea", {{30, 60, 0}}}, {"2", {{20, 20, 0}}},
        {"Coffee", {{40, 80, 0}}}, {"3", {{20, 20, 0}}}, {"Total", {{50, 50, 0}}}, {"5", {{20, 20, 0}}}},
       {}, false, 2, 0, "83/158/0 35/40/0 40/160/0", {162, 362}},
  };
  for (const measure_case& c : cases) {
    grid_doc doc(c.markup);
    fake_cells cells;
    cells.needs = c.needs;
    cells.hidden = c.hidden;
    table_extent got = measure_table_columns(doc.grid(), cells, c.first_shown_only, c.spacing, c.insets);
    // The measures are written into the grid's own columns, while the returned extent also holds
    // spacing and insets.
    EXPECT_EQ(columns_dump(*doc.grid().columns), c.columns) << c.name;
    EXPECT_EQ(got, c.extent) << c.name << ": " << got.min << " " << got.max;
  }
}

// Spacing and the left and right extents come off the width before it is shared: 420 less two gaps
// of 10 leaves 400, split 100:50:50. The weighted column takes 400 - 10 - 10 = 380. If the width
// is below the minimum content width, or no maximums are set, the columns get their minimums.
// Fixed layout shares the rest by star weights alone, and without any it leaves the rest unused.
TEST(TableSizing, SharesTheTableWidthAmongColumns) {
  struct share_case {
    const char* name;
    std::vector<table_measures> columns;
    table_column_layout layout;
    const char* widths;
  } cases[] = {
      {"by maximum content", {{10, 100, sizing_unset}, {10, 50, sizing_unset}, {10, 50, sizing_unset}}, {.remembered_width = 400}, "0+200 200+100 300+100"},
      {"a percentage takes nearly all beyond the others' minimums",
       {{10, 100, 500}, {10, 50, sizing_unset}, {10, 50, sizing_unset}}, {.remembered_width = 400}, "0+380 380+10 390+10"},
      {"spacing between columns", {{10, 100, sizing_unset}, {10, 50, sizing_unset}, {10, 50, sizing_unset}},
       {.remembered_width = 420, .spacing = 10}, "0+200 210+100 320+100"},
      {"children's extents come off", {{0, 50, sizing_unset}, {0, 50, sizing_unset}}, {.remembered_width = 110, .left_extent = 6, .right_extent = 4},
       "0+50 50+50"},
      {"right to left: the first column is the rightmost",
       {{10, 100, sizing_unset}, {10, 50, sizing_unset}, {10, 50, sizing_unset}}, {.viewport_width = 400, .remembered_width = 400, .direction = 1},
       "200+200 100+100 0+100"},
      {"right to left with spacing", {{0, 50, sizing_unset}, {0, 50, sizing_unset}}, {.viewport_width = 110, .remembered_width = 110, .spacing = 10, .direction = 1},
       "60+50 0+50"},
      {"top to bottom leaves the positions", {{0, 50, sizing_unset}, {0, 50, sizing_unset}}, {.remembered_width = 100, .direction = 2}, "0+50 0+50"},
      {"narrow: everyone its minimum", {{10, 100, sizing_unset}, {20, 50, sizing_unset}}, {.remembered_width = 10, .min_content_width = 30},
       "0+10 10+20"},
      {"use max: minimums are the maximums", {{10, 100, sizing_unset}, {10, 50, sizing_unset}, {10, 50, sizing_unset}},
       {.use_max = true, .remembered_width = 180}, "0+100 100+50 150+50"},
      {"auto without use max", {{10, 100, sizing_unset}, {10, 50, sizing_unset}, {10, 50, sizing_unset}}, {.remembered_width = 180}, "0+90 90+45 135+45"},
      {"no maximums: every column its minimum", {{10, sizing_unset, sizing_unset}, {20, sizing_unset, sizing_unset}}, {.remembered_width = 300}, "0+10 10+20"},
      {"fixed: star weights share, others keep their minimum",
       {{0, 900, 1000}, {50, 900, sizing_unset}, {50, 900, 0}}, {.fixed = true, .remembered_width = 400}, "0+300 300+50 350+50"},
      {"fixed without weights leaves the rest", {{40, 900, sizing_unset}, {50, 900, sizing_unset}}, {.fixed = true, .remembered_width = 400}, "0+40 40+50"},
  };
  for (const share_case& c : cases) {
    table_columns columns;
    for (const table_measures& m : c.columns) {
      table_column col;
      // Assigns only the measures of the base, leaving the position and width of the new column at
      // their defaults.
      static_cast<table_measures&>(col) = m;
      columns.items.push(col);
    }
    distribute_table_columns(columns, c.layout);
    EXPECT_EQ(widths_dump(columns), c.widths) << c.name;
  }
  // A table without columns must pass through the sharing with nothing added.
  table_columns none;
  distribute_table_columns(none, {.remembered_width = 100});
  EXPECT_EQ(none.count(), 0);
}

// Runs the whole sequence on a real grid: measure columns, share the width, measure rows, share
// the height, place. Seven columns of 20 to 30 with six gaps of 2 make 152 and 222. At 300 wide,
// 288 is left for the cells: 41 for each of six columns and 42 for the last. Five rows of 18 with
// four gaps of 2 make 98.
TEST(TableSizing, CalendarMonthSharesItsWidthEvenly) {
  grid_doc doc("e1 e2 1 2 3 4 5|6 7 8 9 10 11 12|13 14 15 16 17 18 19|20 21 22 23 24 25 26|27 28 29 30 31");
  fake_cells cells;
  // The blanks e1 and e2 get no needs on purpose, to show that such cells are placed all the same.
  for (int d = 1; d <= 31; ++d) cells.needs[std::to_string(d)] = {{20, 30, 0}, {18, 18, 0}};
  table_extent widths = measure_table_columns(doc.grid(), cells, false, 2, 0);
  EXPECT_EQ(widths, (table_extent{152, 222}));
  distribute_table_columns(*doc.grid().columns, {.viewport_width = 300, .remembered_width = 300, .min_content_width = 152, .spacing = 2});
  EXPECT_EQ(widths_dump(*doc.grid().columns), "0+41 43+41 86+41 129+41 172+41 215+41 258+42");
  table_extent heights = measure_table_rows(doc.grid(), cells, 2, 2, 0);
  EXPECT_EQ(heights, (table_extent{98, 98}));
  distribute_table_rows(doc.grid(), cells, heights.min, 2, 0);
  place_table_cells(doc.grid(), cells, 2, false, 0);
  // The 31 sits in the fifth row and fifth column: x is 4 * (41 + 2) = 172 and y is 4 * (18 + 2) =
  // 80.
  EXPECT_NE(cells.placed.find("31 172,80 18\n"), std::string::npos) << cells.placed;
  EXPECT_NE(cells.placed.find("e1 0,0 18\n"), std::string::npos) << "cells without a need are still placed: " << cells.placed;
}

struct rows_case {
  const char* name;
  const char* markup;
  std::map<std::string, cell_needs> needs;
  std::set<int32_t> hidden, collapsed;
  int32_t height;  // 0: the minimum content height
  bool rtl;
  table_extent extent;
  const char* placed;
};

// Takes one case through measuring, sharing and placing in a table 200 wide. The order matters:
// row measuring passes the cells their column widths, and placing uses the heights just shared.
void run_rows_case(const rows_case& c, int32_t spacing) {
  grid_doc doc(c.markup);
  doc.body->klass().finish_layout_setup(*doc.body, nullptr);
  fake_cells cells;
  cells.needs = c.needs;
  cells.hidden = c.hidden;
  cells.collapsed = c.collapsed;
  measure_table_columns(doc.grid(), cells, false, spacing, 0);
  distribute_table_columns(*doc.grid().columns, {.viewport_width = 200, .remembered_width = 200, .spacing = spacing,
                                                 .direction = c.rtl ? 1 : 0});
  table_extent got = measure_table_rows(doc.grid(), cells, spacing, spacing, 0);
  EXPECT_EQ(got, c.extent) << c.name << ": " << got.min << " " << got.max;
  // A height of 0 in the case falls back to the measured minimum, so no extra height is left to
  // share among the rows.
  distribute_table_rows(doc.grid(), cells, c.height ? c.height : got.min, spacing, 0);
  place_table_cells(doc.grid(), cells, spacing, c.rtl, 0);
  EXPECT_EQ(cells.placed, c.placed) << c.name;
}

// In the star cases the height of 100 less A's 20 leaves 80: 1* takes all 80, 0.5* takes 40 and
// the other 40 stays empty. For the row span, A needs 60 where B and C have 10 + 20; the missing
// 30 is shared 20 to 40, so the rows become 20 and 40. Hidden rows still have their cells placed,
// at height 0.
TEST(TableSizing, SharesTheRowGroupHeightAmongRows) {
  const rows_case cases[] = {
      {"minimum heights", "A|B", {{"A", {{0, 100, 0}, {20, 30, 0}}}, {"B", {{0, 100, 0}, {10, 10, 0}}}}, {}, {}, 0, false,
       {30, 40}, "A 0,0 20\nB 0,20 10\n"},
      {"without weights the rest stays below", "A|B", {{"A", {{0, 100, 0}, {20, 30, 0}}}, {"B", {{0, 100, 0}, {10, 10, 0}}}}, {}, {},
       100, false, {30, 40}, "A 0,0 20\nB 0,20 10\n"},
      {"1* takes all the rest", "A|B", {{"A", {{0, 100, 0}, {20, 20, 0}}}, {"B", {{0, 100, 0}, {10, 10, 1000}}}}, {}, {}, 100,
       false, {30, 30}, "A 0,0 20\nB 0,20 80\n"},
      {"0.5* takes half of it", "A|B", {{"A", {{0, 100, 0}, {20, 20, 0}}}, {"B", {{0, 100, 0}, {10, 10, 500}}}}, {}, {}, 100,
       false, {30, 30}, "A 0,0 20\nB 0,20 40\n"},
      {"a row span spreads over its rows", "A/2 B|C", {{"A", {{0, 100, 0}, {60, 60, 0}}}, {"B", {{0, 100, 0}, {10, 10, 0}}},
       {"C", {{0, 100, 0}, {20, 20, 0}}}}, {}, {}, 0, false, {60, 60}, "A 0,0 60\nB 100,0 20\nC 100,20 40\n"},
      {"a hidden row takes no height and no spacing", "A|B|C", {{"A", {{0, 100, 0}, {10, 10, 0}}}, {"B", {{0, 100, 0}, {50, 50, 0}}},
       {"C", {{0, 100, 0}, {10, 10, 0}}}}, {1}, {}, 0, false, {20, 20}, "A 0,0 10\nB 0,10 0\nC 0,10 10\n"},
      {"right to left: a span sits at its last column", "A B C|D E/1/2", {{"A", {{0, 50, 0}, {10, 10, 0}}},
       {"B", {{0, 50, 0}, {10, 10, 0}}}, {"C", {{0, 100, 0}, {10, 10, 0}}}, {"D", {{0, 50, 0}, {10, 10, 0}}},
       {"E", {{0, 150, 0}, {10, 10, 0}}}}, {}, {}, 0, true, {20, 20}, "A 150,0 10\nB 100,0 10\nC 0,0 10\nD 150,10 10\nE 0,10 10\n"},
  };
  for (const rows_case& c : cases) run_rows_case(c, 0);
}

TEST(TableSizing, SpacingSeparatesRowsAndWidensSpans) {
  // The columns share 200 - 4 = 196 as 98 each, which puts the second at 102. A spans both rows
  // and the gap between them: 10 + 4 + 10 = 24.
  const rows_case c = {"spacing", "A/2 B|C", {{"A", {{0, 100, 0}, {10, 10, 0}}}, {"B", {{0, 100, 0}, {10, 10, 0}}},
                       {"C", {{0, 100, 0}, {10, 10, 0}}}}, {}, {}, 0, false, {24, 24}, "A 0,0 24\nB 102,0 10\nC 102,14 10\n"};
  run_rows_case(c, 4);
  // A collapsed row (hidden too) takes no spacing, and the span over it counts neither.
  const rows_case collapsed = {"a collapsed row counts in no span", "A/3 B|C|D", {{"A", {{0, 100, 0}, {5, 5, 0}}},
                               {"B", {{0, 100, 0}, {10, 10, 0}}}, {"C", {{0, 100, 0}, {10, 10, 0}}}, {"D", {{0, 100, 0}, {10, 10, 0}}}},
                               {1}, {1}, 0, false, {24, 24}, "A 0,0 24\nB 102,0 10\nC 102,14 0\nD 102,14 10\n"};
  // Of the three rows under A two count, so its height is again 10 + 4 + 10 = 24. C and D share y
  // 14, since the collapsed row adds neither height nor a gap.
  run_rows_case(collapsed, 4);
}

// The first shown row is measured and its height is used for every shown row, whatever the cells
// further down ask for. Here that is row 1, 30 to 40 high because of C.
TEST(TableSizing, FixedLayoutRepeatsTheFirstShownRow) {
  grid_doc doc("A B|C D|E F|G H");
  fake_cells cells;
  cells.needs = {{"A", {{}, {5, 5, 0}}}, {"B", {{}, {99, 99, 0}}}, {"C", {{}, {30, 40, 0}}}, {"D", {{}, {10, 10, 0}}},
                 {"E", {{}, {500, 500, 0}}}, {"F", {{}, {1, 1, 0}}}, {"G", {{}, {1, 1, 0}}}, {"H", {{}, {1, 1, 0}}}};
  cells.hidden = {0, 2};
  // Nothing measures or shares the columns in this test, so widths and positions are set by hand:
  // 50 + 2 puts the second column at 52.
  doc.grid().columns->items[0].width = 50, doc.grid().columns->items[1].width = 60;
  doc.grid().columns->items[1].x = 52;
  table_extent got = measure_fixed_table_rows(doc.grid(), cells, 2, 2, 3);
  // Rows 1 and 3 are shown: 30 each, the spacing between them, the insets.
  EXPECT_EQ(got, (table_extent{65, 85}));
  // The hidden rows are not laid out. G and H are, at their column widths, although their own
  // needs of 1 do not change the row height.
  EXPECT_EQ(cells.laid_out, "C:50 D:60 G:50 H:60 ");
  place_fixed_table_rows(doc.grid(), cells, 2, 3, false, 0);
  // Placing starts below the top inset of 3. Hidden rows get height 0 and no gap, so row 2 sits at
  // 33, where row 1 ends, and row 3 follows at 33 + 2 = 35.
  EXPECT_EQ(cells.placed, "A 0,3 0\nB 52,3 0\nC 0,3 30\nD 52,3 30\nE 0,33 0\nF 52,33 0\nG 0,35 30\nH 52,35 30\n");

  // Margins between rows collapse and win over a smaller spacing.
  cells.placed.clear();
  // With no row hidden the model moves from row 1 to row 0.
  cells.hidden.clear();
  cells.margins = {{0, {4, 6}}, {1, {8, 0}}};
  got = measure_fixed_table_rows(doc.grid(), cells, 2, 2, 0);
  // The first row is the model (99, from B): gap 4 above it, 8 between rows 0 and 1, the spacing
  // between the others, none below.
  EXPECT_EQ(got, (table_extent{4 + 99 + 8 + 99 + 2 + 99 + 2 + 99, 4 + 99 + 8 + 99 + 2 + 99 + 2 + 99}));
}

// Between two rows the larger positive margin counts, a negative one is taken off it (10 and -4
// give 6), and the result is at least the spacing. At the outer edges there is only one margin,
// which is used as it is: 5 stays 5 under a spacing of 9, and -7 stays negative.
TEST(TableSizing, RowGapsCollapseMargins) {
  struct gap_case {
    // The bottom margin belongs to the row above the gap and the top margin to the row below; a
    // false flag means that there is no such row.
    bool has_previous;
    int32_t bottom;
    bool has_next;
    int32_t top, spacing, gap;
  } cases[] = {
      {false, 0, true, 6, 2, 6},   {true, 4, true, 6, 2, 6},  {true, 4, true, 6, 10, 10}, {true, 10, true, -4, 2, 6},
      {true, -3, true, -5, 2, 2},  {true, -3, false, 0, 2, -3}, {true, 5, false, 0, 9, 5},  {false, 0, true, -7, 2, -7},
  };
  for (const gap_case& c : cases)
    EXPECT_EQ(table_row_gap(c.has_previous, c.bottom, c.has_next, c.top, c.spacing), c.gap)
        << c.has_previous << " " << c.bottom << " " << c.has_next << " " << c.top << " " << c.spacing;
}

// Without cells the column extent is still the insets, 7 and 7, while both row measures return an
// empty extent without them. Sharing a height and placing must also accept such a grid and place
// nothing.
TEST(TableSizing, EmptyGridsMeasureNothing) {
  table_cell_grid g;
  fake_cells cells;
  EXPECT_EQ(measure_table_columns(g, cells, false, 2, 7), (table_extent{7, 7}));
  EXPECT_EQ(measure_table_rows(g, cells, 2, 2, 7), (table_extent{}));
  EXPECT_EQ(measure_fixed_table_rows(g, cells, 2, 2, 7), (table_extent{}));
  distribute_table_rows(g, cells, 100, 2, 0);
  place_fixed_table_rows(g, cells, 2, 0, false, 0);
  EXPECT_TRUE(cells.placed.empty());
}

}  // namespace
