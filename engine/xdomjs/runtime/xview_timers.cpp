// Timers and hot keys of the script-enabled view: a due script timer first lets the idle pump
// run (posted functions and pending jobs come before it), then calls its function in the
// document's context; the view's current_timer names its record, so the function can clear itself.
#include "html/dom/document.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/idle_pump.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/script_timer_kinds.h"
#include "xdomjs/runtime/timer_callback.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xview.h"

namespace qjs {
namespace {

// The context of the element's document when that document is shown in the view.
context* shown_context(html::view* v, html::element* e) {
  html::document* d = e ? e->get_owner_document() : nullptr;
  context* c = context_of(d);
  return c && c->get_view() == v ? c : nullptr;
}

// Calls fn with this = self and no arguments; the result, or empty when the call threw (it is
// reported then).
hvalue call_reported(context& c, const hvalue& fn, JSValueConst self) {
  JSContext* ctx = c.engine_context();
  hvalue result = hvalue::adopt(JS_Call(ctx, fn.get(), self, 0, nullptr));
  if (JS_IsException(result.get())) {
    c.report_exception();
    result.clear();
  }
  c.request_job_pump();
  return result;
}

bool is_exactly(const hvalue& v, bool b) {
  return !v.is_empty() && JS_VALUE_GET_TAG(v.get()) == JS_TAG_BOOL && bool(JS_VALUE_GET_BOOL(v.get())) == b;
}

}  // namespace

bool xview::on_element_timer(html::element* e, timer_record& record) {
  if (timer_callback* callback = timer_callback::of(record.extra)) return on_script_timer(e, record, *callback);
  return html::view::on_element_timer(e, record);
}

// The record holds the callback, the callback's function holds its engine context and so the
// context, and the view is held by its timer delivery: nothing needs another reference here.
bool xview::on_script_timer(html::element* e, timer_record& record, const timer_callback& callback) {
  idle_pump(*dispatcher);
  uint32_t kind = record.kind;
  if (kind != script_timer_kind::one_shot && kind != script_timer_kind::repeating && kind != script_timer_kind::element)
    return false;
  context* c = shown_context(this, e);
  if (!c) return kind == script_timer_kind::repeating;
  if (callback.function.is_empty() || JS_IsUndefined(callback.function.get())) return false;
  hvalue self = hvalue::adopt(element_to_js(c->engine_context(), e));
  hvalue result = call_reported(*c, callback.function, self.get());
  if (result.is_empty()) return false;
  if (kind == script_timer_kind::element) return is_exactly(result, true);
  // clearInterval from inside the call marks the record cancelled.
  return record.kind == script_timer_kind::repeating;
}

html::hotkeys<html::view>::hotkey_answer xview::on_hotkey(hotkey& k) {
  html::document* d = get_document();
  context* c = context_of(d);
  if (!c) return hotkey_answer::not_handled;
  tool::handle<context> keep(c);
  hvalue fn = hvalue::adopt(value_to_js(c->engine_context(), tool::value(k.callback)));
  hvalue result = call_reported(*c, fn, JS_NULL);
  if (result.is_empty()) return hotkey_answer::not_handled;
  return is_exactly(result, false) ? hotkey_answer::ended : hotkey_answer::handled;
}

}  // namespace qjs
