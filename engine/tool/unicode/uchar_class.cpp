// Character classes: each class is a sorted list of inclusive ranges searched by bisection; the
// masks of a code point are computed once and kept in a process-wide cache behind one mutex.
#include "tool/unicode/uchar_class.h"

#include "tool/containers/hash_table.h"
#include "tool/lock.h"
#include "tool/text/ascii.h"
#include "tool/unicode/uchar_tables.h"

namespace tool {

namespace {

struct mask_cache {
  mutex lock;
  hash_table<uint32_t, uchar_masks> masks{8037};
};

// Never destroyed, so that classes stay answerable while other statics are torn down.
mask_cache& cache() {
  static mask_cache* the_cache = new mask_cache;
  return *the_cache;
}

constexpr uchar_masks space_classes =
    class_masks({uchar_class::space_separator, uchar_class::line_separator, uchar_class::paragraph_separator});
constexpr uchar_masks separating_bidi = class_masks({uchar_class::bidi_b, uchar_class::bidi_s, uchar_class::bidi_ws});
constexpr uchar_masks letter_classes =
    class_masks({uchar_class::upper_letter, uchar_class::lower_letter, uchar_class::title_letter,
                 uchar_class::modifier_letter, uchar_class::other_letter});
constexpr uchar_masks digit_classes = class_mask(uchar_class::decimal_digit);
constexpr uchar_masks control_class = class_mask(uchar_class::control);

}  // namespace

bool char_in_class(char32_t c, uchar_class k) {
  int n = int(k);
  if (n < 0 || n >= uchar_class_count) return false;
  const uchar_tables::code_range* lo = uchar_tables::class_ranges + uchar_tables::class_range_starts[n];
  const uchar_tables::code_range* hi = uchar_tables::class_ranges + uchar_tables::class_range_starts[n + 1];
  while (lo < hi) {
    const uchar_tables::code_range* mid = lo + (hi - lo) / 2;
    if (c > mid->last) lo = mid + 1;
    else if (c < mid->first) hi = mid;
    else return true;
  }
  return false;
}

bool char_class_masks(char32_t c, uint32_t& mask1, uint32_t& mask2) {
  uchar_masks m;
  for (int n = 0; n < uchar_class_count; ++n)
    if (char_in_class(c, uchar_class(n))) m = m | class_mask(uchar_class(n));
  mask1 = m.first;
  mask2 = m.second;
  return !m.empty();
}

uchar_masks char_classes(char32_t c) {
  mask_cache& mc = cache();
  auto_lock guard(mc.lock);
  size_t before = mc.masks.size();
  int64_t index = mc.masks.get_index(uint32_t(c), true);
  uchar_masks& m = mc.masks[size_t(index)];
  if (mc.masks.size() != before) char_class_masks(c, m.first, m.second);
  return m;
}

bool char_has_class(char32_t c, uint32_t mask1, uint32_t mask2) {
  if ((mask1 | mask2) == 0) return false;
  return char_classes(c).intersects({mask1, mask2});
}

bool is_space(char32_t c) {
  if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x1F);
  uchar_masks m = char_classes(c);
  return m.intersects(space_classes) || (m.intersects(control_class) && m.intersects(separating_bidi));
}


// ASCII answers directly: the class cache takes a lock per lookup.
bool is_alpha(char32_t c) { return c < 0x80 ? ascii::is_letter(c) : char_has_class(c, letter_classes); }
bool is_digit(char32_t c) { return c < 0x80 ? ascii::is_digit(c) : char_has_class(c, digit_classes); }
bool is_alnum(char32_t c) {
  return c < 0x80 ? ascii::is_letter(c) || ascii::is_digit(c) : char_has_class(c, letter_classes | digit_classes);
}

}  // namespace tool
