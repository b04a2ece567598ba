// The box tree as text: one line per layout box (tag with id or first class, layout kind,
// position in its layout parent, size, the edges that are set), indented by depth; a text
// block shows its lines with their text. Shared by the layout tests and the demo.
#pragma once

#include <string>

namespace html {
class element;
class view;
}  // namespace html

namespace box_tree {

std::string dump(html::view* v, html::element* root);

}  // namespace box_tree
