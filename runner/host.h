// The host side of an engine window's notifications: the callback the engine calls with each
// record, passed on to the window object given as its param.
#pragma once

#include "runner/api.h"

namespace trovex {

template <class Window>
class host {
public:
  static uint32_t host_callback_proc(trovex_notification* record, void* param) {
    auto* self = static_cast<Window*>(param);
    if (!self || !record) return 0;
    switch (record->code) {
      case TROVEX_LOAD_DATA: return self->on_load_data(*reinterpret_cast<trovex_load_data*>(record));
      case TROVEX_VIEW_DESTROYED: self->on_engine_destroyed(); return 0;
      // data loaded, posted notifications and graphics failures need nothing; the runner
      // registers no behavior factories, so it attaches no behavior
      default: return 0;
    }
  }
};

}  // namespace trovex
