// The cursors of the sdl display: each cursor handle becomes an SDL colour cursor made from its
// first picture, once; display thread only.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>

#include "winuser.h"

namespace winapi {
struct icon_object;
}

namespace winapi::display {

class sdl_cursors {
 public:
  ~sdl_cursors();
  // Shows the cursor over the display's windows; null hides it.
  void show(HCURSOR cursor);

 private:
  SDL_Cursor* cursor_of(HCURSOR cursor);

  struct made {
    std::weak_ptr<const icon_object> icon;  // a destroyed cursor's handle makes a new one
    SDL_Cursor* cursor;
  };
  std::map<HCURSOR, made> made_;
};

}  // namespace winapi::display
