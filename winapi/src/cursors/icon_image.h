// One picture of an icon or cursor as the layer keeps it: straight-alpha BGRA words, rows top
// first, with the hot spot. A picture without an alpha channel gets its alpha from its mask.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace winapi {

struct icon_image {
  int width = 0;
  int height = 0;
  int hot_x = 0;
  int hot_y = 0;
  std::vector<uint32_t> pixels;
};

// The largest side and area the layer accepts for one picture: cursors and icons are small,
// and a file that declares more is refused before anything is allocated.
constexpr int max_icon_side = 1024;
constexpr int64_t max_icon_area = int64_t(1) << 20;
// The largest number of pixels of all frames of one animated cursor.
constexpr int64_t max_animation_area = int64_t(1) << 24;

inline bool icon_size_acceptable(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= max_icon_side && height <= max_icon_side &&
         width * height <= max_icon_area;
}

}  // namespace winapi
