// One script view with a small document for a whole fuzz run: the scripts a target generates
// run in its context, and a script error ends only that script.
#pragma once

#include <string>

#include "html/dom/document.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "script_runtime.h"
#include "xdomjs/runtime/xview.h"

struct fuzz_script_page {
  explicit fuzz_script_page(const char* markup) : view(new qjs::xview()) {
    html::init_name_registries(true);
    fuzz_script_runtime();
    view->init_media_vars();
    view->on_size({320, 240});
    std::string text(markup);
    html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size()), "http://fuzz/page.htm", false);
    view->load_document_from_stream(in);
    ctx = view->get_document()->script_context.get();
  }
  void run(const std::string& text) {
    JSValue r = JS_Eval(ctx, text.c_str(), text.size(), "fuzz.js", JS_EVAL_TYPE_GLOBAL);
    if (JS_IsException(r)) JS_FreeValue(ctx, JS_GetException(ctx));
    JS_FreeValue(ctx, r);
  }
  tool::handle<qjs::xview> view;
  JSContext* ctx = nullptr;
};
