// How operations grow with the document: each shape is timed on two documents in one run, the
// second with twice the nodes of the first, and the table ends with the ratio of the two times
// (about 2 for work linear in the document, 4 for work that grows with its square). Documents
// are loaded into a shown window and timed to the first frame presented, as a user waits for
// them; hover moves, repaints and animation frames are timed likewise, each to its frame.
#include <benchmark/benchmark.h>

#include <string>

#include "html/dom/element.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/window.h"
#include "ratio_reporter.h"
#include "winapi_testing.h"

namespace {

constexpr int growth_width = 800, growth_height = 600;

void growth_pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// A window at the screen's corner; its page is loaded by show().
struct growth_window {
  tool::handle<d2d::frame_window> w;
  HWND hwnd = nullptr;

  growth_window() {
    html::window_params params = mswin::frame_window_params({0, 0, growth_width, growth_height}, true);
    params.style = WS_POPUP;
    w = new d2d::frame_window(params);
    w->create_window();
    hwnd = w->get_hwnd();
    SetWindowPos(hwnd, nullptr, 0, 0, growth_width, growth_height, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hwnd, SW_SHOW);
  }
  ~growth_window() {
    w->unload_document(true);
    DestroyWindow(hwnd);
    growth_pump();
  }
  growth_window(const growth_window&) = delete;
  growth_window& operator=(const growth_window&) = delete;

