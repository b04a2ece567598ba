// The rich-text editor's main road by the view's input entries: a click into the content,
// typing, Ctrl+B and more typing, Enter, Ctrl+NumpadMultiply, Tab, a committed composition, then
// Ctrl+Z twice and Ctrl+Y;
// each step's tree, and undoing every step gives back the first.
#include <gtest/gtest.h>

#include <string>

#include "html/behaviors/control_keys.h"
#include "richtext_page.h"

namespace {

using controls_test::richtext_page;
namespace keys = html::behavior::keys;

constexpr int key_numpad_multiply = 332, key_tab = 258, key_y = 89, key_z = 90;

TEST(RichtextMainRoad, ClickTypeFormatBreakListTabUndoRedo) {
  richtext_page p("<p>x</p>");
  const std::string first = p.dump();
  // Into the end of the paragraph's text.
  gool::rect box = p.in({0, 0}, 1).caret_rect(p.v());
  gool::point at{box.right + 40, (box.top + box.bottom) / 2};
  p.move(at);
  p.down(at);
  p.up(at);
  p.settle();
  ASSERT_EQ(controls_test::position_text(p.editor->get_caret()), "\"x\" 1");
  p.type(u"ab");
  EXPECT_EQ(p.dump(), "div id=\"ed\"\n  p\n    \"xab\"\n");
  p.key(66, keys::ctrl);
  p.type(u"cd");
  const std::string bold = "div id=\"ed\"\n  p\n    \"xab\"\n    b\n      \"cd\"\n";
  EXPECT_EQ(p.dump(), bold);
  p.key(keys::enter);
  const std::string broken = p.dump();
  EXPECT_EQ(broken, "div id=\"ed\"\n  p\n    \"xab\"\n    b\n      \"cd\"\n  p\n    \"\"\n");
  p.key(key_numpad_multiply, keys::ctrl);
  const std::string listed = p.dump();
  EXPECT_EQ(listed, "div id=\"ed\"\n  p\n    \"xab\"\n    b\n      \"cd\"\n  ul\n    li\n      \"\"\n");
  p.key(key_tab);
  // The tab, at the end of the item, is stored as a tab.
  const std::string tabbed = p.dump();
  EXPECT_EQ(tabbed, "div id=\"ed\"\n  p\n    \"xab\"\n    b\n      \"cd\"\n  ul\n    li\n      \"\\u0009\"\n");
  // A composition shown, then committed: typed once, as text.
  p.v()->on_composition(0, u"e", {}, -1);
  p.v()->on_composition(1, u"\u00e9", {}, -1);
  p.settle();
  const std::string composed = p.dump();
  EXPECT_EQ(composed, "div id=\"ed\"\n  p\n    \"xab\"\n    b\n      \"cd\"\n  ul\n    li\n      \"\\u0009\\u00e9\"\n");
  // The composition, then the tab, undone; the tab done again.
  p.key(key_z, keys::ctrl);
  EXPECT_EQ(p.dump(), tabbed);
  p.key(key_z, keys::ctrl);
  EXPECT_EQ(p.dump(), listed);
  p.key(key_y, keys::ctrl);
  EXPECT_EQ(p.dump(), tabbed);
  while (p.editor->history.undo(p.v())) {
  }
  EXPECT_EQ(p.dump(), first);
}

}  // namespace
