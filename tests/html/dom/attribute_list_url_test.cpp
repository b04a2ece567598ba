#include <gtest/gtest.h>

#include "html/dom/attribute_list.h"
#include "html/markup/attribute_names.h"
#include "html/markup/name_registries.h"

namespace {

TEST(AttributeListUrl, values_join_the_base_except_fragments) {
  html::init_name_registries(true);
  html::attribute_list a;
  a.set_slice(html::attribute::id_href, u"img/a.png");
  a.set_slice(html::attribute::id_src, u"#part");
  a.set_slice(html::attribute::id_name, u"");
  EXPECT_EQ(a.get_url("http://x/d/p.htm", html::attribute::id_href), tool::string("http://x/d/img/a.png"));
  EXPECT_EQ(a.get_url("http://x/d/p.htm", html::attribute::id_src), tool::string("#part"));
  EXPECT_TRUE(a.get_url("http://x/d/p.htm", html::attribute::id_name).is_empty());
  EXPECT_TRUE(a.get_url("http://x/d/p.htm", html::attribute::id_style).is_empty());
}

}  // namespace
