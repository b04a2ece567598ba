/*
 * Looks up computed styles by a 32-bit hash of the parent style's address, tag, states and matched
 * blocks, then confirms each candidate field by field. A caller first asks parent_is_key, then
 * find, and after a miss computes the style and hands it to remember with its record. Neither find
 * nor remember checks the parent itself.
 */
#include "html/style/matched_style_cache.h"

#include "html/style/style.h"
#include "tool/containers/hash.h"

namespace html {

matched_style_cache::matched_style_cache() = default;
matched_style_cache::~matched_style_cache() = default;

void matched_style_cache::clear() { entries_.clear(); }

bool matched_style_cache::parent_is_key(const style& parent) {
  return !parent.is_placeholder() && !parent.unshareable && !parent.animator_copy;
}

bool matched_style_cache::entry::matches(const style& p, uint32_t t, uint64_t s, const matched_styles& m) const {
  const matched_rules& r = *matched;
  if (parent.ptr() != &p || tag != t || r.states != s || r.flags != m.flags || r.pseudo_element_mask != m.pseudo_element_mask ||
      r.entries.length() != m.entries.length())
    return false;
  // Blocks are compared by identity and position, not content, so the same blocks in another order
  // do not match.
  for (size_t i = 0; i < r.entries.length(); ++i) {
    const matched_styles::entry& a = r.entries[i];
    const matched_styles::entry& e = m.entries[i];
    if (a.block.ptr() != e.block.ptr() || a.origin != e.origin || a.important != e.important) return false;
  }
  return true;
}

uint32_t matched_style_cache::hash_of(const style& parent, uint32_t tag, uint64_t states, uint32_t blocks_hash) {
  uint32_t h = tool::hash_of(uint64_t(uintptr_t(&parent)));
  h = tool::hash_combine(h, tool::hash_of(tag));
  h = tool::hash_combine(h, tool::hash_of(states));
  return tool::hash_combine(h, blocks_hash);
}

// The returned pointers are not owning: clear, or a remember that finds the cache full, can drop
// the entry behind them.
matched_style_cache::hit matched_style_cache::find(const style& parent, uint32_t tag, uint64_t states,
                                                   const matched_styles& matched, uint32_t blocks_hash) const {
  if (entries_.empty()) return {};
  auto [from, to] = entries_.equal_range(hash_of(parent, tag, states, blocks_hash));
  // Different inputs can share a hash, so every entry under it is tested.
  for (; from != to; ++from)
    if (from->second.matches(parent, tag, states, matched)) return {from->second.computed.ptr(), from->second.matched.ptr()};
  return {};
}

void matched_style_cache::remember(const style& parent, uint32_t tag, matched_rules* matched,
                                   const tool::handle<style>& computed) {
  if (entries_.size() >= capacity) entries_.clear();
  // States and hash come from the record, so they must equal what find will be given.
  entries_.emplace(hash_of(parent, tag, matched->states, matched->blocks_hash), entry{const_cast<style*>(&parent), tag, matched, computed});
}

}  // namespace html
