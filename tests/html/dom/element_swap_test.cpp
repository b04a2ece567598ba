/*
 * Exchanges two elements and checks the return value, the resulting tree and the calls made on the
 * view. Tests without a view look at structure alone, comparing the text from describe() and
 * running tree_is_sound(). Those with a swap_view also read its log, which tells the courses of a
 * swap apart: updates when the parents differ, repaints when the two are siblings. Elements
 * already laid out alike trade positions in their layout records. A refused swap returns false and
 * must leave the tree untouched.
 */
#include <gtest/gtest.h>

#include <string>

#include "dom_fixture.h"
#include "element_fixture.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/style/style.h"
#include "tree_invariants.h"
#include "support/small_stack.h"

namespace html {
namespace {

using dom_test::build_element;
using dom_test::by_id;
using dom_test::describe;
using dom_test::label;
using dom_test::tree_is_sound;

// Records repaints too.
class swap_view : public dom_test::recording_view {
public:
  // The rectangle is left out of the log, so tests see which element is repainted and in what
  // order, but not where.
  void refresh_element_area(element* e, const gool::rect&) override { log.push_back("repaint " + label(e)); }
};

// Gives the element a record that is laid out at x with the given size, and the style.
void place_laid_out(element* e, int x, int width, const tool::handle<style>& s) {
  // Callers pass one shared style object and equal sizes for the elements to be exchanged, which
  // is what makes them laid out alike.
  tool::handle<layout_data> data(new block_layout_data());
  data->x = x;
  data->laid_out_width = width;
  data->laid_out_height = 10;
  data->set_up = true;
  e->layout = data;
  e->computed_style = s;
}

// The rows cover both argument orders, a text node that stays in place between the two, parents at
// different depths, children that travel with their element, and table rows with unequal numbers
// of cells.
TEST(ElementSwap, SwapsPlacesUnderOneOrTwoParents) {
  struct {
    const char* tree;
    const char* a;
    const char* b;
    const char* expected;
  } cases[] = {
      {"div(p#a p#b p#c)", "a", "c", "div(p#c p#b p#a)"},
      {"div(p#a \"t\" p#b)", "b", "a", "div(p#b \"t\" p#a)"},
      {"div(div#x(p#a) div#y(\"t\" p#b))", "a", "b", "div(div#x(p#b) div#y(\"t\" p#a))"},
      {"div(div#x(p#a(i)) p#b)", "a", "b", "div(div#x(p#b) p#a(i))"},
      {"table(tr#a(td) tr#b(td td))", "a", "b", "table(tr#b(td td) tr#a(td))"},
      {"tr(td#a td#b)", "a", "b", "tr(td#b td#a)"},
  };
  for (auto& c : cases) {
    element_handle root = build_element(c.tree);
    EXPECT_TRUE(by_id(root.ptr(), c.a)->swap_with(by_id(root.ptr(), c.b), nullptr)) << c.tree;
    EXPECT_EQ(describe(root.ptr()), c.expected) << c.tree;
    EXPECT_TRUE(tree_is_sound(root.ptr())) << c.tree;
  }
}

// A row or a cell cannot trade places with a div, whichever of the two is asked. Nor can an
// element trade with its own descendant, since it would end up inside itself.
TEST(ElementSwap, RefusalsLeaveTheTreeAsItWas) {
  struct {
    const char* name;
    const char* tree;
    const char* a;
    const char* b;
  } cases[] = {
      {"a row and a div", "div(table(tr#a(td)) div#b)", "a", "b"},
      {"a div and a row", "div(div#a table(tr#b))", "a", "b"},
      {"a cell and a div", "div(tr(td#a) div#b)", "a", "b"},
      {"an element and its child", "div(div#a(p#b))", "a", "b"},
      {"an element and its deep descendant", "div(div#a(p(i#b)))", "b", "a"},
  };
  for (auto& c : cases) {
    element_handle root = build_element(c.tree);
    // Kept as text, because the tree itself would show a faulty change on both sides of the
    // comparison.
    std::string before = describe(root.ptr());
    EXPECT_FALSE(by_id(root.ptr(), c.a)->swap_with(by_id(root.ptr(), c.b), nullptr)) << c.name;
    EXPECT_EQ(describe(root.ptr()), before) << c.name;
    EXPECT_TRUE(tree_is_sound(root.ptr())) << c.name;
  }
}

TEST(ElementSwap, ExactlyOneParentIsRefusedAndNoParentsChangeNothing) {
  element_handle root = build_element("div(p#a)");
  element_handle loose = build_element("p#loose");
  element* a = by_id(root.ptr(), "a");
  EXPECT_FALSE(a->swap_with(loose.ptr(), nullptr));
  EXPECT_FALSE(loose->swap_with(a, nullptr));
  EXPECT_EQ(describe(root.ptr()), "div(p#a)");
  EXPECT_EQ(loose->parent(), nullptr);

  element_handle other = build_element("p#other");
  swap_view v;
  // With no parent on either side there is nothing to exchange: the call succeeds and the view
  // hears nothing. Swapping an element with itself succeeds too, while null is refused.
  EXPECT_TRUE(loose->swap_with(other.ptr(), &v));
  EXPECT_EQ(v.take(), "");
  EXPECT_TRUE(a->swap_with(a, &v));
  EXPECT_EQ(describe(root.ptr()), "div(p#a)");
  EXPECT_FALSE(a->swap_with(nullptr, &v));
}

TEST(ElementSwap, ParentsOfDifferentPlacesAreUpdatedInTheView) {
  element_handle root = build_element("div(div#x(p#a) div#y(p#b))");
  swap_view v;
  EXPECT_TRUE(by_id(root.ptr(), "a")->swap_with(by_id(root.ptr(), "b"), &v));
  // Each parent is refreshed right after its newcomer is updated: b arrives in the first div, then
  // a in the second.
  EXPECT_EQ(v.take(), "update p#b 5; refresh div#x 3; update p#a 5; refresh div#y 3");
}

TEST(ElementSwap, SiblingsNotLaidOutAreRepaintedAndTheirParentLaidOutAgain) {
  element_handle root = build_element("div(p#a p#b)");
  swap_view v;
  EXPECT_TRUE(by_id(root.ptr(), "a")->swap_with(by_id(root.ptr(), "b"), &v));
  EXPECT_EQ(v.take(), "repaint p#a; repaint p#b");
  EXPECT_EQ(describe(root.ptr()), "div(p#b p#a)");
}

TEST(ElementSwap, CellsLaidOutAlikeOnlyExchangeTheirPositions) {
  element_handle row = build_element("tr(td#a td#b)");
  tool::handle<style> shared(new style());
  element* a = by_id(row.ptr(), "a");
  element* b = by_id(row.ptr(), "b");
  place_laid_out(a, 0, 40, shared);
  place_laid_out(b, 40, 40, shared);
  place_laid_out(row.ptr(), 0, 80, shared);
  layout_data* row_data = row->layout.ptr();
  // A planted value, so that its return to unset after the swap can be seen.
  row_data->min_content_width = 80;
  swap_view v;
  EXPECT_TRUE(a->swap_with(b, &v));
  EXPECT_EQ(describe(row.ptr()), "tr(td#b td#a)");
  EXPECT_EQ(a->layout->x, 40);
  EXPECT_EQ(b->layout->x, 0);
  // The row keeps its layout record and measures again.
  EXPECT_EQ(row->layout.ptr(), row_data);
  EXPECT_EQ(row_data->min_content_width, layout_data::unset);
  EXPECT_EQ(v.take(), "repaint td#a; repaint td#b");
}

// The first row has two cells at 0 and 30, the second has three at 1, 31 and 61; the row index is
// added so that the origin of each position is recognisable. After the swap the first row's cells
// are at 1 and 31 and the second's at 0, 30 and 61.
TEST(ElementSwap, RowsLaidOutAlikeExchangeTheirCellsPositionsToo) {
  // Row kinds answer is_table_row; a plain element stands for one here through its class.
  struct row_element : element {
    row_element() : element(uint32_t(tag::id_tr)) {}
    bool is_table_row() const override { return true; }
  };
  element_handle table = build_element("table");
  tool::handle<style> shared(new style());
  element_handle rows[2] = {element_handle(new row_element()), element_handle(new row_element())};
  for (int r = 0; r < 2; ++r) {
    table->append_child(rows[r], nullptr);
    place_laid_out(rows[r].ptr(), 0, 100, shared);
    rows[r]->layout->y = r * 10;
    for (int c = 0; c < 2 + r; ++c) {
      element_handle cell = build_element("td");
      rows[r]->append_child(cell, nullptr);
      place_laid_out(cell.ptr(), c * 30 + r, 30, shared);
    }
  }
  swap_view v;
  EXPECT_TRUE(rows[0]->swap_with(rows[1].ptr(), &v));
  EXPECT_EQ(rows[0]->layout->y, 10);
  EXPECT_EQ(rows[1]->layout->y, 0);
  // The cast to element holds because nothing but cells was appended to these rows.
  auto x_of = [&](int r, int c) { return static_cast<element*>(rows[r]->children[size_t(c)].ptr())->layout->x; };
  EXPECT_EQ(x_of(0, 0), 1);
  EXPECT_EQ(x_of(1, 0), 0);
  EXPECT_EQ(x_of(0, 1), 31);
  EXPECT_EQ(x_of(1, 1), 30);
  // The third cell has no partner and stays where it was.
  EXPECT_EQ(x_of(1, 2), 61);
}

// A search that used a stack frame per level would overflow on this chain. The root's handle is
// also released inside the lambda, so tearing the tree down has to manage with the small stack as
// well.
TEST(ElementSwap, DeepContainmentIsFoundWithoutRecursion) {
  test_support::run_on_small_stack([] {
    element_handle root = build_element("div(div#top p#side)");
    element* top = by_id(root.ptr(), "top");
    element* bottom = element_fixture::chain_below(top, test_support::deep_chain_levels);
    EXPECT_FALSE(bottom->swap_with(top, nullptr));
    element* side = by_id(root.ptr(), "side");
    EXPECT_TRUE(bottom->swap_with(side, nullptr));
    // The side element takes the end of the chain, where it is the first child, and the former end
    // moves up directly under the root.
    EXPECT_EQ(side->get_index(), 0);
    EXPECT_EQ(bottom->parent(), root.ptr());
  }, test_support::deep_chain_stack);
}

}  // namespace
}  // namespace html
