#include <gtest/gtest.h>

#include "tool/os/paths.h"
#include "tool/url/url.h"
#include "support/strings.h"

using tool::chars;
using tool::url;
using tool::wchars;

namespace {

using test_support::utf8;

TEST(UrlFilePath, file_url_from_path_table) {
  struct {
    const char16_t* path;
    const char* file_url;
  } cases[] = {
      {u"C:\\dir\\a b.htm", "file://C:/dir/a%20b.htm"},
      {u"/home/u/a b.htm", "file:///home/u/a%20b.htm"},
      {u"/home/u/a#b.htm", "file:///home/u/a%23b.htm"},  // a '#' would begin the fragment
      {u"rel\\a b?.htm", "rel/a%20b%3F.htm"},
      {u"/\u00E9/\U0001F600", "file:///%C3%A9/%F0%9F%98%80"},
      {u"file://any thing", "file://any thing"},
      {u"", ""},
  };
  for (const auto& c : cases) {
    std::string path = utf8(wchars(c.path));
    SCOPED_TRACE(path);
    EXPECT_EQ(utf8(url::file_url_from_path(wchars(c.path))), c.file_url);
    EXPECT_EQ(utf8(url::file_url_from_path(chars(path.c_str()))), c.file_url);
  }
}

// Both conversions from URL text: file URLs name full paths whether written with two slashes
// and a drive, three slashes and a drive, or three slashes and a POSIX path.
TEST(UrlFilePath, to_file_path_table) {
  struct {
    const char* text;
    const char* path;
  } cases[] = {
      {"file:///home/u/a%20b.htm", "/home/u/a b.htm"},
      {"file:///home/u/%C3%A9.htm", "/home/u/\xC3\xA9.htm"},
      {"file:///home/u/dir/", "/home/u/dir/"},
      {"file:////home/u/./x/../a.htm", "/home/u/a.htm"},
      {"file://C:/dir/a%20b.htm", "/dir/a b.htm"},
      {"file:///C:/dir/a.htm", "/dir/a.htm"},
      {"file:///c%3A/dir/a.htm", "/dir/a.htm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(utf8(url::to_file_path_a(chars(c.text))), c.path);
    std::u16string wide(c.text, c.text + std::char_traits<char>::length(c.text));
    EXPECT_EQ(utf8(url::to_file_path_w(wchars(wide.data(), wide.size()))), c.path);
  }
}

TEST(UrlFilePath, localhost_is_this_machine_for_narrow_text_only) {
  EXPECT_EQ(utf8(url::to_file_path_a(chars("file://localhost/home/u/a.htm"))), "/home/u/a.htm");
  EXPECT_EQ(utf8(url::to_file_path_w(wchars(u"file://localhost/home/u/a.htm"))),
            utf8(tool::full_path(u"localhost/home/u/a.htm")));
}

TEST(UrlFilePath, home_urls_start_at_the_executable) {
  std::string expected = utf8(tool::full_path(tool::home_path(u"sub/a b.htm")));
  EXPECT_EQ(utf8(url::to_file_path_a(chars("home://sub/a%20b.htm"))), expected);
  EXPECT_EQ(utf8(url::to_file_path_w(wchars(u"home://sub/a%20b.htm"))), expected);
  EXPECT_NE(expected.find("/sub/a b.htm"), std::string::npos);
}

// A path is decoded before its ".." segments are judged: "%2F", "%2E" and backslashes count.
// One that climbs above its start is refused, and a home path that leaves the executable's
// folder, written as a full path or climbing out of it, is refused too.
TEST(UrlFilePath, paths_that_leave_their_root_are_refused) {
  std::string home = utf8(tool::full_path(tool::home_path(u"")));
  ASSERT_EQ(home.back(), '/');
  std::string outside = home.substr(0, home.rfind('/', home.size() - 2) + 1);
  struct {
    std::string text;
    std::string path;  // empty: refused
  } cases[] = {
      {"home://sub/../a.htm", home + "a.htm"},
      {"home://sub/..%2Fa.htm", home + "a.htm"},
      {"home://sub%2F..%2F..%2Fa.htm", ""},
      {"home://..%2F..%2F..%2Fetc%2Fpasswd", ""},
      {"home://%2E%2E/a.htm", ""},
      {"home://sub/%2e%2e/%2e%2e/a.htm", ""},
      {"home://..%5C..%5Ca.htm", ""},
      {"home://sub\\..\\..\\a.htm", ""},
      {"home:///etc/passwd", ""},
      {"home://" + outside + "a.htm", ""},
      {"home://" + home + "sub/a.htm", home + "sub/a.htm"},
      {"home://" + home + "sub/..%2F..%2Fa.htm", ""},
      {"file:///home/u/..%2Fa.htm", "/home/a.htm"},
      {"file:///home/..%2F..%2Fetc/passwd", ""},
      {"file:///..%2Fetc/passwd", ""},
      {"file://C:/dir/..%2F..%2Fx", ""},
      {"file:///home/u/%2E%2E/%2E%2E/%2E%2E/x", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(utf8(url::to_file_path_a(chars(c.text.c_str()))), c.path);
    std::u16string wide(c.text.begin(), c.text.end());
    EXPECT_EQ(utf8(url::to_file_path_w(wchars(wide.data(), wide.size()))), c.path);
  }
  EXPECT_TRUE(url::path_climbs_out(chars("/..%2F..%2Fx")));
  EXPECT_TRUE(url::path_climbs_out(chars("/a/%2E%2E/%2e%2E")));
  EXPECT_FALSE(url::path_climbs_out(chars("/a/..%2Fb/../c")));
  EXPECT_FALSE(url::path_climbs_out(chars("/a/...%2F..b")));
}

TEST(UrlFilePath, other_text_is_a_path_already) {
  EXPECT_EQ(utf8(url::to_file_path_a(chars("C:\\x\\\xC3\xA9%20"))), "C:\\x\\\xC3\xA9%20");
  EXPECT_EQ(utf8(url::to_file_path_w(wchars(u"http://h/x%20"))), "http://h/x%20");
}

TEST(UrlFilePath, zero_in_the_decoded_path_is_refused) {
  for (const char* text : {"file:///tmp/a%00.htm", "file://C:/a%00", "home://a%00b"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(url::to_file_path_a(chars(text)).is_empty());
    std::u16string wide(text, text + std::char_traits<char>::length(text));
    EXPECT_TRUE(url::to_file_path_w(wchars(wide.data(), wide.size())).is_empty());
  }
  std::string raw("file:///tmp/a\0b", 15);
  EXPECT_TRUE(url::to_file_path_a(chars(raw.data(), raw.size())).is_empty());
}

// Only the shortest UTF-8 form of "/" is a slash: an overlong one decodes to U+FFFD and
// climbs no folder.
TEST(UrlFilePath, an_overlong_slash_climbs_no_folder) {
  std::string home = utf8(tool::full_path(tool::home_path(u"a")));
  home.resize(home.size() - 1);
  std::string path = utf8(url::to_file_path_a(chars("home://..%C0%AF..%C0%AF..%C0%AFetc%C0%AFpasswd")));
  EXPECT_EQ(path.rfind(home, 0), 0u) << path;
  EXPECT_EQ(path.find("etc/passwd"), std::string::npos) << path;
  EXPECT_FALSE(url::to_file_path_a(chars("file:///tmp/a%C0%80b")).to_slice().contains(u'\0'));
}

TEST(UrlFilePath, paths_round_trip) {
  for (const char16_t* path : {u"/home/u/a b#c%d.htm", u"/\u00E9/\U0001F600/x?y", u"/dir/"}) {
    SCOPED_TRACE(utf8(wchars(path)));
    EXPECT_EQ(utf8(url::to_file_path_a(url::file_url_from_path(wchars(path)))), utf8(wchars(path)));
  }
}

}  // namespace
