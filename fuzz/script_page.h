// One script view with a document of the given markup, for the script fuzz targets that work
// on a page for the whole run: run() evaluates a global script and drops what it threw.
#pragma once

#include <string>

#include "html/dom/document.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "script_runtime.h"
#include "xdomjs/runtime/xview.h"

struct fuzz_script_page {
  explicit fuzz_script_page(const std::string& markup) : view(new qjs::xview()) {
    html::init_name_registries(true);
    fuzz_script_runtime();
    view->init_media_vars();
    view->on_size({320, 240});
    html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(markup.data()), markup.size()), "http://fuzz/page.htm", false);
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
