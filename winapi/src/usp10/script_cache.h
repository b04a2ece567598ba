// What a SCRIPT_CACHE holds: the face and em size of the font it shaped with, and the last
// run it shaped, whose positions ScriptPlace gives when it is asked for those glyphs.
#pragma once

#include <vector>

#include "com/ref.h"
#include "dwrite/font_face.h"
#include "usp10.h"

namespace winapi::usp10 {

struct script_cache {
  com::ref<IDWriteFontFace> face;
  float em_pixels = 16;
  std::vector<WORD> glyphs;  // as handed out: visual order for a right-to-left run
  std::vector<hb_glyph_position_t> positions;
};

// The cache behind the handle, made or brought to the device context's font (hdc null: kept as
// it is); E_PENDING without a context or a font made before, E_INVALIDARG for a handle that is
// no device context.
HRESULT cache_for(HDC hdc, SCRIPT_CACHE* handle, script_cache*& out);

}  // namespace winapi::usp10
