// The URL that a host's text for a window to load names: "./" and "../" read against the
// process's current directory, a full Windows path or a bare path become "file:" URLs, and
// anything with a scheme is escaped as a URL.
#pragma once

#include "tool/text/string.h"

namespace engine_api {

// Empty when the text reads against the current directory and that cannot be read.
tool::string load_url_target(tool::wchars text);

}  // namespace engine_api
