// The function-table entries that walk and edit the document tree at the level of nodes
// (elements, text and comment nodes), and the entry by which any thread posts two words to a
// window's host callback. The reading entries work on the calling thread; the changing ones on
// the thread of the node's view, or at once when no view shows it.
#pragma once

#include "api/trovex_api.h"

namespace engine_api {

int32_t node_add_ref(trovex_handle node);
int32_t node_release(trovex_handle node);
int32_t node_of_element(trovex_handle element, trovex_handle* out);
int32_t element_of_node(trovex_handle node, trovex_handle* out);
int32_t node_first_child(trovex_handle node, trovex_handle* out);
int32_t node_last_child(trovex_handle node, trovex_handle* out);
int32_t node_next_sibling(trovex_handle node, trovex_handle* out);
int32_t node_previous_sibling(trovex_handle node, trovex_handle* out);
int32_t node_parent_element(trovex_handle node, trovex_handle* out);
int32_t node_child_at(trovex_handle node, uint32_t index, trovex_handle* out);
int32_t node_child_count(trovex_handle node, uint32_t* out);
int32_t node_kind(trovex_handle node, uint32_t* out);
int32_t node_text_to_callback(trovex_handle node, trovex_wide_receiver receiver, void* param);

int32_t node_replace_text(trovex_handle node, const trovex_wchar* text, uint32_t count);
int32_t node_insert_relative(trovex_handle reference, uint32_t where, trovex_handle node);
int32_t node_take_out(trovex_handle node, int32_t finalize);
int32_t new_text_node(const trovex_wchar* text, uint32_t count, trovex_handle* out);
int32_t new_comment_node(const trovex_wchar* text, uint32_t count, trovex_handle* out);

int32_t window_post_host_notification(trovex_window window, uintptr_t word1, uintptr_t word2);

}  // namespace engine_api
