// Script objects from native code: items, walks, calls, bytes and deep copies, each run on the
// thread of the context's view. Deep copies keep the chain of objects being copied, so that a
// cycle ends with a RangeError instead of recursing without bound, and so does nesting deeper
// than the bound or than the thread's stack allows.
#include "xdomjs/runtime/script_proxy.h"

#include <array>
#include <exception>
#include <optional>
#include <vector>

#include "html/view/ui_call.h"
#include "tool/item_callback.h"
#include "tool/os/stack_room.h"
#include "tool/value/value_objects.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
namespace {

// Calls back with (key, item) for each element of an array or own enumerable string-keyed
// property of another object; false when the walk could not run or the callback stopped it.
template <class F>
bool walk_items(JSContext* ctx, JSValueConst obj, F&& on_item) {
  if (JS_IsArray(ctx, obj) > 0) {
    int64_t length = 0;
    if (JS_GetLength64(ctx, obj, &length)) return false;
    for (int64_t i = 0; i < length; ++i) {
      JSValue item = JS_GetPropertyUint32(ctx, obj, uint32_t(i));
      if (JS_IsException(item)) return false;
      bool go_on = on_item(tool::value::make_int(int32_t(i)), item);
      JS_FreeValue(ctx, item);
      if (!go_on) return false;
    }
    return true;
  }
  JSPropertyEnum* props = nullptr;
  uint32_t count = 0;
  if (JS_GetOwnPropertyNames(ctx, &props, &count, obj, JS_GPN_STRING_MASK | JS_GPN_ENUM_ONLY)) return false;
  bool complete = true;
  for (uint32_t i = 0; i < count && complete; ++i) {
    JSValue item = JS_GetProperty(ctx, obj, props[i].atom);
    if (JS_IsException(item)) {
      complete = false;
      break;
    }
    const char* name = JS_AtomToCString(ctx, props[i].atom);
    complete = on_item(tool::value::make_string(tool::ustring::construct_utf8(tool::bytes(
                                                    reinterpret_cast<const uint8_t*>(name), strlen(name)))),
                       item);
    JS_FreeCString(ctx, name);
    JS_FreeValue(ctx, item);
  }
  for (uint32_t i = 0; i < count; ++i) JS_FreeAtom(ctx, props[i].atom);
  js_free(ctx, props);
  return complete;
}

class deep_copy {
public:
  explicit deep_copy(JSContext* ctx) : ctx_(ctx) {}

  bool copy(JSValueConst v, tool::value& out) {
    // A revoked proxy throws from the array test: that error stays pending for the caller.
    int array_test = JS_IsObject(v) ? JS_IsArray(ctx_, v) : 0;
    if (array_test < 0) return stop();
    bool walkable = JS_IsObject(v) && !JS_IsFunction(ctx_, v) && JS_GetTypedArrayKind(v) < 0 &&
                    (array_test > 0 || JS_GetClassID(v) == 1 /* plain object */);
    if (!walkable) {
      try {
        out = js_to_value(ctx_, v);
      } catch (const om::error& e) {
        if (!failed_) e.raise(ctx_);
        return stop();
      }
      // A proxy of the object itself (a function, a buffer, an object of a class) would copy
      // itself again without end: it is walked as a map of its own properties instead.
      if (out.type() != tool::value::t_object) {
        out.materialize();
        return true;
      }
    }
    void* identity = JS_VALUE_GET_PTR(v);
    for (void* open : chain_)
      if (open == identity) return fail("cyclic data cannot be copied");
    if (script_proxy::nested_too_deeply(chain_.size())) return fail("data nested too deeply to copy");
    chain_.push_back(identity);
    bool array = array_test > 0;
    out = array ? tool::value::make_array(0) : tool::value::make_map();
    bool ok = walk_items(ctx_, v, [&](const tool::value& key, JSValueConst item) {
      tool::value copied;
      if (!copy(item, copied)) return false;
      if (array)
        out.push(copied);
      else
        out.set_map_item(key, copied);
      return true;
    });
    chain_.pop_back();
    return ok;
  }

private:
  bool fail(const char* message) {
    if (!failed_) JS_ThrowRangeError(ctx_, "%s", message);
    return stop();
  }
  bool stop() {
    failed_ = true;
    return false;
  }

