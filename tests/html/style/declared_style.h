// Declaration text through the style-sheet parser into a fresh computed style, and a property
// read back as text, for the tests of the property rows.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "html/css/css_parser.h"
#include "html/style/style.h"
#include "html/style/style_prop_list.h"
#include "html/style/style_property.h"

namespace html::testing {

inline tool::handle<style_prop_list> declared(const char16_t* text) {
  tool::handle<style_prop_list> list(new style_prop_list());
  std::u16string block = std::u16string(text) + u"}";
  css_parser p(tool::string("t"), tool::wchars(block.c_str()), nullptr, tool::string("test.css"), 1);
  parse_declarations(p, list.ptr());
  return list;
}

inline tool::handle<style> styled(const char16_t* text) {
  tool::handle<style> s(new style());
  declared(text)->apply_to(nullptr, s.ptr(), style::merge_all, false);
  return s;
}

inline std::string read_back(const style& s, const char* property) {
  tool::value v = get_style_property_by_name(s, tool::chars(property));
  if (v.is_undefined()) return "undefined";
  tool::ustring text = v.to_string();
  return std::string(text.begin(), text.end());
}

// Declaration text for failure messages (the tests write ASCII).
inline std::string narrow_text(const char16_t* text) { return std::string(text, text + std::char_traits<char16_t>::length(text)); }

// A row of the property tables: declaration text, a check of the fields it sets and, when
// property is given, the text that property reads back as.
struct property_row {
  const char* name;
  const char16_t* text;
  std::function<bool(const style&)> fields;
  const char* property;
  const char* value;
};

inline void check_property_rows(std::initializer_list<property_row> rows) {
  for (const property_row& r : rows) {
    tool::handle<style> s = styled(r.text);
    EXPECT_TRUE(r.fields(*s)) << r.name;
    if (r.property) {
      EXPECT_EQ(read_back(*s, r.property), r.value) << r.name;
    }
  }
}

}  // namespace html::testing
