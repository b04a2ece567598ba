// The FFmpeg functions of DirectShow playback, bound by the first file rendered: a program that
// plays no video never loads the codec libraries and the dozens they pull in.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "loader/lazy_library.h"

namespace winapi::dshow {

#define VELKO_AVUTIL_CALLS(X)                                                                                  \
  X(av_log_set_level) X(av_dict_set) X(av_dict_free) X(av_frame_alloc) X(av_frame_free) X(av_frame_unref)      \
  X(av_image_get_buffer_size) X(av_image_copy_to_buffer) X(av_image_fill_arrays) X(av_channel_layout_default) X(av_channel_layout_uninit) \
  X(av_rescale_q)
#define VELKO_AVCODEC_CALLS(X)                                                                                   \
  X(avcodec_find_decoder) X(avcodec_alloc_context3) X(avcodec_parameters_to_context) X(avcodec_open2)            \
  X(avcodec_send_packet) X(avcodec_receive_frame) X(avcodec_free_context) X(avcodec_flush_buffers) X(av_packet_alloc) \
  X(av_packet_free) X(av_packet_unref)
#define VELKO_AVFORMAT_CALLS(X)                                                                                \
  X(avformat_alloc_context) X(avformat_open_input) X(avformat_find_stream_info) X(av_find_best_stream)          \
  X(av_read_frame) X(avformat_seek_file) X(avformat_close_input)
#define VELKO_SWSCALE_CALLS(X) X(sws_getCachedContext) X(sws_scale) X(sws_freeContext)
#define VELKO_SWRESAMPLE_CALLS(X) X(swr_alloc_set_opts2) X(swr_init) X(swr_convert) X(swr_free) X(swr_get_out_samples)

VELKO_AVUTIL_CALLS(VELKO_LAZY_POINTER)
VELKO_AVCODEC_CALLS(VELKO_LAZY_POINTER)
VELKO_AVFORMAT_CALLS(VELKO_LAZY_POINTER)
VELKO_SWSCALE_CALLS(VELKO_LAZY_POINTER)
VELKO_SWRESAMPLE_CALLS(VELKO_LAZY_POINTER)

// Binds the five libraries once; false when one is missing, and no file renders then.
bool ffmpeg_loaded();

}  // namespace winapi::dshow
