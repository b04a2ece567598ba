// Sorting a range of an element's element children with a host comparator: an in-place
// quicksort over an explicit stack of runs (median of three, the middle moved to the front;
// runs under 10 items by insertion). Every loop is bounded by its run, so a comparator that
// answers inconsistently reorders the range in some way but never reaches outside it. The
// children are then rebuilt from the elements alone; the text and comment children the
// rebuild leaves out are detached cleanly.
#include <algorithm>
#include <utility>

#include "api/element_tree_entries.h"
#include "api/entry_frame.h"
#include "api/layout_if_unsized.h"
#include "tool/containers/array.h"

namespace engine_api {

namespace {

struct sort_item {
  html::node_handle element;
  trovex_handle handle;
};

class child_sorter {
public:
  child_sorter(tool::array<sort_item>& items, trovex_comparator compare, void* param)
      : items_(items), compare_(compare), param_(param) {}

  void sort(size_t first, size_t end) {
    tool::array<std::pair<size_t, size_t>> runs;  // inclusive bounds
    if (end - first > 1) runs.push({first, end - 1});
    while (!runs.is_empty()) {
      auto [lo, hi] = runs.pop();
      if (hi - lo + 1 < 10) {
        insertion_sort(lo, hi);
        continue;
      }
      size_t pivot = partition(lo, hi);
      // The smaller side waits on the stack last, so it is sorted first and the stack stays
      // logarithmic whatever the comparator answers.
      std::pair<size_t, size_t> left{lo, pivot}, right{pivot + 1, hi + 1};  // half-open here
      if (left.second - left.first < right.second - right.first) std::swap(left, right);
      for (auto side : {left, right})
        if (side.second - side.first > 1) runs.push({side.first, side.second - 1});
    }
  }

private:
  bool less(size_t a, size_t b) {
    // A caller that gave up is asked nothing more; the rest of the sort keeps the order.
    return caller_waits() && compare_(items_[a].handle, items_[b].handle, param_) < 0;
  }
  void swap(size_t a, size_t b) { std::swap(items_[a], items_[b]); }

  void insertion_sort(size_t lo, size_t hi) {
    for (size_t i = lo + 1; i <= hi; ++i)
      for (size_t j = i; j > lo && less(j, j - 1); --j) swap(j, j - 1);
  }

  // Puts the median of the middle, the second and the last item at lo and partitions around
  // it; answers the pivot's final place.
  size_t partition(size_t lo, size_t hi) {
    swap(lo, lo + (hi - lo) / 2);
    if (less(hi, lo + 1)) swap(hi, lo + 1);
    if (less(lo, lo + 1)) swap(lo, lo + 1);
    if (less(hi, lo)) swap(hi, lo);
    size_t i = lo, j = hi + 1;
    for (;;) {
      do ++i;
      while (i < hi && less(i, lo));
      do --j;
      while (j > lo && less(lo, j));
      if (i >= j) break;
      swap(i, j);
    }
    swap(lo, j);
    return j;
  }

  tool::array<sort_item>& items_;
  trovex_comparator compare_;
  void* param_;
};

// The element's children become the sorted elements alone, each numbered anew; the others
// leave with their parent link cleared.
void rebuild_children(html::element* e, tool::array<sort_item>& items) {
  html::node_list old = std::move(e->children);
  for (html::node_handle& n : old) {
    if (n->is_element()) continue;
    n->clear_parent();
    n->set_index(-1);
  }
  for (size_t i = 0; i < items.length(); ++i) {
    items[i].element->set_index(int32_t(i));
    e->children.push(std::move(items[i].element));
  }
  e->internal_flags &= ~uint32_t(html::flag::children_numbered);
}

}  // namespace

int32_t element_sort_children(trovex_handle element, uint32_t first, uint32_t end, trovex_comparator compare,
                              void* param) {
  return element_view_entry(element, compare != nullptr, arguments_test::after_handle, not_shown,
                            [first, end, compare, param](html::element* e, html::view* v) {
    tool::array<sort_item> items;
    for (const html::node_handle& n : e->children)
      if (n->is_element()) items.push({n, handle_of(n.ptr())});
    size_t from = std::min<size_t>(first, items.length()), to = std::min<size_t>(end, items.length());
    if (from >= to) return int32_t(ok);
    // The comparator names the children by their handles: with the table full, nothing moves.
    for (size_t i = from; i < to; ++i)
      if (!items[i].handle) return int32_t(failed);
    child_sorter(items, compare, param).sort(from, to);
    rebuild_children(e, items);
    e->restyle_now(v);
    e->drop_layout(v);
    layout_if_unsized(e, v);
    v->refresh_element_area(e, {});
    return int32_t(ok);
  });
}

}  // namespace engine_api
