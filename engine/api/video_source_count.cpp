// Counting a host's video source through its asset part's operations.
#include "api/video_source_count.h"

#include "api/trovex_api.h"

namespace engine_api {

namespace {
trovex_asset* source_asset(trovex_video_source* s) { return reinterpret_cast<trovex_asset*>(&s->asset_operations); }
}  // namespace

int32_t video_source_add_ref(trovex_video_source* source) {
  return source->asset_operations->add_ref(source_asset(source));
}

int32_t video_source_release(trovex_video_source* source) {
  return source->asset_operations->release(source_asset(source));
}

}  // namespace engine_api
