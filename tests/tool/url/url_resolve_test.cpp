#include <gtest/gtest.h>

#include "tool/url/url.h"
#include "support/strings.h"

using tool::chars;
using tool::url;

namespace {

using test_support::utf8;

// The reference resolution examples of RFC 3986, section 5.4, against its base. Where the
// lenient parser answers otherwise, rfc holds the RFC's answer: a one-letter scheme is a drive
// letter, composition writes "/" after a bare host, an empty path resolves to the base's folder
// (dropping its file name and query), and a final "." or ".." segment leaves no '/' behind.
TEST(UrlResolve, rfc3986_examples_table) {
  const char* base = "http://a/b/c/d;p?q";
  struct {
    const char* reference;
    const char* resolved;
    const char* rfc;  // null: the same as resolved
  } cases[] = {
      // 5.4.1 normal examples
      {"g:h", "file:g:h", "g:h"},
      {"g", "http://a/b/c/g", nullptr},
      {"./g", "http://a/b/c/g", nullptr},
      {"g/", "http://a/b/c/g/", nullptr},
      {"/g", "http://a/g", nullptr},
      {"//g", "http://g/", "http://g"},
      {"?y", "http://a/b/c/?y", "http://a/b/c/d;p?y"},
      {"g?y", "http://a/b/c/g?y", nullptr},
      {"#s", "http://a/b/c/#s", "http://a/b/c/d;p?q#s"},
      {"g#s", "http://a/b/c/g#s", nullptr},
      {"g?y#s", "http://a/b/c/g?y#s", nullptr},
      {";x", "http://a/b/c/;x", nullptr},
      {"g;x", "http://a/b/c/g;x", nullptr},
      {"g;x?y#s", "http://a/b/c/g;x?y#s", nullptr},
      {"", "http://a/b/c/", "http://a/b/c/d;p?q"},
      {".", "http://a/b/c", "http://a/b/c/"},
      {"./", "http://a/b/c/", nullptr},
      {"..", "http://a/b", "http://a/b/"},
      {"../", "http://a/b/", nullptr},
      {"../g", "http://a/b/g", nullptr},
      {"../..", "http://a/", nullptr},
      {"../../", "http://a/", nullptr},
      {"../../g", "http://a/g", nullptr},
      // 5.4.2 abnormal examples
      {"../../../g", "http://a/g", nullptr},
      {"../../../../g", "http://a/g", nullptr},
      {"/./g", "http://a/g", nullptr},
      {"/../g", "http://a/g", nullptr},
      {"g.", "http://a/b/c/g.", nullptr},
      {".g", "http://a/b/c/.g", nullptr},
      {"g..", "http://a/b/c/g..", nullptr},
      {"..g", "http://a/b/c/..g", nullptr},
      {"./../g", "http://a/b/g", nullptr},
      {"./g/.", "http://a/b/c/g", "http://a/b/c/g/"},
      {"g/./h", "http://a/b/c/g/h", nullptr},
      {"g/../h", "http://a/b/c/h", nullptr},
      {"g;x=1/./y", "http://a/b/c/g;x=1/y", nullptr},
      {"g;x=1/../y", "http://a/b/c/y", nullptr},
      {"g?y/./x", "http://a/b/c/g?y/./x", nullptr},
      {"g?y/../x", "http://a/b/c/g?y/../x", nullptr},
      {"g#s/./x", "http://a/b/c/g#s/./x", nullptr},
      {"g#s/../x", "http://a/b/c/g#s/../x", nullptr},
      // The RFC's strict answer; its answer for backward-compatible parsers is ours.
      {"http:g", "http://a/b/c/g", "http:g"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    std::string resolved = utf8(url::resolve(chars(base), chars(c.reference)));
    EXPECT_EQ(resolved, c.resolved);
    if (c.rfc) {
      EXPECT_NE(resolved, c.rfc) << "matches the RFC now: drop the rfc column";
    }
  }
}

TEST(UrlResolve, references_table) {
  struct {
    const char* base;
    const char* reference;
    const char* resolved;
  } cases[] = {
      {"http://h/a/b/e.htm", "../c/d.htm", "http://h/a/c/d.htm"},
      {"http://h/e.htm", "x.htm", "http://h/x.htm"},
      {"http://u:p@h:81/a/b?q#f", "c", "http://u:p@h:81/a/c"},
      // A reference with its own authority takes only the scheme.
      {"https://h/a/b", "//cdn/x.js", "https://cdn/x.js"},
      {"https://h:8443/a/b", "//cdn/./y/../x.js?v=1", "https://cdn/x.js?v=1"},
      {"https://u:p@h/", "//cdn:8080/x.js", "https://cdn:8080/x.js"},
      // File bases.
      {"file:///home/u/a.htm", "x.htm", "file:///home/u/x.htm"},
      {"file:///home/u/a.htm", "../v/x.htm", "file:///home/v/x.htm"},
      {"file://C:/dir/a.htm", "img/x.png", "file://C:/dir/img/x.png"},
      {"file:///C:/dir/a.htm", "/x.png", "file:///x.png"},
      // Absolute references and other schemes are left alone.
      {"http://h/a", "http://other/x", "http://other/x"},
      {"http://h/a", "mailto:x", "mailto:x"},
      {"http://h/a", "https:x", "https:x"},
      {"http://h/a", "data:,x", "data:,x"},
      {"http://h/a", "C:\\x.htm", "file:C:/x.htm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " + " + c.reference);
    EXPECT_EQ(utf8(url::resolve(chars(c.base), chars(c.reference))), c.resolved);
  }
}

TEST(UrlResolve, own_authority_gets_the_schemes_port) {
  url r("//cdn/x.js");
  r.make_absolute(url("https://h:8443/"));
  EXPECT_EQ(utf8(r.host), "cdn");
  EXPECT_EQ(r.port, 443);
  EXPECT_EQ(r.default_port, 443);
  EXPECT_EQ(utf8(r.origin()), "https://cdn");
}

TEST(UrlResolve, normalize_path_table) {
  struct {
    const char* path;
    const char* normalized;
  } cases[] = {
      {"/a/./b/../c/", "/a/c/"}, {"../x", "x"}, {"/..", "/"},   {"/a/../", "/"}, {"a//b", "a/b"},
      {"", ""},                  {"/", "/"},    {"./", ""},     {"a/./", "a/"},  {"//server/x", "/server/x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    url u;
    u.path = c.path;
    u.normalize_path();
    EXPECT_EQ(utf8(u.path), c.normalized);
  }
}

}  // namespace
