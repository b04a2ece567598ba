// Point members: distances, the nearest point of a segment, fitting into a rectangle and the
// dot product; the constructor and operators are those Point shares with Size.
#include "xdomjs/values/point_class.h"

#include <algorithm>

#include "gool/float_geometry.h"
#include "xdomjs/values/float_pair_class.h"

namespace qjs {
namespace {

// Describes a point to the shared float-pair templates, which supply the constructor, toString and
// component getters, and adds the geometry members that only points have. Those members go through
// point_member, which converts self to a gool::pointf and runs the body inside binding_call. They
// work on copies, so the receiver is not changed and point results are new objects.
struct point_class {
  using record = gool::pointf;
  static constexpr value_class id = value_class::point;
  static constexpr const char* name = "Point";
  static record coerce(JSContext* ctx, JSValueConst v) { return js_to_point(ctx, v); }
  static record args(JSContext* ctx, int argc, JSValueConst* argv) { return point_args(ctx, argc, argv); }
  static JSValue make(JSContext* ctx, const record& p, JSValueConst new_target) { return new_point_object(ctx, p, new_target); }
  // x must stay at index 0 and y at 1, matching the numbers with which their getters are
  // registered.
  static void parts(const record& p, float out[2]) { out[0] = p.x, out[1] = p.y; }
  static record from_rect(const gool::rectf& r) { return {r.left, r.top}; }
  // A size is tried first and converted, so a width of 3 and a height of 4 become the point (3,
  // 4); otherwise point_of decides.
  static bool single(JSValueConst v, record& out) {
    gool::sizef s;
    if (!size_of(v, s)) return point_of(v, out);
    out = {s.width, s.height};
    return true;
  }
};

// The body reads its arguments inside binding_call too, so a failed argument conversion is handled
// the same way as a failed conversion of self.
template <class F>
JSValue point_member(JSContext* ctx, JSValueConst self, F&& body) {
  return binding_call(ctx, [&] { return body(js_to_point(ctx, self)); });
}

JSValue point_distance(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return point_member(ctx, self, [&](gool::pointf a) {
    gool::pointf b = point_args(ctx, argc, argv);
    // From (1, 2) to (4, 6) this is the root of 9 + 16, which is 5.
    return number_to_js(std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y)));
  });
}

JSValue point_inscribe(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return point_member(ctx, self, [&](gool::pointf p) {
    gool::rectf r = rect_args(ctx, argc, argv);
    // Clamps each axis separately: (12, -3) in a rectangle with edges 0, 0, 10, 10 becomes (10,
    // 0), and a point inside keeps its coordinates. If left exceeds right, the right edge wins
    // because min is applied last.
    return new_point_object(ctx, {std::min(std::max(p.x, r.left), r.right), std::min(std::max(p.y, r.top), r.bottom)});
  });
}

JSValue point_distance_to_segment(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return point_member(ctx, self, [&](gool::pointf p) {
    // A missing first endpoint is the origin; the second is read from index 1.
    gool::pointf a = argc > 0 ? js_to_point(ctx, argv[0]) : gool::pointf{};
    gool::pointf b = point_args(ctx, argc, argv, 1);
    gool::geom::segment_nearest n = gool::geom::segment_distance(a, b, p);
    // The answer is an array of the distance and then the nearest point; the array takes ownership
    // of both values.
    JSValue pair = JS_NewArray(ctx);
    JS_SetPropertyUint32(ctx, pair, 0, number_to_js(n.distance));
    JS_SetPropertyUint32(ctx, pair, 1, new_point_object(ctx, n.nearest));
    return pair;
  });
}

JSValue point_dot(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return point_member(ctx, self, [&](gool::pointf a) {
    gool::pointf b = point_args(ctx, argc, argv);
    // For (1, 2) and (3, 4) this is 3 + 8 = 11.
    return number_to_js(a.x * b.x + a.y * b.y);
  });
}

}  // namespace

void register_point_class(JSContext* ctx, JSValueConst namespace_object) {
  using namespace float_pair_class;
  static const JSCFunctionListEntry members[] = {
      entry::string_property("[Symbol.toStringTag]", "Point", JS_PROP_CONFIGURABLE),
      entry::method("toString", 0, to_string<point_class>),
      entry::getter_magic("x", component<point_class>, 0),
      entry::getter_magic("y", component<point_class>, 1),
      entry::getter_magic("length", component<point_class>, 2),
      entry::method("distance", 1, point_distance),
      entry::method("inscribe", 1, point_inscribe),
      entry::method("distanceToLineSegment", 2, point_distance_to_segment),
      entry::method("dot", 1, point_dot),
  };
  float_pair_class::register_class<point_class>(ctx, namespace_object, members);
}

}  // namespace qjs
