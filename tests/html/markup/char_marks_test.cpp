#include "html/markup/char_marks.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "html/markup/registry_lock.h"
#include "tool/lock.h"
#include "tool/containers/name_tree.h"

namespace {

// The names of ids 1 to n (entry 0 is empty), registering marks until there are n. The ids
// are taken as they come: other tests of the process register marks too.
std::vector<std::string> first_marks(size_t n) {
  tool::auto_lock guard(html::registry_lock());
  tool::name_tree& marks = html::char_mark_names();
  for (int i = 1; marks.count() < n; ++i) marks.intern(tool::chars(("velko-mark-" + std::to_string(i)).c_str()));
  std::vector<std::string> names(1);
  for (uint32_t id = 1; id <= n; ++id) names.push_back(marks.name_at(id));
  return names;
}

TEST(CharMarks, sets_list_their_names_up_to_the_first_zero_byte) {
  std::vector<std::string> names = first_marks(8);
  struct set_case {
    html::char_mark_t set;
    std::vector<int> ids;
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
    tool::array<tool::string> listed = html::marks_to_names(c.set);
    ASSERT_EQ(listed.length(), c.ids.size());
    for (size_t i = 0; i < c.ids.size(); ++i) EXPECT_TRUE(listed[i] == names[c.ids[i]].c_str()) << i;
  }
}

TEST(CharMarks, contain_compares_the_ids_of_the_set) {
  std::vector<std::string> names = first_marks(3);
  std::string upper_2 = names[2];
  for (char& c : upper_2) c = char(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(html::marks_contain(0x0302, names[3].c_str()));
  EXPECT_TRUE(html::marks_contain(0x0302, upper_2.c_str())) << "names ignore case";
  EXPECT_FALSE(html::marks_contain(0x0302, names[1].c_str()));
  EXPECT_FALSE(html::marks_contain(0x030200, names[3].c_str())) << "the zero byte ends the set";
  EXPECT_FALSE(html::marks_contain(0, names[1].c_str()));
  EXPECT_FALSE(html::marks_contain(0x01, "velko-mark-new")) << "a new name is absent";
  tool::auto_lock guard(html::registry_lock());
  EXPECT_EQ(html::char_mark_names().find(tool::chars("velko-mark-new")), 0) << "and a query does not register it";
}

// Filling the registry to its last id runs in a child process: the other tests of this process
// still find ids free for the marks they name.
TEST(CharMarks, ids_past_254_never_match) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::vector<std::string> names = first_marks(255);
        bool ok = html::marks_contain(0xFE, names[254].c_str()) && !html::marks_contain(0xFF, names[255].c_str());
        // Registered at start-up, "misspell" keeps the first id.
        ok = ok && html::mark_id_of("misspell", true) == html::misspell_mark && html::marks_contain(0x01, "MisSpell");
        ok = ok && html::mark_id_of("one-name-too-many", true) == 0;
        std::_Exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
