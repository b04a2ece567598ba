// A resumable walk over the positions between two bookmarks, forwards or backwards, stepping
// with the nodes' own position steps.
#pragma once

#include "html/dom/bookmark.h"
#include "tool/containers/array.h"

namespace html {

class caret_walker {
public:
  // The ends are put in document order and their after flags resolved.
  caret_walker(const bookmark& start, const bookmark& end, bool forward);
  // The next position; false once the walk is over, and from then on.
  bool next(bookmark& out);
  // The character the last step passed over.
  char16_t passed() const { return ch_; }

private:
  bool yield(bookmark& out);
  bool finish();

  enum walk_state : uint8_t { walk_first, walk_forward, walk_backward, walk_done };
  walk_state state_ = walk_first;
  bookmark start_, end_, current_;
  tool::array<int32_t> end_path_, path_;
  bool forward_;
  char16_t ch_ = 0;
};

}  // namespace html