  JSContext* ctx_;
  std::vector<void*> chain_;
  bool failed_ = false;
};

// What work run for the caller produced: its result, or the native error it raised.
template <class R>
struct outcome {
  R value{};
  std::exception_ptr error;
};

// The view whose thread serves the context, or null.
html::view* view_of(JSContext* ctx) {
  context* owner = context::of(ctx);
  return owner ? owner->get_view() : nullptr;
}

// Runs work where the context's script state may be touched: on its view's thread, else on the
// context's own thread; false when neither is possible (the work does not run).
template <class R, class F>
bool run_for_context(JSContext* ctx, F&& work, R& out) {
  if (tool::handle<html::view> v = view_of(ctx)) return v->run_on_ui_thread(std::forward<F>(work), out);
  if (JS_GetRuntime(ctx) != runtime::engine_of_thread()) return false;
  out = work();
  return true;
}

// The element size, signedness and floatness of each typed array kind, in the engine's order.
struct element_kind {
  uint32_t size;
  bool is_signed;
  bool is_float;
};
constexpr element_kind element_kinds[] = {
    {1, false, false}, {1, true, false}, {1, false, false}, {2, true, false},  {2, false, false}, {4, true, false},
    {4, false, false}, {8, true, false}, {8, false, false}, {4, true, true},   {8, true, true},   {1, false, false},
};

constexpr size_t inline_call_arguments = 8;

}  // namespace

// A level costs several frames: a thread with a small stack runs out before the bound.
bool script_proxy::nested_too_deeply(size_t depth) {
  return depth >= size_t(max_copy_depth) || tool::stack_running_low();
}

script_proxy::script_proxy(JSContext* ctx, JSValueConst v) : ctx_(JS_DupContext(ctx)), value_(JS_DupValue(ctx, v)) {
  if (context* owner = context::of(ctx)) owner->add_proxy(this);
}

script_proxy::~script_proxy() {
  // The context's end took the value and the context reference already.
  if (!ctx_) return;
  // Out of the list first: the context's own release then no longer reaches this proxy, and
  // the value read below is the one left to free.
  if (context* owner = context::of(ctx_)) owner->remove_proxy(this);
  JSContext* ctx = ctx_;
  JSValue v = value_;
  bool done = false;
  bool ran = run_for_context(ctx, [ctx, v] {
    JS_FreeValue(ctx, v);
    JS_FreeContext(ctx);
    return true;
  }, done);
  // Off the context's thread with no view to carry the work: its runtime's thread frees them.
  if (runtime* owner_runtime = runtime::of(JS_GetRuntime(ctx)); !ran && owner_runtime)
    owner_runtime->released_elsewhere.add(ctx, v);
}

template <class R, class F>
R script_proxy::on_script_thread(R nothing, F&& work) {
  tool::handle<script_proxy> self(this);
  auto task = [self, nothing, work = std::forward<F>(work)]() mutable {
    outcome<R> o{nothing, nullptr};
    if (!self->is_live()) return o;
    try {
      o.value = work(*self);
    } catch (...) {
      o.error = std::current_exception();
    }
    return o;
  };
  outcome<R> result{nothing, nullptr};
  if (!ctx_) return nothing;
  run_for_context(ctx_, std::move(task), result);
  if (result.error) std::rethrow_exception(result.error);
  return result.value;
}

void script_proxy::drop_value() { JS_FreeValue(ctx_, take_value()); }

void script_proxy::release_value() {
  on_script_thread(false, [](script_proxy& p) {
    p.drop_value();
    return true;
  });
}

tool::handle<html::node> script_proxy::wrapped_node() {
  return on_script_thread(tool::handle<html::node>(),
                          [](script_proxy& p) { return tool::handle<html::node>(node_of(p.ctx_, p.value_)); });
}

tool::ustring script_proxy::to_string() {
  return on_script_thread(tool::ustring(), [](script_proxy& p) { return js_to_wstring(p.ctx_, p.value_); });
}

int32_t script_proxy::get_length() {
  return on_script_thread(int32_t(0), [](script_proxy& p) {
    JSValue length = JS_GetPropertyStr(p.ctx_, p.value_, "length");
    int32_t n = 0;
    bool ok = !JS_IsException(length) && JS_ToInt32(p.ctx_, &n, length) == 0;
    JS_FreeValue(p.ctx_, length);
    if (!ok) {
      JS_FreeValue(p.ctx_, JS_GetException(p.ctx_));
      throw om::type_error("int expected");
    }
    return n;
  });
}

tool::value script_proxy::get_item_at(uint32_t index) {
  return on_script_thread(tool::value(), [index](script_proxy& p) {
    JSValue item = JS_GetPropertyUint32(p.ctx_, p.value_, index);
    tool::value out = js_to_value(p.ctx_, item);
    JS_FreeValue(p.ctx_, item);
    return out;
  });
}

bool script_proxy::set_item_at(uint32_t index, const tool::value& item) {
  return on_script_thread(false, [index, item](script_proxy& p) {
    if (JS_SetPropertyUint32(p.ctx_, p.value_, index, value_to_js(p.ctx_, item)) >= 0) return true;
    JS_FreeValue(p.ctx_, JS_GetException(p.ctx_));
    return false;
  });
}

tool::value script_proxy::get_item(const tool::value& key) {
  tool::string name = tool::value::to_utf8(key);
  return on_script_thread(tool::value(), [name](script_proxy& p) {
    JSValue item = JS_GetPropertyStr(p.ctx_, p.value_, name.c_str());
    tool::value out = js_to_value(p.ctx_, item);
    JS_FreeValue(p.ctx_, item);
    return out;
  });
}

