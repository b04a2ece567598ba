// The element's own value: "value" typed by "as", the "key" symbol, the text, and the identity
// key of tree matching that reads it for BUTTON and OPTION.
#include <gtest/gtest.h>

#include "html/dom/dom_fixture.h"
#include "html/dom/element.h"
#include "html/markup/name_registries.h"

namespace {

TEST(ElementValue, TypedValueAttributes) {
  html::init_name_registries(true);
  struct row {
    const char* description;
    uint32_t type;
    const char* text;
  } rows[] = {
      {"div[value=12][as=integer]", tool::value::t_int, "12"},
      {"div[value=abc][as=integer]", tool::value::t_string, "abc"},
      {"div[value=1.5][as=float]", tool::value::t_float, "1.5"},
      {"div[value=3][as=float]", tool::value::t_float, "3.0"},
      {"div[value=12][as=string]", tool::value::t_string, "12"},
      {"div[value=true][as=auto]", tool::value::t_bool, "true"},
      {"div[value=12]", tool::value::t_string, "12"},
      {"div[key=k1](\"text\")", tool::value::t_string, "k1"},
      {"div(\"just text\")", tool::value::t_string, "just text"},
  };
  for (const row& r : rows) {
    html::element_handle e = dom_test::build_element(r.description);
    tool::value v;
    ASSERT_TRUE(e->get_own_value(nullptr, v)) << r.description;
    EXPECT_EQ(v.type(), r.type) << r.description;
    EXPECT_EQ(dom_test::utf8(v.to_string().to_slice()), r.text) << r.description;
  }
  html::element_handle keyed = dom_test::build_element("div[key=k1]");
  tool::value k;
  keyed->get_own_value(nullptr, k);
  EXPECT_EQ(k.units(), unsigned(tool::value::string_symbol)) << "a key reads as a symbol";
}

TEST(ElementValue, MatchKeysOfButtonsAndOptionsReadTheValue) {
  html::init_name_registries(true);
  struct row {
    const char* description;
    const char* key;
  } rows[] = {
      {"button[value=v](\"label\")", "v"},
      {"option(\"text only\")", "text only"},
      {"button#i[value=v]", "i"},
      {"div[value=v][name=n]", "n"},
  };
  for (const row& r : rows) {
    html::element_handle e = dom_test::build_element(r.description);
    EXPECT_EQ(dom_test::utf8(html::element_match_key(e.ptr()).to_slice()), r.key) << r.description;
  }
}

}  // namespace
