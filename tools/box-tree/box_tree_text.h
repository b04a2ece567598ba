// The box tree as text: one line per layout box (tag with id or first class, layout kind,
// position in its layout parent, size, the edges that are set), indented by depth; a text
// block shows its lines with their text; on request each block and flow with children also shows
// its rows and columns (counts, members, extents). Shared by the layout tests and the demo.
#pragma once

#include <string>

namespace html {
class element;
class view;
}  // namespace html

namespace box_tree {

enum class detail { boxes, rows_and_columns };

std::string dump(html::view* v, html::element* root, detail level = detail::boxes);

}  // namespace box_tree
