// Points, sizes and rectangles of the graphics layer. Rectangles are {left, top, right,
// bottom} with right and bottom exclusive; one is empty when it has no width or no height.
#pragma once

namespace gool::geom {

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

  T width() const { return right - left; }
  T height() const { return bottom - top; }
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
