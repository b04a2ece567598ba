// The windows registered as drop targets, with the thread each belongs to.
#pragma once

#include "com/ref.h"
#include "oleidl.h"

namespace winapi::ole {

struct drop_target_entry {
  com::ref<IDropTarget> target;
  HWND hwnd = nullptr;
  DWORD thread = 0;
};

// The registered window under the screen point, or its nearest registered ancestor; false when
// there is none.
bool drop_target_at(POINT screen, drop_target_entry& out);

}  // namespace winapi::ole
