// Scope guards of element painting over a graphics: an offscreen layer (opacity, filters), a
// clip that narrows the graphics' visible area and counts outlines, and a saved state unwound
// with its layers. Each puts back what it changed when it ends.
#pragma once

#include <cstdint>

#include "gool/graphics.h"

namespace gool {

// A layer over an area at an opacity, its content through a filter when one is given.
class layer {
public:
  layer(graphics* g, const rect& area, uint8_t opacity, layer_filter* filter);
  ~layer();
  layer(const layer&) = delete;
  layer& operator=(const layer&) = delete;
  bool pushed() const { return pushed_ > 0; }

private:
  graphics* graphics_;
  int pushed_ = 0;
};

// Narrows the visible area to a rectangle (pushing it as a clip when asked) and switches text to
// sub-pixel rendering over an opaque background (text mode 0; 1 keeps grayscale, 255 leaves it).
class clip_guard {
public:
  clip_guard(graphics* g, const rect& r, bool do_clip, int text_mode);
  ~clip_guard();
  clip_guard(const clip_guard&) = delete;
  clip_guard& operator=(const clip_guard&) = delete;

  // Outlines counted by elements drawn inside the guard; the outline pass runs when above 0.
  int outline_count = 0;
  // Set by a guard whose owner runs an outline pass over its unclipped descendants.
  bool outline_pass = false;
  bool clipped() const { return clipped_; }
  clip_guard* enclosing() const { return previous_; }

private:
  graphics* graphics_;
  rect saved_clip_{};
  clip_guard* previous_ = nullptr;
  bool clipped_ = false;
  bool linked_ = false;
  bool text_switched_ = false;
};

// The visible area under a transform, which maps the graphics' own area away: it culls nothing.
inline rect unculled_area() { return {INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2}; }

// Adds one outline to the innermost clip guard, or to the graphics when none is open.
void count_outline(graphics* g);

// Saves the graphics state; the end unwinds to the level before, closing the layers opened.
class state_guard {
public:
  explicit state_guard(graphics* g) : graphics_(g), level_(g->state_depth()) {
    g->save_state();
    g->layer_count_ref().layer_count = 0;
  }
  ~state_guard() { graphics_->pop_to_level(level_); }
  state_guard(const state_guard&) = delete;
  state_guard& operator=(const state_guard&) = delete;

private:
  graphics* graphics_;
  int level_;
};

}  // namespace gool
