// What the classes "Point" and "Size" share, written once over a class description P:
//   record (gool::pointf or gool::sizef); id; name;
//   coerce(ctx, v) (the class's coercion); args(ctx, argc, argv) (its argument reader);
//   parts(record, float out[2]); from_rect(rect) (the constructor's one-rectangle form);
//   single(ctx, v, record&) (a Point or Size object as the constructor takes it).
// The constructor, "make", "toString", "length" and the operators.
#pragma once

#include <cmath>

#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/values/geometry_coercions.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/values/value_class_frame.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs::float_pair_class {

template <class P>
JSValue make_object(JSContext* ctx, float a, float b, JSValueConst new_target = JS_UNDEFINED) {
  return P::make(ctx, typename P::record{a, b}, new_target);
}

template <class P>
typename P::record from_one(JSContext* ctx, JSValueConst v) {
  typename P::record r;
  if (P::single(v, r)) return r;
  gool::rectf box;
  if (rect_of(v, box) || JS_IsArray(ctx, v) > 0) return P::from_rect(js_to_rect(ctx, v));
  throw om::type_error("rectangle or size");
}

template <class P>
JSValue construct(JSContext* ctx, JSValueConst new_target, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    typename P::record r{};
    if (argc == 1) r = from_one<P>(ctx, argv[0]);
    else if (argc == 2) r = {float(js_to_number(ctx, argv[0])), float(js_to_number(ctx, argv[1]))};
    else if (argc > 2) throw om::type_error("wrong constructor parameters");
    return P::make(ctx, r, new_target);
  });
}

template <class P>
JSValue make(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    float n[2] = {};
    for (int i = 0; i < 2 && i < argc; ++i) n[i] = float(js_to_number(ctx, argv[i]));
    return make_object<P>(ctx, n[0], n[1]);
  });
}

template <class P>
JSValue to_string(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  return binding_call(ctx, [&] {
    float c[2];
    P::parts(P::coerce(ctx, self), c);
    return number_list_text(ctx, c);
  });
}

// The component getters: 0 the first, 1 the second, 2 the length of the pair as a vector.
template <class P>
JSValue component(JSContext* ctx, JSValueConst self, int which) {
  return binding_call(ctx, [&] {
    float c[2];
    P::parts(P::coerce(ctx, self), c);
    return number_to_js(which < 2 ? c[which] : std::sqrt(c[0] * c[0] + c[1] * c[1]));
  });
}

// The operators: the left operand through the coercion, the right through the argument reader.
template <class P, class F>
JSValue binary(JSContext* ctx, int argc, JSValueConst* argv, F&& combine) {
  return binding_call(ctx, [&] {
    float a[2], b[2];
    P::parts(P::coerce(ctx, arg_at(argc, argv, 0)), a);
    P::parts(P::args(ctx, argc - 1, argv + 1), b);
    return combine(a, b);
  });
}

enum class arith { times, divided, plus, minus };

template <class P, arith Op>
JSValue arithmetic(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return binary<P>(ctx, argc, argv, [&](const float* a, const float* b) {
    auto apply = [](float x, float y) {
      switch (Op) {
        case arith::times: return x * y;
        case arith::divided: return x / y;
        case arith::plus: return x + y;
        default: return x - y;
      }
    };
    return make_object<P>(ctx, apply(a[0], b[0]), apply(a[1], b[1]));
  });
}

template <class P>
JSValue equal(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return binary<P>(ctx, argc, argv, [&](const float* a, const float* b) {
    return JS_NewBool(ctx, std::fabs(a[0] - b[0]) < 0x1p-23f && std::fabs(a[1] - b[1]) < 0x1p-23f);
  });
}

// "pos" (1) and "neg" (-1, a flipped sign, so 0 becomes -0).
template <class P, int Sign>
JSValue unary(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    float c[2];
    P::parts(P::args(ctx, argc, argv), c);
    return Sign < 0 ? make_object<P>(ctx, -c[0], -c[1]) : make_object<P>(ctx, c[0], c[1]);
  });
}

template <class P>
const JSCFunctionListEntry* operators() {
  static const JSCFunctionListEntry list[] = {
      entry::method("*", 2, arithmetic<P, arith::times>), entry::method("/", 2, arithmetic<P, arith::divided>),
      entry::method("+", 2, arithmetic<P, arith::plus>),  entry::method("-", 2, arithmetic<P, arith::minus>),
      entry::method("==", 2, equal<P>),                   entry::method("pos", 1, unary<P, 1>),
      entry::method("neg", 1, unary<P, -1>),
  };
  return list;
}
constexpr size_t operator_count = 7;

// Registers the class on the namespace object with its members (the tag first).
template <class P>
void register_class(JSContext* ctx, JSValueConst namespace_object, std::span<const JSCFunctionListEntry> members) {
  static const JSCFunctionListEntry statics[] = {entry::method("make", 2, make<P>)};
  register_class_frame(ctx, {P::id, P::name, members, {operators<P>(), operator_count}, statics, construct<P>, 2, false},
                       namespace_object, false);
}

}  // namespace qjs::float_pair_class
