// The thread's paragraphs computed ahead: the records in document order and an index from
// block to record. Pages with few paragraphs start no worker: gathering them once more costs
// less than the thread.
#include "platform/windows/d2d/text_prefetch.h"

#include <unordered_map>
#include <vector>

#include "html/dom/element.h"
#include "html/layout/text_block_forecast.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/text_analysis.h"
#include "platform/windows/d2d/text_worker.h"

namespace d2d::text_prefetch {
namespace {

// Fewer paragraphs than this are not worth a thread.
constexpr size_t prefetch_min_records = 32;

struct prefetched {
  int depth = 0;
  bool queued = false;
  std::vector<tool::handle<text_analysis>> records;
  std::unordered_map<const html::element*, text_analysis*> by_block;

  ~prefetched() { let_go(); }

  void let_go() {
    if (queued) text_worker::claim_all();
    queued = false;
    by_block.clear();
    records.clear();
  }
};

prefetched& thread_prefetch() {
  thread_local prefetched p;
  return p;
}

IDWriteFactory* prefetch_factory() {
  mswin::application* app = mswin::application::instance();
  if (!app || !app->is_of_type(application::type_id())) return nullptr;
  return static_cast<application*>(app)->write_factory();
}

void prefetch_gather(prefetched& p, html::view* v, html::element* block, tool::slice<html::node_handle> nodes) {
  tool::handle<text_analysis> r(new text_analysis(v, block));
  r->gather(nodes);
  if (!r->text_length || !r->computes_anywhere()) return;
  r->keep_input();
  p.by_block.emplace(block, r.ptr());
  p.records.push_back(std::move(r));
}

}  // namespace

void start(html::view* v, html::element* root) {
  prefetched& p = thread_prefetch();
  if (p.depth++ > 0 || !v || !root) return;
  IDWriteFactory* factory = prefetch_factory();
  if (!factory) return;
  html::forecast_text_blocks(v, root, [&](html::element* block, tool::slice<html::node_handle> nodes) {
    prefetch_gather(p, v, block, nodes);
    // The worker starts once the page has enough paragraphs, and takes each as it is gathered.
    if (p.records.size() < prefetch_min_records) return;
    if (p.records.size() == prefetch_min_records) {
      for (const tool::handle<text_analysis>& r : p.records) p.queued = text_worker::queue(r.ptr(), factory) || p.queued;
    } else if (p.queued) {
      text_worker::queue(p.records.back().ptr(), factory);
    }
  });
  if (!p.queued) p.let_go();
}

void end() {
  prefetched& p = thread_prefetch();
  if (p.depth > 0 && --p.depth == 0) p.let_go();
}

text_analysis* take(const text_analysis& fresh) {
  prefetched& p = thread_prefetch();
  if (p.by_block.empty()) return nullptr;
  auto found = p.by_block.find(fresh.block());
  if (found == p.by_block.end()) return nullptr;
  text_analysis* ahead = found->second;
  // A block is taken once: one laid out again is analysed afresh.
  p.by_block.erase(found);
  if (!text_worker::claim(ahead) || ahead->worker_outcome != text_analysis::outcome::done) return nullptr;
  return ahead->same_input(fresh) ? ahead : nullptr;
}

}  // namespace d2d::text_prefetch
