// The pixel metrics and advances of Direct2D fonts against fontTools reading the same files
// (run by the system's Python): ascent, descent, x and cap height at several sizes from the
// font tables by the binding rules, and design advances scaled to the size asked.
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "platform/windows/application_fixture.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/font.h"
#include "support/source_tree.h"

namespace mswin::testing {
namespace {

struct font_reference {
  std::map<std::string, long> metrics;
  std::map<long, long> advances;  // character -> design advance
};

font_reference fonttools_reading(const std::string& file, char32_t ch) {
  std::string command = "/usr/bin/python3 " + test_source_path("platform/winapi/dwrite/fixtures/font_metrics.py") +
                        " '" + file + "' " + std::to_string(uint32_t(ch));
  font_reference out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char line[256];
  while (std::fgets(line, sizeof line, pipe)) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "metric") {
      std::string name;
      long value = 0;
      in >> name >> value;
      out.metrics[name] = value;
    } else if (kind == "glyph") {
      long character = 0, id = 0, advance = 0;
      in >> character >> id >> advance;
      out.advances[character] = advance;
    }
  }
  pclose(pipe);
  return out;
}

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
    font_reference ref = fonttools_reading(c.file, U'a');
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
      EXPECT_FLOAT_EQ(width, float(ref.advances[U'a']) * scale);
    }
  }
}

}  // namespace
}  // namespace mswin::testing
