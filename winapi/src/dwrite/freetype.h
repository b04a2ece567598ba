// FreeType for DirectWrite: one library for the process, whose face creation and destruction
// are serialised, and the font files faces are opened from: a file on disk or bytes a
// custom loader gave.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>
#include <vector>

namespace winapi::dwrite {

struct font_file {
  std::string path;            // a file on disk; empty for bytes
  std::vector<uint8_t> bytes;  // the whole file, from a loader
};
using font_source = std::shared_ptr<const font_file>;

// Opens face `index` of the file; null when FreeType refuses it. The source must outlive the
// face.
FT_Face open_face(const font_file& file, long index);
void close_face(FT_Face face);

// The number of faces in the file (a collection may hold several); 0 when it is no font.
long face_count(const font_file& file);

// Whether the face is one DirectWrite reads: an OpenType (TrueType, CFF or colour-bitmap) font
// whose units per em lie in the range OpenType allows.
bool usable_face(FT_Face face);

}  // namespace winapi::dwrite
