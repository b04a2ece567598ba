// Applying the accumulated blocks of an element to its computed style, and the accumulators
// that threads lend to cascades.
#include "html/style/matched_styles.h"

#include <memory>
#include <vector>

#include "html/css/style_def.h"
#include "html/style/style.h"
#include "tool/containers/hash.h"

namespace html {

namespace {

// One list per thread, so leases need no lock; whatever is idle is freed when the thread ends.
thread_local std::vector<std::unique_ptr<matched_styles>> idle_accumulators;

}  // namespace

void matched_styles::clear() {
  entries.clear();
  pseudo_element_mask = 0;
  mark_rules.clear();
  has_animated_style = false;
  flags = 0;
  style_set = tool::string();
  style_set_named = false;
}

uint32_t matched_styles::blocks_hash() const {
  // Neither the states nor the style set enter this hash; the cache adds the states itself.
  uint32_t h = tool::hash_of(flags ^ (pseudo_element_mask << 16));
  for (const entry& e : entries)
    h = tool::hash_combine(h, tool::hash_of(uint64_t(uintptr_t(e.block.ptr()))) ^ (uint32_t(e.origin) << 1) ^ e.important);
  return h;
}

matched_rules::matched_rules(const matched_styles& m, uint64_t states, uint32_t blocks_hash)
    : states(states), blocks_hash(blocks_hash), flags(m.flags), pseudo_element_mask(m.pseudo_element_mask), style_set(m.style_set),
      style_set_named(m.style_set_named) {
  entries.reserve(m.entries.length());
  for (const matched_styles::entry& e : m.entries) entries.push(e);
}

// Entries are appended while the other fields are overwritten, so the accumulator should arrive
// empty.
void matched_rules::fill(matched_styles& out) const {
  for (const matched_styles::entry& e : entries) out.entries.push(e);
  out.flags = flags;
  out.pseudo_element_mask = pseudo_element_mask;
  out.style_set = style_set;
  out.style_set_named = style_set_named;
}

matched_styles_lease::matched_styles_lease() {
  if (idle_accumulators.empty()) {
    acc_ = new matched_styles();
    return;
  }
  // Ownership passes to the lease, so a nested lease cannot pick up the same accumulator.
  acc_ = idle_accumulators.back().release();
  idle_accumulators.pop_back();
}

matched_styles_lease::~matched_styles_lease() {
  // Clearing here releases the block handles at once and gives the next borrower an empty
  // accumulator.
  acc_->clear();
  idle_accumulators.emplace_back(acc_);
}

void matched_styles::add_style(style* s) {
  entries.push(entry{s, computed_origin, 0});
  if (s && s->animator_copy) has_animated_style = true;
}

bool matched_styles::apply(style* target, context* ctx, bool important_pass) const {
  // Every block's variables first: a var() takes the value the cascade ends with, even when a
  // later block sets it.
  if (!important_pass)
    for (const entry& e : entries)
      if (e.block) e.block->apply_vars(target);
  bool applied = false;
  // The |= does not short-circuit, so every eligible block is applied even after one has reported
  // a change. Entries with a null block are skipped.
  for (const entry& e : entries)
    if (e.block && (important_pass || !e.important)) applied |= e.block->apply_to(ctx, target, e.origin, important_pass);
  // Replaces the target's flags rather than merging them, even when no block applied anything.
  target->flags = flags;
  return applied;
}

}  // namespace html
