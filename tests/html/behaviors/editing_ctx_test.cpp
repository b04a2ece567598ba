// The selectable area as the context edits reach it through: the editing root and the block a
// node or position belongs to, the selection set and read back, an action undone and redone
// over the area's selection; and counting caret positions with bookmarks.
#include <gtest/gtest.h>

#include <string>

#include "controls_page.h"
#include "html/behaviors/action_stack.h"
#include "html/behaviors/atomic_edits.h"
#include "html/behaviors/htmlarea_ctl.h"
#include "html/dom/text.h"
#include "support/edit_dump.h"

namespace {

using controls_test::control_of;
using html::bookmark;
using html::behavior::htmlarea_ctl;

struct area_page : controls_test::controls_page {
  // The "behavior: selectable" style gives the div its htmlarea_ctl, which area() looks up and
  // dereferences. The last paragraph is a sibling of the div, so it lies outside the editing root.
  area_page()
      : controls_page("<div id=area style='behavior: selectable'><p id=p1>one <b id=b>two</b></p>"
                      "<table><tr><td id=cell>cell</td></tr></table></div><p id=outside>out</p>") {}
  htmlarea_ctl& area() const { return *control_of<htmlarea_ctl>(at(u"area")); }
  // The id must name an element whose first child is the text wanted: "p1" gives "one " and not
  // the "two" inside b, which is reached by "b".
  bookmark in_text(const char16_t* id, int pos, bool after = false) const { return {at(id)->children[0], pos, after}; }
};

TEST(EditingContext, TheAreaAnswersItsRootAndTheBlockOfANode) {
  area_page p;
  htmlarea_ctl& a = p.area();
  EXPECT_EQ(a.get_root(), p.at(u"area"));
  EXPECT_EQ(a.root_for_node(nullptr), nullptr);
  EXPECT_EQ(a.root_for_node(p.at(u"cell")->children[0].ptr()), p.at(u"cell")) << "a cell is a block container";
  EXPECT_EQ(a.root_for_node(p.at(u"b")), p.at(u"area")) << "a paragraph is not";
  EXPECT_EQ(a.root_for_node(p.at(u"outside")), p.at(u"area")) << "a block outside the root reads as the root";
  EXPECT_EQ(a.root_for_bookmark(p.in_text(u"cell", 2)), p.at(u"cell"));
  // A bookmark with no node falls back to the root, while a null node above gives null.
  EXPECT_EQ(a.root_for_bookmark(bookmark()), p.at(u"area"));
}

TEST(EditingContext, TheSelectionGoesThroughTheAreaAndAnActionRestoresIt) {
  area_page p;
  htmlarea_ctl& a = p.area();
  // The caret comes first and the anchor second, so this selects "one" with the caret at its end.
  ASSERT_TRUE(a.set_selection(p.v(), p.in_text(u"p1", 3), p.in_text(u"p1", 0)));
  EXPECT_TRUE(a.get_caret().same_as(p.in_text(u"p1", 3)));
  EXPECT_TRUE(a.get_anchor().same_as(p.in_text(u"p1", 0)));

  html::behavior::action_stack stack(a, p.at(u"area"));
  const std::string before = edit_dump(p.at(u"area"));
  ASSERT_TRUE(stack.run_edit_action(p.v(), u"delete range", [&](html::behavior::action* act) {
    // Removing positions 0 to 3 of "one " leaves the space. The bookmark returned becomes the
    // caret, and the empty second one leaves no anchor.
    bookmark at = html::behavior::delete_text_range::exec(p.v(), a, act, p.at(u"p1")->children[0].ptr(), 0, 3);
    return a.set_selection(p.v(), at, {});
  }));
  const std::string edited = edit_dump(p.at(u"area"));
  EXPECT_NE(edited, before);
  ASSERT_TRUE(stack.undo(p.v()));
  EXPECT_EQ(edit_dump(p.at(u"area")), before);
  // The selection was set with caret 3 and anchor 0. Undo restores the same range with its ends
  // swapped, so each end is checked by itself.
  EXPECT_TRUE(a.get_anchor().same_as(p.in_text(u"p1", 3))) << "the range comes back with the caret at the old anchor";
  EXPECT_TRUE(a.get_caret().same_as(p.in_text(u"p1", 0)));
  ASSERT_TRUE(stack.redo(p.v()));
  EXPECT_EQ(edit_dump(p.at(u"area")), edited);
}

TEST(EditingContext, MovingInTheRootStaysInsideIt) {
  area_page p;
  bookmark b = p.in_text(u"p1", 0);
  // The bookmark is moved in place, and a refused move must leave it where it was. Here 0 asks for
  // the previous stop and 1 for the next.
  EXPECT_FALSE(p.area().move_caret_in_root(p.v(), b, 0, {})) << "no stop before the first";
  EXPECT_TRUE(b.same_as(p.in_text(u"p1", 0)));
  EXPECT_TRUE(p.area().move_caret_in_root(p.v(), b, 1, {}));
  EXPECT_TRUE(b.is_inside(p.at(u"area")));
}

TEST(BookmarkSteps, StepAndDistanceCountTheNodesOwnPositions) {
  area_page p;
  const bookmark start = p.in_text(u"p1", 0), two = p.in_text(u"b", 1);
  // The exact count is left open, as crossing into b takes positions of its own. The tests below
  // need only that distance is signed and that step undoes it.
  int32_t n = bookmark::distance(start, two);
  ASSERT_GT(n, 4) << "four characters of the first text, then into b";
  EXPECT_EQ(bookmark::distance(two, start), -n);
  EXPECT_EQ(bookmark::distance(start, start), 0);
  bookmark walked = start;
  ASSERT_TRUE(walked.step(n));
  EXPECT_TRUE(walked.same_as(two));
  ASSERT_TRUE(walked.step(-n));
  EXPECT_TRUE(walked.same_as(start));

  struct refusal {
    const char* name;
    bookmark from;
    int32_t count;
  };
  // Each row must make step return false. INT32_MIN has no positive counterpart in int32_t, so a
  // backward walk cannot simply negate its count.
  const refusal refused[] = {
      {"not live", bookmark(), 1},
      {"detached", bookmark{html::node_handle(new html::text(u"x")), 0, false}, 1},
      {"past the document", p.in_text(u"outside", 0), INT32_MAX},
      {"before the document", start, INT32_MIN},
  };
  for (const refusal& r : refused) {
    bookmark b = r.from;
    EXPECT_FALSE(b.step(r.count)) << r.name;
  }
  // Zero is also the distance between equal positions, so it does not prove that two bookmarks
  // coincide.
  EXPECT_EQ(bookmark::distance(bookmark(), start), 0) << "nothing to count from";
}

}  // namespace
