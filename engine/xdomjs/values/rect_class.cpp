// Rect members and operators. "this" and every operand are read through the geometry
// coercions, so a member also works on an array of four numbers; every result is a new object.
#include "xdomjs/values/rect_class.h"

#include <algorithm>
#include <cmath>

#include "gool/float_geometry.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/values/geometry_coercions.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/values/value_class_frame.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
namespace {

using gool::geom::extent_height;
using gool::geom::extent_width;

// Leaves new_target out, so results built through here use the default that new_rect_object has
// for it; construct_rect calls that function directly because it has a new_target to pass on.
JSValue rect_object(JSContext* ctx, const gool::rectf& r) { return new_rect_object(ctx, r); }

// Positive amounts push the edges outward: {10,10,30,30} with 5 by 5 on both sides gives
// {5,5,35,35}. Negative amounts pull them in, and nothing stops them from crossing: {0,0,4,4} with
// -3 gives {3,3,1,1}, which rect_is_empty reports as empty.
gool::rectf offset_by(const gool::rectf& r, gool::sizef lead, gool::sizef trail) {
  return {r.left - lead.width, r.top - lead.height, r.right + trail.width, r.bottom + trail.height};
}

// Takes the outermost edges with no special case for an empty operand, so {0,0,0,0} united with
// {10,10,20,20} gives {0,0,20,20}, not the second rectangle.
gool::rectf united(const gool::rectf& a, const gool::rectf& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// All four edges are inclusive, so a point on the right or bottom edge counts as inside. A
// rectangle with crossed edges contains no point at all.
bool point_inside(const gool::rectf& r, gool::pointf p) {
  return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom;
}

// A rectangle from a Rect object or an array; false for other values.
bool rect_operand(JSContext* ctx, JSValueConst v, gool::rectf& out) {
  // The first test only probes for a Rect; js_to_rect then does the reading for both accepted
  // kinds, and out is meaningful only when true is returned. An array of any length passes here
  // and is left to js_to_rect.
  if (!rect_of(v, out) && JS_IsArray(ctx, v) <= 0) return false;
  out = js_to_rect(ctx, v);
  return true;
}

// "intersection" and "&": the common part of two rectangles (null when they only touch or
// miss), or the very Point object given when it lies inside.
JSValue intersection_of(JSContext* ctx, const gool::rectf& r, JSValueConst other) {
  gool::rectf o;
  // The rectangle reading comes first, so an array is never tried as a point in this function.
  if (rect_operand(ctx, other, o)) {
    gool::rectf common{std::max(r.left, o.left), std::max(r.top, o.top), std::min(r.right, o.right),
                       std::min(r.bottom, o.bottom)};
    // The comparison is strict: {0,0,10,10} and {10,0,20,10} have the common part {10,0,10,10},
    // whose left is not below its right, so the answer is null.
    return common.left < common.right && common.top < common.bottom ? rect_object(ctx, common) : JS_NULL;
  }
  gool::pointf p;
  // The operand is borrowed from the caller while the result must be an owned value, hence the
  // extra reference on the same object.
  if (point_of(other, p)) return point_inside(r, p) ? JS_DupValue(ctx, other) : JS_NULL;
  throw om::type_error("incompatible operand");
}

// ---- Construction ----

gool::rectf rect_from_one(JSContext* ctx, JSValueConst v) {
  gool::sizef s;
  // A size has no position, so the rectangle starts at the origin: 30 by 20 becomes {0,0,30,20}.
  if (size_of(v, s)) return {0, 0, s.width, s.height};
  gool::rectf r;
  gool::pointf p;
  // r and p serve only to recognise the kind of value; whatever the probes wrote is dropped and
  // js_to_rect reads the value afresh.
  if (rect_of(v, r) || point_of(v, p) || JS_IsArray(ctx, v) > 0) return js_to_rect(ctx, v);
  throw om::type_error("rectangle or size");
}

// Accepts an array without looking at its length or items; js_to_size, which the callers use next,
// has to deal with those.
bool is_pair(JSContext* ctx, JSValueConst v) {
  gool::sizef s;
  return size_of(v, s) || JS_IsArray(ctx, v) > 0;
}

// The kind of the first operand decides what the second one means. After a Point, a size or array
// is an extent: Point(10,20) with [30,40] gives {10,20,40,60}. Two plain pairs are two corners:
// [10,20] with [30,40] gives {10,20,30,40}. A Point followed by anything else falls through to the
// throw.
gool::rectf rect_from_two(JSContext* ctx, JSValueConst a, JSValueConst b) {
  gool::pointf p, q;
  if (point_of(a, p)) {
    if (point_of(b, q)) return {p.x, p.y, q.x, q.y};
    if (is_pair(ctx, b)) {
      gool::sizef s = js_to_size(ctx, b);
      return {p.x, p.y, p.x + s.width, p.y + s.height};
    }
  } else if (is_pair(ctx, a) && is_pair(ctx, b)) {
    // Here sizef is just a carrier for two numbers: width holds an x and height a y.
    gool::sizef c1 = js_to_size(ctx, a), c2 = js_to_size(ctx, b);
    return {c1.width, c1.height, c2.width, c2.height};
  }
  throw om::type_error("point,size or point,point");
}

// Missing arguments count as 0 and those past the fourth are ignored. The last two are extents, so
// 10, 20, 30, 40 gives {10,20,40,60}; a negative extent puts the right or bottom edge before its
// opposite.
gool::rectf xywh(JSContext* ctx, int argc, JSValueConst* argv) {
  float n[4] = {};
  for (int i = 0; i < 4 && i < argc; ++i) n[i] = float(js_to_number(ctx, argv[i]));
  return {n[0], n[1], n[0] + n[2], n[1] + n[3]};
}

JSValue construct_rect(JSContext* ctx, JSValueConst new_target, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    gool::rectf r;
    // The argument count alone picks the form. Three arguments, or more than four, are refused
    // here, while makeXYWH accepts any count through the same xywh.
    switch (argc) {
      case 0: break;
      case 1: r = rect_from_one(ctx, argv[0]); break;
      case 2: r = rect_from_two(ctx, argv[0], argv[1]); break;
      case 4: r = xywh(ctx, argc, argv); break;
      default: throw om::type_error("wrong constructor parameters");
    }
    return new_rect_object(ctx, r, new_target);
  });
}

