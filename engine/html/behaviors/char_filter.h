// The character filter of the text editors' "filter" setting: a set of UTF-16 units written as
// units and ranges ("a~z"), "\" making the next unit literal, a leading "^" negating the set and
// a "~" right after it (or at the start) standing for itself.
#pragma once

#include <cstdint>
#include <vector>

#include "tool/text/string.h"

namespace html::behavior {

class char_filter {
public:
  // No filter: every unit allowed.
  char_filter() = default;
  explicit char_filter(tool::wchars text);
  bool is_set() const { return set_; }
  bool allows(char16_t c) const;

private:
  struct unit_range {
    char16_t first, last;
  };
  std::vector<unit_range> ranges_;
  bool negated_ = false;
  bool set_ = false;
};

}  // namespace html::behavior
