// The media types a graph offers its renderer for a picture format: the decoded format's own
// subtype when there is one, then RGB32, which every format converts to.
#pragma once

#include "dshow/ffmpeg_calls.h"
#include "streams.h"

namespace winapi::dshow {

// The subtype for pictures packed in `format`; false for a format without one.
bool has_subtype(AVPixelFormat format);
// Fills `type` (FORMAT_VideoInfo) for width × height pictures of `format`, one every
// `frame_time` (100 ns). RGB pictures are top-down: a negative height.
bool make_video_type(AVPixelFormat format, int width, int height, REFERENCE_TIME frame_time, CMediaType& type);
// The format of RGB32 pictures.
constexpr AVPixelFormat rgb32_format = AV_PIX_FMT_BGR0;

}  // namespace winapi::dshow
