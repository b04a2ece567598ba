// "filter" declarations of any text turned into effect chains: every argument kind and size
// reaches build_filter_graph, whose builder checks that each amount it is handed is a number.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "html/css/css_parser.h"
#include "html/markup/name_registries.h"
#include "html/paint/filter_graph.h"
#include "html/style/style.h"
#include "html/style/style_prop_list.h"

namespace {

// Receives the effect chain in place of a real renderer: each override passes its amounts to
// seen() and builds nothing, so the class holds no state and one object can serve several runs.
class fuzz_filter_builder final : public gool::filter_graph_builder {
public:
  bool blur(float d) override { return seen(d); }
  bool brightness(float a) override { return seen(a); }
  bool contrast(float a) override { return seen(a); }
  bool grayscale(float a) override { return seen(a); }
  bool hue_rotate(float r) override { return seen(r); }
  bool invert(float a) override { return seen(a); }
  bool opacity(float a) override { return seen(a); }
  bool saturate(float a) override { return seen(a); }
  bool sepia(float a) override { return seen(a); }
  bool drop_shadow(float dx, float dy, float b, float s, gool::argb) override {
    return seen(dx) && seen(dy) && seen(b) && seen(s);
  }

private:
  // Only NaN stops the run; an infinite or negative amount passes. The constant true reports each
  // effect as accepted.
  static bool seen(float x) {
    if (std::isnan(x)) std::abort();
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool names = (html::init_name_registries(true), true);
  (void)names;
  // The input stands where the value goes: "blur(2px)" becomes "filter:blur(2px)}", the brace
  // ending the block. A ";" in the input can start further declarations, which land in the same
  // list.
  tool::ustring text(u"filter:");
  text += tool::ustring::construct_utf8(tool::bytes(data, size)).to_slice();
  text += tool::wchars(u"}");
  tool::handle<html::style_prop_list> list(new html::style_prop_list());
  html::css_parser p(tool::string("t"), text.to_slice(), nullptr, tool::string("fuzz.css"), 1);
  html::parse_declarations(p, list.ptr());
  tool::handle<html::style> s(new html::style());
  list->apply_to(nullptr, s.ptr(), html::style::merge_all, false);
  if (!s->filter) return 0;
  fuzz_filter_builder b;
  // The same items are built twice, once with each value of the last flag, so one input covers
  // both.
  html::build_filter_graph(nullptr, nullptr, s->filter->items.to_slice(), b, true);
  html::build_filter_graph(nullptr, nullptr, s->filter->items.to_slice(), b, false);
  return 0;
}
