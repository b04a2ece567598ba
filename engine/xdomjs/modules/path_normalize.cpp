// Segments are kept as slices of the input and joined once at the end.
#include "xdomjs/modules/path_normalize.h"

#include "tool/containers/array.h"

namespace qjs {
namespace {

// Treats the kept segments as a stack: normalize_path feeds them in order to keep_segment, where
// ".." pops the one before it. "a/./b/../c/" keeps a, pushes and pops b, keeps c, and comes out as
// "a/c/".
constexpr tool::wchars dot_segment(u".");
constexpr tool::wchars parent_segment(u"..");

void keep_segment(tool::array<tool::wchars>& kept, tool::wchars segment) {
  if (segment == dot_segment) return;
  if (segment == parent_segment && !kept.is_empty() && !(kept.last() == parent_segment)) {
    kept.pop();
    return;
  }
  kept.push(segment);
}

}  // namespace

tool::ustring normalize_path(tool::wchars path) {
  bool trailing = path.length && path.last() == u'/';
  // Taken off before splitting so that it adds no empty last segment; "/" alone leaves one empty
  // segment and gets its slash back at the end.
  tool::wchars rest = trailing ? path.head(path.length - 1) : path;
  tool::array<tool::wchars> kept;
  for (;;) {
    int64_t slash = rest.index_of(u'/');
    if (slash < 0) break;
    keep_segment(kept, rest.head(size_t(slash)));
    rest = rest.sub(size_t(slash) + 1);
  }
  keep_segment(kept, rest);
  tool::ustring out;
  for (size_t i = 0; i < kept.length(); ++i) {
    if (i) out.append(u'/');
    out.append(kept[i]);
  }
  if (trailing) out.append(u'/');
  return out;
}

}  // namespace qjs
