// 20,000 coloured lines written from a page's script into a terminal in 4 KiB chunks, each
// chunk to the frame that shows it, timed whole from the first chunk to the last frame. Ours:
// a <terminal> in a shown window, each chunk written by the page's function, the window's
// messages run until the work the write posted is done, and the window updated, which presents
// the frame. The peer: headless Chromium (chromium-headless-shell) with
// the npm package @xterm/xterm on a page of the same script and screen, each chunk evaluated
// over the remote-debugging pipe, awaited until the terminal has taken it in, and its frame
// drawn. Both screens have no scrollback; both sides end checked against the same last rows.
#include <benchmark/benchmark.h>

#include <string>

#include "chromium_page.h"
#include "injected_input.h"
#include "page_file.h"
#include "ratio_reporter.h"

namespace {

constexpr int page_width = 1000, page_height = 700;
constexpr int screen_rows = 30, screen_columns = 100;
// The rows at the screen's foot that both sides read back.
constexpr int rows_compared = 5;

// The page's script: the stream of lines (ASCII, so its characters are its bytes), cut into
// chunks; write(i) writes the i-th (each side defines how) and lastRows() reads the rows back,
// trailing blanks cut, joined by "|".
const char* const stream_script = R"(
const lines = [];
for (let n = 0; n < 20000; ++n) {
  const colour = 31 + n % 7, weight = n % 5 == 0 ? '1;' : '';
  lines.push('\x1b[' + weight + colour + 'm' + String(n).padStart(5, '0') + '\x1b[0m ' +
             'line of output ' + 'abcdefghijklmnopqrstuvwxyz'.slice(0, n % 26) + ' \x1b[4' + (n % 8) + 'mend\x1b[0m\r\n');
}
const stream = lines.join('');
const chunks = [];
for (let at = 0; at < stream.length; at += 4096) chunks.push(stream.slice(at, at + 4096));
function chunkCount() { return chunks.length; }
)";

std::string ours_markup() {
  return "<html><body style='margin:0'><terminal id=t rows=" + std::to_string(screen_rows) +
         " columns=" + std::to_string(screen_columns) + "></terminal><script>" + stream_script +
         "const t = document.getElementById('t').terminal;"
         "function writeChunk(i) { return t.write(chunks[i]); }"
         "function lastRows() { const r = []; for (let y = t.rows - " + std::to_string(rows_compared) +
         "; y < t.rows; ++y) r.push(t.read(y, 0).trimEnd()); return r.join('|'); }"
         "</script></body></html>";
}

std::string chromium_markup() {
  const std::string dir = VELKO_XTERM_DIR;
  return "<html><head><link rel=stylesheet href='file://" + dir + "/css/xterm.css'><script src='file://" + dir +
         "/lib/xterm.js'></script></head><body style='margin:0'><div id=t></div><script>" + stream_script +
         "const term = new Terminal({rows: " + std::to_string(screen_rows) + ", cols: " + std::to_string(screen_columns) +
         ", scrollback: 0}); term.open(document.getElementById('t'));"
         "function writeChunk(i) { return new Promise(done => term.write(chunks[i], () => done(true))); }"
         "function lastRows() { const b = term.buffer.active, r = []; for (let y = " +
         std::to_string(screen_rows - rows_compared) + "; y < " + std::to_string(screen_rows) +
         "; ++y) r.push(b.getLine(b.baseY + y).translateToString(true)); return r.join('|'); }"
         "</script></body></html>";
}

const page_file& ours_file() {
  static const page_file f("terminal-output.html", ours_markup());
  return f;
}

const page_file& chromium_file() {
  static const page_file f("terminal-output-chromium.html", chromium_markup());
  return f;
}

// The last rows as the stream leaves them: the lines' text without their escapes, the last
// line's end leaving the bottom row blank.
std::string expected_rows() {
  std::string s;
  for (int n = 20000 - rows_compared + 1; n < 20000; ++n) {
    char number[8];
    std::snprintf(number, sizeof number, "%05d", n);
    s += std::string(number) + " line of output " + std::string("abcdefghijklmnopqrstuvwxyz").substr(0, n % 26) + " end|";
  }
  return s;
}

