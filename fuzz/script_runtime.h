// The thread's script runtime as the script fuzz targets use it: under a memory limit, so that
// inputs that would build huge values end in out-of-memory errors instead of exhausting the run.
#pragma once

#include "quickjs.h"
#include "xdomjs/runtime/runtime.h"

inline JSRuntime* fuzz_script_runtime() {
  static JSRuntime* rt = [] {
    JSRuntime* engine = qjs::runtime::current().engine;
    JS_SetMemoryLimit(engine, 64 << 20);
    return engine;
  }();
  return rt;
}
