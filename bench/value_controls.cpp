// The value controls: a page of 500 of them (number inputs, sliders, progress bars, masked
// dates, outputs and links) from its bytes to its first frame, and a slider dragged by 200
// mouse moves and a number input stepped by 100 Up presses, each move and key timed to the
// frame that shows it. The peer is headless Chromium (chromium-headless-shell) with the same
// markup read from a file of its own, but for the masked date: Chromium has no masked input, so
// its page holds a text input with a pattern of the same shape and value there. Its load is
// timed from the navigation to the first frame drawn after the load event, its input sent as
// Input.dispatchMouseEvent and Input.dispatchKeyEvent over the remote-debugging pipe, each
// awaited to its drawn frame. Ours: the window made and the page loaded and presented; input
// injected into the window's queue, the messages run and the window updated, which presents
// the frame. Each side ends checked against the same text: the page's count of controls and
// the values of six of them; the slider's value at the drag's far right, far left and end, and
// the number's after the presses.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <numeric>
#include <string>
#include <vector>

#include "chromium_page.h"
#include "injected_input.h"
#include "page_file.h"
#include "ratio_reporter.h"

namespace {

constexpr int page_width = 800, page_height = 600;
constexpr int page_controls = 500;
// The controls' kinds, one after another through the page.
constexpr int control_kinds = 6;
// The controls whose values both sides read back: one of each kind.
constexpr int first_read = 300;
constexpr int drag_moves = 200, up_presses = 100;
// The slider's track in CSS pixels; the moves swing the pointer a little past both of its ends.
constexpr int slider_track = 400;
// The frame time a move or key must stay under.
constexpr double frame_budget_ms = 16;

// The value the n-th control is given; a link's is its address.
std::string control_value(int n) {
  switch (n % control_kinds) {
    case 0: return std::to_string(n);
    case 1: return std::to_string(n % 101);
    case 2: return std::to_string(n % 100);
    case 3: {
      char date[16];
      std::snprintf(date, sizeof date, "%02d/%02d/2026", n % 28 + 1, n % 12 + 1);
      return date;
    }
    case 4: return std::to_string(n * 7);
    default: return "help/item-" + std::to_string(n) + ".html";
  }
}

// The n-th control; Chromium's masked date is a text input with a pattern.
std::string control_markup(int n, bool chromium) {
  std::string id = " id=c" + std::to_string(n), value = control_value(n);
  switch (n % control_kinds) {
    case 0: return "<input type=number" + id + " min=0 max=1000 step=1 value=" + value + ">";
    case 1: return "<input type=range" + id + " min=0 max=100 value=" + value + ">";
    case 2: return "<progress" + id + " max=100 value=" + value + "><bar></bar></progress>";
    case 3:
      return chromium ? "<input" + id + " pattern='[0-9]{2}/[0-9]{2}/[0-9]{4}' value='" + value + "'>"
                      : "<input type=masked" + id + " mask='##/##/####' value='" + value + "'>";
    case 4: return "<output type=integer" + id + " value=" + value + ">" + value + "</output>";
    default: return "<a" + id + " href='" + value + "'>Item " + std::to_string(n) + "</a>";
  }
}

std::string controls_markup(bool chromium) {
  std::string s = "<html><body style='margin:8px'>";
  for (int n = 0; n < page_controls; ++n) {
    if (n % control_kinds == 0) s += n ? "</p><p>" : "<p>";
    s += control_markup(n, chromium) + " ";
  }
  return s + "</p></body></html>";
}

const page_file& ours_controls_file() {
  static const page_file f("value-controls.html", controls_markup(false));
  return f;
}

const page_file& chromium_controls_file() {
  static const page_file f("value-controls-chromium.html", controls_markup(true));
  return f;
}

// What Chromium loads before each timed load, so that each is a navigation of its own.
const page_file& blank_file() {
  static const page_file f("value-controls-blank.html", "<html><body></body></html>");
  return f;
}

const page_file& input_file() {
  static const page_file f("value-controls-input.html",
                           "<html><body style='margin:0'><input type=range id=s min=0 max=100 value=10 style='display:block; "
                           "width:" + std::to_string(slider_track) + "px; margin:30px 40px'>"
                           "<input type=number id=n min=0 max=1000 step=1 value=0 style='display:block; margin:30px 40px'>"
                           "</body></html>");
  return f;
}

// The pointer's offset from the slider's middle at the n-th move, as a fraction of the track:
// right past its end by the 50th move, left past the other by the 150th, back to the middle.
double drag_offset(int n) { return 0.52 * std::sin(2 * std::numbers::pi * n / drag_moves); }

// The moves after which both sides read the slider's value back, and the values they must read.
constexpr int drag_reads[] = {drag_moves / 4, drag_moves * 3 / 4, drag_moves};
const char* const drag_values = "100|0|50";
const std::string up_value = std::to_string(up_presses);

// The page's count of controls and the six values read back, as both sides must read them: a
// link's address as the page's folder resolves it.
std::string expected_page_values() {
  std::string s = std::to_string(page_controls);
  for (int n = first_read; n < first_read + control_kinds; ++n)
    s += "|" + std::string(n % control_kinds == control_kinds - 1 ? "file:///tmp/" : "") + control_value(n);
  return s;
}

// What one iteration of an input benchmark gives: the values read back, or why it failed.
struct input_result {
  std::string read;
  const char* failure = nullptr;
};

// The iterations of an input benchmark: each gives its input, the time of each to its frame
// into ms, and must read back the values expected. The mean and slowest times of the last
// iteration are reported beside its total.
template <class Iteration>
void input_rounds(benchmark::State& state, const std::string& expected, Iteration&& iteration) {
  std::vector<double> ms;
  for (auto _ : state) {
    ms.clear();
    input_result r = iteration(ms);
    if (r.failure) {
      state.SkipWithError(r.failure);
      return;
    }
    state.SetIterationTime(std::accumulate(ms.begin(), ms.end(), 0.0) / 1000);
    if (r.read != expected) {
      state.SkipWithError(("read back " + r.read + ", not " + expected).c_str());
      return;
    }
  }
  if (ms.empty()) return;
  state.counters["ms_per_frame"] = std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size());
  state.counters["slowest_ms"] = *std::max_element(ms.begin(), ms.end());
}

