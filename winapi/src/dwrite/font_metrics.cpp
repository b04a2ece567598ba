// DWRITE_FONT_METRICS from the head, hhea, OS/2 and post tables.
#include "dwrite/font_metrics.h"

#include FT_TRUETYPE_TABLES_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <limits>

namespace winapi::dwrite {
namespace {

constexpr FT_UShort use_typo_metrics = 1 << 7;

// Out-of-range values stop at the nearest limit of the field instead of wrapping: for a UINT16,
// -200 becomes 0 and 70000 becomes 65535.
template <class T>
T fit_field(long v) {
  return T(std::clamp<long>(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// The top of the glyph of a character in design units; 0 when the face lacks it.
long glyph_top(FT_Face face, FT_ULong character) {
  FT_UInt glyph = FT_Get_Char_Index(face, character);
  // Glyph 0 is the font's missing glyph, so it counts as lacking the character. FT_LOAD_NO_SCALE
  // keeps the outline in design units, whatever size is set on the face.
  if (!glyph || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return 0;
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return 0;
  FT_BBox box;
  FT_Outline_Get_CBox(&face->glyph->outline, &box);
  return box.yMax;
}

}  // namespace

DWRITE_FONT_METRICS read_font_metrics(FT_Face face) {
  DWRITE_FONT_METRICS m{};
  auto* head = static_cast<TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
  auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
  // No null check on head: usable_face, which the caller must have passed, has already required
  // the table.
  m.designUnitsPerEm = head->Units_Per_EM;
  long hhea_height = hhea ? long(hhea->Ascender) - hhea->Descender + hhea->Line_Gap : 0;
  // FreeType marks an absent OS/2 table with version 0xFFFF, so a non-null pointer alone does not
  // prove the fields are there.
  if (os2 && os2->version != 0xFFFF) {
    if (os2->fsSelection & use_typo_metrics) {
      m.ascent = fit_field<UINT16>(os2->sTypoAscender);
      // Descenders below the baseline are negative in the tables and positive here: -500 becomes
      // 500. A positive one turns negative and is held at 0.
      m.descent = fit_field<UINT16>(-long(os2->sTypoDescender));
      m.lineGap = fit_field<INT16>(os2->sTypoLineGap);
    } else {
      m.ascent = os2->usWinAscent;
      m.descent = os2->usWinDescent;
      // With an hhea height of 2467 and Windows values of 1900 and 500, the gap is 67. Without
      // hhea the height is 0, the difference is not positive and the gap is 0.
      m.lineGap = fit_field<INT16>(std::max(0L, hhea_height - long(os2->usWinAscent) - os2->usWinDescent));
    }
    if (os2->version >= 2) {
      m.capHeight = fit_field<UINT16>(os2->sCapHeight);
      m.xHeight = fit_field<UINT16>(os2->sxHeight);
    }
    m.strikethroughPosition = os2->yStrikeoutPosition;
    m.strikethroughThickness = fit_field<UINT16>(os2->yStrikeoutSize);
  } else if (hhea) {
    m.ascent = fit_field<UINT16>(hhea->Ascender);
    m.descent = fit_field<UINT16>(-long(hhea->Descender));
    m.lineGap = fit_field<INT16>(hhea->Line_Gap);
  }
  // A zero left by an older OS/2 table, or stored in a newer one, is measured from the glyph
  // instead; it stays 0 if the face has no such outline.
  if (m.capHeight == 0) m.capHeight = fit_field<UINT16>(glyph_top(face, 'H'));
  if (m.xHeight == 0) m.xHeight = fit_field<UINT16>(glyph_top(face, 'x'));
  if (post) {
    m.underlinePosition = fit_field<INT16>(post->underlinePosition);
    m.underlineThickness = fit_field<UINT16>(post->underlineThickness);
  }
  // This comes last because it uses the x height and underline thickness settled above.
  if (!os2 || os2->version == 0xFFFF) {
    m.strikethroughPosition = fit_field<INT16>(m.xHeight / 2);
    m.strikethroughThickness = m.underlineThickness;
  }
  return m;
}

double pixels_per_em(FLOAT em_size, FLOAT pixels_per_dip, const DWRITE_MATRIX* transform) {
  // The transform takes the unit vertical vector to (m21, m22), so its length is the scale: a pure
  // rotation gives 1, a doubling 2.
  double vertical_scale = transform ? std::hypot(double(transform->m21), double(transform->m22)) : 1.0;
  double ppem = double(em_size) * pixels_per_dip * vertical_scale;
  return std::isfinite(ppem) && ppem > 0 && ppem <= 1e6 ? ppem : 0;
}

}  // namespace winapi::dwrite
