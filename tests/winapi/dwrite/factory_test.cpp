// The DirectWrite factory: one shared object answering IDWriteFactory and the colour-glyph
// factory, and the creations tests can make fail or refuse.
#include "dwrite_3.h"
#include "winapi/dwrite/dwrite_fixture.h"
#include "winapi_testing.h"

using namespace dwrite_test;

namespace {

// Factories are requested by type and interface, and the answers compared by pointer or by result
// code. The second test turns failures on through fail_graphics_creation; a setting stays until it
// is turned off, so each is reset before the next step needs a working factory. Its checks are all
// EXPECT, since an ASSERT would return early and leave a failure switched on for later tests.
TEST(DirectWriteFactory, SharedIsOneObjectThatAlsoTranslatesColourGlyphs) {
  ptr<IDWriteFactory> a = factory(), b = factory();
  EXPECT_EQ(a.get(), b.get());
  ptr<IUnknown> isolated;
  ASSERT_EQ(DWriteCreateFactory(DWRITE_FACTORY_TYPE_ISOLATED, IID_IDWriteFactory, isolated.out()), S_OK);
  EXPECT_NE(static_cast<IUnknown*>(a.get()), isolated.get());
  ptr<IUnknown> four;
  EXPECT_EQ(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, IID_IDWriteFactory4, four.out()), S_OK);
  EXPECT_TRUE(four);
}

TEST(DirectWriteFactory, TestsCanMakeTheFactoryAndTheSystemCollectionFail) {
  using winapi_testing::graphics_creation;
  winapi_testing::fail_graphics_creation(graphics_creation::directwrite_factory, true);
  ptr<IUnknown> f;
  EXPECT_TRUE(FAILED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, IID_IDWriteFactory, f.out())));
  EXPECT_FALSE(f);
  winapi_testing::fail_graphics_creation(graphics_creation::directwrite_factory, false);

  winapi_testing::fail_graphics_creation(graphics_creation::system_font_collection, true);
  ptr<IDWriteFontCollection> c;
  // Only the collection is made to fail here; factory() itself has to succeed for the call to be
  // reached.
  EXPECT_TRUE(FAILED(factory()->GetSystemFontCollection(c.out())));
  EXPECT_FALSE(c);
  winapi_testing::fail_graphics_creation(graphics_creation::system_font_collection, false);
  EXPECT_EQ(factory()->GetSystemFontCollection(c.out()), S_OK);

  winapi_testing::fail_graphics_creation(graphics_creation::color_glyph_factory, true);
  ptr<IUnknown> four;
  // The code is checked exactly: the shared factory still exists but doesn't answer this
  // interface, and the plain request two lines down succeeds.
  EXPECT_EQ(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, IID_IDWriteFactory4, four.out()), E_NOINTERFACE);
  EXPECT_FALSE(four);
  EXPECT_EQ(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, IID_IDWriteFactory, f.out()), S_OK);
  winapi_testing::fail_graphics_creation(graphics_creation::color_glyph_factory, false);
  EXPECT_EQ(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, IID_IDWriteFactory4, four.out()), S_OK);
}

}  // namespace
