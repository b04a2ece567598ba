// The virtual list over a log of 1,000,000 lines: End, then 100 PageUp presses, each key timed to
// the frame that shows it. Ours is a "virtual-list" whose script answers "contentrequired" with
// the window of lines asked for; the peer is headless Chromium (chromium-headless-shell) with
// @tanstack/virtual-core's virtualizer over the same lines, its keys sent as
// Input.dispatchKeyEvent over the remote-debugging pipe, each awaited to its drawn frame. Both
// move a page as ours does: back by the count of whole lines shown less one (the last whole line
// less the first), so that the first whole line after a page was the one before it. After every
// key both sides read their first whole line, and each read must be the line expected there.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "chromium_page.h"
#include "html/behaviors/vlist_ctl.h"
#include "injected_input.h"
#include "page_file.h"
#include "ratio_reporter.h"

namespace {

constexpr int page_width = 400, page_height = 300;
constexpr int total_lines = 1000000, page_ups = 100;
// 20-pixel lines in a 200-pixel box: ten whole lines, so a page moves nine.
constexpr int line_height = 20, box_height = 200, lines_per_page = box_height / line_height - 1;
constexpr double frame_budget_ms = 16;

const std::string box_style = "#log { height: " + std::to_string(box_height) +
                              "px; width: 300px; overflow-y: scroll; margin: 0; padding: 0 }";

// The first whole line each key must leave at the top: the last page after End, then a page
// back each.
std::string expected_reads() {
  std::string s;
  for (int n = 0; n <= page_ups; ++n)
    s += "line " + std::to_string(total_lines - 1 - lines_per_page - n * lines_per_page) + "|";
  return s;
}

// The mean and slowest key of the last iteration, beside its total.
void report_keys(benchmark::State& state, const std::vector<double>& ms) {
  if (ms.empty()) return;
  state.counters["ms_per_key"] = std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size());
  state.counters["slowest_ms"] = *std::max_element(ms.begin(), ms.end());
}

// ---- ours ----

// The handler gives the lines asked for and the counts around them, as the list's own test does.
const page_file& ours_file() {
  static const page_file f(
      "virtual-list.html",
      "<html><head><style>" + box_style + " #log { behavior: virtual-list }"
      "#log > div { height: " + std::to_string(line_height) + "px; margin: 0; padding: 0 }"
      "</style></head><body style='margin:0'><div id=log></div><script>"
      "const TOTAL = " + std::to_string(total_lines) + ", log = document.getElementById('log');"
      "function line(i) { const d = document.createElement('div'); d.textContent = 'line ' + i; return d }"
      "log.on('contentrequired', e => {"
      "  const q = e.data;"
      "  if (q.where > 0) {"
      "    const from = q.start === undefined ? 0 : q.start, to = Math.min(TOTAL, from + q.length);"
      "    for (let i = from; i < to; ++i) log.append(line(i));"
      "    e.data = {moreafter: TOTAL - to};"
      "  } else if (q.where < 0) {"
      "    const to = q.start === undefined ? TOTAL - 1 : q.start, from = Math.max(0, to - q.length + 1);"
      "    for (let i = to; i >= from; --i) log.prepend(line(i));"
      "    e.data = {morebefore: from};"
      "  } else {"
      "    log.innerHTML = '';"
      "    const to = Math.min(TOTAL, q.start + q.length);"
      "    for (let i = q.start; i < to; ++i) log.append(line(i));"
      "    e.data = {morebefore: q.start, moreafter: TOTAL - to};"
      "  }"
      "  return true;"
      "});"
      "</script></body></html>");
  return f;
}

html::behavior::vlist_ctl* list_control(html::element* list) {
  for (html::ctl* b = list->behaviors.ptr(); b; b = b->next.ptr())
    if (auto* c = dynamic_cast<html::behavior::vlist_ctl*>(b)) return c;
  return nullptr;
}

std::string first_whole_line(d2d::frame_window* w, html::behavior::vlist_ctl* list) {
  html::element* first = list->visible_items(w).first;
  if (!first) return "?";
  tool::string utf8 = tool::to_utf8_bom(first->get_text().to_slice(), false);
  return std::string(utf8.c_str(), utf8.length());
}

void ours_virtual_list_keys(benchmark::State& state) {
  const std::string expected = expected_reads();
  std::vector<double> ms;
  for (auto _ : state) {
    ms.clear();
    html::element* log = nullptr;
    tool::handle<d2d::frame_window> w = focused_window(file_url(ours_file()), page_width, page_height, u"log", log);
    html::behavior::vlist_ctl* list = log ? list_control(log) : nullptr;
    if (!list) {
      state.SkipWithError("the page did not load its virtual list");
      return;
    }
    std::string reads;
    for (int n = 0; n <= page_ups; ++n) {
      ms.push_back(key_to_frame(w->get_hwnd(), n ? VK_PRIOR : VK_END));
      reads += first_whole_line(w.ptr(), list) + "|";
    }
    close_window(w);
    if (reads != expected) {
      state.SkipWithError(("read back " + reads + ", not " + expected).c_str());
      return;
    }
    state.SetIterationTime(std::accumulate(ms.begin(), ms.end(), 0.0) / 1000);
  }
  report_keys(state, ms);
}

