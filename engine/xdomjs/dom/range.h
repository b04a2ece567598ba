// The native range behind the script Range class: two positions, each a node, an offset and
// the side flag the node's position operations give; an unset offset is offset_unset.
#pragma once

#include <cstdint>

#include "html/dom/node.h"
#include "tool/resource.h"

namespace qjs {

class range : public tool::resource {
public:
  static constexpr int32_t offset_unset = INT32_MIN;

  // Declared in this order so that destruction releases the end node, then the start node.
  html::node_handle start_node;
  int32_t start_offset = offset_unset;
  uint8_t start_flag = 0;
  html::node_handle end_node;
  int32_t end_offset = offset_unset;
  uint8_t end_flag = 0;
};

}  // namespace qjs
