// The result string itself is the stack of kept segments: a ".." cuts it back to its last "/".
#include "tool/url/normalize_path.h"

namespace tool {

namespace {

const wchars dot(u".");
const wchars dot_dot(u"..");

wchars last_segment(const ustring& kept) {
  wchars s = kept.to_slice();
  int64_t slash = s.last_index_of(u'/');
  return slash < 0 ? s : s.sub(size_t(slash) + 1);
}

void drop_last_segment(ustring& kept) {
  int64_t slash = kept.to_slice().last_index_of(u'/');
  if (slash <= 0)
    kept.clear();
  else
    kept.set_length(size_t(slash));
}

}  // namespace

ustring normalize_path(wchars path) {
  if (path.empty()) return ustring();
  bool trailing_slash = path.last() == u'/';
  if (trailing_slash) path = path.head(path.length - 1);

  ustring kept;
  size_t count = 0;
  for (;;) {
    int64_t slash = path.index_of(u'/');
    wchars segment = slash < 0 ? path : path.head(size_t(slash));
    if (segment == dot_dot && count > 0 && !(last_segment(kept) == dot_dot)) {
      drop_last_segment(kept);
      --count;
    } else if (!(segment == dot)) {
      if (count++ > 0) kept.append(u'/');
      kept.append(segment);
    }
    if (slash < 0) break;
    path.prune(size_t(slash) + 1);
  }
  if (trailing_slash) kept.append(u'/');
  return kept;
}

}  // namespace tool
