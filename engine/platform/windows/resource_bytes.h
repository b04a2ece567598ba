// A URL's bytes loaded at once: through a window's sources when there is one, else the
// built-in archive for "trovex:" URLs and the host's loader hook for the rest.
#pragma once

#include "tool/containers/array.h"
#include "tool/text/slice.h"

namespace html {
class view;
}  // namespace html

namespace mswin {

// Empty when the URL could not be loaded.
tool::array<uint8_t> load_resource_bytes(tool::chars url, html::view* window);

}  // namespace mswin
