// The Graphics2D members that record the current path. None needs the surface except
// "beginPath"; points come as two numbers or one point value, curves in a point form (up to
// a few point values) or a number form.
#include <cmath>

#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/values/graphics_members.h"
#include "xdomjs/values/graphics_object.h"

namespace qjs::graphics_members {
namespace {

using op = path_recorder::opcode;

// The early return also guards the subtraction below: with one argument and from = 2, argc - from
// is -1, which size_t would turn into a huge length. What is left may be two numbers or one point
// value.
gool::pointf point_from(JSContext* ctx, int argc, JSValueConst* argv, int from) {
  if (from >= argc) return {0, 0};
  return xcontext(ctx).get_point_args(js_args(argv + from, size_t(argc - from)));
}

// Unlike point_from, this reads exactly one argument, so the values after it keep their positions
// for the next point. A missing one counts as the origin.
gool::pointf point_value(JSContext* ctx, int argc, JSValueConst* argv, int i) {
  return i < argc ? js_to_point(ctx, argv[i]) : gool::pointf{0, 0};
}

JSValue do_begin_path(JSContext* ctx, xgraphics& xg, int, JSValueConst*) {
  // The recorded path is dropped only when a surface is there; otherwise the old segments stay and
  // later calls add to them.
  if (xg.ensure_graphics(ctx)) xg.path.clear();
  return JS_UNDEFINED;
}

// One body serves both "moveTo" and "lineTo"; the opcode fixed at compile time is the only
// difference.
template <op Op>
JSValue do_point_to(JSContext* ctx, xgraphics& xg, int argc, JSValueConst* argv) {
  gool::pointf p = point_from(ctx, argc, argv, 0);
  xg.path.record(Op, {p.x, p.y});
  return JS_UNDEFINED;
}

JSValue do_quadratic(JSContext* ctx, xgraphics& xg, int argc, JSValueConst* argv) {
  // The count alone picks the form. The point form takes at most two values, so a third argument
  // means numbers.
  if (argc >= 3) {
    float cx = float_arg(ctx, argc, argv, 0), cy = float_arg(ctx, argc, argv, 1);
    float x = float_arg(ctx, argc, argv, 2), y = float_arg(ctx, argc, argv, 3);
    // The recorder takes the end point first and the control point after it, the reverse of the
    // call: (1, 2, 3, 4) is recorded as 3, 4, 1, 2.
    xg.path.record(op::quadratic, {x, y, cx, cy});
  } else {
    gool::pointf c = point_value(ctx, argc, argv, 0), p = point_from(ctx, argc, argv, 1);
    xg.path.record(op::quadratic, {p.x, p.y, c.x, c.y});
  }
  return JS_UNDEFINED;
}

JSValue do_bezier(JSContext* ctx, xgraphics& xg, int argc, JSValueConst* argv) {
  // Three point values are the most the other form needs, so four arguments or more are read as
  // numbers.
  if (argc >= 4) {
    float n[6];
    for (int i = 0; i < 6; ++i) n[i] = float_arg(ctx, argc, argv, i);
    // The end point moves to the front here too: (1, 2, 3, 4, 5, 6) is recorded as 5, 6, 1, 2, 3,
    // 4.
    xg.path.record(op::cubic, {n[4], n[5], n[0], n[1], n[2], n[3]});
  } else {
    gool::pointf c1 = point_value(ctx, argc, argv, 0), c2 = point_value(ctx, argc, argv, 1);
    gool::pointf p = point_from(ctx, argc, argv, 2);
    xg.path.record(op::cubic, {p.x, p.y, c1.x, c1.y, c2.x, c2.y});
  }
  return JS_UNDEFINED;
}

JSValue do_arc_to(JSContext* ctx, xgraphics& xg, int argc, JSValueConst* argv) {
  // The point form has two points and a radius, three arguments at most, hence the limit of four.
  if (argc >= 4) {
    float n[5];
    for (int i = 0; i < 5; ++i) n[i] = float_arg(ctx, argc, argv, i);
    // No reordering here: both points keep the order of the call and the radius comes last.
    xg.path.record(op::tangent_arc, {n[0], n[1], n[2], n[3], n[4]});
  } else {
    gool::pointf p1 = point_value(ctx, argc, argv, 0), p2 = point_value(ctx, argc, argv, 1);
    xg.path.record(op::tangent_arc, {p1.x, p1.y, p2.x, p2.y, float_arg(ctx, argc, argv, 2)});
  }
  return JS_UNDEFINED;
}

// The numbers of an arc (5 for "arc", 7 for "ellipse") and the anticlockwise flag after them.
template <op Op, int Numbers>
JSValue do_arc(JSContext* ctx, xgraphics& xg, int argc, JSValueConst* argv) {
  float n[7] = {};
  for (int i = 0; i < Numbers; ++i) n[i] = float_arg(ctx, argc, argv, i);
  // The flag sits right after the numbers, at index 5 for "arc" and 7 for "ellipse". JS_ToBool
  // gives -1 when it fails, and the comparison counts that as false, as it does a missing flag.
  bool anticlockwise = Numbers < argc && JS_ToBool(ctx, argv[Numbers]) > 0;
  if constexpr (Numbers == 5)
    xg.path.record_arc(Op, {n[0], n[1], n[2], n[3], n[4]}, anticlockwise);
  else
    xg.path.record_arc(Op, {n[0], n[1], n[2], n[3], n[4], n[5], n[6]}, anticlockwise);
  return JS_UNDEFINED;
}

JSValue do_rect(JSContext* ctx, xgraphics& xg, int argc, JSValueConst* argv) {
  float x = float_arg(ctx, argc, argv, 0), y = float_arg(ctx, argc, argv, 1);
  float w = float_arg(ctx, argc, argv, 2), h = float_arg(ctx, argc, argv, 3);
  // Size becomes the opposite corner: (10, 20, 30, 40) is recorded as 10, 20, 40, 60. A negative
  // width or height is kept, leaving the second corner left of or above the first.
  xg.path.record(op::rectangle, {x, y, x + w, y + h});
  return JS_UNDEFINED;
}

JSValue do_close_path(JSContext*, xgraphics& xg, int, JSValueConst*) {
  xg.path.record(op::close, {});
  return JS_UNDEFINED;
}

}  // namespace

JSValue begin_path(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_begin_path>(c, s, n, a); }
JSValue move_to(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_point_to<op::move>>(c, s, n, a); }
JSValue line_to(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_point_to<op::line>>(c, s, n, a); }
JSValue quadratic_curve_to(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_quadratic>(c, s, n, a); }
JSValue bezier_curve_to(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_bezier>(c, s, n, a); }
JSValue arc_to(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_arc_to>(c, s, n, a); }
// The count given here must suit the opcode, since it sets both how many numbers are recorded and
// where the flag is looked for.
JSValue arc(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_arc<op::circular_arc, 5>>(c, s, n, a); }
JSValue ellipse(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_arc<op::elliptic_arc, 7>>(c, s, n, a); }
JSValue rect(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_rect>(c, s, n, a); }
JSValue close_path(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_close_path>(c, s, n, a); }

}  // namespace qjs::graphics_members
