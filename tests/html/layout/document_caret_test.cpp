// Caret positions in laid-out documents: stepping by character across links and bold runs,
// line ends, the caret box of a position, and selections that span paragraphs and a list.
#include <gtest/gtest.h>

#include <string>

#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/layout/range_walker.h"
#include "html/layout/selection_ctx.h"
#include "layout_fixture.h"
#include "table_fixture.h"

namespace {

// The first paragraph is split into five text runs: "Read ", the link, " and ", the bold word and
// " words.". There is no white space between the list items, so the last child of the list is the
// item "two".
const char* caret_page =
    "<p id=a style='width:300px;font:16px DejaVu Sans'>Read <a href=x>the link</a> and <b>bold</b> words.</p>"
    "<ul id=list style='font:16px DejaVu Sans'><li>one</li><li>two</li></ul>"
    "<p id=b dir=rtl style='font:16px DejaVu Sans'>\u05E9\u05DC\u05D5\u05DD abc</p>";

// Follows first children only and never looks at siblings. It returns e itself when that is text,
// and null when the chain ends in an element without children, even if a later sibling holds text.
html::node* caret_first_text(html::node* e) {
  for (html::node* n = e; n;) {
    if (n->is_text()) return n;
    n = n->get_first_child();
  }
  return nullptr;
}

using layout_test::caret_place;

TEST(DocumentCaret, StepsByCharacterPassEveryCharacterOfAParagraphOnce) {
  layout_test::laid_out r = layout_test::lay_out(caret_page, 600, 400);
  html::view* v = r.view.ptr();
  html::element* a = r.by_id(u"a");
  ASSERT_TRUE(a);
  // Starts before the "R", so the first step already has a character to pass.
  html::bookmark b = caret_place(caret_first_text(a), 0, false);
  tool::array<char16_t> passed;
  int steps = 0;
  // Within the paragraph kind 2 moves through the flow, across the link and the bold run.
  while (b.is_live() && b.target->is_inside(a, false) && steps < 200) {
    // Kept to catch a move that reports success without going anywhere, which would otherwise only
    // show as the loop running into its cap of 200 steps.
    html::bookmark before = b;
    if (!b.move(v, 2, &passed)) break;
    ASSERT_FALSE(b.same_as(before)) << steps;
    ++steps;
  }
  // The array gathers the characters of all the steps. Its 29 characters would show a repeat or a
  // gap wherever the text crosses into or out of the link and the bold run.
  EXPECT_EQ(std::u16string(passed.data(), passed.length()), u"Read the link and bold words.");
}

TEST(DocumentCaret, CaretBoxesFollowTheText) {
  layout_test::laid_out r = layout_test::lay_out(caret_page, 600, 400);
  html::view* v = r.view.ptr();
  html::element* a = r.by_id(u"a");
  html::node* t = caret_first_text(a);
  gool::rect first = caret_place(t, 0, false).caret_rect(v);
  gool::rect second = caret_place(t, 1, false).caret_rect(v);
  EXPECT_GT(first.height(), 10);
  // The text runs left to right on one line, so the box before character 1 is further right at the
  // same top.
  EXPECT_GT(second.left, first.left);
  EXPECT_EQ(second.top, first.top);
  EXPECT_GE(first.top, a->get_position_in_view(v).y);
  // A position of a node outside any paragraph has no caret box.
  html::element_handle lone(new html::element(0));
  EXPECT_TRUE(caret_place(lone.ptr(), 0, false).caret_rect(v).is_empty());
  // Line end and start within the paragraph.
  html::bookmark b = caret_place(t, 1, false);
  ASSERT_TRUE(b.move(v, 9));
  EXPECT_TRUE(b.target->is_inside(a, false));
  // This move starts from the line end just reached, not from character 1, so arriving before
  // character 0 shows that both moves kept to the paragraph's first line.
  ASSERT_TRUE(b.move(v, 8));
  EXPECT_TRUE(b.same_as(caret_place(t, 0, false)));
}

TEST(DocumentCaret, SelectionsSpanParagraphsAndAList) {
  layout_test::laid_out r = layout_test::lay_out(caret_page, 600, 400);
  html::view* v = r.view.ptr();
  html::node* words = r.by_id(u"a")->get_last_child();
  html::node* two = caret_first_text(r.by_id(u"list")->get_last_child());
  ASSERT_TRUE(words && words->is_text() && two);
  html::selection_ctx sel;
  // With false the call sets anchor and caret together, giving a plain caret; with true, as below,
  // the anchor stays and only the caret moves.
  sel.set_caret(v, caret_place(words, 1, false), false);
  EXPECT_EQ(sel.selection_type(v), html::selection_ctx::type_caret);
  sel.set_caret(v, caret_place(two, 2, false), true);
  EXPECT_EQ(sel.selection_type(v), html::selection_ctx::type_text);
  EXPECT_TRUE(sel.normalized_range().start.same_as(caret_place(words, 1, false)));
  // Backwards the range is the same.
  std::swap(sel.anchor, sel.caret);
  // The anchor is now the later end, so the normalized start has to come from document order and
  // not from which end was set first.
  EXPECT_TRUE(sel.normalized_range().start.same_as(caret_place(words, 1, false)));
  // A text selection is a single range at index 0; asking for the next index gives an invalid
  // bookmark, which is how a caller knows to stop.
  EXPECT_EQ(sel.range_at(v, 1).start.is_valid(), false);
  // The range walker ends at the end it was given.
  html::range_walker walk(v, caret_place(words, 1, false), caret_place(words, 3, false));
  html::bookmark at;
  int count = 0;
  while (walk.next(at) && count < 100) ++count;
  // The lower bound leaves room for extra stops between the two places; the cap of 100 tells a
  // walk that ends from one that runs past its end.
  EXPECT_GE(count, 3);
  EXPECT_LT(count, 100);
}

// "plain words" has characters 0 to 10, and the test below uses 10 as its last one. The hidden
// paragraph still has a text node to ask for a box.
const char* caret_styled_page =
    "<p id=p style='font:16px DejaVu Sans; text-selection: #ff0000 #00ff00'>plain words</p>"
    "<p id=h style='visibility:hidden'>gone</p>";

TEST(DocumentCaret, CellSelectionsSpanTheRectangleOfTheirCells) {
  // Rows are separated by bars and cells by spaces; b2 covers two columns, so the second row has
  // only two cells.
  table_test::grid_doc g("a1 a2 a3|b1 b2/1/2|c1 c2 c3");
  tool::handle<html::document> doc(new html::document(u"file:///cells.htm", html::tag::id_html));
  doc->append_child(g.table, nullptr);
  auto cell = [&](int row, int col) { return g.grid().cell_at(row, col); };
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      if (html::element* e = cell(row, col)) e->append_child(html::node_handle(new html::text(tool::wchars(u"xy", 2))), nullptr);
  // Uses the cell without a null check, so it may be called only for a slot where cell_at gives a
  // cell with text.
  auto text_in = [&](int row, int col) { return caret_place(cell(row, col)->get_first_child(), 1, false); };
  // Joins the names in the order of the selected list with a space after each, hence the trailing
  // space in the expected strings.
  auto names = [](const html::selection_ctx& sel) {
    std::string out;
    for (const html::element_handle& e : sel.selected) out += table_test::grid_cell_name(e.ptr()) + " ";
    return out;
  };
  html::selection_ctx sel;
  // No layout is made here: the view is null throughout, and cell selections are worked out from
  // the table's grid alone.
  sel.set_caret(nullptr, text_in(0, 0), false);
  sel.set_caret(nullptr, text_in(2, 1), true);
  ASSERT_EQ(sel.selection_type(nullptr), html::selection_ctx::type_cells);
  // b2 spans columns 1 and 2 but lies inside rows 0..2, columns 0..1 only by its anchor.
  EXPECT_EQ(names(sel), "a1 a2 b1 b2 c1 c2 ");
  EXPECT_TRUE(cell(1, 1)->has_state(html::state::selected));
  EXPECT_EQ(sel.table.ptr(), g.table.ptr());
  // Each selected cell is a range of its own. The six cells have indexes 0 to 5 in the order of
  // their names, so 5 is c2 and 6 is past the end.
  EXPECT_EQ(sel.range_at(nullptr, 5).start.target.ptr(), cell(2, 1));
  EXPECT_FALSE(sel.range_at(nullptr, 6).start.is_valid());
  // From b2 to c3: b2's span reaches column 2.
  sel.set_caret(nullptr, text_in(1, 1), false);
  sel.set_caret(nullptr, text_in(2, 2), true);
  ASSERT_EQ(sel.selection_type(nullptr), html::selection_ctx::type_cells);
  EXPECT_EQ(names(sel), "b2 c2 c3 ");
  // a1 belonged to the previous selection only, so a new one has to take the state off the cells
  // it leaves out.
  EXPECT_FALSE(cell(0, 0)->has_state(html::state::selected));
  // A cell from its start to its last position: a cell selection of one.
  sel.set_caret(nullptr, cell(0, 2)->make_start_position(), false);
  // Both ends lie in the same cell, so what separates this from the text selection below is that
  // they are the cell's own first and last positions.
  sel.set_caret(nullptr, cell(0, 2)->make_end_position(), true);
  EXPECT_EQ(sel.selection_type(nullptr), html::selection_ctx::type_cells);
  EXPECT_EQ(names(sel), "a3 ");
  // Within one cell's text: a text selection, and the cells lose the selected state.
  sel.set_caret(nullptr, caret_place(cell(0, 2)->get_first_child(), 0, false), false);
  sel.set_caret(nullptr, caret_place(cell(0, 2)->get_first_child(), 1, false), true);
  EXPECT_EQ(sel.selection_type(nullptr), html::selection_ctx::type_text);
  EXPECT_FALSE(cell(0, 2)->has_state(html::state::selected));
  doc->dispose_node(nullptr);
}

TEST(DocumentCaret, SelectionColoursAndTextBoxes) {
  layout_test::laid_out r = layout_test::lay_out(caret_styled_page, 600, 400);
  html::view* v = r.view.ptr();
  html::selection_ctx plain;
  // Without a style the defaults apply. Colours are written with alpha in the top byte, so this is
  // opaque black.
  EXPECT_EQ(plain.selection_back_color(v), 0xff000000u);
  EXPECT_EQ(plain.selection_back_color_2(v), 0xFFFFFFFFu);
  EXPECT_EQ(plain.caret_color(v), 0xff000000u);
  html::element* p = r.by_id(u"p");
  html::selection_ctx::colors styled = html::selection_ctx::colors_from_style(p->get_style(v));
  EXPECT_EQ(styled.text, 0xFFFF0000u);
  EXPECT_EQ(styled.back, 0xFF00FF00u);
  // The second background is derived from the first: the same green with its alpha lowered from FF
  // to 7F.
  EXPECT_EQ(styled.back_2, 0x7F00FF00u);
  // The style names two colours and neither is the caret's, so it keeps the default.
  EXPECT_EQ(styled.caret, 0xff000000u);
  // A text node's box: the bounding box of its characters, inside its paragraph.
  html::node* words = caret_first_text(p);
  gool::rect box = words->get_client_rect(v);
  gool::point at = p->get_position_in_view(v);
  EXPECT_GT(box.width(), 50);
  EXPECT_GT(box.height(), 10);
  EXPECT_GE(box.left, at.x);
  EXPECT_GE(box.top, at.y);
  EXPECT_EQ(box.left, caret_place(words, 0, false).caret_rect(v).left);
  // The right edge is compared with the caret after character 10, the last one, not before it.
  EXPECT_EQ(box.right, caret_place(words, 10, true).caret_rect(v).right);
  // Hidden: empty.
  EXPECT_TRUE(caret_first_text(r.by_id(u"h"))->get_client_rect(v).is_empty());
}

TEST(DocumentCaret, RangeWalksIncludeTheirEndAndStartOver) {
  layout_test::laid_out r = layout_test::lay_out(caret_page, 600, 400);
  html::view* v = r.view.ptr();
  html::node* t = caret_first_text(r.by_id(u"a"));
  // The ends are given in reverse, 3 before 1, and the walker puts them in order itself.
  html::range_walker walk(v, caret_place(t, 3, false), caret_place(t, 1, false));
  html::bookmark at;
  std::string seen;
  for (int round = 0; round < 2; ++round) {
    seen.clear();
    // Stops are distinct caret places: "1a" already is the place before character 2, so "2b"
    // doesn't appear. The call that returns false also rewinds the walker, so the second round
    // sees the same stops.
    for (int guard = 0; guard < 20 && walk.next(at); ++guard) seen += std::to_string(at.pos) + (at.after ? "a " : "b ");
    EXPECT_EQ(seen, "1b 1a 3b ") << round;
  }
  // The text is not reset by the rewind, so two rounds give "ead" twice. It includes the "d" at 3,
  // although the walk ends before that character.
  EXPECT_EQ(std::u16string(walk.text().data(), walk.text().length()), u"eadead");
}

}  // namespace
