// The "@sys" file system against Node (Debian's nodejs, whose fs runs on libuv too) in the same
// run: readFile of a 100 MB file in its promise and synchronous forms, and stat of 10,000 files
// in both forms. Our side is a local document's script context in this program, its promises
// settled by the thread's idle pump run back to back, as the message loop runs it while work
// remains; Node is one process for the run, asked over a pipe. Both are timed by this
// program's clock around each answer, the bytes read or the sum of the sizes statted, which
// must agree.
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

constexpr int big_file_bytes = 100 * 1024 * 1024;
constexpr int stat_files = 10000;

// The files both sides read: a folder of this run with the large file and the small ones.
const std::string& bench_folder() {
  static const std::string folder = [] {
    std::string path = "/tmp/velko-bench-" + std::to_string(getpid()) + "-sys";
    std::filesystem::create_directories(path + "/small");
    std::ofstream(path + "/big.bin", std::ios::binary) << std::string(big_file_bytes, 'b');
    for (int i = 0; i < stat_files; ++i) std::ofstream(path + "/small/f" + std::to_string(i)) << std::string(i % 97, 's');
    return path;
  }();
  return folder;
}

int small_sizes() {
  int sum = 0;
  for (int i = 0; i < stat_files; ++i) sum += i % 97;
  return sum;
}

const char* const node_script =
    "const fs = require('fs');"
    "const dir = process.argv[2];"
    "const big = dir + '/big.bin';"
    "const files = Array.from({length: 10000}, (_, i) => dir + '/small/f' + i);"
    "const work = {"
    "  readFile: async () => (await fs.promises.readFile(big)).byteLength,"
    "  readFileSync: async () => fs.readFileSync(big).byteLength,"
    "  stat: async () => (await Promise.all(files.map(f => fs.promises.stat(f)))).reduce((s, st) => s + st.size, 0),"
    "  statSync: async () => files.reduce((s, f) => s + fs.statSync(f).size, 0),"
    "};"
    "require('readline').createInterface({input: process.stdin}).on('line', async line => {"
    "  process.stdout.write(await work[line.split(' ')[0]]() + '\\n');"
    "});";

qjs_peer& node() {
  static qjs_peer p("sys-node", node_script, "/usr/bin/node", bench_folder().c_str());
  return p;
}

const char* const our_script =
    "const big = dir + '/big.bin';"
    "const files = Array.from({length: 10000}, (_, i) => dir + '/small/f' + i);"
    "var answer;"
    "function readFile() { answer = undefined; sys.fs.readFile(big).then(b => { answer = b.byteLength; }); return 0; }"
    "function readFileSync() { return sys.fs.readFileSync(big).byteLength; }"
    "function stat() { answer = undefined; Promise.all(files.map(f => sys.fs.stat(f)))"
    "  .then(l => { answer = l.reduce((s, st) => s + Number(st.st_size), 0); }); return 0; }"
    "function statSync() { let s = 0; for (const f of files) s += Number(sys.fs.statSync(f).st_size); return s | 0; }"
    "function answered() { return answer === undefined ? -1 : answer | 0; }";

// Our side, a local page made on first use (main closes it before the script runtime goes).
sys_page& ours() {
  static sys_page page("file:///bench/sys.htm", "dir", bench_folder(), our_script);
  return page;
}

void BM_read_file_ours(benchmark::State& s) { timed_sides(s, big_file_bytes, [] { return ours().settled("readFile()"); }); }
void BM_read_file_node(benchmark::State& s) { timed_sides(s, big_file_bytes, [] { return node().run(0, "readFile"); }); }
void BM_read_file_sync_ours(benchmark::State& s) { timed_sides(s, big_file_bytes, [] { return ours().run("readFileSync"); }); }
void BM_read_file_sync_node(benchmark::State& s) { timed_sides(s, big_file_bytes, [] { return node().run(0, "readFileSync"); }); }
void BM_stat_ours(benchmark::State& s) { timed_sides(s, small_sizes(), [] { return ours().settled("stat()"); }); }
void BM_stat_node(benchmark::State& s) { timed_sides(s, small_sizes(), [] { return node().run(0, "stat"); }); }
void BM_stat_sync_ours(benchmark::State& s) { timed_sides(s, small_sizes(), [] { return ours().run("statSync"); }); }
void BM_stat_sync_node(benchmark::State& s) { timed_sides(s, small_sizes(), [] { return node().run(0, "statSync"); }); }

BENCHMARK(BM_read_file_ours)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_read_file_node)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_read_file_sync_ours)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_read_file_sync_node)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_stat_ours)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_stat_node)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_stat_sync_ours)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_stat_sync_node)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  engine_api::store_engine_option(engine_api::option::script_features, 15);
  int status = run_with_ratios(argc, argv, [](cpu_times& t) {
    std::printf("ours to node\n");
    t.print_ratio("readFile 100 MB, promise (aim: ahead)", "BM_read_file_ours/manual_time", "BM_read_file_node/manual_time");
    t.print_ratio("readFileSync 100 MB (aim 1.5x)", "BM_read_file_sync_ours/manual_time",
                  "BM_read_file_sync_node/manual_time");
    t.print_ratio("stat 10,000 files, promise (aim 1.5x)", "BM_stat_ours/manual_time", "BM_stat_node/manual_time");
    t.print_ratio("statSync 10,000 files (aim 1.5x)", "BM_stat_sync_ours/manual_time", "BM_stat_sync_node/manual_time");
  });
  script_page::close_all();
  std::filesystem::remove_all(bench_folder());
  return status;
}
