// Helpers of the DirectWrite tests: the shared factory and system collection, fonts by
// family, weight and style, and reading a family's English name.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "dwrite_1.h"
#include "winapi/d2d/d2d_fixture.h"
#include "winapi/test_text.h"

namespace dwrite_test {

using d2d_test::ptr;

// The helpers build on each other: the factory gives the system collection, the collection a font,
// and the font a face. Failures are recorded with EXPECT, which doesn't stop the test, so font and
// face return a null pointer for a family that isn't installed. A test that goes on to use the
// result needs its own ASSERT.
inline ptr<IDWriteFactory> factory() {
  ptr<IDWriteFactory> f;
  EXPECT_EQ(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, IID_IDWriteFactory,
                                reinterpret_cast<IUnknown**>(f.out())),
            S_OK);
  return f;
}

inline ptr<IDWriteFontCollection> system_fonts() {
  ptr<IDWriteFontCollection> c;
  EXPECT_EQ(factory()->GetSystemFontCollection(c.out()), S_OK);
  return c;
}

inline std::u16string english_name(IDWriteFontFamily* family) {
  ptr<IDWriteLocalizedStrings> names;
  EXPECT_EQ(family->GetFamilyNames(names.out()), S_OK);
  UINT32 index = 0, length = 0;
  BOOL exists = FALSE;
  names->FindLocaleName(u"en-us", &index, &exists);
  // A locale the family has no name for is reported through exists, and the answer is then an
  // empty string.
  if (!exists) return {};
  names->GetStringLength(index, &length);
  // The length leaves out the terminating null, but GetString needs room for it: "DejaVu Sans" has
  // 11 units, the buffer takes 12, and the resize below drops the last again.
  std::u16string text(length + 1, u'\0');
  EXPECT_EQ(names->GetString(index, text.data(), length + 1), S_OK);
  text.resize(length);
  return text;
}

inline ptr<IDWriteFont> font(const char16_t* family, DWRITE_FONT_WEIGHT weight = DWRITE_FONT_WEIGHT_NORMAL,
                             DWRITE_FONT_STYLE style = DWRITE_FONT_STYLE_NORMAL) {
  ptr<IDWriteFont> f;
  auto fonts = system_fonts();
  UINT32 index = 0;
  BOOL exists = FALSE;
  EXPECT_EQ(fonts->FindFamilyName(family, &index, &exists), S_OK);
  EXPECT_TRUE(exists) << winapi_test::narrow(family);
  // Without a match, index names no family and must not be used.
  if (!exists) return f;
  ptr<IDWriteFontFamily> fam;
  EXPECT_EQ(fonts->GetFontFamily(index, fam.out()), S_OK);
  EXPECT_EQ(fam->GetFirstMatchingFont(weight, DWRITE_FONT_STRETCH_NORMAL, style, f.out()), S_OK);
  return f;
}

inline ptr<IDWriteFontFace> face(const char16_t* family, DWRITE_FONT_WEIGHT weight = DWRITE_FONT_WEIGHT_NORMAL) {
  ptr<IDWriteFontFace> out;
  ptr<IDWriteFont> f = font(family, weight);
  // When font found nothing it has already recorded the failure, so the null face is returned
  // without a second one.
  if (f) {
    EXPECT_EQ(f->CreateFontFace(out.out()), S_OK);
  }
  return out;
}

}  // namespace dwrite_test
