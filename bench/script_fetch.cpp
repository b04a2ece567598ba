// "fetch" from a document's script against Node's fetch on the same canned server in this
// process: 1,000 keep-alive GETs of 1 KiB, and one 100 MiB body, each read whole as an
// ArrayBuffer and counted by its size. Ours runs through the view's system loader and, apart,
// through the engine's own client, and is timed by this program's clock around the run, the
// script's event loop pumped meanwhile; the peer (one node process for the whole run, asked
// over a pipe) times the same steps by its own clock. Both answer how many bodies had the
// expected size, which must match.
#include <benchmark/benchmark.h>

#include <string>

#include "api/engine_options.h"
#include "canned_http.h"
#include "qjs_peer.h"
#include "ratio_reporter.h"
#include "script_page.h"
#include "tool/async/dispatch.h"

namespace {

const char* const fetch_script = R"js(
var answer;
async function gets(port, n) {
  const url = 'http://127.0.0.1:' + port + '/small';
  let ok = 0;
  for (let i = 0; i < n; ++i) {
    const r = await fetch(url);
    if (r.ok && r.arrayBuffer().byteLength == 1024) ++ok;
  }
  return ok;
}
async function large(port) {
  const r = await fetch('http://127.0.0.1:' + port + '/large');
  return r.arrayBuffer().byteLength == 104857600 ? 1 : 0;
}
function run(kind, port, n) {
  answer = undefined;
  (kind ? large(port) : gets(port, n)).then(v => { answer = v; }, () => { answer = -1; });
  return 0;
}
function settled() { return answer === undefined ? -2 : answer; }
)js";

const char* const node_script = R"js(
const port = +process.argv[2];
const small = `http://127.0.0.1:${port}/small`, large = `http://127.0.0.1:${port}/large`;
async function run(command, n) {
  let ok = 0;
  if (command === 'gets') {
    for (let i = 0; i < n; ++i) {
      const r = await fetch(small);
      const b = await r.arrayBuffer();
      if (r.ok && b.byteLength === 1024) ++ok;
    }
  } else {
    const r = await fetch(large);
    ok = (await r.arrayBuffer()).byteLength === 104857600 ? 1 : 0;
  }
  return ok;
}
let queue = Promise.resolve();
require('readline').createInterface({input: process.stdin}).on('line', (line) => {
  const [command, n] = line.split(' ');
  queue = queue.then(async () => {
    const started = process.hrtime.bigint();
    const ok = await run(command, +n);
    process.stdout.write(ok + ' ' + (process.hrtime.bigint() - started) + '\n');
  });
});
)js";

canned_http::canned_server& server() {
  static canned_http::canned_server s;
  return s;
}

script_page& page() {
  static script_page p("<html><body></body></html>", "file:///bench/fetch.htm");
  static bool defined = [] {
    p.eval(fetch_script);
    return true;
  }();
  (void)defined;
  return p;
}

qjs_peer& node() {
  static std::string port = std::to_string(server().port());
  static qjs_peer p("fetch-node", node_script, "/usr/bin/node", port.c_str());
  return p;
}

// Runs one fetch job in the page through the loader, pumping until its promise settled.
int page_fetch(uint64_t loader, int kind, int n) {
  engine_api::store_engine_option(engine_api::option::network_loader, loader);
  tool::handle<tool::async::dispatch> d(tool::async::dispatch::current());
  script_page& p = page();
  // The view makes its loader on first use, as the option then says.
  p.view()->loader = nullptr;
  p.call("run", {kind, server().port(), n});
  JSRuntime* rt = JS_GetRuntime(p.js());
  int answer;
  while ((answer = p.call("settled", {})) == -2) {
    JSContext* job;
    while (JS_ExecutePendingJob(rt, &job) > 0) {
    }
    d->pump();
    p.view()->drain_posted(false);
  }
  p.collect();
  engine_api::store_engine_option(engine_api::option::network_loader, 0);
  return answer;
}

timed_number node_fetch(const char* command, int n) {
  std::string line = node().ask(n, command);
  timed_number r;
  long long nanoseconds = 0;
  if (std::sscanf(line.c_str(), "%d %lld", &r.answer, &nanoseconds) != 2) return {};
  r.seconds = double(nanoseconds) * 1e-9;
  return r;
}

const char* const mismatch = "a body did not arrive whole";

template <uint64_t loader>
void BM_script_fetch_gets(benchmark::State& state) {
  timed_answer(state, canned_http::gets, mismatch, [] { return page_fetch(loader, 0, canned_http::gets); });
}
void BM_node_fetch_gets(benchmark::State& state) {
  self_timed_answer(state, canned_http::gets, mismatch, [] { return node_fetch("gets", canned_http::gets); });
}
template <uint64_t loader>
void BM_script_fetch_100_mib(benchmark::State& state) {
  timed_answer(state, 1, mismatch, [] { return page_fetch(loader, 1, 1); });
}
void BM_node_fetch_100_mib(benchmark::State& state) {
  self_timed_answer(state, 1, mismatch, [] { return node_fetch("large", 1); });
}

BENCHMARK_TEMPLATE(BM_script_fetch_gets, 0)->Name("BM_script_fetch_gets")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_script_fetch_gets, 1)->Name("BM_script_fetch_engine_gets")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_node_fetch_gets)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_script_fetch_100_mib, 0)->Name("BM_script_fetch_100_mib")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_script_fetch_100_mib, 1)->Name("BM_script_fetch_engine_100_mib")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_node_fetch_100_mib)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  struct named_pair {
    const char* what;
    const char* ours;
    const char* peer;
  };
  static const named_pair pairs[] = {
      {"fetch, system loader, 1,000 keep-alive GETs / Node's fetch", "BM_script_fetch_gets/manual_time", "BM_node_fetch_gets/manual_time"},
      {"fetch, engine client, 1,000 keep-alive GETs / Node's fetch", "BM_script_fetch_engine_gets/manual_time",
       "BM_node_fetch_gets/manual_time"},
      {"fetch, system loader, one 100 MiB body / Node's fetch", "BM_script_fetch_100_mib/manual_time",
       "BM_node_fetch_100_mib/manual_time"},
      {"fetch, engine client, one 100 MiB body / Node's fetch", "BM_script_fetch_engine_100_mib/manual_time",
       "BM_node_fetch_100_mib/manual_time"},
  };
  int status = run_with_ratios(argc, argv, [](cpu_times& t) {
    for (const named_pair& p : pairs) t.print_ratio(p.what, p.ours, p.peer);
  });
  script_page::close_all();
  return status;
}
