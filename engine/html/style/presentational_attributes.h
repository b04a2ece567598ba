// Presentational attributes read as typed values for the per-tag default styles: "width",
// "height", "border", colour attributes and "align". Each answers its own not-set form when
// the attribute is absent.
#pragma once

#include <cstdint>

#include "gool/color.h"
#include "html/css/length.h"

namespace html {

class attribute_list;

namespace presentational {

// Attribute ids of the registry the readers use.
enum : uint32_t { id_width = 9, id_height = 10, id_border = 20, id_align = 27 };
constexpr int32_t border_absent = -0x8000;

// In dips; undefined when absent.
length width_length(const attribute_list& a);
length height_length(const attribute_list& a);
// 1 for a present empty value; the whole integer; absent and trailing text both give
// border_absent; a value without a number 0.
int32_t border_width(const attribute_list& a);
gool::color_ref color_of(const attribute_list& a, uint32_t id);
// The "text-align" keyword of "align"; not set when absent or no keyword.
int32_t text_align(const attribute_list& a);

}  // namespace presentational

}  // namespace html
