/* A host written in C against the public header alone, as an outside program is: it makes
   windows from creation flags, loads them by URL and from markup bytes, drives the
   application's start, loop and finish, runs a script through its own resource loader, and
   changes windows through the window operation. Texts are ASCII, widened here. */
#include <stddef.h>
#include <string.h>

#include "api/trovex_api.h"

#define C_HOST_TEXT_MAX 512
#define C_HOST_WM_CLOSE 0x0010u

struct c_host_record {
  uint32_t messages;
  uint32_t close_seen;
  uint32_t loader_calls;
};

static void widen(const char* text, trovex_wchar* out) {
  size_t i = 0;
  for (; text[i] && i + 1 < C_HOST_TEXT_MAX; ++i) out[i] = (trovex_wchar)(unsigned char)text[i];
  out[i] = 0;
}

static intptr_t c_host_procedure(trovex_window window, uint32_t message, uintptr_t wparam, intptr_t lparam,
                                 void* param, int32_t* handled) {
  struct c_host_record* record = (struct c_host_record*)param;
  (void)window;
  (void)wparam;
  (void)lparam;
  (void)handled;
  if (!record) return 0;
  ++record->messages;
  if (message == C_HOST_WM_CLOSE) ++record->close_seen;
  return 0;
}

trovex_window c_host_create(const trovex_api* api, uint32_t flags, const trovex_rect* place, trovex_window parent,
                            struct c_host_record* record) {
  return api->create_window(flags, place, c_host_procedure, record, parent);
}

int32_t c_host_load_markup(const trovex_api* api, trovex_window window, const char* markup, const char* base_url) {
  trovex_wchar base[C_HOST_TEXT_MAX];
  if (base_url) widen(base_url, base);
  return api->load_html_bytes(window, (const uint8_t*)markup, (uint32_t)strlen(markup), base_url ? base : NULL);
}

int32_t c_host_load_url(const trovex_api* api, trovex_window window, const char* url) {
  trovex_wchar wide[C_HOST_TEXT_MAX];
  widen(url, wide);
  return api->load_url(window, wide);
}

int32_t c_host_quit_and_run(const trovex_api* api, int32_t exit_code) {
  api->application_operation(0, (uintptr_t)(intptr_t)exit_code, NULL);
  return api->application_operation(1, 0, NULL);
}

int32_t c_host_start(const trovex_api* api, const char* first_argument, const char* second_argument) {
  trovex_wchar first[C_HOST_TEXT_MAX], second[C_HOST_TEXT_MAX];
  const trovex_wchar* arguments[2];
  widen(first_argument, first);
  widen(second_argument, second);
  arguments[0] = first;
  arguments[1] = second;
  return api->application_operation(2, 2, arguments);
}

int32_t c_host_finish(const trovex_api* api) { return api->application_operation(3, 0, NULL); }

/* The loader serves one script under one URL; the record counts what it was asked. */
static const char* served_url;
static const char* served_script;
static struct c_host_record* served_record;

static int32_t c_host_loader(const trovex_wchar* url, const uint8_t** data, uint32_t* length) {
  trovex_wchar wanted[C_HOST_TEXT_MAX];
  size_t i = 0;
  ++served_record->loader_calls;
  widen(served_url, wanted);
  while (url[i] && url[i] == wanted[i]) ++i;
  if (url[i] != 0 || wanted[i] != 0) return 0;
  *data = (const uint8_t*)served_script;
  *length = (uint32_t)strlen(served_script);
  return 1;
}

int32_t c_host_run_script(const trovex_api* api, const char* url, const char* script, struct c_host_record* record) {
  trovex_wchar wide[C_HOST_TEXT_MAX];
  served_url = url;
  served_script = script;
  served_record = record;
  widen(url, wide);
  return api->application_operation(4, (uintptr_t)wide, (const void*)c_host_loader);
}

int32_t c_host_window_operation(const trovex_api* api, trovex_window window, uint32_t kind, int32_t a_low,
                                int32_t a_high, int32_t b_low, int32_t b_high) {
  uint64_t a = (uint64_t)(uint32_t)a_low | ((uint64_t)(uint32_t)a_high << 32);
  uint64_t b = (uint64_t)(uint32_t)b_low | ((uint64_t)(uint32_t)b_high << 32);
  return api->window_operation(window, kind, a, b);
}
