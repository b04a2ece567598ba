#include "xdomjs/runtime/window_method_list.h"

#include "xdomjs/runtime/class_method_names.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
namespace {

tool::handle<window_method_list::method_set> list_methods(JSContext* ctx, JSValueConst proto) {
  JSPropertyEnum* names = nullptr;
  uint32_t count = 0;
  if (JS_GetOwnPropertyNames(ctx, &names, &count, proto, JS_GPN_STRING_MASK) < 0) return nullptr;
  tool::handle<window_method_list::method_set> set(new window_method_list::method_set());
  for (uint32_t i = 0; i < count; ++i) {
    hatom name = hatom::adopt(names[i].atom);
    hvalue text = hvalue::adopt(JS_AtomToString(ctx, name.id()));
    js_wchars chars(ctx, text.get());
    tool::wchars event_name, selector;
    if (!split_class_method_name(chars.get(), event_name, selector)) continue;
    set->methods.push_back({name, new html::subscription(tool::value(), event_name, selector)});
  }
  js_free(ctx, names);
  return set;
}

}  // namespace

window_method_list::level& window_method_list::level_at(size_t depth) {
  if (depth >= levels_.size()) levels_.resize(depth + 1);
  return levels_[depth];
}

tool::handle<window_method_list::method_set> window_method_list::at(JSContext* ctx, size_t depth, JSValueConst proto) {
  const level& kept = level_at(depth);
  uint64_t stamp = JS_GetOwnNamesStamp(ctx, proto);
  if (kept.set && stamp != 0 && stamp == kept.stamp && JS_VALUE_GET_PTR(kept.proto.get()) == JS_VALUE_GET_PTR(proto))
    return kept.set;
  tool::handle<method_set> set = list_methods(ctx, proto);
  if (!set) return nullptr;
  // Listing may load an object of an outside store, which gives it names: the stamp after it.
  // The level is looked up again: the listing may have run a script that walked the chain.
  level& listed = level_at(depth);
  listed.proto = hvalue(proto);
  listed.stamp = JS_GetOwnNamesStamp(ctx, proto);
  listed.set = set;
  return set;
}

}  // namespace qjs
