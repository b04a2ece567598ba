/*
 * Checks conversion between UTF-8, ANSI and wide text, white-space trimming, the reading of an
 * "on" value, and a pool that compares its keys without case.
 */
#include "tool/text/string_convert.h"

#include <gtest/gtest.h>

#include "support/strings.h"
#include "tool/containers/pool.h"
#include "tool/text/ustring_ignore_case.h"

namespace {

using tool::string;
using tool::ustring;

using test_support::as_bytes;

TEST(StringConvert, utf8_and_ansi_round_trip) {
  ustring w = ustring::construct_utf8(as_bytes("\xEF\xBB\xBFgr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80"));
  EXPECT_TRUE(w == u"grüß 😀") << "one leading byte-order mark dropped";
  string a = string::construct_from_wide(w);
  EXPECT_STREQ(a.c_str(), "gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80") << "the ANSI code page is UTF-8";
  ustring back;
  tool::ansi_to_wide(back, a);
  EXPECT_TRUE(back == w);
  // The target still holds the earlier text, so converting an empty source has to clear it.
  tool::ansi_to_wide(back, "");
  EXPECT_TRUE(back.is_empty());
  EXPECT_TRUE(ustring::construct_utf8(tool::bytes()).is_empty());
}

TEST(StringConvert, trim_uses_unicode_white_space) {
  EXPECT_TRUE(tool::trim(tool::wchars(u"\t\u3000 a b\u2029\n")) == tool::wchars(u"a b"));
  EXPECT_TRUE(tool::trim(tool::wchars(u"  ")).empty());
  // Narrow text is looked at byte by byte. Taking the last byte, A0, for a no-break space would
  // cut a two-byte character in half.
  EXPECT_TRUE(tool::trim(tool::chars(" x\xC2\xA0")) == tool::chars("x\xC2\xA0")) << "UTF-8 bytes are not spaces";
}

TEST(StringConvert, is_on_ignores_case) {
  EXPECT_TRUE(tool::is_on("on"));
  EXPECT_TRUE(tool::is_on("ON"));
  EXPECT_FALSE(tool::is_on("only"));
  EXPECT_FALSE(tool::is_on(nullptr));
}

TEST(Pool, case_insensitive_pool_keeps_the_first_form) {
  tool::pool<ustring, tool::ustring_ignore_case> p;
  // The lookups below must return this index whether the key comes as a string or as a slice; the
  // size of 1 shows that no second item was added.
  int64_t i = p.find_or_add(ustring(u"Width"));
  EXPECT_EQ(p.find_or_add(ustring(u"width")), i);
  EXPECT_EQ(p.find_or_add(tool::wchars(u"WIDTH"), false), i);
  EXPECT_TRUE(p.item_at(i) == u"Width");
  EXPECT_EQ(p.size(), 1u);
}

}  // namespace
