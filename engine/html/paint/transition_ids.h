// The ids of the properties that transitions and keyframe animations treat apart, looked up
// by name once.
#pragma once

#include <cstdint>

namespace html {

// Sorts a property id into the group whose animation rule applies by comparing it with the fields
// of one shared table, so that a step costs a few integer comparisons and no name lookup.
struct transition_ids {
  int32_t display, visibility, position, opacity, text_shadow, box_shadow, background_image, foreground_image;
  int32_t transform, background_gradient, foreground_gradient, left, top, width, height;
  int32_t min_width, max_width, min_height, max_height, background_image_frame, foreground_image_frame;

  static const transition_ids& get();
  // Callers hold ids unsigned while the fields are signed, hence the cast in each of these tests.
  bool is_discrete(uint32_t id) const { return int32_t(id) == display || int32_t(id) == visibility || int32_t(id) == position; }
  bool is_gradient(uint32_t id) const { return int32_t(id) == background_gradient || int32_t(id) == foreground_gradient; }
  bool is_shadow(uint32_t id) const { return int32_t(id) == text_shadow || int32_t(id) == box_shadow; }
  bool is_image(uint32_t id) const { return int32_t(id) == background_image || int32_t(id) == foreground_image; }
  bool is_frame(uint32_t id) const {
    return int32_t(id) == background_image_frame || int32_t(id) == foreground_image_frame;
  }
};

}  // namespace html
