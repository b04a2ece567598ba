#include "tool/url/normalize_path.h"

#include <gtest/gtest.h>

#include "tool/text/text_ops.h"

namespace {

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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tool::to_utf8_bom(c.in, false).c_str());
    EXPECT_EQ(tool::to_utf8_bom(tool::normalize_path(c.in), false), tool::to_utf8_bom(c.out, false));
  }
}

}  // namespace
