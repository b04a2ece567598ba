// What a face says of itself in its tables: family names, weight, stretch and style.
#pragma once

#include <vector>

#include "dwrite/font_records.h"

namespace winapi::dwrite {

struct face_properties {
  std::vector<localized_name> names;  // "en-us" first
  DWRITE_FONT_WEIGHT weight = DWRITE_FONT_WEIGHT_NORMAL;
  DWRITE_FONT_STRETCH stretch = DWRITE_FONT_STRETCH_NORMAL;
  DWRITE_FONT_STYLE style = DWRITE_FONT_STYLE_NORMAL;
};

// False when the face is not one DirectWrite reads.
bool read_face_properties(const font_file& file, long index, face_properties& out);

}  // namespace winapi::dwrite