tool::value call(d2d::frame_window* w, const char* name, tool::value argument = {}) {
  tool::value answer;
  w->call_named_function(name, argument.is_undefined() ? 0 : 1, &argument, &answer);
  return answer;
}

std::string text_of(const tool::value& v) {
  tool::string utf8 = tool::to_utf8_bom(v.to_string().to_slice(), false);
  return std::string(utf8.c_str(), utf8.length());
}

// The chunk written, the window's messages run until the work the write posted is done (the
// window's wake-up drains it, as in the runner's own loop), and the frame presented; false when
// the write failed or its work was not done within a second.
bool chunk_to_frame(d2d::frame_window* w, int i) {
  if (!call(w, "writeChunk", tool::value::make_int(i)).get_bool()) return false;
  HWND hwnd = w->get_hwnd();
  for (auto until = clock_type::now() + std::chrono::seconds(1); w->count_pending();) {
    if (clock_type::now() > until) return false;
    MSG msg;
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) return false;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  pump_messages();
  UpdateWindow(hwnd);
  return true;
}

// The round's time, when every chunk was written and shown and the last rows read back are the
// expected ones; false, with the reason, when not.
bool timed_round(benchmark::State& state, bool written, const std::string& read, const std::string& expected, double ms) {
  if (!written) {
    state.SkipWithError("a chunk was not written and shown");
    return false;
  }
  if (read != expected) {
    state.SkipWithError(("the last rows read back " + read + ", not " + expected).c_str());
    return false;
  }
  state.SetIterationTime(ms / 1000);
  return true;
}

void ours_terminal_output(benchmark::State& state) {
  const std::string expected = expected_rows();
  for (auto _ : state) {
    tool::handle<d2d::frame_window> w = shown_window(file_url(ours_file()), page_width, page_height);
    if (!w) {
      state.SkipWithError("the page did not load");
      return;
    }
    settle_messages();
    int chunks = int(call(w.ptr(), "chunkCount").get_int());
    bool written = chunks > 0;
    auto started = clock_type::now();
    for (int i = 0; written && i < chunks; ++i) written = chunk_to_frame(w.ptr(), i);
    double ms = ms_since(started);
    std::string read = text_of(call(w.ptr(), "lastRows"));
    close_window(w);
    if (!timed_round(state, written, read, expected, ms)) return;
  }
}

void peer_chromium_terminal_output(benchmark::State& state) {
  const std::string expected = "\"" + expected_rows() + "\"";
  for (auto _ : state) {
    chromium_page peer;
    if (!peer.open(page_width, page_height) || !peer.load(chromium_file())) {
      state.SkipWithError("Chromium did not load the page");
      return;
    }
    peer.settle();
    int chunks = std::atoi(peer.evaluate("chunkCount()").c_str());
    bool written = chunks > 0;
    auto started = clock_type::now();
    for (int i = 0; written && i < chunks; ++i) {
      std::string answer = peer.browser.call(
          "Runtime.evaluate", "{\"expression\":\"writeChunk(" + std::to_string(i) + ")\",\"awaitPromise\":true}", peer.session);
      written = answer.find("\"value\":true") != std::string::npos && peer.browser.draw_frame(peer.session);
    }
    double ms = ms_since(started);
    if (!timed_round(state, written, peer.evaluate("lastRows()"), expected, ms)) return;
  }
}

}  // namespace

BENCHMARK(ours_terminal_output)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(peer_chromium_terminal_output)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char** argv) {
  return run_with_ratios(argc, argv, [](cpu_times& times) {
    std::printf("to @xterm/xterm in headless Chromium (20,000 coloured lines in 4 KiB chunks, each to its frame; the aim is at most 1.0)\n");
    times.print_ratio("20,000 lines to their last frame vs chromium", "ours_terminal_output/iterations:1/manual_time",
                      "peer_chromium_terminal_output/iterations:1/manual_time");
  });
}