bool script_proxy::set_item(const tool::value& key, const tool::value& item) {
  tool::string name = tool::value::to_utf8(key);
  return on_script_thread(false, [name, item](script_proxy& p) {
    if (JS_SetPropertyStr(p.ctx_, p.value_, name.c_str(), value_to_js(p.ctx_, item)) >= 0) return true;
    JS_FreeValue(p.ctx_, JS_GetException(p.ctx_));
    return false;
  });
}

bool script_proxy::equals(const object_proxy& other) const {
  auto* o = dynamic_cast<const script_proxy*>(&other);
  return o && o->ctx_ == ctx_ && is_live() && JS_VALUE_GET_TAG(o->value_) == JS_VALUE_GET_TAG(value_) &&
         JS_VALUE_GET_PTR(o->value_) == JS_VALUE_GET_PTR(value_);
}

bool script_proxy::get_typed_bytes(typed_bytes& out) {
  // The bytes are copied on the script thread: script memory is never read from another.
  std::optional<typed_bytes> got = on_script_thread(std::optional<typed_bytes>(), [](script_proxy& p) {
    std::optional<typed_bytes> none;
    uint8_t* data = nullptr;
    size_t size = 0;
    typed_bytes b;
    int kind = JS_GetTypedArrayKind(p.value_);
    if (kind >= 0) {
      if (!JS_GetViewBytes(p.value_, &data, &size)) return none;
      const element_kind& e = element_kinds[kind];
      b.element_size = e.size;
      b.is_signed = e.is_signed;
      b.is_float = e.is_float;
    } else {
      tool::string type = js_type_name(p.ctx_, p.value_);
      if (!(type == "ArrayBuffer" || type == "SharedArrayBuffer")) return none;
      data = JS_GetArrayBuffer(p.ctx_, &size, p.value_);
      if (!data) {
        JS_FreeValue(p.ctx_, JS_GetException(p.ctx_));
        return none;
      }
    }
    b.data = tool::array<uint8_t>(tool::bytes(data, size));
    return std::optional<typed_bytes>(std::move(b));
  });
  if (!got) return false;
  out = std::move(*got);
  return true;
}

tool::value script_proxy::call(const tool::value& self, size_t argc, const tool::value* argv) {
  std::vector<tool::value> args(argv, argv + argc);
  return on_script_thread(tool::value(), [self, args = std::move(args)](script_proxy& p) {
    if (!JS_IsFunction(p.ctx_, p.value_)) return tool::value();
    std::array<JSValue, inline_call_arguments> fixed;
    std::vector<JSValue> spilled;
    JSValue* js_args = fixed.data();
    if (args.size() > inline_call_arguments) {
      spilled.resize(args.size());
      js_args = spilled.data();
    }
    for (size_t i = 0; i < args.size(); ++i) js_args[i] = value_to_js(p.ctx_, args[i]);
    JSValue this_value = value_to_js(p.ctx_, self);
    JSValue result = JS_Call(p.ctx_, p.value_, this_value, int(args.size()), js_args);
    tool::value out;
    if (JS_IsException(result)) {
      // A thrown error becomes an error string of its text and stack, and leaves nothing pending.
      JSValue error = JS_GetException(p.ctx_);
      tool::ustring text;
      xcontext(p.ctx_).error_text(text, error, false);
      JS_FreeValue(p.ctx_, error);
      out = tool::value::make_string(text.to_slice(), tool::value::string_error);
    } else {
      out = js_to_value(p.ctx_, result);
      JS_FreeValue(p.ctx_, result);
    }
    JS_FreeValue(p.ctx_, this_value);
    for (size_t i = 0; i < args.size(); ++i) JS_FreeValue(p.ctx_, js_args[i]);
    xcontext(p.ctx_).request_job_pump();
    return out;
  });
}

bool script_proxy::for_each(tool::item_callback& callback) {
  tool::item_callback* target = &callback;
  return on_script_thread(false, [target](script_proxy& p) {
    if (!JS_IsObject(p.value_)) return false;
    // The callback is the caller's: it is called only while the caller still waits.
    return walk_items(p.ctx_, p.value_, [&](const tool::value& key, JSValueConst item) {
      return html::ui_call::caller_waits() && target->on_item(key, js_to_value(p.ctx_, item));
    });
  });
}

bool script_proxy::to_value(tool::value& out) {
  std::optional<tool::value> copy = on_script_thread(std::optional<tool::value>(), [](script_proxy& p) {
    tool::value v;
    return deep_copy(p.ctx_).copy(p.value_, v) ? std::optional<tool::value>(std::move(v)) : std::nullopt;
  });
  if (!copy) return false;
  out = std::move(*copy);
  return true;
}

}  // namespace qjs
