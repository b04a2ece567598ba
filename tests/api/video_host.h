/* A host of the video destination written in C against the public header only: its element
   procedure takes the offers of event 212 (keeping the destination when asked) and may deliver
   a frame on each frame request (event 216); its source counts what the engine calls of it;
   its lent frames record their release. */
#ifndef VIDEO_HOST_H
#define VIDEO_HOST_H

#include "api/trovex_api.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct video_host_source {
  trovex_video_source source;
  int32_t references;
  uint32_t plays, stops, unloads;
  uint8_t ended;
  double position, duration, volume, balance;
} video_host_source;

typedef struct video_host {
  const trovex_api* api;
  int answers_offer;                     /* answers event 212 handled */
  int keeps_destination;                 /* keeps the destination of the second offer */
  uint32_t offers, offers_with_data, frame_requests;
  uint32_t starts, stops, last_stop_reason; /* "videostart" and "videostop" at the element */
  trovex_asset* offered_asset;           /* the asset part the offer's data held */
  trovex_video_destination* destination; /* kept, with a reference */
  /* Delivered whole on each frame request when set. */
  const uint8_t* frame_bytes;
  uint32_t frame_count;
} video_host;

void video_host_reset(video_host* host, const trovex_api* api);
int32_t video_host_proc(void* tag, trovex_handle element, uint32_t group, void* params);
/* Drops the kept destination. */
void video_host_release(video_host* host);

void video_host_source_init(video_host_source* s);

/* A lent frame's release: counts the calls in the int the param points at. */
void video_host_count_release(const uint8_t* bytes, void* param);

#ifdef __cplusplus
}
#endif

#endif /* VIDEO_HOST_H */
