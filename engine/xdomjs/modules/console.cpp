// The Console class. The methods work with any "this": they only format their arguments and
// deliver the text through the calling context, whose view (or the thread's, or the process's
// channel) shows it as script output.
#include "xdomjs/modules/console.h"

#include <mutex>
#include <vector>

#include "tool/text/text_ops.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

// Implements the console's script methods, its class registration and the creation of its objects.
// Logging calls pass their values to xcontext for formatting, whereas print and out build the text
// themselves and send it by output_direct. Bodies run inside binding_call, so helpers report bad
// arguments by throwing C++ errors. The class id is shared by the process, the class belongs to a
// runtime and the prototype to a context, so register_console must run in a context before
// new_console_object is used there.
JSClassID console_class_id = 0;

// Atom names longer than this are cut in object descriptions.
constexpr size_t max_key_bytes = 259;
// A sparse array can claim four billion items: more than this many are refused, not walked.
constexpr int64_t max_out_items = 1 << 20;

// Gives back the reference taken in new_console_object. Objects made by a script's "new Console"
// have no native part, hence the null check.
void finalize_console(JSRuntime*, JSValue v) {
  if (auto* native = static_cast<xconsole*>(JS_GetOpaque(v, console_class_id))) native->release();
}

// A missing argument counts as 0. When conversion throws, the engine's exception is dropped first,
// so that only the type error remains.
int32_t int_arg(JSContext* ctx, int argc, JSValueConst* argv, int i) {
  int32_t n = 0;
  if (i < argc && JS_ToInt32(ctx, &n, argv[i])) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    throw om::type_error("int expected");
  }
  return n;
}

// Texts of the values joined, the separator put before a text only when some text came first.
tool::ustring join_texts(JSContext* ctx, js_args values, tool::wchars separator) {
  tool::ustring out;
  for (JSValueConst v : values) {
    tool::ustring text = js_to_wstring(ctx, v);
    // The test looks at the joined text, not the index: with "," the texts "", "b" give "b", but
    // "a", "", "b" give "a,,b".
    if (!out.is_empty()) out.append(separator);
    out.append(text);
  }
  return out;
}

JSValue console_message(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv, int severity) {
  return binding_call(ctx, [&] {
    xcontext(ctx).console_output(severity, js_args(argv, size_t(argc)));
    return JS_TRUE;
  });
}

JSValue console_print(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    tool::ustring text = join_texts(ctx, js_args(argv, size_t(argc)), tool::wchars(u","));
    text.append(u'\n');
    xcontext(ctx).output_direct(source_script, severity_info, text.to_slice());
    return JS_TRUE;
  });
}

// The items of an array, read by index; om::type_error when it is none.
std::vector<hvalue> array_items(JSContext* ctx, JSValueConst array) {
  if (JS_IsArray(ctx, array) <= 0) throw om::type_error("Array expected");
  JSValue length_value = JS_GetPropertyStr(ctx, array, "length");
  int64_t length = 0;
  bool length_ok = JS_ToInt64(ctx, &length, length_value) == 0;
  JS_FreeValue(ctx, length_value);
  if (!length_ok) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    throw om::type_error("int expected");
  }
  // Checked before anything is read: a length of 1048576 still passes, 1048577 is refused.
  if (length > max_out_items) throw om::range_error("too many items");
  std::vector<hvalue> items;
  for (int64_t i = 0; i < length; ++i) {
    JSValue item = JS_GetPropertyUint32(ctx, array, uint32_t(i));
    // An exception from an item's getter is left pending and passed on as it is, unlike the failed
    // length conversion above, which is replaced by a type error.
    if (JS_IsException(item)) throw exec_exception();
    items.push_back(hvalue::adopt(item));
  }
  return items;
}

