// A resumable walk over the positions between two bookmarks, forwards or backwards, stepping
// with the nodes' own position steps; or, as the range walker, forwards through the layout
// with the end included, collecting the characters passed over.
#pragma once

#include "html/dom/bookmark.h"
#include "html/dom/caret_loop_guard.h"
#include "html/dom/caret_walk_path.h"
#include "tool/containers/array.h"

namespace html {

class view;

class caret_walker {
public:
  // The ends are put in document order and their after flags resolved.
  caret_walker(const bookmark& start, const bookmark& end, bool forward);
  // The next position; false once the walk is over. A caret walk stays over; a range walk
  // starts again from its start on the next call.
  bool next(bookmark& out);
  // The character the last step passed over.
  char16_t passed() const { return ch_; }
  // Moves a forward walk to a later position without yielding the ones between (a writer that
  // has written a whole node goes on after it); the next call steps on from there.
  void skip_to(const bookmark& b);

protected:
  // A range walk: steps by caret moves of the view's layout, yields the end too.
  caret_walker(view* v, const bookmark& start, const bookmark& end);
  // The characters the layout steps passed over so far.
  tool::array<char16_t> text_;

private:
  bool step();
  bool past_end() const;
  bool finish();

  enum walk_state : uint8_t { walk_first, walk_forward, walk_backward, walk_done };
  walk_state state_ = walk_first;
  view* view_ = nullptr;
  bookmark start_, end_, current_;
  caret_loop_guard guard_{bookmark()};
  // The current position's path, ordered against the end (forwards) or the start (backwards).
  caret_walk_path path_;
  bool forward_;
  char16_t ch_ = 0;
};

}  // namespace html
