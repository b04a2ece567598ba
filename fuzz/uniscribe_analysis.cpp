// Uniscribe over random UTF-16 text (fuzz_text::random_text) in a random paragraph direction:
// itemized with random room for items, each item broken, then shaped with one of the test
// fonts and random room for glyphs (grown when too little) and placed. The items must cover
// the text in order, the cluster entries must point into the glyphs, and every call must
// answer S_OK or one of its documented refusals.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "random_utf16.h"
#include "usp10.h"
#include "windows.h"

namespace {

const char16_t* const uniscribe_faces[] = {u"DejaVu Sans", u"Droid Sans Fallback", u"Liberation Serif", u"Symbola"};

// A memory device context per face, made once.
HDC face_dc(size_t face) {
  static HDC dcs[std::size(uniscribe_faces)] = {};
  if (!dcs[face]) {
    LOGFONTW lf{};
    lf.lfHeight = -17;
    std::u16string(uniscribe_faces[face]).copy(lf.lfFaceName, LF_FACESIZE - 1);
    dcs[face] = CreateCompatibleDC(nullptr);
    SelectObject(dcs[face], CreateFontIndirectW(&lf));
  }
  return dcs[face];
}

void shape_item(FuzzedDataProvider& in, HDC dc, SCRIPT_CACHE& cache, const char16_t* text, int length,
                SCRIPT_ANALYSIS analysis) {
  int room = in.ConsumeIntegralInRange(1, length + 2);
  std::vector<WORD> glyphs, clusters(static_cast<size_t>(length));
  std::vector<SCRIPT_VISATTR> attributes;
  int count = 0;
  HRESULT hr = E_OUTOFMEMORY;
  for (; hr == E_OUTOFMEMORY && room < 1 << 20; room = room * 3 / 2 + 16) {
    glyphs.resize(size_t(room));
    attributes.resize(size_t(room));
    hr = ScriptShape(dc, &cache, text, length, room, &analysis, glyphs.data(), clusters.data(), attributes.data(),
                     &count);
  }
  if (FAILED(hr)) std::abort();
  if (count <= 0 || count > room) std::abort();
  for (int i = 0; i < length; ++i)
    if (clusters[size_t(i)] >= count) std::abort();
  std::vector<int> advances(static_cast<size_t>(count));
  std::vector<GOFFSET> offsets(static_cast<size_t>(count));
  ABC abc{};
  if (ScriptPlace(in.ConsumeBool() ? dc : nullptr, &cache, glyphs.data(), count, attributes.data(), &analysis,
                  advances.data(), offsets.data(), &abc) != S_OK)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  bool right_to_left = in.ConsumeBool();
  size_t face = in.ConsumeIntegralInRange<size_t>(0, std::size(uniscribe_faces) - 1);
  std::u16string text = fuzz_text::random_text(in);
  int length = int(text.size());
  SCRIPT_CONTROL control{};
  SCRIPT_STATE state{};
  state.uBidiLevel = right_to_left ? 1 : 0;
  if (ScriptApplyDigitSubstitution(nullptr, &control, &state) != S_OK) std::abort();
  int room = in.ConsumeIntegralInRange(0, length + 2);
  std::vector<SCRIPT_ITEM> items(size_t(room) + 1);
  int count = 0;
  HRESULT hr = ScriptItemize(text.data(), length, room, &control, &state, items.data(), &count);
  if (length == 0 || room < 2) {
    if (hr != E_INVALIDARG) std::abort();
    return 0;
  }
  if (hr == E_OUTOFMEMORY) {
    items.resize(size_t(length) + 1);
    hr = ScriptItemize(text.data(), length, length + 1, &control, &state, items.data(), &count);
  }
  if (hr != S_OK || count < 1 || items[0].iCharPos != 0 || items[size_t(count)].iCharPos != length) std::abort();
  SCRIPT_CACHE cache = nullptr;
  for (int k = 0; k < count; ++k) {
    int start = items[size_t(k)].iCharPos, end = items[size_t(k) + 1].iCharPos;
    if (end <= start) std::abort();
    std::vector<SCRIPT_LOGATTR> attributes(size_t(end - start));
    if (ScriptBreak(text.data() + start, end - start, &items[size_t(k)].a, attributes.data()) != S_OK) std::abort();
    shape_item(in, face_dc(face), cache, text.data() + start, end - start, items[size_t(k)].a);
  }
  ScriptFreeCache(&cache);
  return 0;
}
