// The members that the unit classes (Angle, Duration, Length) share, written once over a class
// description U that gives the record and its arithmetic:
//   record; id; name; unknown_unit (the message before the unit text); least_divisor;
//   coerce(ctx, v); make(ctx, record, new_target); unit_named(text, unit); from_number(x, unit);
//   times, divided (ctx, record, number); sum, difference (ctx, record, record);
//   equal, less (ctx, record, record); text, value_of, units, quantity (ctx, record);
//   and, for the classes that count and negate (has_steps), negated(record), stepped(record, step).
// Every member reads "this" and its operands through the coercion, so that it also works on a
// number or on text holding a value with its unit; nothing is made when a conversion fails.
#pragma once

#include <string>
#include <vector>

#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/values/value_class_frame.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs::unit_class {

template <class U>
JSValue construct(JSContext* ctx, JSValueConst new_target, int argc, JSValueConst* argv) {
  // The engine's exception result, with nothing raised of its own.
  if (argc != 2) return JS_EXCEPTION;
  return binding_call(ctx, [&] {
    js_utf8 text(ctx, argv[1]);
    int32_t unit = 0;
    if (!U::unit_named(text.get(), unit))
      throw om::type_error(U::unknown_unit + std::string(text.get().start, text.get().length));
    return U::make(ctx, U::from_number(js_to_number(ctx, argv[0]), unit), new_target);
  });
}

// The static makers, one per unit: the unit code is the function's magic number.
template <class U>
JSValue maker(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv, int unit) {
  return binding_call(ctx, [&] {
    double x = argc > 0 ? js_to_number(ctx, argv[0]) : 0;
    return U::make(ctx, U::from_number(x, unit), JS_UNDEFINED);
  });
}

template <class U>
JSCFunctionListEntry maker_entry(const char* name, int32_t unit) {
  return entry::method_magic(name, 1, maker<U>, int16_t(unit));
}

template <class U, JSValue (*Read)(JSContext*, const typename U::record&)>
JSValue reader(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  return binding_call(ctx, [&] { return Read(ctx, U::coerce(ctx, self)); });
}

template <class U, JSValue (*Read)(JSContext*, const typename U::record&)>
JSValue getter(JSContext* ctx, JSValueConst self) {
  return binding_call(ctx, [&] { return Read(ctx, U::coerce(ctx, self)); });
}

// "*" and "/": the right operand is a number (a value object counts with its valueOf).
template <class U>
JSValue times(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    typename U::record a = U::coerce(ctx, arg_at(argc, argv, 0));
    return U::make(ctx, U::times(ctx, a, js_to_number(ctx, arg_at(argc, argv, 1))), JS_UNDEFINED);
  });
}

template <class U>
JSValue divided(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    typename U::record a = U::coerce(ctx, arg_at(argc, argv, 0));
    double x = js_to_number(ctx, arg_at(argc, argv, 1));
    if (x > -U::least_divisor && x < U::least_divisor) throw om::range_error("divisor is too small");
    return U::make(ctx, U::divided(ctx, a, x), JS_UNDEFINED);
  });
}

template <class U, typename U::record (*Op)(JSContext*, const typename U::record&, const typename U::record&)>
JSValue combined(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    typename U::record a = U::coerce(ctx, arg_at(argc, argv, 0));
    typename U::record b = U::coerce(ctx, arg_at(argc, argv, 1));
    return U::make(ctx, Op(ctx, a, b), JS_UNDEFINED);
  });
}

template <class U, bool (*Test)(JSContext*, const typename U::record&, const typename U::record&)>
JSValue compared(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    typename U::record a = U::coerce(ctx, arg_at(argc, argv, 0));
    typename U::record b = U::coerce(ctx, arg_at(argc, argv, 1));
    return JS_NewBool(ctx, Test(ctx, a, b));
  });
}

template <class U>
JSValue copied(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] { return U::make(ctx, U::coerce(ctx, arg_at(argc, argv, 0)), JS_UNDEFINED); });
}

template <class U>
JSValue negated(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] { return U::make(ctx, U::negated(U::coerce(ctx, arg_at(argc, argv, 0))), JS_UNDEFINED); });
}

template <class U, int Step>
JSValue stepped(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    return U::make(ctx, U::stepped(U::coerce(ctx, arg_at(argc, argv, 0)), Step), JS_UNDEFINED);
  });
}

template <class U>
const std::vector<JSCFunctionListEntry>& members() {
  static const std::vector<JSCFunctionListEntry> list = {
      entry::string_property("[Symbol.toStringTag]", U::name, JS_PROP_CONFIGURABLE),
      entry::method("toString", 0, reader<U, U::text>),
      entry::method("valueOf", 0, reader<U, U::value_of>),
      entry::getter("units", getter<U, U::units>),
      entry::getter("quantity", getter<U, U::quantity>),
  };
  return list;
}

template <class U>
const std::vector<JSCFunctionListEntry>& operators() {
  static const std::vector<JSCFunctionListEntry> list = [] {
    std::vector<JSCFunctionListEntry> ops = {
        entry::method("*", 2, times<U>),
        entry::method("/", 2, divided<U>),
        entry::method("+", 2, combined<U, U::sum>),
        entry::method("-", 2, combined<U, U::difference>),
        entry::method("==", 2, compared<U, U::equal>),
        entry::method("<", 2, compared<U, U::less>),
        entry::method("pos", 1, copied<U>),
    };
    if constexpr (U::has_steps) {
      ops.push_back(entry::method("neg", 1, negated<U>));
      ops.push_back(entry::method("--", 1, stepped<U, -1>));
      ops.push_back(entry::method("++", 1, stepped<U, 1>));
    }
    return ops;
  }();
  return list;
}

// Registers the class on the global object, with its static functions.
template <class U>
void register_class(JSContext* ctx, std::span<const JSCFunctionListEntry> statics) {
  register_global_class_frame(ctx, {U::id, U::name, members<U>(), operators<U>(), statics, construct<U>, 2, true});
}

}  // namespace qjs::unit_class
