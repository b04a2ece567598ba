// Region arithmetic over disjoint rectangles: subtraction splits each rectangle into at most
// four bands around the hole; union adds the parts of the new rectangle not yet covered, until
// there are so many pieces that the bounding box stands for them.
#include "paint/region.h"

#include <algorithm>

namespace winapi::paint {

bool rect_empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

RECT rect_intersection(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  return rect_empty(r) ? RECT{0, 0, 0, 0} : r;
}

RECT rect_union(const RECT& a, const RECT& b) {
  if (rect_empty(a)) return b;
  if (rect_empty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

namespace {

// The parts of r outside hole, appended to out.
void cut(const RECT& r, const RECT& hole, std::vector<RECT>& out) {
  RECT h = rect_intersection(r, hole);
  if (rect_empty(h)) {
    out.push_back(r);
    return;
  }
  if (r.top < h.top) out.push_back({r.left, r.top, r.right, h.top});
  if (h.bottom < r.bottom) out.push_back({r.left, h.bottom, r.right, r.bottom});
  if (r.left < h.left) out.push_back({r.left, h.top, h.left, h.bottom});
  if (h.right < r.right) out.push_back({h.right, h.top, r.right, h.bottom});
}

}  // namespace

void region::add(const RECT& r) {
  if (rect_empty(r)) return;
  // Each new rectangle is cut against every piece: past a few dozen pieces (a frame that
  // repaints a thousand small boxes) the region turns into its bounding box, which paints the
  // same rectangle and keeps adding cheap.
  if (rects_.size() >= max_pieces) {
    RECT all = rect_union(bounds(), r);
    rects_.assign(1, all);
    return;
  }
  std::vector<RECT> pieces{r}, next;
  for (const RECT& have : rects_) {
    next.clear();
    for (const RECT& p : pieces) cut(p, have, next);
    pieces.swap(next);
    if (pieces.empty()) return;
  }
  rects_.insert(rects_.end(), pieces.begin(), pieces.end());
}

void region::subtract(const RECT& r) {
  if (rect_empty(r) || rects_.empty()) return;
  std::vector<RECT> out;
  for (const RECT& have : rects_) cut(have, r, out);
  rects_.swap(out);
}

RECT region::bounds() const {
  RECT b{0, 0, 0, 0};
  for (const RECT& r : rects_) b = rect_union(b, r);
  return b;
}

}  // namespace winapi::paint
