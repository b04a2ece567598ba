// The view's event machinery against its floors: functors posted from four threads and drained
// by the idle pass, against the same items through a locked queue woken by uv_async_send on a
// libuv loop; and behavior events routed to the deepest element of a 50-deep chain in a
// 10,000-element document, against a loop making the same element calls on the same chain.
#include <uv.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "ratio_reporter.h"
#include "html/dom/document.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/view/dispatch.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"

namespace {

constexpr int posting_threads = 4;
constexpr int posted_items = 100000;

class bench_view : public html::view {
public:
  tool::handle<html::document> doc;
  html::document* get_document() const override { return doc.ptr(); }
};

void post_and_idle(benchmark::State& state) {
  tool::handle<bench_view> v(new bench_view());
  for (auto _ : state) {
    std::atomic<int> ran{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < posting_threads; ++t)
      posters.emplace_back([&] {
        for (int i = 0; i < posted_items / posting_threads; ++i) v->call([&ran] { ran.fetch_add(1, std::memory_order_relaxed); }, false);
      });
    while (ran.load(std::memory_order_relaxed) < posted_items) v->do_idle();
    for (std::thread& t : posters) t.join();
  }
}

// The peer: a locked queue of the same callables, drained by the loop on each async wake-up.
struct uv_queue {
  std::mutex lock;
  std::vector<std::function<void()>> items;
  uv_async_t wake;
};

void uv_async_queue(benchmark::State& state) {
  uv_loop_t loop;
  uv_loop_init(&loop);
  for (auto _ : state) {
    uv_queue q;
    std::atomic<int> ran{0};
    q.wake.data = &q;
    uv_async_init(&loop, &q.wake, [](uv_async_t* a) {
      auto* queue = static_cast<uv_queue*>(a->data);
      std::vector<std::function<void()>> taken;
      {
        std::lock_guard<std::mutex> guard(queue->lock);
        taken.swap(queue->items);
      }
      for (auto& f : taken) f();
    });
    std::vector<std::thread> posters;
    for (int t = 0; t < posting_threads; ++t)
      posters.emplace_back([&] {
        for (int i = 0; i < posted_items / posting_threads; ++i) {
          {
            std::lock_guard<std::mutex> guard(q.lock);
            q.items.push_back([&ran] { ran.fetch_add(1, std::memory_order_relaxed); });
          }
          uv_async_send(&q.wake);
        }
      });
    while (ran.load(std::memory_order_relaxed) < posted_items) uv_run(&loop, UV_RUN_NOWAIT);
    for (std::thread& t : posters) t.join();
    uv_close(reinterpret_cast<uv_handle_t*>(&q.wake), nullptr);
    uv_run(&loop, UV_RUN_DEFAULT);
  }
  uv_loop_close(&loop);
}

constexpr int chain_depth = 50;
constexpr int document_elements = 10000;
constexpr int sent_events = 100000;

// A document of 10,000 elements: a 50-deep chain and siblings spread along it.
struct chain_document {
  tool::handle<bench_view> v{new bench_view()};
  html::element* deepest = nullptr;
  chain_document() {
    html::init_name_registries(true);
    v->doc = new html::document(u"http://bench/page.htm", html::tag::id_html);
    v->doc->attach_view(v.ptr());
    html::element* at = v->doc.ptr();
    int made = 0;
    for (int level = 0; level < chain_depth; ++level) {
      for (int i = 0; i < document_elements / chain_depth - 1; ++i, ++made) at->append_child(html::element_handle(new html::element(html::tag::id_p)), nullptr);
      html::element_handle next(new html::element(html::tag::id_div));
      at->append_child(next, nullptr);
      at = next.ptr();
    }
    deepest = at;
  }
  ~chain_document() { v->doc->dispose_node(v.ptr()); }
};

void send_to_deepest(benchmark::State& state) {
  chain_document d;
  for (auto _ : state)
    for (int i = 0; i < sent_events; ++i) {
      html::event_behavior e(d.deepest, 1);
      d.v->send_event(e);
    }
}

// The floor: the same element calls, down the chain and back up, with no routing around them.
void plain_chain_calls(benchmark::State& state) {
  chain_document d;
  std::vector<html::element*> chain;
  for (html::element* e = d.deepest; e; e = e->parent()) chain.push_back(e);
  for (auto _ : state)
    for (int i = 0; i < sent_events; ++i) {
      html::event_behavior e(d.deepest, 1);
      for (size_t k = chain.size(); k-- > 0;) chain[k]->handle_behavior_event(d.v.ptr(), e);
      for (html::element* at : chain) at->handle_behavior_event(d.v.ptr(), e);
    }
}

}  // namespace

BENCHMARK(post_and_idle)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(uv_async_queue)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(send_to_deepest)->Unit(benchmark::kMillisecond);
BENCHMARK(plain_chain_calls)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return run_with_ratios(argc, argv, [](cpu_times& times) {
    times.print_ratio("100,000 functors from 4 threads / uv_async_send queue", "post_and_idle/real_time", "uv_async_queue/real_time");
    times.print_ratio("100,000 events to a 50-deep element / plain calls", "send_to_deepest", "plain_chain_calls");
  });
}
