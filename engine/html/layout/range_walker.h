// A walk over the caret positions from one bookmark to another, both included, by the layout's
// next-position moves; the characters each move passes over are collected.
#pragma once

#include "html/dom/caret_walker.h"

namespace html {

class range_walker : public caret_walker {
public:
  // The ends are put in document order and their after flags resolved.
  range_walker(view* v, const bookmark& start, const bookmark& end) : caret_walker(v, start, end) {}
  // The characters passed over so far.
  const tool::array<char16_t>& text() const { return text_; }
};

}  // namespace html
