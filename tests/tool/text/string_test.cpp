/*
 * Checks the reference-counted string and the slices that view it. Copies share one block, so the
 * tests compare block addresses, reference counts and text to see when a write stays in place and
 * when it must copy. Later tests cover sources that lie inside the string's own buffer, the wiping
 * of freed text, and slice searching and copying.
 */
#include "tool/text/string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tool/memory.h"

namespace {

using tool::string;
using tool::ustring;
using tool::wchars;

TEST(String, empty_sources_share_the_empty_block) {
  string a((const char*)nullptr), b(""), c;
  EXPECT_EQ(a.block(), c.block());
  EXPECT_EQ(b.block(), c.block());
  EXPECT_EQ(a.length(), 0u);
  EXPECT_STREQ(a.c_str(), "");
  EXPECT_TRUE(ustring(u"").is_empty());
}

TEST(String, append_writes_in_place_or_copies_a_shared_block) {
  ustring s(u"xy");
  // Growing to 10 and shrinking back to 2 leaves spare capacity, so the three characters appended
  // below fit without a new block.
  s.set_length(10);
  s.set_length(2);
  const char16_t* before = s.c_str();
  s.append(wchars(u"abc"));
  EXPECT_EQ(s.c_str(), before) << "spare capacity: written in place";
  EXPECT_TRUE(s == u"xyabc");

  ustring shared = s;
  // The block now has two holders, so the append has to move s to a block of its own.
  s.append(u'!');
  EXPECT_TRUE(s == u"xyabc!");
  EXPECT_TRUE(shared == u"xyabc") << "the other holder keeps the old text";
}

TEST(String, set_length_grows_by_half_again_and_keeps_the_text) {
  string s("abc");
  EXPECT_EQ(s.capacity(), 3u);
  s.set_length(5, true);
  // The capacity of 7 is the requested 5 plus half of it, rounded down to 2.
  EXPECT_EQ(s.capacity(), 7u);
  EXPECT_EQ(std::memcmp(s.c_str(), "abc", 3), 0);
  EXPECT_EQ(s.c_str()[5], 0);
  // Shrinking to one character can leave "bc" behind in the buffer. The next growth has to clear
  // those places too, which is why the loop starts at index 1.
  s.set_length(1);
  s.set_length(20, true);
  EXPECT_EQ(s.c_str()[0], 'a');
  for (size_t i = 1; i <= 20; ++i) EXPECT_EQ(s.c_str()[i], 0) << "past the kept text, at " << i;
  // A length of zero returns false even though the string is emptied as asked.
  EXPECT_FALSE(s.set_length(0));
  EXPECT_TRUE(s.is_empty());
}

TEST(String, assign_from_own_characters) {
  string s("hello");
  // The source lies inside the buffer being assigned to, so it must be read before that buffer is
  // overwritten or released.
  s.assign(s.to_slice().sub(1, 3));
  EXPECT_TRUE(s == "ell");

  string t("hello");
  string other = t;  // shared block
  t.assign(t.to_slice().sub(1, 3));
  EXPECT_TRUE(t == "ell");
  EXPECT_TRUE(other == "hello");

  string u("abc");
  // Growing may move the text to a new block while the slice still points at the old one.
  u.append(u.to_slice());
  EXPECT_TRUE(u == "abcabc");
}

TEST(String, copies_share_moves_steal) {
  ustring a(u"text");
  ustring b = a;
  EXPECT_EQ(a.block(), b.block());
  EXPECT_EQ(a.ref_count(), 2);
  ustring c = std::move(b);
  EXPECT_TRUE(b.is_empty());
  // The move handed over b's reference without adding one, so a and c are the two holders.
  EXPECT_EQ(a.ref_count(), 2);
  c = a;  // same block: nothing changes
  EXPECT_EQ(a.ref_count(), 2);
}

TEST(String, plus_slice_and_replace_char) {
  ustring a(u"a\\b\\c");
  EXPECT_EQ(a.replace_char(u'\\', u'/'), 2u);
  EXPECT_TRUE(a == u"a/b/c");
  // Adding nothing returns the same block instead of a copy.
  EXPECT_EQ(a.plus_slice(wchars()).block(), a.block());
  EXPECT_TRUE(a.plus_slice(u"!") == u"a/b/c!");
  EXPECT_TRUE(ustring().plus_slice(u"z") == u"z");
  EXPECT_TRUE(ustring::construct_fill(u'-', 3) == u"---");
}

// The observer receives just a block and its size, so the address to look for and the bytes found
// pass through these two globals.
std::vector<unsigned char> freed_text;
const char16_t* watched;
void watch(const void* block, size_t size) {
  auto* b = static_cast<const tool::string_block<char16_t>*>(block);
  // Other blocks may be freed while the observer is set; the address comparison skips them. The
  // bytes are copied here because the memory is about to go.
  if (b->chars == watched) freed_text.assign(reinterpret_cast<const unsigned char*>(b->chars),
                                             reinterpret_cast<const unsigned char*>(b->chars + b->capacity));
}

TEST(String, secure_release_wipes_the_last_copy) {
  ustring secret(u"hunter2");
  ustring copy = secret;
  freed_text.clear();
  watched = secret.c_str();
  auto previous = tool::memory::set_free_observer(watch);
  secret.clear_secure();
  EXPECT_TRUE(freed_text.empty()) << "another holder remains: nothing freed";
  copy.clear_secure();
  // Put back before the ASSERT below, which leaves the test at once when it fails.
  tool::memory::set_free_observer(previous);
  ASSERT_EQ(freed_text.size(), 7 * sizeof(char16_t));
  for (unsigned char c : freed_text) EXPECT_EQ(c, 0);
}

TEST(Slice, index_of_and_copy_from) {
  wchars abc(u"abc");
  EXPECT_EQ(abc.index_of(wchars(u"b")), 1);
  // An empty needle counts as not found, unlike in std::string, where it is found at 0.
  EXPECT_EQ(abc.index_of(wchars(u"")), -1);
  EXPECT_EQ(abc.index_of(wchars(u"abcd")), -1);
  EXPECT_EQ(abc.index_of(wchars(u"bc")), 1);
  EXPECT_TRUE(abc.ends_with(u"bc"));
  EXPECT_TRUE(tool::chars("a/b/c").after_last('/') == "c");

  char buf[8] = "abcdefg";
  tool::tslice<char> target(buf, 7);
  // Moves "cde" from index 2 to index 0 over a shared byte. The returned slice is the part of the
  // target left unwritten, 7 - 3 = 4 characters.
  auto rest = target.copy_from(tool::chars(buf + 2, 3));  // overlapping
  EXPECT_EQ(std::string(buf, 7), "cdedefg");
  EXPECT_EQ(rest.length, 4u);
  EXPECT_EQ(rest.start, buf + 3);
  // Three characters do not fit in a target of two, so no room is left over.
  EXPECT_EQ(tool::tslice<char>(buf, 2).copy_from("xyz").length, 0u);
}

}  // namespace
