/* Host-fed video: the destination a "video" or "custom-video" element hands its host (the data
   of behavior event 212, or a script's renderingSite()), through which the host starts and
   stops a stream and delivers frames, and the source a host may pass with the stream, through
   which the element's playback calls (play, stop, seek, volume) reach the host's player.

   Both objects have two tables: the interface's operations first, then, at the next pointer,
   the operations of the object's asset part (trovex_asset_operations), counting and answering
   for the same object. An asset value that holds a destination holds its asset part; the
   asset part's get_interface with TROVEX_VIDEO_DESTINATION_ID gives the destination itself.
   The destination's count is its element control's: a host that keeps the destination keeps
   the control alive after its element is gone. Operations answer 1 for done, 0 for refused.
   Included by trovex_api.h; stands alone for the engine's side. */
#ifndef TROVEX_VIDEO_H
#define TROVEX_VIDEO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct trovex_asset_operations;
struct trovex_passport;

#define TROVEX_VIDEO_DESTINATION_ID "app.velko.video-destination"
#define TROVEX_FRAGMENTED_VIDEO_DESTINATION_ID "app.velko.fragmented-video-destination"

/* Colour-space codes of open_stream: 1 YV12, 2 IYUV, 3 NV12, 4 YUY2, 5 RGB24, 6 RGB555,
   7 RGB565, 8 RGB32 (0xAARRGGBB words, premultiplied), 9 R, G, B, A bytes; any other code takes
   frames of 32-bit words as they are. */
enum trovex_color_space {
  TROVEX_YV12 = 1,
  TROVEX_IYUV = 2,
  TROVEX_NV12 = 3,
  TROVEX_YUY2 = 4,
  TROVEX_RGB24 = 5,
  TROVEX_RGB555 = 6,
  TROVEX_RGB565 = 7,
  TROVEX_RGB32 = 8,
  TROVEX_BGR32 = 9
};

typedef struct trovex_video_destination trovex_video_destination;
typedef struct trovex_video_source trovex_video_source;

/* Called once when the engine no longer reads a lent frame: with its bytes and the param. */
typedef void (*trovex_lent_frame_release)(const uint8_t* bytes, void* param);

typedef struct trovex_video_destination_operations {
  int32_t (*add_ref)(trovex_video_destination* d);                                  /* 0 */
  int32_t (*release)(trovex_video_destination* d);                                  /* 1 */
  /* Either identifier: this destination, with a reference added. */
  uint8_t (*get_interface)(trovex_video_destination* d, const char* id, void** out); /* 2 */
  struct trovex_passport* (*class_definition)(trovex_video_destination* d);         /* 3 */
  /* While the element's control is attached. */
  uint8_t (*is_connected)(trovex_video_destination* d);                             /* 4 */
  /* A new frame of the size and format; "videostart" the first time; the source may be null. */
  uint8_t (*open_stream)(trovex_video_destination* d, int32_t width, int32_t height, int32_t color_space,
                         trovex_video_source* source);                              /* 5 */
  /* Drops the frame and the source; "videostop" with reason 1. */
  uint8_t (*close_stream)(trovex_video_destination* d);                             /* 6 */
  /* The four deliveries refuse frames before open_stream, after close_stream and while the
     control is detached. */
  uint8_t (*put_frame)(trovex_video_destination* d, const uint8_t* bytes, uint32_t count); /* 7 */
  /* Rows `stride` bytes apart; packed formats only (a planar frame writes nothing). */
  uint8_t (*put_frame_strided)(trovex_video_destination* d, const uint8_t* bytes, uint32_t count,
                               int32_t stride);                                     /* 8 */
  /* An RGB32 frame of exactly width x height words is shown from the host's memory until the
     next lent frame replaces it or the frame goes, then released; any other lent frame is
     converted (or refused for its size) and released before the call returns. A refused
     delivery (answer 0) keeps the bytes the host's. */
  uint8_t (*put_frame_lent)(trovex_video_destination* d, const uint8_t* bytes, uint32_t count, int32_t stride,
                            trovex_lent_frame_release release, void* param);        /* 9 */
  /* A width x height block of a packed format at (x, y), clipped to the frame; refused for
     planar formats and for bytes fewer than the block needs. */
  uint8_t (*put_frame_part)(trovex_video_destination* d, const uint8_t* bytes, uint32_t count, int32_t x,
                            int32_t y, int32_t width, int32_t height);              /* 10 */
  /* "videostop" with the reason while a stream plays; the frame stays. */
  uint8_t (*mark_stream_stopped)(trovex_video_destination* d, int32_t reason);     /* 11 */
} trovex_video_destination_operations;

