// A spell checker for one language: it reports each misspelled span of a text with its first
// suggestion (empty when it has none).
#pragma once

#include <cstdint>

#include "tool/function_ref.h"
#include "tool/resource.h"
#include "tool/text/string.h"

namespace tool {

class spell_checker : public resource {
public:
  using report = function_ref<void(uint32_t start, uint32_t length, wchars suggestion)>;
  // Calls the report for each misspelled span, offsets in code units of the text.
  virtual void check(wchars text, report misspelled) = 0;
};

}  // namespace tool
