// WebSocket from script against npm's ws under Node (Debian's nodejs) in the same run, both
// sides clients of the same echo server inside this program: 10,000 round trips of 1 KiB, each
// message sent when the last came back, and one 16 MiB message. Each run opens a connection,
// does its exchanges and answers the KiB it read back, which both sides must agree on; the
// close after the answer is not timed. Our side is a document's script context in this
// program, its events brought by the thread's idle pump run back to back, as the message loop
// runs it while work remains; Node is one process for the run, asked a job a line.
#include <benchmark/benchmark.h>

#include <string>

#include "qjs_peer.h"
#include "ratio_reporter.h"
#include "script_page.h"
#include "websocket_echo.h"
#include "xdomjs/runtime/idle_pump.h"

namespace {

constexpr int echo_kib = 10000;
constexpr int message_kib = 16 << 10;

// The same work on both sides but for how each makes its socket and hears it.
const char* const node_script = R"(
const WebSocket = require(process.argv[2]);
const exchange = (port, count, size) => new Promise(resolve => {
  const ws = new WebSocket('ws://127.0.0.1:' + port + '/', {perMessageDeflate: false, maxPayload: 0});
  const message = Buffer.alloc(size, 109);
  let left = count, bytes = 0;
  ws.on('open', () => ws.send(message));
  ws.on('message', data => {
    bytes += data.length;
    if (--left) return ws.send(message);
    resolve(bytes >> 10);
    ws.close();
  });
  ws.on('error', () => resolve(-2));
});
const work = {echoes: port => exchange(port, 10000, 1024), message: port => exchange(port, 1, 16 << 20)};
require('readline').createInterface({input: process.stdin}).on('line', async line => {
  const [name, port] = line.split(' ');
  process.stdout.write(await work[name](Number(port)) + '\n');
});
)";

const char* const our_script = R"(
var answer;
const exchange = (port, count, size) => new Promise(resolve => {
  const ws = new WebSocket('ws://127.0.0.1:' + port + '/');
  const message = new Uint8Array(size).fill(109);
  let left = count, bytes = 0;
  ws.onopen = () => ws.send(message);
  ws.onmessage = e => {
    bytes += e.data.byteLength;
    if (--left) return ws.send(message);
    resolve(bytes >> 10);
    ws.close();
  };
  ws.onerror = () => resolve(-2);
});
const work = {echoes: port => exchange(port, 10000, 1024), message: port => exchange(port, 1, 16 << 20)};
function start(name, port) { answer = undefined; work[name](port).then(v => { answer = v; }); }
function answered() { return answer === undefined ? -1 : answer; }
)";

canned_http::loopback_server& echo_server() {
  static canned_http::loopback_server s(&websocket_echo::serve);
  return s;
}

qjs_peer& node() {
  static qjs_peer p("websocket-node", node_script, "/usr/bin/node", VELKO_WS_DIR);
  return p;
}

// Our side, a page made on first use (main closes it before the script runtime goes).
int ours_run(const char* job) {
  static script_page page("<html><body></body></html>", "http://bench/websocket.htm");
  static bool loaded = (page.eval(our_script), true);
  (void)loaded;
  page.eval((std::string("start('") + job + "', " + std::to_string(echo_server().port()) + ")").c_str());
  int answer;
  while ((answer = page.call("answered", {})) == -1) qjs::idle_pump();
  return answer;
}

int node_run(const char* job) { return node().run(echo_server().port(), job); }

template <int (*side)(const char*)>
void BM_echoes(benchmark::State& s) {
  timed_answer(s, echo_kib, "the sides answered differently", [] { return side("echoes"); });
}

template <int (*side)(const char*)>
void BM_message(benchmark::State& s) {
  timed_answer(s, message_kib, "the sides answered differently", [] { return side("message"); });
}

BENCHMARK_TEMPLATE(BM_echoes, ours_run)->Name("BM_ws_echoes_ours")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_echoes, node_run)->Name("BM_ws_echoes_node")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_message, ours_run)->Name("BM_ws_16_mib_ours")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_message, node_run)->Name("BM_ws_16_mib_node")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  int status = run_with_ratios(argc, argv, [](cpu_times& t) {
    std::printf("ours to node's ws\n");
    t.print_ratio("10,000 WebSocket echoes of 1 KiB (aim 1x)", "BM_ws_echoes_ours/manual_time", "BM_ws_echoes_node/manual_time");
    t.print_ratio("one 16 MiB WebSocket message (aim 1x)", "BM_ws_16_mib_ours/manual_time", "BM_ws_16_mib_node/manual_time");
  });
  script_page::close_all();
  return status;
}
