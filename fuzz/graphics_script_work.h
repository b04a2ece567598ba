// The frame of the fuzz targets that drive the graphics classes from script: a context with
// the classes, made once, holding the target's work function, which each input is handed to.
#pragma once

#include <cstddef>
#include <cstdlib>

#include "quickjs.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/values/graphics_class.h"

struct graphics_script_work {
  JSContext* ctx = nullptr;
  JSValue work = JS_UNDEFINED;
};

// The context (under a memory limit) with the graphics classes and what extra adds, and the
// work compiled from the source.
inline graphics_script_work make_graphics_script_work(const char* source, size_t length,
                                                      void (*extra)(JSContext*) = nullptr) {
  JSRuntime* rt = qjs::runtime::current().engine;
  JS_SetMemoryLimit(rt, 256 << 20);
  graphics_script_work made;
  made.ctx = JS_NewContext(rt);
  qjs::register_graphics(made.ctx);
  if (extra) extra(made.ctx);
  made.work = JS_Eval(made.ctx, source, length, "work", JS_EVAL_TYPE_GLOBAL);
  return made;
}

// Calls the work with the arguments, which it then frees. The work catches every error the
// members may raise, so one that escapes is a fault.
inline void run_graphics_script_work(const graphics_script_work& w, JSValue* args, int count) {
  JSValue result = JS_Call(w.ctx, w.work, JS_UNDEFINED, count, args);
  if (JS_IsException(result)) abort();
  JS_FreeValue(w.ctx, result);
  for (int i = 0; i < count; ++i) JS_FreeValue(w.ctx, args[i]);
  JS_RunGC(JS_GetRuntime(w.ctx));
}
