// The value-inspection functions of "@debug": descriptions of values and of the values a
// reference lists, and console arguments as an item list. Objects described are listed in the
// calling context's references.
#include <vector>

#include "xdomjs/modules/debug_exports.h"
#include "xdomjs/modules/value_description.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/om_error.h"

namespace qjs::debug {
namespace {

reference_registry& references_of(JSContext* ctx) {
  context* c = context::of(ctx);
  if (!c) throw om::type_error("no script context");
  return c->references;
}

// A console call's arguments are few; an array claiming more is cut here.
constexpr int64_t max_print_arguments = max_described_elements;

}  // namespace

JSValue object_kind(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::string name = js_type_name(ctx, arg_at(argc, argv, 0));
  return JS_NewStringLen(ctx, name.c_str(), name.length());
}

JSValue sublimated_value(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  int deep = JS_ToBool(ctx, arg_at(argc, argv, 1));
  if (deep < 0) throw exec_exception();
  return describe_value(ctx, references_of(ctx), arg_at(argc, argv, 0), deep != 0);
}

JSValue sublimated_value_elements(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  int64_t key = 0;
  if (JS_ToInt64Ext(ctx, &key, arg_at(argc, argv, 0))) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    throw om::type_error("int64 expected");
  }
  reference_registry& refs = references_of(ctx);
  hvalue listed = refs.find(uint64_t(key));
  return describe_members(ctx, refs, listed.get());
}

JSValue sublimated_print(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  JSValueConst list = arg_at(argc, argv, 0);
  if (JS_IsArray(ctx, list) <= 0) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    throw om::type_error("Array expected");
  }
  int32_t length = 0;
  hvalue length_value = hvalue::adopt(JS_GetPropertyStr(ctx, list, "length"));
  if (JS_IsException(length_value.get()) || JS_ToInt32(ctx, &length, length_value.get())) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    throw om::type_error("int expected");
  }
  std::vector<hvalue> held;
  std::vector<JSValueConst> args;
  for (int64_t i = 0; i < std::min<int64_t>(length, max_print_arguments); ++i) {
    held.push_back(hvalue::adopt(JS_GetPropertyUint32(ctx, list, uint32_t(i))));
    if (JS_IsException(held.back().get())) throw exec_exception();
    args.push_back(held.back().get());
  }
  return format_console_items(ctx, references_of(ctx), js_args(args.data(), args.size()));
}

}  // namespace qjs::debug
