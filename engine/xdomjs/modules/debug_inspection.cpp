// The value-inspection functions of "@debug": descriptions of values and of the values a
// reference lists, console arguments as an item list, and a stack frame's variables and
// function facts. Objects described are listed in the calling context's references.
#include <algorithm>
#include <vector>

#include "xdomjs/modules/console_conversions.h"
#include "xdomjs/modules/debug_exports.h"
#include "xdomjs/modules/own_names.h"
#include "xdomjs/modules/value_description.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/om_error.h"

namespace qjs::debug {
namespace {

reference_registry& references_of(JSContext* ctx) { return context_of_call(ctx).references; }

// A console call's arguments are few; an array claiming more is cut here.
constexpr int64_t max_print_arguments = max_described_elements;

int32_t level_argument(JSContext* ctx, int argc, JSValueConst* argv) {
  return console::int_argument(ctx, arg_at(argc, argv, 0));
}

// The engine gives a frame's variables as read-only, hidden properties; a description lists
// the enumerable ones, so they are copied to a plain object first.
hvalue shown_variables(JSContext* ctx, JSValue engine_variables) {
  hvalue variables = adopt_checked(engine_variables);
  hvalue out = adopt_checked(JS_NewObject(ctx));
  for (const JSPropertyEnum& name : own_names(ctx, variables.get(), JS_GPN_STRING_MASK)) {
    JSValue v = JS_GetProperty(ctx, variables.get(), name.atom);
    if (JS_IsException(v) || JS_DefinePropertyValue(ctx, out.get(), name.atom, v, JS_PROP_C_W_E) < 0)
      throw exec_exception();
  }
  return out;
}

void put_member(JSContext* ctx, const hvalue& obj, const char* name, JSValue v) {
  if (JS_SetPropertyStr(ctx, obj.get(), name, v) < 0) throw exec_exception();
}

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
  // A plain array is read from its storage; the values are held, since converting one may
  // run script that changes the list.
  JSValue* dense = nullptr;
  uint32_t dense_count = 0;
  bool is_dense = JS_GetDenseArray(list, &dense, &dense_count);
  int64_t length = dense_count;
  if (!is_dense && JS_GetLength64(ctx, list, &length) < 0) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    throw om::type_error("int expected");
  }
  // Held in a small buffer on the stack for the usual few arguments.
  size_t count = size_t(std::clamp<int64_t>(length, 0, max_print_arguments));
  JSValue few[8];
  std::vector<JSValue> many(count > std::size(few) ? count : 0);
  JSValue* args = many.empty() ? few : many.data();
  size_t taken = 0;
  auto release = [&] {
    for (size_t i = 0; i < taken; ++i) JS_FreeValue(ctx, args[i]);
  };
  try {
    for (; taken < count; ++taken) {
      args[taken] = is_dense ? JS_DupValue(ctx, dense[taken]) : JS_GetPropertyUint32(ctx, list, uint32_t(taken));
      if (JS_IsException(args[taken])) throw exec_exception();
    }
    JSValue items = format_console_items(ctx, references_of(ctx), js_args(args, count));
    release();
    return items;
  } catch (...) {
    release();
    throw;
  }
}

JSValue frame_variables(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  int32_t level = level_argument(ctx, argc, argv);
  reference_registry& refs = references_of(ctx);
  hvalue local = shown_variables(ctx, JS_GetFrameVariables(ctx, level));
  hvalue closure = shown_variables(ctx, JS_GetFrameClosureVariables(ctx, level));
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  hvalue out = adopt_checked(JS_NewObject(ctx));
  put_member(ctx, out, "local", describe_value(ctx, refs, local.get(), true));
  put_member(ctx, out, "closure", describe_value(ctx, refs, closure.get(), true));
  put_member(ctx, out, "global", describe_value(ctx, refs, global.get(), false));
  return out.dup(ctx);
}

JSValue call_stack_at(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  // Level 0 is the caller: one frame out from this call's own.
  int32_t level = level_argument(ctx, argc, argv);
  JSFrameFunction facts;
  JS_GetFrameFunction(ctx, level < 0 ? -1 : int(std::min<int64_t>(int64_t(level) + 1, INT32_MAX)), &facts);
  hvalue function_name = hvalue::adopt(facts.function_name), file_name = hvalue::adopt(facts.file_name);
  hvalue out = adopt_checked(JS_NewObject(ctx));
  put_member(ctx, out, "isNative", JS_NewBool(ctx, facts.is_native));
  put_member(ctx, out, "functionName", function_name.dup(ctx));
  put_member(ctx, out, "functionLineNo", JS_NewInt32(ctx, facts.function_line));
  put_member(ctx, out, "fileName", file_name.dup(ctx));
  put_member(ctx, out, "lineNo", JS_NewInt32(ctx, facts.line));
  return out.dup(ctx);
}

}  // namespace qjs::debug
