// The layout tests' box-tree comparison with expected dumps kept in tests/html/layout/dumps/.
// Setting VELKO_UPDATE_DUMPS rewrites the expected files from what the tests produce.
#pragma once

#include <string>

#include "box_tree_text.h"

namespace box_tree {

// Empty when the dump matches the file dumps/<name>.txt, else a message with both texts.
std::string compare_with_file(const std::string& name, const std::string& actual);

}  // namespace box_tree

#define EXPECT_BOX_TREE(name, v, root) EXPECT_EQ(box_tree::compare_with_file(name, box_tree::dump(v, root)), "")
