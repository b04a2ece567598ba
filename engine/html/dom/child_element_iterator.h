// A resumable walk over an element's child elements: each call gives the next one, and after
// the last the walk starts over.
#pragma once

#include "html/dom/element.h"

namespace html {

class child_element_iterator {
public:
  explicit child_element_iterator(element* parent) : parent_(parent) {}

  bool next(element*& out) {
    current_ = current_ ? current_->get_next_element_sibling() : parent_->get_first_element_child();
    out = current_;
    return current_ != nullptr;
  }

private:
  element* parent_;
  element* current_ = nullptr;
};

}  // namespace html
