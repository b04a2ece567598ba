// The pseudo-random rectangles that both sides of a drawing benchmark draw, the same for every
// contestant: sides from min_side to min_side + spread - 1, lying inside the frame.
#pragma once

#include <cstdint>
#include <vector>

struct scene_rect {
  int x, y, w, h;
};

inline std::vector<scene_rect> scene_rects(int count, int min_side, int spread, int frame_width, int frame_height) {
  std::vector<scene_rect> out;
  uint32_t x = 2463534242u;
  auto next = [&](int range) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    return int(x % uint32_t(range));
  };
  for (int i = 0; i < count; ++i) {
    int w = min_side + next(spread), h = min_side + next(spread);
    out.push_back({next(frame_width - w), next(frame_height - h), w, h});
  }
  return out;
}
