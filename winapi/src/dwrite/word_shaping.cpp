// The thread's store of shaped words, by the face's serial, the script, the locale and the features
// (one UTF-16 string, looked up once a run), then by the word's text; the glyphs are kept as
// HarfBuzz's output tells of them (clusters from 0, positions in design units, so one entry serves
// every size). The store is emptied whole when it grows past its bounds. Where a run may be cut is
// read once per face and script (shaping_cuts.h): a face whose space is only kerned is still shaped
// by words where the two characters at every cut, shaped as a pair, show no kerning between them
// (HarfBuzz marks a pair it adjusts as unsafe to break), and the pair's glyphs are the ones the
// words end in; a new word of characters that may stand beside cuts is put together from its
// characters the same way.
#include "dwrite/word_shaping.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "dwrite/analysis_text.h"
#include "dwrite/glyph_shaping.h"
#include "text/script_table.h"
#include "dwrite/shaping_cuts.h"

namespace winapi::dwrite {
namespace {

// A run's text is cut before a space that follows other text, and after spaces before text
// that may begin a cluster of its own (not a mark or a joiner, which keep their space).
bool may_begin_cluster(char32_t c) {
  // Shaping also joins the halfwidth sound marks and the skin-tone modifiers to what precedes
  // them, though they are no marks.
  if ((c >= 0xFF9E && c <= 0xFF9F) || (c >= 0x1F3FB && c <= 0x1F3FF)) return false;
  int8_t type = u_charType(UChar32(c));
  return type != U_NON_SPACING_MARK && type != U_ENCLOSING_MARK && type != U_COMBINING_SPACING_MARK &&
         !u_hasBinaryProperty(UChar32(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

// Characters that shape alone to one glyph of their own in these scripts, as far as Unicode
// says: no surrogates, marks, controls, format characters or separators, and no fraction
// slash, around which the fractions' features act.
bool shapes_alone(WCHAR unit) {
  if ((unit >= 0xD800 && unit <= 0xDFFF) || unit == 0x2044 || unit == 0x2215) return false;
  const int8_t type = u_charType(UChar32(unit));
  return type != U_NON_SPACING_MARK && type != U_ENCLOSING_MARK && type != U_COMBINING_SPACING_MARK &&
         type != U_CONTROL_CHAR && type != U_FORMAT_CHAR && type != U_SPACE_SEPARATOR && type != U_LINE_SEPARATOR &&
         type != U_PARAGRAPH_SEPARATOR && type != U_PRIVATE_USE_CHAR && type != U_UNASSIGNED &&
         !u_hasBinaryProperty(UChar32(unit), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

// Both answers for ASCII, asked of ICU once: every unit of every run asks one of them.
struct word_ascii_answers {
  bool begins_cluster[0x80], alone[0x80];
  word_ascii_answers() {
    for (char16_t c = 0; c < 0x80; ++c) {
      begins_cluster[c] = may_begin_cluster(c);
      alone[c] = shapes_alone(c);
    }
  }
};
const word_ascii_answers word_ascii;

bool cuts_before(const WCHAR* text, UINT32 length, UINT32 i) {
  const bool space_before = text[i - 1] == u' ', space = text[i] == u' ';
  if (space_before == space) return false;
  if (space) return true;
  return text[i] < 0x80 ? word_ascii.begins_cluster[text[i]] : may_begin_cluster(code_point_at(text, length, i));
}

using pair_glyphs = std::array<hb_codepoint_t, 2>;

template <class T>
void key_append(std::u16string& key, const T& value) {
  static_assert(sizeof(T) % 2 == 0);
  const size_t at = key.size();
  key.resize(at + sizeof(T) / 2);
  std::memcpy(key.data() + at, &value, sizeof(T));
}

// FNV-1a over the units: words are a few units long, where a general byte hash spends more
// setting up than hashing.
uint64_t word_text_hash(std::u16string_view text) {
  uint64_t h = 0xCBF29CE484222325u;
  for (char16_t unit : text) h = (h ^ unit) * 0x100000001B3u;
  return h;
}

// A word's text with its hash, made once for the look-up and the keeping after it.
struct word_key {
  std::u16string_view text;
  uint64_t hash;
  explicit word_key(std::u16string_view t) : text(t), hash(word_text_hash(t)) {}
};

// Where a word's glyphs lie in the store's list.
struct word_span {
  uint32_t first = 0, count = 0;
};

// A kept glyph: what HarfBuzz's output tells of it (the glyph flags of its mask, its cluster in
// the word, which is at most 256 units long, and its placement), without the fields HarfBuzz
// keeps for its own work: 24 bytes rather than 40.
struct kept_glyph {
  hb_codepoint_t codepoint;
  uint16_t cluster, flags;
  hb_position_t x_advance, y_advance, x_offset, y_offset;

  kept_glyph(const hb_glyph_info_t& info, const hb_glyph_position_t& position)
      : codepoint(info.codepoint),
        cluster(uint16_t(info.cluster)),
        flags(uint16_t(hb_glyph_info_get_glyph_flags(&info))),
        x_advance(position.x_advance),
        y_advance(position.y_advance),
        x_offset(position.x_offset),
        y_offset(position.y_offset) {}
  // The glyph again, its cluster moved by start.
  hb_glyph_info_t info(uint32_t start = 0) const {
    hb_glyph_info_t i{};
    i.codepoint = codepoint;
    i.mask = flags;
    i.cluster = cluster + start;
    return i;
  }
  hb_glyph_position_t position() const {
    hb_glyph_position_t p{};
    p.x_advance = x_advance;
    p.y_advance = y_advance;
    p.x_offset = x_offset;
    p.y_offset = y_offset;
    return p;
  }
};
static_assert(sizeof(kept_glyph) == 24);

// A context's words by their text, open-addressed: a page's new words cost one slot each
// rather than a node and a string. The texts lie in the store's one list of units, which is
// emptied with the glyphs.
class word_table {
 public:
  // The word's glyphs; false where it is not kept.
  bool find(const word_key& key, const std::u16string& units, word_span& span) const {
    if (slots_.empty()) return false;
    const uint32_t hash = uint32_t(key.hash);
    const std::u16string_view text = key.text;
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask; slots_[i].text_units; i = (i + 1) & mask) {
      const slot& s = slots_[i];
      if (s.hash == hash && s.text_units == text.size() &&
          std::u16string_view(units.data() + s.text_at, s.text_units) == text) {
        span = {s.first, s.count};
        return true;
      }
    }
    return false;
  }
  // Adds a word that find did not find, its text appended to units (a kept word is at most 256
  // units long, and shapes to fewer than 65,536 glyphs).
  void add(const word_key& key, word_span span, std::u16string& units) {
    if ((count_ + 1) * 2 > slots_.size()) grow();
    const slot added{uint32_t(key.hash), uint32_t(units.size()), uint16_t(key.text.size()), uint16_t(span.count),
                     span.first};
    units.append(key.text);
    place(added);
    ++count_;
  }
  void clear() {
    slots_.clear();
    count_ = 0;
  }

 private:
  // 16 bytes: the hash's low half (the index is taken from it too) and the span, narrowed.
  struct slot {
    uint32_t hash = 0;
    uint32_t text_at = 0;
    uint16_t text_units = 0;  // no text marks a free slot
    uint16_t count = 0;
    uint32_t first = 0;
  };
  static_assert(sizeof(slot) == 16);
  void place(const slot& s) {
    const size_t mask = slots_.size() - 1;
    size_t i = s.hash & mask;
    while (slots_[i].text_units) i = (i + 1) & mask;
    slots_[i] = s;
  }
  void grow() {
    std::vector<slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, slot{});
    for (const slot& s : old)
      if (s.text_units) place(s);
  }
  std::vector<slot> slots_;
  size_t count_ = 0;
};

struct plain_pair_test {
  bool plain = false;
  pair_glyphs glyphs{};
};

// The pairs of units tested, by their two units, open-addressed: a page's new words ask for
// a pair at every character.
class pair_table {
 public:
  // The test of the pair; added (untested) when new.
  plain_pair_test& find_or_add(uint32_t units, bool& added) {
    if ((count_ + 1) * 2 > slots_.size()) grow();
    const size_t mask = slots_.size() - 1;
    size_t i = pair_hash(units) & mask;
    for (; slots_[i].used; i = (i + 1) & mask)
      if (slots_[i].units == units) {
        added = false;
        return slots_[i].test;
      }
    added = true;
    ++count_;
    slots_[i].used = true;
    slots_[i].units = units;
    return slots_[i].test;
  }
  size_t size() const { return count_; }
  void clear() {
    slots_.clear();
    count_ = 0;
  }

 private:
  struct slot {
    uint32_t units = 0;
    bool used = false;
    plain_pair_test test;
  };
  static size_t pair_hash(uint32_t units) { return size_t((uint64_t(units) * 0x9E3779B97F4A7C15u) >> 32); }
  void grow() {
    std::vector<slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 256 : old.size() * 2, slot{});
    const size_t mask = slots_.size() - 1;
    for (const slot& s : old) {
      if (!s.used) continue;
      size_t i = pair_hash(s.units) & mask;
      while (slots_[i].used) i = (i + 1) & mask;
      slots_[i] = s;
    }
  }
  std::vector<slot> slots_;
  size_t count_ = 0;
};

// An ASCII character of a context shaped alone: not yet asked, shaped to more or less than one
// glyph or to one that may not stand beside a cut, or to one that may.
struct ascii_glyph {
  enum : uint8_t { unknown, apart, alone } use = unknown;
  hb_glyph_info_t info{};
  hb_glyph_position_t position{};
};

// The words of one face, script, locale and features, by their text, the pairs beside cuts, by
// their two units, and the ASCII characters as new words are put together from them.
struct shaping_context {
  word_table words;
  pair_table pairs;
  std::unique_ptr<std::array<ascii_glyph, 0x80>> ascii;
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

  const cut_rules& rules_of(font_face& face, hb_font_t* font, hb_script_t script) {
    const std::pair<uint64_t, hb_script_t> key{face.serial(), script};
    if (last_rules_ && last_rules_key_ == key) return *last_rules_;
    auto [it, added] = faces_.try_emplace(key);
    if (added) it->second = std::make_unique<cut_rules>(font, script);
    last_rules_key_ = key;
    last_rules_ = it->second.get();
    return *last_rules_;
  }

  // The context of the run's face, script, locale and features. A paragraph's runs mostly
  // share the last one's, which is told by its fields without making its key.
  shaping_context& context_of(const shaping_request& r) {
    if (last_context_ && last_fields_.same(r)) return *last_context_;
    if (contexts_.size() >= max_contexts) forget();
    encode(r);
    last_context_ = &contexts_[key_];
    last_fields_.take(r);
    return *last_context_;
  }

  // Whether the two units of the request from `at` on, shaped alone, show nothing between them
  // that a cut would lose; their glyphs into glyphs. Surrogates and marks count as joined.
  bool plain_pair(shaping_context& context, const shaping_request& r, UINT32 at, hb_font_t* font,
                  pair_glyphs& glyphs) {
    if (context.pairs.size() >= max_pairs) context.pairs.clear();
    bool added = false;
    plain_pair_test& test = context.pairs.find_or_add(uint32_t(r.text[at]) << 16 | r.text[at + 1], added);
    if (added) {
      const shaping_request pair = piece_request(r, at, 2);
      const bool surrogate = std::any_of(pair.text, pair.text + 2, [](WCHAR u) { return u >= 0xD800 && u <= 0xDFFF; });
      hb_buffer_t* shaped = surrogate ? nullptr : shape(pair, font);
      unsigned count = 0;
      const hb_glyph_info_t* info = shaped ? hb_buffer_get_glyph_infos(shaped, &count) : nullptr;
      hb_face_t* face = hb_font_get_face(font);
      test.plain = count == 2 && info[0].cluster == 0 && info[1].cluster == 1 &&
                   !(hb_glyph_info_get_glyph_flags(&info[1]) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK) &&
                   hb_ot_layout_get_glyph_class(face, info[0].codepoint) != HB_OT_LAYOUT_GLYPH_CLASS_MARK &&
                   hb_ot_layout_get_glyph_class(face, info[1].codepoint) != HB_OT_LAYOUT_GLYPH_CLASS_MARK;
      if (test.plain) test.glyphs = {info[0].codepoint, info[1].codepoint};
    }
    glyphs = test.glyphs;
    return test.plain;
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

  // Appends the glyphs of the word of length units of the run r from start on to the run being
  // assembled, their clusters moved to where the word starts in it.
  void append(shaping_context& context, const cut_rules& rules, const shaping_request& r, UINT32 start, UINT32 length,
              hb_font_t* font) {
    const word_key key(std::u16string_view(r.text + start, length));
    word_span found;
    if (!context.words.find(key, texts_, found)) {
      const shaping_request word = piece_request(r, start, length);
      ++shaped_;
      const hb_glyph_info_t* infos = nullptr;
      const hb_glyph_position_t* positions = nullptr;
      unsigned count = 0;
      if (compose(context, rules, word, font)) {
        infos = composed_.infos.data();
        positions = composed_.positions.data();
        count = unsigned(composed_.infos.size());
      } else {
        hb_buffer_t* shaped = shape(word, font);
        infos = hb_buffer_get_glyph_infos(shaped, &count);
        positions = hb_buffer_get_glyph_positions(shaped, &count);
      }
      // Long pieces (text without spaces) rarely come again.
      if (word.length > max_word_units || count > UINT16_MAX) return append_glyphs(infos, positions, count, start);
      const word_span kept = keep(context, key, infos, positions, count);
      return append_kept(kept, start);
    }
    append_kept(found, start);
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
    last_context_ = nullptr;
    last_rules_ = nullptr;
  }

 private:
  // 16,384 words, 65,536 glyphs and 131,072 units of their texts at most (about 3 MB), and
  // 16,384 pairs a context.
  static constexpr size_t max_words = 16 * 1024, max_glyphs = 64 * 1024, max_text_units = 128 * 1024,
                          max_contexts = 256, max_pairs = 16 * 1024;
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
      context.ascii.reset();
    }
    glyphs_.clear();
    texts_.clear();
    kept_words_ = 0;
  }

  word_span keep(shaping_context& context, const word_key& key, const hb_glyph_info_t* infos,
                  const hb_glyph_position_t* positions, unsigned count) {
    if (kept_words_ >= max_words || glyphs_.size() + count > max_glyphs ||
        texts_.size() + key.text.size() > max_text_units)
      forget_words();
    const word_span span{uint32_t(glyphs_.size()), count};
    context.words.add(key, span, texts_);
    // Grown by half again rather than doubled: the list is the store's largest part.
    if (glyphs_.size() + count > glyphs_.capacity())
      glyphs_.reserve(std::max(glyphs_.size() + count, glyphs_.capacity() + glyphs_.capacity() / 2 + 64));
    for (unsigned g = 0; g < count; ++g) glyphs_.emplace_back(infos[g], positions[g]);
    ++kept_words_;
    return span;
  }

  // A word of characters the rules let stand beside cuts is put together from them, each shaped
  // once, where no two neighbours kern: a page's new words (numbers above all) are mostly made
  // of characters it has shaped before. Into composed_; false where the word must be shaped.
  bool compose(shaping_context& context, const cut_rules& rules, const shaping_request& word, hb_font_t* font) {
    composed_.infos.clear();
    composed_.positions.clear();
    const DWRITE_TYPOGRAPHIC_FEATURES* features = word.feature_ranges ? word.features[0] : nullptr;
    if (word.length < 2 || word.length > max_word_units || (features && features->featureCount)) return false;
    for (UINT32 i = 0; i < word.length; ++i) {
      hb_glyph_info_t info;
      hb_glyph_position_t position;
      if (!glyph_alone(context, rules, word, i, font, info, position)) return false;
      info.cluster = i;
      if (i > 0) {
        pair_glyphs beside;
        if (!plain_pair(context, word, i - 1, font, beside) || beside[0] != composed_.infos.back().codepoint ||
            beside[1] != info.codepoint)
          return false;
      }
      composed_.infos.push_back(info);
      composed_.positions.push_back(position);
    }
    return true;
  }

  // The one glyph of the word's unit i shaped alone, where it may stand beside a cut; false
  // where the unit cannot stand alone. ASCII units are asked once a context.
  bool glyph_alone(shaping_context& context, const cut_rules& rules, const shaping_request& word, UINT32 i,
                   hb_font_t* font, hb_glyph_info_t& info, hb_glyph_position_t& position) {
    const WCHAR unit = word.text[i];
    if (unit >= 0x80) {
      if (!shapes_alone(unit)) return false;
      const word_span span = unit_glyphs(context, word, i, font);
      if (span.count != 1 || !rules.cuts_beside(glyphs_[span.first].codepoint)) return false;
      info = glyphs_[span.first].info();
      position = glyphs_[span.first].position();
      return true;
    }
    if (!context.ascii) context.ascii = std::make_unique<std::array<ascii_glyph, 0x80>>();
    ascii_glyph& known = (*context.ascii)[unit];
    if (known.use == ascii_glyph::unknown) {
      known.use = ascii_glyph::apart;
      if (word_ascii.alone[unit]) {
        hb_buffer_t* shaped = shape(piece_request(word, i, 1), font);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(shaped, &count);
        if (count == 1 && rules.cuts_beside(infos[0].codepoint)) {
          known = {ascii_glyph::alone, infos[0], hb_buffer_get_glyph_positions(shaped, &count)[0]};
        }
      }
    }
    if (known.use != ascii_glyph::alone) return false;
    info = known.info;
    position = known.position;
    return true;
  }
  // The request for length units of r from start on.
  static shaping_request piece_request(const shaping_request& r, UINT32 start, UINT32 length) {
    shaping_request piece = r;
    piece.text = r.text + start;
    piece.length = length;
    return piece;
  }
  // The glyphs of the word's unit i shaped alone, kept as a word of its own.
  word_span unit_glyphs(shaping_context& context, const shaping_request& word, UINT32 i, hb_font_t* font) {
    const word_key key(std::u16string_view(word.text + i, 1));
    if (word_span found; context.words.find(key, texts_, found)) return found;
    hb_buffer_t* shaped = shape(piece_request(word, i, 1), font);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(shaped, &count);
    return keep(context, key, infos, hb_buffer_get_glyph_positions(shaped, &count), count);
  }

  hb_buffer_t* shape(const shaping_request& word, hb_font_t* font) {
    if (!scratch_) scratch_ = hb_buffer_create();
    hb_buffer_reset(scratch_);
    shape_text(word, font, scratch_, features_);
    return scratch_;
  }

  void append_glyphs(const hb_glyph_info_t* infos, const hb_glyph_position_t* positions, size_t count, UINT32 start) {
    // Words are a few glyphs long: element by element costs less than a range insertion.
    for (size_t g = 0; g < count; ++g) {
      run_.infos.push_back(infos[g]);
      run_.infos.back().cluster += start;
      run_.positions.push_back(positions[g]);
    }
  }
  void append_kept(word_span span, UINT32 start) {
    for (const kept_glyph& g : std::span(glyphs_).subspan(span.first, span.count)) {
      run_.infos.push_back(g.info(start));
      run_.positions.push_back(g.position());
    }
  }

  // The fields of a context, to tell a request of the last one's.
  struct context_fields {
    uint64_t serial = 0;
    UINT16 script = 0;
    std::u16string locale;
    std::vector<DWRITE_FONT_FEATURE> features;

    static std::u16string_view locale_of(const shaping_request& r) {
      return r.locale ? std::u16string_view(r.locale) : std::u16string_view();
    }
    static const DWRITE_TYPOGRAPHIC_FEATURES* features_of(const shaping_request& r) {
      const DWRITE_TYPOGRAPHIC_FEATURES* f = r.feature_ranges ? r.features[0] : nullptr;
      return f && f->features && f->featureCount ? f : nullptr;
    }
    bool same(const shaping_request& r) const {
      const DWRITE_TYPOGRAPHIC_FEATURES* f = features_of(r);
      const size_t count = f ? f->featureCount : 0;
      if (serial != r.face->serial() || script != r.analysis.script || count != features.size() ||
          locale != locale_of(r))
        return false;
      for (size_t i = 0; i < count; ++i)
        if (features[i].nameTag != f->features[i].nameTag || features[i].parameter != f->features[i].parameter)
          return false;
      return true;
    }
    void take(const shaping_request& r) {
      serial = r.face->serial();
      script = r.analysis.script;
      locale.assign(locale_of(r));
      const DWRITE_TYPOGRAPHIC_FEATURES* f = features_of(r);
      features.assign(f ? f->features : nullptr, f ? f->features + f->featureCount : nullptr);
    }
  };

  std::unordered_map<std::u16string, shaping_context> contexts_;
  shaping_context* last_context_ = nullptr;
  context_fields last_fields_;
  const cut_rules* last_rules_ = nullptr;
  std::pair<uint64_t, hb_script_t> last_rules_key_{};
  // The kept words' glyphs and their texts.
  std::vector<kept_glyph> glyphs_;
  std::u16string texts_;
  size_t kept_words_ = 0;
  // By face serial and script.
  std::map<std::pair<uint64_t, hb_script_t>, std::unique_ptr<cut_rules>> faces_;
  unsigned shaped_ = 0;
  std::u16string key_;
  struct glyph_list {
    std::vector<hb_glyph_info_t> infos;
    std::vector<hb_glyph_position_t> positions;
  };
  glyph_list run_, composed_;
  std::vector<UINT32> cuts_;
  std::vector<pair_glyphs> beside_;
  hb_buffer_t* scratch_ = nullptr;
  std::vector<hb_feature_t> features_;
};

}  // namespace

bool shape_by_words(const shaping_request& r, hb_buffer_t* out) {
  const hb_script_t script = text::harfbuzz_script(r.analysis.script);
  if (r.sideways || r.right_to_left || script == HB_SCRIPT_INVALID) return false;
  // Features must apply to every word alike.
  if (r.feature_ranges > 1 || (r.feature_ranges == 1 && r.feature_range_lengths && r.feature_range_lengths[0] < r.length))
    return false;
  hb_font_t* font = r.face->shaping_font();
  if (!font) return false;
  word_store& store = word_store::of_thread();
  const cut_rules& rules = store.rules_of(*r.face, font, script);
  if (rules.space() == space_use::joins) return false;
  const bool kerned = rules.space() == space_use::kerned;
  shaping_context& context = store.context_of(r);
  std::vector<UINT32>& cuts = store.cuts();
  for (UINT32 i = 1; i < r.length; ++i)
    if (cuts_before(r.text, r.length, i)) cuts.push_back(i);
  cuts.push_back(r.length);
  // Every cut is looked at before a word is shaped: a run whose space kerns costs one shaping.
  std::vector<pair_glyphs>& beside = store.glyphs_beside_cuts();
  for (size_t k = 0; kerned && k + 1 < cuts.size(); ++k) {
    if (!store.plain_pair(context, r, cuts[k] - 1, font, beside.emplace_back())) return false;
  }
  for (size_t k = 0; k < cuts.size(); ++k) {
    const UINT32 start = k ? cuts[k - 1] : 0;
    const size_t first_glyph = store.assembled();
    store.append(context, rules, r, start, cuts[k] - start, font);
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
