// Explicit track sizes from "flow-columns" and "flow-rows": lengths fix a track, "*" lengths
// make it flexible, minmax() bounds a flexible track, min-content and max-content pin it to
// what its cells measured; repeat(n, item) stands for n copies of the item.
#include <algorithm>

#include "html/css/length.h"
#include "html/dom/element.h"
#include "html/dom/element_lengths.h"
#include "html/layout/grid/grid_tracks.h"
#include "tool/value/value.h"
#include "tool/value/value_objects.h"

namespace html {

namespace {

// Tracks past this many take no explicit size, whatever repeat() asks for.
constexpr size_t grid_explicit_limit = 20000;

struct grid_explicit_reader {
  view* v;
  element* grid;
  bool horizontal;

  bool pixels(const tool::value& item, int32_t& out) const {
    length l;
    if (!l.from_value(item, length::mode_pixels) || l.is_undefined() || l.unit() == length::keyword) return false;
    gool::rect r = grid->get_viewport_rect(v);
    int32_t px = element_pixels(v, grid, l, {r.width(), r.height()}, horizontal);
    if (px == INT32_MIN) return false;
    out = px;
    return true;
  }

  void apply(grid_track& t, const tool::value& item) const {
    if (item.is_function()) {
      const tool::function_value* f = item.get_function();
      if (!f || f->name != tool::wchars(u"minmax") || f->items.size() < 1 || f->items.size() > 2) return;
      int32_t lo = 0, hi = grid_track::no_limit;
      if (!pixels(f->items.value_at(0), lo)) return;
      if (f->items.size() == 2 && !pixels(f->items.value_at(1), hi)) return;
      // No limit for one argument; a maximum below the minimum gives way to it.
      t.min = t.size = lo;
      t.max = std::max(hi, lo);
      t.flex = 1000;
      return;
    }
    length l;
    if (!l.from_value(item, length::mode_pixels) || l.is_undefined()) {
      tool::wchars word = item.is_string() ? item.get_chars() : tool::wchars();
      if (word == tool::wchars(u"max-content")) l = length::make_keyword(length::kw_max_content);
      else if (word == tool::wchars(u"min-content")) l = length::make_keyword(length::kw_min_content);
      else return;
    }
    switch (l.unit()) {
      case length::keyword:
        if (l.stored() == length::kw_max_content) {
          t.min = t.size = t.preferred;
          t.flex = 0;
        } else if (l.stored() == length::kw_min_content) {
          t.max = t.size = t.min;
          t.flex = 0;
        }
        return;
      case length::flex: {
        t.flex = std::max(0, l.stored());
        int32_t px = 0;
        length lo = l.get_min(), hi = l.get_max();
        if (!lo.is_undefined() && pixels(lo.to_value(), px)) t.min = t.size = px;
        if (!hi.is_undefined() && pixels(hi.to_value(), px)) t.max = px;
        return;
      }
      case length::percent: case length::width_percent: case length::height_percent: case length::number:
        return;
      default: {
        int32_t px = 0;
        if (!pixels(item, px)) return;
        t.min = t.max = t.size = px;
        t.flex = 0;
      }
    }
  }
};

// The item of a repeat(n, item) call, with n; false for anything else.
bool grid_repeat(const tool::value& item, int64_t& count, tool::value& repeated) {
  const tool::function_value* f = item.is_function() ? item.get_function() : nullptr;
  if (!f || f->name != tool::wchars(u"repeat") || f->items.size() != 2) return false;
  const tool::value& n = f->items.value_at(0);
  if (n.type() != tool::value::t_int) return false;
  count = std::max<int64_t>(0, n.get_int());
  repeated = f->items.value_at(1);
  return true;
}

}  // namespace

void grid_track_list::apply_explicit_sizes(view* v, element* grid, const tool::value& list, int axis) {
  if (!list.is_array()) return;
  tool::slice<tool::value> items = list.array_items();
  // One plain length is no list.
  if (items.length == 1 && !items[0].is_function()) return;
  const size_t n = std::min<size_t>(size_t(track_count()), grid_explicit_limit);
  grid_explicit_reader reader{v, grid, axis == 0};
  size_t k = 0;
  for (const tool::value& item : items) {
    int64_t count = 1;
    tool::value repeated;
    const tool::value* one = grid_repeat(item, count, repeated) ? &repeated : &item;
    for (int64_t i = 0; i < count && k < n; ++i, ++k) reader.apply(tracks[k], *one);
    if (k >= n) break;
  }
}

}  // namespace html
