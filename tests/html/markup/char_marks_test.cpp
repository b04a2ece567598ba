#include "html/markup/char_marks.h"

#include <gtest/gtest.h>

#include <string>

#include "html/markup/registry_lock.h"
#include "tool/lock.h"
#include "tool/containers/name_tree.h"

namespace {

// Registers the marks "velko-mark-1" ... "velko-mark-n" in that order (they may be there
// already) and answers the id of the first.
uint16_t register_marks(int n) {
  tool::auto_lock guard(html::registry_lock());
  uint16_t first = html::char_mark_names().intern(tool::chars("velko-mark-1"));
  for (int i = 2; i <= n; ++i) html::char_mark_names().intern(tool::chars(("velko-mark-" + std::to_string(i)).c_str()));
  return first;
}

TEST(char_marks, sets_list_their_names_up_to_the_first_zero_byte) {
  uint16_t first = register_marks(8);
  ASSERT_EQ(first, 1) << "the first marks of the process";
  struct set_case {
    html::char_mark_t set;
    std::vector<int> marks;  // velko-mark-N
  };
  const set_case cases[] = {
      {0x0807060504030201ull, {1, 2, 3, 4, 5, 6, 7, 8}},
      {0x0807060504030200ull, {}},
      {0, {}},
      {0x0000000000000302ull, {2, 3}},
      {0x0101010100000005ull, {5}},
  };
  for (const set_case& c : cases) {
    SCOPED_TRACE(c.set);
    tool::array<tool::string> names = html::marks_to_names(c.set);
    ASSERT_EQ(names.length(), c.marks.size());
    for (size_t i = 0; i < c.marks.size(); ++i)
      EXPECT_TRUE(names[i] == ("velko-mark-" + std::to_string(c.marks[i])).c_str()) << i;
  }
}

TEST(char_marks, contain_compares_the_ids_of_the_set) {
  register_marks(3);
  EXPECT_TRUE(html::marks_contain(0x0302, "velko-mark-3"));
  EXPECT_TRUE(html::marks_contain(0x0302, "VELKO-MARK-2")) << "names ignore case";
  EXPECT_FALSE(html::marks_contain(0x0302, "velko-mark-1"));
  EXPECT_FALSE(html::marks_contain(0x030200, "velko-mark-3")) << "the zero byte ends the set";
  EXPECT_FALSE(html::marks_contain(0, "velko-mark-1"));
  EXPECT_FALSE(html::marks_contain(0x01, "velko-mark-new")) << "a new name is registered, and absent";
  tool::auto_lock guard(html::registry_lock());
  EXPECT_NE(html::char_mark_names().find(tool::chars("velko-mark-new")), 0);
}

TEST(char_marks, ids_past_254_never_match) {
  register_marks(260);
  tool::string name_254, name_255;
  {
    tool::auto_lock guard(html::registry_lock());
    name_254 = html::char_mark_names().name_at(254);
    name_255 = html::char_mark_names().name_at(255);
  }
  EXPECT_TRUE(html::marks_contain(0xFE, name_254));
  EXPECT_FALSE(html::marks_contain(0xFF, name_255));
}

}  // namespace
