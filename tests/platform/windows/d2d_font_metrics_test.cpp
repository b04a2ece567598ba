// The pixel metrics and advances of Direct2D fonts against fontTools reading the same files
// (run by the system's Python): ascent, descent, x and cap height at several sizes from the
// font tables by the binding rules, and design advances scaled to the size asked.
#include <cmath>
#include <string>

#include "platform/windows/application_fixture.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/font.h"
#include "support/fonttools_reading.h"

namespace mswin::testing {
namespace {

class Direct2DFontMetrics : public ApplicationFixture {};

TEST_F(Direct2DFontMetrics, PixelMetricsFollowTheFontTables) {
  auto* app = static_cast<d2d::application*>(application::instance());
  ASSERT_NE(app, nullptr);
  struct font_case {
    const char16_t* family;
    const char* file;
  };
  const font_case cases[] = {
      {u"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
      {u"Liberation Serif", "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf"},
  };
  for (const font_case& c : cases) {
    test_support::font_reference ref = test_support::read_with_fonttools(c.file, {U'a'});
    ASSERT_EQ(ref.metrics.count("designUnitsPerEm"), 1u) << c.file;
    for (float size : {11.0f, 16.0f, 37.5f}) {
      SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(size));
      tool::handle<gool::font> f = app->create_font(c.family, size, 400, false);
      ASSERT_TRUE(f);
      float scale = size / float(ref.metrics["designUnitsPerEm"]);
      long ascent = ref.metrics["ascent"], descent = ref.metrics["descent"];
      EXPECT_EQ(f->ascent, int(float(ascent) * scale));
      EXPECT_EQ(f->descent, int(float(ascent + descent) * scale + 0.5f) - int(float(ascent) * scale));
      EXPECT_EQ(f->x_height, int(float(ref.metrics["xHeight"]) * scale + 0.5f));
      EXPECT_FLOAT_EQ(f->cap_height, float(ref.metrics["capHeight"]) * scale);
      float width = 0, height = 0;
      ASSERT_TRUE(f->glyph_advance(f->glyph_index(U'a'), size, width, height));
      EXPECT_FLOAT_EQ(width, float(ref.glyphs[U'a'].advance) * scale);
    }
  }
}

}  // namespace
}  // namespace mswin::testing
