// The thread's paragraphs computed ahead: the records in document order with the place of their
// nodes among the block's children, handed to the worker in batches, the edit count when the
// forecast ended, and the place of the next record the layout is expected to ask for: it asks in
// document order, so a look a few records ahead finds each. A record taken is let go at once.
// A record the worker has not reached when the layout asks for it is computed here from what
// was gathered; while the worker computes a long one asked for, the records queued last are
// computed here meanwhile, so that a page of a few long paragraphs is computed from both ends.
// Pages with little text, and processes that may run on one processor only, start no worker.
#include "platform/windows/d2d/text_prefetch.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "html/dom/edit_count.h"
#include "html/dom/element.h"
#include "html/dom/element_lang.h"
#include "html/layout/text_block_forecast.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/text_analysis.h"
#include "platform/windows/d2d/text_worker.h"

namespace d2d::text_prefetch {
namespace {

// Records go to the worker this many at a time, or as soon as they hold this much text; the
// first batch waits for a page with as much.
constexpr size_t prefetch_batch = 32;
constexpr size_t prefetch_batch_units = 4096;
// A paragraph that takes the worker long enough to compute for the main thread to help.
constexpr uint32_t prefetch_help_units = 1024;
// How far past (or before) the expected record a block is looked for.
constexpr size_t prefetch_look = 32;

// A record and the block's children it was gathered from.
struct prefetch_record {
  tool::handle<text_analysis> record;
  uint32_t first_node = 0, node_count = 0;
};

// An element and its language.
struct lang_memo {
  const html::element* e = nullptr;
  tool::ustring lang;
};

struct prefetched {
  int depth = 0;
  bool queued = false;
  IDWriteFactory* factory = nullptr;
  uint64_t edits = 0;
  std::vector<prefetch_record> records;
  // The last block gathered and the two layout parents whose language blocks took last, the
  // latest at lang_hit. The forecast's walk lets no element go, so their addresses name them.
  lang_memo lang_block, lang_parents[2];
  int lang_hit = 0;
  // The first record not yet handed to the worker and the text units from it on, and the next
  // record the layout is expected to ask for.
  size_t unqueued = 0, unqueued_units = 0, next = 0;

  ~prefetched() { let_go(); }

  void let_go() {
    if (queued) text_worker::claim_all();
    queued = false;
    records.clear();
    unqueued = unqueued_units = next = 0;
    lang_block = lang_parents[0] = lang_parents[1] = {};
    lang_hit = 0;
  }

  // The index of the block's record in [from, to); the count of records when it is not there.
  size_t find(const html::element* block, size_t from, size_t to) const {
    for (size_t i = from; i < to; ++i)
      if (records[i].record && records[i].record->block() == block) return i;
    return records.size();
  }

