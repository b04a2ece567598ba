// The function-table entries by which hosts name elements by handle, find them in a window's
// document, walk the element tree and change its shape. "Caller" entries work on the calling
// thread; the others on the thread of the view that shows the element.
#pragma once

#include "api/trovex_api.h"

namespace engine_api {

int32_t element_add_ref(trovex_handle element);
int32_t element_release(trovex_handle element);
int32_t window_root_element(trovex_window window, trovex_handle* out);
int32_t window_focus_element(trovex_window window, trovex_handle* out);
int32_t element_at_point(trovex_window window, trovex_point at, trovex_handle* out);
int32_t element_child_count(trovex_handle element, uint32_t* out);
int32_t element_child_at(trovex_handle element, uint32_t index, trovex_handle* out);
int32_t element_parent(trovex_handle element, trovex_handle* out);
int32_t element_sibling_index(trovex_handle element, uint32_t* out);
int32_t element_tag_pointer(trovex_handle element, const char** out);
int32_t element_tag_to_callback(trovex_handle element, trovex_narrow_receiver receiver, void* param);
// One body for the narrow (system code page) and the UTF-16 selector.
template <class C>
int32_t element_query_all(trovex_handle element, const C* selector, trovex_element_callback callback, void* param);
template <class C>
int32_t element_closest(trovex_handle element, const C* selector, int32_t depth, trovex_handle* out);
int32_t element_unique_id(trovex_handle element, uint32_t* out);
int32_t window_element_by_unique_id(trovex_window window, uint32_t id, trovex_handle* out);

int32_t new_element(const char* tag, const trovex_wchar* text, trovex_handle* out);
int32_t element_copy(trovex_handle element, trovex_handle* out);
int32_t element_insert_into(trovex_handle element, trovex_handle parent, int32_t index);
int32_t element_take_out(trovex_handle element);
int32_t element_destroy(trovex_handle element);
int32_t element_sort_children(trovex_handle element, uint32_t first, uint32_t end, trovex_comparator compare,
                              void* param);
int32_t element_exchange_places(trovex_handle a, trovex_handle b);

}  // namespace engine_api