// Whether the n-th move is one after which the slider's value is read back.
bool drag_read_after(int n) { return std::find(std::begin(drag_reads), std::end(drag_reads), n) != std::end(drag_reads); }

// ---- ours ----

// The behaviors that make the page's controls.
bool is_value_control(html::element* e) {
  for (const char* name : {"number", "slider", "progress", "masked-edit", "output", "hyperlink"})
    if (e->find_behavior(tool::chars(name))) return true;
  return false;
}

int count_value_controls(html::element* e) {
  int n = is_value_control(e) ? 1 : 0;
  for (const html::node_handle& child : e->children)
    if (child->is_element()) n += count_value_controls(static_cast<html::element*>(child.ptr()));
  return n;
}

// A number read back as Chromium writes it: whole numbers without a fraction.
std::string value_read_back(d2d::frame_window* w, html::element* e) {
  tool::value v;
  w->get_element_value(e, v);
  if (v.type() != tool::value::t_float) return element_value_text(w, e);
  char text[32];
  std::snprintf(text, sizeof text, "%g", v.get_double());
  return text;
}

html::element* by_id(d2d::frame_window* w, const std::string& id) {
  html::document* d = w->get_document();
  return d ? d->find_by_id(tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(id.data()), id.size())).to_slice())
           : nullptr;
}

std::string ours_page_values(d2d::frame_window* w) {
  html::document* d = w->get_document();
  if (!d) return "";
  std::string s = std::to_string(count_value_controls(d));
  for (int n = first_read; n < first_read + control_kinds; ++n) {
    html::element* e = by_id(w, "c" + std::to_string(n));
    s += "|" + (e ? value_read_back(w, e) : std::string("?"));
  }
  return s;
}