// An origin and the opposite corner (a Point) or a size (a Size or an array).
gool::rectf ltrb(JSContext* ctx, int argc, JSValueConst* argv) {
  // The origin goes through js_to_point, so an array works as well as a Point. That makes [10,20]
  // with [30,40] give {10,20,40,60}, where the constructor reads the same pair as two corners.
  gool::pointf o = argc > 0 ? js_to_point(ctx, argv[0]) : gool::pointf{};
  gool::pointf c;
  // A Point must be recognised before the size reading, since it gives the far corner itself and
  // not a distance from the origin. With fewer than two arguments neither branch applies and the
  // call ends in the throw.
  if (argc > 1 && point_of(argv[1], c)) return {o.x, o.y, c.x, c.y};
  if (argc > 1 && is_pair(ctx, argv[1])) {
    gool::sizef s = js_to_size(ctx, argv[1]);
    return {o.x, o.y, o.x + s.width, o.y + s.height};
  }
  throw om::type_error("point or size");
}

JSValue rect_make_ltrb(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] { return rect_object(ctx, ltrb(ctx, argc, argv)); });
}

JSValue rect_make(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    // Up to two arguments are an origin with a corner or size; from three on they are the edges
    // themselves, not extents as in xywh. A missing fourth stays 0, so 1, 2, 3 gives {1,2,3,0}.
    if (argc <= 2) return rect_object(ctx, ltrb(ctx, argc, argv));
    float e[4] = {};
    for (int i = 0; i < 4 && i < argc; ++i) e[i] = float(js_to_number(ctx, argv[i]));
    return rect_object(ctx, {e[0], e[1], e[2], e[3]});
  });
}

JSValue rect_make_xywh(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] { return rect_object(ctx, xywh(ctx, argc, argv)); });
}

// ---- Members ----

template <class F>
JSValue rect_member(JSContext* ctx, JSValueConst self, F&& body) {
  // Reading "this" happens inside binding_call, so an exception thrown by that coercion takes the
  // same way out as one thrown by the body. The rectangle passed to the body is a temporary that
  // lives only for the call.
  return binding_call(ctx, [&] { return body(js_to_rect(ctx, self)); });
}