  // Hands the records gathered since the last batch to the worker.
  void queue_batch() {
    text_analysis* batch[prefetch_batch];
    while (unqueued < records.size()) {
      size_t n = std::min(prefetch_batch, records.size() - unqueued);
      for (size_t i = 0; i < n; ++i) batch[i] = records[unqueued + i].record.ptr();
      if (!text_worker::queue(std::span<text_analysis* const>(batch, n), factory)) return;
      queued = true;
      unqueued += n;
    }
    unqueued_units = 0;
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

// The block's language as its own reading gives it. A block without one of its own or read
// before takes its layout parent's: the last block's (an inline block in a paragraph), else
// one of the two parents met last (a section's rows, a row's inline blocks), else the parent's
// own reading. Siblings ask it once instead of each climbing to it.
const tool::ustring& prefetch_block_lang(prefetched& p, html::element* block) {
  html::element* parent = html::lang_parent_of(*block);
  lang_memo* kept = p.lang_parents;
  if (!parent) {
    p.lang_block.lang = block->get_lang();
  } else if (parent == kept[p.lang_hit].e) {
    p.lang_block.lang = kept[p.lang_hit].lang;
  } else {
    // The parent met less lately makes room.
    p.lang_hit ^= 1;
    lang_memo& other = kept[p.lang_hit];
    if (parent != other.e) {
      other.e = parent;
      other.lang = parent == p.lang_block.e ? p.lang_block.lang : parent->get_lang();
    }
    p.lang_block.lang = other.lang;
  }
  p.lang_block.e = block;
  return p.lang_block.lang;
}

void prefetch_gather(prefetched& p, html::view* v, html::element* block, tool::slice<html::node_handle> nodes) {
  const html::node_handle* children = block->children.begin();
  if (nodes.length && (nodes.start < children || nodes.start + nodes.length > block->children.end())) return;
  tool::handle<text_analysis> r(new text_analysis(v, block));
  r->gather(nodes, &prefetch_block_lang(p, block));
  if (!r->text_length || !r->computes_anywhere()) return;
  p.unqueued_units += r->text_length;
  p.records.push_back({std::move(r), uint32_t(nodes.length ? nodes.start - children : 0), uint32_t(nodes.length)});
  if (p.records.size() - p.unqueued >= prefetch_batch || p.unqueued_units >= prefetch_batch_units) p.queue_batch();
}

// Computes a record taken back from the worker or never reached by it, finding fonts as the
// worker may not.
void prefetch_compute(const prefetched& p, text_analysis* r) {
  IDWriteTextAnalyzer* analyzer = thread_text_analyzer(p.factory);
  r->worker_outcome = analyzer ? r->compute(analyzer, true) : text_analysis::outcome::failed;
  r->worker_state.store(text_worker::state::computed, std::memory_order_relaxed);
}

}  // namespace

bool has_second_processor() {
  DWORD_PTR mine = 0, all = 0;
  return GetProcessAffinityMask(GetCurrentProcess(), &mine, &all) && (mine & (mine - 1)) != 0;
}

void start(html::view* v, html::element* root) {
  prefetched& p = thread_prefetch();
  if (p.depth++ > 0 || !v || !root || !has_second_processor()) return;
  p.factory = prefetch_factory();
  if (!p.factory) return;
  // A layout nested in the forecast's styling takes nothing.
  p.edits = UINT64_MAX;
  html::forecast_text_blocks(v, root, [&](html::element* block, tool::slice<html::node_handle> nodes) {
    prefetch_gather(p, v, block, nodes);
  });
  // The forecast's own steps (styles computed, layout parents set) change nothing that another
  // of its records read: the records hold the tree as it is now.
  p.edits = html::edit_count();
  if (p.queued) p.queue_batch();
  else p.let_go();
}

void end() {
  prefetched& p = thread_prefetch();
  if (p.depth > 0 && --p.depth == 0) p.let_go();
}

tool::handle<text_analysis> take(html::view* v, html::element* block, tool::slice<html::node_handle> nodes) {
  prefetched& p = thread_prefetch();
  // A layout nested in the forecast (a behavior attached as it styles lays the page out), or
  // one after an edit, takes nothing: a record taken would leave a hole in what the forecast
  // still hands to the worker.
  if (html::edit_count() != p.edits) return nullptr;
  size_t at = p.find(block, p.next, std::min(p.records.size(), p.next + prefetch_look));
  if (at != p.records.size()) p.next = at + 1;
  // A block asked for out of order is looked for a little behind too.
  else at = p.find(block, p.next - std::min(p.next, prefetch_look), p.next);
  if (at == p.records.size()) return nullptr;
  prefetch_record& ahead = p.records[at];
  // A block is taken once: claimed, its record answers no more.
  tool::handle<text_analysis> r = std::move(ahead.record);
  // Waiting for a long paragraph, the main thread computes shorter ones from the end meanwhile;
  // waiting for a short one takes about as long as computing another would.
  while (r->text_length >= prefetch_help_units &&
         r->worker_state.load(std::memory_order_acquire) == text_worker::state::computing)
    if (text_analysis* last = text_worker::take_back(r->text_length)) prefetch_compute(p, last);
    else break;
  const bool computed = text_worker::claim(r.ptr());
  if (r->get_view() != v || nodes.length != ahead.node_count ||
      ahead.first_node + nodes.length > block->children.length())
    return nullptr;
  const html::node_handle* children = block->children.begin() + ahead.first_node;
  for (size_t i = 0; i < nodes.length; ++i)
    if (nodes[i].ptr() != children[i].ptr()) return nullptr;
  // Not reached by the worker: it holds what was gathered, untouched.
  if (!computed) prefetch_compute(p, r.ptr());
  return r->worker_outcome == text_analysis::outcome::done ? r : nullptr;
}

}  // namespace d2d::text_prefetch
