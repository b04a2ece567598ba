// Text forms of what the sheet parser stores, for comparing in tests: the declarations of a
// rule and the rules of a bag in their order.
#pragma once

#include <string>

#include "html/css/style_bag.h"
#include "html/css/style_def.h"
#include "html/markup/css_property_names.h"
#include "html/style/style_prop_list.h"

namespace css_test {

inline std::string text_of(tool::wchars s) { return std::string(s.begin(), s.end()); }

inline std::string trimmed(tool::wchars s) {
  std::string t = text_of(s);
  size_t a = t.find_first_not_of(" \n\t"), b = t.find_last_not_of(" \n\t");
  return a == std::string::npos ? "" : t.substr(a, b - a + 1);
}

inline std::string declarations(const html::style_prop_list* list) {
  std::string out;
  if (!list) return out;
  for (const auto& d : list->properties)
    out += (out.empty() ? "" : ";") + std::string(html::css_property_name_of(int32_t(d.id)).c_str()) + ":" +
           text_of(d.value.to_list_text());
  for (const auto& d : list->important)
    out += (out.empty() ? "" : ";") + std::string(html::css_property_name_of(int32_t(d.id)).c_str()) + ":" +
           text_of(d.value.to_list_text()) + "!";
  for (const auto& v : list->vars.items())
    out += (out.empty() ? "" : ";") + std::string("--") + v.key.c_str() + ":" + text_of(v.val.to_list_text());
  for (const auto& v : list->vars2.items())
    out += (out.empty() ? "" : ";") + std::string("attr ") + v.key.c_str() + ":" + text_of(v.val.to_list_text());
  return out;
}

// The rules of a bag in order: "selector/key{declarations}".
inline std::string rules_of(const html::style_bag& bag) {
  std::string out;
  for (const auto& r : bag.rules())
    out += (out.empty() ? "" : " ") + trimmed(r->selector_text()) + "/" + r->owner_key.c_str() + "{" +
           declarations(r->declarations.ptr()) + "}";
  return out;
}

}  // namespace css_test
