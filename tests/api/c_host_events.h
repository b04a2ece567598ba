/* A host written in C against the public header only, as an outside host is: its host
   callback and element procedure record what the engine tells them and answer as the test set
   them up to. Shared by the C host and the C++ tests that drive it. */
#ifndef C_HOST_EVENTS_H
#define C_HOST_EVENTS_H

#include "api/trovex_api.h"

#ifdef __cplusplus
extern "C" {
#endif

#define C_HOST_LOG_SIZE 64

typedef struct c_host {
  /* What the callback answers and writes. */
  uint32_t load_answer;
  const uint8_t* load_bytes; /* written into a load-data record when set */
  uint32_t load_length;      /* written into a load-data record when not 0 */
  const trovex_api* api;     /* supplies supply_bytes through slot 3 during a load-data record */
  const uint8_t* supply_bytes;
  uint32_t supply_length;
  int32_t supply_answer;     /* what slot 3 answered */
  void* last_request;        /* the request of the last load-data record */
  int consume_loaded;        /* clears a data-loaded record's data */
  const uint8_t* loaded_bytes; /* replaces a data-loaded record's data when set */
  uint32_t loaded_length;
  const char* behavior_name; /* an attach-behavior record of this name gets the procedure */
  uint32_t keyboard_answer;
  /* What the callback saw, in order. */
  uint32_t codes[C_HOST_LOG_SIZE];
  uint32_t code_count;
  trovex_window last_window;
  trovex_wchar last_text[128]; /* URL or keyboard text */
  uint32_t last_kind;
  uintptr_t posted[2];

  /* What the element procedure answers and writes. */
  uint32_t subscription_answer; /* 0: no answer to the subscription request */
  uint32_t subscription_groups;
  int32_t default_answer;
  int32_t cursor;         /* written into mouse records when not -1 */
  uint32_t key_rewrite;   /* written into key records when not 0 */
  /* What the element procedure saw, in order. */
  uint32_t groups[C_HOST_LOG_SIZE];
  void* tags[C_HOST_LOG_SIZE];
  uint32_t group_count;
} c_host;

uint32_t c_host_callback(trovex_notification* record, void* param);
/* The tag is the c_host the calls are recorded in. */
int32_t c_host_element_proc(void* tag, trovex_handle element, uint32_t group, void* params);
/* A second procedure with the same record, for telling two handlers apart. */
int32_t c_host_other_proc(void* tag, trovex_handle element, uint32_t group, void* params);

void c_host_reset(c_host* host);
/* The number of calls of the group recorded so far, made with that tag (any tag when null). */
uint32_t c_host_group_calls(const c_host* host, uint32_t group, const void* tag);
/* The number of host callback notifications of the code. */
uint32_t c_host_code_calls(const c_host* host, uint32_t code);

#ifdef __cplusplus
}
#endif

#endif /* C_HOST_EVENTS_H */
