// Geometry coercions and the argument readers of the geometry-taking bindings. "Object" means an
// object of the script class, never a look-alike with the same properties; "number" a value
// that already is one, never text or a Number wrapper.
#include "xdomjs/values/geometry_coercions.h"

#include "tool/format/c_number.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/values/value_classes.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

// The numbers of an array when it holds exactly count of them.
bool array_numbers(JSContext* ctx, JSValueConst v, size_t count, float* out) {
  if (JS_IsArray(ctx, v) <= 0) return false;
  tool::array<float> items = js_to_float_array(ctx, v);
  if (items.length() != count) return false;
  for (size_t i = 0; i < count; ++i) out[i] = items[i];
  return true;
}

// Two numbers as the pair, else the first argument through the coercion (which refuses a
// missing one).
template <class T, T (*Coerce)(JSContext*, JSValueConst)>
T pair_args(JSContext* ctx, js_args args) {
  if (args.size() == 2 && JS_IsNumber(args[0]) && JS_IsNumber(args[1]))
    return {float(js_to_number(ctx, args[0])), float(js_to_number(ctx, args[1]))};
  return Coerce(ctx, args.empty() ? JS_UNDEFINED : args[0]);
}

template <class T, T (xcontext::*Read)(js_args)>
T args_from(JSContext* ctx, int argc, JSValueConst* argv, int first) {
  if (argc <= first) return {};
  xcontext xc(ctx);
  return (xc.*Read)(js_args(argv + first, size_t(argc - first)));
}

}  // namespace

gool::rectf js_to_rect(JSContext* ctx, JSValueConst v) {
  gool::rectf r;
  if (rect_of(v, r)) return r;
  float edges[4];
  if (array_numbers(ctx, v, 4, edges)) return {edges[0], edges[1], edges[2], edges[3]};
  gool::pointf p;
  if (point_of(v, p)) return {p.x, p.y, p.x, p.y};
  throw om::type_error("Cannot coerce the value to rect");
}

gool::sizef js_to_size(JSContext* ctx, JSValueConst v) {
  gool::sizef s;
  if (size_of(v, s)) return s;
  float pair[2];
  if (array_numbers(ctx, v, 2, pair)) return {pair[0], pair[1]};
  if (JS_IsNumber(v)) {
    auto n = float(js_to_number(ctx, v));
    return {n, n};
  }
  throw om::type_error("Cannot coerce the value to size");
}

gool::rectf xcontext::get_rect_args(js_args args) {
  switch (args.size()) {
    case 1: return js_to_rect(ctx_, args[0]);
    case 2: {
      gool::pointf p = js_to_point(ctx_, args[0]);
      gool::pointf corner;
      if (point_of(args[1], corner)) return {p.x, p.y, corner.x, corner.y};
      gool::sizef s = js_to_size(ctx_, args[1]);
      return {p.x, p.y, p.x + s.width, p.y + s.height};
    }
    case 4: {
      float n[4];
      for (int i = 0; i < 4; ++i) n[i] = float(js_to_number(ctx_, args[i]));
      return {n[0], n[1], n[0] + n[2], n[1] + n[3]};
    }
    default: throw om::type_error("Cannot coerce paremters to rect");
  }
}

gool::sizef xcontext::get_size_args(js_args args) { return pair_args<gool::sizef, js_to_size>(ctx_, args); }

gool::pointf xcontext::get_point_args(js_args args) { return pair_args<gool::pointf, js_to_point>(ctx_, args); }

JSValue number_list_text(JSContext* ctx, std::span<const float> numbers) {
  tool::string text("[");
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i) text += ',';
    text += tool::c_number(numbers[i], false, 6).to_slice();
  }
  text += ']';
  return JS_NewStringLen(ctx, text.c_str(), text.length());
}

gool::rectf rect_args(JSContext* ctx, int argc, JSValueConst* argv, int first) {
  return args_from<gool::rectf, &xcontext::get_rect_args>(ctx, argc, argv, first);
}
gool::sizef size_args(JSContext* ctx, int argc, JSValueConst* argv, int first) {
  return args_from<gool::sizef, &xcontext::get_size_args>(ctx, argc, argv, first);
}
gool::pointf point_args(JSContext* ctx, int argc, JSValueConst* argv, int first) {
  return args_from<gool::pointf, &xcontext::get_point_args>(ctx, argc, argv, first);
}

}  // namespace qjs
