// The editor's table steps on tables with spans, head cells and several row groups: each grid
// after the step is read from the markup by a model that places the cells by their spans (never
// by layout), each step is one named undo step that undo takes back to the starting tree and
// redo forward to the edited one, and targets outside a table, outside the editor or gone
// change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "html/behaviors/richtext_ctl.h"
#include "html/dom/text.h"
#include "richtext_page.h"
#include "support/strings.h"
#include "support/tree_soundness.h"

namespace {

using controls_test::richtext_page;

// A span attribute as the model reads it: digits only, 1 when absent or not above 0, at most
// 20000.
int model_span(const html::element* cell, const char* name) {
  tool::ustring text = cell->attributes.get(html::attribute_id_of_cstr(name));
  if (text.is_empty()) return 1;
  long value = 0;
  for (char16_t c : text.to_slice()) {
    if (c < u'0' || c > u'9') return 1;
    value = std::min(value * 10 + (c - u'0'), 20000L);
  }
  return value < 1 ? 1 : int(value);
}

bool is_cell(const html::node* n) {
  if (!n->is_element()) return false;
  uint32_t tag = static_cast<const html::element*>(n)->tag_id();
  return tag == html::tag::id_td || tag == html::tag::id_th;
}

// A cell by its text; "^" before a head cell's, "-" for an empty one.
std::string cell_name(html::element* cell) {
  std::string text = test_support::ascii(cell->get_text());
  if (text.empty()) text = "-";
  return cell->tag_id() == html::tag::id_th ? "^" + text : text;
}

// The rows of one row group as the model places them: each cell at the next free column of its
// row, over its spans, cut at the group's last row; free slots ".". Rows "|", slots " ".
std::string model_section(const std::vector<html::element*>& rows) {
  std::vector<std::vector<std::string>> grid(rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    size_t c = 0;
    for (const html::node_handle& n : rows[r]->children) {
      if (!is_cell(n.ptr())) continue;
      auto* cell = static_cast<html::element*>(n.ptr());
      while (c < grid[r].size() && !grid[r][c].empty()) ++c;
      const size_t row_span = size_t(model_span(cell, "rowspan")), column_span = size_t(model_span(cell, "colspan"));
      for (size_t i = r; i < std::min(rows.size(), r + row_span); ++i) {
        if (grid[i].size() < c + column_span) grid[i].resize(c + column_span);
        for (size_t j = c; j < c + column_span; ++j) grid[i][j] = cell_name(cell);
      }
      c += column_span;
    }
  }
  size_t width = 0;
  for (const auto& row : grid) width = std::max(width, row.size());
  std::string out;
  for (auto& row : grid) {
    row.resize(width);
    if (!out.empty()) out += "|";
    for (size_t j = 0; j < width; ++j) out += (j ? " " : "") + (row[j].empty() ? std::string(".") : row[j]);
  }
  return out;
}

// Every row group of the first table below the root, " / " between them; rows straight in the
// table make one group.
std::string model_grid(html::element* root) {
  html::element* table = nullptr;
  std::vector<html::element*> walk{root};
  for (size_t i = 0; i < walk.size() && !table; ++i)
    for (const html::node_handle& c : walk[i]->children)
      if (c->is_element()) {
        auto* e = static_cast<html::element*>(c.ptr());
        if (e->tag_id() == html::tag::id_table) table = e;
        walk.push_back(e);
      }
  if (!table) return "no table";
  std::string out;
  std::vector<html::element*> loose;
  auto add = [&](const std::vector<html::element*>& rows) { out += (out.empty() ? "" : " / ") + model_section(rows); };
  for (const html::node_handle& c : table->children) {
    if (!c->is_element()) continue;
    auto* e = static_cast<html::element*>(c.ptr());
    if (e->tag_id() == html::tag::id_tr) {
      loose.push_back(e);
      continue;
    }
    std::vector<html::element*> rows;
    for (const html::node_handle& r : e->children) {
      auto* row = r->is_element() ? static_cast<html::element*>(r.ptr()) : nullptr;
      if (row && row->tag_id() == html::tag::id_tr) rows.push_back(row);
    }
    add(rows);
  }
  if (!loose.empty()) add(loose);
  return out;
}

html::element* cell_named(html::element* root, const char* name) {
  std::vector<html::element*> walk{root};
  for (size_t i = 0; i < walk.size(); ++i)
    for (const html::node_handle& c : walk[i]->children)
      if (c->is_element()) {
        auto* e = static_cast<html::element*>(c.ptr());
        if (is_cell(e) && cell_name(e) == name) return e;
        walk.push_back(e);
      }
  return nullptr;
}

enum class table_step { merge, split, delete_rows, delete_columns, row_before, row_after, column_before, column_after };

bool run_step(richtext_page& p, table_step step) {
  html::behavior::richtext_ctl& ed = *p.editor;
  switch (step) {
    case table_step::merge: return ed.merge_cells(p.v());
    case table_step::split: return ed.split_cells(p.v());
    case table_step::delete_rows: return ed.delete_table_rows(p.v());
    case table_step::delete_columns: return ed.delete_table_columns(p.v());
    case table_step::row_before: return ed.insert_table_row(p.v(), false);
    case table_step::row_after: return ed.insert_table_row(p.v(), true);
    case table_step::column_before: return ed.insert_table_column(p.v(), false);
    case table_step::column_after: return ed.insert_table_column(p.v(), true);
  }
  return false;
}

const char* step_name(table_step step) {
  switch (step) {
    case table_step::merge: return "merge cells";
    case table_step::split: return "split cells";
    case table_step::delete_rows: return "delete rows";
    case table_step::delete_columns: return "delete cols";
    case table_step::row_before:
    case table_step::row_after: return "insert row";
    default: return "insert column";
  }
}

// The caret in the text of one cell, the anchor in another's (a cell selection), or both ends
// at a cell's own start and end (the cell selected whole).
void select_cells(richtext_page& p, const char* caret_cell, const char* anchor_cell, bool whole) {
  html::element* caret = cell_named(p.root(), caret_cell);
  html::element* anchor = cell_named(p.root(), anchor_cell ? anchor_cell : caret_cell);
  ASSERT_TRUE(caret && anchor) << caret_cell;
  if (whole) {
    ASSERT_TRUE(p.editor->select(p.v(), caret->make_end_position(), caret->make_start_position()));
    return;
  }
  html::node* at = caret->get_first_child();
  ASSERT_TRUE(p.editor->select(p.v(), at ? at->first_caret_position() : caret->first_caret_position(),
                               anchor_cell ? anchor->get_first_child()->first_caret_position() : html::bookmark()));
}

struct table_case {
  const char* name;
  const char* table;
  const char* caret;
  const char* anchor;  // null: a collapsed caret
  table_step step;
  const char* grid;    // the model grid after the step
};

const char* const three_by_three =
    "<table><tr><td>a1</td><td>a2</td><td>a3</td></tr><tr><td>b1</td><td>b2</td><td>b3</td></tr>"
    "<tr><td>c1</td><td>c2</td><td>c3</td></tr></table>";
const char* const three_sections =
    "<table><thead><tr><th>h1</th><th>h2</th></tr></thead><tbody><tr><td>a</td><td>b</td></tr></tbody>"
    "<tfoot><tr><td>f1</td><td>f2</td></tr></tfoot></table>";

const table_case table_cases[] = {
    {"merge a 2 x 2 block: contents in row order", three_by_three, "b2", "a1", table_step::merge,
     "a1a2b1b2 a1a2b1b2 a3|a1a2b1b2 a1a2b1b2 b3|c1 c2 c3"},
    {"merge a block a spanning cell sticks into: only its piece inside joins",
     "<table><tr><td colspan=2>w</td><td>x</td></tr><tr><td>a</td><td>b</td><td>c</td></tr></table>", "x", "b",
     table_step::merge, "w xbc xbc|a xbc xbc"},
    {"merge a head cell and a data cell: the head cell stays",
     "<table><tr><th>h1</th><th>h2</th></tr><tr><td>a</td><td>b</td></tr></table>", "a", "^h1", table_step::merge,
     "^h1a ^h2|^h1a b"},
    {"merge every cell of the row group: the table goes", three_by_three, "c3", "a1", table_step::merge, "no table"},
    {"delete the caret's row", three_by_three, "b2", nullptr, table_step::delete_rows, "a1 a2 a3|c1 c2 c3"},
    {"delete the selected rows", three_by_three, "b3", "a1", table_step::delete_rows, "c1 c2 c3"},
    {"delete the middle row a rowspan=3 cell crosses",
     "<table><tr><td rowspan=3>s</td><td>a</td></tr><tr><td>b</td></tr><tr><td>c</td></tr></table>", "b", nullptr,
     table_step::delete_rows, "s a|s c"},
    {"delete the first row: its rowspan=2 cell moves down at its column",
     "<table><tr><td>a</td><td rowspan=2>s</td><td>x</td></tr><tr><td>b</td><td>y</td></tr></table>", "a", nullptr,
     table_step::delete_rows, "b s y"},
    {"delete every row: the table goes", three_by_three, "c1", "a1", table_step::delete_rows, "no table"},
    {"delete a column a colspan=3 cell starts at",
     "<table><tr><td colspan=3>w</td></tr><tr><td>a</td><td>b</td><td>c</td></tr></table>", "a", nullptr,
     table_step::delete_columns, "w w|b c"},
    {"delete a column a colspan=3 cell from the left crosses",
     "<table><tr><td colspan=3>w</td></tr><tr><td>a</td><td>b</td><td>c</td></tr></table>", "b", nullptr,
     table_step::delete_columns, "w w|a c"},
    {"delete a column from every row group", three_sections, "a", nullptr, table_step::delete_columns, "^h2 / b / f2"},
    {"delete two selected columns", three_by_three, "b2", "a1", table_step::delete_columns, "a3|b3|c3"},
    {"split a rowspan=2 cell at column 0: its piece starts the row below",
     "<table><tr><td rowspan=2>s</td><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>", "s", nullptr,
     table_step::split, "s a b|- c d"},
    {"split a 2 x 2 head cell: head pieces in the first row and column",
     "<table><tr><th colspan=2 rowspan=2>h</th><td>a</td></tr><tr><td>b</td></tr></table>", "^h", nullptr,
     table_step::split, "^h ^- a|^- - b"},
    {"split a colspan=3 cell of a lower row: data cell pieces",
     "<table><tr><th>x</th><td>y</td><td>z</td><td>q</td></tr><tr><th>r</th><td colspan=3>w</td></tr></table>", "w",
     nullptr, table_step::split, "^x y z q|^r w - -"},
    {"split every spanning cell of a selected block",
     "<table><tr><td colspan=2>w</td><td>x</td></tr><tr><td>a</td><td colspan=2>v</td></tr></table>", "v", "w",
     table_step::split, "w - x|a v -"},
    {"a row after the last row: one cell per grid column", three_by_three, "c2", nullptr, table_step::row_after,
     "a1 a2 a3|b1 b2 b3|c1 c2 c3|- - -"},
    {"a row before the head row: head cells",
     "<table><tr><th>h1</th><th>h2</th></tr><tr><td>a</td><td>b</td></tr></table>", "^h2", nullptr,
     table_step::row_before, "^- ^-|^h1 ^h2|a b"},
    {"a row across a 2 x 2 cell: it grows one row, once",
     "<table><tr><td rowspan=2 colspan=2>s</td><td>a</td></tr><tr><td>b</td></tr></table>", "a", nullptr,
     table_step::row_after, "s s a|s s -|s s b"},
    {"a row after a selected block, in the middle row group", three_sections, "b", "a", table_step::row_after,
     "^h1 ^h2 / a b|- - / f1 f2"},
    {"a column where a colspan=2 cell crosses: it grows, no cell in its row",
     "<table><tr><td colspan=2>w</td><td>x</td></tr><tr><td>a</td><td>b</td><td>c</td></tr></table>", "b", nullptr,
     table_step::column_before, "w w w x|a - b c"},
    {"a column after the last, in every row group", three_sections, "b", nullptr, table_step::column_after,
     "^h1 ^h2 ^- / a b - / f1 f2 -"},
    {"a column beside a rowspan=2 cell: the new cell reaches as far down",
     "<table><tr><td>a</td><td rowspan=2>s</td></tr><tr><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>", "s",
     nullptr, table_step::column_before, "a - s|b - s|c - d"},
};

TEST(TableEditing, StepsAgainstTheModelGridUndoAndRedo) {
  for (const table_case& c : table_cases) {
    SCOPED_TRACE(c.name);
    richtext_page p(std::string(c.table) + "<p>after</p>");
    select_cells(p, c.caret, c.anchor, false);
    const std::string before = p.dump();
    EXPECT_TRUE(run_step(p, c.step));
    EXPECT_EQ(model_grid(p.root()), c.grid);
    EXPECT_EQ(tree_soundness_fault(p.root()), nullptr);
    for (const html::bookmark& b : {p.editor->get_caret(), p.editor->get_anchor()})
      EXPECT_TRUE(!b.is_valid() || b.is_inside(p.root())) << "a selection end left in removed cells";
    ASSERT_EQ(p.editor->history.undo_stack.length(), 1u);
    EXPECT_EQ(test_support::ascii(p.editor->history.undo_stack[0]->name), step_name(c.step));
    p.expect_undo_redo(before, p.dump(), c.name);
  }
}

TEST(TableEditing, MergeSelectsTheMergedContentAndWritesBothSpans) {
  richtext_page p(three_by_three);
  select_cells(p, "a1", nullptr, true);
  ASSERT_TRUE(p.editor->merge_cells(p.v()));
  html::element* a1 = cell_named(p.root(), "a1");
  EXPECT_EQ(test_support::ascii(a1->attributes.get(html::attribute_id_of_cstr("colspan"))), "1");
  EXPECT_EQ(test_support::ascii(a1->attributes.get(html::attribute_id_of_cstr("rowspan"))), "1");
  select_cells(p, "b2", "a1", false);
  ASSERT_TRUE(p.editor->merge_cells(p.v()));
  html::element* merged = cell_named(p.root(), "a1a2b1b2");
  ASSERT_NE(merged, nullptr);
  EXPECT_TRUE(p.editor->get_caret().is_inside(merged));
  EXPECT_TRUE(p.editor->get_anchor().is_inside(merged));
  EXPECT_FALSE(p.editor->get_caret().same_as(p.editor->get_anchor()));
}

TEST(TableEditing, InsertedRowIsSelectedAndUndoRestoresTheSpans) {
  richtext_page p("<table><tr><td rowspan=2>s</td><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>");
  select_cells(p, "a", nullptr, false);
  const std::string before = p.dump();
  ASSERT_TRUE(p.editor->insert_table_row(p.v(), true));
  EXPECT_EQ(model_grid(p.root()), "s a b|s - -|s c d");
  html::element* new_row = cell_named(p.root(), "c")->parent()->get_previous_element_sibling();
  ASSERT_NE(new_row, nullptr);
  EXPECT_TRUE(p.editor->get_anchor().is_inside(new_row->get_first_element_child()));
  EXPECT_TRUE(p.editor->get_caret().is_inside(new_row->get_last_element_child()));
  ASSERT_TRUE(p.editor->history.undo(p.v()));
  EXPECT_EQ(p.dump(), before) << "the row and the grown rowspan both undone";
}

// Inside an open transaction the steps record into its action and commit nothing of their own:
// undoing that one action takes all of them back.
TEST(TableEditing, StepsInATransactionRecordIntoIt) {
  richtext_page p(three_by_three);
  const std::string before = p.dump();
  html::behavior::action_stack& history = p.editor->history;
  history.run_edit_action(p.v(), u"grouped", [&](html::behavior::action* a) {
    history.open_action = a;
    select_cells(p, "b2", nullptr, false);
    EXPECT_TRUE(p.editor->insert_table_row(p.v(), true));
    select_cells(p, "a1", nullptr, false);
    EXPECT_TRUE(p.editor->insert_table_column(p.v(), false));
    EXPECT_TRUE(history.undo_stack.is_empty());
    history.open_action = nullptr;
    return true;
  });
  EXPECT_EQ(model_grid(p.root()), "- a1 a2 a3|- b1 b2 b3|- - - -|- c1 c2 c3");
  ASSERT_EQ(history.undo_stack.length(), 1u);
  p.expect_undo_redo(before, p.dump(), "the transaction");
}

// A row group whose second row has no cell under the last column: no cell to model the new row
// on, and nothing may change (not even the span across the new row's place).
TEST(TableEditing, RowWithoutAModelCellChangesNothing) {
  richtext_page p("<table><tr><td rowspan=2>s</td><td>a</td><td>x</td></tr><tr><td>b</td></tr></table>");
  select_cells(p, "b", nullptr, false);
  const std::string before = p.dump();
  EXPECT_FALSE(p.editor->insert_table_row(p.v(), false));
  EXPECT_EQ(p.dump(), before);
  EXPECT_FALSE(p.editor->history.can_undo());
}

// Each step with no table to work on: the caret outside any table, in a table outside the
// editor, in cells gone from the document, in rows of no row group, or the selection cleared.
TEST(TableEditing, NoTableToWorkOnChangesNothing) {
  const table_step steps[] = {table_step::merge, table_step::split, table_step::delete_rows, table_step::delete_columns,
                              table_step::row_before, table_step::row_after, table_step::column_before,
                              table_step::column_after};
  const std::function<void(richtext_page&)> targets[] = {
      [](richtext_page& p) { p.editor->select(p.v(), p.at(u"para")->get_first_child()->first_caret_position(), {}); },
      [](richtext_page& p) {
        html::selection_ctx* s = p.editor->get_selection_ctx();
        s->caret = s->anchor = cell_named(p.at(u"foreign"), "z")->get_first_child()->first_caret_position();
        s->type = html::selection_ctx::type_unknown;
      },
      [](richtext_page& p) {
        select_cells(p, "b2", "a1", false);
        cell_named(p.root(), "a1")->parent()->parent()->parent()->remove_from_parent(true, p.v());
      },
      [](richtext_page& p) { p.editor->select(p.v(), html::bookmark(), html::bookmark()); },
      // Rows moved straight into the laid-out table belong to no row group's grid.
      [](richtext_page& p) {
        html::element* body = cell_named(p.root(), "a1")->parent()->parent();
        while (body->child_count()) {
          html::node_handle row = body->child(0);
          row->remove_from_parent(false, p.v());
          body->parent()->append_child(row, p.v());
        }
        body->remove_from_parent(true, p.v());
        p.v()->update(false);
        p.editor->select(p.v(), cell_named(p.root(), "b2")->get_first_child()->first_caret_position(), {});
      },
  };
  for (const auto& target : targets)
    for (table_step step : steps) {
      SCOPED_TRACE(step_name(step));
      richtext_page p(std::string(three_by_three) + "<p id=para>text</p>", "", "<table id=foreign><tr><td>z</td></tr></table>");
      target(p);
      const std::string before = p.dump();
      EXPECT_FALSE(run_step(p, step));
      EXPECT_EQ(p.dump(), before);
      EXPECT_FALSE(p.editor->history.can_undo());
      EXPECT_EQ(model_grid(p.at(u"foreign")->parent()), "z");
    }
}

// A cell holding 10,000 levels of markup: each step from a caret at the bottom, or from there to
// another cell, in bounded time, undone to the starting tree.
TEST(TableEditing, TenThousandLevelsInACell) {
  std::string open, close;
  for (int i = 0; i < 10000; ++i) open += "<b>", close += "</b>";
  // The deep content moved, deleted and beside a new row.
  const table_step steps[] = {table_step::merge, table_step::delete_rows, table_step::row_after};
  richtext_page p("<table><tr><td>" + open + "deep" + close + "</td><td>a2</td></tr><tr><td>b1</td><td>b2</td></tr></table>");
  const std::string before = p.dump();
  for (table_step step : steps) {
    SCOPED_TRACE(step_name(step));
    html::node* deepest = cell_named(p.root(), "deep");
    while (deepest->is_element()) deepest = static_cast<html::element*>(deepest)->child(0).ptr();
    html::bookmark bottom{html::node_handle(deepest), 1, false};
    const bool block = step == table_step::merge;
    ASSERT_TRUE(p.editor->select(p.v(), bottom, block ? cell_named(p.root(), "b2")->get_first_child()->first_caret_position() : bottom));
    EXPECT_TRUE(run_step(p, step));
    EXPECT_EQ(tree_soundness_fault(p.root()), nullptr);
    while (p.editor->history.undo(p.v())) {
    }
    EXPECT_EQ(p.dump(), before);
  }
}

// Hostile spans: every step on every cell runs to a sound tree that undo gives back exactly.
TEST(TableEditing, HostileSpansKeepTheTreeSound) {
  const char* const spans[] = {"0", "-3", "x", "20000", ""};
  const table_step steps[] = {table_step::merge, table_step::split, table_step::delete_rows, table_step::delete_columns,
                              table_step::row_before, table_step::row_after, table_step::column_before,
                              table_step::column_after};
  for (const char* span : spans)
    for (table_step step : steps) {
      SCOPED_TRACE(std::string(span) + " " + step_name(step));
      const std::string s = span;
      richtext_page p("<table><tr><td rowspan='" + s + "' colspan='" + s + "'>a</td><td>b</td></tr><tr><td colspan='" + s +
                      "'>c</td><td rowspan='" + s + "'>d</td></tr><tr><td>e</td><td>f</td></tr></table>");
      const std::string before = p.dump();
      for (const char* caret : {"a", "d"}) {
        if (!cell_named(p.root(), caret) || !cell_named(p.root(), "f")) continue;
        select_cells(p, caret, caret == std::string("a") ? "f" : nullptr, false);
        run_step(p, step);
        ASSERT_EQ(tree_soundness_fault(p.root()), nullptr);
      }
      while (p.editor->history.can_undo()) p.editor->history.undo(p.v());
      EXPECT_EQ(p.dump(), before);
    }
}

}  // namespace

