/* The event host's procedure and record builders: see event_host.h. */
#include "event_host.h"

#include <string.h>

/* Plays the application's side of the API: it logs the calls its element procedure is offered,
   answers them as the host's fields direct, and builds the records that the API's entries take.
   The procedure and the load callback both find the host through their user pointer, and the query
   functions then search the log. event_host_reset must run first, since the rest goes through
   host->api. It reads that field itself, so a host must be zeroed before its first reset. */
void event_host_reset(event_host* host, const trovex_api* api) {
  /* The kept value is released through the old table before memset wipes both. A null table means
     there has been no earlier reset and nothing to release. */
  if (host->api) host->api->value_free(&host->value);
  memset(host, 0, sizeof *host);
  host->api = api;
}

/* Writes at most 15 characters and a terminator, so the target needs 16 bytes. Each unit is cut to
   a char, which keeps only ASCII intact, and a null source gives an empty string. */
static void copy_name(char* to, const trovex_wchar* from) {
  size_t i = 0;
  if (from)
    for (; from[i] && i + 1 < 16; ++i) to[i] = (char)from[i];
  to[i] = 0;
}

/* Returns a cleared record at the end of the log. When all 32 are in use the oldest is dropped:
   the other 31 move down one place, the count stays at 32 and the new record takes index 31. */
static event_host_call* next_call(event_host* host, uint32_t group, trovex_handle element) {
  event_host_call* c;
  if (host->count >= EVENT_HOST_LOG_SIZE) memmove(host->calls, host->calls + 1, sizeof host->calls - sizeof *c);
  else host->count++;
  c = &host->calls[host->count - 1];
  memset(c, 0, sizeof *c);
  c->group = group;
  c->element = element;
  /* Marks that no int was carried; zero would look like a real value. */
  c->data = -1;
  return c;
}

static void record_behavior_event(event_host* host, event_host_call* c, const trovex_behavior_event_params* p) {
  c->code = p->code;
  c->target = p->target;
  c->source = p->source;
  c->reason = p->reason;
  /* Set again on failure, so that the record holds -1 whatever the conversion left there. An event
     that really carries -1 cannot be told from one without an int. */
  if (host->api->value_int32(&p->data, &c->data) != TROVEX_VALUE_OK) c->data = -1;
  copy_name(c->name, p->name);
}

/* Answers 1 when the host takes the method. With keeps_value set, get copies the host's value into
   the record and set copies the record's value into the host, and the answer is whether that copy
   succeeded. Otherwise only the method equal to method_code is taken, and is_empty is set as a
   mark that the caller can read back. */
static int32_t take_method(event_host* host, event_host_call* c, trovex_value_method_params* p) {
  c->code = p->method;
  if (host->keeps_value && p->method == TROVEX_METHOD_GET_VALUE) return host->api->value_assign(&p->value, &host->value) == 0;
  if (host->keeps_value && p->method == TROVEX_METHOD_SET_VALUE) return host->api->value_assign(&host->value, &p->value) == 0;
  if (p->method != host->method_code) return 0;
  p->is_empty = 1;
  return 1;
}

/* Command 0 hands out the passport and any other command the asset. The passport is a field of the
   host, so the pointer is good only while the host stays in place. */
static int32_t give_scripting_object(event_host* host, trovex_scripting_object_params* p) {
  if (!host->asset_name) return 0;
  host->passport.name = host->asset_name;
  p->object = p->command == 0 ? (void*)&host->passport : (void*)host->asset;
  return 1;
}

/* Groups that are turned away before next_call leave no trace in the log; from there on a call is
   logged even when the answer is 0. Timers and methods decide their own answer, while the
   remaining groups are answered from the handled_groups mask. */
