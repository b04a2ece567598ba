/*
 * Builds pages whose scripts reach the "@sys" module as the global "sys", and supplies what the
 * tests need around them. Asynchronous work advances only while a test pumps: run_async starts a
 * script body and pump_until evaluates a condition between idle pumps until it holds or time runs
 * out. The other functions prepare files and read back exports, modes and descriptor counts.
 */
#include "sys_page.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/idle_pump.h"
#include "xdomjs/runtime/module_loader.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/value_conversion.h"

namespace sys_test {

// The option has to be set before the page makes its context, because the module reads the feature
// bits when it is declared.
sys_page::sys_page(uint64_t features, const char* url) : option(features), page("<html><body></body></html>", url) {
  JSContext* ctx = page.js();
  JSValue ns = qjs::import_module_sync(ctx, "@sys");
  EXPECT_TRUE(JS_IsObject(ns)) << "@sys does not import";
  JSValue global = JS_GetGlobalObject(ctx);
  // JS_SetPropertyStr takes over the reference to "ns", so only the global object is released
  // here.
  JS_SetPropertyStr(ctx, global, "sys", ns);
  JS_FreeValue(ctx, global);
}

bool sys_page::pump_until(const char* condition) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The condition must evaluate to true itself, not just to something truthy. It is tested before
  // the first pump, and one that throws yields its error text and so waits out the 10 s.
  while (eval(condition) != "true") {
    if (std::chrono::steady_clock::now() > until) return false;
    qjs::idle_pump();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

std::string sys_page::run_async(const std::string& body) {
  // Clearing "settled" first keeps an earlier run's result from ending the wait. A body "return 3"
  // answers "ok: 3"; a system error answers with its errno and message.
  eval("globalThis.settled = undefined; (async () => {" + body +
       "})().then(v => { settled = 'ok: ' + String(v); }, e => { settled = 'error: ' + (e && e.errno !== undefined ?"
       " e.errno + ' ' + e.message : String(e)); });");
  if (!pump_until("settled !== undefined")) return "not settled";
  return eval("settled");
}

fs_page::fs_page(uint64_t features) : sys_page(features) {
  std::string pattern = (std::filesystem::temp_directory_path() / "velko-sys-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so it needs a writable buffer.
  dir = mkdtemp(pattern.data());
  JSContext* ctx = page.js();
  JSValue global = JS_GetGlobalObject(ctx);
  JS_SetPropertyStr(ctx, global, "dir", JS_NewString(ctx, dir.c_str()));
  JS_FreeValue(ctx, global);
}

fs_page::~fs_page() { std::filesystem::remove_all(dir); }

void write_file(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string created_mode(int requested) {
  // The mask can only be read by setting it, so it is put back at once. With a mask of 022, a
  // requested 0666 gives 0644, returned as the decimal text "420".
  mode_t mask = umask(0);
  umask(mask);
  return std::to_string(requested & ~int(mask));
}

std::string export_names(JSContext* ctx) {
  qjs::hvalue ns = qjs::hvalue::adopt(qjs::import_module_sync(ctx, "@sys"));
  if (!JS_IsObject(ns.get())) return "no module";
  JSPropertyEnum* names = nullptr;
  uint32_t count = 0;
  if (JS_GetOwnPropertyNames(ctx, &names, &count, ns.get(), JS_GPN_STRING_MASK) < 0) return "no names";
  std::vector<std::string> list;
  for (uint32_t i = 0; i < count; ++i) {
    list.push_back(qjs::runtime::current().atom_name(names[i].atom).c_str());
    // Each atom is released separately; js_free below releases only the array.
    JS_FreeAtom(ctx, names[i].atom);
  }
  js_free(ctx, names);
  std::sort(list.begin(), list.end());
  std::string text;
  for (const std::string& n : list) text += (text.empty() ? "" : ",") + n;
  return text;
}

size_t open_descriptors() {
  size_t n = 0;
  // The iteration holds a descriptor of its own that is counted too, so compare the result only
  // with other counts made here.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

size_t descriptors_settled_at(size_t expected) {
  size_t now = open_descriptors();
  // Closing may need further pumps, so this waits up to about 5 s and returns the last count,
  // leaving the comparison to the caller.
  for (int i = 0; i < 500 && now != expected; ++i) {
    qjs::idle_pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    now = open_descriptors();
  }
  return now;
}

}  // namespace sys_test
