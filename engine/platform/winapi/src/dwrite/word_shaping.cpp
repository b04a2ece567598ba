// The thread's store of shaped words, by the face's serial, the script, the locale and the
// features (one UTF-16 string, looked up once a run), then by the word's text; the glyphs are
// kept as HarfBuzz left them (clusters from 0, positions in design units, so one entry serves
// every size). The store is emptied whole when it grows past its bounds. Whether a face's space glyph takes part
// in shaping is read once from its lookups, as the set of glyphs each one can touch. A face
// whose space is only kerned (pair and single positioning) is still shaped by words where the
// two characters at every cut, shaped as a pair, show no kerning between them: HarfBuzz marks
// a pair it adjusts as unsafe to break, and the pair's glyphs are the ones the words end in.
#include "dwrite/word_shaping.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/byte_order.h"
#include "dwrite/analysis_text.h"
#include "dwrite/glyph_shaping.h"
#include "dwrite/script_table.h"

namespace winapi::dwrite {
namespace {

constexpr hb_tag_t table_tag(char a, char b, char c, char d) { return HB_TAG(a, b, c, d); }

// What a face's lookups do with its space glyph: nothing, kern it with its neighbours, or more.
enum class space_use { none, kerned, joins };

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

// The lookups of the table for the scripts whose glyphs include the glyph.
hb_set_t* lookups_touching(hb_face_t* face, hb_tag_t table, const hb_tag_t* scripts, hb_codepoint_t glyph) {
  hb_set_t* lookups = collect_lookups(face, table, scripts, nullptr);
  hb_set_t* touching = hb_set_create();
  hb_set_t* glyphs = hb_set_create();
  for (hb_codepoint_t i = HB_SET_VALUE_INVALID; hb_set_next(lookups, &i);) {
    hb_set_clear(glyphs);
    hb_ot_layout_lookup_collect_glyphs(face, table, i, glyphs, glyphs, glyphs, glyphs);
    if (hb_set_has(glyphs, glyph)) hb_set_add(touching, i);
  }
  hb_set_destroy(glyphs);
  hb_set_destroy(lookups);
  return touching;
}

// Whether every lookup of the set positions single glyphs or pairs alone (directly or through
// extension subtables) and sees base glyphs, so that what it does beside a glyph depends on that
// glyph and its neighbour only. Read from the positioning table's lookup list; a field past the
// table's end reads as zero, which is no such lookup.
bool positions_pairs_only(hb_face_t* face, hb_set_t* lookups) {
  constexpr uint16_t single = 1, pair = 2, extension = 9, ignores_base_glyphs = 0x0002;
  hb_blob_t* blob = hb_face_reference_table(face, HB_OT_TAG_GPOS);
  unsigned size = 0;
  const auto* data = reinterpret_cast<const uint8_t*>(hb_blob_get_data(blob, &size));
  auto u16 = [&](size_t at) { return data ? read_be16(data, size, at) : uint16_t(0); };
  const size_t list = u16(8);
  bool pairs = list != 0;
  for (hb_codepoint_t i = HB_SET_VALUE_INVALID; pairs && hb_set_next(lookups, &i);) {
    const size_t lookup = i < u16(list) ? list + u16(list + 2 + 2 * size_t(i)) : 0;
    const uint16_t type = lookup ? u16(lookup) : 0, subtables = lookup ? u16(lookup + 4) : 0;
    pairs = (type == single || type == pair || type == extension) && !(u16(lookup + 2) & ignores_base_glyphs);
    for (uint16_t t = 0; pairs && type == extension && t < subtables; ++t) {
      const uint16_t wrapped = u16(lookup + u16(lookup + 6 + 2 * size_t(t)) + 2);
      pairs = wrapped == single || wrapped == pair;
    }
  }
  hb_blob_destroy(blob);
  return pairs;
}

// How shaping text of the script may join the space glyph to what stands beside it: the
// lookups of every language of the script's tables, and of the tables shaping falls back to,
// are looked into. Faces shaped by their AAT tables, or kerned by a legacy table where no
// positioning lookup kerns, count as joining; so do faces whose lookups substitute the space.
space_use space_use_of(hb_font_t* font, hb_script_t script) {
  hb_face_t* face = hb_font_get_face(font);
  hb_codepoint_t space = 0;
  if (!hb_font_get_nominal_glyph(font, ' ', &space)) return space_use::joins;
  for (hb_tag_t tag : {table_tag('m', 'o', 'r', 'x'), table_tag('m', 'o', 'r', 't'), table_tag('k', 'e', 'r', 'x')})
    if (has_table(face, tag)) return space_use::joins;
  hb_tag_t scripts[HB_OT_MAX_TAGS_PER_SCRIPT + 4];
  unsigned count = HB_OT_MAX_TAGS_PER_SCRIPT, no_languages = 0;
  hb_ot_tags_from_script_and_language(script, HB_LANGUAGE_INVALID, &count, scripts, &no_languages, nullptr);
  for (hb_tag_t fallback : {HB_OT_TAG_DEFAULT_SCRIPT, table_tag('d', 'f', 'l', 't'), table_tag('l', 'a', 't', 'n')})
    scripts[count++] = fallback;
  scripts[count] = HB_TAG_NONE;
  hb_set_t* substituting = lookups_touching(face, HB_OT_TAG_GSUB, scripts, space);
  hb_set_t* positioning = lookups_touching(face, HB_OT_TAG_GPOS, scripts, space);
  const hb_tag_t kern[] = {table_tag('k', 'e', 'r', 'n'), HB_TAG_NONE};
  hb_set_t* kerning = collect_lookups(face, HB_OT_TAG_GPOS, scripts, kern);
  space_use use = space_use::joins;
  if (hb_set_is_empty(substituting) && (!hb_set_is_empty(kerning) || !has_table(face, kern[0])))
    use = hb_set_is_empty(positioning)              ? space_use::none
          : positions_pairs_only(face, positioning) ? space_use::kerned
                                                    : space_use::joins;
  hb_set_destroy(kerning);
  hb_set_destroy(positioning);
  hb_set_destroy(substituting);
  return use;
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

using pair_glyphs = std::array<hb_codepoint_t, 2>;

template <class T>
void key_append(std::u16string& key, const T& value) {
  static_assert(sizeof(T) % 2 == 0);
  const size_t at = key.size();
  key.resize(at + sizeof(T) / 2);
  std::memcpy(key.data() + at, &value, sizeof(T));
}

struct text_hash {
  using is_transparent = void;
  size_t operator()(std::u16string_view text) const noexcept { return std::hash<std::u16string_view>{}(text); }
};

// Where a word's glyphs lie in the store's arrays.
struct word_span {
  uint32_t first = 0, count = 0;
};

struct plain_pair_test {
  bool plain = false;
  pair_glyphs glyphs{};
};

// The words of one face, script, locale and features, by their text, and the pairs beside
// cuts, by their two units.
struct shaping_context {
  std::unordered_map<std::u16string, word_span, text_hash, std::equal_to<>> words;
  std::unordered_map<uint32_t, plain_pair_test> pairs;
};

class word_store {
 public:
  static word_store& of_thread() {
    thread_local word_store store;
    return store;
  }
  ~word_store() {
    if (scratch_) hb_buffer_destroy(scratch_);
  }

  space_use use_of_space(font_face& face, hb_font_t* font, hb_script_t script) {
    auto [it, added] = faces_.try_emplace({face.serial(), script});
    if (added) it->second = space_use_of(font, script);
    return it->second;
  }

  // The context of the run's face, script, locale and features.
  shaping_context& context_of(const shaping_request& r) {
    if (contexts_.size() >= max_contexts) forget();
    encode(r);
    return contexts_[key_];
  }

  // Whether the two units of the request, shaped alone, show nothing between them that a cut
  // would lose; their glyphs into glyphs. Surrogates and marks count as joined.
  bool plain_pair(shaping_context& context, const shaping_request& pair, hb_font_t* font, pair_glyphs& glyphs) {
    auto [it, added] = context.pairs.try_emplace(uint32_t(pair.text[0]) << 16 | pair.text[1]);
    if (added) {
      const bool surrogate = std::any_of(pair.text, pair.text + 2, [](WCHAR u) { return u >= 0xD800 && u <= 0xDFFF; });
      hb_buffer_t* shaped = surrogate ? nullptr : shape(pair, font);
      unsigned count = 0;
      const hb_glyph_info_t* info = shaped ? hb_buffer_get_glyph_infos(shaped, &count) : nullptr;
      hb_face_t* face = hb_font_get_face(font);
      plain_pair_test& test = it->second;
      test.plain = count == 2 && info[0].cluster == 0 && info[1].cluster == 1 &&
                   !(hb_glyph_info_get_glyph_flags(&info[1]) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK) &&
                   hb_ot_layout_get_glyph_class(face, info[0].codepoint) != HB_OT_LAYOUT_GLYPH_CLASS_MARK &&
                   hb_ot_layout_get_glyph_class(face, info[1].codepoint) != HB_OT_LAYOUT_GLYPH_CLASS_MARK;
      if (test.plain) test.glyphs = {info[0].codepoint, info[1].codepoint};
    }
    glyphs = it->second.glyphs;
    return it->second.plain;
  }
  // Whether the glyphs before and at the assembled run's glyph `at` are the pair's.
  bool glyphs_around(size_t at, const pair_glyphs& glyphs) const {
    return at > 0 && at < run_.infos.size() && run_.infos[at - 1].codepoint == glyphs[0] &&
           run_.infos[at].codepoint == glyphs[1];
  }
  size_t assembled() const { return run_.infos.size(); }
  void drop_run() {
    run_.infos.clear();
    run_.positions.clear();
  }
  // Emptied working lists of a run: where its words end, and the glyphs beside each cut.
  std::vector<UINT32>& cuts() {
    cuts_.clear();
    beside_.clear();
    return cuts_;
  }
  std::vector<pair_glyphs>& glyphs_beside_cuts() { return beside_; }

  // Appends the word's glyphs to the run being assembled, their clusters moved to where the
  // word starts in it.
  void append(shaping_context& context, const shaping_request& word, hb_font_t* font, UINT32 start) {
    const std::u16string_view text(word.text, word.length);
    auto it = context.words.find(text);
    if (it == context.words.end()) {
      hb_buffer_t* shaped = shape(word, font);
      ++shaped_;
      unsigned count = 0;
      const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(shaped, &count);
      const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(shaped, &count);
      // Long pieces (text without spaces) rarely come again.
      if (word.length > max_word_units) return append_glyphs(infos, positions, count, start);
      if (kept_words_ >= max_words || infos_.size() + count > max_glyphs) forget_words();
      it = context.words.try_emplace(std::u16string(text), word_span{uint32_t(infos_.size()), count}).first;
      infos_.insert(infos_.end(), infos, infos + count);
      positions_.insert(positions_.end(), positions, positions + count);
      ++kept_words_;
    }
    const word_span span = it->second;
    append_glyphs(infos_.data() + span.first, positions_.data() + span.first, span.count, start);
  }
  // The run assembled, taken into the buffer; the assembly starts afresh.
  void take_run(hb_buffer_t* out) {
    hb_buffer_set_length(out, unsigned(run_.infos.size()));
    hb_buffer_set_content_type(out, HB_BUFFER_CONTENT_TYPE_GLYPHS);
    hb_buffer_set_direction(out, HB_DIRECTION_LTR);
    unsigned count = 0;
    std::copy(run_.infos.begin(), run_.infos.end(), hb_buffer_get_glyph_infos(out, &count));
    std::copy(run_.positions.begin(), run_.positions.end(), hb_buffer_get_glyph_positions(out, &count));
    drop_run();
  }

  unsigned shaped() const { return shaped_; }
  void forget() {
    forget_words();
    contexts_.clear();
    faces_.clear();
  }

 private:
  // 16,384 words and 65,536 glyphs at most (about 3 MB).
  static constexpr size_t max_words = 16 * 1024, max_glyphs = 64 * 1024, max_contexts = 256;
  static constexpr UINT32 max_word_units = 256;

  // The request's face, script, locale and features as one string, into key_.
  void encode(const shaping_request& r) {
    key_.clear();
    key_append(key_, r.face->serial());
    key_append(key_, r.analysis.script);
    const std::u16string_view locale = r.locale ? std::u16string_view(r.locale) : std::u16string_view();
    key_append(key_, UINT32(locale.size()));
    key_.append(locale);
    const DWRITE_TYPOGRAPHIC_FEATURES* features = r.feature_ranges ? r.features[0] : nullptr;
    const UINT32 feature_count = features && features->features ? features->featureCount : 0;
    key_append(key_, feature_count);
    for (UINT32 i = 0; i < feature_count; ++i) {
      key_append(key_, UINT32(features->features[i].nameTag));
      key_append(key_, features->features[i].parameter);
    }
  }

  // Every context's words and pairs; the contexts stay, so that the one in use does.
  void forget_words() {
    for (auto& [key, context] : contexts_) {
      context.words.clear();
      context.pairs.clear();
    }
    infos_.clear();
    positions_.clear();
    kept_words_ = 0;
  }

  hb_buffer_t* shape(const shaping_request& word, hb_font_t* font) {
    if (!scratch_) scratch_ = hb_buffer_create();
    hb_buffer_reset(scratch_);
    shape_text(word, font, scratch_, features_);
    return scratch_;
  }

  void append_glyphs(const hb_glyph_info_t* infos, const hb_glyph_position_t* positions, size_t count, UINT32 start) {
    for (size_t g = 0; g < count; ++g) {
      run_.infos.push_back(infos[g]);
      run_.infos.back().cluster += start;
    }
    run_.positions.insert(run_.positions.end(), positions, positions + count);
  }

  std::unordered_map<std::u16string, shaping_context> contexts_;
  // The kept words' glyphs, as HarfBuzz left them.
  std::vector<hb_glyph_info_t> infos_;
  std::vector<hb_glyph_position_t> positions_;
  size_t kept_words_ = 0;
  // By face serial and script: what the space takes part in.
  std::map<std::pair<uint64_t, hb_script_t>, space_use> faces_;
  unsigned shaped_ = 0;
  std::u16string key_;
  struct {
    std::vector<hb_glyph_info_t> infos;
    std::vector<hb_glyph_position_t> positions;
  } run_;
  std::vector<UINT32> cuts_;
  std::vector<pair_glyphs> beside_;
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
  return font && word_store::of_thread().use_of_space(*r.face, font, script) != space_use::joins;
}

bool shape_by_words(const shaping_request& r, hb_buffer_t* out) {
  hb_font_t* font = r.face->shaping_font();
  word_store& store = word_store::of_thread();
  const bool kerned = store.use_of_space(*r.face, font, harfbuzz_script(r.analysis.script)) == space_use::kerned;
  shaping_context& context = store.context_of(r);
  std::vector<UINT32>& cuts = store.cuts();
  for (UINT32 i = 1; i < r.length; ++i)
    if (cuts_before(r.text, r.length, i)) cuts.push_back(i);
  cuts.push_back(r.length);
  // Every cut is looked at before a word is shaped: a run whose space kerns costs one shaping.
  std::vector<pair_glyphs>& beside = store.glyphs_beside_cuts();
  for (size_t k = 0; kerned && k + 1 < cuts.size(); ++k) {
    shaping_request pair = r;
    pair.text = r.text + cuts[k] - 1;
    pair.length = 2;
    if (!store.plain_pair(context, pair, font, beside.emplace_back())) return false;
  }
  for (size_t k = 0; k < cuts.size(); ++k) {
    shaping_request word = r;
    word.text = r.text + (k ? cuts[k - 1] : 0);
    word.length = cuts[k] - (k ? cuts[k - 1] : 0);
    const size_t first_glyph = store.assembled();
    store.append(context, word, font, UINT32(word.text - r.text));
    // The words' own glyphs beside the cut must be the pair's for its test to hold.
    if (kerned && k > 0 && !store.glyphs_around(first_glyph, beside[k - 1])) {
      store.drop_run();
      return false;
    }
  }
  store.take_run(out);
  return true;
}

unsigned shaped_word_count() { return word_store::of_thread().shaped(); }

void forget_shaped_words() { word_store::of_thread().forget(); }

}  // namespace winapi::dwrite
