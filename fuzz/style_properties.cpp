// Fuzzes the computed style path: declaration text for the property the first byte picks is
// read by the declaration parser, applied by the dispatcher to a scratch record, inherited,
// read back property by property, described, and interned in a style pool.
#include <cstdint>
#include <cstring>
#include <string>

#include "html/css/css_parser.h"
#include "html/css/style_bag.h"
#include "html/markup/css_property_names.h"
#include "html/markup/name_registries.h"
#include "html/style/style.h"
#include "html/style/style_prop_list.h"
#include "html/style/style_property.h"
#include "winapi_testing.h"
#include "windows.h"

namespace {

html::style_bag* fuzz_pool_bag() {
  static html::style_bag* bag = [] {
    html::init_name_registries(true);
    // The "font" row asks for the system font: fixed metrics keep fontconfig out of the run.
    static NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    std::memcpy(metrics.lfMessageFont.lfFaceName, u"Fuzz Sans", sizeof u"Fuzz Sans");
    metrics.lfMessageFont.lfHeight = -12;
    winapi_testing::set_nonclient_metrics(&metrics);
    auto* b = new html::style_bag();
    b->add_ref();
    return b;
  }();
  return bag;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  html::style_bag* bag = fuzz_pool_bag();
  tool::string name = html::css_property_name_of(int32_t(data[0] % html::css_property::builtin_count));
  tool::ustring value = tool::ustring::construct_utf8(tool::bytes(data + 1, size - 1));
  std::u16string text;
  for (char c : name.to_slice()) text.push_back(char16_t(c));
  text += u": ";
  text.append(value.begin(), value.end());
  text += u"}";
  html::css_parser p(tool::string("f"), tool::wchars(text.data(), text.size()), nullptr, tool::string("fuzz.css"), 1);
  tool::handle<html::style_prop_list> list(new html::style_prop_list());
  html::parse_declarations(p, list.ptr());

  tool::handle<html::style> s(new html::style());
  list->apply_to(nullptr, s.ptr(), html::style::merge_all, false);
  list->apply_to(nullptr, s.ptr(), html::style::merge_all, true);
  html::style parent;
  parent.font_size = html::length(12000, html::length::pt);
  s->inherit(nullptr, nullptr, parent);
  for (uint32_t id = 0; id < uint32_t(html::css_property::builtin_count); ++id) html::get_style_property(*s, id).to_list_text();
  tool::value description;
  s->definition(description);
  tool::handle<html::style> pooled = bag->intern_style(*s);
  html::style::change_kind(pooled.ptr(), &parent);
  return 0;
}
