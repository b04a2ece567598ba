// Emoji in paragraphs: with the colour-glyph factory they come from the colour emoji face (even
// those the system font has in monochrome) and draw their pictures, coloured where the face's
// are, in each of their advances at 96 and 192 DPI, over a text shadow in the shadow's colour;
// without the factory they come from the monochrome face in the text colour.
#include <string>
#include <vector>

#include "html/paint/text_paint_fixture.h"
#include "tool/text/text_ops.h"

namespace mswin::testing {
namespace {

struct advance {
  std::string family;
  float left, right;
};

// On Direct2D alone: colour glyphs come from DirectWrite's colour factory, which GDI lacks.
class ColorGlyphs : public TextPaint {
protected:
  // The advance of every glyph of the paragraph's one line, with the family of its font.
  std::vector<advance> advances(const char16_t* id) {
    std::vector<advance> out;
    auto* flow = html::text_block::flow_of(*doc_.by_id(id), doc_.view.ptr());
    if (!flow) return out;
    float pen = 0;
    for (const html::tflow::text_run& r : flow->runs)
      for (int32_t g = 0; g < r.glyph_count; ++g) {
        float a = flow->advances[size_t(r.first_glyph + g)];
        tool::string name = tool::to_utf8_bom(r.font->family_name(), false);
        out.push_back({std::string(name.c_str(), name.length()), pen, pen + a});
        pen += a;
      }
    return out;
  }
  // Far from grey: one channel well apart from another.
  static bool colourful(gool::argb c) {
    int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return inked(c) && std::max({r, g, b}) - std::min({r, g, b}) > 80;
  }
  // The yellow and browns of a face: red well above blue.
  static bool warm(gool::argb c) { return inked(c) && int((c >> 16) & 0xFF) > int(c & 0xFF) + 80; }
};

TEST_F(ColorGlyphs, EmojiDrawColouredPixelsInEachAdvance) {
  ASSERT_NE(app()->write_factory4(), nullptr);
  struct {
    const char* name;
    const char* text;
    bool colourful;  // the family is a grey tile with black figures in this face
  } const emoji[] = {
      {"grinning face", "\xF0\x9F\x98\x80", true},
      {"family joined by ZWJ", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", false},
      {"couple with heart joined by ZWJ", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xE2\x9D\xA4\xE2\x80\x8D\xF0\x9F\x91\xA8", true},
      {"thumb with a skin tone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", true},
  };
  std::string text;
  for (const auto& e : emoji) text += std::string(e.text) + " ";
  for (int dpi : {96, 192}) {
    SCOPED_TRACE(dpi);
    int scale = dpi / 96;
    auto b = page("<p id=p style='font-family:\"Liberation Sans\"'>" + text + "</p>", 240 * scale, 60 * scale, dpi);
    size_t k = 0;
    for (const advance& a : advances(u"p")) {
      if (a.family != "Noto Color Emoji") continue;
      ASSERT_LT(k, std::size(emoji)) << "one glyph each: the joined sequences are ligatures";
      SCOPED_TRACE(emoji[k].name);
      gool::rect area{int(a.left), 0, int(a.right), b->height()};
      EXPECT_FALSE(ink(b.ptr(), inked, area).empty());
      EXPECT_EQ(ink(b.ptr(), colourful, area).empty(), !emoji[k].colourful);
      ++k;
    }
    EXPECT_EQ(k, std::size(emoji));
  }
}

TEST_F(ColorGlyphs, ATextShadowLiesUnderAnEmoji) {
  auto b = page("<p id=p style='font-family:\"Liberation Sans\";text-shadow:0 10px 0 #0000ff'>\xF0\x9F\x98\x80</p>", 100, 60);
  std::vector<advance> a = advances(u"p");
  ASSERT_EQ(a.size(), 1u);
  gool::rect area{int(a[0].left), 0, int(a[0].right), 60};
  ink_box face = ink(b.ptr(), warm, area);
  ink_box shadow = ink(b.ptr(), bluish, area);
  ASSERT_FALSE(face.empty());
  ASSERT_FALSE(shadow.empty());
  EXPECT_NEAR(shadow.bottom, face.bottom + 10, 2) << "the shadow is the emoji's shape 10 px lower";
}

TEST_F(ColorGlyphs, WithoutTheColourFactoryEmojiAreMonochromeInTheTextColour) {
  winapi_testing::fail_graphics_creation(winapi_testing::graphics_creation::color_glyph_factory, true);
  application::release_instance();
  ASSERT_EQ(app()->write_factory4(), nullptr);
  auto b = page("<p id=p style='font-family:\"Liberation Sans\";color:#c00000'>\xF0\x9F\x91\x8D</p>", 100, 60);
  std::vector<advance> a = advances(u"p");
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].family, "Symbola");
  ink_box all = ink(b.ptr(), inked);
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(ink(b.ptr(), reddish).count, all.count) << "every inked pixel is the text colour";
}

}  // namespace
}  // namespace mswin::testing
