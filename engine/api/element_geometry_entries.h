// The function-table entries that give hosts the geometry of elements and control over how
// they are shown: boxes, scrolling, restyling and relayout, repainting, mouse capture, the
// native window of an element, URL resolution, intrinsic sizes, visibility, and the debugging
// highlight of a window.
#pragma once

#include "api/trovex_api.h"

namespace engine_api {

int32_t element_box_rect(trovex_handle element, trovex_rect* out, uint32_t area);
int32_t element_scroll_state(trovex_handle element, trovex_point* position, trovex_rect* view, trovex_size* content);
int32_t element_min_max_widths(trovex_handle element, int32_t* min_width, int32_t* max_width);
int32_t element_height_for_width(trovex_handle element, int32_t width, int32_t* height);
int32_t element_visible_to_root(trovex_handle element, int32_t* out);
int32_t element_enabled(trovex_handle element, int32_t* out);

int32_t element_bring_into_view(trovex_handle element, uint32_t flags);
int32_t element_restyle_relayout(trovex_handle element, int32_t paint_now);
int32_t element_invalidate_rect(trovex_handle element, const trovex_rect* area);
int32_t element_capture_mouse(trovex_handle element);
int32_t element_uncapture_mouse(trovex_handle element);
int32_t element_host_window(trovex_handle element, trovex_window* out, int32_t root);
int32_t element_scroll_to(trovex_handle element, trovex_point position, int32_t smooth);
int32_t element_resolve_url(trovex_handle element, trovex_wchar* buffer, uint32_t length);

int32_t window_debug_highlight(trovex_window window, trovex_handle* out);
int32_t window_set_debug_highlight(trovex_window window, trovex_handle element);

}  // namespace engine_api
