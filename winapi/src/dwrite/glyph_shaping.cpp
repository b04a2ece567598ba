// GetGlyphs over HarfBuzz: the run's script, direction, language and feature ranges make the
// segment; monotone grapheme clusters give the cluster map its meaning (each unit points at
// the first glyph of its cluster). Right-to-left output comes back in visual order and is
// turned to logical order.
#include "dwrite/glyph_shaping.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cstring>

#include "dwrite/analysis_text.h"
#include "text/script_table.h"
#include "dwrite/word_shaping.h"

namespace winapi::dwrite {
namespace {

// DirectWrite keeps a tag's first letter in the lowest byte, while HB_TAG puts its first argument
// in the highest, so the bytes are turned around: 'kern' comes in as 0x6E72656B and leaves as
// 0x6B65726E.
hb_tag_t harfbuzz_tag(DWRITE_FONT_FEATURE_TAG tag) {
  return HB_TAG(tag & 0xFF, (tag >> 8) & 0xFF, (tag >> 16) & 0xFF, tag >> 24);
}

// A null or empty locale gives HB_LANGUAGE_INVALID, which shape_text takes as no language set.
// Longer names are cut to 95 units, and units outside ASCII become '?'.
hb_language_t harfbuzz_language(const WCHAR* locale) {
  if (!locale || !*locale) return HB_LANGUAGE_INVALID;
  char tag[96];
  size_t n = 0;
  for (; locale[n] && n + 1 < sizeof tag; ++n) tag[n] = locale[n] < 0x80 ? char(locale[n]) : '?';
  return hb_language_from_string(tag, int(n));
}

// Feature ranges follow one another from the start of the run, so each begins where the last
// ended, even when it has no features. In a run of 10 units, lengths 4 and 20 give [0, 4) and [4,
// 10). Without lengths the first range covers the whole run and ends the loop.
void add_features(const shaping_request& r, std::vector<hb_feature_t>& out) {
  out.clear();
  UINT32 start = 0;
  for (UINT32 range = 0; range < r.feature_ranges && start < r.length; ++range) {
    UINT32 length = r.feature_range_lengths ? r.feature_range_lengths[range] : r.length;
    // Compared with what is left of the run, because start + length could wrap around in 32 bits.
    UINT32 end = length > r.length - start ? r.length : start + length;
    if (const DWRITE_TYPOGRAPHIC_FEATURES* f = r.features ? r.features[range] : nullptr)
      for (UINT32 i = 0; f->features && i < f->featureCount; ++i)
        out.push_back({harfbuzz_tag(f->features[i].nameTag), f->features[i].parameter, start, end});
    start = end;
  }
}

// One invisible glyph per character of a run that shows nothing.
void fill_invisible(hb_buffer_t* buffer, hb_font_t* font, const shaping_request& r) {
  hb_codepoint_t space = 0;
  hb_font_get_nominal_glyph(font, ' ', &space);
  // A surrogate pair takes two units but gets one glyph, whose cluster is the pair's first unit:
  // one unit, a pair and one unit give clusters 0, 1 and 3.
  for (UINT32 i = 0; i < r.length; i += code_point_at(r.text, r.length, i) > 0xFFFF ? 2 : 1)
    hb_buffer_add(buffer, space, i);
  hb_buffer_set_content_type(buffer, HB_BUFFER_CONTENT_TYPE_GLYPHS);
  hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
  unsigned count = 0;
  hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  std::memset(positions, 0, sizeof *positions * count);
}

bool is_default_ignorable(const shaping_request& r, UINT32 unit) {
  if (r.text[unit] < 0xAD) return false;  // none below U+00AD
  return u_hasBinaryProperty(UChar32(code_point_at(r.text, r.length, unit)), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

}  // namespace

// Null text passes when the length is 0, and missing range lengths pass because add_features has a
// meaning for them.
HRESULT check_shaping_request(const shaping_request& r) {
  if ((r.length && !r.text) || !r.face || (r.feature_ranges && !r.features)) return E_INVALIDARG;
  return S_OK;
}

void shape_text(const shaping_request& r, hb_font_t* font, hb_buffer_t* buffer, std::vector<hb_feature_t>& features) {
  hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(r.text), int(r.length), 0, int(r.length));
  // Sideways wins over right-to-left: such a run is shaped top to bottom, which is not a backward
  // direction, so the reversal at the end leaves it alone.
  hb_buffer_set_direction(buffer, r.sideways        ? HB_DIRECTION_TTB
                                  : r.right_to_left ? HB_DIRECTION_RTL
                                                    : HB_DIRECTION_LTR);
  hb_script_t script = text::harfbuzz_script(r.analysis.script);
  if (script != HB_SCRIPT_INVALID) hb_buffer_set_script(buffer, script);
  hb_language_t language = harfbuzz_language(r.locale);
  if (language != HB_LANGUAGE_INVALID) hb_buffer_set_language(buffer, language);
  // Fills in only what is still unset, so it has to come after the script and language above and
  // before the properties are read for the plan.
  hb_buffer_guess_segment_properties(buffer);
  add_features(r, features);
  hb_segment_properties_t properties;
  hb_buffer_get_segment_properties(buffer, &properties);
  // The face's plan is run with no feature list, so it serves only requests without features;
  // those with some, or without a plan, go through hb_shape.
  if (hb_shape_plan_t* plan = features.empty() ? r.face->shaping_plan(properties) : nullptr)
    hb_shape_plan_execute(plan, font, buffer, nullptr, 0);
  else
    hb_shape(font, buffer, features.data(), unsigned(features.size()));
  if (HB_DIRECTION_IS_BACKWARD(hb_buffer_get_direction(buffer))) hb_buffer_reverse(buffer);
}

hb_buffer_t* shape_run(const shaping_request& r, analysis_buffers& buffers) {
  hb_font_t* font = r.face->shaping_font();
  if (!font) return nullptr;
  hb_buffer_t* buffer = buffers.shaping_buffer();
  if (r.analysis.shapes & DWRITE_SCRIPT_SHAPES_NO_VISUAL) {
    fill_invisible(buffer, font, r);
    return buffer;
  }
  if (!shape_by_words(r, buffer)) shape_text(r, font, buffer, buffers.features);
  return buffer;
}

// Walks the glyphs once, filling the cluster map up to each new cluster's start, which needs
// clusters that never decrease. Four units with glyph clusters 0, 0, 2 give the map 0, 0, 2, 2.
void fill_glyphs(hb_buffer_t* shaped, const shaping_request& r, UINT16* cluster_map,
                 DWRITE_SHAPING_TEXT_PROPERTIES* text_properties, UINT16* glyphs,
                 DWRITE_SHAPING_GLYPH_PROPERTIES* glyph_properties) {
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(shaped, &count);
  hb_face_t* face = hb_font_get_face(r.face->shaping_font());
  std::memset(text_properties, 0, sizeof *text_properties * r.length);
  UINT32 unit = 0;       // the units before it are mapped
  UINT16 current = 0;    // the first glyph of the cluster being mapped
  UINT32 last_cluster = 0;
  for (unsigned g = 0; g < count; ++g) {
    glyphs[g] = UINT16(info[g].codepoint);
    DWRITE_SHAPING_GLYPH_PROPERTIES& p = glyph_properties[g];
    p = {};
    // Clamped so that the cluster is at most the run's length; the reads of the text below still
    // test for that end.
    UINT32 cluster = std::min<UINT32>(info[g].cluster, r.length);
    bool starts = g == 0 || cluster > last_cluster;
    // Marks follow their base in its cluster, or start one only as characters from U+0300 on.
    if ((!starts || (cluster < r.length && r.text[cluster] >= 0x300)) &&
        hb_ot_layout_get_glyph_class(face, info[g].codepoint) == HB_OT_LAYOUT_GLYPH_CLASS_MARK)
      p.isDiacritic = 1;
    if (!starts) continue;
    // A new cluster: the units before it belong to the one before.
    p.isClusterStart = 1;
    p.isZeroWidthSpace = cluster < r.length && is_default_ignorable(r, cluster);
    // Mostly one unit a cluster: a loop set up for many costs more than the store.
    if (cluster == unit + 1) cluster_map[unit++] = current;
    for (; unit < cluster; ++unit) cluster_map[unit] = current;
    // The flag on a cluster's first glyph concerns a break before it, so the answer goes to the
    // unit just ahead.
    if (cluster > 0 && !(hb_glyph_info_get_glyph_flags(&info[g]) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK))
      text_properties[cluster - 1].canBreakShapingAfter = 1;
    // Set only after the loop above, which still needs the previous cluster's first glyph.
    current = UINT16(g);
    last_cluster = cluster;
  }
  // Units after the last cluster's start belong to it; with no glyphs at all, every unit maps to
  // 0.
  for (; unit < r.length; ++unit) cluster_map[unit] = current;
  if (r.length) text_properties[r.length - 1].canBreakShapingAfter = 1;
}

// Copies the text, glyphs and positions, so that matches can compare them after the request's
// arrays and the shaped buffer have gone or changed.
void shaped_run::keep(hb_buffer_t* shaped, const shaping_request& r) {
  if (face.get() != r.face) face = com::ref<IDWriteFontFace>(r.face);
  text.assign(r.text, r.length);
  sideways = r.sideways;
  right_to_left = r.right_to_left;
  analysis = r.analysis;
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(shaped, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(shaped, &count);
  glyphs.resize(count);
  for (unsigned g = 0; g < count; ++g) glyphs[g] = UINT16(info[g].codepoint);
  positions.assign(pos, pos + count);
}

// Locale and features are not compared: a request differing only in those still matches when its
// glyphs are the kept ones, and then gets the positions kept with them. The length tests come
// before each memcmp, which would otherwise read past the shorter array.
bool shaped_run::matches(const shaping_request& r, const UINT16* glyph_ids, UINT32 count) const {
  return face.get() == r.face && sideways == r.sideways && right_to_left == r.right_to_left &&
         analysis.script == r.analysis.script && analysis.shapes == r.analysis.shapes &&
         text.size() == r.length && (!r.length || std::memcmp(text.data(), r.text, r.length * sizeof(WCHAR)) == 0) &&
         glyphs.size() == count && (!count || std::memcmp(glyphs.data(), glyph_ids, count * sizeof(UINT16)) == 0);
}

}  // namespace winapi::dwrite
