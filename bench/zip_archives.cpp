// Zip archives: 1,000 files (20 MB, half text, half binary) written into an archive in memory
// with Zip.toData and read back whole with Zip.openData, against Python's zipfile writing and
// reading the same files at the same deflate level (zlib's default) in one process kept for
// the run (/usr/bin/python3, which times its own work). Both sides must read back every byte
// they wrote (checked each round).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "line_peer.h"
#include "quickjs.h"
#include "ratio_reporter.h"
#include "xdomjs/modules/zip_class.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/runtime.h"

namespace {

// Both sides work on one set of generated contents, built on first use and shared through files().
// Our side loads them into a script context before timing and calls a compiled function for a
// round; the peer gets them as numbered files in a temporary folder, loads them at start-up and
// answers a line of input with its seconds and byte count. The benchmarks hand those seconds to
// the library as manual time and compare the count with total_bytes(). main then pairs the two
// results by their registered names.
constexpr int file_count = 1000;
constexpr size_t file_bytes = 20000;

// Text of words for the even files, bytes of a noisy signal for the odd ones.
std::vector<std::string> make_files() {
  // A fixed seed gives the same contents on every run, so figures from different runs compare.
  std::mt19937 rng(80);
  const char* words[] = {"archive", "entry", "deflate", "window", "script", "value", "the", "of", "and", "zip"};
  std::vector<std::string> files;
  for (int i = 0; i < file_count; ++i) {
    std::string f;
    if (i % 2 == 0) {
      while (f.size() < file_bytes) f += std::string(words[rng() % 10]) + (rng() % 12 ? " " : ".\n");
    } else {
      // The level steps by -4 to 4 and starts again at 128 for the next binary file. It isn't
      // clamped: the cast keeps the low eight bits, so a level of 258 is stored as byte 2.
      int level = 128;
      while (f.size() < file_bytes) f += char(uint8_t(level += int(rng() % 9) - 4));
    }
    // A text file can overshoot by its last word and separator: at 19,999 bytes, "archive" and
    // ".\n" make 20,008. Cutting it back keeps total_bytes() exact.
    f.resize(file_bytes);
    files.push_back(std::move(f));
  }
  return files;
}

const std::vector<std::string>& files() {
  static const std::vector<std::string> f = make_files();
  return f;
}

size_t total_bytes() { return size_t(file_count) * file_bytes; }

class zip_bench {
public:
  zip_bench() : ctx_(JS_NewContext(qjs::runtime::current().engine)) {
    qjs::register_zip(ctx_);
    global_ = qjs::hvalue::adopt(JS_GetGlobalObject(ctx_));
    // The property setters take over the reference they are given, so list and the entries are not
    // freed here.
    JSValue list = JS_NewArray(ctx_);
    for (uint32_t i = 0; i < files().size(); ++i) {
      JSValue entry = JS_NewArray(ctx_);
      std::string name = (i % 2 ? "bin/" : "text/") + std::to_string(i);
      JS_SetPropertyUint32(ctx_, entry, 0, JS_NewString(ctx_, name.c_str()));
      JS_SetPropertyUint32(ctx_, entry, 1,
                           JS_NewArrayBufferCopy(ctx_, reinterpret_cast<const uint8_t*>(files()[i].data()), files()[i].size()));
      JS_SetPropertyUint32(ctx_, list, i, entry);
    }
    JS_SetPropertyStr(ctx_, global_.get(), "files", list);
    const char source[] =
        "(() => { const z = Zip.openData(Zip.toData(i => files[i])); let n = 0;"
        " for (let k = 0; k < z.length; ++k) n += z.item(k).data.byteLength; return n; })";
    // Evaluating the source yields the arrow function without calling it, so compiling stays out
    // of the timed rounds. The length leaves out the terminating zero.
    round_trip_ = qjs::hvalue::adopt(JS_Eval(ctx_, source, sizeof source - 1, "zip.js", JS_EVAL_TYPE_GLOBAL));
  }
  // The bytes read back.
  double run() {
    qjs::hvalue n = qjs::hvalue::adopt(JS_Call(ctx_, round_trip_.get(), JS_UNDEFINED, 0, nullptr));
    // No byte count is -1, so a result that was never filled in fails the caller's comparison.
    double d = -1;
    JS_ToFloat64(ctx_, &d, n.get());
    return d;
  }

private:
  JSContext* ctx_;
  qjs::hvalue global_, round_trip_;
};

// Sorting by number keeps our side's order, where plain text order would put 10 before 2. Files
// are read before the first request, so disk time isn't counted. The flush matters because the
// benchmark waits for the answer line.
const char* const peer_script = R"py(
import io, os, sys, time, zipfile
folder = sys.argv[1]
files = []
for name in sorted(os.listdir(folder), key=int):
    with open(os.path.join(folder, name), 'rb') as f:
        files.append((('bin/' if int(name) % 2 else 'text/') + name, f.read()))
for line in sys.stdin:
    start = time.perf_counter()
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, 'w', zipfile.ZIP_DEFLATED, compresslevel=6) as z:
        for name, data in files:
            z.writestr(name, data)
    total = 0
    with zipfile.ZipFile(io.BytesIO(buffer.getvalue())) as z:
        for info in z.infolist():
            total += len(z.read(info))
    print(time.perf_counter() - start, total, flush=True)
)py";

// The files on disk for the peer, and the peer reading them once.
class zipfile_peer : public line_peer {
public:
  zipfile_peer() {
    folder_ = std::filesystem::temp_directory_path() / ("velko-zip-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    // The temporary stream closes at the end of its statement, so the contents are on disk before
    // the script starts and lists the folder.
    for (size_t i = 0; i < files().size(); ++i) std::ofstream(folder_ / std::to_string(i), std::ios::binary) << files()[i];
    std::string folder = folder_.string();
    const char* argv[] = {"/usr/bin/python3", "-c", peer_script, folder.c_str(), nullptr};
    spawn(argv);
  }
  ~zipfile_peer() { std::filesystem::remove_all(folder_); }

private:
  std::filesystem::path folder_;
};

void ours_zip_write_read(benchmark::State& state) {
  static zip_bench bench;
  for (auto _ : state) {
    auto started = std::chrono::steady_clock::now();
    double read = bench.run();
    // The clock stops before the check; the context and its buffers were built ahead of the loop.
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    if (read != double(total_bytes())) return state.SkipWithError("the archive did not read back whole");
  }
}

void peer_python_zipfile(benchmark::State& state) {
  static zipfile_peer peer;
  for (auto _ : state) {
    double seconds = 0, read = 0;
    if (std::sscanf(peer.ask(1).c_str(), "%lf %lf", &seconds, &read) != 2 || read != double(total_bytes()))
      return state.SkipWithError("python3 zipfile did not read back whole");
    state.SetIterationTime(seconds);
  }
}

}  // namespace

BENCHMARK(ours_zip_write_read)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(peer_python_zipfile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    std::printf("1,000 files (20 MB, text and binary) written into a zip in memory and read back\n");
    // These names must match the registrations below the benchmarks: Iterations(1) and
    // UseManualTime() add the two suffixes.
    t.print_ratio("Zip.toData + Zip.openData / python3 zipfile", "ours_zip_write_read/iterations:1/manual_time",
                  "peer_python_zipfile/iterations:1/manual_time");
  });
}
