// The DirectWrite text analyzer and Uniscribe against the libraries they stand on, called
// directly on the same text in the same run: line breakpoints (Uniscribe: break attributes) of
// the GPL's 35,000 characters against ICU's line iterator writing the same per-unit
// conditions, bidirectional levels (Uniscribe: items, which carry scripts as well) of the same
// text with Hebrew mixed in against FriBidi, and glyphs with their placements of each of its
// paragraphs against hb_shape on the same font file.
#include <fribidi.h>
#include <hb.h>
#include <unicode/ubrk.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dwrite.h"
#include "usp10.h"
#include "windows.h"
#include "ratio_reporter.h"

namespace {

// The least a program's source and sink can do: hand out the whole text, keep what comes.
class plain_text final : public IDWriteTextAnalysisSource, public IDWriteTextAnalysisSink {
  // Held by reference, so the string must outlive this object. Both benchmarks that build one pass
  // a member of the shared corpus, which stays for the whole run.
  const std::u16string& text_;

 public:
  // Both result arrays get one entry per UTF-16 unit here, so the sink calls write into memory
  // that already exists and the timed loops allocate nothing in this class.
  explicit plain_text(const std::u16string& text) : text_(text), breakpoints(text.size()), levels(text.size()) {}
  std::vector<DWRITE_LINE_BREAKPOINT> breakpoints;
  std::vector<UINT8> levels;

