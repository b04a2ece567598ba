// File-system paths from "file://" and "home://" URLs, for the places that open files named
// either way.
#pragma once

#include "tool/string.h"

namespace tool {

// "file://x": x percent-decoded (as UTF-8) and made a full path; "home://x": the same,
// resolved against the executable's folder; any other text is returned as it is.
ustring file_path_of(wchars text);

}  // namespace tool
