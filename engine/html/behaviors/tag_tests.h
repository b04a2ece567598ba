// Tests on tag ids that the editing operations share: list containers, and whether two tag
// lists meet, with the reserved ids -1 and -2 counting as the unknown tag 0.
#pragma once

#include <cstdint>

#include "tool/text/slice.h"

namespace html::behavior {

using tag_list = tool::slice<uint32_t>;

// ul, ol, menu and dir.
bool is_list_container(uint32_t tag);
// Those and dl.
bool is_list_kind(uint32_t tag);
// Where typed text may lie directly: div, td, th, blockquote, caption, address, fieldset,
// legend, dd, dt and li.
bool is_block_container(uint32_t tag);
bool contains_any(tag_list a, tag_list b);
// The quote's id, which the tag table gives by name only.
uint32_t blockquote_tag();

}  // namespace html::behavior
