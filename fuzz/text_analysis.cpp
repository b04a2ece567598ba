// The DirectWrite text analyzer: random UTF-16 text (letters of several scripts, marks,
// bidirectional controls, lone and paired surrogates, controls), served in random pieces with
// random locale ranges and reading direction, through line breaks, bidirectional levels and
// scripts; then each run of one script and level is shaped with random features and glyph
// room and placed at random sizes. The analyses must cover the text once, the cluster maps
// must point into the glyphs they came with, and a horizontal left-to-right run without
// features, which may be shaped a word at a time, must come out as shaped whole. The text's
// units mapped onto ASCII letters, digits, spaces, hyphens and U+0000, whose line breaks take a
// way of their own, must break as ICU's iterator breaks them.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "analysis_recorder.h"
#include "random_utf16.h"
#include "dwrite.h"
#include "winapi_testing.h"

namespace {

// Holds one COM reference and releases it when the scope ends. The raw pointer is public so that
// its address can go straight into an out-parameter, as in &fonts.p; it stays null when the call
// before it failed, hence the test before Release. It must not be copied, since each copy would
// release the same reference.
template <class T>
struct owned {
  T* p = nullptr;
  ~owned() {
    if (p) p->Release();
  }
};

// The entry point draws an index from 0 to 7 into this table, so a locale added here also needs
// that range widened. Entry 0 is the locale of every shaping call.
const char16_t* const locales[] = {u"en-us", u"ja-jp", u"ar-eg", u"he", u"fi", u"", u"x-\u00E9\u0301!", u"zh-Hant-TW"};

// Gives the caller a reference of its own, or null when the family is missing or a step fails. The
// collection, family and font are let go on return; the face lives on by itself.
IDWriteFontFace* face_of_family(IDWriteFactory* factory, const char16_t* family) {
  owned<IDWriteFontCollection> fonts;
  owned<IDWriteFontFamily> fam;
  owned<IDWriteFont> font;
  IDWriteFontFace* face = nullptr;
  UINT32 index = 0;
  BOOL exists = FALSE;
  // FindFamilyName succeeds for an absent family too and tells the two apart by exists alone, so
  // index may be used only after exists has been tested.
  if (factory->GetSystemFontCollection(&fonts.p) == S_OK && fonts.p->FindFamilyName(family, &index, &exists) == S_OK &&
      exists && fonts.p->GetFontFamily(index, &fam.p) == S_OK &&
      fam.p->GetFirstMatchingFont(DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STRETCH_NORMAL, DWRITE_FONT_STYLE_NORMAL,
                                  &font.p) == S_OK)
    font.p->CreateFontFace(&face);
  return face;
}

// One shaping's whole outcome, compared member by member and with floats compared exactly. The
// offsets are kept as pairs because DWRITE_GLYPH_OFFSET has no equality operator.
struct shaped {
  HRESULT result = E_FAIL;
  std::vector<UINT16> clusters, glyphs;
  std::vector<float> advances;
  std::vector<std::pair<float, float>> offsets;
  bool operator==(const shaped&) const = default;
};

// Two empty feature ranges make the analyzer shape the run whole.
shaped shape_plainly(IDWriteTextAnalyzer* analyzer, IDWriteFontFace* face, const char16_t* text, UINT32 length,
                     DWRITE_SCRIPT_ANALYSIS analysis, bool whole, float em) {
  // The length must be at least 1: the split into length - 1 and 1 below would wrap around for an
  // empty run. The caller tests this first.
  shaped s;
  // The glyph room commonly used as an estimate for DirectWrite: 10 units get 31 glyphs, 1 unit
  // gets 17.
  const UINT32 max = length * 3 / 2 + 16;
  DWRITE_TYPOGRAPHIC_FEATURES none{nullptr, 0};
  const DWRITE_TYPOGRAPHIC_FEATURES* ranges[] = {&none, &none};
  const UINT32 lengths[] = {length - 1, 1};
  std::vector<DWRITE_SHAPING_TEXT_PROPERTIES> text_properties(length);
  std::vector<DWRITE_SHAPING_GLYPH_PROPERTIES> glyph_properties(max);
  s.clusters.resize(length);
  s.glyphs.resize(max);
  UINT32 count = 0;
  s.result = analyzer->GetGlyphs(text, length, face, FALSE, FALSE, &analysis, locales[0], nullptr,
                                 whole ? ranges : nullptr, whole ? lengths : nullptr, whole ? 2 : 0, max,
                                 s.clusters.data(), text_properties.data(), s.glyphs.data(), glyph_properties.data(),
                                 &count);
  if (FAILED(s.result)) return s;
  // Cut to the glyphs really made, so that the unused tail of the buffer takes no part in the
  // comparison.
  s.glyphs.resize(count);
  s.advances.resize(count);
  std::vector<DWRITE_GLYPH_OFFSET> offsets(count);
  analyzer->GetGlyphPlacements(text, s.clusters.data(), text_properties.data(), length, s.glyphs.data(),
                               glyph_properties.data(), count, face, em, FALSE, FALSE, &analysis, nullptr, nullptr,
                               nullptr, 0, s.advances.data(), offsets.data());
  for (const DWRITE_GLYPH_OFFSET& o : offsets) s.offsets.emplace_back(o.advanceOffset, o.ascenderOffset);
  return s;
}

// Shapes one run up to three times: twice plainly for the comparison, which draws nothing from the
// input, then once with random settings. Only a successful third shaping goes on to the cluster
// checks and the two placements.
void shape_run(FuzzedDataProvider& in, IDWriteTextAnalyzer* analyzer, IDWriteFontFace* face, const char16_t* text,
               UINT32 length, bool right_to_left, DWRITE_SCRIPT_ANALYSIS analysis) {
  static const char* const tags[] = {"liga", "kern", "smcp", "sups", "calt", "dlig", "zzzz"};
  std::vector<DWRITE_FONT_FEATURE> features(in.ConsumeIntegralInRange<size_t>(0, 4));
  for (auto& f : features) {
    const char* t = tags[in.ConsumeIntegralInRange<size_t>(0, 6)];
    f = {DWRITE_MAKE_OPENTYPE_TAG(t[0], t[1], t[2], t[3]), in.ConsumeIntegralInRange<UINT32>(0, 2)};
  }
  DWRITE_TYPOGRAPHIC_FEATURES set{features.data(), UINT32(features.size())};
  // Both ranges carry the same features, so the random split only varies where the boundary falls.
  // It may fall at 0 or at length, which leaves one range empty.
  const DWRITE_TYPOGRAPHIC_FEATURES* ranges[2] = {&set, &set};
  UINT32 first = in.ConsumeIntegralInRange<UINT32>(0, length);
  UINT32 lengths[2] = {first, length - first};
  // Half of the runs get room for 0 to length + 2 glyphs, often too little, to reach the path
  // where the analyzer has to refuse.
  UINT32 max = in.ConsumeBool() ? in.ConsumeIntegralInRange<UINT32>(0, length + 2) : length * 3 / 2 + 16;
  std::vector<UINT16> clusters(length), glyphs(max);
  std::vector<DWRITE_SHAPING_TEXT_PROPERTIES> text_properties(length);
  std::vector<DWRITE_SHAPING_GLYPH_PROPERTIES> glyph_properties(max);
  UINT32 count = 0;
  bool sideways = in.ConsumeIntegralInRange(0, 7) == 0;
  // These conditions pick the runs that may be shaped a word at a time. They are tested before the
  // two shapings, which also keeps a length of 0 out of shape_plainly.
  if (features.empty() && !sideways && !right_to_left && length > 0 &&
      !(shape_plainly(analyzer, face, text, length, analysis, false, 16) ==
        shape_plainly(analyzer, face, text, length, analysis, true, 16)))
    std::abort();
  HRESULT hr = analyzer->GetGlyphs(text, length, face, sideways, right_to_left, &analysis, locales[0], nullptr, ranges,
                                   lengths, features.empty() ? 0 : 2, max, clusters.data(), text_properties.data(),
                                   glyphs.data(), glyph_properties.data(), &count);
  // A refusal for lack of room has to report a count above the room given: with room for 3 glyphs,
  // a count of 3 or less contradicts the refusal.
  if (hr == E_NOT_SUFFICIENT_BUFFER) {
    if (count <= max) std::abort();
    return;
  }
  if (FAILED(hr)) return;
  if (count > max) std::abort();
  // Each unit maps to a glyph that exists, and the map never steps back. With 4 glyphs, 0 0 1 3
  // passes, while 0 2 1 or an entry of 4 aborts. A success with no glyphs for a non-empty run
  // aborts as well.
  for (UINT32 i = 0; i < length; ++i)
    if (clusters[i] >= count || (i && clusters[i] < clusters[i - 1])) std::abort();
  std::vector<float> advances(count);
  std::vector<DWRITE_GLYPH_OFFSET> offsets(count);
  float em = in.ConsumeFloatingPointInRange<float>(0, 200);
  analyzer->GetGlyphPlacements(text, clusters.data(), text_properties.data(), length, glyphs.data(),
                               glyph_properties.data(), count, face, em, sideways, right_to_left, &analysis, nullptr,
                               nullptr, nullptr, 0, advances.data(), offsets.data());
  float pixels_per_dip = in.ConsumeFloatingPointInRange<float>(0, 4);
  DWRITE_MATRIX transform{in.ConsumeFloatingPointInRange<float>(-3, 3), 0, 0,
                          in.ConsumeFloatingPointInRange<float>(-3, 3), 0, 0};
  // Writes over the advances and offsets of the placement above. Neither set is compared with
  // anything; the calls are made to run the placement code over sizes down to 0 and transforms
  // that mirror or flatten.
  analyzer->GetGdiCompatibleGlyphPlacements(text, clusters.data(), text_properties.data(), length, glyphs.data(),
                                            glyph_properties.data(), count, face, em, pixels_per_dip,
                                            in.ConsumeBool() ? &transform : nullptr, in.ConsumeBool(), sideways,
                                            right_to_left, &analysis, nullptr, nullptr, nullptr, 0, advances.data(),
                                            offsets.data());
}

// The line breaks of the text's units mapped onto the alphabet of plain ASCII text, both ways.
void break_plain_text(IDWriteTextAnalyzer* analyzer, const std::u16string& text, UINT32 piece,
                      const std::vector<winapi_testing::analysis_recorder::locale_range>& ranges) {
  // A unit picks its letter by its value modulo 8: U+0042 is 66, which leaves 2 and gives '0'. The
  // space stands twice to make it twice as frequent. The array is a braced list without a
  // terminator, so its size is exactly 8.
  static const char16_t alphabet[] = {u'a', u'Z', u'0', u' ', u' ', u'-', u'\0', u'q'};
  std::u16string plain;
  for (char16_t unit : text) plain += alphabet[unit % std::size(alphabet)];
  // The switch outlives the call, so it is put back to true before returning; otherwise the
  // analyses of the next input would run with the other setting. The recorder is both the source
  // of the text and the sink of the results.
  auto breaks = [&](bool space_breaks) {
    winapi_testing::set_space_breaks(space_breaks);
    winapi_testing::analysis_recorder r(plain, DWRITE_READING_DIRECTION_LEFT_TO_RIGHT, piece, ranges);
    if (FAILED(analyzer->AnalyzeLineBreakpoints(&r, 0, UINT32(plain.size()), &r)) || !r.faults.empty()) std::abort();
    winapi_testing::set_space_breaks(true);
    std::vector<uint8_t> out;
    // A breakpoint is a single byte of bit fields, so the cast compares its conditions and flags
    // at once. It would not compile if the sizes differed.
    for (const DWRITE_LINE_BREAKPOINT& b : r.breakpoints) out.push_back(std::bit_cast<uint8_t>(b));
    return out;
  };
  if (breaks(true) != breaks(false)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static IDWriteFactory* factory = [] {
    IUnknown* f = nullptr;
    DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, IID_IDWriteFactory, &f);
    return static_cast<IDWriteFactory*>(f);
  }();
  // Looked up once and kept for the life of the process. A family that is not installed leaves a
  // null entry, and runs that draw it are skipped below.
  static IDWriteFontFace* faces[] = {face_of_family(factory, u"DejaVu Sans"), face_of_family(factory, u"Liberation Serif"),
                                     face_of_family(factory, u"DejaVu Sans Mono"),
                                     face_of_family(factory, u"Liberation Sans")};
  FuzzedDataProvider in(data, size);
  auto direction = in.ConsumeBool() ? DWRITE_READING_DIRECTION_RIGHT_TO_LEFT : DWRITE_READING_DIRECTION_LEFT_TO_RIGHT;
  UINT32 piece = in.ConsumeIntegralInRange<UINT32>(0, 9);
  std::vector<winapi_testing::analysis_recorder::locale_range> ranges(in.ConsumeIntegralInRange<size_t>(0, 4));
  for (auto& r : ranges)
    r = {in.ConsumeIntegralInRange<UINT32>(0, 60), locales[in.ConsumeIntegralInRange<size_t>(0, 7)]};
  std::u16string text = fuzz_text::random_text(in);
  winapi_testing::analysis_recorder recorder(text, direction, piece, ranges);
  owned<IDWriteTextAnalyzer> analyzer;
  factory->CreateTextAnalyzer(&analyzer.p);
  if (FAILED(recorder.analyze(analyzer.p)) || !recorder.faults.empty()) std::abort();
  // Works with recorders of its own, so the scripts and levels the loop below reads stay as the
  // first analysis left them.
  break_plain_text(analyzer.p, text, piece, ranges);

  // Runs of one script, shapes and level, each shaped with one of the faces.
  for (UINT32 start = 0; start < text.size();) {
    // A run begins with one unit and grows while the next unit matches its first, so every round
    // moves forward and an empty text makes no round. An odd level means right to left, hence the
    // & 1 below.
    UINT32 end = start + 1;
    auto same = [&](UINT32 i) {
      return recorder.scripts[i].script == recorder.scripts[start].script &&
             recorder.scripts[i].shapes == recorder.scripts[start].shapes &&
             recorder.resolved_levels[i] == recorder.resolved_levels[start];
    };
    while (end < text.size() && same(end)) ++end;
    IDWriteFontFace* face = faces[in.ConsumeIntegralInRange<size_t>(0, std::size(faces) - 1)];
    if (face)
      shape_run(in, analyzer.p, face, text.data() + start, end - start, recorder.resolved_levels[start] & 1,
                recorder.scripts[start]);
    start = end;
  }
  return 0;
}
