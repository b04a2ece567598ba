// What the cascade reads of an element's ancestors, kept along the style walk: the chain of its
// parents for matching (selector_parent), with a counting Bloom filter of their tags, ids and
// class names and the count of lists among them. The thread keeps one chain; bringing it to an
// element pops the entries that are not the element's ancestors and pushes those missing, found
// by climbing from the element's parent to the first entry kept, so styling a tree in document
// order costs a step or two per element however deep it is. A change to what it reads (a parent
// link, an id or a class, a popup made: ancestry_changes) empties it.
#pragma once

#include <array>
#include <cstdint>

#include "tool/containers/array.h"
#include "tool/containers/hash_table.h"
#include "tool/weak.h"

namespace html {

class element;
class style_def;

class style_ancestors {
public:
  // The thread's chain, brought to the ancestors of e.
  static style_ancestors& of(element& e);

  // False when a compound that must match an ancestor of e (one joined to the subject through
  // child and descendant combinators alone) names a tag, an id or a class that no ancestor
  // carries: such a chain cannot match, and its search would climb to the root in vain. True
  // otherwise, also where a rare collision of the filter lets a chain through.
  bool may_match(element& e, const style_def& subject);
  // The UL, OL and DIR elements among e and its parents.
  int list_nesting(element& e);

private:
  struct entry {
    tool::weak_handle<element> e;
    // Its names' hashes in names_, from here up to the next entry's.
    uint32_t first_name = 0;
    // The lists among the entries up to this one, and those of them whose parent for matching
    // is not their parent (a popup or a generated element, matched under its owner).
    uint32_t lists = 0, bends = 0;
  };
  static constexpr uint32_t filter_bits = 12;
  static constexpr uint32_t filter_mask = (1u << filter_bits) - 1;

  void bring_to(element& e);
  // The entry count up to and including x when x is an entry; 0 when it is not.
  size_t entries_through(const element* x) const;
  void push(element& x);
  void pop_to(size_t count);
  void count(uint32_t hash, int32_t by);
  bool may_hold(uint32_t hash) const { return counts_[hash & filter_mask] && counts_[(hash >> filter_bits) & filter_mask]; }

  tool::array<entry> entries_;
  tool::array<uint32_t> names_;
  // Where each element pushed was put; stale places are told apart by the entry found there.
  tool::hash_table<const element*, uint32_t> places_;
  tool::array<element*> climb_;
  std::array<uint32_t, size_t(1) << filter_bits> counts_{};
  // The count of ancestry changes when the chain was last brought.
  uint64_t changes_ = UINT64_MAX;
};

}  // namespace html
