// The engine function table against peers doing the same work in one run:
// - walking a document element by element through the table (first child, next sibling,
//   parent) and querying its "p" elements, on the view's thread, against libxml2's tree API
//   walking and filtering the same tree; the document has 100,000 elements, each of which keeps
//   the handle the walk gave it, so the table grows to hold them all;
// - a call marshalled from another thread to a window's thread (post, wake, run, wait) against
//   GLib's g_main_context_invoke_full handing a function to a thread running a GMainLoop and
//   waiting on a condition for it;
// - resolving handles against std::unordered_map<uint64_t, void*> lookups, with and without a
//   lock around the map (the table always takes its own).
#include <benchmark/benchmark.h>
#include <glib.h>
#include <libxml/tree.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <unordered_map>
#include <vector>

#include "api/handle_registry.h"
#include "api/trovex_api.h"
#include "html/dom/document.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/window.h"
#include "ratio_reporter.h"
#include "sectioned_document.h"

namespace {

constexpr int sections = 1000;
constexpr int per_section = 99;
constexpr int elements_in_document = sections * (per_section + 1);
constexpr int marshalled_calls = 200;

// ---- Walking and querying ----

class bench_view : public html::view {
public:
  tool::handle<html::document> doc;
  html::document* get_document() const override { return doc.ptr(); }
};

struct our_document {
  tool::handle<bench_view> view{new bench_view()};
  trovex_handle root = 0;
  our_document() {
    trovex::handle_registry::instance().allocate();
    view->doc = build_sectioned_ours(sections, per_section);
    view->doc->attach_view(view.ptr());
    root = trovex::handle_registry::instance().handle_of(view->doc.ptr(), *view->doc, trovex::kind_node);
  }
  ~our_document() {
    view->doc->attach_view(nullptr);
    view->doc = nullptr;
  }
};

// Elements below the root in document order, through the table.
int walk_ours(const trovex_api& api, trovex_handle root) {
  int count = 0;
  trovex_handle at = 0;
  api.element_child_at(root, 0, &at);
  while (at) {
    ++count;
    trovex_handle next = 0;
    if (api.element_child_at(at, 0, &next) == 0 && next) {
      at = next;
      continue;
    }
    // No child: the next sibling of the nearest ancestor that has one.
    while (at != root && api.node_next_sibling(at, &next) != 0) api.element_parent(at, &at);
    at = at == root ? 0 : next;
  }
  return count;
}

int query_ours(const trovex_api& api, trovex_handle root) {
  int count = 0;
  auto counter = [](trovex_handle, void* param) {
    ++*static_cast<int*>(param);
    return int32_t(0);
  };
  api.element_query_all(root, u"p", counter, &count);
  return count;
}

// The same walk over libxml2's tree; with `only_p`, the elements named "p".
int walk_libxml2(xmlNodePtr root, bool only_p) {
  int count = 0;
  xmlNodePtr at = xmlFirstElementChild(root);
  while (at) {
    if (!only_p || std::strcmp(reinterpret_cast<const char*>(at->name), "p") == 0) ++count;
    if (xmlNodePtr child = xmlFirstElementChild(at)) {
      at = child;
      continue;
    }
    while (at != root && !xmlNextElementSibling(at)) at = at->parent;
    at = at == root ? nullptr : xmlNextElementSibling(at);
  }
  return count;
}

void ours_walk_and_query(benchmark::State& state) {
  our_document d;
  const trovex_api& api = *trovex::get_api();
  for (auto _ : state) {
    int walked = walk_ours(api, d.root), queried = query_ours(api, d.root);
    if (walked != elements_in_document || queried != sections * per_section) state.SkipWithError("wrong counts");
    benchmark::DoNotOptimize(walked + queried);
  }
}

void libxml2_walk_and_query(benchmark::State& state) {
  xmlDocPtr doc = build_sectioned_libxml2(sections, per_section);
  xmlNodePtr root = xmlDocGetRootElement(doc);
  for (auto _ : state) {
    int walked = walk_libxml2(root, false), queried = walk_libxml2(root, true);
    if (walked != elements_in_document || queried != sections * per_section) state.SkipWithError("wrong counts");
    benchmark::DoNotOptimize(walked + queried);
  }
  xmlFreeDoc(doc);
}

// ---- Marshalled calls ----

// A window on a thread of its own running its message loop until it is closed.
class window_thread {
public:
  window_thread() {
    thread_ = std::thread([this] {
      mswin::application::instance();
      html::window_params params = mswin::frame_window_params({0, 0, 64, 64}, true);
      params.style = WS_POPUP;
      tool::handle<d2d::frame_window> w(new d2d::frame_window(params));
      w->create_window();
      hwnd_ = w->get_hwnd();
      MSG msg;
      while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      DestroyWindow(w->get_hwnd());
    });
    while (!hwnd_.load()) std::this_thread::yield();
  }
  ~window_thread() {
    PostThreadMessageW(GetWindowThreadProcessId(hwnd_.load(), nullptr), WM_QUIT, 0, 0);
    thread_.join();
  }
  HWND hwnd() const { return hwnd_.load(); }

private:
  std::atomic<HWND> hwnd_{nullptr};
  std::thread thread_;
};

void ours_marshalled_call(benchmark::State& state) {
  window_thread ui;
  const trovex_api& api = *trovex::get_api();
  for (auto _ : state) {
    for (int i = 0; i < marshalled_calls; ++i) {
      trovex_handle root = 1;
      if (api.window_root_element(ui.hwnd(), &root) != 0 || root != 0) state.SkipWithError("not marshalled");
    }
  }
}

struct glib_call {
  GMutex lock;
  GCond done;
  bool finished = false;
  trovex_handle answer = 1;
};

void glib_invoke(benchmark::State& state) {
  GMainContext* context = g_main_context_new();
  GMainLoop* loop = g_main_loop_new(context, FALSE);
  std::thread runner([&] {
    g_main_context_push_thread_default(context);
    g_main_loop_run(loop);
    g_main_context_pop_thread_default(context);
  });
  while (!g_main_loop_is_running(loop)) std::this_thread::yield();
  glib_call call;
  g_mutex_init(&call.lock);
  g_cond_init(&call.done);
  auto work = [](gpointer data) -> gboolean {
    auto* c = static_cast<glib_call*>(data);
    g_mutex_lock(&c->lock);
    c->answer = 0;  // the same answer as the window's root element of an empty window
    c->finished = true;
    g_cond_signal(&c->done);
    g_mutex_unlock(&c->lock);
    return G_SOURCE_REMOVE;
  };
  for (auto _ : state) {
    for (int i = 0; i < marshalled_calls; ++i) {
      call.finished = false;
      call.answer = 1;
      g_main_context_invoke_full(context, G_PRIORITY_DEFAULT, work, &call, nullptr);
      g_mutex_lock(&call.lock);
      while (!call.finished) g_cond_wait(&call.done, &call.lock);
      g_mutex_unlock(&call.lock);
      if (call.answer != 0) state.SkipWithError("not run");
    }
  }
  g_main_loop_quit(loop);
  g_main_context_wakeup(context);
  runner.join();
  g_mutex_clear(&call.lock);
  g_cond_clear(&call.done);
  g_main_loop_unref(loop);
  g_main_context_unref(context);
}

// ---- Handle resolution ----

struct resolution_set {
  trovex::handle_registry table;
  std::vector<tool::handle<tool::resource>> objects;
  std::vector<uint64_t> order;
  std::unordered_map<uint64_t, void*> map;
  resolution_set() {
    table.allocate();
    for (int i = 0; i < elements_in_document; ++i) {
      objects.push_back(new html::element(0));
      uint64_t h = table.register_object(objects.back().ptr(), trovex::kind_node);
      map.emplace(h, objects.back().ptr());
      order.push_back(h);
    }
    std::shuffle(order.begin(), order.end(), std::mt19937(5));
  }
};

void ours_resolve(benchmark::State& state) {
  resolution_set s;
  for (auto _ : state) {
    uintptr_t sum = 0;
    for (uint64_t h : s.order) sum += reinterpret_cast<uintptr_t>(s.table.lookup(h));
    benchmark::DoNotOptimize(sum);
  }
}

void map_resolve_locked(benchmark::State& state) {
  resolution_set s;
  std::mutex lock;
  for (auto _ : state) {
    uintptr_t sum = 0;
    for (uint64_t h : s.order) {
      std::lock_guard<std::mutex> guard(lock);
      auto it = s.map.find(h);
      sum += reinterpret_cast<uintptr_t>(it == s.map.end() ? nullptr : it->second);
    }
    benchmark::DoNotOptimize(sum);
  }
}

void map_resolve(benchmark::State& state) {
  resolution_set s;
  for (auto _ : state) {
    uintptr_t sum = 0;
    for (uint64_t h : s.order) {
      auto it = s.map.find(h);
      sum += reinterpret_cast<uintptr_t>(it == s.map.end() ? nullptr : it->second);
    }
    benchmark::DoNotOptimize(sum);
  }
}

}  // namespace

BENCHMARK(ours_walk_and_query)->Unit(benchmark::kMillisecond);
BENCHMARK(libxml2_walk_and_query)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_marshalled_call)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(glib_invoke)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ours_resolve)->Unit(benchmark::kMicrosecond);
BENCHMARK(map_resolve_locked)->Unit(benchmark::kMicrosecond);
BENCHMARK(map_resolve)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  html::init_name_registries(true);
  xmlInitParser();
  return run_with_ratios(argc, argv, [](cpu_times& times) {
    times.print_ratio("walk and query, to libxml2's tree", "ours_walk_and_query", "libxml2_walk_and_query");
    times.print_ratio("marshalled call, to GLib's invoke", "ours_marshalled_call/real_time", "glib_invoke/real_time");
    times.print_ratio("handle resolution, to a locked map", "ours_resolve", "map_resolve_locked");
    times.print_ratio("handle resolution, to a map", "ours_resolve", "map_resolve");
  });
}
