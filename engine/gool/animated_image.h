// gool::animated_image: a multi-frame image (GIF, animated PNG, animated WebP). Frames keep
// their own bitmaps; each owner that shows the animation has a cursor with its own composed
// canvas, stepped frame by frame with the frames' disposal and blending.
#pragma once

#include <cstdint>
#include <memory>

#include "gool/bitmap.h"
#include "gool/image.h"
#include "tool/containers/array.h"

namespace gool {

class animated_image : public image {
public:
  // Disposal applied to the previous frame before a frame is drawn.
  enum disposal : int { dispose_none = 1, dispose_clear = 2, dispose_restore = 3 };
  // Blend value that replaces the canvas pixels; any other blends over them.
  static constexpr int blend_replace = 1;

  struct frame {
    int x = 0;
    int y = 0;
    int disposal_before = 0;
    uint32_t delay = 0;
    int blend = 0;
    tool::handle<bitmap> bmp;
    uint8_t restored = 0;
  };

  struct frame_cursor {
    int completed_loops = 0;
    int index = -1;
    int reserved = 0;
    const void* owner = nullptr;
    tool::handle<bitmap> canvas;
    // The canvas under the current frame, kept when the next frame restores it.
    tool::handle<bitmap> saved;
    rect saved_area;
  };

  animated_image(size logical, uint32_t loop_count = 0);
  ~animated_image() override;

  bool is_animating(const void* owner) override;
  tool::handle<image> get_drawable(const void*, size) override { return this; }
  tool::handle<bitmap> render_to_bitmap(const void*, size) override { return nullptr; }
  size get_size() const override { return logical_; }
  void drop_caches() override;
  bool seek_frame(int index, const void* owner) override;
  virtual tool::handle<bitmap> get_current_frame(const void* owner);

  // False when memory runs out; the frames are then unchanged.
  bool add_frame(bitmap* bmp, uint32_t delay, int disposal_before, point position, int blend);
  tool::handle<image> first_frame();

  // The owner's cursor, made (and stepped onto frame 0) on first use; null when memory runs
  // out. It stays where it is, whatever other owners are added, until the image goes.
  frame_cursor* state_for(const void* owner);
  // Moves the cursor to the next frame and composes it on the cursor's canvas.
  void step(frame_cursor& cursor);
  // Playing for one owner (a view): shows the next frame, or the first one when the owner has
  // no cursor yet, and answers how long it stays, in ms: its delay (at least 1, at most
  // 100000), 100000 for a single frame, 0 without frames.
  uint32_t step_frame(const void* owner);
  static constexpr uint32_t longest_frame_delay = 100000;
  // Forgets the owner's cursor and its canvas.
  void drop_state(const void* owner);

  tool::slice<frame> frames() const { return frames_.to_slice(); }
  uint32_t loop_count() const { return loop_count_; }
  void set_loop_count(uint32_t n) { loop_count_ = n; }

  int32_t reserved_a = 0;
  int32_t reserved_b = -1;
  int32_t reserved_c = 0;
  uint64_t reserved_word = 0;
  tool::handle<tool::resource> reserved_handle;

private:
  void dispose_previous(frame_cursor& cursor, int index);
  void save_under(frame_cursor& cursor, int index);

  tool::array<frame> frames_;
  tool::array<std::unique_ptr<frame_cursor>> cursors_;
  size logical_;
  uint32_t loop_count_;
};

}  // namespace gool