JSValue rect_to_string(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  return rect_member(ctx, self, [&](const gool::rectf& r) {
    // The text shows position and extent, not the four edges: {10,20,40,60} is written from 10,
    // 20, 30, 40.
    const float numbers[] = {r.left, r.top, extent_width(r), extent_height(r)};
    return number_list_text(ctx, numbers);
  });
}

// The edge getters: 0 left, 1 top, 2 right, 3 bottom, 4 width, 5 height.
JSValue rect_edge(JSContext* ctx, JSValueConst self, int which) {
  return rect_member(ctx, self, [&](const gool::rectf& r) {
    // The order must match the numbers in the member table of register_rect_class; the index is
    // used without a range check, so a new entry there needs a value here.
    const float values[] = {r.left, r.top, r.right, r.bottom, extent_width(r), extent_height(r)};
    return number_to_js(values[which]);
  });
}

JSValue rect_point_of(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return rect_member(ctx, self, [&](const gool::rectf& r) {
    int32_t code = argc > 0 ? js_to_int(ctx, argv[0]) : 0;
    return new_point_object(ctx, gool::geom::point_of(r, code));
  });
}

JSValue rect_move_to(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return rect_member(ctx, self, [&](const gool::rectf& r) {
    gool::pointf p = argc > 0 ? js_to_point(ctx, argv[0]) : gool::pointf{};
    // An explicit undefined counts as absent here and gives 7, unlike in rect_point_of, where any
    // argument that is present is converted.
    int32_t code = argc > 1 && !JS_IsUndefined(argv[1]) ? js_to_int(ctx, argv[1]) : 7;
    return rect_object(ctx, gool::geom::move_to(r, code, p));
  });
}

// inflate (sign 1) and deflate (sign -1): by the size arguments; with two or more arguments
// the first alone, read as a size, moves every edge, and the rest must still read as a size.
template <int Sign>
JSValue rect_grown(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return rect_member(ctx, self, [&](const gool::rectf& r) {
    gool::sizef by = argc < 2 ? size_args(ctx, argc, argv) : js_to_size(ctx, argv[0]);
    // The result is dropped; the call is made only so that unreadable arguments raise their error
    // before a rectangle is built.
    if (argc >= 2) size_args(ctx, argc, argv, 1);
    gool::sizef d{Sign * by.width, Sign * by.height};
    // The same amount goes to both sides, so the extent changes by twice the argument: deflating
    // {0,0,10,10} by 3 each way gives {3,3,7,7}, 4 wide instead of 10.
    return rect_object(ctx, offset_by(r, d, d));
  });
}

JSValue rect_inscribe(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return rect_member(ctx, self, [&](const gool::rectf& r) {
    return rect_object(ctx, gool::geom::fit_into(r, rect_args(ctx, argc, argv)));
  });
}

JSValue rect_normalize(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  return rect_member(ctx, self, [&](const gool::rectf& r) {
    // Each axis is put in order on its own: {30,5,10,20} becomes {10,5,30,20}, with only the
    // horizontal edges swapped.
    return rect_object(ctx, {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                             std::max(r.top, r.bottom)});
  });
}

JSValue rect_size(JSContext* ctx, JSValueConst self) {
  return rect_member(ctx, self, [&](const gool::rectf& r) {
    return new_size_object(ctx, {extent_width(r), extent_height(r)});
  });
}

// The corner getters: 0 the start (left, top), 1 the end (right, bottom).
JSValue rect_corner(JSContext* ctx, JSValueConst self, int end) {
  return rect_member(ctx, self, [&](const gool::rectf& r) {
    return new_point_object(ctx, end ? gool::pointf{r.right, r.bottom} : gool::pointf{r.left, r.top});
  });
}

JSValue rect_union(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return rect_member(ctx, self, [&](const gool::rectf& r) { return rect_object(ctx, united(r, rect_args(ctx, argc, argv))); });
}

JSValue rect_intersection(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return rect_member(ctx, self, [&](const gool::rectf& r) { return intersection_of(ctx, r, arg_at(argc, argv, 0)); });
}

JSValue rect_is_empty(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  // Zero extent or crossed edges on one axis is enough, so {5,5,5,9} is empty. This matches the
  // strict test in intersection_of, which answers null for such a common part.
  return rect_member(ctx, self, [&](const gool::rectf& r) { return JS_NewBool(ctx, r.left >= r.right || r.top >= r.bottom); });
}

