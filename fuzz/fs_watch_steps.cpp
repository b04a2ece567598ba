// Fuzzes the tree that a folder watch keeps from the kernel's events: random steps of making,
// writing, renaming and removing folders and files below a watched folder, the thread's loop
// pumped between some of them as a script's thread pumps it. Once the loop has caught up, every
// folder on disk is watched: a file written into each reaches the callback under its name
// relative to the watched folder, and no folder is refused. Nothing crashes or leaks.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "api/engine_options.h"
#include "quickjs.h"
#include "xdomjs/runtime/bootstrap_context.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/idle_pump.h"
#include "xdomjs/runtime/module_loader.h"

namespace {

namespace fs = std::filesystem;

struct watch_fuzz_state {
  tool::handle<qjs::bootstrap_context> context;
  JSContext* ctx = nullptr;
  JSValue start = JS_UNDEFINED;  // (root) => a WatchFS adding each name it reports to "seen"
  std::string root;
};

JSValue eval_global(JSContext* ctx, const char* source) {
  return JS_Eval(ctx, source, std::strlen(source), "fs_watch_steps", JS_EVAL_TYPE_GLOBAL);
}

watch_fuzz_state& watch_state() {
  static watch_fuzz_state s = [] {
    engine_api::store_engine_option(engine_api::option::script_features, 15);
    watch_fuzz_state w;
    w.context = new qjs::bootstrap_context([](tool::chars) { return tool::bytes(); });
    w.ctx = w.context->engine_context();
    JSValue global = JS_GetGlobalObject(w.ctx);
    JS_SetPropertyStr(w.ctx, global, "sys", qjs::import_module_sync(w.ctx, "@sys"));
    JS_FreeValue(w.ctx, global);
    w.start = eval_global(w.ctx,
                          "(root) => { globalThis.seen = new Set(); return sys.fs.watch(root,"
                          " (name, events, status) => seen.add(status ? 'refused ' + name : name)) }");
    std::string pattern = (fs::temp_directory_path() / "velko-watch-fuzz-XXXXXX").string();
    w.root = mkdtemp(pattern.data());
    return w;
  }();
  return s;
}

const char* const step_paths[] = {"a", "b", "c", "a/b", "b/a", "a/a", "a/b/c", "c/a/b"};

void pump_a_while(int rounds) {
  for (int i = 0; i < rounds; ++i) {
    qjs::idle_pump();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
}

// One step: the first byte picks what, the second the paths.
void run_step(const std::string& root, uint8_t what, uint8_t paths) {
  std::error_code ignored;
  std::string p = root + "/" + step_paths[paths % 8], q = root + "/" + step_paths[(paths / 8) % 8];
  switch (what % 5) {
    case 0: fs::create_directories(p, ignored); break;
    case 1: std::ofstream(fs::is_directory(p) ? p + "/f" : p) << "x"; break;
    case 2: fs::rename(p, q, ignored); break;
    case 3: fs::remove_all(p, ignored); break;
    case 4: qjs::idle_pump(); break;
  }
}

bool seen(JSContext* ctx, const std::string& name) {
  std::string source = "seen.has('" + name + "')";
  qjs::hvalue has = qjs::hvalue::adopt(eval_global(ctx, source.c_str()));
  return JS_IsBool(has.get()) && JS_ToBool(ctx, has.get());
}

// Every folder below the root gets a file; each must reach the callback within 2 s.
void expect_every_folder_watched(watch_fuzz_state& s) {
  JS_FreeValue(s.ctx, eval_global(s.ctx, "seen.clear()"));
  std::vector<std::string> probes{"probe"};
  std::ofstream(s.root + "/probe") << "p";
  for (const auto& e : fs::recursive_directory_iterator(s.root)) {
    if (!e.is_directory() || e.is_symlink()) continue;
    std::string name = fs::relative(e.path(), s.root).string() + "/probe";
    std::ofstream(s.root + "/" + name) << "p";
    probes.push_back(name);
  }
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (const std::string& name : probes) {
    while (!seen(s.ctx, name)) {
      if (std::chrono::steady_clock::now() > until) std::abort();
      pump_a_while(1);
    }
  }
  qjs::hvalue refused = qjs::hvalue::adopt(eval_global(s.ctx, "[...seen].some(n => n.startsWith('refused '))"));
  if (!JS_IsBool(refused.get()) || JS_ToBool(s.ctx, refused.get())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  watch_fuzz_state& s = watch_state();
  for (const auto& e : fs::directory_iterator(s.root)) fs::remove_all(e.path());
  JSValue root = JS_NewString(s.ctx, s.root.c_str());
  JSValue watch = JS_Call(s.ctx, s.start, JS_UNDEFINED, 1, &root);
  JS_FreeValue(s.ctx, root);
  if (JS_IsException(watch)) std::abort();
  for (size_t i = 0; i + 1 < size && i < 48; i += 2) run_step(s.root, data[i], data[i + 1]);
  pump_a_while(20);
  expect_every_folder_watched(s);
  JSValue close = JS_GetPropertyStr(s.ctx, watch, "close");
  JS_FreeValue(s.ctx, JS_Call(s.ctx, close, watch, 0, nullptr));
  JS_FreeValue(s.ctx, close);
  JS_FreeValue(s.ctx, watch);
  pump_a_while(1);
  return 0;
}
