// The box tree as text: one line per layout box (tag with id or first class, layout kind,
// position in its layout parent, size, the edges that are set), indented by depth, and the
// comparison with expected dumps kept in tests/html/layout/dumps/. Setting VELKO_UPDATE_DUMPS
// rewrites the expected files from what the tests produce.
#pragma once

#include <string>

namespace html {
class element;
class view;
}  // namespace html

namespace box_tree {

std::string dump(html::view* v, html::element* root);

// Empty when the dump matches the file dumps/<name>.txt, else a message with both texts.
std::string compare_with_file(const std::string& name, const std::string& actual);

}  // namespace box_tree

#define EXPECT_BOX_TREE(name, v, root) EXPECT_EQ(box_tree::compare_with_file(name, box_tree::dump(v, root)), "")
