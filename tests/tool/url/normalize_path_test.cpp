#include "tool/url/normalize_path.h"

#include <gtest/gtest.h>

#include "support/strings.h"

namespace {

// Absolute paths stay absolute and relative ones relative.
TEST(NormalizePath, segments_table) {
  struct {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"", u""},
      {u"/", u"/"},
      {u"master-base.css", u"master-base.css"},
      {u"./master-base.css", u"master-base.css"},
      {u"x/../master-base.css", u"master-base.css"},
      {u"a/./b/", u"a/b/"},
      {u"/a/b", u"/a/b"},
      {u"a//b", u"a//b"},
      {u"../a", u"../a"},
      {u"../../a", u"../../a"},
      {u"a/b/../../..", u".."},
      {u"a\\..\\b", u"a\\..\\b"},
      {u".", u""},
      {u"..", u".."},
      {u"a/./b/../c", u"a/c"},
      {u"a/../../x", u"../x"},
      {u"../../x/..", u"../.."},
      // at the root of an absolute path a ".." has nothing to remove and is dropped
      {u"/a/../../x", u"/x"},
      {u"/a/b/../../../etc", u"/etc"},
      {u"/..", u"/"},
      {u"/a/..", u"/"},
      {u"/../", u"/"},
      {u"//a/../..", u"/"},
      {u"C:/a/../../x", u"C:/x"},
      {u"c:/..", u"c:/"},
      {u"C:", u"C:"},
      {u"C:a/../..", u".."},
      {u"C:\\..\\x", u"C:\\..\\x"},
      // nothing left of a relative path is not the root
      {u"./", u""},
      {u"a/../", u""},
      {u"a/..//b", u"b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(test_support::utf8(tool::normalize_path(c.in)), test_support::utf8(tool::wchars(c.out)))
        << test_support::utf8(tool::wchars(c.in));
  }
}

}  // namespace
