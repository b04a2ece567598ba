// Whether a style's scroll manner lets scrolling animate, axis by axis.
#include <gtest/gtest.h>

#include "html/style/style.h"
#include "tool/value/value_objects.h"

namespace html {
namespace {

tool::value scroll_manner_with(const char16_t* key, tool::value flag) {
  auto* call = new tool::function_value;
  call->name = u"scroll-manner";
  call->items.set(tool::value::make_symbol(tool::wchars(key)), flag);
  return tool::value::make_function(call);
}

TEST(ScrollManner, AnimationFlagPerAxis) {
  struct row {
    const char* name;
    tool::value manner;
    bool animates;
  };
  const row rows[] = {
      {"no manner", tool::value(), true},
      {"not a call", tool::value::make_int(0), true},
      {"animation false", scroll_manner_with(u"animation", tool::value::make_bool(false)), false},
      {"animation true", scroll_manner_with(u"animation", tool::value::make_bool(true)), true},
      {"other argument only", scroll_manner_with(u"step", tool::value::make_int(4)), true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    tool::handle<style> s(new style());
    s->scroll_manner_y = r.manner;
    EXPECT_EQ(s->is_animation_enabled(1), r.animates);
    EXPECT_TRUE(s->is_animation_enabled(0));
  }
}

}  // namespace
}  // namespace html