int32_t event_host_proc(void* tag, trovex_handle element, uint32_t group, void* params) {
  event_host* host = (event_host*)tag;
  event_host_call* c;
  if (group == TROVEX_GROUP_SUBSCRIPTION || group == TROVEX_GROUP_INITIALIZATION || group == TROVEX_GROUP_DRAW ||
      group == TROVEX_GROUP_SIZE)
    return 0;
  if (group == TROVEX_GROUP_SCRIPTING_OBJECT) return give_scripting_object(host, (trovex_scripting_object_params*)params);
  /* Like most hosts it acts on events on their way up, not on their way down; the records of
     these groups begin with the code. */
  if ((group == TROVEX_GROUP_BEHAVIOR_EVENT || group == TROVEX_GROUP_MOUSE || group == TROVEX_GROUP_KEY) &&
      (*(const uint32_t*)params & EVENT_HOST_SINKING))
    return 0;
  c = next_call(host, group, element);
  switch (group) {
    case TROVEX_GROUP_BEHAVIOR_EVENT:
      record_behavior_event(host, c, (const trovex_behavior_event_params*)params);
      break;
    case TROVEX_GROUP_TIMER:
      c->code = (uint32_t)((trovex_timer_params*)params)->timer_id;
      /* With timer_repeats at 2, three timer calls are answered 1, 1 and 0, and all three are
         logged. */
      if (!host->timer_repeats) return 0;
      host->timer_repeats--;
      return 1;
    case TROVEX_GROUP_METHOD_CALL:
      return take_method(host, c, (trovex_value_method_params*)params);
    case TROVEX_GROUP_MOUSE: {
      const trovex_mouse_params* m = (const trovex_mouse_params*)params;
      c->code = m->code;
      c->target = m->target;
      c->position = m->position;
      c->view_position = m->view_position;
      c->buttons = m->buttons;
      c->modifiers = m->modifiers;
      break;
    }
    case TROVEX_GROUP_KEY: {
      const trovex_key_params* k = (const trovex_key_params*)params;
      c->code = k->code;
      c->target = k->target;
      c->key_code = k->key_code;
      c->modifiers = k->modifiers;
      break;
    }
    case TROVEX_GROUP_DATA_ARRIVED: {
      const trovex_data_arrived_params* d = (const trovex_data_arrived_params*)params;
      /* Fifteen bytes at most, so the last byte of the cleared name stays zero and ends the
         string. For 20 bytes of data, name holds the first 15 while key_code still says 20. */
      size_t n = d->data_length < 15 ? d->data_length : 15;
      c->key_code = d->data_length;
      if (d->data) memcpy(c->name, d->data, n);
      break;
    }
    default:
      break;
  }
  return (host->handled_groups & group) ? 1 : 0;
}

/* Counts only what the log still holds, so the result never exceeds 32 and leaves out calls that
   were pushed out. */
uint32_t event_host_calls(const event_host* host, uint32_t group, uint32_t code) {
  uint32_t i, n = 0;
  for (i = 0; i < host->count; ++i)
    if (host->calls[i].group == group && host->calls[i].code == code) ++n;
  return n;
}

/* Logged names are cut to 15 characters, so a longer name passed in here matches nothing. */
uint32_t event_host_named_calls(const event_host* host, const char* name) {
  uint32_t i, n = 0;
  for (i = 0; i < host->count; ++i)
    if (host->calls[i].group == TROVEX_GROUP_BEHAVIOR_EVENT && strcmp(host->calls[i].name, name) == 0) ++n;
  return n;
}

/* Searches from the newest record back. The result points into the log, so a later call that
   shifts a full log, or a reset, changes what it shows. */
const event_host_call* event_host_last(const event_host* host, uint32_t group, uint32_t code) {
  uint32_t i;
  /* The index is tested before it is decremented, so an empty log ends the loop at once although
     the index is unsigned. */
  for (i = host->count; i-- > 0;)
    if (host->calls[i].group == group && host->calls[i].code == code) return &host->calls[i];
  return 0;
}

/* The room includes the terminator, so 32 units hold 31 characters. Going through unsigned char
   keeps a byte such as 0xE9 at 0x00E9 where char is signed, instead of extending its sign. */
static void ascii_to_wide(trovex_wchar* to, const char* from, size_t room) {
  size_t i = 0;
  for (; from[i] && i + 1 < room; ++i) to[i] = (trovex_wchar)(unsigned char)from[i];
  to[i] = 0;
}

int32_t event_host_raise(const event_host* host, uint32_t code, trovex_handle target, trovex_handle source,
                         uint64_t reason, int32_t data, const char* name, int32_t post, int32_t* handled) {
  trovex_behavior_event_params record;
  trovex_wchar wide[32];
  int32_t answer;
  memset(&record, 0, sizeof record);
  record.code = code;
  record.target = target;
  record.source = source;
  record.reason = reason;
  host->api->value_make_int32(&record.data, data, 3, 0);
  if (name) {
    ascii_to_wide(wide, name, 32);
    record.name = wide;
  }
  answer = host->api->raise_behavior_event(&record, post, handled);
  /* The record's value belongs to this function, so it is released once the entry has returned,
     whatever it answered. */
  host->api->value_free(&record.data);
  return answer;
}

