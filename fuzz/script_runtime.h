// The thread's script runtime as the script fuzz targets use it, and a script view over a small
// document of a target's own. The runtime runs under a memory limit, so that inputs that would
// build huge values end in out-of-memory errors instead of exhausting the run.
#pragma once

#include "html/dom/document.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "quickjs.h"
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

// A 320 x 240 script view over the markup loaded as its document; its script context is the
// document's.
inline tool::handle<qjs::xview> fuzz_script_view(tool::chars markup) {
  html::init_name_registries(true);
  fuzz_script_runtime();
  tool::handle<qjs::xview> view(new qjs::xview());
  view->init_media_vars();
  view->on_size({320, 240});
  html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(markup.start), markup.length), "http://fuzz/page.htm", false);
  view->load_document_from_stream(in);
  return view;
}
