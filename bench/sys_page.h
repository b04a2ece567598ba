// The page of the system-module benchmarks: a local document with "@sys" as the global "sys"
// and one path as another, its script run; a promise form answers through the script's
// answered() (-1 until it settled) once the thread's idle step has settled it.
#pragma once

#include <chrono>
#include <string>

#include "script_page.h"
#include "xdomjs/runtime/idle_pump.h"
#include "xdomjs/runtime/module_loader.h"

class sys_page {
public:
  sys_page(const char* url, const char* path_name, const std::string& path, const char* script)
      : page_("<html><body></body></html>", url) {
    JSContext* ctx = page_.js();
    JSValue global = JS_GetGlobalObject(ctx);
    JS_SetPropertyStr(ctx, global, "sys", qjs::import_module_sync(ctx, "@sys"));
    JS_SetPropertyStr(ctx, global, path_name, JS_NewString(ctx, path.c_str()));
    JS_FreeValue(ctx, global);
    page_.eval(script);
  }
  // The global function's integer answer, or -1.
  int run(const char* name) { return page_.call(name, {}); }
  // Evaluates the call that starts a promise form and pumps the idle step until answered()
  // leaves -1 (-1 when it does not within a minute).
  int settled(const std::string& start) {
    page_.eval(start.c_str());
    auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int answer;
    while ((answer = page_.call("answered", {})) == -1 && std::chrono::steady_clock::now() < until) qjs::idle_pump();
    return answer;
  }

private:
  script_page page_;
};

// Both sides must answer the same figure.
template <class F>
void timed_sides(benchmark::State& s, int expected, F&& run) {
  timed_answer(s, expected, "the sides answered differently", run);
}
