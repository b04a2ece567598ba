// A script view over a document of the given markup for the script fuzz targets that work on
// one page for the whole run: run() evaluates a global script and drops what it threw.
#pragma once

#include <string>

#include "script_runtime.h"

struct fuzz_script_page {
  explicit fuzz_script_page(const std::string& markup)
      : view(fuzz_script_view(tool::chars(markup.c_str(), markup.size()))), ctx(view->get_document()->script_context.get()) {}
  void run(const std::string& text) {
    JSValue r = JS_Eval(ctx, text.c_str(), text.size(), "fuzz.js", JS_EVAL_TYPE_GLOBAL);
    if (JS_IsException(r)) JS_FreeValue(ctx, JS_GetException(ctx));
    JS_FreeValue(ctx, r);
  }
  tool::handle<qjs::xview> view;
  JSContext* ctx = nullptr;
};
