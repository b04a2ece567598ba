// What the graphics table's fuzz targets share: the input read as a host's arguments, with
// numbers huge and not finite among them, and handles live, stale, forged, of another kind or 0.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "api/trovex_api.h"

struct graphics_table_picks {
  explicit graphics_table_picks(FuzzedDataProvider& input) : in(input) {}

  FuzzedDataProvider& in;
  const trovex_graphics_api& g = *trovex::get_api()->graphics_function_table();
  std::vector<trovex_handle> handles;

  float number() {
    switch (in.ConsumeIntegralInRange(0, 9)) {
      case 0: return std::numeric_limits<float>::infinity();
      case 1: return -std::numeric_limits<float>::infinity();
      case 2: return std::numeric_limits<float>::quiet_NaN();
      case 3: return in.ConsumeBool() ? 3e38f : -3e38f;
      case 4: return in.ConsumeFloatingPoint<float>();
      default: return in.ConsumeFloatingPointInRange(-300.0f, 300.0f);
    }
  }
  template <class T>
  T* maybe(T* p) {
    return in.ConsumeIntegralInRange(0, 7) ? p : nullptr;
  }
  trovex_handle handle() {
    switch (in.ConsumeIntegralInRange(0, 7)) {
      case 0: return 0;
      case 1: return in.ConsumeIntegral<uint64_t>();  // forged
      case 2: return pick() ^ (uint64_t(in.ConsumeIntegralInRange(1, 15)) << 14);  // another kind
      default: return pick();
    }
  }
  trovex_handle pick() { return handles.empty() ? 0 : handles[in.ConsumeIntegralInRange<size_t>(0, handles.size() - 1)]; }
  void keep(trovex_handle h) {
    if (h && handles.size() < 64) handles.push_back(h);
  }
  // Calls work(graphics) inside image_paint of the image, through a plain callback.
  template <class F>
  void paint(trovex_handle image, F&& work) {
    struct thunk {
      static void call(void* tag, trovex_handle gx, uint32_t, uint32_t) { (*static_cast<F*>(tag))(gx); }
    };
    g.image_paint(image, thunk::call, &work);
  }
};
