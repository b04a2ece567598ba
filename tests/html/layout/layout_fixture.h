// Test support for layout: markup parsed into a document, every element styled from its tag's
// display and its own "style" attribute (declarations through the style-sheet parser), laid
// out as the root of a view at a client size, and dumped as its box tree.
#pragma once

#include <string>

#include "html/dom/document.h"
#include "html/view/view.h"

namespace layout_test {

struct laid_out {
  tool::handle<html::view> view;
  tool::handle<html::document> doc;
  std::string dump;
};

// Parses and styles the markup without laying it out.
tool::handle<html::document> styled_document(const std::string& markup);
// Parses, styles and lays the document out at width x height.
laid_out lay_out(const std::string& markup, int width, int height);

}  // namespace layout_test
