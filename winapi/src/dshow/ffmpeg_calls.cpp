// Binding FFmpeg's libraries on the first file rendered.
#include "dshow/ffmpeg_calls.h"

#include <mutex>

namespace winapi::dshow {

bool ffmpeg_loaded() {
  static std::once_flag once;
  static bool loaded = false;
  std::call_once(once, [] {
    const loader::lazy_symbol util[] = {VELKO_AVUTIL_CALLS(VELKO_LAZY_ENTRY)};
    const loader::lazy_symbol codec[] = {VELKO_AVCODEC_CALLS(VELKO_LAZY_ENTRY)};
    const loader::lazy_symbol format[] = {VELKO_AVFORMAT_CALLS(VELKO_LAZY_ENTRY)};
    const loader::lazy_symbol scale[] = {VELKO_SWSCALE_CALLS(VELKO_LAZY_ENTRY)};
    const loader::lazy_symbol resample[] = {VELKO_SWRESAMPLE_CALLS(VELKO_LAZY_ENTRY)};
    loaded = loader::bind_library(VELKO_AVUTIL_LIBRARY, util, std::size(util)) &&
             loader::bind_library(VELKO_AVCODEC_LIBRARY, codec, std::size(codec)) &&
             loader::bind_library(VELKO_AVFORMAT_LIBRARY, format, std::size(format)) &&
             loader::bind_library(VELKO_SWSCALE_LIBRARY, scale, std::size(scale)) &&
             loader::bind_library(VELKO_SWRESAMPLE_LIBRARY, resample, std::size(resample));
    // Damaged files are the caller's error to report, not lines on the console.
    if (loaded) av_log_set_level(AV_LOG_QUIET);
  });
  return loaded;
}

}  // namespace winapi::dshow
