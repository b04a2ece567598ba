// The pixel operators of Image composition: the Porter-Duff operators and the blend modes on
// premultiplied 0xAARRGGBB words, found by their script names.
#pragma once

#include <string_view>

#include "gool/color.h"

namespace qjs {

// Composes `count` source words into the destination words in order, each destination word
// replaced by the operator of it and its source word. The two may overlap: a word already
// written is read as it now is.
using compose_row = void (*)(gool::argb* destination, const gool::argb* source, int count);

// The operator of the exact, case-sensitive name; null for any other.
compose_row find_compose_operator(std::string_view name);

}  // namespace qjs
