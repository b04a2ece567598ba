// An editing context over a root element for tests and fuzz targets of undoable edits: the
// selection is two bookmarks and every root query answers the root.
#pragma once

#include "html/behaviors/editing_actions.h"

namespace test_support {

struct plain_editing : html::behavior::editing_ctx {
  html::element* root = nullptr;
  html::bookmark caret, anchor;

  html::element* get_root() override { return root; }
  html::element* root_for_node(html::node*) override { return root; }
  html::element* root_for_bookmark(const html::bookmark&) override { return root; }
  bool set_selection(html::view*, const html::bookmark& c, const html::bookmark& a) override {
    caret = c;
    anchor = a.is_live() ? a : c;
    return true;
  }
  bool move_caret_in_root(html::view*, html::bookmark&, int, gool::point) override { return false; }
  html::bookmark get_caret() override { return caret; }
  html::bookmark get_anchor() override { return anchor; }
};

}  // namespace test_support