JSValue console_out(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    int32_t severity = int_arg(ctx, argc, argv, 1);
    int32_t source = int_arg(ctx, argc, argv, 0);
    // This vector owns the references, and the plain values in items only borrow them, so it must
    // outlive the formatting below.
    std::vector<hvalue> held = array_items(ctx, arg_at(argc, argv, 2));
    std::vector<JSValueConst> items;
    for (const hvalue& h : held) items.push_back(h.get());
    xcontext x(ctx);
    tool::ustring text;
    // A first string is a format only when another value follows. A lone "100%" is therefore
    // printed whole, while the formatter would drop the unfinished conversion at its end.
    if (items.size() >= 2 && JS_IsString(items[0]))
      x.format_console_text(text, js_to_wstring(ctx, items[0]).to_slice(), js_args(items).subspan(1));
    else
      text = join_texts(ctx, js_args(items), tool::wchars(u" "));
    text.append(u'\n');
    x.output_direct(source, severity, text.to_slice());
    return JS_TRUE;
  });
}

// "key: value" for each own enumerable property, separated by ", ".
tool::string describe_object(JSContext* ctx, JSValueConst obj) {
  tool::string out;
  JSPropertyEnum* props = nullptr;
  uint32_t count = 0;
  if (JS_GetOwnPropertyNames(ctx, &props, &count, obj, JS_GPN_STRING_MASK | JS_GPN_SYMBOL_MASK | JS_GPN_ENUM_ONLY)) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    return out;
  }
  for (uint32_t i = 0; i < count; ++i) {
    if (i) out.append(tool::chars(", "));
    const char* key = JS_AtomToCString(ctx, props[i].atom);
    if (key) {
      tool::chars k(key);
      out.append(k.head(max_key_bytes));
      JS_FreeCString(ctx, key);
    } else {
      JS_FreeValue(ctx, JS_GetException(ctx));
    }
    out.append(tool::chars(": "));
    JSValue value = JS_GetProperty(ctx, obj, props[i].atom);
    if (JS_IsException(value)) JS_FreeValue(ctx, JS_GetException(ctx));
    out.append(js_to_string(ctx, value));
    JS_FreeValue(ctx, value);
  }
  // The engine hands over both the atoms and the array that holds them, so each atom is released
  // before the array.
  for (uint32_t i = 0; i < count; ++i) JS_FreeAtom(ctx, props[i].atom);
  js_free(ctx, props);
  return out;
}

// Needs at least two arguments, which console_assert checks first. The first value after the
// condition picks the form: a string is a format for the rest, so "%d items" with 3 gives "3
// items"; an object is described alone, so {a: 1} gives "{a: 1 }" and later values are ignored;
// anything else is joined, so 1 and 2 give "1, 2".
tool::string assertion_message(JSContext* ctx, int argc, JSValueConst* argv) {
  JSValueConst first = argv[1];
  if (JS_IsString(first)) {
    tool::ustring text;
    xcontext(ctx).format_console_text(text, js_to_wstring(ctx, first).to_slice(), js_args(argv + 2, size_t(argc - 2)));
    return tool::to_utf8_bom(text.to_slice(), false);
  }
  if (JS_IsObject(first)) {
    tool::string out("{");
    out.append(describe_object(ctx, first));
    out.append(tool::chars(" }"));
    return out;
  }
  tool::string out;
  for (int i = 1; i < argc; ++i) {
    tool::string text = js_to_string(ctx, argv[i]);
    if (!out.is_empty()) out.append(tool::chars(", "));
    out.append(text);
  }
  return out;
}

JSValue console_assert(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    bool holds = argc > 0 && JS_ToBool(ctx, argv[0]) > 0;
    // A failed condition without a message also returns undefined; only one with a message throws.
    if (holds || argc < 2) return JS_UNDEFINED;
    throw om::assertion_error(assertion_message(ctx, argc, argv).c_str());
  });
}

