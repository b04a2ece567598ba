// The embedding interface's read of an element's computed style property as text.
#pragma once

#include <cstdint>

namespace engine_api {

// Takes text the engine hands out: its characters, their count and the caller's tag.
using wide_text_receiver = void (*)(const char16_t* text, uint32_t length, void* tag);

// Hands the computed value of the named property (a "-" name is a CSS variable) to the
// receiver as text, empty for an unknown property. 0 done, 2 not an element handle, 3 an
// element without a view, 4 no receiver.
uint32_t element_computed_property(uintptr_t element, const char* name, wide_text_receiver receiver, void* tag);

}  // namespace engine_api
