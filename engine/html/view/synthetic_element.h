// Elements the engine makes itself rather than the markup, such as the anonymous blocks that
// layout wraps around runs of inline content. One is nobody's child (its index says so) and
// holds its children as layout structure, not as the document's.
#pragma once

#include <cstdint>

#include "html/dom/element.h"

namespace html {

element_handle create_synthetic_element(uint32_t tag);

}  // namespace html
