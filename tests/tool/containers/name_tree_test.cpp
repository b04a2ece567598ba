/*
 * Interns names in a tree that gives each new one the next number from 1, and checks that number,
 * the spelling kept and the refusal once the tree is full. Lookups run through intern(), which
 * adds, and find(), which does not. The last test covers the attribute names, whose ids start at 0
 * and whose table is shared by the whole process.
 */
#include "tool/containers/name_tree.h"

#include <gtest/gtest.h>

#include <string>

#include "html/markup/attribute_names.h"

namespace {

TEST(NameTree, numbers_and_first_spellings) {
  tool::name_tree t;
  EXPECT_EQ(t.name_at(1), nullptr);
  EXPECT_EQ(t.intern("width"), 1);
  EXPECT_EQ(t.intern("WIDTH"), 1);
  EXPECT_STREQ(t.name_at(1), "width");
  EXPECT_EQ(t.intern("colspan"), 2);
  EXPECT_EQ(t.intern("col"), 3) << "a prefix of a known name is a name of its own";
  EXPECT_EQ(t.intern("Colspan"), 2);
  EXPECT_EQ(t.intern("co"), 4);
  // The empty name is a name like the others and takes a number; 0 is kept for absent or refused.
  EXPECT_EQ(t.intern(""), 5);
  EXPECT_EQ(t.intern(""), 5);
  EXPECT_STREQ(t.name_at(3), "col");
  EXPECT_EQ(t.name_at(0), nullptr);
  EXPECT_EQ(t.name_at(6), nullptr);
}

TEST(NameTree, non_ascii_bytes_compare_unchanged) {
  tool::name_tree t;
  EXPECT_EQ(t.intern("\xC3\x84rger"), 1);  // "Ärger": not lower-cased
  EXPECT_EQ(t.intern("\xC3\xA4rger"), 2);  // "ärger"
  EXPECT_EQ(t.intern("a"), 3);
  EXPECT_EQ(t.intern("\x7F"), 4);
  // The ASCII letters fold to lower case and the two bytes before them must match exactly, so this
  // finds name 1 and not name 2.
  EXPECT_EQ(t.intern("\xC3\x84RGER"), 1);
  EXPECT_EQ(t.intern("\xC3\xA4rger"), 2);
  EXPECT_EQ(t.intern("\x7F"), 4);
}

TEST(NameTree, refuses_names_once_its_links_are_full) {
  tool::name_tree t;
  // Names of 5 distinct characters and a terminator: 6 nodes each while the tree is sparse.
  std::string name = "a0000";
  uint16_t last = 0;
  size_t added = 0;
  for (int i = 0; i < 100000; ++i) {
    // Writes i in base 36, lowest digit first: 37 gives "a1100". Four digits allow 1,679,616
    // names, so none repeats within the loop.
    for (int d = 0, v = i; d < 4; ++d, v /= 36) name[1 + d] = "0123456789abcdefghijklmnopqrstuvwxyz"[v % 36];
    uint16_t n = t.intern(tool::string(name.c_str()));
    // The refused name stays in the variable and is tried again below, where it must still get 0.
    if (n == 0) break;
    ASSERT_EQ(n, last + 1);
    last = n;
    ++added;
  }
  ASSERT_LT(added, 100000u) << "the tree filled up";
  EXPECT_EQ(t.intern("a0000"), 1) << "known names are still found";
  EXPECT_EQ(t.intern(tool::string(name.c_str())), 0) << "a new name is refused";
  EXPECT_EQ(t.count(), added);
  for (uint16_t n = 1; n <= last; n += 997) EXPECT_EQ(t.intern(tool::string(t.name_at(n))), n);
}

TEST(NameTree, case_sensitive_trees_and_lookups_without_adding) {
  struct step {
    bool ignore_case;
    const char* name;
    uint16_t found;  // by find before interning; 0 absent
    uint16_t interned;
  };
  const step steps[] = {
      {true, "display", 0, 1}, {true, "Display", 1, 1}, {true, "disp", 0, 2},
      {false, "display", 0, 1}, {false, "Display", 0, 2}, {false, "display", 1, 1}, {false, "DISPLAY", 0, 3},
  };
  // Both trees go through the same steps with separate numbering, so "Display" is 1 in the folding
  // one and 2 in the exact one.
  tool::name_tree folding, exact(false);
  for (const step& s : steps) {
    SCOPED_TRACE(s.name);
    tool::name_tree& t = s.ignore_case ? folding : exact;
    // find() runs before intern(), so a find() that added the name would show as a wrong number in
    // a later step.
    EXPECT_EQ(t.find(tool::chars(s.name)), s.found);
    EXPECT_EQ(t.intern(tool::chars(s.name)), s.interned);
  }
  EXPECT_STREQ(exact.name_at(2), "Display");
  EXPECT_EQ(exact.find(tool::chars("display\0tail", 12)), 1) << "a name ends at its first 0 byte";
  EXPECT_EQ(exact.intern(tool::chars("disp\0lay", 9)), 4);
  EXPECT_STREQ(exact.name_at(4), "disp");
}

TEST(AttributeNames, ids_count_from_zero_and_unknown_ids_give_the_first_name) {
  uint32_t first = html::attribute_id_of("velko-test-first");
  // Read from the table instead of assumed, since another test may have taken id 0 already.
  const tool::string first_name = html::attribute_name_of(0);
  uint32_t id = html::attribute_id_of("Velko-Test-Colspan");
  EXPECT_EQ(html::attribute_id_of("velko-test-colspan"), id);
  EXPECT_TRUE(html::attribute_name_of(id) == "Velko-Test-Colspan") << "the first spelling";
  EXPECT_TRUE(html::attribute_name_of(first) == "velko-test-first");
  // One past the newest id, provided this name was not known before. The largest value in the list
  // below is the one that would wrap to 0 if 1 were added.
  uint32_t count = html::attribute_id_of("velko-test-last") + 1;
  for (uint32_t unknown : {count, count + 100, 0xFFFFFFFEu, 0xFFFFFFFFu})
    EXPECT_TRUE(html::attribute_name_of(unknown) == first_name) << unknown;
}

}  // namespace
