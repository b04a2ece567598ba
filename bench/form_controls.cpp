// The form controls under the keyboard, each key timed to the frame that shows it: 10,000 keys
// typed into a text area (lines of 60 characters, Enter between), 40 keys typed at the start of
// a text area that holds a megabyte of such lines (the cost of a key in a long text), and a plain list of 100,000
// options, from its bytes to its first frame and then End and 20 PageUp presses. The peer is
// headless Chromium (chromium-headless-shell) with the same markup read from the same file: its
// keys sent as Input.dispatchKeyEvent over the remote-debugging pipe, and a frame drawn by
// HeadlessExperimental.beginFrame once each key is answered; its load timed from the navigation
// to the first frame drawn after the load event. Ours: keys injected into the window's queue,
// the messages run and the window updated, which presents the frame. Each side ends checked:
// the text area holds the typed text, the list's current option is where the keys took it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "chromium_page.h"
#include "injected_input.h"
#include "page_file.h"
#include "ratio_reporter.h"
#include "typed_keys.h"

namespace {

constexpr int form_width = 800, form_height = 600;
constexpr int typed_keys = 10000, typed_line = 60;
constexpr int list_options = 100000, list_pages = 20;
// Where End and the PageUp presses take the list's value on both sides: a page of 8 rows moves
// by the 7 rows above the current one.
const char* const list_end_value = "Option 99859";
// The frame time a key must stay under.
constexpr double key_budget_ms = 16;

// Lines of words 60 characters long with a line feed (the Enter key) between them.
const std::string& typed_text() {
  static const std::string text = typed_lines(size_t(typed_keys), size_t(typed_line));
  return text;
}

const page_file& text_area_file() {
  static const page_file f("textarea.html",
                           "<html><body style='margin:0'><textarea id=t cols=70 rows=25 maxlength=100000></textarea></body></html>");
  return f;
}

// A text area holding a megabyte of such lines, the keys typed at its start.
constexpr int big_text_bytes = 1 << 20, big_text_keys = 40;

const std::string& big_text() {
  static const std::string text = [] {
    const std::string line = typed_text().substr(0, size_t(typed_line)) + "\n";
    std::string out;
    while (out.size() < size_t(big_text_bytes)) out += line;
    return out;
  }();
  return text;
}

const std::string& big_text_typed() {
  static const std::string text = typed_text().substr(0, size_t(big_text_keys)) + big_text();
  return text;
}

const page_file& big_text_area_file() {
  static const page_file f("big-textarea.html", "<html><body style='margin:0'><textarea id=t cols=70 rows=25 maxlength=4000000>" +
                                                    big_text() + "</textarea></body></html>");
  return f;
}

const page_file& list_file() {
  static const page_file f("select.html", [] {
    std::string s = "<html><body style='margin:0'><select id=s size=8>";
    s.reserve(size_t(list_options) * 32);
    for (int i = 0; i < list_options; ++i) s += "<option>Option " + std::to_string(i) + "</option>";
    return s + "</select></body></html>";
  }());
  return f;
}

// The typed text's keys, and End then the PageUp presses for the list.
std::vector<UINT> text_keys() { return keys_of(typed_text()); }

std::vector<UINT> list_keys() {
  std::vector<UINT> keys{VK_END};
  keys.insert(keys.end(), list_pages, VK_PRIOR);
  return keys;
}

// The keys into the element of the page, each to its frame, in a window loaded for each
// iteration; then the element's value must be the one expected.
void ours_keys(benchmark::State& state, const page_file& page, const char16_t* id, const std::vector<UINT>& strokes,
               const std::string& expected) {
  key_times keys;
  for (auto _ : state) {
    html::element* target = nullptr;
    tool::handle<d2d::frame_window> w = focused_window(file_url(page), form_width, form_height, id, target);
    if (!w) {
      state.SkipWithError("the page did not load");
      return;
    }
    keys.take_from(w->get_hwnd(), strokes);
    state.SetIterationTime(keys.total() / 1000);
    bool reached = element_value_text(w.ptr(), target) == expected;
    close_window(w);
    if (!reached) {
      state.SkipWithError("the keys did not give the value they give Chromium's");
      return;
    }
  }
  keys.report(state);
}

void ours_type_into_text_area(benchmark::State& state) { ours_keys(state, text_area_file(), u"t", text_keys(), typed_text()); }

std::vector<UINT> big_text_keys_typed() {
  std::vector<UINT> keys = text_keys();
  keys.resize(size_t(big_text_keys));
  return keys;
}

void ours_type_into_big_text_area(benchmark::State& state) {
  ours_keys(state, big_text_area_file(), u"t", big_text_keys_typed(), big_text_typed());
}

void ours_list_to_first_frame(benchmark::State& state) {
  const page_file& page = list_file();
  for (auto _ : state) {
    auto started = clock_type::now();
    tool::handle<d2d::frame_window> w = shown_window(file_url(page), form_width, form_height);
    double ms = ms_since(started);
    html::element* list = w && w->get_document() ? w->get_document()->find_by_id(tool::wchars(u"s")) : nullptr;
    bool shown = list && list->border_box(w.ptr(), 4).height() > 50;
    if (w) close_window(w);
    if (!shown) {
      state.SkipWithError("the list was not laid out");
      return;
    }
    state.SetIterationTime(ms / 1000);
  }
}

void ours_page_through_list(benchmark::State& state) { ours_keys(state, list_file(), u"s", list_keys(), list_end_value); }

// ---- Chromium ----

// The same keys into Chromium's page, loaded for each iteration, each to its drawn frame; then
// the element's value must be the one expected.
void peer_keys(benchmark::State& state, const page_file& page, const char* id, const std::vector<UINT>& strokes,
               const std::string& expected) {
  chromium_page peer;
  if (!peer.open(form_width, form_height)) {
    state.SkipWithError("chromium-headless-shell did not start a page to drive");
    return;
  }
  const std::string element = std::string("document.getElementById('") + id + "')";
  key_times keys;
  for (auto _ : state) {
    if (!peer.load(page) || peer.evaluate(element + ".focus(); 1") != "1") {
      state.SkipWithError("the page did not load");
      return;
    }
    peer.settle();
    if (!keys.take_from(peer, strokes, state)) return;
    state.SetIterationTime(keys.total() / 1000);
    if (peer.evaluate(element + ".value === \"" + cdp_pipe::json_text(expected) + "\"") != "true") {
      state.SkipWithError("the keys did not give the value they give ours");
      return;
    }
  }
  keys.report(state);
  if (!peer.browser.close()) state.SkipWithError("a browser process was left running");
}

void peer_chromium_type_into_text_area(benchmark::State& state) {
  peer_keys(state, text_area_file(), "t", text_keys(), typed_text());
}

void peer_chromium_type_into_big_text_area(benchmark::State& state) {
  peer_keys(state, big_text_area_file(), "t", big_text_keys_typed(), big_text_typed());
}

void peer_chromium_list_to_first_frame(benchmark::State& state) {
  chromium_page peer;
  if (!peer.open(form_width, form_height)) {
    state.SkipWithError("chromium-headless-shell did not start a page to drive");
    return;
  }
  for (auto _ : state) {
    peer.load(text_area_file());
    auto started = clock_type::now();
    bool loaded = peer.load(list_file());
    double ms = ms_since(started);
    if (!loaded || peer.evaluate("document.getElementById('s').options.length") != std::to_string(list_options)) {
      state.SkipWithError("the list did not load");
      return;
    }
    state.SetIterationTime(ms / 1000);
  }
  if (!peer.browser.close()) state.SkipWithError("a browser process was left running");
}

void peer_chromium_page_through_list(benchmark::State& state) {
  peer_keys(state, list_file(), "s", list_keys(), list_end_value);
}

}  // namespace

BENCHMARK(ours_type_into_text_area)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(peer_chromium_type_into_text_area)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(ours_type_into_big_text_area)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(peer_chromium_type_into_big_text_area)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(ours_list_to_first_frame)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(peer_chromium_list_to_first_frame)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(ours_page_through_list)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(peer_chromium_page_through_list)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

int main(int argc, char** argv) {
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("10,000 keys into a text area vs chromium", "ours_type_into_text_area/iterations:1/manual_time",
                  "peer_chromium_type_into_text_area/iterations:1/manual_time");
    t.print_budget("a typed key vs the 16 ms frame", "ours_type_into_text_area/iterations:1/manual_time",
                   key_budget_ms * typed_keys);
    t.print_ratio("100,000 options to first frame vs chromium", "ours_list_to_first_frame/manual_time",
                  "peer_chromium_list_to_first_frame/manual_time");
    t.print_ratio("End and 20 PageUp vs chromium", "ours_page_through_list/iterations:2/manual_time",
                  "peer_chromium_page_through_list/iterations:2/manual_time");
    t.print_budget("a list key vs the 16 ms frame", "ours_page_through_list/iterations:2/manual_time", key_budget_ms * (list_pages + 1));
  });
}
