// A walk over the caret positions from one bookmark to another, inclusive, by the nodes'
// next-position moves; the characters each move passes over are collected.
#pragma once

#include "html/dom/bookmark.h"
#include "tool/containers/array.h"

namespace html {

class view;

class range_walker {
public:
  // The ends are put in document order and their after flags resolved.
  range_walker(view* v, bookmark start, bookmark end);
  // The next position; false at the end, and when a move does not advance.
  bool next(bookmark& out);
  // The characters passed over so far.
  const tool::array<char16_t>& text() const { return text_; }

private:
  bool walking_ = false;
  view* view_;
  bookmark start_, end_, current_;
  tool::array<char16_t> text_;
};

}  // namespace html
