// Character marks over ranges: a second application rewrites only the first character, replace
// with no names clears, the newest mark sits in the lowest byte and removal keeps the order,
// marks of a range merge, set_to_mark grows a position to its run. Queries never register
// names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/dom/element.h"
#include "html/layout/char_mark_ranges.h"
#include "html/layout/layout_fixture.h"
#include "html/markup/registry_lock.h"
#include "tool/containers/name_tree.h"

namespace {

using layout_test::caret_place;

// The strings own their text, and apply and clear pass them on as a slice over this vector, so the
// vector has to stay alive until the call returns. That is why both keep it in a local.
std::vector<tool::string> mark_names(std::initializer_list<const char*> names) {
  std::vector<tool::string> out;
  for (const char* n : names) out.emplace_back(n);
  return out;
}

// The registry is shared, so the count is read under its lock; the guard is released only after
// the return value has been computed.
size_t registered_marks() {
  tool::auto_lock guard(html::registry_lock());
  return html::char_mark_names().count();
}

// One paragraph whose single text node holds characters 0 to 5. Members initialise in declaration
// order, so r has to stay above t, which points into its document.
struct mark_page {
  layout_test::laid_out r = layout_test::lay_out("<p id=p>abcdef</p>", 200, 50);
  html::node* t = r.by_id(u"p")->get_first_child();
  html::bookmark at(int i) const { return caret_place(t, i, false); }
  html::bookmark end() const { return t->make_end_position(); }
  // Marks from character `from` up to but not including `to`: apply(2, at(3), ...) touches
  // character 2 alone. The result counts the characters rewritten, not the marks added.
  size_t apply(int from, html::bookmark to, std::initializer_list<const char*> names, bool replace = false) {
    std::vector<tool::string> n = mark_names(names);
    return html::apply_marks_to_range(r.view.ptr(), at(from), to, tool::slice<tool::string>(n.data(), n.size()), replace);
  }
  size_t clear(int from, html::bookmark to, std::initializer_list<const char*> names) {
    std::vector<tool::string> n = mark_names(names);
    return html::clear_marks_from_range(r.view.ptr(), at(from), to, tool::slice<tool::string>(n.data(), n.size()));
  }
};

TEST(CharMarkRanges, ApplyClearAndOrder) {
  mark_page m;
  EXPECT_EQ(m.apply(0, m.end(), {"alpha"}), 6u) << "an unmarked range: every character";
  EXPECT_EQ(m.apply(0, m.end(), {"alpha"}), 1u) << "again: only the first";
  EXPECT_EQ(m.apply(0, m.end(), {}, true), 6u);
  EXPECT_EQ(html::marks_of_range(m.at(0), m.end()), 0u) << "replace with no names clears";

  // Passing true registers a name that is still unknown, so the ids exist before the words below
  // are composed from them.
  uint8_t a = html::mark_id_of("ma", true), b = html::mark_id_of("mb", true), c = html::mark_id_of("mc", true);
  m.apply(2, m.at(3), {"ma"});
  m.apply(2, m.at(3), {"mb"});
  m.apply(2, m.at(3), {"mc"});
  EXPECT_EQ(m.t->get_char_mark(2), uint64_t(c) | uint64_t(b) << 8 | uint64_t(a) << 16) << "newest lowest";
  m.clear(2, m.at(3), {"mb"});
  // Taking out the middle byte closes the gap: the id of "ma" moves down from bits 16-23 to bits
  // 8-15.
  EXPECT_EQ(m.t->get_char_mark(2), uint64_t(c) | uint64_t(a) << 8);
  // Now character 2 holds mc, ma and character 4 holds mb. The walk takes mc first, ma pushes it
  // up one byte, and mb pushes both up again.
  m.apply(4, m.at(5), {"mb"});
  // Each id joins the merged word as its newest, in the walk's order.
  EXPECT_EQ(html::marks_of_range(m.at(0), m.end()), uint64_t(b) | uint64_t(a) << 8 | uint64_t(c) << 16);
  EXPECT_EQ(html::marks_of_range(m.at(2), m.at(2)), m.t->get_char_mark(2)) << "one position: its own word";
  m.clear(0, m.end(), {});
  EXPECT_EQ(html::marks_of_range(m.at(0), m.end()), 0u) << "no names: every mark comes off";

  // A ninth mark is dropped.
  for (int i = 0; i < 9; ++i) m.apply(0, m.at(1), {("m" + std::to_string(i)).c_str()});
  uint64_t word = m.t->get_char_mark(0);
  // Character 0 was cleared above, so m0 to m7 fill its eight bytes and the oldest, m0, ends in
  // the top one.
  EXPECT_EQ(word >> 56, uint64_t(html::mark_id_of("m0", false)));
  EXPECT_FALSE(html::marks_hold(word, html::mark_id_of("m8", false)));
  html::bookmark none;
  EXPECT_EQ(html::apply_marks_to_range(m.r.view.ptr(), none, m.end(), {}, false), 0u) << "a bad bookmark";
}

TEST(CharMarkRanges, SetToMark) {
  mark_page m;
  m.apply(1, m.at(4), {"word"});
  // Character 2 lies inside the marked run 1 to 3, so the start has to move back as well as the
  // end forward.
  html::bookmark start = m.at(2), end;
  tool::ustring text;
  ASSERT_TRUE(start.set_to_mark(end, text, "word"));
  EXPECT_TRUE(text == u"bcd");
  EXPECT_EQ(start.caret_offset(), 1);
  EXPECT_EQ(end.caret_offset(), 4);
  // On failure neither bookmark may change, which is why the output one begins at a known
  // position.
  html::bookmark plain = m.at(5), untouched = m.at(0);
  EXPECT_FALSE(plain.set_to_mark(untouched, text, "word"));
  EXPECT_EQ(plain.pos, 5);
  EXPECT_EQ(untouched.pos, 0);
  // A run reaching the node's end ends with it.
  m.apply(4, m.end(), {"tail"});
  html::bookmark last = m.at(5), tail_end;
  ASSERT_TRUE(last.set_to_mark(tail_end, text, "tail"));
  EXPECT_TRUE(text == u"ef");
}

TEST(CharMarkRanges, QueriesDoNotRegister) {
  mark_page m;
  EXPECT_EQ(html::mark_id_of("misspell", false), html::misspell_mark);
  // Counted after the page is built, so names registered by loading it don't disturb the
  // comparison.
  size_t before = registered_marks();
  EXPECT_FALSE(m.t->test_char_mark(0, "never-registered-mark"));
  html::bookmark start = m.at(0), end;
  tool::ustring text;
  EXPECT_FALSE(start.set_to_mark(end, text, "another-unregistered-mark"));
  // The name is on no character, yet the result is 1, as for a repeated apply: it can't be read as
  // the number of marks removed.
  EXPECT_EQ(m.clear(0, m.end(), {"a-third-unregistered-mark"}), 1u);
  EXPECT_EQ(registered_marks(), before);
}

// A position's word is read only where the position is set, its node connected and in an
// element; everywhere else it is 0.
TEST(CharMarkRanges, MarksAtLivePositionsOnly) {
  mark_page m;
  m.apply(0, m.end(), {"live"});
  uint64_t word = m.t->get_char_mark(1);
  ASSERT_NE(word, 0u);
  tool::handle<html::node> loose = m.t->clone_node();
  ASSERT_TRUE(loose->set_char_mark(1, word));
  struct row {
    const char* name;
    html::bookmark at;
    uint64_t word;
  } rows[] = {
      {"live", m.at(1), word},
      {"unset position", caret_place(m.t, html::bookmark::unset, false), 0},
      {"no node", html::bookmark{}, 0},
      {"not connected", caret_place(loose.ptr(), 1, false), 0},
  };
  for (const row& r : rows) EXPECT_EQ(html::marks_at(r.at), r.word) << r.name;
}

}  // namespace
