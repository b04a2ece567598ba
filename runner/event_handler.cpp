// The event procedure and the references of the runner's event handler.
#include "runner/event_handler.h"

#include <cstring>

namespace trovex {

event_handler::event_handler() { asset_add_ref(); }

int32_t event_handler::asset_add_ref() { return ++references_; }

int32_t event_handler::asset_release() {
  int32_t left = --references_;
  if (left == 0) asset_delete();
  return left;
}

bool event_handler::asset_get_interface(const char* name, om::iasset** out) {
  if (out) *out = nullptr;
  if (!name || !out || std::strcmp(name, asset_interface_id) != 0) return false;
  asset_add_ref();
  *out = this;
  return true;
}

int32_t event_handler::event_proc(void* tag, trovex_handle, uint32_t group, void* params) {
  auto* self = static_cast<event_handler*>(tag);
  if (!self || !params) return 0;
  switch (group) {
    case TROVEX_GROUP_INITIALIZATION:
      // detached drops the reference the engine's handler held; attached needs nothing
      if (static_cast<trovex_init_params*>(params)->command == 0) self->asset_release();
      return 1;
    case TROVEX_GROUP_SUBSCRIPTION:
      *static_cast<uint32_t*>(params) = 0xFFFF;
      return 1;
    case TROVEX_GROUP_SCRIPTING_OBJECT: {
      auto* query = static_cast<trovex_scripting_object_params*>(params);
      if (query->command == 0)
        query->object = self->asset_class_def();
      else if (query->command == 1)
        query->object = static_cast<om::iasset*>(self);
      else
        return 0;
      return 1;
    }
    default:
      return 0;  // the runner leaves every event to the engine
  }
}

}  // namespace trovex