  // Clears the caller's pointer through the comma operator before refusing, so no stale interface
  // is left behind.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override { return *out = nullptr, E_NOINTERFACE; }
  // The count is constant because the object sits on a benchmark's stack: its scope ends its life,
  // and Release must not delete it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // Hands out the rest of the text as one block: for 10 units, position 4 gives 6 units. At or
  // past the end it gives null and 0, which tells the analyzer that no text is left.
  HRESULT STDMETHODCALLTYPE GetTextAtPosition(UINT32 at, const WCHAR** text, UINT32* length) override {
    bool inside = at < text_.size();
    *text = inside ? text_.data() + at : nullptr;
    *length = inside ? UINT32(text_.size()) - at : 0;
    return S_OK;
  }
  // The block starts at the text's first unit and is as long as the position, so it ends just
  // before it: position 4 gives units 0 to 3, and position 0 gives length 0.
  HRESULT STDMETHODCALLTYPE GetTextBeforePosition(UINT32 at, const WCHAR** text, UINT32* length) override {
    *text = text_.data();
    *length = at <= text_.size() ? at : 0;
    return S_OK;
  }
  DWRITE_READING_DIRECTION STDMETHODCALLTYPE GetParagraphReadingDirection() override {
    return DWRITE_READING_DIRECTION_LEFT_TO_RIGHT;
  }
  // One locale covers everything from the position to the end. The subtraction is unsigned, so the
  // position must not exceed the text's size.
  HRESULT STDMETHODCALLTYPE GetLocaleName(UINT32 at, UINT32* length, const WCHAR** locale) override {
    *length = UINT32(text_.size()) - at;
    *locale = u"en-us";
    return S_OK;
  }
  // A null substitution over the whole remainder means digits are left as they are.
  HRESULT STDMETHODCALLTYPE GetNumberSubstitution(UINT32 at, UINT32* length, IDWriteNumberSubstitution** s) override {
    *length = UINT32(text_.size()) - at;
    *s = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetScriptAnalysis(UINT32, UINT32, const DWRITE_SCRIPT_ANALYSIS*) override { return S_OK; }
  // The analyzer's array is copied during the call. The vector does not grow, so the range must
  // lie within the text.
  HRESULT STDMETHODCALLTYPE SetLineBreakpoints(UINT32 at, UINT32 length, const DWRITE_LINE_BREAKPOINT* b) override {
    std::copy_n(b, length, breakpoints.begin() + at);
    return S_OK;
  }
  // Keeps the resolved level, the last argument, and drops the explicit one, spreading the run's
  // single level over each of its units.
  HRESULT STDMETHODCALLTYPE SetBidiLevel(UINT32 at, UINT32 length, UINT8, UINT8 level) override {
    std::fill_n(levels.begin() + at, length, level);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetNumberSubstitution(UINT32, UINT32, IDWriteNumberSubstitution*) override { return S_OK; }
};

// Only HarfBuzz opens this path. DirectWrite and Uniscribe find their font by the family name
// "DejaVu Sans", so a change of font has to be made in all three places.
constexpr const char* font_file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The input and the long-lived font objects that the benchmarks share. They are set up once, so
// that no timed loop pays for reading the file or finding a font.
struct corpus {
  std::u16string text;                  // the whole file, Latin-1 widened
  std::u16string mixed;                 // every fifth word in Hebrew letters
  std::vector<std::u16string> paragraphs;
  IDWriteFactory* factory = nullptr;
  IDWriteTextAnalyzer* analyzer = nullptr;
  IDWriteFontFace* face = nullptr;
  hb_font_t* font = nullptr;
  // A memory device context with DejaVu Sans at 16 pixels, for Uniscribe.
  HDC dc = nullptr;

  corpus() {
    std::ifstream in("/usr/share/common-licenses/GPL-3", std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    text.assign(bytes.begin(), bytes.end());
    int word = 0;
    for (char16_t c : text) {
      // Words are counted by spaces alone; a line end does not start a new one. Words 4, 9, 14 and
      // so on are changed, lowercase letters only: 'a' becomes U+05D0 and 'z' U+05E9, both Hebrew
      // letters. Each unit is replaced by one unit, so the mixed text is as long as the plain one.
      if (c == u' ') ++word;
      mixed += word % 5 == 4 && c >= u'a' && c <= u'z' ? char16_t(0x05D0 + (c - u'a')) : c;
    }
    // Splits at blank lines: "ab\n\ncd" gives "ab" from 0 to 2, then starts again at 4 and gives
    // "cd". Four line ends in a row would make an empty piece, which is skipped, so no shaping
    // call gets a length of 0.
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find(u"\n\n", start);
      if (end == std::u16string::npos) end = text.size();
      if (end > start) paragraphs.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    IUnknown* f = nullptr;
    DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, IID_IDWriteFactory, &f);
    // The downcast holds because the factory was asked for by IDWriteFactory's own identifier.
    factory = static_cast<IDWriteFactory*>(f);
    factory->CreateTextAnalyzer(&analyzer);
    IDWriteFontCollection* fonts = nullptr;
    IDWriteFontFamily* family = nullptr;
    IDWriteFont* dw_font = nullptr;
    UINT32 index = 0;
    BOOL exists = FALSE;
    factory->GetSystemFontCollection(&fonts);
    fonts->FindFamilyName(u"DejaVu Sans", &index, &exists);
    fonts->GetFontFamily(index, &family);
    family->GetFirstMatchingFont(DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STRETCH_NORMAL, DWRITE_FONT_STYLE_NORMAL,
                                 &dw_font);
    dw_font->CreateFontFace(&face);
    // The collection, family and font were only steps towards the face, which is the one kept.
    dw_font->Release();
    family->Release();
    fonts->Release();
    hb_blob_t* blob = hb_blob_create_from_file(font_file);
    hb_face_t* hb_face = hb_face_create(blob, 0);
    font = hb_font_create(hb_face);
    // With the scale set to the units per em, HarfBuzz gives positions in the font's design units.
    hb_font_set_scale(font, int(hb_face_get_upem(hb_face)), int(hb_face_get_upem(hb_face)));
    // The font holds a reference to its face, and the face to its blob, so these two can be let go
    // here.
    hb_face_destroy(hb_face);
    hb_blob_destroy(blob);
    LOGFONTW logfont{};
    // A negative height asks for a character height of 16 pixels rather than a cell height, in
    // line with the em size of 16 given to GetGlyphPlacements.
    logfont.lfHeight = -16;
    // The copy writes no terminator. The structure was zeroed, and stopping at LF_FACESIZE - 1
    // keeps at least one zero after the name.
    std::u16string(u"DejaVu Sans").copy(logfont.lfFaceName, LF_FACESIZE - 1);
    dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, CreateFontIndirectW(&logfont));
  }
};

// Built on the first call. Each benchmark calls this before its loop, so the set-up stays out of
// the timing.
corpus& shared() {
  static corpus c;
  return c;
}

// Runs shape on every paragraph in each iteration, counting their units.
template <class Shape>
void over_paragraphs(benchmark::State& state, const corpus& c, Shape shape) {
  // Summed over all iterations, so the total goes to SetItemsProcessed without the multiplication
  // by iterations that the whole-text benchmarks need.
  int64_t units = 0;
  for (auto _ : state)
    for (const std::u16string& p : c.paragraphs) {
      shape(p);
      units += int64_t(p.size());
    }
  state.SetItemsProcessed(units);
}

void BM_analyzer_line_breakpoints(benchmark::State& state) {
  corpus& c = shared();
  plain_text t(c.text);
  for (auto _ : state) {
    // The same object is source and sink: the analyzer reads the text from it and writes the
    // conditions back into it.
    c.analyzer->AnalyzeLineBreakpoints(&t, 0, UINT32(c.text.size()), &t);
    benchmark::DoNotOptimize(t.breakpoints.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(c.text.size()));
}

void BM_icu_line_iterator(benchmark::State& state) {
  corpus& c = shared();
  UErrorCode status = U_ZERO_ERROR;
  // Opened without text, outside the loop, so that loading the line rules is not timed; each
  // iteration only attaches the text.
  UBreakIterator* it = ubrk_open(UBRK_LINE, "en_US", nullptr, 0, &status);
  // One entry more than the text, because the last boundary is the text's length: 3 units give a
  // boundary at index 3.
  std::vector<uint8_t> conditions(c.text.size() + 1);
  for (auto _ : state) {
    // The iterator reports only the places where a break is possible, so all others need their
    // value first.
    std::fill(conditions.begin(), conditions.end(), DWRITE_BREAK_CONDITION_MAY_NOT_BREAK);
    ubrk_setText(it, reinterpret_cast<const UChar*>(c.text.data()), int32_t(c.text.size()), &status);
    // Starts after position 0, as the first step moves to the next boundary. A rule status from
    // UBRK_LINE_HARD up marks a forced break, such as after a line feed; lower ones are mere
    // opportunities.
    for (int32_t b = ubrk_next(it); b != UBRK_DONE; b = ubrk_next(it))
      conditions[size_t(b)] = ubrk_getRuleStatus(it) >= UBRK_LINE_HARD ? DWRITE_BREAK_CONDITION_MUST_BREAK
                                                                        : DWRITE_BREAK_CONDITION_CAN_BREAK;
    benchmark::DoNotOptimize(conditions.data());
  }
  ubrk_close(it);
  state.SetItemsProcessed(state.iterations() * int64_t(c.text.size()));
}

void BM_analyzer_bidi(benchmark::State& state) {
  corpus& c = shared();
  plain_text t(c.mixed);
  for (auto _ : state) {
    c.analyzer->AnalyzeBidi(&t, 0, UINT32(c.mixed.size()), &t);
    benchmark::DoNotOptimize(t.levels.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(c.mixed.size()));
}

void BM_fribidi(benchmark::State& state) {
  corpus& c = shared();
  size_t n = c.mixed.size();
  std::vector<FriBidiChar> chars(n);
  std::vector<FriBidiCharType> types(n);
  std::vector<FriBidiBracketType> brackets(n);
  std::vector<FriBidiLevel> levels(n);
  for (auto _ : state) {
    // FriBidi takes 32-bit characters, so the widening is timed as part of its work. One unit is
    // one character here, as the corpus holds no surrogate pairs.
    std::copy(c.mixed.begin(), c.mixed.end(), chars.begin());
    fribidi_get_bidi_types(chars.data(), FriBidiStrIndex(n), types.data());
    // Needs the types from the call before, and the level step below needs both arrays.
    fribidi_get_bracket_types(chars.data(), FriBidiStrIndex(n), types.data(), brackets.data());
    // Set anew in each iteration, because the call writes the resolved direction back into it.
    FriBidiParType direction = FRIBIDI_PAR_LTR;
    benchmark::DoNotOptimize(fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), FriBidiStrIndex(n),
                                                                 &direction, levels.data()));
  }
  state.SetItemsProcessed(state.iterations() * int64_t(n));
}

void BM_analyzer_glyphs(benchmark::State& state) {
  corpus& c = shared();
  std::vector<UINT16> clusters, glyphs;
  std::vector<DWRITE_SHAPING_TEXT_PROPERTIES> text_properties;
  std::vector<DWRITE_SHAPING_GLYPH_PROPERTIES> glyph_properties;
  std::vector<float> advances;
  std::vector<DWRITE_GLYPH_OFFSET> offsets;
  DWRITE_SCRIPT_ANALYSIS latin{25, DWRITE_SCRIPT_SHAPES_DEFAULT};  // ICU's code of Latin
  over_paragraphs(state, c, [&](const std::u16string& p) {
    // Room for more glyphs than units: 100 units allow 166. The vectors live outside the lambda,
    // so they keep their capacity from one paragraph to the next.
    UINT32 n = UINT32(p.size()), max = n * 3 / 2 + 16, count = 0;
    clusters.resize(n);
    text_properties.resize(n);
    glyphs.resize(max);
    glyph_properties.resize(max);
    c.analyzer->GetGlyphs(p.data(), n, c.face, FALSE, FALSE, &latin, u"en-us", nullptr, nullptr, nullptr, 0, max,
                          clusters.data(), text_properties.data(), glyphs.data(), glyph_properties.data(), &count);
    advances.resize(count);
    offsets.resize(count);
    // Takes the clusters, properties and glyphs that GetGlyphs has just filled, so it must come
    // second, with its outputs sized to the actual glyph count.
    c.analyzer->GetGlyphPlacements(p.data(), clusters.data(), text_properties.data(), n, glyphs.data(),
                                   glyph_properties.data(), count, c.face, 16, FALSE, FALSE, &latin, u"en-us", nullptr,
                                   nullptr, 0, advances.data(), offsets.data());
  });
}

void BM_hb_shape(benchmark::State& state) {
  corpus& c = shared();
  hb_buffer_t* buffer = hb_buffer_create();
  over_paragraphs(state, c, [&](const std::u16string& p) {
    // Resetting keeps the buffer object but clears its direction, script and language too, which
    // is why they are set again for each paragraph.
    hb_buffer_reset(buffer);
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(p.data()), int(p.size()), 0, int(p.size()));
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, HB_SCRIPT_LATIN);
    hb_buffer_set_language(buffer, hb_language_from_string("en-us", -1));
    hb_shape(c.font, buffer, nullptr, 0);
    unsigned count = 0;
    benchmark::DoNotOptimize(hb_buffer_get_glyph_positions(buffer, &count));
  });
  hb_buffer_destroy(buffer);
}

