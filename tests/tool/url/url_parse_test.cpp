#include <gtest/gtest.h>

#include "tool/url/url.h"
#include "support/strings.h"

using tool::chars;
using tool::url;

namespace {

using test_support::utf8;

TEST(UrlParse, fields_table) {
  struct {
    const char* text;
    const char* scheme;
    bool authority;
    const char* host;
    int port, default_port;
    const char* path;
    const char* query;
    const char* anchor;
  } cases[] = {
      // Drive paths: a one-letter scheme, no authority, '?' part of the path.
      {"C:\\dir\\page.htm", "file", false, "", 0, 0, "C:/dir/page.htm", "", ""},
      {"C:\\dir\\a?b.htm#s", "file", false, "", 0, 0, "C:/dir/a?b.htm", "", "s"},
      {"x:y", "file", false, "", 0, 0, "x:y", "", ""},
      // Schemes split nothing further off.
      {"data:text/plain,a?b#c", "data", false, "", -1, -1, "text/plain,a?b#c", "", ""},
      {"urn:isbn:1", "urn", false, "", 0, 0, "isbn:1", "", ""},
      {"urn:", "urn", false, "", 0, 0, "", "", ""},
      {"url:http://h/", "http", true, "h", 80, 80, "/", "", ""},
      // Ports: explicit, empty or not a number (the default), bracketed hosts, saturation.
      {"http://h:/x", "http", true, "h", 80, 80, "/x", "", ""},
      {"http://h:abc/x", "http", true, "h", 80, 80, "/x", "", ""},
      {"http://[::1]:8080/x", "http", true, "::1", 8080, 80, "/x", "", ""},
      {"http://[::1/x", "http", true, "", 80, 80, "/x", "", ""},
      {"ws://h:9000/x", "ws", true, "h", 9000, 0, "/x", "", ""},
      {"http://h:99999999999/", "http", true, "h", 2147483647, 80, "/", "", ""},
      // No path after the authority: "/" for three schemes only, nothing split off.
      {"http://h", "http", true, "h", 80, 80, "/", "", ""},
      {"ws://h", "ws", true, "h", 0, 0, "", "", ""},
      {"http://h?x", "http", true, "h?x", 80, 80, "/", "", ""},
      {"HTTPS://Example.COM/A/B?Q#F", "https", true, "example.com", 443, 443, "/A/B", "Q#F", ""},
      {"HTTPS://Example.COM/A/B#F?Q", "https", true, "example.com", 443, 443, "/A/B", "Q", "F"},
      // No scheme.
      {"//cdn/x.js", "", true, "cdn", 0, 0, "/x.js", "", ""},
      {"a/b.htm", "", false, "", 0, 0, "a/b.htm", "", ""},
      {"/p?q#f", "", false, "", 0, 0, "/p", "q#f", ""},
      {"/p#f?q", "", false, "", 0, 0, "/p", "q", "f"},
      {":x", "", false, "", 0, 0, ":x", "", ""},
      {"", "", false, "", 0, 0, "", "", ""},
      {"mailto:a@b?subject=x", "mailto", false, "", 0, 0, "a@b", "subject=x", ""},
      // File URLs: the slashes after "//" tell shares, local paths and drives apart.
      {"file://server/share/a", "file", true, "", 0, 0, "//server/share/a", "", ""},
      {"file:///server/share/a", "file", true, "", 0, 0, "//server/share/a", "", ""},
      {"file:////server/x", "file", true, "", 0, 0, "//server/x", "", ""},
      {"file://///server/x", "file", true, "", 0, 0, "//server/x", "", ""},
      {"file://////x", "file", true, "", 0, 0, "////x", "", ""},
      {"file://", "file", true, "", 0, 0, "//", "", ""},
      {"file://C:/dir/a.htm", "file", true, "", 0, 0, "C:/dir/a.htm", "", ""},
      {"file:///C:/dir/a.htm", "file", true, "", 0, 0, "C:/dir/a.htm", "", ""},
      {"file:///home/u/a?b.htm#c", "file", true, "", 0, 0, "//home/u/a?b.htm", "", "c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    url u(c.text);
    EXPECT_EQ(utf8(u.scheme), c.scheme);
    EXPECT_EQ(u.has_authority, c.authority);
    EXPECT_EQ(utf8(u.host), c.host);
    EXPECT_EQ(u.port, c.port);
    EXPECT_EQ(u.default_port, c.default_port);
    EXPECT_EQ(utf8(u.path), c.path);
    EXPECT_EQ(utf8(u.query), c.query);
    EXPECT_EQ(utf8(u.anchor), c.anchor);
  }
}

TEST(UrlParse, user_information_is_decoded) {
  url u("HTTP://User:p%20w@Example.COM:8080/A?b");
  EXPECT_EQ(utf8(u.href), "HTTP://User:p%20w@Example.COM:8080/A?b");
  EXPECT_EQ(utf8(u.user), "User");
  EXPECT_EQ(utf8(u.password), "p w");
  EXPECT_EQ(utf8(u.host), "example.com");

  url only_user("ftp://me@h/");
  EXPECT_EQ(utf8(only_user.user), "me");
  EXPECT_EQ(utf8(only_user.password), "");
}

TEST(UrlParse, reparse_clears_and_may_read_own_fields) {
  url u("http://u:p@h:81/a?q#f");
  u.parse(u.href);
  EXPECT_EQ(utf8(u.compose()), "http://u:p@h:81/a?q#f");
  u.parse(chars("C:\\x"));
  EXPECT_EQ(utf8(u.href), "C:/x");
  EXPECT_EQ(utf8(u.user), "");
  EXPECT_FALSE(u.has_authority);
  EXPECT_EQ(u.port, 0);
}

TEST(UrlParse, predicates_table) {
  struct {
    const char* text;
    bool absolute, local;
  } cases[] = {
      {"C:/x", true, true},
      {"data:,", true, false},
      {"http://h/", true, false},
      {"//cdn/x.js", false, true},
      {"a/b.htm", false, true},
      {"mailto:a", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    url u(c.text);
    EXPECT_EQ(u.is_absolute(), c.absolute);
    EXPECT_EQ(u.is_local(), c.local);
  }
}

TEST(UrlParse, path_parts_table) {
  struct {
    const char* path;
    const char* dir;
    const char* filename;
    const char* extension;
  } cases[] = {
      {"/a/b.htm", "/a/", "b.htm", "htm"},
      {"/a.htm", "", "a.htm", "htm"},
      {"/a/", "/a/", "", ""},
      {"/a/b.", "/a/", "b.", ""},
      {"/a.b/c", "/a.b/", "c", ""},
      {"name.tar.gz", "", "name.tar.gz", "gz"},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    url u;
    u.path = c.path;
    EXPECT_EQ(utf8(u.dir()), c.dir);
    EXPECT_EQ(utf8(u.filename()), c.filename);
    EXPECT_EQ(utf8(u.extension()), c.extension);
  }
}

}  // namespace
