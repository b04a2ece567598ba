// Graphics.Path members: canvas-style figure building, SVG path data, hit tests, bounds and
// combination, each over the gool::path the object holds.
#include "xdomjs/values/path_class.h"

#include <iterator>

#include "gool/application.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/values/geometry_coercions.h"
#include "xdomjs/values/resource_class_frame.h"

namespace qjs {
namespace {

// Lets scripts build and query a gool::path. Each member finds the native path behind its object
// with this_path, converts the script arguments and makes one call on the path. Building members
// run through path_builder, which wraps the same path in a fresh object, so a chain of calls keeps
// changing one figure, while combine wraps the path that the combination returns. Errors are
// thrown as C++ exceptions, so members must be entered through binding_call or the guarded
// wrappers. This record is what wrapping and unwrapping both use to identify the class.
resource_class path_class{.class_name = "Path", .constructor_name = "GraphicsPath", .property = "Path"};

// In radians; build_arc adds or subtracts it to make a sweep run in the requested direction.
constexpr float path_full_turn = 6.2831855f;

JSValue wrap_path(JSContext* ctx, gool::path* p) { return p ? new_resource_object(ctx, path_class, p) : JS_NULL; }

// Throws for a foreign object and also for a Path that was constructed without a native path, so
// callers can use the reference unchecked.
gool::path& this_path(JSValueConst self) {
  gool::path* p = path_of(self);
  if (!p) throw om::type_error("Graphics.Path expected");
  return *p;
}

// A missing argument reads as 0, but one that is present and cannot be converted throws.
float path_number(JSContext* ctx, int argc, JSValueConst* argv, int i) {
  return i < argc ? float(js_to_number(ctx, argv[i])) : 0.f;
}

// A building member: changes the path, then answers a new object for it.
template <void (*Build)(JSContext*, gool::path&, int, JSValueConst*)>
JSValue path_builder(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    gool::path& p = this_path(self);
    // The builders convert their arguments before they touch the path, so a conversion that throws
    // leaves the figure as it was.
    Build(ctx, p, argc, argv);
    return wrap_path(ctx, &p);
  });
}

void build_move(JSContext* ctx, gool::path& p, int argc, JSValueConst* argv) { p.move_to(point_args(ctx, argc, argv)); }

void build_line(JSContext* ctx, gool::path& p, int argc, JSValueConst* argv) { p.line_to(point_args(ctx, argc, argv)); }

// Up to `points` arguments are point values (the last one the end point read as the point
// reader reads the rest); more are the numbers of the points in order.
template <size_t N>
void read_points(JSContext* ctx, int argc, JSValueConst* argv, gool::pointf (&out)[N]) {
  // With N = 2, the arguments (1, 2, 3, 4) give the points {1, 2} and {3, 4}; three arguments are
  // also taken as numbers, and the missing last one becomes 0.
  if (argc > int(N)) {
    for (size_t i = 0; i < N; ++i)
      out[i] = {path_number(ctx, argc, argv, int(2 * i)), path_number(ctx, argc, argv, int(2 * i + 1))};
    return;
  }
  // A missing control point becomes the origin. The loop stops before the last point because that
  // one may be given in any form point_args accepts.
  for (size_t i = 0; i + 1 < N; ++i) out[i] = int(i) < argc ? js_to_point(ctx, argv[i]) : gool::pointf{};
  out[N - 1] = point_args(ctx, argc, argv, int(N - 1));
}

void build_quadratic(JSContext* ctx, gool::path& p, int argc, JSValueConst* argv) {
  gool::pointf pts[2];
  read_points(ctx, argc, argv, pts);
  // Scripts give the control point first, but the path takes the end point first, hence the
  // swapped order.
  p.quadratic_to(pts[1], pts[0]);
}

void build_cubic(JSContext* ctx, gool::path& p, int argc, JSValueConst* argv) {
  gool::pointf pts[3];
  read_points(ctx, argc, argv, pts);
  // As for the quadratic curve, the end point moves to the front; the two control points keep
  // their order.
  p.cubic_to(pts[2], pts[0], pts[1]);
}

