// The cut rules of a face and script. The lookups are those of every language of the script's
// tables and of the tables shaping falls back to. Faces shaped by their AAT tables, or kerned by
// a legacy table where no positioning lookup kerns, keep every run whole. A lookup's kind is
// read from its table's lookup list (an extension's from its subtables); a field past the
// table's end reads as zero, which is no kind the rules trust.
#include "dwrite/shaping_cuts.h"

#include "base/byte_order.h"

namespace winapi::dwrite {
namespace {

constexpr hb_tag_t cut_table_tag(char a, char b, char c, char d) { return HB_TAG(a, b, c, d); }

bool cut_has_table(hb_face_t* face, hb_tag_t tag) {
  hb_blob_t* blob = hb_face_reference_table(face, tag);
  bool present = hb_blob_get_length(blob) > 0;
  hb_blob_destroy(blob);
  return present;
}

// The lookups of the table for the scripts, of the features given or of all of them.
hb_set_t* cut_lookups(hb_face_t* face, hb_tag_t table, const hb_tag_t* scripts, const hb_tag_t* features) {
  hb_set_t* lookups = hb_set_create();
  hb_ot_layout_collect_lookups(face, table, scripts, nullptr, features, lookups);
  return lookups;
}

// The kinds of a table's lookups: the type (an extension's from its subtables, 0 where they
// differ) and whether the lookup skips base glyphs.
class lookup_kinds {
 public:
  lookup_kinds(hb_face_t* face, hb_tag_t table)
      : blob_(hb_face_reference_table(face, table)), extension_(table == HB_OT_TAG_GPOS ? 9 : 7) {
    unsigned size = 0;
    data_ = reinterpret_cast<const uint8_t*>(hb_blob_get_data(blob_, &size));
    size_ = data_ ? size : 0;
    list_ = u16(8);
  }
  ~lookup_kinds() { hb_blob_destroy(blob_); }
  lookup_kinds(const lookup_kinds&) = delete;
  lookup_kinds& operator=(const lookup_kinds&) = delete;

  uint16_t type(unsigned index) const {
    const size_t lookup = at(index);
    const uint16_t type = lookup ? u16(lookup) : 0, subtables = lookup ? u16(lookup + 4) : 0;
    if (type != extension_) return type;
    uint16_t wrapped = 0;
    for (uint16_t t = 0; t < subtables; ++t) {
      const uint16_t own = u16(lookup + u16(lookup + 6 + 2 * size_t(t)) + 2);
      if (t > 0 && own != wrapped) return 0;
      wrapped = own;
    }
    return wrapped;
  }
  bool skips_bases(unsigned index) const {
    const size_t lookup = at(index);
    return !lookup || (u16(lookup + 2) & ignores_base_glyphs);
  }

 private:
  static constexpr uint16_t ignores_base_glyphs = 0x0002;

  uint16_t u16(size_t at) const { return data_ ? read_be16(data_, size_, at) : uint16_t(0); }
  // Where the lookup starts in the table; 0 where the list has none.
  size_t at(unsigned index) const { return list_ && index < u16(list_) ? list_ + u16(list_ + 2 + 2 * size_t(index)) : 0; }

