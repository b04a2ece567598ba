// Fuzzes reading tree paths back into positions: over a document of the input's markup, paths
// of any entries (negative, past the children, odd, huge) under any of its elements must give
// a position inside that element, the element's own place in its parent (a first step past its
// children) or none, and a position inside reads back from its own path.
#include <cstdint>
#include <cstdlib>

#include "fuzz_document.h"
#include "html/dom/bookmark.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_document page(data, size);
  html::element_list elements;
  page.collect(elements);
  fuzz_bytes in = page.ops();
  while (in.more()) {
    html::element* root = elements[in.byte() % elements.length()].ptr();
    tool::array<int32_t> path;
    for (int n = in.small(12); n > 0; --n) path.push(in.small(4) ? int32_t(in.small(16)) : int32_t(in.word()));
    html::bookmark b = html::bookmark::from_tree_path(path.to_slice(), root);
    if (!b.is_valid() || (b.target.ptr() == root->parent() && b.pos == root->get_index())) continue;
    if (!b.target->is_inside(root, true)) std::abort();
    if (b.pos < 0 || b.pos >= (1 << 29)) continue;
    tool::array<int32_t> again;
    b.to_tree_path(again, root);
    if (!html::bookmark::from_tree_path(again.to_slice(), root).same_as(b)) std::abort();
  }
  return 0;
}
