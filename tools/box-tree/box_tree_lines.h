// A box-tree dump read back: one record per box line, for tests that check geometry against it.
#pragma once

#include <string>
#include <vector>

namespace box_tree {

// Where the box sits in its layout parent and in the document (the positions of its layout
// ancestors added, the root's left out), its content size and its edges (left, top, right,
// bottom), all in device pixels.
struct box_line {
  int depth = 0;
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;
  int document_x = 0, document_y = 0;
  int margin[4] = {}, border[4] = {}, padding[4] = {};
};

std::vector<box_line> read_lines(const std::string& dump);

}  // namespace box_tree