  // Loads the page and presents its first frame.
  bool show(const std::string& markup) {
    std::string url = "data:text/html," + markup;
    if (!w->load_url(tool::chars(url.data(), url.size()))) return false;
    growth_pump();
    UpdateWindow(hwnd);
    return true;
  }
  void move_pointer(int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    winapi_testing::mouse_move(p);
    growth_pump();
    UpdateWindow(hwnd);
  }
  void repaint() {
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
  }
};

template <class Item>
std::string repeated(int n, Item item) {
  std::string s;
  for (int i = 0; i < n; ++i) s += item(i);
  return s;
}

std::string nested(int n, const char* open, const char* close, const char* foot = "") {
  std::string s;
  for (int i = 0; i < n; ++i) s += open;
  s += foot;
  for (int i = 0; i < n; ++i) s += close;
  return s;
}

// The pages, n their size.
std::string inline_spans(int n) { return "<p>" + repeated(n, [](int) { return std::string("<span>x</span>"); }) + "</p>"; }
// The line pages' texts carry the load's number: every load shapes text new to the process, as
// a page opened is, rather than lines the per-thread stores kept from an earlier load (they
// hold a 20,000-line page but not one of 40,000, which timed one size warm, the other cold).
std::string pre_lines(int n, int load) {
  return "<pre>" + repeated(n, [load](int i) { return "line " + std::to_string(i) + " of load " + std::to_string(load) + "\n"; }) +
         "</pre>";
}
std::string pre_span_lines(int n, int load) {
  return "<pre>" + repeated(n, [load](int i) { return "<span>line " + std::to_string(i) + "." + std::to_string(load) + "</span>\n"; }) +
         "</pre>";
}
std::string unknown_tags(int n) {
  return repeated(n, [](int i) { return "<t" + std::to_string(i) + ">x</t" + std::to_string(i) + ">"; });
}
std::string div_chain(int n) { return nested(n, "<div>", "</div>"); }
std::string span_chain(int n) { return nested(n, "<span>", "</span>", "x"); }
// A selector of 600 compounds over a chain n deep.
std::string compound_selector(int n) {
  std::string selector = "div";
  for (int i = 1; i < 300; ++i) selector += " * div";
  return "<style>" + selector + " { color: red }</style>" + div_chain(n);
}
std::string paragraph(int words) {
  return "<p>" + repeated(words, [](int i) { return "word" + std::to_string(i % 100) + " "; }) + "</p>";
}

// page(n, load): the markup of size n for the process's load-th load.
void time_shown(benchmark::State& state, std::string (*page)(int, int)) {
  static int loads = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string markup = page(int(state.range(0)), ++loads);
    {
      growth_window gw;
      state.ResumeTiming();
      if (!gw.show(markup)) state.SkipWithError("the page did not load");
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}

void inline_spans_shown(benchmark::State& s) { time_shown(s, [](int n, int) { return inline_spans(n); }); }
void pre_lines_shown(benchmark::State& s) { time_shown(s, pre_lines); }
void pre_span_lines_shown(benchmark::State& s) { time_shown(s, pre_span_lines); }
void unknown_tags_shown(benchmark::State& s) { time_shown(s, [](int n, int) { return unknown_tags(n); }); }
void div_chain_shown(benchmark::State& s) { time_shown(s, [](int n, int) { return div_chain(n); }); }
void span_chain_shown(benchmark::State& s) { time_shown(s, [](int n, int) { return span_chain(n); }); }
void compound_selector_shown(benchmark::State& s) { time_shown(s, [](int n, int) { return compound_selector(n); }); }

// One repaint of the window over a paragraph of n words.
void paragraph_repainted(benchmark::State& state) {
  growth_window gw;
  if (!gw.show(paragraph(int(state.range(0))))) state.SkipWithError("the page did not load");
  for (auto _ : state) gw.repaint();
}

// The pointer moved from the window's corner onto the text at the foot of a chain of n spans.
void span_chain_hovered(benchmark::State& state) {
  growth_window gw;
  if (!gw.show("<style>span:hover { color: blue }</style>" + span_chain(int(state.range(0)))))
    state.SkipWithError("the page did not load");
  for (auto _ : state) {
    gw.move_pointer(growth_width - 1, growth_height - 1);
    gw.move_pointer(2, 6);
  }
  // The pointer rests on the text: every span of the chain is hovered, and the body.
  int hovered = 0;
  for (html::element* e = gw.w->hover_element.ptr(); e; e = e->parent()) hovered += e->has_state(html::state::hover);
  if (hovered < state.range(0) + 1) state.SkipWithError("the pointer did not reach the foot of the chain");
}

// One 60 Hz frame of n boxes whose colour transitions run, stepped and painted. The pointer
// rests in the body's margin, on the root: the root's hover starts them.
void animated_elements_frame(benchmark::State& state) {
  winapi_testing::use_manual_clock(true);
  {
    growth_window gw;
    std::string page =
        "<style>.t { display: inline-block; width: 4px; height: 4px; background-color: black;"
        "transition: background-color 1000s linear } html:hover .t { background-color: blue }</style>" +
        repeated(int(state.range(0)), [](int) { return std::string("<div class='t'></div>"); });
    if (!gw.show(page)) state.SkipWithError("the page did not load");
    gw.move_pointer(2, 2);
    if (gw.w->animated_elements.length() < size_t(state.range(0))) state.SkipWithError("the transitions did not start");
    for (auto _ : state) {
      winapi_testing::advance_clock(16);
      growth_pump();
    }
  }
  winapi_testing::use_manual_clock(false);
}

// n children of one element removed first to last.
void children_removed_first_to_last(benchmark::State& state) {
  html::element_handle parent(new html::element(html::tag::id_div));
  for (auto _ : state) {
    state.PauseTiming();
    for (int64_t i = 0; i < state.range(0); ++i) parent->append_child(html::element_handle(new html::element(html::tag::id_p)), nullptr);
    state.ResumeTiming();
    while (html::node* n = parent->get_first_child()) n->remove_from_parent(true, nullptr);
  }
}

struct growth_shape {
  const char* name;
  void (*run)(benchmark::State&);
  int64_t size;
};

const growth_shape growth_shapes[] = {
    {"inline_spans_shown", inline_spans_shown, 5000},
    {"pre_lines_shown", pre_lines_shown, 20000},
    {"pre_span_lines_shown", pre_span_lines_shown, 20000},
    {"unknown_tags_shown", unknown_tags_shown, 10000},
    {"div_chain_shown", div_chain_shown, 50000},
    {"span_chain_shown", span_chain_shown, 20000},
    {"compound_selector_shown", compound_selector_shown, 2500},
    {"paragraph_repainted", paragraph_repainted, 125000},
    {"span_chain_hovered", span_chain_hovered, 2000},
    {"animated_elements_frame", animated_elements_frame, 10000},
    {"children_removed_first_to_last", children_removed_first_to_last, 10000},
};

}  // namespace

int main(int argc, char** argv) {
  // Without the built-in tags and properties no style applies and nothing can be hovered.
  html::init_name_registries(true);
  mswin::application::instance();
  for (const growth_shape& s : growth_shapes)
    benchmark::RegisterBenchmark(s.name, s.run)->Arg(s.size)->Arg(s.size * 2)->Unit(benchmark::kMillisecond);
  return run_with_ratios(argc, argv, [](cpu_times& times) {
    for (const growth_shape& s : growth_shapes) {
      std::string label = std::string(s.name) + ", " + std::to_string(s.size * 2) + " to " + std::to_string(s.size);
      times.print_ratio(label.c_str(), std::string(s.name) + "/" + std::to_string(s.size * 2),
                        std::string(s.name) + "/" + std::to_string(s.size));
    }
  });
}