void BM_uniscribe_break(benchmark::State& state) {
  corpus& c = shared();
  std::vector<SCRIPT_LOGATTR> attributes(c.text.size());
  SCRIPT_ANALYSIS latin{};
  latin.eScript = 25;
  for (auto _ : state) {
    ScriptBreak(c.text.data(), int(c.text.size()), &latin, attributes.data());
    benchmark::DoNotOptimize(attributes.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(c.text.size()));
}

void BM_uniscribe_itemize(benchmark::State& state) {
  corpus& c = shared();
  // ScriptItemize ends its list with an extra closing item, so even one item per unit fits: 3
  // units need 4 entries.
  std::vector<SCRIPT_ITEM> items(c.mixed.size() + 1);
  // Zeroed structures rather than null pointers: without both, ScriptItemize splits by character
  // alone and leaves out the full bidirectional analysis that FriBidi is compared with.
  SCRIPT_CONTROL control{};
  SCRIPT_STATE paragraph{};
  int count = 0;
  for (auto _ : state) {
    ScriptItemize(c.mixed.data(), int(c.mixed.size()), int(items.size()), &control, &paragraph, items.data(), &count);
    benchmark::DoNotOptimize(items.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(c.mixed.size()));
}

void BM_uniscribe_shape(benchmark::State& state) {
  corpus& c = shared();
  std::vector<WORD> glyphs, clusters;
  std::vector<SCRIPT_VISATTR> attributes;
  std::vector<int> advances;
  std::vector<GOFFSET> offsets;
  // Must start null. Uniscribe fills it on first use and it serves all paragraphs, which works
  // because one font stays selected; it is freed after the loop.
  SCRIPT_CACHE cache = nullptr;
  SCRIPT_ANALYSIS latin{};
  latin.eScript = 25;  // ICU's code of Latin
  over_paragraphs(state, c, [&](const std::u16string& p) {
    int n = int(p.size()), max = n * 3 / 2 + 16, count = 0;
    clusters.resize(size_t(n));
    glyphs.resize(size_t(max));
    attributes.resize(size_t(max));
    ScriptShape(c.dc, &cache, p.data(), n, max, &latin, glyphs.data(), clusters.data(), attributes.data(), &count);
    advances.resize(size_t(count));
    offsets.resize(size_t(count));
    // Places the glyphs that ScriptShape has just produced, so the order is fixed. The null last
    // argument leaves out the run's total widths.
    ScriptPlace(c.dc, &cache, glyphs.data(), count, attributes.data(), &latin, advances.data(), offsets.data(), nullptr);
  });
  ScriptFreeCache(&cache);
}

BENCHMARK(BM_analyzer_line_breakpoints);
BENCHMARK(BM_uniscribe_break);
BENCHMARK(BM_uniscribe_itemize);
BENCHMARK(BM_uniscribe_shape);
BENCHMARK(BM_icu_line_iterator);
BENCHMARK(BM_analyzer_bidi);
BENCHMARK(BM_fribidi);
BENCHMARK(BM_analyzer_glyphs);
BENCHMARK(BM_hb_shape);

}  // namespace

int main(int argc, char** argv) {
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    // The strings repeat the names registered above, so renaming a benchmark means changing them
    // here too. The library's result is the second name, the divisor, and each library serves two
    // ratios.
    t.print_ratio("line breakpoints / ICU line iterator", "BM_analyzer_line_breakpoints", "BM_icu_line_iterator");
    t.print_ratio("bidi levels / FriBidi", "BM_analyzer_bidi", "BM_fribidi");
    t.print_ratio("glyphs and placements / hb_shape", "BM_analyzer_glyphs", "BM_hb_shape");
    t.print_ratio("Uniscribe break attributes / ICU line iterator", "BM_uniscribe_break", "BM_icu_line_iterator");
    t.print_ratio("Uniscribe items / FriBidi", "BM_uniscribe_itemize", "BM_fribidi");
    t.print_ratio("Uniscribe shaping and placing / hb_shape", "BM_uniscribe_shape", "BM_hb_shape");
  });
}
