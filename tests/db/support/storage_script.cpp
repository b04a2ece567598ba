/*
 * Runs script text in a standalone engine context and hands the outcome back as a string. The
 * constructor starts a context, and eval and collect work on whichever one is current. A restart
 * replaces the context but keeps path_, so the new script sees the same database path while its
 * other globals are gone.
 */
#include "db/support/storage_script.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "xdomjs/runtime/module_loader.h"

namespace db_test {

storage_script::storage_script(std::string path) : path_(std::move(path)) { start(); }

storage_script::~storage_script() { stop(); }

void storage_script::start() {
  context_ = new qjs::bootstrap_context(nullptr);
  JSContext* ctx = context_->engine_context();
  JSValue global = JS_GetGlobalObject(ctx);
  // JS_SetPropertyStr takes over the value it is given, so the global object is the one reference
  // left to free here.
  JS_SetPropertyStr(ctx, global, "storage", qjs::import_module_sync(ctx, "@storage"));
  JS_SetPropertyStr(ctx, global, "path", JS_NewString(ctx, path_.c_str()));
  JS_FreeValue(ctx, global);
}

void storage_script::stop() {
  // This call goes through the handle, so it has to come before the handle is cleared.
  context_->release_script_state();
  context_ = nullptr;
}

void storage_script::restart() {
  stop();
  start();
}

void storage_script::collect() { JS_RunGC(JS_GetRuntime(context_->engine_context())); }

std::string storage_script::eval(const std::string& text) {
  JSContext* ctx = context_->engine_context();
  JSValue v = JS_Eval(ctx, text.c_str(), text.size(), "test.js", JS_EVAL_TYPE_GLOBAL);
  std::string out;
  if (JS_IsException(v)) {
    // Fetching the exception also takes it off the context, so it is not still pending at the next
    // eval.
    JSValue error = JS_GetException(ctx);
    JSValue name = JS_GetPropertyStr(ctx, error, "name"), message = JS_GetPropertyStr(ctx, error, "message");
    const char *n = JS_ToCString(ctx, name), *m = JS_ToCString(ctx, message);
    out = std::string("throws ") + (n ? n : "?") + ": " + (m ? m : "?");
    JS_FreeCString(ctx, n);
    JS_FreeCString(ctx, m);
    JS_FreeValue(ctx, name);
    JS_FreeValue(ctx, message);
    JS_FreeValue(ctx, error);
    return out;
  }
  // A value with no string conversion, such as a symbol, leaves the result empty.
  if (const char* text_value = JS_ToCString(ctx, v)) {
    out = text_value;
    JS_FreeCString(ctx, text_value);
  }
  JS_FreeValue(ctx, v);
  return out;
}

std::string fresh_database_path(const char* name) {
  auto path = std::filesystem::temp_directory_path() /
              ("velko-" + std::to_string(getpid()) + "-" + name + ".db");
  std::remove(path.c_str());
  return path.string();
}

}  // namespace db_test
