// Size members; the constructor and operators are those Size shares with Point.
#include "xdomjs/values/size_class.h"

#include <algorithm>

#include "gool/float_geometry.h"
#include "xdomjs/values/float_pair_class.h"

namespace qjs {
namespace {

// The set of operations the shared float_pair_class templates are instantiated with; they work on
// Size only through these names, so the names and signatures must stay in step with what those
// templates use.
struct size_class {
  using record = gool::sizef;
  static constexpr value_class id = value_class::size;
  static constexpr const char* name = "Size";
  static record coerce(JSContext* ctx, JSValueConst v) { return js_to_size(ctx, v); }
  static record args(JSContext* ctx, int argc, JSValueConst* argv) { return size_args(ctx, argc, argv); }
  static JSValue make(JSContext* ctx, const record& s, JSValueConst new_target) { return new_size_object(ctx, s, new_target); }
  // Width is part 0 and height part 1, the same numbers the member table gives to "width" and
  // "height".
  static void parts(const record& s, float out[2]) { out[0] = s.width, out[1] = s.height; }
  // The position is dropped: {10,20,40,60} gives 30 by 40.
  static record from_rect(const gool::rectf& r) { return {gool::geom::extent_width(r), gool::geom::extent_height(r)}; }
  // A Point is accepted too, its x taken as the width and its y as the height; other values are
  // left to size_of.
  static bool single(JSValueConst v, record& out) {
    gool::pointf p;
    if (!point_of(v, p)) return size_of(v, out);
    out = {p.x, p.y};
    return true;
  }
};

JSValue size_is_empty(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  return binding_call(ctx, [&] {
    gool::sizef s = js_to_size(ctx, self);
    // One axis at zero or below is enough, so 5 by 0 is empty.
    return JS_NewBool(ctx, s.width <= 0 || s.height <= 0);
  });
}

JSValue size_normalize(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  return binding_call(ctx, [&] {
    gool::sizef s = js_to_size(ctx, self);
    // Negative parts are raised to 0, not mirrored: -3 by 5 becomes 0 by 5. The receiver is left
    // as it was.
    return new_size_object(ctx, {std::max(s.width, 0.0f), std::max(s.height, 0.0f)});
  });
}

}  // namespace

void register_size_class(JSContext* ctx, JSValueConst namespace_object) {
  using namespace float_pair_class;
  static const JSCFunctionListEntry members[] = {
      entry::string_property("[Symbol.toStringTag]", "Size", JS_PROP_CONFIGURABLE),
      entry::method("toString", 0, to_string<size_class>),
      entry::getter_magic("x", component<size_class>, 0),
      entry::getter_magic("width", component<size_class>, 0),
      entry::getter_magic("y", component<size_class>, 1),
      entry::getter_magic("height", component<size_class>, 1),
      entry::getter_magic("length", component<size_class>, 2),
      entry::method("isEmpty", 0, size_is_empty),
      entry::method("normalize", 0, size_normalize),
  };
  float_pair_class::register_class<size_class>(ctx, namespace_object, members);
}

}  // namespace qjs
