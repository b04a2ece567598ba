// The process's FreeType library; FreeType asks that faces of one library be created and
// destroyed one at a time.
#include "dwrite/freetype.h"

#include FT_TRUETYPE_TABLES_H

#include <mutex>

namespace winapi::dwrite {
namespace {

std::mutex library_lock;

FT_Library freetype_library() {
  static FT_Library instance = [] {
    FT_Library l = nullptr;
    FT_Init_FreeType(&l);
    return l;
  }();
  return instance;
}

}  // namespace

FT_Face open_face(const font_file& file, long index) {
  std::lock_guard<std::mutex> guard(library_lock);
  FT_Library l = freetype_library();
  if (!l) return nullptr;
  FT_Face face = nullptr;
  FT_Error error = file.path.empty()
                       ? FT_New_Memory_Face(l, file.bytes.data(), FT_Long(file.bytes.size()), index, &face)
                       : FT_New_Face(l, file.path.c_str(), index, &face);
  return error ? nullptr : face;
}

void close_face(FT_Face face) {
  if (!face) return;
  std::lock_guard<std::mutex> guard(library_lock);
  FT_Done_Face(face);
}

long face_count(const font_file& file) {
  FT_Face face = open_face(file, -1);
  if (!face) return 0;
  long count = face->num_faces;
  close_face(face);
  return count;
}

bool usable_face(FT_Face face) {
  if (!face || !FT_IS_SFNT(face)) return false;
  // Colour-bitmap faces have strikes instead of outlines.
  if (!FT_IS_SCALABLE(face) && !(FT_HAS_COLOR(face) && FT_HAS_FIXED_SIZES(face))) return false;
  auto* head = static_cast<TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
  return head && head->Units_Per_EM >= 16 && head->Units_Per_EM <= 16384 && face->num_glyphs > 0;
}

}  // namespace winapi::dwrite
