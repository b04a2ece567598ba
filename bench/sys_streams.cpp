// "@sys" child processes and streams against Node (Debian's nodejs, whose child_process and net
// run on libuv too) in the same run: spawn and wait of /bin/true 1,000 times, 1 GiB from cat
// through a pipe, and 1 GiB echoed over loopback TCP (a server and a client of the same side,
// in one loop). Our side is a local document's script context in this program, its promises
// settled by the thread's idle pump run back to back, as the message loop runs it while work
// remains; Node is one process for the run, asked a job a line. Both are timed by this
// program's clock around each answer (the children's exit codes counted, the MiB read back),
// which must agree.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "api/engine_options.h"
#include "qjs_peer.h"
#include "ratio_reporter.h"
#include "sys_page.h"

namespace {

constexpr int spawn_count = 1000;
constexpr int gib_in_mib = 1024;
constexpr int cat_file_mib = 64;

// The file that cat gives 16 times over: 1 GiB in all.
const std::string& cat_file() {
  static const std::string path = [] {
    std::string p = "/tmp/velko-bench-" + std::to_string(getpid()) + "-cat.bin";
    std::ofstream(p, std::ios::binary) << std::string(size_t(cat_file_mib) << 20, 'c');
    return p;
  }();
  return path;
}

// The jobs, each answering its figure through `done`: the same text on both sides but for how
// each starts a child, reads a stream and serves a connection.
const char* const node_script = R"(
const {spawn} = require('child_process');
const net = require('net');
const file = process.argv[2];
const mib = n => Math.floor(n / 1048576);
const work = {
  spawnTrue: async () => {
    let exited = 0;
    for (let i = 0; i < 1000; ++i)
      exited += await new Promise(r => spawn('/bin/true', [], {stdio: 'ignore'}).on('exit', c => r(c === 0 ? 1 : 0)));
    return exited;
  },
  catPipe: () => new Promise(r => {
    let n = 0;
    const p = spawn('cat', Array(16).fill(file), {stdio: ['ignore', 'pipe', 'ignore']});
    p.stdout.on('data', b => { n += b.length; });
    p.on('close', () => r(mib(n)));
  }),
  tcpEcho: () => new Promise(r => {
    const server = net.createServer(s => s.pipe(s)).listen(0, '127.0.0.1', () => {
      const c = net.connect(server.address().port, '127.0.0.1');
      const chunk = Buffer.alloc(1 << 20, 7);
      let got = 0, sent = 0;
      const send = () => { while (sent < 1024) { ++sent; if (!c.write(chunk)) return c.once('drain', send); } };
      c.on('connect', send);
      c.on('data', b => { got += b.length; if (got === 1024 * 1048576) { c.destroy(); server.close(() => r(mib(got))); } });
    });
  }),
};
require('readline').createInterface({input: process.stdin}).on('line', async line => {
  process.stdout.write(await work[line.split(' ')[0]]() + '\n');
});
)";

const char* const our_script = R"(
const mib = n => Math.floor(n / 1048576);
var answer;
const work = {
  spawnTrue: async () => {
    let exited = 0;
    for (let i = 0; i < 1000; ++i) {
      let s = await sys.spawn('/bin/true', {stdin: 'ignore', stdout: 'ignore', stderr: 'ignore'}).wait();
      exited += s.exitCode === 0 ? 1 : 0;
    }
    return exited;
  },
  catPipe: async () => {
    let n = 0;
    const p = sys.spawn(['cat', ...Array(16).fill(file)], {stdout: 'pipe', stderr: 'ignore'});
    for (let b; (b = await p.stdout.read()) !== undefined;) n += b.byteLength;
    p.stdout.close();
    await p.wait();
    return mib(n);
  },
  tcpEcho: async () => {
    const server = new sys.TCP();
    server.bind({ip: '127.0.0.1', port: 0});
    server.listen();
    const echoing = server.accept().then(async s => {
      for (let b; (b = await s.read()) !== undefined;) await s.write(b);
      s.close();
    });
    const c = new sys.TCP();
    await c.connect({ip: '127.0.0.1', port: server.getsockname().port});
    const chunk = new Uint8Array(1 << 20).fill(7);
    const sending = (async () => { for (let i = 0; i < 1024; ++i) await c.write(chunk); await c.shutdown(); })();
    let got = 0;
    for (let b; (b = await c.read()) !== undefined;) got += b.byteLength;
    await sending;
    await echoing;
    c.close();
    server.close();
    return mib(got);
  },
};
function start(name) { answer = undefined; work[name]().then(v => { answer = v; }, () => { answer = -2; }); }
function answered() { return answer === undefined ? -1 : answer; }
)";

qjs_peer& node() {
  static qjs_peer p("streams-node", node_script, "/usr/bin/node", cat_file().c_str());
  return p;
}

// Our side, a local page made on first use (main closes it before the script runtime goes).
int ours_run(const char* job) {
  static sys_page page("file:///bench/streams.htm", "file", cat_file(), our_script);
  return page.settled(std::string("start('") + job + "')");
}

void BM_spawn_true_ours(benchmark::State& s) { timed_sides(s, spawn_count, [] { return ours_run("spawnTrue"); }); }
void BM_spawn_true_node(benchmark::State& s) { timed_sides(s, spawn_count, [] { return node().run(0, "spawnTrue"); }); }
void BM_cat_pipe_ours(benchmark::State& s) { timed_sides(s, gib_in_mib, [] { return ours_run("catPipe"); }); }
void BM_cat_pipe_node(benchmark::State& s) { timed_sides(s, gib_in_mib, [] { return node().run(0, "catPipe"); }); }
void BM_tcp_echo_ours(benchmark::State& s) { timed_sides(s, gib_in_mib, [] { return ours_run("tcpEcho"); }); }
void BM_tcp_echo_node(benchmark::State& s) { timed_sides(s, gib_in_mib, [] { return node().run(0, "tcpEcho"); }); }

BENCHMARK(BM_spawn_true_ours)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_spawn_true_node)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cat_pipe_ours)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cat_pipe_node)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tcp_echo_ours)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tcp_echo_node)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  engine_api::store_engine_option(engine_api::option::script_features, 15);
  int status = run_with_ratios(argc, argv, [](cpu_times& t) {
    std::printf("ours to node\n");
    t.print_ratio("spawn and wait /bin/true x1000 (aim 1.5x)", "BM_spawn_true_ours/manual_time",
                  "BM_spawn_true_node/manual_time");
    t.print_ratio("1 GiB from cat through a pipe (aim 1.5x)", "BM_cat_pipe_ours/manual_time", "BM_cat_pipe_node/manual_time");
    t.print_ratio("1 GiB echoed over loopback TCP (aim 1.5x)", "BM_tcp_echo_ours/manual_time", "BM_tcp_echo_node/manual_time");
  });
  script_page::close_all();
  std::filesystem::remove(cat_file());
  return status;
}
