// Computed styles remembered by what made them: the parent's style, the tag, the states and
// the matched declaration blocks in cascade order. Elements that match the same rules under
// the same parent style take the style computed for the first of them without applying the
// blocks again. Only pooled parent styles, which never change in place, are keys; the key
// holds them and the blocks, so that no address is reused while an entry names it.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "html/style/matched_styles.h"
#include "tool/resource.h"

namespace html {

class style;

class matched_style_cache {
public:
  // Past this many entries the cache starts again empty.
  static constexpr size_t capacity = 4096;

  // Out of line: the entries hold styles, complete only in the source file.
  matched_style_cache();
  ~matched_style_cache();
  matched_style_cache(const matched_style_cache&) = delete;
  matched_style_cache& operator=(const matched_style_cache&) = delete;

  // Whether a style computed under this parent style may be remembered at all.
  static bool parent_is_key(const style& parent);

  // The style remembered for these inputs with the record of what was matched; nulls when
  // there is none.
  struct hit {
    style* computed = nullptr;
    matched_rules* matched = nullptr;
  };
  // blocks_hash is matched.blocks_hash().
  hit find(const style& parent, uint32_t tag, uint64_t states, const matched_styles& matched, uint32_t blocks_hash) const;
  // The states are the record's.
  void remember(const style& parent, uint32_t tag, matched_rules* matched, const tool::handle<style>& computed);
  void clear();
  size_t size() const { return entries_.size(); }

private:
  struct entry {
    tool::handle<style> parent;
    uint32_t tag = 0;
    tool::handle<matched_rules> matched;
    tool::handle<style> computed;
    bool matches(const style& parent, uint32_t tag, uint64_t states, const matched_styles& matched) const;
  };

  static uint32_t hash_of(const style& parent, uint32_t tag, uint64_t states, uint32_t blocks_hash);

  std::unordered_multimap<uint32_t, entry> entries_;
};

}  // namespace html
