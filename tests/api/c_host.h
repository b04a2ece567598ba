// The C host's functions as the C++ tests call them (tests/api/c_host.c).
#pragma once

#include "api/trovex_api.h"

extern "C" {

struct c_host_record {
  uint32_t messages;      // messages the host's window procedure saw
  uint32_t close_seen;    // of them WM_CLOSE
  uint32_t loader_calls;  // URLs the host's resource loader was asked for
};

trovex_window c_host_create(const trovex_api* api, uint32_t flags, const trovex_rect* place, trovex_window parent,
                            struct c_host_record* record);
int32_t c_host_load_markup(const trovex_api* api, trovex_window window, const char* markup, const char* base_url);
int32_t c_host_load_url(const trovex_api* api, trovex_window window, const char* url);
int32_t c_host_quit_and_run(const trovex_api* api, int32_t exit_code);
int32_t c_host_start(const trovex_api* api, const char* first_argument, const char* second_argument);
int32_t c_host_finish(const trovex_api* api);
int32_t c_host_run_script(const trovex_api* api, const char* url, const char* script, struct c_host_record* record);
int32_t c_host_window_operation(const trovex_api* api, trovex_window window, uint32_t kind, int32_t a_low,
                                int32_t a_high, int32_t b_low, int32_t b_high);
}
