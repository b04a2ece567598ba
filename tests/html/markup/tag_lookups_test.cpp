#include "html/markup/tag_lookups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "html/markup/name_id_cache.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"

namespace {

tool::chars name_chars(const std::string& s) { return tool::chars(s.data(), s.size()); }

// Every answer, asked twice in any letter case (the second from what was kept), is the tag
// table's: names that share a slot, a name too long to keep, a new name and the ids around it.
TEST(TagLookups, AnswerAsTheTagTableDoes) {
  html::init_name_registries(true);
  html::tag_lookups lookups;
  const char* names[] = {"div",  "DIV",  "Span", "p",      "pre",    "td",     "tr",       "th",
                         "dl",   "a",    "b",    "i",      "table",  "TaBlE",  "textarea", "script",
                         "ab",   "abb",  "acb",  "adb",    "custom-tag-for-lookups", "x-new-one", "X-NEW-ONE"};
  for (int round = 0; round < 2; ++round)
    for (const char* name : names) {
      SCOPED_TRACE(name);
      int32_t id = lookups.id_of(name_chars(name));
      EXPECT_EQ(id, html::intern_tag_name_slice(name_chars(name)));
      EXPECT_EQ(lookups.kind_of(id), html::tag_kind(id));
      EXPECT_EQ(lookups.content_model_of(id), html::tag_content_model(id));
    }
  for (int32_t id : {-2, -1, 0, 5000})
    EXPECT_EQ(lookups.kind_of(id), html::tag_kind(id)) << id;
}

// A kept name is found by every byte and its length, and no other name finds its id: names
// that differ in either word, in length alone or in letter case, and names too long to keep.
TEST(NameIdCache, FindsOnlyTheNameItKept) {
  const char* names[] = {"", "a", "A", "ab", "ba", "abcdefgh", "abcdefgi", "abcdefghijklmn", "abcdefghijklmo",
                         "abcdefghijklmno"};
  using cache = html::name_id_cache;
  for (const char* kept : names)
    for (const char* asked : names) {
      SCOPED_TRACE(std::string(kept) + " / " + asked);
      cache c;
      c.keep(cache::key_of(name_chars(kept), false), 7);
      int32_t id = 0;
      bool keepable = std::string(kept).size() <= cache::longest;
      EXPECT_EQ(c.find(cache::key_of(name_chars(asked), false), id), keepable && std::string(kept) == asked);
    }
  cache c;
  c.keep(cache::key_of(name_chars("div"), false), 3);
  int32_t id = 0;
  EXPECT_TRUE(c.find(cache::key_of(name_chars("DiV"), true), id));
  EXPECT_EQ(id, 3);
}

// A key holds the name's bytes zero-padded in order, read in word-sized pieces, with only the
// ASCII capitals lowered when asked: every byte value at every place of names of every length.
TEST(NameIdCache, KeysHoldTheBytesInOrder) {
  using cache = html::name_id_cache;
  char bytes[cache::longest + 8];
  for (size_t length = 0; length <= cache::longest; ++length)
    for (size_t at = 0; at < std::max<size_t>(length, 1); ++at)
      for (int value = 1; value < 256; ++value) {
        std::memset(bytes, 'Q', sizeof bytes);
        if (length) bytes[at] = char(value);
        uint8_t expected[2][16] = {};
        for (size_t i = 0; i < length; ++i) {
          uint8_t b = uint8_t(bytes[i]);
          expected[0][i] = b;
          expected[1][i] = b >= 'A' && b <= 'Z' ? uint8_t(b + 32) : b;
        }
        for (int lower = 0; lower < 2; ++lower) {
          cache::key k = cache::key_of(tool::chars(bytes, length), lower == 1);
          ASSERT_EQ(k.length, length);
          ASSERT_EQ(std::memcmp(k.words, expected[lower], 16), 0)
              << "length " << length << ", byte " << value << " at " << at << (lower ? ", lowered" : "");
        }
      }
}

}  // namespace
