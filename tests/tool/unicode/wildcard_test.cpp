/*
 * Checks wildcard matching of whole texts, in narrow and wide characters. Two variants are
 * covered: the general one, where a backslash has a special role, and the plain one, where it is
 * an ordinary character.
 */
#include "tool/unicode/wildcard.h"

#include <gtest/gtest.h>

#include <string>

#include "tool/text/string.h"

namespace tool {
namespace {

struct Case {
  const char16_t* text;
  const char16_t* pattern;
  bool match;
};

// The case as readable text for failure messages.
std::string describe(const Case& k) {
  // Characters outside ASCII become '?', so a failure message can show '?' where the text or
  // pattern had something else.
  auto ascii = [](const char16_t* p) {
    std::string s;
    for (; *p; ++p) s += *p < 0x80 ? char(*p) : '?';
    return s;
  };
  return "'" + ascii(k.text) + "' against '" + ascii(k.pattern) + "'";
}

// '*' takes any run, even an empty one, '?' exactly one character, '#' a digit, and brackets a set
// or, after '^', its complement. A dash at either end of a set is literal and a reversed range
// matches nothing. Backslash is dropped before an ordinary letter, so a\b matches "ab", and it
// does not stop a following '*' from being a wildcard: a\*b matches "aXYb".
TEST(Wildcard, Patterns) {
  const Case cases[] = {
      {u"a.htm", u"*.htm", true},     {u".htm", u"*.htm", true},     {u"a.html", u"*.htm", false},
      {u"x.htm.htm", u"*.htm", true}, {u"abc", u"a?c", true},        {u"ac", u"a?c", false},
      {u"1-2", u"#-#", true},         {u"a-2", u"#-#", false},       {u"bx", u"[a-c]x", true},
      {u"bx", u"[^a-c]x", false},     {u"dx", u"[^a-c]x", true},     {u"a1", u"*[0-9]", false},
      {u"1", u"*[0-9]", true},        {u"abc", u"\\*", true},        {u"", u"", true},
      {u"a", u"", false},             {u"", u"*", true},             {u"", u"**", true},
      {u"", u"?", false},             {u"abc", u"a*", true},         {u"abc", u"*c*", true},
      {u"ABC", u"abc", false},        {u"[]", u"[]", true},          {u"-", u"[-a]", true},
      {u"-", u"[a-]", true},          {u"b", u"[a-]", false},        {u"b", u"[c-a]", false},
      {u"]", u"[\\]]", true},         {u"x", u"[x", true},           {u"y", u"[x", false},
      {u"a\\b", u"a\\b", false},      {u"ab", u"a\\b", true},        {u"a", u"a\\", true},
      {u"ab", u"a[", false},          {u"res:x", u"res:*", true},    {u"\u00E9", u"[\u00E0-\u00FF]", true},
      {u"a*b", u"a\\*b", true},       {u"aXYb", u"a\\*b", true},     {u"abab", u"*ab", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(describe(k));
    EXPECT_EQ(matches_wildcard(wchars(k.text), k.pattern), k.match);
    // A match is reported as 0 and a mismatch as -1, so the result must not be used as a truth
    // value.
    EXPECT_EQ(match_wildcard(wchars(k.text), k.pattern), k.match ? 0 : -1);
  }
}

// A zero unit ends the text even inside the given length, so '?' finds nothing after "ab". A null
// pattern behaves like an empty one and matches only empty text.
TEST(Wildcard, TextEndsAtZero) {
  const char16_t text[] = {u'a', u'b', 0, u'c'};
  EXPECT_TRUE(matches_wildcard(wchars(text, 4), u"ab"));
  EXPECT_FALSE(matches_wildcard(wchars(text, 4), u"ab?"));
  EXPECT_FALSE(matches_wildcard(wchars(u"ab"), nullptr));
  EXPECT_TRUE(matches_wildcard(wchars(), nullptr));
}

// Bytes from 0x80 up must work as range bounds: 0xE9 lies within 0x80 to 0xFF and 'a', 0x61, does
// not.
TEST(Wildcard, NarrowSetsCoverAllBytes) {
  EXPECT_TRUE(matches_wildcard(chars("\xE9"), "[\x80-\xFF]"));
  EXPECT_FALSE(matches_wildcard(chars("a"), "[\x80-\xFF]"));
  EXPECT_TRUE(matches_wildcard(chars("file.txt"), "*.t?t"));
  EXPECT_TRUE(matches_wildcard(string("name7"), "name#"));
  EXPECT_TRUE(matches_wildcard(ustring(u"this://app/main.htm"), u"this://app/*"));
}

// Here a\b matches only text containing the backslash, and c:\* keeps it before the wildcard. In a
// set the backslash is a member and does not escape the closing bracket.
TEST(Wildcard, PlainVariantTakesBackslashLiterally) {
  const Case cases[] = {
      {u"a\\b", u"a\\b", true}, {u"ab", u"a\\b", false},       {u"\\", u"[\\]", true},
      {u"res:x", u"res:*", true}, {u"this://app/x", u"this://app/*", true}, {u"c:\\x", u"c:\\*", true},
  };
  for (const Case& k : cases)
    EXPECT_EQ(match_wildcard_plain(wchars(k.text), k.pattern), k.match ? 0 : -1) << describe(k);
}

}  // namespace
}  // namespace tool