void ours_controls_to_first_frame(benchmark::State& state) {
  const std::string expected = expected_page_values();
  for (auto _ : state) {
    auto started = clock_type::now();
    tool::handle<d2d::frame_window> w = shown_window(file_url(ours_controls_file()), page_width, page_height);
    double ms = ms_since(started);
    std::string read = w ? ours_page_values(w.ptr()) : "";
    if (w) close_window(w);
    if (read != expected) {
      state.SkipWithError(("the page read back " + read + ", not " + expected).c_str());
      return;
    }
    state.SetIterationTime(ms / 1000);
  }
}

// The input page loaded for each iteration, the element of the id clicked into, and the input
// given to it.
template <class Input>
void ours_input_rounds(benchmark::State& state, const char16_t* id, const std::string& expected, Input&& input) {
  input_rounds(state, expected, [&](std::vector<double>& ms) {
    html::element* target = nullptr;
    tool::handle<d2d::frame_window> w = focused_window(file_url(input_file()), page_width, page_height, id, target);
    if (!w) return input_result{"", "the page did not load"};
    input_result r = input(w.ptr(), target, ms);
    close_window(w);
    return r;
  });
}

void ours_slider_drag(benchmark::State& state) {
  ours_input_rounds(state, u"s", drag_values, [](d2d::frame_window* w, html::element* slider, std::vector<double>& ms) {
    HWND hwnd = w->get_hwnd();
    gool::rect track = slider->content_box(w, 4);
    auto at = [&](double offset) {
      POINT p{track.left + int(std::lround((0.5 + offset) * track.width())), (track.top + track.bottom) / 2};
      ClientToScreen(hwnd, &p);
      return p;
    };
    winapi_testing::mouse_button(VK_LBUTTON, true, at(0));
    pump_messages();
    UpdateWindow(hwnd);
    input_result r;
    for (int n = 1; n <= drag_moves; ++n) {
      POINT p = at(drag_offset(n));
      ms.push_back(to_presented_frame(hwnd, [p] { winapi_testing::mouse_move(p); }));
      if (drag_read_after(n)) r.read += (r.read.empty() ? "" : "|") + element_value_text(w, slider);
    }
    // The last frame shows the knob in the track's middle, where the drag ended.
    winapi_testing::window_pixels shown = winapi_testing::backing_image(hwnd);
    int row = (track.top + track.bottom) / 2, middle = (track.left + track.right) / 2;
    if (shown.at(middle, row) == shown.at(track.left + track.width() / 4, row))
      r.failure = "the last frame did not show the knob where the drag ended";
    winapi_testing::mouse_button(VK_LBUTTON, false, at(0));
    pump_messages();
    return r;
  });
}

void ours_number_up(benchmark::State& state) {
  ours_input_rounds(state, u"n", up_value, [](d2d::frame_window* w, html::element* number, std::vector<double>& ms) {
    for (int n = 0; n < up_presses; ++n) ms.push_back(key_to_frame(w->get_hwnd(), VK_UP));
    return input_result{element_value_text(w, number)};
  });
}

// ---- Chromium ----

// The same count and values read by script in Chromium's page.
const std::string chromium_page_values =
    "(() => { let s = String(document.querySelectorAll('input, progress, output, a[href]').length);"
    " for (let n = " + std::to_string(first_read) + "; n < " + std::to_string(first_read + control_kinds) +
    "; ++n) { const e = document.getElementById('c' + n); s += '|' + (e.href !== undefined ? e.href : e.value); }"
    " return s; })()";

bool peer_opened(benchmark::State& state, chromium_page& peer) {
  if (peer.open(page_width, page_height)) return true;
  state.SkipWithError("chromium-headless-shell did not start a page to drive");
  return false;
}

void peer_chromium_controls_to_first_frame(benchmark::State& state) {
  const std::string expected = "\"" + expected_page_values() + "\"";
  chromium_page peer;
  if (!peer_opened(state, peer)) return;
  for (auto _ : state) {
    // Each load timed is a navigation of its own.
    peer.load(blank_file());
    auto started = clock_type::now();
    bool loaded = peer.load(chromium_controls_file());
    double ms = ms_since(started);
    std::string read = loaded ? peer.evaluate(chromium_page_values) : "";
    if (read != expected) {
      state.SkipWithError(("the page read back " + read + ", not " + expected).c_str());
      return;
    }
    state.SetIterationTime(ms / 1000);
  }
  if (!peer.browser.close()) state.SkipWithError("a browser process was left running");
}

