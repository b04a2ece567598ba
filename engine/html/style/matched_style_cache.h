// Computed styles remembered by what made them: the parent's style, the tag, the states and
// the matched declaration blocks in cascade order. Elements that match the same rules under
// the same parent style take the style computed for the first of them without applying the
// blocks again. Only pooled parent styles, which never change in place, are keys; the key
// holds them and the blocks, so that no address is reused while an entry names it.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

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

  // The style remembered for these inputs; null when there is none.
  style* find(const style& parent, uint32_t tag, uint64_t states, const matched_styles& matched) const;
  void remember(const style& parent, uint32_t tag, uint64_t states, const matched_styles& matched,
                const tool::handle<style>& computed);
  void clear();
  size_t size() const { return entries_.size(); }

private:
  struct entry {
    tool::handle<style> parent;
    uint32_t tag = 0;
    uint64_t states = 0;
    uint32_t flags = 0;
    uint32_t pseudo_elements = 0;
    std::vector<matched_styles::entry> blocks;
    tool::handle<style> computed;
    bool matches(const style& parent, uint32_t tag, uint64_t states, const matched_styles& matched) const;
  };

  static uint32_t hash_of(const style& parent, uint32_t tag, uint64_t states, const matched_styles& matched);

  std::unordered_multimap<uint32_t, entry> entries_;
};

}  // namespace html
