// Deep copies of value trees: members copied so that the copy changes alone, names bound by
// the table replaced, everything else equal to what it was copied from.
#include "html/css/css_value_copy.h"

#include <gtest/gtest.h>

#include "tool/value/value_items.h"
#include "tool/value/value_objects.h"

namespace {

using tool::value;

// [accent, rgb(1, other), {size: [2px accent]}]
value declared_tree() {
  auto* call = new tool::function_value();
  call->name = u"rgb";
  call->items.push_value(value::make_int(1));
  call->items.push_value(value::make_symbol(u"other"));
  value inner = value::make_array(2, value::list_space);
  inner.get_array()->items[0] = value::make_length(2, value::unit_px);
  inner.get_array()->items[1] = value::make_symbol(u"accent");
  value map = value::make_map();
  tool::set_item(map, value::make_symbol(u"size"), inner);
  value tree = value::make_array(3, value::list_comma);
  tree.get_array()->items[0] = value::make_symbol(u"accent");
  tree.get_array()->items[1] = value::make_function(call);
  tree.get_array()->items[2] = map;
  return tree;
}

TEST(CssValueCopy, CopiesMembersAndBindsNames) {
  value tree = declared_tree();
  html::named_constants none;
  value plain = html::css_value_copy(tree, none);
  EXPECT_EQ(plain, tree);
  EXPECT_EQ(plain.units(), value::list_comma);
  // Each level is a copy of its own: changing the copy's inner array leaves the tree's.
  value copied_inner = tool::item_at(tool::item_at(plain, 2), 0);
  copied_inner.get_array()->items[0] = value::make_int(7);
  EXPECT_EQ(tool::item_at(tool::item_at(tool::item_at(tree, 2), 0), 0), value::make_length(2, value::unit_px));
  EXPECT_NE(tool::item_at(plain, 1).get_function(), tool::item_at(tree, 1).get_function());

  html::named_constants constants;
  constants.set(tool::ustring(u"accent"), value::make_color(0x00336699));
  value bound = html::css_value_copy(tree, constants);
  EXPECT_EQ(tool::item_at(bound, 0), value::make_color(0x00336699));
  EXPECT_EQ(tool::item_at(tool::item_at(tool::item_at(bound, 2), 0), 1), value::make_color(0x00336699));
  // An unbound name stays a name, and the call keeps its name and kind.
  value call = tool::item_at(bound, 1);
  ASSERT_TRUE(call.is_function());
  EXPECT_EQ(call.get_function()->name, tool::ustring(u"rgb"));
  EXPECT_EQ(tool::item_at(call, 1), value::make_symbol(u"other"));
  // The tree itself still holds its names.
  EXPECT_EQ(tool::item_at(tree, 0), value::make_symbol(u"accent"));
}

}  // namespace
