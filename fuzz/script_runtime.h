// The thread's script runtime as the script fuzz targets use it: under a memory limit, so that
// inputs that would build huge values end in out-of-memory errors instead of exhausting the run.
#pragma once

#include <cstdint>

#include "html/dom/document.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "quickjs.h"
#include "tool/text/slice.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/xview.h"

inline JSRuntime* fuzz_script_runtime() {
  static JSRuntime* rt = [] {
    JSRuntime* engine = qjs::runtime::current().engine;
    JS_SetMemoryLimit(engine, 64 << 20);
    return engine;
  }();
  return rt;
}

// A script view of 320 x 240 showing the markup; the document's script context.
inline JSContext* fuzz_script_page(qjs::xview* view, tool::chars markup) {
  html::init_name_registries(true);
  fuzz_script_runtime();
  view->init_media_vars();
  view->on_size({320, 240});
  html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(markup.start), markup.length), "http://fuzz/page.htm", false);
  view->load_document_from_stream(in);
  return view->get_document()->script_context.get();
}
