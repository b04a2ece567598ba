// The reactor on a long keyed list: rendering 10,000 rows (<li key=id>label</li> in a <ul>)
// into an empty element, then patching the list reversed, with one row inserted in the middle
// and with every tenth row removed; in a document context of our runtime, against Preact
// rendering the same rows (the same keys, tags and texts) into linkedom's document under
// Debian's nodejs. Each run starts from an empty element (cold, as a first render is) and ends
// with a checksum of the rows' texts in the final order, which both sides must give alike. The
// peer is one node process for the whole run, asked over a pipe; each side is timed by this
// program's clock around its run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "qjs_peer.h"
#include "quickjs.h"
#include "ratio_reporter.h"
#include "support/reactor_calls.h"
#include "xdomjs/context.h"
#include "xdomjs/xview.h"

namespace {

constexpr int rows = 10000;

// The same steps on both sides; run(n, patches) answers the checksum of the final texts.
#define LIST_STEPS                                                                                      \
  "const rowsOf = (n) => Array.from({length: n}, (_, i) => ({id: i, label: 'row ' + i}));"             \
  "const steps = [(r) => r.slice().reverse(),"                                                          \
  "  (r) => { const out = r.slice(); out.splice(out.length >> 1, 0, {id: -1, label: 'new'}); return out },"   \
  "  (r) => r.filter((_, i) => i % 10 != 0)];"                                                          \
  "function checksum(texts) { let h = 0; for (const t of texts) { for (let i = 0; i < t.length; i++)"   \
  "  h = (h * 31 + t.charCodeAt(i)) | 0; h = (h * 31 + 44) | 0 } return h }"

const char* const our_script = LIST_STEPS
    "const list = (r) => <div id='root'><ul>{r.map((row) => <li key={row.id}>{row.label}</li>)}</ul></div>;"
    "globalThis.run = function (n, patches) {"
    "  let r = rowsOf(n); patch('root', list(r));"
    "  for (let i = 0; i < patches; i++) { r = steps[i](r); patch('root', list(r)); }"
    "  return checksum(r.map((row) => row.label)) };";

const char* const peer_script =
    "const { h, render } = require('preact');\n"
    "const { parseHTML } = require('linkedom');\n"
    "const { document } = parseHTML('<html><body></body></html>');\n"
    "globalThis.document = document;\n" LIST_STEPS
    "\nconst list = (r) => h('ul', null, r.map((row) => h('li', {key: row.id}, row.label)));\n"
    "function run(n, patches) {\n"
    "  const root = document.createElement('div'); document.body.appendChild(root);\n"
    "  let r = rowsOf(n); render(list(r), root);\n"
    "  for (let i = 0; i < patches; i++) { r = steps[i](r); render(list(r), root); }\n"
    "  const texts = []; for (const li of root.firstChild.childNodes) texts.push(li.textContent);\n"
    "  render(null, root); root.remove();\n"
    "  return checksum(texts);\n"
    "}\n"
    "require('readline').createInterface({input: process.stdin}).on('line', (line) => {\n"
    "  const [command, n] = line.split(' ');\n"
    "  process.stdout.write(run(+n, command === 'patch' ? 3 : 0) + '\\n');\n"
    "});\n";

#undef LIST_STEPS

// A script-enabled view with an empty #root, its document context and the run defined.
class page_context {
public:
  page_context() : view_(new qjs::xview()) {
    html::init_name_registries(true);
    view_->init_media_vars();
    const char page[] = "<html><body><div id=root></div></body></html>";
    html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(page), sizeof page - 1), "http://bench/list.htm", false);
    view_->load_document_from_stream(in);
    ctx_ = view_->get_document()->script_context.get();
    test_support::install_reactor_calls(ctx_);
    JS_FreeValue(ctx_, JS_Eval(ctx_, our_script, std::strlen(our_script), "list.js", JS_EVAL_TYPE_GLOBAL));
  }
  ~page_context() { view_->unload_document(true); }

  int run(int n, int patches) {
    qjs::hvalue global = qjs::hvalue::adopt(JS_GetGlobalObject(ctx_));
    qjs::hvalue f = qjs::hvalue::adopt(JS_GetPropertyStr(ctx_, global.get(), "run"));
    JSValue argv[] = {JS_NewInt32(ctx_, n), JS_NewInt32(ctx_, patches)};
    qjs::hvalue r = qjs::hvalue::adopt(JS_Call(ctx_, f.get(), global.get(), 2, argv));
    return JS_VALUE_GET_TAG(r.get()) == JS_TAG_INT ? JS_VALUE_GET_INT(r.get()) : -1;
  }
  // The rows go again (untimed), so that every run starts from an empty element.
  void clear() {
    const char empty[] = "patch('root', <div id='root'/>)";
    JS_FreeValue(ctx_, JS_Eval(ctx_, empty, sizeof empty - 1, "clear.js", JS_EVAL_TYPE_GLOBAL));
    JS_RunGC(JS_GetRuntime(ctx_));
  }

