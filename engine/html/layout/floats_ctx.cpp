// Placing floats against the sides of their formatting context, the spans they leave free over
// a band, the first band wide enough for a box, and clearance below them.
#include "html/layout/floats_ctx.h"

#include <algorithm>
#include <atomic>

#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_length.h"
#include "html/style/style.h"

namespace html {

namespace {

std::atomic<uint32_t> floats_base_change_count{0};

void floats_base_changed() { floats_base_change_count.fetch_add(1, std::memory_order_relaxed); }

bool floats_overlap(const floats_ctx::placed& f, int32_t top, int32_t bottom) { return f.top <= bottom && f.bottom > top; }

// The lowest bottom among one side's floats; INT32_MIN when the side holds none.
int32_t floats_lowest_bottom(const tool::array<floats_ctx::placed>& list) { return list.is_empty() ? INT32_MIN : list.last().lowest; }

// Brings the running lowest bottoms up to date from entry `from` on.
void floats_update_lowest(tool::array<floats_ctx::placed>& list, size_t from) {
  for (size_t i = from; i < list.length(); ++i)
    list[i].lowest = i ? std::max(list[i - 1].lowest, list[i].bottom) : list[i].bottom;
}

}  // namespace

floats_ctx::floats_ctx() { floats_base_changed(); }
floats_ctx::floats_ctx(element* owner, float_span base) : owner_(owner), base_(base) { floats_base_changed(); }
floats_ctx::~floats_ctx() { floats_base_changed(); }

uint32_t floats_ctx::base_changes() { return floats_base_change_count.load(std::memory_order_relaxed); }

floats_ctx* element::ensure_floats_context(view* v, bool create) {
  if (!has_layout_data()) return nullptr;
  tool::handle<tool::resource>& slot = layout->floats;
  if (!slot && create) slot = new floats_ctx(this, floats_ctx::owner_span(v, this));
  return static_cast<floats_ctx*>(slot.ptr());
}

float_span floats_ctx::owner_span(view* v, element* owner) {
  if (!owner->has_layout_data()) return {};
  const layout_data& d = *owner->layout;
  gool::rect r = owner->get_viewport_rect(v);
  int64_t left = int64_t(r.left) + d.inner_borders[0] + d.inner_paddings[0];
  int64_t right = int64_t(r.right) - d.inner_borders[2] - d.inner_paddings[2];
  return {clamp_layout_length(left), clamp_layout_length(std::max(left, right))};
}

void floats_ctx::reset(float_span base) {
  if (base != base_) floats_base_changed();
  base_ = base;
  // Blocks between a float and the owner keep their layout cached: make them measure and lay
  // out again, so their floats come back into the emptied lists.
  for (tool::array<placed>* list : {&left_, &right_}) {
    for (placed& f : *list)
      for (element* p = f.e->get_layout_parent(); p && p != owner_; p = p->get_layout_parent())
        if (p->has_layout_data()) p->layout->drop_intrinsic_sizes();
    list->clear();
  }
  members_.clear();
}

float_span floats_ctx::span_of(view* v, element* d) const {
  if (!d || d == owner_ || !owner_ || !d->has_layout_data()) return base_;
  gool::point off = d->get_offset_from(v, owner_);
  float_span own = owner_span(v, d);
  float_span s{clamp_layout_length(int64_t(own.left) + off.x), clamp_layout_length(int64_t(own.right) + off.x)};
  s.left = std::max(s.left, base_.left);
  s.right = std::max(s.left, std::min(s.right, base_.right));
  return s;
}

tool::slice<floats_ctx::placed> floats_ctx::floats_near(const tool::array<placed>& list, int32_t top, int32_t bottom) {
  const placed* first = std::partition_point(list.begin(), list.end(), [&](const placed& f) { return f.lowest <= top; });
  const placed* end = std::partition_point(first, list.end(), [&](const placed& f) { return f.top <= bottom; });
  return {first, size_t(end - first)};
}

float_span floats_ctx::band_span(int32_t top, int32_t bottom, float_span limit) const {
  float_span s = limit;
  for (const placed& f : floats_near(left_, top, bottom))
    if (floats_overlap(f, top, bottom)) s.left = std::max(s.left, f.right);
  for (const placed& f : floats_near(right_, top, bottom))
    if (floats_overlap(f, top, bottom)) s.right = std::min(s.right, f.left);
  return s;
}

int32_t floats_ctx::find_fitting_y(int32_t top, int32_t bottom, int32_t width, float_span limit) const {
  if (!has_floats()) return top;
  // The tops and bottoms below the band's top, in order: the only places where the span widens.
  tool::array<int32_t> edges;
  for (const tool::array<placed>* list : {&left_, &right_})
    for (const placed& f : floats_near(*list, top, INT32_MAX))
      for (int32_t edge : {f.top, f.bottom})
        if (edge > top) edges.push(edge);
  std::sort(edges.begin(), edges.end());
  int64_t height = int64_t(bottom) - top;
  int32_t y = top;
  for (int32_t edge : edges) {
    y = edge;
    float_span s = band_span(y, clamp_layout_length(y + height), limit);
    if (s == limit || s.width() >= width) break;
  }
  return y;
}

int32_t floats_ctx::find_band(view* v, int32_t y, int32_t width, element* d) {
  float_span limit = span_of(v, d);
  if (band_span(y, y, limit).width() >= width) return y;
  return find_fitting_y(y, y, width, limit);
}

int32_t floats_ctx::clearance() const { return clearance_of(3); }

int32_t floats_ctx::clearance_of(int32_t clear) const {
  return std::max(clear & 1 ? floats_lowest_bottom(left_) : INT32_MIN, clear & 2 ? floats_lowest_bottom(right_) : INT32_MIN);
}

void floats_ctx::drop(tool::array<placed>& list, size_t i) {
  members_.erase(list[i].e.ptr());
  list.remove(i);
  floats_update_lowest(list, i);
}

void floats_ctx::remove(element* e) {
  if (!members_.count(e)) return;
  for (tool::array<placed>* list : {&left_, &right_})
    for (size_t i = 0; i < list->length(); ++i)
      if ((*list)[i].e.ptr() == e) {
        drop(*list, i);
        return;
      }
}

void floats_ctx::place(view* v, int32_t y, element* f, int side) {
  remove(f);
  if (!f || f->is_not_rendered()) return;
  gool::rect box = f->margin_box(v, 0);
  int32_t w = std::max(box.width(), 0), h = std::max(box.height(), 0);
  // Clearing a side moves the float below that side's lowest float; mirrored content swaps sides.
  const style* s = f->get_style(v);
  int32_t clear = int_is_set(s->clear) ? s->clear : 0;
  int bit = (side == 1) == (s->direction != 3) ? 1 : 2;
  tool::array<placed>& own = side == 1 ? left_ : right_;
  if (clear & bit) y = std::max(y, floats_lowest_bottom(own));
  // A float never starts above one placed before it.
  if (!left_.is_empty()) y = std::max(y, left_.last().top);
  if (!right_.is_empty()) y = std::max(y, right_.last().top);
  float_span limit = span_of(v, f->get_layout_parent());
  int32_t bottom = clamp_layout_length(int64_t(y) + h - 1);
  float_span span = band_span(y, bottom, limit);
  if (span.width() < w) {
    y = find_fitting_y(y, bottom, w, limit);
    bottom = clamp_layout_length(int64_t(y) + h - 1);
    span = band_span(y, bottom, limit);
  }
  int32_t x = side == 1 ? span.left : clamp_layout_length(int64_t(span.right) - w);
  int32_t float_bottom = clamp_layout_length(int64_t(y) + h);
  own.push(placed{f, x, y, clamp_layout_length(int64_t(x) + w), float_bottom, std::max(floats_lowest_bottom(own), float_bottom)});
  members_.insert(f);
  // The float's box is placed in its parent block's coordinates: the owner's.
  f->set_position({clamp_layout_length(int64_t(x) - box.left), clamp_layout_length(int64_t(y) - box.top)});
}

}  // namespace html
