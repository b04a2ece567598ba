// 10 MB of coloured program output (ls, grep and diff with --color=always, recorded when the
// benchmark starts, CR LF lines) through the terminal screen against libvterm's screen layer,
// both fed the same 4 KiB chunks on screens of 50 × 400 cells. Lines are cut short of the
// width, where the two wrap alike; both end on the same screen, which is checked.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "html/behaviors/terminal_screen.h"
#include "html/behaviors/vterm_oracle.h"
#include "ratio_reporter.h"

namespace {

constexpr int screen_rows = 50, screen_columns = 400;
constexpr size_t stream_bytes = 10 << 20, chunk_bytes = 4096;

std::string command_output(const char* command) {
  std::string out;
  if (FILE* p = popen(command, "r")) {
    char buffer[65536];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

// The recorded output with its lines cut to 300 bytes and ended by CR LF, repeated to 10 MB.
const std::string& recorded_stream() {
  static const std::string stream = [] {
    std::string lines;
    for (const char* command : {"ls --color=always -la /usr/include /usr/lib /usr/bin",
                                "grep --color=always -rn -e int -e char /usr/include/linux",
                                "diff --color=always -u /usr/include/stdio.h /usr/include/stdlib.h"}) {
      std::string out = command_output(command);
      for (size_t at = 0; at < out.size();) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        lines.append(out, at, std::min<size_t>(end - at, 300));
        lines += "\033[0m\r\n";
        at = end + 1;
      }
    }
    std::string s;
    while (!lines.empty() && s.size() < stream_bytes) s += lines;
    s.resize(std::min(s.size(), stream_bytes));
    return s;
  }();
  return stream;
}

template <class Write>
void feed(const std::string& s, Write write) {
  for (size_t at = 0; at < s.size(); at += chunk_bytes) write(s.data() + at, std::min(chunk_bytes, s.size() - at));
}

void libvterm_screen(benchmark::State& state) {
  const std::string& s = recorded_stream();
  for (auto _ : state) {
    terminal_test::vterm_oracle peer(screen_rows, screen_columns);
    feed(s, [&](const char* p, size_t n) { peer.write(std::string_view(p, n)); });
    benchmark::DoNotOptimize(peer.caret().row);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.size()));
}

void terminal_screen(benchmark::State& state) {
  const std::string& s = recorded_stream();
  bool checked = false;
  for (auto _ : state) {
    html::behavior::terminal_screen screen;
    screen.resize(screen_rows, screen_columns);
    feed(s, [&](const char* p, size_t n) { screen.write(reinterpret_cast<const uint8_t*>(p), n); });
    benchmark::DoNotOptimize(screen.caret_row);
    if (!checked) {
      state.PauseTiming();
      terminal_test::vterm_oracle peer(screen_rows, screen_columns);
      feed(s, [&](const char* p, size_t n) { peer.write(std::string_view(p, n)); });
      std::string difference = terminal_test::screen_difference(screen, peer);
      if (!difference.empty()) state.SkipWithError(("not libvterm's final screen: " + difference).c_str());
      checked = true;
      state.ResumeTiming();
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.size()));
}

}  // namespace

BENCHMARK(libvterm_screen)->Unit(benchmark::kMillisecond);
BENCHMARK(terminal_screen)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return run_with_ratios(argc, argv, [](cpu_times& times) {
    std::printf("to libvterm's screen layer (10 MB of coloured ls, grep and diff output; the aim is at most 1.0)\n");
    times.print_ratio("10 MB in 4 KiB chunks", "terminal_screen", "libvterm_screen");
  });
}