int32_t event_host_mouse(const event_host* host, uint32_t kind, uint32_t code, trovex_handle target, int32_t x,
                         int32_t y, uint32_t buttons, uint32_t modifiers, int32_t* handled) {
  trovex_mouse_params record;
  memset(&record, 0, sizeof record);
  record.code = code;
  record.target = target;
  record.position.x = x;
  record.position.y = y;
  /* Shifted by 1000 so that the two positions cannot be confused: x = 5 arrives as 5 in position
     and 1005 in view_position. */
  record.view_position.x = x + 1000;
  record.view_position.y = y + 1000;
  record.buttons = buttons;
  record.modifiers = modifiers;
  return host->api->synthesize_input_event(kind, &record, handled);
}

int32_t event_host_key(const event_host* host, uint32_t kind, uint32_t code, trovex_handle target, uint32_t key_code,
                       uint32_t modifiers, int32_t* handled) {
  trovex_key_params record;
  memset(&record, 0, sizeof record);
  record.code = code;
  record.target = target;
  record.key_code = key_code;
  record.modifiers = modifiers;
  return host->api->synthesize_input_event(kind, &record, handled);
}

/* The record starts zeroed, so a non-zero is_empty afterwards was written by whoever handled the
   method, as take_method does. */
int32_t event_host_method(const event_host* host, trovex_handle element, uint32_t code, uint32_t* is_empty) {
  trovex_value_method_params record;
  int32_t answer;
  memset(&record, 0, sizeof record);
  record.method = code;
  answer = host->api->element_behavior_method(element, &record);
  *is_empty = record.is_empty;
  return answer;
}

int32_t event_host_send_http(const event_host* host, trovex_handle element, const char* url, uint32_t type,
                             const char* const* pairs, uint32_t count) {
  trovex_wchar wide_url[128], texts[8][32];
  trovex_http_param params[4];
  uint32_t i;
  /* The local arrays hold four pairs, that is eight texts, so a larger count is refused before
     anything is copied. */
  if (count > 4) return -100;
  ascii_to_wide(wide_url, url, 128);
  for (i = 0; i < 2 * count; ++i) ascii_to_wide(texts[i], pairs[i], 32);
  for (i = 0; i < count; ++i) {
    /* Pair i sits at 2i and 2i + 1: for i = 1 the name is texts[2] and the value texts[3]. */
    params[i].name = texts[2 * i];
    params[i].value = texts[2 * i + 1];
  }
  return host->api->element_send_http(element, wide_url, 0, type, count ? params : 0, count);
}

/* Appends the UTF-16 text's ASCII to the first_parameter buffer that param points at. */
static void append_ascii(const trovex_wchar* text, uint32_t count, void* param) {
  char* to = (char*)param;
  size_t at = strlen(to), i;
  /* Text is added after what is already there, so a name or value delivered in several pieces is
     joined. The sizeof only takes the field's size and does not follow the null pointer. */
  for (i = 0; i < count && at + 1 < sizeof ((event_host*)0)->first_parameter; ++i) to[at++] = (char)text[i];
  to[at] = 0;
}

/* What the host reads of a request it is asked to load, through the request table. */
static void read_request(event_host* host, trovex_request* request) {
  const trovex_request_api* rt = host->api->request_function_table();
  const char* method = 0;
  host->loads++;
  /* Copies at most 7 characters and leaves the eighth byte alone; it is zero since the reset and
     ends the string. */
  if (rt->get_method(request, &method) == 0) strncpy(host->method, method, sizeof host->method - 1);
  rt->get_parameter_count(request, &host->parameter_count);
  /* Emptied first because append_ascii adds to the existing text, which would otherwise still hold
     the previous request's parameter. */
  host->first_parameter[0] = 0;
  if (rt->get_parameter_name(request, 0, append_ascii, host->first_parameter) != 0) return;
  strcat(host->first_parameter, "=");
  rt->get_parameter_value(request, 0, append_ascii, host->first_parameter);
}

/* Acts on load-data records only; other notifications are answered 0 and change nothing in the
   host. The request is read before load_answer is returned as it stands. */
uint32_t event_host_callback(trovex_notification* record, void* param) {
  event_host* host = (event_host*)param;
  if (record->code != TROVEX_LOAD_DATA) return 0;
  read_request(host, (trovex_request*)((trovex_load_data*)record)->request);
  return host->load_answer;
}