void build_arc(JSContext* ctx, gool::path& p, int argc, JSValueConst* argv) {
  float x = path_number(ctx, argc, argv, 0), y = path_number(ctx, argc, argv, 1);
  float r = path_number(ctx, argc, argv, 2), start = path_number(ctx, argc, argv, 3);
  // The script gives an end angle while add_arc takes a signed sweep. Anticlockwise from 0 to 1.57
  // is a sweep of 1.57, which becomes about -4.71.
  float sweep = path_number(ctx, argc, argv, 4) - start;
  if (argc > 5 && JS_ToBool(ctx, argv[5])) {
    if (sweep > 0 && sweep < path_full_turn) sweep -= path_full_turn;
  } else if (sweep <= 0) {
    // Clockwise from 3 to 1 starts as -2 and becomes about 4.28. Equal angles give a full circle
    // here, whereas the anticlockwise branch leaves their sweep at 0.
    sweep += path_full_turn;
  }
  p.add_arc({x, y}, {r, r}, start, sweep);
}

void build_tangent_arc(JSContext* ctx, gool::path& p, int argc, JSValueConst* argv) {
  float n[5];
  for (int i = 0; i < 5; ++i) n[i] = path_number(ctx, argc, argv, i);
  p.tangent_arc_to({n[0], n[1]}, {n[2], n[3]}, n[4]);
}

// The rotation is read (and may throw) but not applied.
void build_ellipse(JSContext* ctx, gool::path& p, int argc, JSValueConst* argv) {
  float n[7];
  for (int i = 0; i < 7; ++i) n[i] = path_number(ctx, argc, argv, i);
  bool anticlockwise = argc > 7 && JS_ToBool(ctx, argv[7]);
  float start = anticlockwise ? n[6] : n[5], end = anticlockwise ? n[5] : n[6];
  p.add_arc({n[0], n[1]}, {n[2], n[3]}, start, end - start);
}

void build_rect(JSContext* ctx, gool::path& p, int argc, JSValueConst* argv) {
  p.add_rect(xcontext(ctx).get_rect_args(js_args(argv, size_t(argc))));
}

void build_close(JSContext*, gool::path& p, int, JSValueConst*) { p.close_figure(); }

JSValue path_is_point_inside(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  gool::path& p = this_path(self);
  return JS_NewBool(ctx, p.fill_contains(point_args(ctx, argc, argv)));
}

JSValue path_is_point_on_stroke(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  gool::path& p = this_path(self);
  float width = path_number(ctx, argc, argv, 0);
  // The stroke width is the first script argument, so the point is read from index 1.
  int on = p.stroke_contains(point_args(ctx, argc, argv, 1), width);
  // The result is an int in which 255 counts as a miss just as 0 does; a plain conversion to bool
  // would report it as a hit.
  return JS_NewBool(ctx, on != 0 && on != 255);
}

JSValue path_bounds(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  gool::rectf b = this_path(self).get_bounds();
  JSValue list = JS_NewArray(ctx);
  // The array holds the four edges, not a position with a width and height. JS_SetPropertyUint32
  // takes over each value, so nothing is freed here.
  const float edges[] = {b.left, b.top, b.right, b.bottom};
  for (uint32_t i = 0; i < 4; ++i) JS_SetPropertyUint32(ctx, list, i, JS_NewFloat64(ctx, edges[i]));
  return list;
}

JSValue path_box(JSContext* ctx, JSValueConst self) { return xcontext(ctx).wrap_rect(this_path(self).get_bounds()); }

JSValue path_combine(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  gool::path& p = this_path(self);
  // The index of the matching name is cast to combine_mode, so this order must match that enum;
  // "xor", for example, is passed as 2. Names match exactly, and any other text throws.
  static const char* const modes[] = {"union", "intersect", "xor", "exclude"};
  js_utf8 text(ctx, arg_at(argc, argv, 0));
  for (size_t m = 0; m < std::size(modes); ++m)
    if (text.get() == tool::chars(modes[m]))
      return wrap_path(ctx, p.combine(gool::path::combine_mode(m), path_of(arg_at(argc, argv, 1))).ptr());
  throw om::type_error("wrong path combining mode");
}

