// The handle table of icons and cursors. A handle names an icon object that holds one or more
// pictures (the frames of an animated cursor) and their step sequence; shared handles (the
// system cursors, the program's cursor resources) survive DestroyCursor, as on Windows.
#pragma once

#include <memory>
#include <vector>

#include "cursors/cursor_file.h"
#include "winuser.h"

namespace winapi {

struct icon_object {
  bool is_icon = false;
  bool shared = false;
  cursor_animation animation;

  // The picture shown at an animation step (the first for still icons).
  const icon_image& picture_at_step(UINT step) const;
};

HICON add_icon(std::shared_ptr<icon_object> icon);
// Null (with ERROR_INVALID_CURSOR_HANDLE set) for a handle that is not live.
std::shared_ptr<const icon_object> find_icon(HICON handle);
// False for an unknown handle; true without effect for a shared one.
bool remove_icon(HICON handle);

}  // namespace winapi