JSValue rect_overlaps(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return rect_member(ctx, self, [&](const gool::rectf& r) {
    gool::rectf o = rect_args(ctx, argc, argv);
    // Touching counts as overlapping: for {0,0,10,10} and {10,0,20,10} the test is 10 >= 10, which
    // is true although "intersection" gives null for the same pair.
    return JS_NewBool(ctx, std::min(r.right, o.right) >= std::max(r.left, o.left) &&
                               std::min(r.bottom, o.bottom) >= std::max(r.top, o.top));
  });
}

JSValue rect_contains(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return rect_member(ctx, self, [&](const gool::rectf& r) {
    JSValueConst v = arg_at(argc, argv, 0);
    gool::rectf o;
    // The bounds are inclusive, so a rectangle contains itself. Arrays are taken as rectangles
    // here and do not reach the point reading below.
    if (rect_operand(ctx, v, o))
      return JS_NewBool(ctx, r.left <= o.left && r.top <= o.top && o.right <= r.right && o.bottom <= r.bottom);
    gool::pointf p;
    if (point_of(v, p)) return JS_NewBool(ctx, point_inside(r, p));
    throw om::type_error("rectangle or point");
  });
}

JSValue rect_distance(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return rect_member(ctx, self, [&](const gool::rectf& r) {
    gool::pointf p = point_args(ctx, argc, argv);
    // Points on an edge also give 0. A rectangle with crossed edges contains nothing, so for it
    // even a point between the edges goes on to the measuring below.
    if (point_inside(r, p)) return number_to_js(0);
    const gool::pointf lt{r.left, r.top}, rt{r.right, r.top}, lb{r.left, r.bottom}, rb{r.right, r.bottom};
    const gool::pointf edges[4][2] = {{lb, lt}, {rb, lb}, {rt, rb}, {lt, rt}};
    float least = INFINITY;
    // The nearest of the four sides decides; starting from infinity lets the first finite distance
    // replace it.
    for (const auto& e : edges) least = std::min(least, gool::geom::segment_distance(e[0], e[1], p).distance);
    return number_to_js(least);
  });
}

// ---- Operators: the left operand is a rectangle, the right one as each operator reads it ----

template <class F>
JSValue rect_operator(JSContext* ctx, int argc, JSValueConst* argv, F&& body) {
  // The left operand is argv[0]; shifting the list by one lets the argument helpers treat the
  // right operand as if it were a method's first argument. The "this" value plays no part in an
  // operator.
  return binding_call(ctx, [&] { return body(js_to_rect(ctx, arg_at(argc, argv, 0)), argc - 1, argv + 1); });
}

// "*" (0) and "/" (1): each edge scaled by the right operand read as a point.
template <int Divide>
JSValue rect_scaled(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return rect_operator(ctx, argc, argv, [&](const gool::rectf& r, int n, JSValueConst* right) {
    gool::pointf s = point_args(ctx, n, right);
    // This is float division, so a zero divisor gives infinities, or NaN for an edge at 0, instead
    // of an exception. A negative factor reverses an axis and the result is not put in order:
    // {1,1,3,3} times (-1,1) is {-1,1,-3,3}.
    if (Divide) return rect_object(ctx, {r.left / s.x, r.top / s.y, r.right / s.x, r.bottom / s.y});
    return rect_object(ctx, {r.left * s.x, r.top * s.y, r.right * s.x, r.bottom * s.y});
  });
}

// "+" (1) and "-" (-1): moved by the right operand read as a point.
template <int Sign>
JSValue rect_moved(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return rect_operator(ctx, argc, argv, [&](const gool::rectf& r, int n, JSValueConst* right) {
    gool::pointf d = point_args(ctx, n, right);
    // Folding the sign into the offset lets one formula serve both operators: {10,10,20,20} minus
    // (3,4) gives {7,6,17,16}, with the extent unchanged.
    d.x *= Sign, d.y *= Sign;
    return rect_object(ctx, {r.left + d.x, r.top + d.y, r.right + d.x, r.bottom + d.y});
  });
}

// "<<" (-1) deflates and ">>" (1) inflates by the right operand read as a size.
template <int Sign>
JSValue rect_shifted(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return rect_operator(ctx, argc, argv, [&](const gool::rectf& r, int n, JSValueConst* right) {
    gool::sizef by = size_args(ctx, n, right);
    gool::sizef d{Sign * by.width, Sign * by.height};
    // As with rect_grown, both sides move: {0,0,10,10} << 2 by 3 gives {2,3,8,7}.
    return rect_object(ctx, offset_by(r, d, d));
  });
}

