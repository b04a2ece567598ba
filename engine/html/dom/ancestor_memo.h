// The answers of one upward search, remembered for a pass that asks it of many elements of the
// same branch (a restyle walk, a hover change, a flush): every element climbed through learns
// the answer too, so that a deep chain is climbed once in all rather than once per element.
// A pass holds one only while it changes nothing that the search tests.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "html/dom/element.h"

namespace html {

class ancestor_memo {
public:
  // The first element from e up (through `up`) that `stop` accepts; when the climb runs out,
  // what `last` answers for the topmost element reached.
  template <class Up, class Stop, class Last>
  element* find(element* e, Up up, Stop stop, Last last) {
    climbed.clear();
    element* found = nullptr;
    for (element* x = e; x;) {
      if (auto at = known.find(x); at != known.end()) {
        found = at->second.answer.ptr();
        break;
      }
      climbed.push_back(x);
      if (stop(x)) {
        found = x;
        break;
      }
      element* next = up(x);
      if (!next) {
        found = last(x);
        break;
      }
      x = next;
    }
    for (element* x : climbed) known.emplace(x, entry{element_handle(x), element_handle(found)});
    return found;
  }
  void clear() { known.clear(); }

private:
  // Both held, so that no address is reused for another element while it is remembered.
  struct entry {
    element_handle key, answer;
  };
  std::unordered_map<const element*, entry> known;
  std::vector<element*> climbed;
};

// Puts a memo in the slot for the scope's time, unless an enclosing pass put one there already
// (or there is no slot: a pass without a view).
class ancestor_memo_scope {
public:
  explicit ancestor_memo_scope(ancestor_memo** slot) : slot(slot) {
    if (!slot || *slot) return;
    own = std::make_unique<ancestor_memo>();
    *slot = own.get();
  }
  ~ancestor_memo_scope() {
    if (own) *slot = nullptr;
  }
  ancestor_memo_scope(const ancestor_memo_scope&) = delete;
  ancestor_memo_scope& operator=(const ancestor_memo_scope&) = delete;

private:
  ancestor_memo** slot;
  std::unique_ptr<ancestor_memo> own;
};

}  // namespace html
