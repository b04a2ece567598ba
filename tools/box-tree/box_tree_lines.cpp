// Box-tree dump lines read back into records.
#include "box_tree_lines.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <utility>

namespace box_tree {

std::vector<box_line> read_lines(const std::string& dump) {
  std::vector<box_line> boxes;
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);) {
    // Lines without a position, such as those of elements with no box, give no record.
    size_t at = line.find(" at ");
    if (at == std::string::npos) continue;
    box_line b;
    size_t start = line.find_first_not_of(' ');
    // The dump indents by two spaces a level, so four leading spaces mean depth 2.
    b.depth = int(start / 2);
    b.name = line.substr(start, line.find(' ', start) - start);
    sscanf(line.c_str() + at, " at %d,%d size %dx%d", &b.x, &b.y, &b.width, &b.height);
    // The leading space in each label keeps " border=" from matching inside " inner-border=". An
    // absent label leaves its edges at zero.
    for (auto [label, quad] : {std::pair<const char*, int*>{" margin=", b.margin}, {" border=", b.border}, {" padding=", b.padding}})
      if (size_t p = line.find(label); p != std::string::npos)
        sscanf(line.c_str() + p + strlen(label), "%d,%d,%d,%d", &quad[0], &quad[1], &quad[2], &quad[3]);
    // The nearest line above one level up is the layout parent.
    if (b.depth > 0) {
      b.document_x = b.x, b.document_y = b.y;
      for (size_t j = boxes.size(); j-- > 0;)
        if (boxes[j].depth == b.depth - 1) {
          // The parent's document position is already final, as parents precede children: a box at
          // 10 in a parent at 5 gets 15.
          b.document_x += boxes[j].document_x, b.document_y += boxes[j].document_y;
          break;
        }
    }
    boxes.push_back(b);
  }
  return boxes;
}

}  // namespace box_tree
