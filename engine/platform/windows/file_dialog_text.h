// The texts the file dialogs exchange with the system: the filter in the system's form, the
// initial path split into folder and name, and the chosen paths read from the file buffer.
#pragma once

#include "tool/containers/array.h"
#include "tool/text/string.h"

namespace mswin {

// "Text|*.txt|All|*.*" as "Text\0*.txt\0All\0*.*\0\0": every '|' a NUL, one more NUL at the end.
tool::array<char16_t> system_filter(tool::wchars filter);

struct initial_path {
  tool::ustring folder;  // with its last '\'
  tool::ustring name;
};

// Split at the last '\' (the path's '/' are '\' already): at most 260 characters of name and
// 256 of folder; a path without one is both name and folder.
initial_path split_initial_path(tool::wchars path);

// The paths the file buffer holds: one path, or in a multiple selection a folder and then the
// names, each ending with a NUL and the list with an empty string. Every '/' becomes '\'.
tool::array<tool::ustring> chosen_paths(tool::wchars buffer, bool multiple);

}  // namespace mswin
