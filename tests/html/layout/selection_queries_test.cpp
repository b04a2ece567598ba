// The selection context's operations for scripts: both ends set at once (a lone caret collapses,
// a position outside the control's element is refused), the half-open containment of a position,
// the elements found wholly inside, and the table cell or cell block the selection is in.
#include <gtest/gtest.h>

#include <string>

#include "html/dom/element.h"
#include "html/layout/selection_ctx.h"
#include "html/markup/attribute_names.h"
#include "layout_fixture.h"
#include "support/strings.h"

namespace {

using layout_test::caret_place;

// A context that belongs to one element, as an editor's does.
struct rooted_selection : html::selection_ctx {
  // Each test sets this before its first select; box is given here, so a and b lie inside it and c
  // does not.
  html::element* root = nullptr;
  html::element* get_root_element() override { return root; }
};

// Each p holds nothing but its text, so get_first_child on it yields the text node that the carets
// are placed in. Markup put before the text would shift those places.
const char* selection_page = "<div id=box><p id=a>first</p><p id=b>second</p></div><p id=c>outside</p>";

TEST(SelectionQueries, SelectSetsBothEndsOrCollapses) {
  layout_test::laid_out r = layout_test::lay_out(selection_page, 400, 200);
  html::view* v = r.view.ptr();
  html::node* a = r.by_id(u"a")->get_first_child();
  html::node* b = r.by_id(u"b")->get_first_child();
  html::selection_ctx sel;
  // The caret comes first and the anchor second, here with the caret later in the document than
  // the anchor.
  ASSERT_TRUE(sel.select(v, caret_place(b, 2, false), caret_place(a, 1, false)));
  EXPECT_TRUE(sel.anchor.same_as(caret_place(a, 1, false)));
  EXPECT_TRUE(sel.caret.same_as(caret_place(b, 2, false)));
  // A default-made bookmark is not valid. The anchor left at offset 1 of a by the previous call
  // must not survive this one.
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
  // A valid selection comes first, so that the refused calls below have something they could
  // wrongly overwrite.
  ASSERT_TRUE(sel.select(v, caret_place(a, 2, false), caret_place(a, 0, false)));
  EXPECT_FALSE(sel.select(v, caret_place(c, 1, false), caret_place(a, 0, false)));
  // Here the caret is acceptable and only the anchor is outside. If select stored the caret before
  // checking the anchor, the caret would now be at offset 1 and the check for offset 2 below would
  // fail.
  EXPECT_FALSE(sel.select(v, caret_place(a, 1, false), caret_place(c, 0, false)));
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
  // The range runs from offset 1 of "first" to offset 2 of "second", so it cuts into both
  // paragraphs and holds neither whole. That is why the search for p finds nothing.
  sel.select(v, caret_place(b, 2, false), caret_place(a, 1, false));
  EXPECT_TRUE(sel.contains_position(v, caret_place(a, 1, false)));
  EXPECT_TRUE(sel.contains_position(v, caret_place(b, 1, false)));
  EXPECT_FALSE(sel.contains_position(v, caret_place(b, 2, false))) << "the end itself lies outside";
  EXPECT_FALSE(sel.contains_position(v, caret_place(a, 0, false)));
  EXPECT_EQ(sel.find_first_in_selection(v, u"p"), nullptr);
  // From the start to the end of box both paragraphs are wholly inside, while c stays out, so the
  // search gives two elements in document order.
  sel.select(v, box->make_end_position(), box->make_start_position());
  html::element_list found;
  sel.find_all_in_selection(v, found, u"p");
  ASSERT_EQ(found.length(), 2u);
  EXPECT_EQ(found[0].ptr(), r.by_id(u"a"));
  EXPECT_EQ(sel.find_first_in_selection(v, u"#b"), r.by_id(u"b"));
  EXPECT_EQ(sel.caret_element(v), nullptr);
}

const char* cells_page =
    "<p id=out>outside</p><table><tr><td id=a1>a1</td><td id=s colspan=2>s</td></tr>"
    "<tr><td id=b1>b1</td><td id=b2>b2</td><td id=b3>b3</td></tr></table>";

// One selection in the cells page and what the two queries must answer for it. They are
// independent: a cell spanning two columns gives both a caret element and a selection, while a
// single plain cell gives only the former.
struct cell_case {
  const char* name;
  const char16_t* caret;  // the id of the element whose text holds the end
  const char16_t* anchor;
  bool whole;             // both ends at the element's own start and end instead
  const char* caret_element;
  bool has_selection;
};

const cell_case cell_cases[] = {
    {"both ends in one cell's text", u"a1", u"a1", false, "a1", false},
    {"a cell selected whole", u"a1", u"a1", true, "a1", false},
    {"a spanning cell selected whole covers two columns", u"s", u"s", true, "s", true},
    {"ends in two cells", u"b2", u"a1", false, "", true},
    {"ends in two cells of one row", u"b3", u"b1", false, "", true},
    {"one end outside the table", u"a1", u"out", false, "", false},
    {"no table", u"out", u"out", false, "", false},
};

TEST(SelectionQueries, CaretElementAndCellBlocks) {
  layout_test::laid_out r = layout_test::lay_out(cells_page, 400, 200);
  html::view* v = r.view.ptr();
  for (const cell_case& c : cell_cases) {
    SCOPED_TRACE(c.name);
    html::element* caret_host = r.by_id(c.caret);
    html::element* anchor_host = r.by_id(c.anchor);
    // A fresh context for each case keeps the ends and section of one case from reaching the next.
    html::selection_ctx sel;
    if (c.whole)
      sel.select(v, caret_host->make_end_position(), anchor_host->make_start_position());
    else
      sel.select(v, caret_place(caret_host->get_first_child(), 1, false), caret_place(anchor_host->get_first_child(), 0, false));
    html::element* cell = sel.caret_element(v);
    // A null cell becomes an empty string, so one comparison covers both outcomes.
    EXPECT_EQ(cell ? test_support::ascii(cell->attributes.get(html::attribute::id_id)) : std::string(), c.caret_element);
    EXPECT_EQ(sel.has_selection(v), c.has_selection);
    // The pointer is tested first, so a missing section fails the expectation instead of being
    // dereferenced.
    if (c.has_selection) EXPECT_TRUE(sel.section && sel.section->is_table_body());
  }
  // A context on which select was not called must answer both queries too.
  html::selection_ctx none;
  EXPECT_FALSE(none.has_selection(v));
  EXPECT_EQ(none.caret_element(v), nullptr);
}

}  // namespace
