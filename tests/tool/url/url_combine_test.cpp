#include <gtest/gtest.h>

#include "tool/url/url.h"

namespace {

TEST(UrlCombine, joins_as_documents_do) {
  const char* base = "http://x/dir/page.htm";
  struct {
    const char* relative;
    const char* combined;
  } cases[] = {
      {"data:text/plain,a b", "data:text/plain,a b"},
      {"https://y/z?q#f", "https://y/z?q#f"},
      {"file:///tmp/a.htm", "file:///tmp/a.htm"},
      {"C:\\dir\\a.htm", "file://C:/dir/a.htm"},
      {"c.htm", "http://x/dir/c.htm"},
      {"../c.htm#s", "http://x/c.htm#s"},
      {"/root.css", "http://x/root.css"},
      {"//cdn/lib.js", "http://cdn/lib.js"},
  };
  for (const auto& c : cases) EXPECT_EQ(tool::url::combine(base, c.relative), tool::string(c.combined)) << c.relative;
  EXPECT_EQ(tool::url::combine_slice_w(base, u"sub/\u00FC.htm"), tool::url::combine(base, "sub/\xC3\xBC.htm"));
}

}  // namespace
