/*
 * Reads listener arguments: packs options into bits, reports values that cannot be handlers, and
 * matches handlers by object identity. Matching goes through the script_proxy in the subscription,
 * so a listener whose proxy is no longer live matches nothing.
 */
#include "xdomjs/dom/listener_args.h"

#include <utility>

#include "tool/format/format.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/script_proxy.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
namespace {

// The script value a listener was registered with; undefined when its holder let it go.
JSValueConst held_handler(const html::subscription& s) {
  auto* proxy = s.handler.type() == tool::value::t_object ? dynamic_cast<script_proxy*>(s.handler.get_object()) : nullptr;
  return proxy && proxy->is_live() ? proxy->held() : JS_UNDEFINED;
}

}  // namespace

void refuse_handler(JSContext* ctx, JSValueConst handler, const char* rest) {
  tool::string text = js_to_string(ctx, handler);
  throw om::type_error(tool::format("%s is not an event handler%s", text.c_str(), rest).c_str());
}

uint64_t listener_options(JSContext* ctx, JSValueConst v) {
  if (JS_IsBool(v)) return JS_ToBool(ctx, v) ? capture_option : 0;
  if (!JS_IsObject(v)) return 0;
  uint64_t options = 0;
  // Each flag sets its own bit, so {once: true, passive: true} gives 0x100 | 0x10000 = 0x10100. An
  // absent property reads as undefined and leaves its bit clear.
  for (auto [name, bit] : {std::pair{"once", once_option}, {"capture", capture_option}, {"passive", passive_option}}) {
    hvalue flag = hvalue::adopt(JS_GetPropertyStr(ctx, v, name));
    if (JS_IsException(flag.get())) throw exec_exception();
    if (JS_ToBool(ctx, flag.get()) > 0) options |= bit;
  }
  return options;
}

bool same_handler(const html::subscription& s, JSValueConst handler) {
  JSValueConst held = held_handler(s);
  // The object test comes first because undefined carries no pointer to compare. Two functions
  // with the same source text are still different handlers.
  return JS_IsObject(held) && JS_VALUE_GET_PTR(held) == JS_VALUE_GET_PTR(handler);
}

}  // namespace qjs
