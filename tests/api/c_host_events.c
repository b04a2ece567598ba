/* The C host's callback and element procedure: see c_host_events.h. */
#include "c_host_events.h"

#include <string.h>

/* Keeps at most 127 units and then the closing zero, which fits last_text; longer text is cut. A
   null source gives an empty string. */
static void copy_text(trovex_wchar* to, const trovex_wchar* from) {
  size_t i = 0;
  if (from)
    for (; from[i] && i + 1 < 128; ++i) to[i] = from[i];
  to[i] = 0;
}

static void answer_load_data(c_host* host, trovex_load_data* r) {
  copy_text(host->last_text, r->url);
  host->last_kind = r->data_kind;
  host->last_request = r->request;
  /* Data and length are written independently, and a zero setting leaves the record's own value in
     place, so a test can change just one of them. */
  if (host->load_bytes) r->data = host->load_bytes;
  if (host->load_length) r->data_length = host->load_length;
  /* The second way to deliver bytes: the engine is called back while its load-data notification is
     still running, and its answer is kept for the test. */
  if (host->api && host->supply_bytes)
    host->supply_answer = host->api->supply_loaded_data(r->window, r->url, host->supply_bytes, host->supply_length);
}

static void answer_data_loaded(c_host* host, trovex_data_loaded* r) {
  copy_text(host->last_text, r->url);
  host->last_kind = r->data_kind;
  /* Clearing wins over replacing when both are set; with neither, the record passes through
     unchanged. */
  if (host->consume_loaded) {
    r->data = 0;
    r->data_length = 0;
  } else if (host->loaded_bytes) {
    r->data = host->loaded_bytes;
    r->data_length = host->loaded_length;
  }
}

static void answer_attach_behavior(c_host* host, trovex_attach_behavior* r) {
  /* The match is exact, letter case included. For other names the record stays untouched, which
     leaves the behavior to the engine. */
  if (!host->behavior_name || strcmp(r->name, host->behavior_name) != 0) return;
  r->procedure = c_host_element_proc;
  /* The host itself is the tag, so later element calls are recorded in the same structure as the
     callback's. */
  r->tag = host;
}

uint32_t c_host_callback(trovex_notification* record, void* param) {
  c_host* host = (c_host*)param;
  /* Once 64 codes are stored the log and its count stop growing, but notifications are still
     answered. */
  if (host->code_count < C_HOST_LOG_SIZE) host->codes[host->code_count++] = record->code;
  host->last_window = record->window;
  switch (record->code) {
    case TROVEX_LOAD_DATA:
      answer_load_data(host, (trovex_load_data*)record);
      return host->load_answer;
    case TROVEX_DATA_LOADED:
      answer_data_loaded(host, (trovex_data_loaded*)record);
      return 0;
    case TROVEX_ATTACH_BEHAVIOR:
      answer_attach_behavior(host, (trovex_attach_behavior*)record);
      return 0;
    case TROVEX_POSTED_NOTIFICATION:
      host->posted[0] = ((trovex_posted_notification*)record)->word1;
      host->posted[1] = ((trovex_posted_notification*)record)->word2;
      return 0;
    case TROVEX_ONSCREEN_KEYBOARD:
      copy_text(host->last_text, ((trovex_keyboard_notification*)record)->text);
      return host->keyboard_answer;
    default:
      return 0;
  }
}

/* Shared by both element procedures. seen_as is the address of the procedure that was called, and
   it is what goes into tags; the tag itself is the host and would be the same for both. */
static int32_t record_call(void* tag, uint32_t group, void* params, void* seen_as) {
  c_host* host = (c_host*)tag;
  if (host->group_count < C_HOST_LOG_SIZE) {
    host->tags[host->group_count] = seen_as;
    host->groups[host->group_count++] = group;
  }
  if (group == TROVEX_GROUP_SUBSCRIPTION) {
    if (!host->subscription_answer) return 0;
    *(uint32_t*)params = host->subscription_groups;
    return 1;
  }
  /* The cursor uses -1 for "leave alone" because 0 is a value a test may want written. */
  if (group == TROVEX_GROUP_MOUSE && host->cursor != -1) ((trovex_mouse_params*)params)->cursor = host->cursor;
  if (group == TROVEX_GROUP_KEY && host->key_rewrite) ((trovex_key_params*)params)->key_code = host->key_rewrite;
  return host->default_answer;
}

int32_t c_host_element_proc(void* tag, trovex_handle element, uint32_t group, void* params) {
  (void)element;
  return record_call(tag, group, params, (void*)c_host_element_proc);
}

int32_t c_host_other_proc(void* tag, trovex_handle element, uint32_t group, void* params) {
  (void)element;
  return record_call(tag, group, params, (void*)c_host_other_proc);
}

void c_host_reset(c_host* host) {
  memset(host, 0, sizeof *host);
  /* Zeroing alone would make each mouse call overwrite the cursor with 0. The reset also drops the
     api pointer and all prepared answers, so they must be set after it. */
  host->cursor = -1;
}

/* Tag is compared with the recorded procedure address, so passing c_host_element_proc or
   c_host_other_proc counts one handler's calls. */
uint32_t c_host_group_calls(const c_host* host, uint32_t group, const void* tag) {
  uint32_t n = 0;
  for (uint32_t i = 0; i < host->group_count; ++i)
    if (host->groups[i] == group && (!tag || host->tags[i] == tag)) ++n;
  return n;
}

uint32_t c_host_code_calls(const c_host* host, uint32_t code) {
  uint32_t n = 0;
  for (uint32_t i = 0; i < host->code_count; ++i)
    if (host->codes[i] == code) ++n;
  return n;
}
