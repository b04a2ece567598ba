// Icons by name from the installed icon themes ("Adwaita", then "hicolor"), as PNG files in
// their "SIZExSIZE/CONTEXT" folders.
#pragma once

#include <string>
#include <vector>

namespace winapi {

struct icon_image;

// The first of the names that a theme holds, at the size nearest `size` (a larger one when
// two are as near); false when no theme holds any of them.
bool load_theme_icon(const std::vector<std::string>& names, int size, icon_image& out);

}  // namespace winapi