  hb_blob_t* blob_;
  const uint8_t* data_ = nullptr;
  size_t size_ = 0, list_ = 0;
  uint16_t extension_;
};

constexpr uint16_t single_positioning = 1, pair_positioning = 2, mark_to_base = 4, mark_to_ligature = 5,
                   mark_to_mark = 6;

// The features shaping applies to every glyph of a horizontal run without features of its own
// (the fractions' features apply only around a fraction slash, which no cut stands beside).
const hb_tag_t default_features[] = {
    HB_TAG('a', 'b', 'v', 'm'), HB_TAG('b', 'l', 'w', 'm'), HB_TAG('c', 'c', 'm', 'p'), HB_TAG('l', 'o', 'c', 'l'),
    HB_TAG('m', 'a', 'r', 'k'), HB_TAG('m', 'k', 'm', 'k'), HB_TAG('r', 'l', 'i', 'g'), HB_TAG('c', 'a', 'l', 't'),
    HB_TAG('c', 'l', 'i', 'g'), HB_TAG('c', 'u', 'r', 's'), HB_TAG('d', 'i', 's', 't'), HB_TAG('k', 'e', 'r', 'n'),
    HB_TAG('l', 'i', 'g', 'a'), HB_TAG('r', 'c', 'l', 't'), HB_TAG('r', 'v', 'r', 'n'), HB_TAG('l', 't', 'r', 'a'),
    HB_TAG('l', 't', 'r', 'm'), HB_TAG('r', 'a', 'n', 'd'), HB_TAG('H', 'a', 'r', 'f'), HB_TAG('H', 'A', 'R', 'F'),
    HB_TAG('B', 'u', 'z', 'z'), HB_TAG('B', 'U', 'Z', 'Z'), HB_TAG_NONE};

// Scripts whose shaping leaves characters where they are and changes them only through lookups.
bool shapes_glyph_by_glyph(hb_script_t script) {
  return script == HB_SCRIPT_LATIN || script == HB_SCRIPT_GREEK || script == HB_SCRIPT_CYRILLIC ||
         script == HB_SCRIPT_COMMON;
}

}  // namespace

cut_rules::cut_rules(hb_font_t* font, hb_script_t script) {
  // Other scripts' shapers look past the space (marks after it move otherwise in Arabic).
  if (!shapes_glyph_by_glyph(script)) return;
  hb_face_t* face = hb_font_get_face(font);
  hb_codepoint_t space = 0;
  if (!hb_font_get_nominal_glyph(font, ' ', &space)) return;
  for (hb_tag_t tag : {cut_table_tag('m', 'o', 'r', 'x'), cut_table_tag('m', 'o', 'r', 't'), cut_table_tag('k', 'e', 'r', 'x')})
    if (cut_has_table(face, tag)) return;
  hb_tag_t scripts[HB_OT_MAX_TAGS_PER_SCRIPT + 4];
  unsigned count = HB_OT_MAX_TAGS_PER_SCRIPT, no_languages = 0;
  hb_ot_tags_from_script_and_language(script, HB_LANGUAGE_INVALID, &count, scripts, &no_languages, nullptr);
  for (hb_tag_t fallback : {HB_OT_TAG_DEFAULT_SCRIPT, cut_table_tag('d', 'f', 'l', 't'), cut_table_tag('l', 'a', 't', 'n')})
    scripts[count++] = fallback;
  scripts[count] = HB_TAG_NONE;
  const hb_tag_t kern[] = {cut_table_tag('k', 'e', 'r', 'n'), HB_TAG_NONE};
  hb_set_t* kerning = cut_lookups(face, HB_OT_TAG_GPOS, scripts, kern);
  const bool legacy_kerning = hb_set_is_empty(kerning) && cut_has_table(face, kern[0]);
  hb_set_destroy(kerning);
  if (legacy_kerning) return;
  // The space beside any lookup of any feature; letters beside the default features' lookups,
  // where mark attachments never act (words of letters hold no marks).
  hb_set_t* glyphs = hb_set_create();
  bool space_joined = false, space_kerned = false, skips_bases = false;
  joined_ = hb_set_create();
  for (hb_tag_t table : {HB_OT_TAG_GSUB, HB_OT_TAG_GPOS}) {
    const lookup_kinds kinds(face, table);
    const bool positioning = table == HB_OT_TAG_GPOS;
    hb_set_t* all = cut_lookups(face, table, scripts, nullptr);
    hb_set_t* applied = cut_lookups(face, table, scripts, default_features);
    for (hb_codepoint_t i = HB_SET_VALUE_INVALID; hb_set_next(all, &i);) {
      hb_set_clear(glyphs);
      hb_ot_layout_lookup_collect_glyphs(face, table, i, glyphs, glyphs, glyphs, glyphs);
      const uint16_t type = positioning && !kinds.skips_bases(i) ? kinds.type(i) : 0;
      const bool pairs = type == single_positioning || type == pair_positioning;
      (pairs ? space_kerned : space_joined) |= hb_set_has(glyphs, space);
      if (!hb_set_has(applied, i)) continue;
      skips_bases = skips_bases || kinds.skips_bases(i);
      if (!pairs && type != mark_to_base && type != mark_to_ligature && type != mark_to_mark)
        hb_set_union(joined_, glyphs);
    }
    hb_set_destroy(applied);
    hb_set_destroy(all);
  }
  hb_set_destroy(glyphs);
  space_ = space_joined ? space_use::joins : space_kerned ? space_use::kerned : space_use::none;
  letters_ = !skips_bases;
}

cut_rules::~cut_rules() {
  if (joined_) hb_set_destroy(joined_);
}

bool cut_rules::cuts_beside(hb_codepoint_t glyph) const { return letters_ && !hb_set_has(joined_, glyph); }

}  // namespace winapi::dwrite
