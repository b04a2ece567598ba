// What the benchmarks that time script work in a document share: a script-enabled view with a
// document loaded from markup, its script context with a script evaluated in it, and the timed
// loop of a pair whose two sides must answer the same number.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "html/dom/document.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "quickjs.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/xview.h"

// Pages live in function-local statics; the thread's script runtime goes before those at exit, so
// main closes them first (close_all).
class script_page {
public:
  // In debug mode the document's context is marked debugged, as the runner's --debug marks it.
  script_page(const char* markup, const char* url, bool debug_mode = false) : view_(new qjs::xview()) {
    open_pages().push_back(this);
    html::init_name_registries(true);
    view_->init_media_vars();
    if (debug_mode) view_->set_debug_mode(true);
    html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(markup), std::strlen(markup)), url, false);
    view_->load_document_from_stream(in);
    ctx_ = view_->get_document()->script_context.get();
  }
  ~script_page() { close(); }
  // Unloads the document (its posted work runs then); the page answers nothing afterwards.
  void close() {
    if (!view_) return;
    view_->unload_document(true);
    view_ = nullptr;
    ctx_ = nullptr;
  }
  static void close_all() {
    for (script_page* p : open_pages()) p->close();
  }
  script_page(const script_page&) = delete;
  script_page& operator=(const script_page&) = delete;

  JSContext* js() const { return ctx_; }
  qjs::xview* view() const { return view_.ptr(); }
  // Evaluates global code; its result is dropped.
  void eval(const char* text) { JS_FreeValue(ctx_, JS_Eval(ctx_, text, std::strlen(text), "bench.js", JS_EVAL_TYPE_GLOBAL)); }
  // Calls the global function with integer arguments: its integer answer, or -1.
  int call(const char* name, std::initializer_list<int> args) {
    qjs::hvalue global = qjs::hvalue::adopt(JS_GetGlobalObject(ctx_));
    qjs::hvalue f = qjs::hvalue::adopt(JS_GetPropertyStr(ctx_, global.get(), name));
    JSValue argv[4];
    int argc = 0;
    for (int a : args)
      if (argc < 4) argv[argc++] = JS_NewInt32(ctx_, a);
    qjs::hvalue r = qjs::hvalue::adopt(JS_Call(ctx_, f.get(), global.get(), argc, argv));
    return JS_VALUE_GET_TAG(r.get()) == JS_TAG_INT ? JS_VALUE_GET_INT(r.get()) : -1;
  }
  void collect() { JS_RunGC(JS_GetRuntime(ctx_)); }

private:
  static std::vector<script_page*>& open_pages() {
    static std::vector<script_page*> pages;
    return pages;
  }

  tool::handle<qjs::xview> view_;
  JSContext* ctx_ = nullptr;
};

// An answer with the seconds its work took, as the side that did it timed it.
struct timed_number {
  int answer = -1;
  double seconds = 0;
};

// Runs that time themselves; after (untimed) clears up behind each. A run that does not answer
// the expected number ends the benchmark with the mismatch message.
template <class F>
void self_timed_answer(benchmark::State& state, int expected, const char* mismatch, F&& run, void (*after)() = nullptr) {
  for (auto _ : state) {
    timed_number r = run();
    if (after) after();
    if (r.answer != expected || r.answer == -1) {
      state.SkipWithError(mismatch);
      return;
    }
    state.SetIterationTime(r.seconds);
  }
}

// Times each run by this program's clock.
template <class F>
void timed_answer(benchmark::State& state, int expected, const char* mismatch, F&& run, void (*after)() = nullptr) {
  self_timed_answer(
      state, expected, mismatch,
      [&] {
        auto started = std::chrono::steady_clock::now();
        int answered = run();
        return timed_number{answered, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()};
      },
      after);
}
