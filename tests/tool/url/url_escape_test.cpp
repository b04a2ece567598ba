#include <gtest/gtest.h>

#include "tool/url/url.h"
#include "support/strings.h"

using tool::chars;
using tool::string;
using tool::url;
using tool::wchars;

namespace {

using test_support::utf8;

TEST(UrlEscape, sets_table) {
  using escaper = string (*)(chars);
  struct {
    const char* set;
    escaper escape;
    const char* text;
    const char* escaped;
  } cases[] = {
      {"general", url::escape, "a b", "a%20b"},
      {"general", url::escape, "/:$-_.!*';,?&=@#%[]+", "/:$-_.!*';,?&=@#%[]+"},
      {"general", url::escape, "a\\b", "a/b"},
      {"general", url::escape, "100%25", "100%25"},
      {"general", url::escape, "~\"<>^`{|}", "%7E%22%3C%3E%5E%60%7B%7C%7D"},
      {"general", url::escape, "\xC3\xA9\x7F", "%C3%A9%7F"},
      {"component", url::escape_component, "a b/c?d=e&f", "a%20b%2Fc%3Fd%3De%26f"},
      {"component", url::escape_component, "-._~AZaz09", "-._~AZaz09"},
      {"component", url::escape_component, "%\\\xFF", "%25%5C%FF"},
      {"path", url::escape_path, "/dir/a b#x(1)[2]!,:~", "/dir/a%20b#x(1)[2]!,:~"},
      {"path", url::escape_path, "?%\\&=\xC3\xA9", "%3F%25%5C%26%3D%C3%A9"},
      {"path", url::escape_path, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.set) + ": " + c.text);
    EXPECT_EQ(utf8(c.escape(chars(c.text))), c.escaped);
  }
}

TEST(UrlEscape, wide_text_goes_through_utf8) {
  // A surrogate pair is one code point: one four-byte sequence.
  EXPECT_EQ(utf8(url::escape(wchars(u"a\U0001F600"))), "a%F0%9F%98%80");
  EXPECT_EQ(utf8(url::escape_component(wchars(u"\u00E9 \U0001F600"))), "%C3%A9%20%F0%9F%98%80");
  EXPECT_EQ(utf8(url::escape_path(wchars(u"/\u20AC\\x"))), "/%E2%82%AC%5Cx");
  // A lone surrogate has no UTF-8 form of its own.
  EXPECT_EQ(utf8(url::escape_component(wchars(u"\xD800"))), "%EF%BF%BD");
}

TEST(UrlEscape, unescape_table) {
  struct {
    const char* text;
    std::string unescaped;
  } cases[] = {
      {"%41%42c", "ABc"},   {"%c3%A9", "\xC3\xA9"}, {"%%", "%"},    {"%%41", "%41"}, {"%4", "%4"},
      {"%", "%"},           {"a%", "a%"},           {"%zz", "%zz"}, {"%4g1", "%4g1"},
      {"%4%41", "%4%41"},  // the three characters go together
      {"a+b", "a+b"},       {"%00x", std::string("\0x", 2)},        {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(utf8(url::unescape(chars(c.text))), c.unescaped);
  }
}

TEST(UrlEscape, unescape_wide_decodes_utf8) {
  EXPECT_EQ(utf8(url::unescape_w(chars("%C3%A9t%C3%A9"))), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(utf8(url::unescape_w(chars("%EF%BB%BFa"))), "a");
  EXPECT_EQ(utf8(url::unescape_w(chars("%F0%9F%98%80"))), "\xF0\x9F\x98\x80");
  EXPECT_EQ(url::unescape_w(chars("%F0%9F%98%80")).length(), 2u);
}

TEST(UrlEscape, component_and_path_sets_round_trip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += char(b);
  chars text(all.data(), all.size());
  EXPECT_EQ(utf8(url::unescape(url::escape_component(text))), all);
  EXPECT_EQ(utf8(url::unescape(url::escape_path(text))), all);
}

}  // namespace
