#include <gtest/gtest.h>

#include "tool/url/url.h"
#include "support/strings.h"

using tool::url;

namespace {

using test_support::utf8;

TEST(UrlCompose, compose_table) {
  struct {
    const char* text;
    const char* composed;
  } cases[] = {
      {"HTTP://User:p%20w@Example.COM:8080/A?b", "http://User:p%20w@example.com:8080/A?b"},
      // The general set keeps '@', so a password holding one is written back as it is.
      {"http://u:p%40q@h/", "http://u:p@q@h/"},
      {"a/b.htm", "file://a/b.htm"},
      {"http://h", "http://h/"},
      {"https://h:443/x", "https://h/x"},
      {"http://[::1]:8080/x", "http://[::1]:8080/x"},
      {"ws://h:9000/x", "ws://h:9000/x"},
      {"ws://h", "ws://h/"},
      {"C:\\dir\\a.htm", "file:C:/dir/a.htm"},
      {"file://C:/dir/a%20b.htm", "file://C:/dir/a%20b.htm"},
      {"file:///home/u/a.htm", "file:////home/u/a.htm"},
      {"data:text/plain,a?b#c", "data:text/plain,a?b#c"},
      {"urn:isbn:1", "urn:isbn:1"},
      {"mailto:a@b?s", "mailto:a@b?s"},
      {"/p#f?q", "file:///p?q#f"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(utf8(url(c.text).compose()), c.composed);
  }
}

TEST(UrlCompose, path_only_and_without_anchor) {
  url u("http://h/p#a?q");
  EXPECT_EQ(utf8(u.compose(true, false)), "/p?q#a");
  EXPECT_EQ(utf8(u.compose(false, true)), "http://h/p?q");
  EXPECT_EQ(utf8(u.compose(true, true)), "/p?q");
}

TEST(UrlCompose, origin_and_request_target_table) {
  struct {
    const char* text;
    const char* origin;
    const char* path_and_query;
  } cases[] = {
      {"http://h:8080/p#a?q", "http://h:8080", "/p?q"},
      {"http://h/p?q#a", "http://h", "/p?q#a"},  // the '#' after the '?' belongs to the query
      {"https://u:p@h/p", "https://h", "/p"},
      {"http://[::1]/", "http://[::1]", "/"},
      {"C:/x", "file://", "C:/x"},
      {"mailto:a", "mailto:", "a"},
      {"ws://h/x", "ws:", "/x"},  // no port: not an origin of its own
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    url u(c.text);
    EXPECT_EQ(utf8(u.origin()), c.origin);
    EXPECT_EQ(utf8(u.path_and_query()), c.path_and_query);
  }
}

TEST(UrlCompose, host_and_port_table) {
  struct {
    const char* text;
    const char* host_and_port;
  } cases[] = {
      {"http://h:8080/p", "h:8080"}, {"http://h:80/p", "h"},       {"https://h/", "h"},
      {"ws://h:8080/x", "h:8080"},   {"http://[::1]/", "[::1]"},   {"http://[::1]:81/", "[::1]:81"},
      {"file:///x", ""},             {"mailto:a@b", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8(url(c.text).host_and_port()), c.host_and_port) << c.text;
}

}  // namespace
