/* A host of the element event entries written in C against the public header only: its element
   procedure records the behavior events, timers, methods and input it is offered, and it
   builds the records that raise_behavior_event, synthesize_input_event and
   element_behavior_method take. */
#ifndef EVENT_HOST_H
#define EVENT_HOST_H

#include "api/trovex_api.h"

#ifdef __cplusplus
extern "C" {
#endif

#define EVENT_HOST_LOG_SIZE 32
/* The code bit of an event on its way down to its target. */
#define EVENT_HOST_SINKING 0x8000u

typedef struct event_host_call {
  uint32_t group;
  trovex_handle element;
  uint32_t code; /* event or method code; the timer id for timers */
  trovex_handle target, source;
  uint64_t reason;
  int32_t data; /* an int data value, else -1 */
  char name[16]; /* the ASCII of a behavior event's name, or of arrived data */
  trovex_point position, view_position;
  uint32_t buttons, modifiers, key_code; /* key_code: the length of arrived data */
} event_host_call;

typedef struct event_host {
  const trovex_api* api;
  uint32_t handled_groups; /* groups the procedure answers handled */
  uint32_t timer_repeats;  /* timer calls answered 1 before it answers 0 */
  uint32_t method_code;    /* the behavior method it takes (its record's first word) */
  int keeps_value;         /* takes the value methods 253 and 254 with the value below */
  trovex_value value;
  uint32_t asset_name;     /* non-zero: the scripting object group hands out this passport and asset */
  trovex_passport passport;
  trovex_asset* asset;     /* the asset it hands out */
  event_host_call calls[EVENT_HOST_LOG_SIZE];
  uint32_t count;

  /* The host callback: what it answers a load-data record, and what it read of the request
     through the request table. */
  uint32_t load_answer;
  uint32_t loads;
  char method[8];
  uint32_t parameter_count;
  char first_parameter[32]; /* "name=value" */
} event_host;

void event_host_reset(event_host* host, const trovex_api* api);
int32_t event_host_proc(void* tag, trovex_handle element, uint32_t group, void* params);
/* The host callback; its param is the event_host. */
uint32_t event_host_callback(trovex_notification* record, void* param);
/* The number of recorded calls of the group with the code. */
uint32_t event_host_calls(const event_host* host, uint32_t group, uint32_t code);
/* The number of recorded behavior events of that name. */
uint32_t event_host_named_calls(const event_host* host, const char* name);
/* The last recorded call of the group with the code, or null. */
const event_host_call* event_host_last(const event_host* host, uint32_t group, uint32_t code);

/* raise_behavior_event with a record of these fields: an int data value and an ASCII name
   (null for none). */
int32_t event_host_raise(const event_host* host, uint32_t code, trovex_handle target, trovex_handle source,
                         uint64_t reason, int32_t data, const char* name, int32_t post, int32_t* handled);
/* synthesize_input_event of a mouse record (kind 1) or a key record (kind 2); other kinds send
   the key record. */
int32_t event_host_mouse(const event_host* host, uint32_t kind, uint32_t code, trovex_handle target, int32_t x,
                         int32_t y, uint32_t buttons, uint32_t modifiers, int32_t* handled);
int32_t event_host_key(const event_host* host, uint32_t kind, uint32_t code, trovex_handle target, uint32_t key_code,
                       uint32_t modifiers, int32_t* handled);
/* element_behavior_method with a value-method record of the code; the is_empty word after. */
int32_t event_host_method(const event_host* host, trovex_handle element, uint32_t code, uint32_t* is_empty);
/* element_send_http of the ASCII URL with the ASCII parameter pairs (names and values
   alternating, count pairs). */
int32_t event_host_send_http(const event_host* host, trovex_handle element, const char* url, uint32_t type,
                             const char* const* pairs, uint32_t count);

#ifdef __cplusplus
}
#endif

#endif /* EVENT_HOST_H */
