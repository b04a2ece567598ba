// Fuzzes evaluating a declared value list for an element: variables (some refer to themselves),
// constants, colour and length functions and nesting; then the evaluated items go through the
// repeat, flow, template, font and easing readers.
#include <cstdint>

#include "html/css/css_scanner.h"
#include "html/css/css_value_parser.h"
#include "html/css/easing.h"
#include "html/css/element_context.h"
#include "html/css/font_shorthand.h"
#include "html/css/keyword_values.h"
#include "html/css/style_bag.h"
#include "html/markup/attribute_names.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "tool/debug_output.h"
#include "tool/value/value_objects.h"

namespace {

void quiet(void*, unsigned, unsigned, const char16_t*, unsigned) {}

// Makes an unevaluated var() call: fuzz_var(u"c") is the value that var(c) would give before any
// lookup.
tool::value fuzz_var(const char16_t* name) {
  auto* f = new tool::function_value;
  f->name = u"var";
  f->items.push_value(tool::value::make_string(tool::wchars(name)));
  return tool::value::make_function(f);
}

// A parent with variables "a" (red), "b" (refers to "c"), "c" (refers to "b") and "s" (a call
// holding itself), and the element below it.
struct eval_world {
  tool::handle<html::view> view{new html::view};
  tool::handle<html::element> parent{new html::element(html::tag::id_div)};
  tool::handle<html::element> child{new html::element(html::tag::id_div)};
  // The registries are set up before the first name is turned into an id. The child gets only a
  // parent link and no variables of its own, so the names set here are found by going up from it.
  eval_world() {
    html::init_name_registries(true);
    child->set_parent_link(parent.ptr());
    parent->extras().css_variables.set(html::attribute_id_of_cstr("a"), tool::value::make_color(0xFF));
    parent->extras().css_variables.set(html::attribute_id_of_cstr("b"), fuzz_var(u"c"));
    parent->extras().css_variables.set(html::attribute_id_of_cstr("c"), fuzz_var(u"b"));
    // The value is rgb(var(s), var(s), var(a)). It refers to itself twice, so unchecked expansion
    // doubles at each level: 10 levels would already mean 1024 calls. A loop of single references,
    // such as b and c, grows only in depth.
    auto* self = new tool::function_value;
    self->name = u"rgb";
    self->items.push_value(fuzz_var(u"s"));
    self->items.push_value(fuzz_var(u"s"));
    self->items.push_value(fuzz_var(u"a"));
    parent->extras().css_variables.set(html::attribute_id_of_cstr("s"), tool::value::make_function(self));
  }
};

// The world is created once and never deleted, so its elements and variables are shared by all
// inputs.
eval_world& world() {
  static eval_world* w = new eval_world;
  return *w;
}

}  // namespace

// The low two bits of the first byte go to the value parser, and bit 2 decides whether the context
// has a style. For example, 0x05 passes 1 and sets the style.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  tool::set_debug_output(quiet, nullptr);
  eval_world& w = world();
  tool::ustring text = tool::ustring::construct_utf8(tool::bytes(data + 1, size - 1));
  html::css_scanner s(text, tool::string("fuzz.css"), 1);
  html::value_list list;
  bool important = false;
  html::css_parse_value_list(nullptr, tool::string("http://example.com/"), s, list, important, nullptr, data[0] & 3);

  tool::handle<html::style> st(new html::style);
  st->color = 0x00336699;
  html::element_context c(w.view.ptr(), w.child.ptr());
  if (data[0] & 4) c.set_style(st.ptr());
  tool::array<tool::value> evaluated;
  for (const tool::value& item : list) evaluated.push(html::eval_css_value(c, item));

  // The loop relies on repeat_from_values shortening this slice whenever it succeeds. The slice is
  // only a view, so the later readers still get the whole list from evaluated.
  tool::slice<tool::value> items = evaluated.to_slice();
  int32_t mode = 0;
  while (items.length && html::repeat_from_values(items, mode)) html::repeat_to_value(mode);
  html::flow_value flow;
  html::flow_template_from_values(evaluated.to_slice(), flow);
  // Each value is also tried alone by every reader, whatever its kind, so readers must cope with
  // values meant for others.
  for (const tool::value& v : evaluated) {
    html::flow_from_value(v, flow);
    html::ease::easing e = html::ease::from_value(v);
    e.at(0.5f);
    html::color_from_value(c, v);
    html::length_from_value_in(c, v);
  }
  tool::ustring family;
  // The font reader writes into st even when the context was given no style.
  html::font_from_values(evaluated.to_slice(), *st, family);
  html::join_family_names(evaluated.to_slice(), family);
  return 0;
}
