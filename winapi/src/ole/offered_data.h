// Data that another program offers for a drop: one block of bytes per format, handed out as
// global memory, and the drags that carry it from outside (the testing API, the sdl display's
// drops from the desktop).
#pragma once

#include <cstdint>
#include <vector>

#include "oleidl.h"

namespace winapi::ole {

struct offered_format {
  UINT format = 0;
  std::vector<uint8_t> bytes;
};

// A data object over the blocks; GetData hands out a fresh copy of a block each time.
IDataObject* make_offered_data(std::vector<offered_format> formats);

// Drags the data to each point in turn and then drops it at the last point (or takes it away):
// each step goes to the drop target under its point on the target's thread, and is waited for.
// The effects the targets answered, the drop's last.
std::vector<DWORD> drag_from_outside(IDataObject* data, const std::vector<POINT>& path, DWORD allowed, DWORD key_state,
                                     bool drop);
// The same for one point without waiting: enter, over and drop are queued together on the
// target's thread (the display thread must not wait for a window thread).
void drop_from_outside(IDataObject* data, POINT at, DWORD allowed);

}  // namespace winapi::ole
