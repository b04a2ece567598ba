// The selection context's operations for scripts: both ends set at once (a lone caret collapses,
// a position outside the control's element is refused), the half-open containment of a position,
// and the elements found wholly inside.
#include <gtest/gtest.h>

#include "html/dom/element.h"
#include "html/layout/selection_ctx.h"
#include "layout_fixture.h"

namespace {

using layout_test::caret_place;

// A context that belongs to one element, as an editor's does.
struct rooted_selection : html::selection_ctx {
  // Points into the laid-out document without owning the element, so that document has to outlive
  // the context. It stays null until a test picks the element.
  html::element* root = nullptr;
  html::element* get_root_element() override { return root; }
};

// No whitespace stands between the tags, so each paragraph's first child is its text node.
// Paragraph c is a sibling of box and so lies outside it.
const char* selection_page = "<div id=box><p id=a>first</p><p id=b>second</p></div><p id=c>outside</p>";

TEST(SelectionQueries, SelectSetsBothEndsOrCollapses) {
  layout_test::laid_out r = layout_test::lay_out(selection_page, 400, 200);
  html::view* v = r.view.ptr();
  html::node* a = r.by_id(u"a")->get_first_child();
  html::node* b = r.by_id(u"b")->get_first_child();
  html::selection_ctx sel;
  // The caret comes first and the anchor second, so this selects forwards from "f|irst" to
  // "se|cond".
  ASSERT_TRUE(sel.select(v, caret_place(b, 2, false), caret_place(a, 1, false)));
  EXPECT_TRUE(sel.anchor.same_as(caret_place(a, 1, false)));
  EXPECT_TRUE(sel.caret.same_as(caret_place(b, 2, false)));
  // A default-constructed bookmark is invalid, which stands for "no anchor given".
  ASSERT_TRUE(sel.select(v, caret_place(b, 3, false), html::bookmark()));
  EXPECT_TRUE(sel.anchor.same_as(sel.caret)) << "an invalid anchor collapses at the caret";
  EXPECT_TRUE(sel.caret.same_as(caret_place(b, 3, false)));
}

TEST(SelectionQueries, PositionsOutsideTheRootAreRefused) {
  layout_test::laid_out r = layout_test::lay_out(selection_page, 400, 200);
  html::view* v = r.view.ptr();
  html::node* a = r.by_id(u"a")->get_first_child();
  html::node* c = r.by_id(u"c")->get_first_child();
  rooted_selection sel;
  sel.root = r.by_id(u"box");
  ASSERT_TRUE(sel.select(v, caret_place(a, 2, false), caret_place(a, 0, false)));
  // Each end is tested on its own: here the caret lies outside the root, in the next call the
  // anchor does.
  EXPECT_FALSE(sel.select(v, caret_place(c, 1, false), caret_place(a, 0, false)));
  EXPECT_FALSE(sel.select(v, caret_place(a, 1, false), caret_place(c, 0, false)));
  // The second refused call had an acceptable caret at offset 1. Finding offset 2 still in place
  // shows that both ends are judged before either is stored.
  EXPECT_TRUE(sel.caret.same_as(caret_place(a, 2, false))) << "nothing changed";
  EXPECT_TRUE(sel.select(v, html::bookmark(), html::bookmark())) << "clearing stays allowed";
  EXPECT_FALSE(sel.caret.is_valid());
}

TEST(SelectionQueries, ContainmentIsHalfOpenAndFindsWholeElements) {
  layout_test::laid_out r = layout_test::lay_out(selection_page, 400, 200);
  html::view* v = r.view.ptr();
  html::element* box = r.by_id(u"box");
  html::node* a = r.by_id(u"a")->get_first_child();
  html::node* b = r.by_id(u"b")->get_first_child();
  html::selection_ctx sel;
  // The range covers "irst" and "se", so it cuts into both paragraphs and holds neither whole.
  // That is why the search for "p" below finds nothing.
  sel.select(v, caret_place(b, 2, false), caret_place(a, 1, false));
  EXPECT_TRUE(sel.contains_position(v, caret_place(a, 1, false)));
  EXPECT_TRUE(sel.contains_position(v, caret_place(b, 1, false)));
  EXPECT_FALSE(sel.contains_position(v, caret_place(b, 2, false))) << "the end itself lies outside";
  EXPECT_FALSE(sel.contains_position(v, caret_place(a, 0, false)));
  EXPECT_EQ(sel.find_first_in_selection(v, u"p"), nullptr);
  // From the start to the end of box, both paragraphs lie wholly inside while c stays out.
  sel.select(v, box->make_end_position(), box->make_start_position());
  html::element_list found;
  sel.find_all_in_selection(v, found, u"p");
  ASSERT_EQ(found.length(), 2u);
  EXPECT_EQ(found[0].ptr(), r.by_id(u"a"));
  EXPECT_EQ(sel.find_first_in_selection(v, u"#b"), r.by_id(u"b"));
  // The page has no table, so there is no cell to report.
  EXPECT_EQ(sel.current_table_cell(v), nullptr);
}

}  // namespace