namespace {

// A table that was all the content, deleted by its rows or its columns: a line
// to type in is left with the caret in it, and undo gives the table back as it was.
TEST(TableEditing, DeletingAllTheContentLeavesALineWithTheCaret) {
  const std::function<bool(richtext_page&)> deletions[] = {
      [](richtext_page& p) { return p.editor->delete_table_rows(p.v()); },
      [](richtext_page& p) { return p.editor->delete_table_columns(p.v()); },
  };
  for (const auto& del : deletions) {
    richtext_page p("<table><tr><td>a</td></tr></table>");
    p.editor->select(p.v(), p.in({0, 0, 0, 0, 0}, 0), {});
    const std::string before = p.dump();
    ASSERT_TRUE(del(p));
    const std::string edited = p.dump();
    EXPECT_EQ(edited, "div id=\"ed\"\n  text\n    \"\"\n");
    EXPECT_EQ(controls_test::position_text(p.editor->get_caret()), "\"\" 0");
    p.expect_undo_redo(before, edited, "the whole table deleted");
    ASSERT_TRUE(p.editor->run_input_text(p.v(), p.editor->get_caret(), p.editor->get_caret(), u"x"));
    EXPECT_EQ(p.dump(), "div id=\"ed\"\n  text\n    \"x\"\n");
  }
}

}  // namespace
