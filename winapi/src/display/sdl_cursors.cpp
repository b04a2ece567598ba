// SDL colour cursors from cursor handles: the picture's straight-alpha BGRA words are SDL's
// ARGB8888 pixels, and its hot spot is the cursor's.
#include "display/sdl_cursors.h"

#include "cursors/icon_handles.h"
#include "display/sdl_calls.h"

namespace winapi::display {

sdl_cursors::~sdl_cursors() {
  for (auto& [handle, m] : made_) SDL_FreeCursor(m.cursor);
}

void sdl_cursors::show(HCURSOR cursor) {
  // A handle that find_icon does not know hides the pointer just as null does.
  SDL_Cursor* made = cursor ? cursor_of(cursor) : nullptr;
  if (made) SDL_SetCursor(made);
  SDL_ShowCursor(made ? SDL_ENABLE : SDL_DISABLE);
}

SDL_Cursor* sdl_cursors::cursor_of(HCURSOR cursor) {
  std::shared_ptr<const icon_object> icon = find_icon(cursor);
  if (!icon) return nullptr;
  auto it = made_.find(cursor);
  if (it != made_.end()) {
    // Once the old cursor object is gone, the weak pointer locks to null and cannot match, so the
    // stale SDL cursor is freed and its entry dropped before a new one is made.
    if (it->second.icon.lock() == icon) return it->second.cursor;
    SDL_FreeCursor(it->second.cursor);
    made_.erase(it);
  }
  const icon_image& picture = icon->picture_at_step(0);
  auto* pixels = const_cast<uint32_t*>(picture.pixels.data());
  // The surface borrows these pixels without copying; icon keeps them alive until the surface is
  // freed.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, picture.width, picture.height, 32,
                                                            picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  SDL_Cursor* made = SDL_CreateColorCursor(surface, picture.hot_x, picture.hot_y);
  SDL_FreeSurface(surface);
  // A failure is not stored, so the next show of this handle tries again.
  if (made) made_[cursor] = {icon, made};
  return made;
}

}  // namespace winapi::display