// ---- Chromium ----

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The package's CommonJS build as a classic script (Chromium runs no modules from file:), its
// two files behind a require of their own; the virtualizer draws absolutely placed lines on each
// change, and the keys move it as ours moves.
const page_file& chromium_file() {
  const std::string dist = std::string(VELKO_VIRTUAL_CORE_DIR) + "/dist/cjs/";
  static const page_file f(
      "virtual-list-chromium.html",
      "<html><head><style>" + box_style + " #log:focus { outline: none }"
      "#rows { position: relative; width: 100% }"
      "#rows > div { position: absolute; top: 0; left: 0; width: 100%; height: " + std::to_string(line_height) + "px }"
      "</style></head><body style='margin:0'><div id=log tabindex=0><div id=rows></div></div><script>"
      "var process = {env: {NODE_ENV: 'production'}};"
      "const sources = {'./utils.cjs': function (exports, require) {\n" + file_text(dist + "utils.cjs") +
      "\n}, 'index': function (exports, require) {\n" + file_text(dist + "index.cjs") + "\n}};"
      "function require(name) { const exports = {}; sources[name](exports, require); return exports }"
      "const core = require('index'), TOTAL = " + std::to_string(total_lines) + ";"
      "const log = document.getElementById('log'), rows = document.getElementById('rows');"
      "const list = new core.Virtualizer({count: TOTAL, getScrollElement: () => log, estimateSize: () => " +
      std::to_string(line_height) + ","
      "  scrollToFn: core.elementScroll, observeElementRect: core.observeElementRect,"
      "  observeElementOffset: core.observeElementOffset, onChange: draw});"
      "function draw() {"
      "  rows.style.height = list.getTotalSize() + 'px';"
      "  rows.replaceChildren(...list.getVirtualItems().map(item => {"
      "    const d = document.createElement('div'); d.dataset.index = item.index;"
      "    d.style.transform = 'translateY(' + item.start + 'px)'; d.textContent = 'line ' + item.index; return d }));"
      "}"
      "function wholeLines() {"
      "  const box = log.getBoundingClientRect(), top = box.top, bottom = box.top + log.clientHeight;"
      "  let first = null, last = null, partly = null;"
      "  for (const c of rows.children) {"
      "    const r = c.getBoundingClientRect();"
      "    if (r.height <= 0) continue;"
      "    if (r.top >= top && r.bottom <= bottom) { if (!first) first = c; last = c }"
      "    else if (Math.max(r.top, top) <= Math.min(r.bottom, bottom)) partly = c;"
      "  }"
      "  return first ? [first, last] : [partly, partly];"
      "}"
      "log.addEventListener('keydown', e => {"
      "  if (e.key == 'End') list.scrollToIndex(TOTAL - 1, {align: 'end'});"
      "  else if (e.key == 'PageUp') {"
      "    const [first, last] = wholeLines(), f = +first.dataset.index, l = +last.dataset.index;"
      "    list.scrollToIndex(Math.max(0, f - Math.max(1, l - f)), {align: 'start'});"
      "  } else return;"
      "  e.preventDefault();"
      "});"
      "list._didMount(); list._willUpdate(); draw();"
      "</script></body></html>");
  return f;
}

void peer_chromium_virtual_list_keys(benchmark::State& state) {
  const std::string expected = expected_reads();
  chromium_page peer;
  if (!peer.open(page_width, page_height)) {
    state.SkipWithError("chromium-headless-shell did not start a page to drive");
    return;
  }
  std::vector<double> ms;
  for (auto _ : state) {
    ms.clear();
    if (!peer.load(chromium_file()) || peer.evaluate("log.focus(); document.activeElement == log") != "true") {
      state.SkipWithError("the page did not load its virtualizer");
      return;
    }
    peer.settle();
    std::string reads;
    for (int n = 0; n <= page_ups; ++n) {
      ms.push_back(n ? peer.key("PageUp", "PageUp", VK_PRIOR, "") : peer.key("End", "End", VK_END, ""));
      if (ms.back() < 0) {
        state.SkipWithError("the browser did not take a key in");
        return;
      }
      std::string read = peer.evaluate("wholeLines()[0].textContent");
      reads += (read.size() >= 2 ? read.substr(1, read.size() - 2) : read) + "|";
    }
    if (reads != expected) {
      state.SkipWithError(("read back " + reads + ", not " + expected).c_str());
      return;
    }
    state.SetIterationTime(std::accumulate(ms.begin(), ms.end(), 0.0) / 1000);
  }
  report_keys(state, ms);
  if (!peer.browser.close()) state.SkipWithError("a browser process was left running");
}

}  // namespace

BENCHMARK(ours_virtual_list_keys)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(peer_chromium_virtual_list_keys)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char** argv) {
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("End and 100 PageUp on 1,000,000 lines vs chromium", "ours_virtual_list_keys/iterations:1/manual_time",
                  "peer_chromium_virtual_list_keys/iterations:1/manual_time");
    t.print_median("ours: End and 100 PageUp", "ours_virtual_list_keys/iterations:1/manual_time", "ms", "ms_per_key");
    t.print_median("chromium: End and 100 PageUp", "peer_chromium_virtual_list_keys/iterations:1/manual_time", "ms",
                   "ms_per_key");
    t.print_budget("a key vs the 16 ms frame", "ours_virtual_list_keys/iterations:1/manual_time",
                   frame_budget_ms * (page_ups + 1));
  });
}
