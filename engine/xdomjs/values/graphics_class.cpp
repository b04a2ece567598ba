// The Graphics2D class frame. A Graphics object's opaque word is null or one counted reference
// to the script graphics object it draws through, which the finalizer releases; one constructed
// from script holds none.
#include "xdomjs/values/graphics_class.h"

#include "tool/resource.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/values/brush_class.h"
#include "xdomjs/values/color_class.h"
#include "xdomjs/values/image_class.h"
#include "xdomjs/values/path_class.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/values/graphics_members.h"
#include "xdomjs/values/graphics_object.h"
#include "xdomjs/values/point_class.h"
#include "xdomjs/values/rect_class.h"
#include "xdomjs/values/size_class.h"
#include "xdomjs/values/text_class.h"
#include "xdomjs/values/text_metrics_class.h"

namespace qjs {
namespace {

// Builds the script-visible graphics class: a prototype filled from one member table, a global
// constructor, and the further value classes registered on that constructor. Registration first
// makes the class known to the runtime, then fills the prototype, then redefines the alias members
// on it, and only then links prototype and constructor and hands the prototype to the context.
// Each object's finalizer gives back the reference in its opaque word and skips a null one, so
// objects made by script need no special case.
void finalize_graphics(JSRuntime*, JSValue v) {
  if (auto* g = static_cast<tool::resource*>(JS_GetOpaque(v, graphics_class_id()))) g->release();
}

// The prototype is read from new_target, not from the class, so that a script subclass gets its
// own. That read can run script and throw, in which case the exception is passed on. The arguments
// are ignored.
JSValue construct_graphics(JSContext* ctx, JSValueConst new_target, int, JSValueConst*) {
  hvalue proto = hvalue::adopt(JS_GetPropertyStr(ctx, new_target, "prototype"));
  if (JS_IsException(proto.get())) return JS_EXCEPTION;
  return JS_NewObjectProtoClass(ctx, proto.get(), graphics_class_id());
}

// The member table in its order; members of the text, image, transform and layer groups take
// their places as they are built.
const JSCFunctionListEntry* graphics_member_table(size_t& count) {
  namespace m = graphics_members;
  using namespace entry;
  // The table is static because QuickJS may create function properties lazily and keep pointers to
  // their entries after registration. For the magic entries the last number tells the shared
  // getter and setter which property is meant: 0 for lineCap, 1 for lineJoin.
  static const JSCFunctionListEntry members[] = {
      string_property("[Symbol.toStringTag]", "Graphics2D", JS_PROP_CONFIGURABLE),
      method("clearRect", 4, m::clear_rect),
      method("beginPath", 0, m::begin_path),
      method("moveTo", 1, m::move_to),
      method("lineTo", 1, m::line_to),
      method("quadraticCurveTo", 10, m::quadratic_curve_to),
      method("bezierCurveTo", 10, m::bezier_curve_to),
      method("arcTo", 10, m::arc_to),
      method("arc", 6, m::arc),
      method("ellipse", 8, m::ellipse),
      method("rect", 4, m::rect),
      method("closePath", 0, m::close_path),
      method("stroke", 1, m::stroke),
      method("fill", 2, m::fill),
      method("clip", 2, m::clip),
      method("fillRect", 1, m::fill_rect),
      method("fillText", 4, m::fill_text),
      method("strokeRect", 1, m::stroke_rect),
      method("strokeText", 4, m::fill_text),
      method("strokePolygon", 1, m::stroke_polygon),
      method("fillPolygon", 1, m::fill_polygon),
      getter_setter("strokeStyle", m::get_empty_style, m::set_stroke_style),
      getter_setter("lineWidth", m::get_line_width, m::set_line_width),
      getter_setter("strokeWidth", m::get_line_width, m::set_line_width),
      getter_setter("fillStyle", m::get_empty_style, m::set_fill_style),
      method("setLineDash", 2, m::set_line_dash),
      method("setStrokeDash", 2, m::set_line_dash),
      getter_setter_magic("lineCap", m::get_line_shape, m::set_line_shape, 0),
      getter_setter_magic("strokeCap", m::get_line_shape, m::set_line_shape, 0),
      getter_setter_magic("lineJoin", m::get_line_shape, m::set_line_shape, 1),
      getter_setter_magic("strokeJoin", m::get_line_shape, m::set_line_shape, 1),
      getter_setter_magic("textAlign", m::get_text_setting, m::set_text_setting, 0),
      getter_setter_magic("textBaseline", m::get_text_setting, m::set_text_setting, 1),
      method("measureText", 1, m::measure_text),
      getter_setter("globalAlpha", m::get_global_alpha, m::set_global_alpha),
      getter_setter("globalCompositeOperation", m::get_composite, m::set_composite),
      method("save", 0, m::save),
      method("restore", 0, m::restore),
      method("scale", 1, m::scale),
      method("translate", 1, m::translate),
      method("rotate", 3, m::rotate),
      method("transform", 6, m::transform),
      method("setTransform", 6, m::set_transform),
      method("resetTransform", 0, m::reset_transform),
      getter_setter("font", m::get_font, m::set_font),
      method("createLinearGradient", 4, guarded<brush_create_linear>),
      method("createRadialGradient", 3, guarded<brush_create_radial>),
      method("pushLayer", 1, m::push_layer),
      method("popLayer", 0, m::pop_layer),
      method("draw", 2, m::draw),
      method("drawImage", 9, m::draw_image),
      getter("canvas", m::get_canvas),
  };
  count = std::size(members);
  return members;
}

// The second names of a member are the same function objects as the first, in their own places
// of the table.
void share_second_names(JSContext* ctx, JSValueConst proto) {
  // Each pair is the second name, then the first name whose property it takes over.
  static constexpr const char* pairs[][2] = {
      {"strokeText", "fillText"}, {"setStrokeDash", "setLineDash"}, {"strokeWidth", "lineWidth"}, {"strokeCap", "lineCap"}, {"strokeJoin", "lineJoin"}};
  for (const auto& pair : pairs) {
    JSAtom first = JS_NewAtom(ctx, pair[1]), second = JS_NewAtom(ctx, pair[0]);
    JSPropertyDescriptor d;
    if (JS_GetOwnProperty(ctx, &d, proto, first) > 0) {
      // An undefined value marks an accessor, so getter and setter are copied; otherwise the
      // function value is. The HAS flags tell QuickJS which fields of the descriptor count. As the
      // second name already exists on the prototype, redefining it keeps its place in the property
      // order.
      int kind = JS_IsUndefined(d.value) ? JS_PROP_HAS_GET | JS_PROP_HAS_SET : JS_PROP_HAS_VALUE;
      JS_DefineProperty(ctx, proto, second, d.value, d.getter, d.setter, d.flags | kind);
      // JS_GetOwnProperty hands out owned references and JS_DefineProperty does not consume them,
      // so all three are freed here.
      JS_FreeValue(ctx, d.value);
      JS_FreeValue(ctx, d.getter);
      JS_FreeValue(ctx, d.setter);
    }
    JS_FreeAtom(ctx, first);
    JS_FreeAtom(ctx, second);
  }
}

}  // namespace

void register_graphics(JSContext* ctx) {
  JSClassID id = graphics_class_id();
  JSRuntime* rt = JS_GetRuntime(ctx);
  // Classes belong to the runtime but prototypes to a context, so a second context of the same
  // runtime skips this block and still builds its own prototype below.
  if (!JS_IsRegisteredClass(rt, id)) {
    JSClassDef def{};
    def.class_name = "Graphics2D";
    def.finalizer = finalize_graphics;
    JS_NewClass(rt, id, &def);
  }
  size_t count = 0;
  const JSCFunctionListEntry* members = graphics_member_table(count);
  JSValue proto = JS_NewObject(ctx);
  JS_SetPropertyFunctionList(ctx, proto, members, int(count));
  // Must follow the filling of the prototype, as it reads the first names from it.
  share_second_names(ctx, proto);
  // This constructor kind makes QuickJS refuse a call without new.
  hvalue ctor = hvalue::adopt(JS_NewCFunction2(ctx, construct_graphics, "Graphics", 2, JS_CFUNC_constructor, 0));
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  // The definition consumes the reference it is given, hence the duplicate; ctor keeps its own for
  // the calls below. Script cannot assign to the global or enumerate it, but can delete or
  // redefine it.
  JS_DefinePropertyValueStr(ctx, global.get(), "Graphics", ctor.dup(ctx), JS_PROP_CONFIGURABLE);
  JS_SetConstructor(ctx, ctor.get(), proto);
  // Takes over the reference to proto, so it comes after the calls that only borrow it.
  JS_SetClassProto(ctx, id, proto);
  register_image_class(ctx, ctor.get());
  register_color_class(ctx, ctor.get());
  path_class_register(ctx, ctor.get());
  text_class_register(ctx, ctor.get());
  text_metrics_class_register(ctx, ctor.get());
  brush_class_register(ctx, ctor.get());
  register_rect_class(ctx, ctor.get());
  register_point_class(ctx, ctor.get());
  register_size_class(ctx, ctor.get());
}

}  // namespace qjs
