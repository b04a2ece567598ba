// Reading the filter text into ranges, and testing a unit against them.
#include "html/behaviors/char_filter.h"

#include <utility>

namespace html::behavior {

char_filter::char_filter(tool::wchars text) : set_(true) {
  size_t i = 0;
  if (i < text.length && text[i] == u'^') negated_ = true, ++i;
  if (i < text.length && text[i] == u'~') ranges_.push_back({u'~', u'~'}), ++i;
  while (i < text.length) {
    char16_t first = text[i++];
    if (first == u'\\') {
      // A backslash at the very end ends the set.
      if (i >= text.length) break;
      first = text[i++];
    }
    char16_t last = first;
    if (i + 1 < text.length && text[i] == u'~') {
      last = text[i + 1];
      i += 2;
      if (last == u'\\' && i < text.length) last = text[i++];
      if (last < first) std::swap(first, last);
    }
    ranges_.push_back({first, last});
  }
}

bool char_filter::allows(char16_t c) const {
  if (!set_) return true;
  bool listed = false;
  for (const unit_range& r : ranges_) listed |= c >= r.first && c <= r.last;
  return listed != negated_;
}

}  // namespace html::behavior
