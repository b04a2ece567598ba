// The reactor on a long keyed list: rendering 10,000 rows (<li key=id>label</li> in a <ul>)
// into an empty element, then patching the list reversed, with one row inserted in the middle
// and with every tenth row removed; in a document context of our runtime, against Preact
// rendering the same rows (the same keys, tags and texts) into linkedom's document under
// Debian's nodejs. Each run starts from an empty element (cold, as a first render is) and ends
// with a checksum of the texts of the list's items read back from the document, in their
// order, which both sides must give alike. Both sides are warm and timed inside their own
// process: ours by this program's clock around the run, the peer (one node process for the
// whole run, asked over a pipe) by its own clock around the same steps, answering the time with
// the checksum; neither time holds the asking or the clearing up after the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "qjs_peer.h"
#include "ratio_reporter.h"
#include "script_page.h"
#include "support/reactor_calls.h"

namespace {

constexpr int rows = 10000;

// The same steps on both sides; run(n, patches) answers the checksum of the final texts.
#define LIST_STEPS                                                                                      \
  "const rowsOf = (n) => Array.from({length: n}, (_, i) => ({id: i, label: 'row ' + i}));"             \
  "const steps = [(r) => r.slice().reverse(),"                                                          \
  "  (r) => { const out = r.slice(); out.splice(out.length >> 1, 0, {id: -1, label: 'new'}); return out },"   \
  "  (r) => r.filter((_, i) => i % 10 != 0)];"                                                          \
  "function checksum(ul) { let h = 0; for (let li = ul.firstChild; li; li = li.nextSibling) {"         \
  "  const t = li.textContent; for (let i = 0; i < t.length; i++)"                                      \
  "  h = (h * 31 + t.charCodeAt(i)) | 0; h = (h * 31 + 44) | 0 } return h }"

const char* const our_script = LIST_STEPS
    "const list = (r) => <div id='root'><ul>{r.map((row) => <li key={row.id}>{row.label}</li>)}</ul></div>;"
    "globalThis.run = function (n, patches) {"
    "  let r = rowsOf(n); patch('root', list(r));"
    "  for (let i = 0; i < patches; i++) { r = steps[i](r); patch('root', list(r)); }"
    "  return checksum(document.getElementById('root').firstChild) };";

const char* const peer_script =
    "const { h, render } = require('preact');\n"
    "const { parseHTML } = require('linkedom');\n"
    "const { document } = parseHTML('<html><body></body></html>');\n"
    "globalThis.document = document;\n" LIST_STEPS
    "\nconst list = (r) => h('ul', null, r.map((row) => h('li', {key: row.id}, row.label)));\n"
    "function run(n, patches) {\n"
    "  const root = document.createElement('div'); document.body.appendChild(root);\n"
    "  const started = process.hrtime.bigint();\n"
    "  let r = rowsOf(n); render(list(r), root);\n"
    "  for (let i = 0; i < patches; i++) { r = steps[i](r); render(list(r), root); }\n"
    "  const sum = checksum(root.firstChild);\n"
    "  const nanoseconds = process.hrtime.bigint() - started;\n"
    "  render(null, root); root.remove();\n"
    "  return sum + ' ' + nanoseconds;\n"
    "}\n"
    "require('readline').createInterface({input: process.stdin}).on('line', (line) => {\n"
    "  const [command, n] = line.split(' ');\n"
    "  process.stdout.write(run(+n, command === 'patch' ? 3 : 0) + '\\n');\n"
    "});\n";

#undef LIST_STEPS

// A script-enabled view with an empty #root, the reactor's calls and the run defined.
script_page& page() {
  static script_page p("<html><body><div id=root></div></body></html>", "http://bench/list.htm");
  static const bool ready = (test_support::install_reactor_calls(p.js()), p.eval(our_script), true);
  (void)ready;
  return p;
}

// The rows go again (untimed), so that every run starts from an empty element.
void clear_rows() {
  page().eval("patch('root', <div id='root'/>)");
  page().collect();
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
  // The checksum and the seconds the peer's run took by its own clock.
  timed_number run(int n, const char* command) {
    std::string line = peer_->ask(n, command);
    timed_number r;
    long long nanoseconds = 0;
    if (std::sscanf(line.c_str(), "%d %lld", &r.answer, &nanoseconds) != 2) return {};
    r.seconds = double(nanoseconds) * 1e-9;
    return r;
  }

private:
  std::string script_;
  qjs_peer* peer_ = nullptr;
};

node_peer& preact() {
  static node_peer p;
  return p;
}

// Our answer for the run with that many patches, which the peer's must equal.
int expected_checksum(int patches) {
  static int answers[4] = {};
  static bool known[4] = {};
  if (!known[patches]) {
    answers[patches] = page().call("run", {rows, patches});
    clear_rows();
    known[patches] = true;
  }
  return answers[patches];
}

const char* const mismatch = "the final rows differ between the two sides";

void reactor_run(benchmark::State& state, int patches) {
  timed_answer(state, expected_checksum(patches), mismatch, [=] { return page().call("run", {rows, patches}); }, clear_rows);
  state.counters["rows"] = double(rows);
}
void preact_run(benchmark::State& state, int patches) {
  self_timed_answer(state, expected_checksum(patches), mismatch, [=] { return preact().run(rows, patches ? "patch" : "render"); });
  state.counters["rows"] = double(rows);
}

void BM_reactor_render(benchmark::State& state) { reactor_run(state, 0); }
void BM_reactor_render_and_patch(benchmark::State& state) { reactor_run(state, 3); }
void BM_preact_render(benchmark::State& state) { preact_run(state, 0); }
void BM_preact_render_and_patch(benchmark::State& state) { preact_run(state, 3); }

BENCHMARK(BM_reactor_render)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_preact_render)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_reactor_render_and_patch)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_preact_render_and_patch)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  int status = run_with_ratios(argc, argv, [](cpu_times& t) {
    std::printf("to Preact over linkedom under nodejs, the same %d keyed rows\n", rows);
    t.print_ratio("render", "BM_reactor_render/manual_time", "BM_preact_render/manual_time");
    t.print_ratio("render, then reverse, insert, remove every tenth", "BM_reactor_render_and_patch/manual_time",
                  "BM_preact_render_and_patch/manual_time");
  });
  script_page::close_all();
  return status;
}