JSValue path_even_odd(JSContext*, JSValueConst self) {
  this_path(self);
  return JS_UNDEFINED;
}

JSValue path_set_even_odd(JSContext* ctx, JSValueConst self, JSValueConst v) {
  this_path(self).set_even_odd(JS_ToBool(ctx, v));
  return JS_UNDEFINED;
}

// new GraphicsPath(svgPathData?): any other arguments leave the path empty.
JSValue construct_path(JSContext* ctx, JSValueConst new_target, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    // Without a current application the object is still created, but it holds no path and its
    // members throw from this_path.
    gool::application* app = gool::application::current();
    tool::handle<gool::path> p = app ? app->create_path() : nullptr;
    if (p && argc == 1 && JS_IsString(argv[0])) {
      js_wchars data(ctx, argv[0]);
      // Throwing before the object exists means bad path data never yields a half-filled Path; the
      // handle releases the native path.
      if (!p->parse_svg_path(data.get())) throw om::type_error("wrong path initialization format");
    }
    return new_resource_object(ctx, path_class, p.ptr(), new_target);
  });
}

}  // namespace

// The downcast relies on resource_of being asked for path_class, whose objects are created here
// from gool::path pointers.
gool::path* path_of(JSValueConst v) { return static_cast<gool::path*>(resource_of(v, path_class)); }

// A null path counts as success and stores script null. On false, out holds the exception value.
bool path_script_wrap(JSContext* ctx, gool::path* p, JSValue* out) {
  *out = binding_call(ctx, [&] { return wrap_path(ctx, p); });
  return !JS_IsException(*out);
}

void path_class_register(JSContext* ctx, JSValueConst graphics_ctor) {
  gool::path::script_wrap.store(path_script_wrap);
  static const JSCFunctionListEntry members[] = {
      entry::string_property("[Symbol.toStringTag]", "Graphics.Path", JS_PROP_CONFIGURABLE),
      entry::method("moveTo", 2, path_builder<build_move>),
      entry::method("lineTo", 2, path_builder<build_line>),
      entry::method("quadraticCurveTo", 4, path_builder<build_quadratic>),
      entry::method("bezierCurveTo", 6, path_builder<build_cubic>),
      entry::method("arc", 5, path_builder<build_arc>),
      entry::method("arcTo", 5, path_builder<build_tangent_arc>),
      entry::method("ellipse", 7, path_builder<build_ellipse>),
      entry::method("rect", 4, path_builder<build_rect>),
      entry::method("close", 0, path_builder<build_close>),
      entry::method("closePath", 0, path_builder<build_close>),
      entry::method("isPointInside", 2, guarded<path_is_point_inside>),
      entry::method("isPointOnStroke", 3, guarded<path_is_point_on_stroke>),
      entry::method("bounds", 0, guarded<path_bounds>),
      entry::getter("box", guarded_getter<path_box>),
      entry::method("combine", 2, guarded<path_combine>),
      entry::getter_setter("fillEvenOdd", guarded_getter<path_even_odd>, guarded_setter<path_set_even_odd>),
  };
  register_resource_class(ctx, graphics_ctor, path_class, members, construct_path);
  // Reads back the constructor that register_resource_class has just stored, so it must come after
  // that call; both names then share one constructor.
  hvalue ctor = hvalue::adopt(JS_GetPropertyStr(ctx, graphics_ctor, path_class.property));
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  // The define call consumes the value it is given, while ctor releases its own reference at scope
  // end, so a duplicate is passed.
  JS_DefinePropertyValueStr(ctx, global.get(), "Path2D", ctor.dup(ctx), JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE);
}

}  // namespace qjs
