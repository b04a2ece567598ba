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
  if (parent.ptr() != &p || tag != t || states != s || flags != m.flags || pseudo_elements != m.pseudo_element_mask ||
      blocks.size() != m.entries.length())
    return false;
  for (size_t i = 0; i < blocks.size(); ++i) {
    const matched_styles::entry& e = m.entries[i];
    if (blocks[i].block.ptr() != e.block.ptr() || blocks[i].origin != e.origin || blocks[i].important != e.important)
      return false;
  }
  return true;
}

uint32_t matched_style_cache::hash_of(const style& parent, uint32_t tag, uint64_t states, const matched_styles& m) {
  uint32_t h = tool::hash_of(uint64_t(uintptr_t(&parent)));
  h = tool::hash_combine(h, tool::hash_of(tag));
  h = tool::hash_combine(h, tool::hash_of(states));
  h = tool::hash_combine(h, tool::hash_of(m.flags ^ (m.pseudo_element_mask << 16)));
  for (const matched_styles::entry& e : m.entries)
    h = tool::hash_combine(h, tool::hash_of(uint64_t(uintptr_t(e.block.ptr()))) ^ (uint32_t(e.origin) << 1) ^ e.important);
  return h;
}

style* matched_style_cache::find(const style& parent, uint32_t tag, uint64_t states,
                                 const matched_styles& matched) const {
  if (entries_.empty()) return nullptr;
  auto [from, to] = entries_.equal_range(hash_of(parent, tag, states, matched));
  for (; from != to; ++from)
    if (from->second.matches(parent, tag, states, matched)) return from->second.computed.ptr();
  return nullptr;
}

void matched_style_cache::remember(const style& parent, uint32_t tag, uint64_t states, const matched_styles& matched,
                                   const tool::handle<style>& computed) {
  if (entries_.size() >= capacity) entries_.clear();
  entry e{const_cast<style*>(&parent), tag, states, matched.flags, matched.pseudo_element_mask, {}, computed};
  e.blocks.reserve(matched.entries.length());
  e.blocks.assign(matched.entries.begin(), matched.entries.end());
  entries_.emplace(hash_of(parent, tag, states, matched), std::move(e));
}

}  // namespace html