// Chromium's input page loaded afresh for each iteration and settled, and the input given to it.
template <class Input>
void peer_input_rounds(benchmark::State& state, const std::string& expected, Input&& input) {
  chromium_page peer;
  if (!peer_opened(state, peer)) return;
  input_rounds(state, expected, [&](std::vector<double>& ms) {
    if (!peer.load(input_file())) return input_result{"", "the page did not load"};
    peer.settle();
    input_result r = input(peer, ms);
    // Script values come as JSON: strings in quotes.
    r.read.erase(std::remove(r.read.begin(), r.read.end(), '"'), r.read.end());
    return r;
  });
  if (!peer.browser.close()) state.SkipWithError("a browser process was left running");
}

void peer_chromium_slider_drag(benchmark::State& state) {
  peer_input_rounds(state, drag_values, [](chromium_page& peer, std::vector<double>& ms) {
    std::string box = peer.evaluate(
        "(() => { const r = document.getElementById('s').getBoundingClientRect();"
        " return [r.left, r.top, r.width, r.height].join(' '); })()");
    double left, top, width, height;
    if (std::sscanf(box.c_str(), "\"%lf %lf %lf %lf\"", &left, &top, &width, &height) != 4)
      return input_result{"", "the slider was not laid out"};
    double y = top + height / 2;
    auto x = [&](double offset) { return left + (0.5 + offset) * width; };
    input_result r;
    bool taken = peer.mouse("mousePressed", x(0), y, true) >= 0;
    for (int n = 1; n <= drag_moves && taken; ++n) {
      ms.push_back(peer.mouse("mouseMoved", x(drag_offset(n)), y, true));
      taken = ms.back() >= 0;
      if (drag_read_after(n)) r.read += (r.read.empty() ? "" : "|") + peer.evaluate("document.getElementById('s').value");
    }
    if (!taken || peer.mouse("mouseReleased", x(0), y, false) < 0) r.failure = "the browser did not take a mouse event in";
    return r;
  });
}

void peer_chromium_number_up(benchmark::State& state) {
  peer_input_rounds(state, up_value, [](chromium_page& peer, std::vector<double>& ms) {
    if (peer.evaluate("document.getElementById('n').focus(); 1") != "1") return input_result{"", "the number took no focus"};
    for (int n = 0; n < up_presses; ++n) {
      ms.push_back(peer.key("ArrowUp", "ArrowUp", VK_UP, ""));
      if (ms.back() < 0) return input_result{"", "the browser did not take a key in"};
    }
    return input_result{peer.evaluate("document.getElementById('n').value")};
  });
}

}  // namespace

BENCHMARK(ours_controls_to_first_frame)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(peer_chromium_controls_to_first_frame)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(ours_slider_drag)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(peer_chromium_slider_drag)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(ours_number_up)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(peer_chromium_number_up)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char** argv) {
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("500 value controls to first frame vs chromium", "ours_controls_to_first_frame/manual_time",
                  "peer_chromium_controls_to_first_frame/manual_time");
    t.print_ratio("200 slider drag moves vs chromium", "ours_slider_drag/iterations:1/manual_time",
                  "peer_chromium_slider_drag/iterations:1/manual_time");
    t.print_budget("a drag move vs the 16 ms frame", "ours_slider_drag/iterations:1/manual_time", frame_budget_ms * drag_moves);
    t.print_ratio("100 Up presses on a number vs chromium", "ours_number_up/iterations:1/manual_time",
                  "peer_chromium_number_up/iterations:1/manual_time");
    t.print_budget("an Up press vs the 16 ms frame", "ours_number_up/iterations:1/manual_time", frame_budget_ms * up_presses);
  });
}
