// File-system paths: splitting, full paths, paths relative to the executable, and a
// file-exists test. Results use "/" as the separator.
#pragma once

#include "tool/text/string.h"

namespace tool {

struct path_parts {
  ustring drive;      // "C:" or empty
  ustring folder;     // up to and with the last separator
  ustring file_name;  // without the extension
  ustring extension;  // from the last "." of the name, with it
};

// Empty parts when the path is missing or a part is too long.
path_parts split_path(wchars path);
// The absolute path with "/" separators; the input unchanged when it cannot be resolved.
ustring full_path(wchars path);
bool path_is_relative(wchars path);
// A relative path taken from the executable's folder; an absolute one unchanged.
ustring home_path(wchars path);
// Something that is not a folder exists at the path.
bool file_exists(wchars path);

}  // namespace tool
