// Uncaught exceptions and unhandled rejections: offered to the script's
// console.reportException, whose text goes to the view's debug output as a script error. Without
// that function, or without a view, the error's own text is written, never an empty line.
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
void xcontext::error_text(tool::ustring& out, JSValueConst error, bool unhandled) {
  out = unhandled ? tool::ustring(u"Unhandled promise rejection: ") : tool::ustring();
  out.append(js_to_wstring(ctx_, error));
  if (!JS_IsObject(error)) return;
  JSValue stack = JS_GetPropertyStr(ctx_, error, "stack");
  if (JS_IsException(stack)) {
    JS_FreeValue(ctx_, JS_GetException(ctx_));
    return;
  }
  if (JS_ToBool(ctx_, stack) > 0) {
    out.append(u"\n");
    out.append(js_to_wstring(ctx_, stack));
  }
  JS_FreeValue(ctx_, stack);
}

void xcontext::report_exception() {
  if (!ctx_) return;
  JSValue error = JS_GetException(ctx_);
  report_exception(error);
  JS_FreeValue(ctx_, error);
}

void xcontext::report_exception(JSValueConst error) {
  if (ctx_) report_through_console(error, false);
}

void xcontext::report_unhandled_rejection(JSValueConst reason) {
  if (ctx_) report_through_console(reason, true);
}

void xcontext::report_through_console(JSValueConst error, bool unhandled) {
  if (qjs::context* c = owner()) ++c->errors_reported;
  tool::ustring text;
  if (get_view()) {
    JSValue global = JS_GetGlobalObject(ctx_);
    JSValue console = JS_GetPropertyStr(ctx_, global, "console");
    JSValue report = JS_IsObject(console) ? JS_GetPropertyStr(ctx_, console, "reportException") : JS_UNDEFINED;
    bool handled_by_script = JS_IsFunction(ctx_, report);
    if (handled_by_script) {
      try {
        text = call_text(console, report, error, unhandled);
      } catch (const exec_exception&) {
        // The report itself failed: its own error is what the user needs to see.
        JSValue failure = JS_GetException(ctx_);
        error_text(text, failure, false);
        JS_FreeValue(ctx_, failure);
      }
    }
    JS_FreeValue(ctx_, report);
    JS_FreeValue(ctx_, console);
    JS_FreeValue(ctx_, global);
    if (handled_by_script && text.is_empty()) return;
  }
  if (text.is_empty()) error_text(text, error, unhandled);
  output_direct(source_script, severity_error, text.to_slice());
}

}  // namespace qjs
