// The engine holds a host's video source through the source's asset part (the table after its
// interface table), as it holds any host asset.
#pragma once

#include "api/trovex_video.h"

namespace engine_api {

int32_t video_source_add_ref(trovex_video_source* source);
int32_t video_source_release(trovex_video_source* source);

}  // namespace engine_api
