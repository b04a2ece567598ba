// Fonts of the Direct2D application under the suite's font configuration: family lists
// resolved with their generic families, pooled and realized fonts with their glyphs and
// metrics, the pool's sweep, and threads making and clearing fonts at once.
#include <cmath>
#include <thread>
#include <vector>

#include "platform/windows/application_fixture.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/family_lists.h"
#include "platform/windows/d2d/font_lookup_context.h"

namespace mswin::testing {
namespace {

// Follows a font from a family list to a pooled object and the DirectWrite font behind it.
// create_font hands out one shared object for equal keys; clear_font_cache takes the DirectWrite
// font away while handles to the object stay usable, and realize_font puts it back. system_family
// asks the application for the system font's name, so the tests can expect it without naming a
// family.
class Direct2DFonts : public ApplicationFixture {
protected:
  d2d::application* app() { return static_cast<d2d::application*>(application::instance()); }
  tool::ustring system_family() {
    gool::application::system_font sf;
    EXPECT_TRUE(app()->get_system_font(u"system", sf));
    return sf.family;
  }
};

TEST_F(Direct2DFonts, FamilyListsResolveToOneFamily) {
  ASSERT_NE(app(), nullptr);
  struct family_case {
    const char16_t* list;
    const char16_t* family;  // null: the system font
  };
  // Names are tried from left to right, split at commas or semicolons, with blanks trimmed and
  // empty entries skipped. Generic names match in any letter case, and system-menu wins over
  // DejaVu Sans because it stands first. A list that yields nothing ends with the system font.
  const family_case cases[] = {
      {u"No Such Family, SERIF", u"times new roman"},
      {u"DejaVu Sans", u"DejaVu Sans"},
      {u" ; No Such Family;  Liberation Serif ", u"Liberation Serif"},
      {u"monospace", u"courier new"},
      {u"sans-serif", u"arial"},
      {u"system-menu, DejaVu Sans", nullptr},
      {u"fantasy", nullptr},
      {u"No Such Family", nullptr},
      {u"", nullptr},
  };
  for (const family_case& c : cases) {
    SCOPED_TRACE(std::string(c.list, c.list + std::char_traits<char16_t>::length(c.list)));
    EXPECT_EQ(app()->resolve_font_family(c.list), c.family ? tool::ustring(c.family) : system_family());
  }
}

TEST_F(Direct2DFonts, LookupContextFindsInstalledFamilies) {
  ASSERT_NE(app(), nullptr);
  d2d::font_lookup_context lookup(app()->system_fonts());
  struct lookup_case {
    const char16_t* name;
    bool installed;
  };
  const lookup_case cases[] = {
      {u"DejaVu Sans", true}, {u"Liberation Serif", true}, {u"No Such Family", false}, {u"", false}};
  for (const lookup_case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    UINT32 index = 12345;
    ASSERT_EQ(lookup.has_family(c.name, &index), c.installed);
    com::asset<IDWriteFontFamily> family = lookup.find_family(c.name);
    ASSERT_EQ(bool(family), c.installed);
    if (!c.installed) {
      EXPECT_EQ(index, 12345u) << "the index is left alone";
      continue;
    }
    EXPECT_EQ(d2d::english_family_name(family.ptr()), tool::ustring(c.name));
    com::asset<IDWriteFontFamily> at_index;
    // The index refers to the lookup's own system collection, so fetching by it must lead to the
    // same family that find_family returned by name.
    ASSERT_TRUE(SUCCEEDED(lookup.system()->GetFontFamily(index, at_index.target())));
    EXPECT_EQ(d2d::english_family_name(at_index.ptr()), tool::ustring(c.name));
  }
  // Without a collection both lookups simply miss.
  d2d::font_lookup_context none(nullptr);
  EXPECT_FALSE(none.has_family(u"DejaVu Sans"));
  EXPECT_FALSE(none.find_family(u"DejaVu Sans"));
}

TEST_F(Direct2DFonts, EqualKeysShareOneRealizedFont) {
  ASSERT_NE(app(), nullptr);
  tool::handle<gool::font> a = app()->create_font(u"DejaVu Sans", 20.0f, 400, false);
  tool::handle<gool::font> b = app()->create_font(u"DejaVu Sans", 20.0f, 400, false);
  tool::handle<gool::font> bold = app()->create_font(u"DejaVu Sans", 20.0f, 700, false);
  ASSERT_TRUE(a && bold);
  EXPECT_EQ(a.ptr(), b.ptr());
  // Weight is part of the key, so 700 gives another object although family and size agree.
  EXPECT_NE(a.ptr(), bold.ptr());
  auto* f = static_cast<d2d::font*>(a.ptr());
  ASSERT_NE(f->dwrite_font(), nullptr);
  EXPECT_GT(f->ascent, 0);
  EXPECT_GT(f->descent, 0);
  // At 20 pixels this keeps the line height below one and a half times the size.
  EXPECT_LT(f->ascent + f->descent, 30);
  EXPECT_GT(f->x_height, 0);
  EXPECT_LT(f->x_height, f->ascent);
  EXPECT_TRUE(f->has_glyph(U'\t'));
  EXPECT_TRUE(f->has_glyph(U'A'));
  EXPECT_FALSE(f->has_glyph(U'\xE000'));
  EXPECT_NE(f->glyph_index(U'A'), 0);
  // Index 0 is the missing glyph in OpenType fonts, which agrees with has_glyph being false for
  // the same character.
  EXPECT_EQ(f->glyph_index(U'\xE000'), 0);
}

TEST_F(Direct2DFonts, AdvancesFromDesignOrGdiMetrics) {
  ASSERT_NE(app(), nullptr);
  // The last argument chooses the metrics, 1 for design and 0 for GDI-compatible ones. It belongs
  // to the key, so the two fonts are separate objects.
  tool::handle<gool::font> design = app()->create_font(u"DejaVu Sans", 13.0f, 400, false, 1);
  tool::handle<gool::font> gdi = app()->create_font(u"DejaVu Sans", 13.0f, 400, false, 0);
  ASSERT_TRUE(design && gdi);
  EXPECT_NE(design.ptr(), gdi.ptr());
  uint16_t glyph = design->glyph_index(U'a');
  float dw = 0, dh = 0, gw = 0, gh = 0;
  ASSERT_TRUE(design->glyph_advance(glyph, 13.0f, dw, dh));
  ASSERT_TRUE(gdi->glyph_advance(glyph, 13.0f, gw, gh));
  EXPECT_GT(dw, 7.0f);
  EXPECT_LT(dw, 9.0f);
  // GDI-compatible advances are whole pixels at the font's own size.
  EXPECT_NEAR(gw, std::round(gw), 0.01f);
  EXPECT_NEAR(gw, dw, 1.0f);
  // Scaled to the size asked for.
  float w26 = 0, h26 = 0;
  ASSERT_TRUE(design->glyph_advance(glyph, 26.0f, w26, h26));
  // Design advances scale linearly: 26 is twice 13, so the width doubles without rounding to
  // pixels.
  EXPECT_FLOAT_EQ(w26, 2 * dw);
  float zero_width = 0, zero_height = 0;
  ASSERT_TRUE(design->glyph_advance(design->glyph_index(U'0'), 13.0f, zero_width, zero_height));
  // ch_width is the advance of '0' at the font's own size, as the CSS ch unit has it.
  EXPECT_FLOAT_EQ(design->ch_width(), zero_width);
}

TEST_F(Direct2DFonts, SizesThatMeanNothingGiveNoMetrics) {
  ASSERT_NE(app(), nullptr);
  for (float size : {0.0f, -5.0f, 1e30f, INFINITY, NAN}) {
    SCOPED_TRACE(size);
    tool::handle<gool::font> f = app()->create_font(u"DejaVu Sans", size, 400, false);
    ASSERT_TRUE(f);
    int ascent = 0, descent = 0, x_height = 0;
    // A font object is returned even for zero, negative, huge, infinite or NaN sizes. These
    // queries have to return; their results are not compared.
    f->metrics(ascent, descent, x_height, 0);
    float w = 0, h = 0;
    f->glyph_advance(f->glyph_index(U'a'), size, w, h);
  }
}

TEST_F(Direct2DFonts, SweepKeepsFontsHeldElsewhere) {
  ASSERT_NE(app(), nullptr);
  app()->clear_font_cache();
  tool::handle<gool::font> kept = app()->create_font(u"DejaVu Sans", 10.0f, 400, false);
  // Makes 150 different keys, sizes 11 to 160, and drops each handle at once, so the pool fills
  // with fonts nobody else holds while the one of size 10 stays held.
  for (int i = 0; i < 150; ++i) app()->create_font(u"DejaVu Sans", 11.0f + float(i), 400, false);
  EXPECT_EQ(app()->create_font(u"DejaVu Sans", 10.0f, 400, false).ptr(), kept.ptr());
  // The held font must keep its DirectWrite font too, not just its place in the pool.
  EXPECT_NE(static_cast<d2d::font*>(kept.ptr())->dwrite_font(), nullptr);
}

TEST_F(Direct2DFonts, ClearedFontsAreRealizedAgain) {
  ASSERT_NE(app(), nullptr);
  tool::handle<gool::font> f = app()->create_font(u"Liberation Serif", 16.0f, 400, true);
  ASSERT_TRUE(f);
  app()->clear_font_cache();
  EXPECT_EQ(static_cast<d2d::font*>(f.ptr())->dwrite_font(), nullptr);
  // Works on the same object in place, so holders of the old handle need not ask for a new one.
  EXPECT_TRUE(app()->realize_font(f.ptr()));
  EXPECT_NE(static_cast<d2d::font*>(f.ptr())->dwrite_font(), nullptr);
}

TEST_F(Direct2DFonts, ThreadsMakeAndClearFontsAtOnce) {
  d2d::application* a = app();
  ASSERT_NE(a, nullptr);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([a, t] {
      for (int i = 0; i < 60; ++i) {
        // Sizes run through 8 to 27, shifted by one for each thread, so the threads keep asking
        // for the same keys at nearly the same time.
        tool::handle<gool::font> f = a->create_font(u"DejaVu Sans", float(8 + (i + t) % 20), 400, false);
        // Glyph queries belong to the font's own thread; the pool is what is shared here.
        EXPECT_TRUE(f);
        // Each thread clears four times, at different steps: thread 1 at i = 1, 16, 31 and 46.
        // Creation in one thread can thus overlap clearing in another.
        if (i % 15 == t) a->clear_font_cache();
      }
    });
  // The threads use the application through a plain pointer, so they must end before the fixture
  // goes; destroying a joinable std::thread would also terminate the process.
  for (std::thread& th : threads) th.join();
}

TEST_F(Direct2DFonts, InstalledFamiliesAreListed) {
  ASSERT_NE(app(), nullptr);
  tool::array<tool::ustring> families;
  app()->enum_font_families(families);
  bool dejavu = false;
  for (const tool::ustring& name : families) dejavu = dejavu || name == tool::wchars(u"DejaVu Sans");
  EXPECT_TRUE(dejavu);
}

}  // namespace
}  // namespace mswin::testing
