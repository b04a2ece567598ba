// The thread's store of shaped words, keyed by the face's serial, the script, the locale, the
// features and the word's text, all as one UTF-16 string; the glyphs are kept as HarfBuzz
// left them (clusters from 0, positions in design units, so one entry serves every size). The
// store is emptied whole when it grows past its bounds. Whether a face's space glyph takes part
// in shaping is read once from its lookups, as the set of glyphs each one can touch.
#include "dwrite/word_shaping.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "dwrite/analysis_text.h"
#include "dwrite/glyph_shaping.h"
#include "dwrite/script_table.h"

namespace winapi::dwrite {
namespace {

constexpr hb_tag_t table_tag(char a, char b, char c, char d) { return HB_TAG(a, b, c, d); }

bool has_table(hb_face_t* face, hb_tag_t tag) {
  hb_blob_t* blob = hb_face_reference_table(face, tag);
  bool present = hb_blob_get_length(blob) > 0;
  hb_blob_destroy(blob);
  return present;
}

// The lookups of the table for the scripts, of the features given or of all of them.
hb_set_t* collect_lookups(hb_face_t* face, hb_tag_t table, const hb_tag_t* scripts, const hb_tag_t* features) {
  hb_set_t* lookups = hb_set_create();
  hb_ot_layout_collect_lookups(face, table, scripts, nullptr, features, lookups);
  return lookups;
}

bool lookups_touch(hb_face_t* face, hb_tag_t table, const hb_tag_t* scripts, hb_codepoint_t glyph) {
  hb_set_t* lookups = collect_lookups(face, table, scripts, nullptr);
  hb_set_t* glyphs = hb_set_create();
  bool touched = false;
  for (hb_codepoint_t i = HB_SET_VALUE_INVALID; !touched && hb_set_next(lookups, &i);) {
    hb_set_clear(glyphs);
    hb_ot_layout_lookup_collect_glyphs(face, table, i, glyphs, glyphs, glyphs, glyphs);
    touched = hb_set_has(glyphs, glyph);
  }
  hb_set_destroy(glyphs);
  hb_set_destroy(lookups);
  return touched;
}

// Whether shaping text of the script may join the space glyph to what stands beside it: the
// lookups of every language of the script's tables, and of the tables shaping falls back to,
// are looked into. Faces shaped by their AAT tables, or kerned by a legacy table where no
// positioning lookup kerns, count as joining.
bool space_takes_part(hb_font_t* font, hb_script_t script) {
  hb_face_t* face = hb_font_get_face(font);
  hb_codepoint_t space = 0;
  if (!hb_font_get_nominal_glyph(font, ' ', &space)) return true;
  for (hb_tag_t tag : {table_tag('m', 'o', 'r', 'x'), table_tag('m', 'o', 'r', 't'), table_tag('k', 'e', 'r', 'x')})
    if (has_table(face, tag)) return true;
  hb_tag_t scripts[HB_OT_MAX_TAGS_PER_SCRIPT + 4];
  unsigned count = HB_OT_MAX_TAGS_PER_SCRIPT, no_languages = 0;
  hb_ot_tags_from_script_and_language(script, HB_LANGUAGE_INVALID, &count, scripts, &no_languages, nullptr);
  for (hb_tag_t fallback : {HB_OT_TAG_DEFAULT_SCRIPT, table_tag('d', 'f', 'l', 't'), table_tag('l', 'a', 't', 'n')})
    scripts[count++] = fallback;
  scripts[count] = HB_TAG_NONE;
  if (lookups_touch(face, HB_OT_TAG_GSUB, scripts, space) || lookups_touch(face, HB_OT_TAG_GPOS, scripts, space))
    return true;
  const hb_tag_t kern[] = {table_tag('k', 'e', 'r', 'n'), HB_TAG_NONE};
  hb_set_t* kerning = collect_lookups(face, HB_OT_TAG_GPOS, scripts, kern);
  const bool positioning_kerns = !hb_set_is_empty(kerning);
  hb_set_destroy(kerning);
  return !positioning_kerns && has_table(face, kern[0]);
}

// A run's text is cut before a space that follows other text, and after spaces before text
// that may begin a cluster of its own (not a mark or a joiner, which keep their space).
bool cuts_before(const WCHAR* text, UINT32 length, UINT32 i) {
  const bool space_before = text[i - 1] == u' ', space = text[i] == u' ';
  if (space_before == space) return false;
  if (space) return true;
  char32_t c = code_point_at(text, length, i);
  int8_t type = u_charType(UChar32(c));
  return type != U_NON_SPACING_MARK && type != U_ENCLOSING_MARK && type != U_COMBINING_SPACING_MARK &&
         !u_hasBinaryProperty(UChar32(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

struct word_glyphs {
  std::vector<hb_glyph_info_t> infos;
  std::vector<hb_glyph_position_t> positions;
};

template <class T>
void key_append(std::u16string& key, const T& value) {
  static_assert(sizeof(T) % 2 == 0);
  const size_t at = key.size();
  key.resize(at + sizeof(T) / 2);
  std::memcpy(key.data() + at, &value, sizeof(T));
}

class word_store {
 public:
  static word_store& of_thread() {
    thread_local word_store store;
    return store;
  }
  ~word_store() {
    if (scratch_) hb_buffer_destroy(scratch_);
  }

  bool space_takes_part(font_face& face, hb_font_t* font, hb_script_t script) {
    auto [it, added] = faces_.try_emplace({face.serial(), script});
    if (added) it->second = dwrite::space_takes_part(font, script);
    return it->second;
  }

  // Appends the word's glyphs to the run being assembled, their clusters moved to where the
  // word starts in it.
  void append(const shaping_request& word, hb_font_t* font, UINT32 start) {
    encode(word);
    auto it = words_.find(key_);
    if (it == words_.end()) {
      hb_buffer_t* shaped = shape(word, font);
      // Long pieces (text without spaces) rarely come again.
      if (word.length > max_word_units) {
        unsigned count = 0;
        return append_glyphs(hb_buffer_get_glyph_infos(shaped, &count), hb_buffer_get_glyph_positions(shaped, &count),
                             count, start);
      }
      it = keep(shaped);
    }
    append_glyphs(it->second.infos.data(), it->second.positions.data(), it->second.infos.size(), start);
  }
  // The run assembled, taken into the buffer; the assembly starts afresh.
  void take_run(hb_buffer_t* out) {
    for (const hb_glyph_info_t& info : run_.infos) hb_buffer_add(out, info.codepoint, info.cluster);
    hb_buffer_set_content_type(out, HB_BUFFER_CONTENT_TYPE_GLYPHS);
    hb_buffer_set_direction(out, HB_DIRECTION_LTR);
    unsigned count = 0;
    std::copy(run_.infos.begin(), run_.infos.end(), hb_buffer_get_glyph_infos(out, &count));
    std::copy(run_.positions.begin(), run_.positions.end(), hb_buffer_get_glyph_positions(out, &count));
    run_.infos.clear();
    run_.positions.clear();
  }

  unsigned shaped() const { return shaped_; }
  void forget() {
    words_.clear();
    faces_.clear();
    glyphs_ = 0;
  }

 private:
  // 16,384 words and 65,536 glyphs at most (about 3 MB).
  static constexpr size_t max_words = 16 * 1024, max_glyphs = 64 * 1024;
  static constexpr UINT32 max_word_units = 256;

  void encode(const shaping_request& word) {
    key_.clear();
    key_append(key_, word.face->serial());
    key_append(key_, word.analysis.script);
    const std::u16string_view locale = word.locale ? std::u16string_view(word.locale) : std::u16string_view();
    key_append(key_, UINT32(locale.size()));
    key_.append(locale);
    const DWRITE_TYPOGRAPHIC_FEATURES* features = word.feature_ranges ? word.features[0] : nullptr;
    const UINT32 feature_count = features && features->features ? features->featureCount : 0;
    key_append(key_, feature_count);
    for (UINT32 i = 0; i < feature_count; ++i) {
      key_append(key_, UINT32(features->features[i].nameTag));
      key_append(key_, features->features[i].parameter);
    }
    key_.append(word.text, word.length);
  }

  hb_buffer_t* shape(const shaping_request& word, hb_font_t* font) {
    if (!scratch_) scratch_ = hb_buffer_create();
    hb_buffer_reset(scratch_);
    shape_text(word, font, scratch_, features_);
    ++shaped_;
    return scratch_;
  }

  void append_glyphs(const hb_glyph_info_t* infos, const hb_glyph_position_t* positions, size_t count, UINT32 start) {
    for (size_t g = 0; g < count; ++g) {
      run_.infos.push_back(infos[g]);
      run_.infos.back().cluster += start;
    }
    run_.positions.insert(run_.positions.end(), positions, positions + count);
  }

  std::unordered_map<std::u16string, word_glyphs>::iterator keep(hb_buffer_t* shaped) {
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(shaped, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(shaped, &count);
    if (words_.size() >= max_words || glyphs_ + count > max_glyphs) {
      words_.clear();
      glyphs_ = 0;
    }
    auto it = words_.try_emplace(key_).first;
    it->second.infos.assign(infos, infos + count);
    it->second.positions.assign(positions, positions + count);
    glyphs_ += count;
    return it;
  }

  std::unordered_map<std::u16string, word_glyphs> words_;
  // By face serial and script: whether the space takes part.
  std::map<std::pair<uint64_t, hb_script_t>, bool> faces_;
  size_t glyphs_ = 0;
  unsigned shaped_ = 0;
  std::u16string key_;
  word_glyphs run_;
  hb_buffer_t* scratch_ = nullptr;
  std::vector<hb_feature_t> features_;
};

}  // namespace

bool shapes_by_words(const shaping_request& r) {
  const hb_script_t script = harfbuzz_script(r.analysis.script);
  if (r.sideways || r.right_to_left || script == HB_SCRIPT_INVALID) return false;
  // Features must apply to every word alike.
  if (r.feature_ranges > 1 || (r.feature_ranges == 1 && r.feature_range_lengths && r.feature_range_lengths[0] < r.length))
    return false;
  hb_font_t* font = r.face->shaping_font();
  return font && !word_store::of_thread().space_takes_part(*r.face, font, script);
}

void shape_by_words(const shaping_request& r, hb_buffer_t* out) {
  hb_font_t* font = r.face->shaping_font();
  word_store& store = word_store::of_thread();
  for (UINT32 start = 0, end = 1; start < r.length; start = end++) {
    while (end < r.length && !cuts_before(r.text, r.length, end)) ++end;
    shaping_request word = r;
    word.text = r.text + start;
    word.length = end - start;
    store.append(word, font, start);
  }
  store.take_run(out);
}

unsigned shaped_word_count() { return word_store::of_thread().shaped(); }

void forget_shaped_words() { word_store::of_thread().forget(); }

}  // namespace winapi::dwrite
