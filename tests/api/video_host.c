/* The video host's procedure and source: see video_host.h. */
#include "video_host.h"

#include <stddef.h>
#include <string.h>

/* Zeroes every counter, flag and pointer, so options such as keeps_destination and frame_bytes
   have to be set after this call. A destination still held would be forgotten with its reference;
   call video_host_release first. */
void video_host_reset(video_host* host, const trovex_api* api) {
  memset(host, 0, sizeof *host);
  host->api = api;
}

/* Gives back the one reference taken in take_offer. Clearing the pointer makes a second call do
   nothing and lets a later offer be kept again. */
void video_host_release(video_host* host) {
  if (host->destination) host->destination->operations->release(host->destination);
  host->destination = 0;
}

static void take_offer(video_host* host, trovex_behavior_event_params* p) {
  uint32_t kind = 0, units = 0;
  int64_t bits = 0;
  trovex_asset* asset;
  void* out = 0;
  host->offers++;
  /* An offer whose data is of another kind still counts in offers but not in offers_with_data, so
     the two counters tell the cases apart. */
  if (host->api->value_kind(&p->data, &kind, &units) != TROVEX_VALUE_OK || kind != 21) return;
  if (host->api->value_int64(&p->data, &bits) != TROVEX_VALUE_OK) return;
  host->offers_with_data++;
  /* The value carries the asset's address as a 64-bit integer; intptr_t narrows it to the
     pointer's width before the cast. */
  asset = (trovex_asset*)(intptr_t)bits;
  host->offered_asset = asset;
  /* One destination is held at a time: taking another would overwrite the pointer and lose the
     reference that video_host_release has to drop. */
  if (!host->keeps_destination || host->destination) return;
  /* An asset begins with the pointer to its operations table, so the table is read through the
     asset pointer itself. */
  if ((*(const trovex_asset_operations* const*)asset)->get_interface(asset, TROVEX_VIDEO_DESTINATION_ID, (trovex_asset**)&out))
    host->destination = (trovex_video_destination*)out;
}

int32_t video_host_proc(void* tag, trovex_handle element, uint32_t group, void* params) {
  video_host* host = (video_host*)tag;
  trovex_behavior_event_params* p = (trovex_behavior_event_params*)params;
  (void)element;
  if (group != TROVEX_GROUP_BEHAVIOR_EVENT) return 0;
  /* The offer is the only event whose answer the test chooses; the other codes are counted and
     answered 0. */
  if (p->code == 212) {
    take_offer(host, p);
    return host->answers_offer;
  }
  if (p->code == 210) host->starts++;
  if (p->code == 211) {
    host->stops++;
    host->last_stop_reason = (uint32_t)p->reason;
  }
  if (p->code == 216) {
    host->frame_requests++;
    if (host->frame_bytes && host->destination)
      host->destination->operations->put_frame(host->destination, host->frame_bytes, host->frame_count);
  }
  return 0;
}

/* ---- The source ---- */

static video_host_source* source_of_asset(trovex_asset* a) {
  /* The engine holds the address of the asset_operations member, not of the record, so its offset
     is subtracted to get back to the start. */
  return (video_host_source*)((char*)a - offsetof(video_host_source, source.asset_operations));
}
static int32_t asset_add_ref(trovex_asset* a) { return ++source_of_asset(a)->references; }
/* Only counts: reaching 0 frees nothing, because the storage belongs to whoever declared the
   source. */
static int32_t asset_release(trovex_asset* a) { return --source_of_asset(a)->references; }
static uint8_t asset_get_interface(trovex_asset* a, const char* name, trovex_asset** out) {
  (void)a, (void)name, (void)out;
  return 0;
}
static struct trovex_passport* asset_class(trovex_asset* a) {
  (void)a;
  return 0;
}
static void asset_end(trovex_asset* a) { (void)a; }

/* The cast holds only while source stays the first member of video_host_source. */
static video_host_source* of(trovex_video_source* s) { return (video_host_source*)s; }
static uint8_t play(trovex_video_source* s) { return ++of(s)->plays != 0; }
static void stop(trovex_video_source* s) { of(s)->stops++; }
static void unload(trovex_video_source* s) { of(s)->unloads++; }
static uint8_t is_ended(trovex_video_source* s, uint8_t* out) {
  *out = of(s)->ended;
  return 1;
}
static uint8_t get_position(trovex_video_source* s, double* out) {
  *out = of(s)->position;
  return 1;
}
static void set_position(trovex_video_source* s, double v) { of(s)->position = v; }
static uint8_t get_duration(trovex_video_source* s, double* out) {
  *out = of(s)->duration;
  return 1;
}
/* The volume answers only while it is not negative. */
static uint8_t get_volume(trovex_video_source* s, double* out) {
  *out = of(s)->volume;
  /* The value is written even when the answer is 0, so a caller has to go by the answer. */
  return of(s)->volume >= 0;
}
static void set_volume(trovex_video_source* s, double v) { of(s)->volume = v; }
static uint8_t get_balance(trovex_video_source* s, double* out) {
  *out = of(s)->balance;
  return 1;
}
static void set_balance(trovex_video_source* s, double v) { of(s)->balance = v; }

static const trovex_asset_operations source_asset_operations = {asset_add_ref, asset_release, asset_get_interface,
                                                                 asset_class, asset_end, asset_end};
/* Filled by position, so the order has to follow the table's declaration; the first four entries
   stay null. */
static const trovex_video_source_operations source_operations = {
    0, 0, 0, 0, play, stop, unload, is_ended, get_position, set_position, get_duration, get_volume, set_volume,
    get_balance, set_balance};

void video_host_source_init(video_host_source* s) {
  /* References start at 0, not 1, so the count shows just what the engine added and has not yet
     released. */
  memset(s, 0, sizeof *s);
  s->source.operations = &source_operations;
  s->source.asset_operations = &source_asset_operations;
}

void video_host_count_release(const uint8_t* bytes, void* param) {
  (void)bytes;
  ++*(int*)param;
}
