// The scrollbar's arithmetic: positions within its range (reversed bars count from the far
// end), the lengths and places of its parts, the mapping between positions and slider offsets
// (in 64 bits, so long bars and large ranges never overflow) and the state of each part.
#include "html/layout/scrollbar.h"

#include <algorithm>
#include <cstdlib>

#include "html/style/style.h"
#include "html/layout/layout_length.h"

namespace html {

namespace {

// a / d rounded up when the remainder is at least half of d, saturated to 32 bits.
int32_t scrollbar_divide_rounded(int64_t a, int64_t d) {
  // Division truncates toward zero, so the remainder takes the sign of a and a negative a is cut
  // toward zero. Half of d is truncated as well: 7 / 5 leaves a remainder of 2, which reaches 5 /
  // 2 = 2 and gives 2. d must not be zero; both callers test for that first.
  int64_t q = a / d, r = a % d;
  // With d = 1 the half is 0 and would match the remainder 0, so without the second test each
  // exact quotient would come out one too large.
  if (r >= d / 2 && d / 2 > 0) ++q;
  return clamp_layout_length(q);
}

}  // namespace

scrollbar::scrollbar(bool is_vertical) : vertical(is_vertical) {}
scrollbar::~scrollbar() = default;

int32_t scrollbar::along() const { return std::abs(vertical ? box.height() : box.width()); }
int32_t scrollbar::across() const { return std::abs(vertical ? box.width() : box.height()); }

int32_t scrollbar::get_position() const {
  if (!reversed) return value == unset ? minimum : value;
  int32_t stored = value == unset ? 0 : value;
  return clamp_layout_length(int64_t(maximum) - stored - page + 1);
}

int32_t scrollbar::set_position(view* v, element* owner, int32_t p, bool unclamped) {
  const int64_t last = int64_t(maximum) - page;
  int64_t at = p;
  // When the page covers the range, last is not above minimum and the only position is minimum;
  // std::clamp would also be undefined with its bounds crossed. With 0..100 and a page of 10, a
  // request for 95 becomes 90.
  if (!unclamped) at = minimum >= last ? minimum : std::clamp<int64_t>(at, minimum, last);
  if (reversed) at = last - at;
  int32_t previous = value == unset ? minimum : value;
  int32_t stored = clamp_layout_length(at);
  // An unchanged position costs no layout. Without a view or owner the value is still stored, but
  // slider_start stays behind until the next layout.
  if (stored != value) {
    value = stored;
    if (v && owner) layout(v, owner);
  }
  return previous;
}

// Takes over the new range and pulls a stored position back into it. The parts are not laid out
// here, so the slider keeps its old place until layout runs.
void scrollbar::set_range(view*, element*, int32_t lo, int32_t hi, int32_t page_size, int32_t step_size) {
  minimum = lo;
  maximum = hi;
  page = page_size;
  step = step_size;
  if (value == unset) return;
  int64_t end = int64_t(hi) - page_size + 1;
  if (value > end) value = clamp_layout_length(end);
  // The lower bound goes last so that it wins when the page is longer than the range: with 0..50,
  // a page of 80 and a value of 10, the end is -29, then this line brings the value to 0.
  if (value < lo) value = lo;
}

// Styles come first because both arrow lengths and the slider's minimum are read from them. The
// lengths start at zero so that the early exits leave no slider behind.
void scrollbar::layout(view* v, element* owner) {
  update_styles(v, owner);
  const int32_t length = along(), thick = across();
  track_offset = slider_length = free_length = slider_start = 0;
  prev_length = get_prev_length(v, owner, thick);
  next_length = get_next_length(v, owner, thick);
  if (minimum >= maximum) return;
  // Arrows that don't fit share the whole bar and leave no track: a length of 15 splits into 7 and
  // 8.
  if (int64_t(length) < int64_t(prev_length) + next_length) {
    prev_length = length / 2;
    next_length = length - length / 2;
    return;
  }
  free_length = length - thick;
  const int64_t track = int64_t(length) - prev_length - next_length;
  // The slider takes the page's share of the track. A bar of 200 with arrows of 16 has a track of
  // 168; a page of 10 in 0..100 gives 16. The range can't be zero after the test above.
  int64_t slider = track * page / (int64_t(maximum) - minimum);
  slider = std::max<int64_t>(slider, get_min_slider_length(v, owner, 4));
  slider = std::max<int64_t>(slider, thick / 2);
  // A slider that fills the track could not move, so it is dropped and draw paints the base part
  // over the track instead.
  if (slider >= track) {
    slider_length = 0;
    slider_start = thick;
    return;
  }
  // Must be set before the next line, since position_to_offset subtracts it from the travel.
  slider_length = int32_t(slider);
  slider_start = position_to_offset(get_position());
}

// Spreads the positions from minimum to maximum - page over the slider's travel. With the bar of
// 200, arrows and slider of 16 each, the travel is 152, so position 45 of 0..90 lies at 16 + 45 *
// 152 / 90 = 92.
int32_t scrollbar::position_to_offset(int32_t p) const {
  const int64_t d = int64_t(maximum) - page - minimum;
  if (d == 0) return prev_length;
  const int64_t n = (int64_t(p) - minimum) * (int64_t(along()) - slider_length - next_length - prev_length);
  return clamp_layout_length(prev_length + int64_t(scrollbar_divide_rounded(n, d)));
}

// Here s and h are the first and last offsets the slider can start at; equal ones mean no travel
// and give minimum. In the same bar, offset 168 maps to 91, which notify limits to 90.
int32_t scrollbar::offset_to_position(int32_t offset, int32_t length) const {
  if (minimum >= maximum) return minimum;
  const int64_t s = prev_length, h = int64_t(length) - slider_length - next_length;
  int64_t m = 0;
  if (s != h) m = scrollbar_divide_rounded((offset - s) * (int64_t(maximum) - page - minimum + 1), h - s);
  return int32_t(std::clamp<int64_t>(m + minimum, minimum, maximum));
}

// The tests run from the near end to the far one, each relying on those before it. Points beyond
// either end count as the arrow there, and the corner is not reported.
int32_t scrollbar::hit_test_part(gool::point p) const {
  const int64_t b = vertical ? int64_t(p.y) - std::min(box.top, box.bottom) : int64_t(p.x) - std::min(box.left, box.right);
  if (b < prev_length) return part_prev;
  if (b < slider_start) return part_prev_page;
  if (b < int64_t(slider_start) + slider_length) return part_slider;
  if (b < int64_t(along()) - next_length) return part_next_page;
  return part_next;
}

int32_t scrollbar::part_state_code(int32_t p) const {
  if (!is_enabled() && p != part_corner) return 4;
  if (p == hot_part) return pressed ? 3 : 2;
  return 1;
}

uint64_t scrollbar::part_state_bits(int32_t p) const {
  // The element state bits part styles are looked up with: hover 2, active 4, disabled 128.
  if (!is_enabled() && p != part_corner) return 128;
  // A pressed part carries hover and active together, 2 | 4 = 6.
  if (p == hot_part) return pressed ? 6 : 2;
  return 0;
}

void scrollbar::reset_styles() {
  for (tool::handle<style>& s : part_styles) s = nullptr;
  cached_set = tool::string();
  // No part has the code -1, so the next update_styles can't take its early exit and resolves the
  // parts again.
  cached_hot_part = -1;
}

}  // namespace html
