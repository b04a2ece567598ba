// Reading script objects from native code: items, walks and deep copies. Deep copies keep the
// chain of objects being copied, so that a cycle ends with a RangeError instead of recursing
// without bound.
#include "xdomjs/script_proxy.h"

#include <vector>

#include "tool/item_callback.h"
#include "tool/value/value_objects.h"
#include "xdomjs/value_conversion.h"

namespace qjs {
namespace {

// Calls back with (key, item) for each element of an array or own enumerable string-keyed
// property of another object; false when the walk could not run or the callback stopped it.
template <class F>
bool walk_items(JSContext* ctx, JSValueConst obj, F&& on_item) {
  if (JS_IsArray(ctx, obj) > 0) {
    int64_t length = 0;
    if (JS_GetLength64(ctx, obj, &length)) return false;
    // The length is read once, so elements that a getter appends during the walk are not visited.
    // A hole is not skipped: it arrives as whatever the property read gives, normally undefined.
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
  // Failure ends this loop instead of returning, because the atoms and the table from
  // JS_GetOwnPropertyNames still have to be freed below.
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

// Copies arrays and plain objects recursively through walk_items. The chain lists only the objects
// open between the root and the current one, so an object reached twice by separate branches, as x
// in {a: x, b: x}, is copied twice and not taken for a cycle.
class deep_copy {
public:
  explicit deep_copy(JSContext* ctx) : ctx_(ctx) {}

  bool copy(JSValueConst v, tool::value& out) {
    bool walkable = JS_IsObject(v) && !JS_IsFunction(ctx_, v) && JS_GetTypedArrayKind(v) < 0 &&
                    (JS_IsArray(ctx_, v) > 0 || JS_GetClassID(v) == 1 /* plain object */);
    // Primitives, functions, typed arrays and objects of other classes end the recursion here:
    // they are converted as single values and never join the chain.
    if (!walkable) {
      out = js_to_value(ctx_, v);
      out.materialize();
      return true;
    }
    // The chain stores bare pointers without references. That holds because walk_items frees an
    // item only after the callback, and so the copy of that item, has returned.
    void* identity = JS_VALUE_GET_PTR(v);
    for (void* open : chain_)
      if (open == identity) return fail("cyclic data cannot be copied");
    // The test comes before the push, so 256 nested containers are accepted and the 257th is
    // refused.
    if (chain_.size() >= size_t(script_proxy::max_copy_depth)) return fail("data nested too deeply to copy");
    chain_.push_back(identity);
    bool array = JS_IsArray(ctx_, v) > 0;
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
    // The pop also runs after a failed walk, keeping pushes and pops paired. On failure, out may
    // be left holding the items copied so far.
    chain_.pop_back();
    return ok;
  }

private:
  bool fail(const char* message) {
    // Only the first failure throws; the false answer then unwinds each enclosing walk.
    if (!failed_) JS_ThrowRangeError(ctx_, "%s", message);
    failed_ = true;
    return false;
  }

  JSContext* ctx_;
  std::vector<void*> chain_;
  bool failed_ = false;
};

}  // namespace

script_proxy::script_proxy(JSContext* ctx, JSValueConst v) : ctx_(JS_DupContext(ctx)), value_(v) {}

script_proxy::~script_proxy() {
  // The value goes before the context reference. Left to the member's own destructor, it would be
  // released only after this body, when that reference is already gone.
  value_.clear();
  JS_FreeContext(ctx_);
}

void script_proxy::release_value() { value_.clear(); }

tool::value script_proxy::get_item(const tool::value& key) {
  if (value_.is_empty()) return tool::value();
  tool::string name = tool::value::to_utf8(key);
  JSValue item = JS_GetPropertyStr(ctx_, value_.get(), name.c_str());
  tool::value out = js_to_value(ctx_, item);
  JS_FreeValue(ctx_, item);
  return out;
}

bool script_proxy::equals(const object_proxy& other) const {
  auto* o = dynamic_cast<const script_proxy*>(&other);
  // The emptiness test makes a released proxy unequal to everything, itself included.
  return o && o->ctx_ == ctx_ && !value_.is_empty() && o->value_.same(value_);
}

bool script_proxy::to_value(tool::value& out) {
  if (value_.is_empty()) return false;
  return deep_copy(ctx_).copy(value_.get(), out);
}

bool script_proxy::for_each(tool::item_callback& callback) {
  if (value_.is_empty() || !JS_IsObject(value_.get())) return false;
  return walk_items(ctx_, value_.get(), [&](const tool::value& key, JSValueConst item) {
    // Items are converted one level at a time, with no deep copy and so no cycle or depth check,
    // unlike to_value.
    return callback.on_item(key, js_to_value(ctx_, item));
  });
}

}  // namespace qjs