JSValue rect_equal(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return rect_operator(ctx, argc, argv, [&](const gool::rectf& r, int n, JSValueConst* right) {
    gool::rectf o = rect_args(ctx, n, right);
    // The tolerance is absolute, 2 to the power -23. Distinct floats of magnitude 1 or more are at
    // least that far apart, so there only identical edges match; the slack matters for smaller
    // values. Two equal infinities differ by NaN and compare as unequal.
    auto near = [](float a, float b) { return std::fabs(a - b) < 0x1p-23f; };
    return JS_NewBool(ctx, near(r.left, o.left) && near(r.top, o.top) && near(r.right, o.right) && near(r.bottom, o.bottom));
  });
}

JSValue rect_or(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return rect_operator(ctx, argc, argv, [&](const gool::rectf& r, int n, JSValueConst* right) {
    return rect_object(ctx, united(r, rect_args(ctx, n, right)));
  });
}

JSValue rect_and(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return rect_operator(ctx, argc, argv, [&](const gool::rectf& r, int n, JSValueConst* right) {
    // Shares the rules of the "intersection" method, so a Point operand inside the rectangle comes
    // back as the same object, not as a copy.
    return intersection_of(ctx, r, arg_at(n, right, 0));
  });
}

}  // namespace

void register_rect_class(JSContext* ctx, JSValueConst namespace_object) {
  // The number in a getter_magic entry is what the handler receives as its last parameter: "width"
  // passes 4 and picks values[4] in rect_edge. Names that share a number, such as "x" and "left",
  // are aliases.
  static const JSCFunctionListEntry members[] = {
      entry::string_property("[Symbol.toStringTag]", "Rect", JS_PROP_CONFIGURABLE),
      entry::method("toString", 0, rect_to_string),
      entry::getter_magic("x", rect_edge, 0),
      entry::getter_magic("left", rect_edge, 0),
      entry::getter_magic("y", rect_edge, 1),
      entry::getter_magic("top", rect_edge, 1),
      entry::getter_magic("width", rect_edge, 4),
      entry::getter_magic("height", rect_edge, 5),
      entry::getter_magic("right", rect_edge, 2),
      entry::getter_magic("bottom", rect_edge, 3),
      entry::method("pointOf", 1, rect_point_of),
      entry::method("moveTo", 2, rect_move_to),
      entry::method("inflate", 10, rect_grown<1>),
      entry::method("deflate", 10, rect_grown<-1>),
      entry::method("inscribe", 1, rect_inscribe),
      entry::method("normalize", 0, rect_normalize),
      entry::getter("size", rect_size),
      entry::getter_magic("start", rect_corner, 0),
      entry::getter_magic("origin", rect_corner, 0),
      entry::getter_magic("end", rect_corner, 1),
      entry::getter_magic("corner", rect_corner, 1),
      entry::method("union", 1, rect_union),
      entry::method("intersection", 1, rect_intersection),
      entry::method("isEmpty", 0, rect_is_empty),
      entry::method("overlaps", 1, rect_overlaps),
      entry::method("contains", 1, rect_contains),
      entry::method("distance", 1, rect_distance),
  };
  // Each handler expects both operands as arguments, left then right. The template argument sets
  // the direction, so "<<" must stay -1 to shrink and ">>" 1 to grow.
  static const JSCFunctionListEntry operators[] = {
      entry::method("*", 2, rect_scaled<0>),   entry::method("/", 2, rect_scaled<1>),
      entry::method("+", 2, rect_moved<1>),    entry::method("-", 2, rect_moved<-1>),
      entry::method("==", 2, rect_equal),      entry::method("<<", 2, rect_shifted<-1>),
      entry::method(">>", 2, rect_shifted<1>), entry::method("|", 2, rect_or),
      entry::method("&", 2, rect_and),
  };
  static const JSCFunctionListEntry statics[] = {
      entry::method("make", 10, rect_make),
      entry::method("makeLTRB", 2, rect_make_ltrb),
      entry::method("makeXYWH", 4, rect_make_xywh),
  };
  register_class_frame(ctx, {value_class::rect, "Rect", members, operators, statics, construct_rect, 2, false},
                       namespace_object, false);
}

}  // namespace qjs
