// The function-table entries by which hosts read and change what an element holds: its HTML,
// its text, its attributes, its computed and runtime style and its state bits.
#pragma once

#include "api/trovex_api.h"

namespace engine_api {

int32_t element_serialize(trovex_handle element, int32_t outer, trovex_narrow_receiver receiver, void* param);
int32_t element_text_to_callback(trovex_handle element, trovex_wide_receiver receiver, void* param);
int32_t element_replace_text(trovex_handle element, const trovex_wchar* text, uint32_t count);
int32_t element_put_html(trovex_handle element, const uint8_t* bytes, uint32_t count, uint32_t where);

int32_t element_attribute_count(trovex_handle element, uint32_t* out);
int32_t element_attribute_name_at(trovex_handle element, uint32_t index, trovex_narrow_receiver receiver, void* param);
int32_t element_attribute_value_at(trovex_handle element, uint32_t index, trovex_wide_receiver receiver, void* param);
int32_t element_attribute_value(trovex_handle element, const char* name, trovex_wide_receiver receiver, void* param);
int32_t element_put_attribute(trovex_handle element, const char* name, const trovex_wchar* value);
int32_t element_remove_all_attributes(trovex_handle element);

// The computed value of a style property as text (a "-" name is a CSS variable); empty for an
// unknown property.
int32_t element_computed_property(trovex_handle element, const char* name, trovex_wide_receiver receiver,
                                  void* param);
int32_t element_put_runtime_style(trovex_handle element, const char* name, const trovex_wchar* value);

int32_t element_state_bits(trovex_handle element, uint32_t* out);
int32_t element_change_state_bits(trovex_handle element, uint32_t set, uint32_t clear, int32_t update);

}  // namespace engine_api