struct trovex_video_destination {
  const trovex_video_destination_operations* operations;
  const struct trovex_asset_operations* asset_operations; /* (trovex_asset*)&asset_operations */
};

/* The host's player. The engine holds it through its asset part and calls slots 4 to 14; an
   answer of 0 from a query leaves the engine's default (0, false). */
typedef struct trovex_video_source_operations {
  int32_t (*add_ref)(trovex_video_source* s);                                    /* 0 */
  int32_t (*release)(trovex_video_source* s);                                    /* 1 */
  uint8_t (*get_interface)(trovex_video_source* s, const char* id, void** out);  /* 2 */
  struct trovex_passport* (*class_definition)(trovex_video_source* s);          /* 3 */
  uint8_t (*play)(trovex_video_source* s);                                       /* 4 */
  void (*stop)(trovex_video_source* s);                                          /* 5 */
  void (*unload)(trovex_video_source* s);                                        /* 6 */
  uint8_t (*is_ended)(trovex_video_source* s, uint8_t* out);                     /* 7 */
  uint8_t (*get_position)(trovex_video_source* s, double* seconds);              /* 8 */
  void (*set_position)(trovex_video_source* s, double seconds);                  /* 9 */
  uint8_t (*get_duration)(trovex_video_source* s, double* seconds);              /* 10 */
  uint8_t (*get_volume)(trovex_video_source* s, double* out);                    /* 11 */
  void (*set_volume)(trovex_video_source* s, double volume);                     /* 12 */
  uint8_t (*get_balance)(trovex_video_source* s, double* out);                   /* 13 */
  void (*set_balance)(trovex_video_source* s, double balance);                   /* 14 */
} trovex_video_source_operations;

struct trovex_video_source {
  const trovex_video_source_operations* operations;
  const struct trovex_asset_operations* asset_operations;
};

#ifdef __cplusplus
}  // extern "C"

namespace trovex {
namespace om {
struct passport;
}

// The destination as the engine implements it: the operations of
// trovex_video_destination_operations in their slots.
class video_destination {
public:
  virtual int32_t destination_add_ref() = 0;
  virtual int32_t destination_release() = 0;
  virtual bool destination_get_interface(const char* id, void** out) = 0;
  virtual om::passport* destination_class_def() = 0;
  virtual bool is_connected() = 0;
  virtual bool open_stream(int32_t width, int32_t height, int32_t color_space, trovex_video_source* source) = 0;
  virtual bool close_stream() = 0;
  virtual bool put_frame(const uint8_t* bytes, uint32_t count) = 0;
  virtual bool put_frame_strided(const uint8_t* bytes, uint32_t count, int32_t stride) = 0;
  virtual bool put_frame_lent(const uint8_t* bytes, uint32_t count, int32_t stride, trovex_lent_frame_release release,
                              void* param) = 0;

protected:
  ~video_destination() = default;  // ends through its count
};

// A destination that also takes parts of frames and the stop mark (slots 10 and 11).
class fragmented_video_destination : public video_destination {
public:
  virtual bool put_frame_part(const uint8_t* bytes, uint32_t count, int32_t x, int32_t y, int32_t width,
                              int32_t height) = 0;
  virtual bool mark_stream_stopped(int32_t reason) = 0;

protected:
  ~fragmented_video_destination() = default;
};

}  // namespace trovex
#endif

#endif /* TROVEX_VIDEO_H */
