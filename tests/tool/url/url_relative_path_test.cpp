#include <gtest/gtest.h>

#include "tool/url/url.h"
#include "support/strings.h"

using tool::chars;

namespace {

using test_support::utf8;

TEST(UrlRelativePath, relative_path_table) {
  struct {
    const char* target;
    const char* base;
    int common;
    const char* relative;
  } cases[] = {
      {"/a/b/x", "/a/b", 4, "x"},
      {"/a/b/x/", "/a/b/", 4, "x"},
      {"/A/B/x", "/a/b", 4, "x"},
      {"/a/bx", "/a/by", 2, "../bx"},
      {"/a/x", "/a/b/c", 2, "../../x"},
      {"/a/b", "/a/b/c", 4, ".."},
      {"/a/b", "/a/b", 4, "."},
      {"c:/a/x", "C:/a/y", 4, "../x"},
      {"/x", "/y", 0, "/x"},
      {"x/y", "z", 0, "x/y"},
      {"", "", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " from " + c.base);
    EXPECT_EQ(tool::common_dir_length(chars(c.target), chars(c.base)), c.common);
    EXPECT_EQ(utf8(tool::relative_path(chars(c.target), chars(c.base))), c.relative);
  }
}

}  // namespace
