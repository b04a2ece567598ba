// The slow paths of the small-block caches: refilling from the shared spare or from a new
// chunk, and handing a cache back when its thread ends.
#include "tool/small_blocks.h"

#include <cstdlib>
#include <utility>

namespace tool::memory {

void block_spare::free_chunks() {
  std::lock_guard guard(lock_);
  while (link* c = chunks_) {
    chunks_ = c->next;
    std::free(c);
  }
  for (link*& l : lists_) l = nullptr;
  regions_ = nullptr;
}

// The spare's blocks of class c, or else one of its runs; false when it has neither.
bool small_blocks::refill_from_spare(size_t c) {
  std::lock_guard guard(spare_->lock_);
  if (link* list = spare_->lists_[c]) {
    spare_->lists_[c] = list->next_list;
    lists_[c] = list;
    return true;
  }
  if (block_spare::region* r = spare_->regions_) {
    spare_->regions_ = r->next;
    run_ = reinterpret_cast<char*>(r);
    run_end_ = r->end;
    return true;
  }
  return false;
}

void* small_blocks::take_new(size_t size) {
  if (void* p = take_cached(size)) return p;
  if (refill_from_spare(class_of(size)))
    if (void* p = take_cached(size)) return p;
  // The first granule of a chunk links it into the spare's list of chunks.
  char* chunk = static_cast<char*>(std::malloc(chunk_size));
  if (!chunk) return nullptr;
  {
    std::lock_guard guard(spare_->lock_);
    auto* c = reinterpret_cast<link*>(chunk);
    c->next = spare_->chunks_;
    spare_->chunks_ = c;
  }
  run_ = chunk + granule;
  run_end_ = chunk + chunk_size;
  return take_cached(size);
}

void small_blocks::hand_back() {
  std::lock_guard guard(spare_->lock_);
  for (size_t c = 0; c < block_spare::class_count; ++c) {
    link* list = std::exchange(lists_[c], nullptr);
    if (!list) continue;
    list->next_list = spare_->lists_[c];
    spare_->lists_[c] = list;
  }
  if (size_t(run_end_ - run_) >= sizeof(block_spare::region)) {
    auto* r = reinterpret_cast<block_spare::region*>(run_);
    r->next = spare_->regions_;
    r->end = run_end_;
    spare_->regions_ = r;
  }
  run_ = run_end_ = nullptr;
}

}  // namespace tool::memory
