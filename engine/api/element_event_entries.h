// The function-table entries that connect a host to the life of elements: element timers and
// host handlers, behavior events sent, posted or raised, behavior methods, requests issued for
// an element, synthetic input, the element's control kind, value and script object, hosted
// child windows and the assets of behaviors. Each works on the element's view's thread.
#pragma once

#include "api/trovex_api.h"

namespace engine_api {

int32_t element_timer(trovex_handle element, uint32_t milliseconds, uintptr_t timer_id);
int32_t element_remove_host_handler(trovex_handle element, trovex_element_proc procedure, void* tag);
int32_t element_add_host_handler(trovex_handle element, trovex_element_proc procedure, void* tag);
int32_t element_behavior_method(trovex_handle element, void* method);

int32_t element_dispatch_behavior_event(trovex_handle element, uint32_t code, trovex_handle target, uintptr_t reason,
                                        int32_t* handled);
int32_t element_queue_behavior_event(trovex_handle element, uint32_t code, trovex_handle target, uintptr_t reason);
// 4 for a missing record, as the family answers a missing pointer.
int32_t raise_behavior_event(const trovex_behavior_event_params* record, int32_t post, int32_t* handled);

int32_t element_fetch_resource(trovex_handle element, const trovex_wchar* url, uint32_t data_kind,
                               trovex_handle initiator);
int32_t element_send_http(trovex_handle element, const trovex_wchar* url, uint32_t data_kind, uint32_t request_type,
                          const trovex_http_param* params, uint32_t count);

int32_t synthesize_input_event(uint32_t kind, const void* record, int32_t* handled);

int32_t element_control_kind(trovex_handle element, uint32_t* out);
int32_t element_read_value(trovex_handle element, trovex_value* out);
int32_t element_write_value(trovex_handle element, const trovex_value* value);
int32_t element_script_object(trovex_handle element, trovex_value* out, int32_t create);
int32_t element_behavior_object(trovex_handle element, uint64_t class_name, trovex_asset** out);

int32_t element_host_child_window(trovex_handle element, trovex_window child);

}  // namespace engine_api
