// The result string itself is the stack of kept segments after the root: a ".." cuts it back to
// its last "/", never into the root.
#include "tool/url/normalize_path.h"

#include "tool/text/ascii.h"

namespace tool {

namespace {

const wchars dot(u".");
const wchars dot_dot(u"..");

// "/" or a drive with its "/" ("C:/"), or nothing for a relative path.
size_t root_length(wchars path) {
  if (path.length >= 1 && path[0] == u'/') return 1;
  if (path.length >= 3 && ascii::is_letter(path[0]) && path[1] == u':' && path[2] == u'/') return 3;
  return 0;
}

// The kept segments after a root of `root` characters.
class segment_stack {
public:
  explicit segment_stack(wchars root) : kept_(root), root_(root.length) {}

  void push(wchars segment) {
    if (count_ == 0 && root_ == 0 && segment.empty()) return;  // it would make the path absolute
    if (count_++ > 0) kept_.append(u'/');
    kept_.append(segment);
  }
  // A ".." removes the last segment unless that is a ".." too; at the root it is dropped.
  void climb() {
    if (count_ > 0 && !(last() == dot_dot))
      pop();
    else if (root_ == 0)
      push(dot_dot);
  }
  // The kept text; a trailing "/" after the root's own only when a segment is left.
  ustring result(bool trailing_slash) {
    if (trailing_slash && count_ > 0) kept_.append(u'/');
    return kept_;
  }

private:
  size_t after_last_slash() const {
    int64_t slash = kept_.to_slice().last_index_of(u'/');
    return slash < 0 ? 0 : size_t(slash) + 1;
  }
  wchars last() const { return kept_.to_slice().sub(after_last_slash()); }
  void pop() {
    size_t start = after_last_slash();
    // the "/" before the segment goes with it, unless it is the root's
    kept_.set_length(--count_ == 0 ? root_ : start - 1);
  }

  ustring kept_;
  size_t root_;
  size_t count_ = 0;
};

}  // namespace

ustring normalize_path(wchars path) {
  if (path.empty()) return ustring();
  size_t root = root_length(path);
  segment_stack kept(path.head(root));
  path.prune(root);
  bool trailing_slash = !path.empty() && path.last() == u'/';
  if (trailing_slash) path = path.head(path.length - 1);
  for (;;) {
    int64_t slash = path.index_of(u'/');
    wchars segment = slash < 0 ? path : path.head(size_t(slash));
    if (segment == dot_dot)
      kept.climb();
    else if (!(segment == dot))
      kept.push(segment);
    if (slash < 0) break;
    path.prune(size_t(slash) + 1);
  }
  return kept.result(trailing_slash);
}

}  // namespace tool
