// Values read from attribute texts, remembered by property and text, forgotten with the base
// their references resolved against, and never for texts that name the sheets' constants.
#include <gtest/gtest.h>

#include <string>

#include "html/css/attribute_value_cache.h"

namespace {

html::value_list values_of(std::initializer_list<int> numbers) {
  html::value_list out;
  for (int n : numbers) out.push(tool::value::make_int(n));
  return out;
}

TEST(AttributeValueCache, RemembersByPropertyAndTextUnderOneBase) {
  html::attribute_value_cache cache;
  cache.use_base(tool::string("test://a/page.htm"));
  EXPECT_EQ(cache.find(1, u"2 3"), nullptr);
  cache.remember(1, u"2 3", values_of({2, 3}));
  cache.remember(2, u"2 3", values_of({7}));
  cache.remember(1, u"bad", html::value_list());
  ASSERT_NE(cache.find(1, u"2 3"), nullptr);
  EXPECT_EQ(cache.find(1, u"2 3")->length(), 2u);
  EXPECT_EQ(cache.find(2, u"2 3")->length(), 1u);
  ASSERT_NE(cache.find(1, u"bad"), nullptr);
  EXPECT_TRUE(cache.find(1, u"bad")->is_empty());
  EXPECT_EQ(cache.find(1, u"2  3"), nullptr);
  // The same base keeps them; another forgets them.
  cache.use_base(tool::string("test://a/page.htm"));
  EXPECT_NE(cache.find(1, u"2 3"), nullptr);
  cache.use_base(tool::string("test://b/page.htm"));
  EXPECT_EQ(cache.find(1, u"2 3"), nullptr);
  // Constants belong to the sheets, which may define them again.
  EXPECT_FALSE(html::attribute_value_cache::keeps(u"@accent"));
  cache.remember(1, u"@accent", values_of({1}));
  EXPECT_EQ(cache.find(1, u"@accent"), nullptr);
  for (int i = 0; i <= int(html::attribute_value_cache::capacity); ++i) {
    std::string n = std::to_string(i);
    std::u16string text(n.begin(), n.end());
    cache.remember(3, tool::wchars(text.data(), text.size()), values_of({i}));
  }
  EXPECT_LE(cache.size(), html::attribute_value_cache::capacity);
}

}  // namespace
