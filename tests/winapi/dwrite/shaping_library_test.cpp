// The shaping library, HarfBuzz, is bound beside the program from its first factory on: the
// factory and its fonts are had at once, the first text analyzer waits for the binding, and
// without the library the analyzers are refused while the fonts still answer. Each run starts a
// fresh process, since another test may already have bound it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "winapi/dwrite/dwrite_fixture.h"
#include "winapi_testing.h"

using namespace dwrite_test;

namespace {

bool shaping_library_mapped() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("libharfbuzz") != std::string::npos) return true;
  return false;
}

// The glyphs of "ab" in the face; the analyzer's answer.
HRESULT shape_ab(IDWriteTextAnalyzer* analyzer, IDWriteFontFace* face, UINT32& count) {
  DWRITE_SCRIPT_ANALYSIS analysis{};
  UINT16 clusters[2], glyphs[8];
  DWRITE_SHAPING_TEXT_PROPERTIES text_properties[2];
  DWRITE_SHAPING_GLYPH_PROPERTIES glyph_properties[8];
  return analyzer->GetGlyphs(u"ab", 2, face, FALSE, FALSE, &analysis, u"en-us", nullptr, nullptr, nullptr, 0, 8,
                             clusters, text_properties, glyphs, glyph_properties, &count);
}

// The exit code names the first step that went wrong.
int fonts_answer_and_analyzers_shape(bool library_missing) {
  if (library_missing) winapi_testing::fail_graphics_creation(winapi_testing::graphics_creation::shaping_library, true);
  ptr<IDWriteFactory> f;
  if (DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, IID_IDWriteFactory, reinterpret_cast<IUnknown**>(f.out())) != S_OK)
    return 1;
  ptr<IDWriteFontCollection> fonts;
  if (f->GetSystemFontCollection(fonts.out()) != S_OK || fonts->GetFontFamilyCount() == 0) return 2;
  ptr<IDWriteFontFace> sans = face(u"DejaVu Sans");
  DWRITE_FONT_METRICS metrics{};
  if (!sans) return 3;
  sans->GetMetrics(&metrics);
  if (metrics.designUnitsPerEm == 0) return 4;
  ptr<IDWriteTextAnalyzer> analyzer;
  HRESULT made = f->CreateTextAnalyzer(analyzer.out());
  if (library_missing) return made == E_FAIL && !analyzer && !shaping_library_mapped() ? 0 : 5;
  UINT32 count = 0;
  if (made != S_OK || !analyzer || shape_ab(analyzer.get(), sans.get(), count) != S_OK || count != 2) return 6;
  return shaping_library_mapped() ? 0 : 7;
}

TEST(ShapingLibrary, TheFirstAnalyzerWaitsForTheBindingBesideTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::_Exit(fonts_answer_and_analyzers_shape(false)), testing::ExitedWithCode(0), "");
}

TEST(ShapingLibrary, WithoutItTheFontsAnswerAndAnalyzersAreRefused) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::_Exit(fonts_answer_and_analyzers_shape(true)), testing::ExitedWithCode(0), "");
}

}  // namespace
