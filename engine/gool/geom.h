// Points, sizes and rectangles of the graphics layer. Rectangles are {left, top, right,
// bottom} with right and bottom exclusive; one is empty when it has no width or no height.
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

#include "tool/format/saturate.h"

namespace gool::geom {

// Integer coordinates add in 64 bits and stay at the limits of their type; floating-point ones
// add as they are.
template <class T>
T coordinate_sum(T a, T b) {
  if constexpr (std::is_integral_v<T>) return T(tool::clamp_int32(int64_t(a) + int64_t(b)));
  else return a + b;
}

template <class T>
T coordinate_difference(T a, T b) {
  if constexpr (std::is_integral_v<T>) return T(tool::clamp_int32(int64_t(a) - int64_t(b)));
  else return a - b;
}

template <class T>
T coordinate_midpoint(T a, T b) {
  if constexpr (std::is_integral_v<T>) return T((int64_t(a) + int64_t(b)) / 2);
  else return (a + b) / 2;
}

// How far apart two coordinates are: integers in 64 bits, where the whole distance fits.
template <class T>
auto coordinate_gap(T a, T b) {
  if constexpr (std::is_integral_v<T>) return int64_t(a) - int64_t(b);
  else return a - b;
}

// Moves both ends of [low, high] by `by`; integers stop short of the limits of their type
// rather than squeezing the span.
template <class T, class D>
void coordinate_move(T& low, T& high, D by) {
  if constexpr (std::is_integral_v<T>) {
    static_assert(sizeof(T) <= 4, "the room to each limit is worked in 64 bits");
    int64_t least = int64_t(std::numeric_limits<T>::lowest()) - (low < high ? low : high);
    int64_t most = int64_t(std::numeric_limits<T>::max()) - (low < high ? high : low);
    int64_t v = by < least ? least : by > most ? most : int64_t(by);
    low = T(low + v), high = T(high + v);
  } else {
    low += by, high += by;
  }
}

template <class T>
struct point_t {
  T x{};
  T y{};
  bool operator==(const point_t&) const = default;
};

template <class T>
struct size_t {
  T width{};
  T height{};
  bool operator==(const size_t&) const = default;
};

template <class T>
struct rect_t {
  T left{};
  T top{};
  T right{};
  T bottom{};

  T width() const { return coordinate_difference(right, left); }
  T height() const { return coordinate_difference(bottom, top); }
  bool is_empty() const { return left >= right || top >= bottom; }
  bool operator==(const rect_t&) const = default;

  // The smallest rectangle covering both; an empty rectangle covers nothing, so uniting with
  // one leaves the other (and an empty this takes the other even when that is empty too).
  void unite(const rect_t& other) {
    if (is_empty()) {
      *this = other;
      return;
    }
    if (other.is_empty()) return;
    if (other.left < left) left = other.left;
    if (other.top < top) top = other.top;
    if (other.right > right) right = other.right;
    if (other.bottom > bottom) bottom = other.bottom;
  }

  // The part both cover; empty (possibly with right < left) when they do not meet.
  rect_t intersection(const rect_t& other) const {
    return {left > other.left ? left : other.left, top > other.top ? top : other.top,
            right < other.right ? right : other.right, bottom < other.bottom ? bottom : other.bottom};
  }

  // Anchors numbered as a numeric keypad, y growing downwards: 7 8 9 along the top, 4 5 6
  // through the middle, 1 2 3 along the bottom. Other codes give (0, 0).
  point_t<T> anchor_point(int code) const {
    if (code < 1 || code > 9) return {};
    int column = (code - 1) % 3, row = (code - 1) / 3;
    T x = column == 0 ? left : column == 1 ? coordinate_midpoint(left, right) : right;
    T y = row == 2 ? top : row == 1 ? coordinate_midpoint(top, bottom) : bottom;
    return {x, y};
  }
  // Moves the rectangle, size unchanged, so that its own anchor point lies on p; another code
  // leaves it where it is. The new edges follow from p and the size alone (halves rounded
  // toward zero), not from where the rectangle was.
  void place_at(point_t<T> p, int code) {
    if (code < 1 || code > 9) return;
    int column = (code - 1) % 3, row = (code - 1) / 3;
    auto across = coordinate_gap(right, left), down = coordinate_gap(bottom, top);
    auto to_left = column == 0 ? 0 : column == 1 ? across / 2 : across;
    auto to_top = row == 2 ? 0 : row == 1 ? down / 2 : down;
    move(coordinate_gap(p.x, left) - to_left, coordinate_gap(p.y, top) - to_top);
  }
  using gap = decltype(coordinate_gap(T{}, T{}));
  void offset(T dx, T dy) { move(gap(dx), gap(dy)); }
  // Near the limits of the coordinates a move stops short rather than squeezing the rectangle.
  template <class D>
  void move(D dx, D dy) {
    coordinate_move(left, right, dx);
    coordinate_move(top, bottom, dy);
  }
  // Cuts a side longer than the area's to the area's, then moves the rectangle inside it.
  void fit_into(const rect_t& area) {
    if (width() > area.width()) right = coordinate_sum(left, area.width());
    if (height() > area.height()) bottom = coordinate_sum(top, area.height());
    const gap none{};
    if (right > area.right) move(coordinate_gap(area.right, right), none);
    if (bottom > area.bottom) move(none, coordinate_gap(area.bottom, bottom));
    if (left < area.left) move(coordinate_gap(area.left, left), none);
    if (top < area.top) move(none, coordinate_gap(area.top, top));
  }
};

using point = point_t<int>;
using size = size_t<int>;
using rect = rect_t<int>;
using pointf = point_t<float>;
using sizef = size_t<float>;
using rectf = rect_t<float>;

}  // namespace gool::geom

namespace gool {

using geom::point;
using geom::pointf;
using geom::rect;
using geom::rectf;
using geom::size;
using geom::sizef;

}  // namespace gool
