// The function-table entries that work on a whole window or on the engine itself: the engine's
// version, child window class, master styles, graphics layer, screen resolution, resource
// archives and published objects; creating and loading windows, the window's
// style sheet, media variables and pending updates, measuring, globals of its script context,
// debug sinks, engine options, the application's lifetime and loop, and the window's state,
// activation and place.
#pragma once

#include "api/trovex_api.h"

namespace engine_api {

const char16_t* child_window_class();
uint32_t version_part(uint32_t index);
void flush_window_updates(trovex_window window);
trovex_archive* archive_open(const uint8_t* bytes, uint32_t length);
int32_t archive_find_entry(trovex_archive* archive, const char16_t* path, const uint8_t** data, uint32_t* length);
int32_t archive_close(trovex_archive* archive);
int32_t replace_master_styles(const uint8_t* css, uint32_t length);
int32_t extend_master_styles(const uint8_t* css, uint32_t length);
void get_screen_resolution(trovex_window window, int32_t* x, int32_t* y);
int32_t graphics_capability_level(int32_t* out);
int32_t publish_global_object(trovex_asset* asset);
int32_t withdraw_global_object(trovex_asset* asset);

trovex_window create_window(uint32_t flags, const trovex_rect* place, trovex_window_procedure procedure, void* param,
                            trovex_window parent);

int32_t load_url(trovex_window window, const char16_t* url);
int32_t load_html_bytes(trovex_window window, const uint8_t* bytes, uint32_t length, const char16_t* base_url);
int32_t supply_loaded_data(trovex_window window, const char16_t* url, const uint8_t* bytes, uint32_t length);
int32_t supply_request_data(trovex_window window, const char16_t* url, const uint8_t* bytes, uint32_t length,
                            void* request);

int32_t set_window_styles(trovex_window window, const uint8_t* css, uint32_t length, const char16_t* base_url,
                          const char16_t* media);
int32_t set_window_media_type(trovex_window window, const char16_t* names);
int32_t set_window_media_variables(trovex_window window, const trovex_value* map);
int32_t measure_content_width(trovex_window window);
int32_t measure_content_height(trovex_window window, int32_t width);

int32_t store_window_text(trovex_window window, const char16_t* text);

int32_t put_global_variable(trovex_window window, const char* name, const trovex_value* value);
int32_t read_global_variable(trovex_window window, const char* name, trovex_value* out);

void set_debug_sink(trovex_window window, void* param, trovex_debug_sink sink);
int32_t set_engine_option(trovex_window window, uint32_t option, uintptr_t value);

int32_t application_operation(uint32_t kind, uintptr_t argument, const void* list);
int32_t window_operation(trovex_window window, uint32_t kind, uint64_t a, uint64_t b);

int32_t popup_near_element(trovex_handle popup, trovex_handle anchor, uint32_t placement);
int32_t popup_at_position(trovex_handle popup, trovex_point at, uint32_t placement);
int32_t popup_close(trovex_handle element);

}  // namespace engine_api
