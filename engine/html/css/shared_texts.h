// The texts a parse meets again and again in selectors (class names, ids, attribute values),
// made once: every compound that names one holds the same string. A large sheet names a few
// thousand classes in tens of thousands of compounds.
#pragma once

#include <cstddef>

#include "tool/containers/array.h"
#include "tool/text/slice.h"
#include "tool/text/string.h"

namespace html {

class shared_texts {
public:
  // The string of the text, made at its first sight.
  tool::ustring of(tool::wchars text);

private:
  void grow();

  // Open addressing over a power of two of slots, at most half of them used; an empty string
  // is a free slot.
  tool::array<tool::ustring> slots_;
  size_t used_ = 0;
};

}  // namespace html