// Turns an error into text and offers it to the object's own "warn" (for promises) or "error"
// method, looked up at call time so that a script's override is used. A true answer means the text
// was dealt with, and the result is an empty string; otherwise the text goes back to the caller.
// The built-in methods answer true, so by default the line is printed here.
JSValue console_report_exception(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    JSValueConst flag = arg_at(argc, argv, 1);
    bool promise = !JS_IsUndefined(flag) && JS_ToBool(ctx, flag) > 0;
    xcontext x(ctx);
    tool::ustring text;
    x.error_text(text, arg_at(argc, argv, 0), promise);
    if (x.get_view() && JS_IsObject(self)) {
      hvalue handler = hvalue::adopt(JS_GetPropertyStr(ctx, self, promise ? "warn" : "error"));
      if (handler.is_function(ctx)) {
        JSValue line = wstring_to_js(ctx, text.to_slice());
        JSValue answer = JS_Call(ctx, handler.get(), self, 1, &line);
        // The call only borrows its argument, so the string is released here whether or not the
        // handler threw.
        JS_FreeValue(ctx, line);
        if (JS_IsException(answer)) throw exec_exception();
        bool taken = JS_ToBool(ctx, answer) > 0;
        JS_FreeValue(ctx, answer);
        if (taken) return JS_NewString(ctx, "");
      }
    }
    return wstring_to_js(ctx, text.to_slice());
  });
}

JSValue console_constructor(JSContext* ctx, JSValueConst new_target, int, JSValueConst*) {
  // Taking the prototype from new_target lets a script subclass get objects with its own
  // prototype.
  JSValue proto = JS_GetPropertyStr(ctx, new_target, "prototype");
  if (JS_IsException(proto)) return proto;
  JSValue obj = JS_NewObjectProtoClass(ctx, proto, console_class_id);
  JS_FreeValue(ctx, proto);
  return obj;
}

const JSCFunctionListEntry console_methods[] = {
    entry::method_magic("log", 1, console_message, severity_info),
    entry::method_magic("info", 1, console_message, severity_info),
    entry::method_magic("warn", 1, console_message, severity_warning),
    entry::method_magic("error", 1, console_message, severity_error),
    entry::method("print", 1, console_print),
    entry::method("out", 3, console_out),
    entry::method("assert", 2, console_assert),
    entry::method("reportException", 2, console_report_exception),
};

}  // namespace

xconsole& xconsole::instance() {
  // Made once and kept to the end of the process: objects in every context point at it.
  static xconsole* console = [] {
    auto* c = new xconsole();
    // This extra reference is never given back, so finalizers releasing theirs cannot bring the
    // count to zero.
    c->add_ref();
    return c;
  }();
  return *console;
}

void register_console(JSContext* ctx) {
  static std::once_flag allocated;
  std::call_once(allocated, [] { JS_NewClassID(&console_class_id); });
  JSRuntime* rt = JS_GetRuntime(ctx);
  if (!JS_IsRegisteredClass(rt, console_class_id)) {
    JSClassDef def{};
    def.class_name = "Console";
    def.finalizer = finalize_console;
    JS_NewClass(rt, console_class_id, &def);
  }
  JSValue proto = JS_NewObject(ctx);
  JS_SetPropertyFunctionList(ctx, proto, console_methods, int(std::size(console_methods)));
  JSValue ctor = JS_NewCFunction2(ctx, console_constructor, "Console", 2, JS_CFUNC_constructor, 0);
  JS_SetConstructor(ctx, ctor, proto);
  JS_FreeValue(ctx, ctor);
  // The context takes over this reference to the prototype, so it is not freed; the constructor's
  // reference is freed above because JS_SetConstructor links the two with references of its own.
  JS_SetClassProto(ctx, console_class_id, proto);
}

JSValue new_console_object(JSContext* ctx) {
  JSValue obj = JS_NewObjectClass(ctx, int(console_class_id));
  if (JS_IsException(obj)) return obj;
  xconsole& native = xconsole::instance();
  // Taken only after the object exists, so the early return above leaves the count unchanged.
  native.add_ref();
  JS_SetOpaque(obj, &native);
  return obj;
}

}  // namespace qjs