private:
  tool::handle<qjs::xview> view_;
  JSContext* ctx_ = nullptr;
};

page_context& page() {
  static page_context p;
  return p;
}

// node with NODE_PATH naming the unpacked packages, reading "<command> <n>" lines.
class node_peer {
public:
  node_peer() {
    script_ = "/tmp/velko-bench-" + std::to_string(getpid()) + "-preact-list.js";
    std::FILE* f = std::fopen(script_.c_str(), "wb");
    if (f) {
      std::fputs(peer_script, f);
      std::fclose(f);
    }
    setenv("NODE_PATH", VELKO_PREACT_NODE_PATH, 1);
    const char* argv[] = {"/usr/bin/node", script_.c_str(), nullptr};
    peer_ = new qjs_peer(argv);
  }
  ~node_peer() {
    delete peer_;
    std::remove(script_.c_str());
  }
  int run(int n, const char* command) { return peer_->run(n, command); }

private:
  std::string script_;
  qjs_peer* peer_ = nullptr;
};

node_peer& preact() {
  static node_peer p;
  return p;
}

int expected_checksum(int patches) {
  static int answers[4] = {};
  static bool known[4] = {};
  if (!known[patches]) {
    answers[patches] = page().run(rows, patches);
    page().clear();
    known[patches] = true;
  }
  return answers[patches];
}

template <class F>
void timed_run(benchmark::State& state, int patches, F&& run, void (*after)() = nullptr) {
  int expected = expected_checksum(patches);
  for (auto _ : state) {
    auto started = std::chrono::steady_clock::now();
    int answered = run();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (after) after();
    if (answered != expected || answered == -1) {
      state.SkipWithError("the final rows differ between the two sides");
      return;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["rows"] = double(rows);
}

void BM_reactor_render(benchmark::State& state) {
  timed_run(state, 0, [] { return page().run(rows, 0); }, [] { page().clear(); });
}
void BM_reactor_render_and_patch(benchmark::State& state) {
  timed_run(state, 3, [] { return page().run(rows, 3); }, [] { page().clear(); });
}
void BM_preact_render(benchmark::State& state) {
  timed_run(state, 0, [] { return preact().run(rows, "render"); });
}
void BM_preact_render_and_patch(benchmark::State& state) {
  timed_run(state, 3, [] { return preact().run(rows, "patch"); });
}

BENCHMARK(BM_reactor_render)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_preact_render)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_reactor_render_and_patch)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_preact_render_and_patch)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    std::printf("to Preact over linkedom under nodejs, the same %d keyed rows\n", rows);
    t.print_ratio("render", "BM_reactor_render/manual_time", "BM_preact_render/manual_time");
    t.print_ratio("render, then reverse, insert, remove every tenth", "BM_reactor_render_and_patch/manual_time",
                  "BM_preact_render_and_patch/manual_time");
  });
}
