// The area questions of a path made by each back end's application: fill and stroke hit tests,
// the four combinations (neither of the last two on GDI+), and bounds checked against the ink
// of rsvg-convert's picture of the same data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "gool/image.h"
#include "gool/path.h"
#include "platform/windows/bits_surface_fixture.h"
#include "support/temp_folder.h"

namespace mswin::testing {
namespace {

class PathArea : public OnEachBackEnd<BitsSurfaceFixture> {
protected:
  static tool::handle<gool::path> svg(std::u16string_view data) {
    tool::handle<gool::path> p = app()->create_path();
    EXPECT_TRUE(p && p->parse_svg_path(tool::wchars(data)));
    return p;
  }
};

TEST_P(PathArea, FillAndStrokeHitTests) {
  struct row {
    const char16_t* data;
    bool even_odd;
    gool::pointf at;
    bool filled;
    int on_stroke;  // of width 2
  } rows[] = {
      {u"M0 0H10V10H0Z", false, {5, 5}, true, 0},
      {u"M0 0H10V10H0Z", false, {9.5f, 5}, true, 1},
      {u"M0 0H10V10H0Z", false, {11.5f, 5}, false, 0},
      {u"M0 0H10V10H0Z", false, {12, 5}, false, 0},
      // A square inside another, both the same way round: a hole only by the even-odd rule.
      {u"M0 0H20V20H0Z M5 5H15V15H5Z", false, {10, 10}, true, 0},
      {u"M0 0H20V20H0Z M5 5H15V15H5Z", true, {10, 10}, false, 0},
      {u"M0 0H20V20H0Z M5 5H15V15H5Z", true, {2, 2}, true, 0},
      {u"M0 0L10 10", false, {5, 5}, false, 1},
      {u"M10 0A10 10 0 0 1 -10 0A10 10 0 0 1 10 0Z", false, {0, 9}, true, 1},
  };
  for (const row& r : rows) {
    std::u16string_view data(r.data);
    SCOPED_TRACE(::testing::Message() << std::string(data.begin(), data.end()) << " at " << r.at.x << "," << r.at.y);
    tool::handle<gool::path> p = svg(r.data);
    p->set_even_odd(r.even_odd);
    EXPECT_EQ(p->fill_contains(r.at), r.filled);
    // GDI+ cannot tell whether a point lies on the stroke.
    EXPECT_EQ(p->stroke_contains(r.at, 2), on_gdiplus() ? 255 : r.on_stroke);
  }
}

TEST_P(PathArea, FillRuleChangesAfterUse) {
  tool::handle<gool::path> p = svg(u"M0 0H20V20H0Z M5 5H15V15H5Z");
  // A new path fills by the non-zero rule on Direct2D, by the even-odd one on GDI+.
  EXPECT_EQ(p->fill_contains({10, 10}), !on_gdiplus());
  p->set_even_odd(true);
  EXPECT_FALSE(p->fill_contains({10, 10}));
  EXPECT_TRUE(p->fill_contains({2, 2}));
  p->set_even_odd(false);
  EXPECT_TRUE(p->fill_contains({10, 10}));
}

TEST_P(PathArea, CombinesInFourModes) {
  if (on_gdiplus()) GTEST_SKIP() << "GDI+ paths do not combine";
  // Two overlapping squares: a 0..10, b 5..20.
  struct row {
    gool::path::combine_mode mode;
    bool a_only, both, b_only;
    float left, right;
  } rows[] = {
      {gool::path::combine_union, true, true, true, 0, 20},
      {gool::path::combine_intersect, false, true, false, 5, 10},
      {gool::path::combine_xor, true, false, true, 0, 20},
      {gool::path::combine_exclude, true, false, false, 0, 10},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(int(r.mode));
    tool::handle<gool::path> a = svg(u"M0 0H10V10H0Z"), b = svg(u"M5 5H20V20H5Z");
    tool::handle<gool::path> c = a->combine(r.mode, b.ptr());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->fill_contains({2, 2}), r.a_only);
    EXPECT_EQ(c->fill_contains({7, 7}), r.both);
    EXPECT_EQ(c->fill_contains({15, 15}), r.b_only);
    gool::rectf bounds = c->get_bounds();
    EXPECT_NEAR(bounds.left, r.left, 0.01);
    EXPECT_NEAR(bounds.right, r.right, 0.01);
    // The operands stay as they were.
    EXPECT_TRUE(a->fill_contains({2, 2}));
    EXPECT_TRUE(b->fill_contains({15, 15}));
  }
}

TEST_P(PathArea, BoundsAgreeWithTheOracleInk) {
  const char* const oracle_program = "/usr/bin/rsvg-convert";
  if (!std::filesystem::exists(oracle_program)) GTEST_SKIP() << "no pixel oracle";
  const char* const rows[] = {
      "M10 10H50V30H10Z",
      "M5 40C5 0 60 0 60 40",
      "M10 50Q40 -10 70 50Z",
      "M50 30A20 20 0 1 1 10 30A20 20 0 1 1 50 30Z",
      "m20 20l30 5l-10 30z",
      "M10 60S30 20 50 60T90 60V70H10Z",
  };
  // A folder of its own: the test runs once per back end, in processes side by side.
  winapi_test::temp_folder folder;
  std::string file = (folder.path() / "path_area_oracle.svg").string();
  for (const char* data : rows) {
    SCOPED_TRACE(data);
    {
      std::ofstream out(file);
      out << "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='80'><path d='" << data
          << "' fill='black' stroke='none'/></svg>";
    }
    std::string command = std::string(oracle_program) + " '" + file + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string png;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) png.append(buffer, n);
    tool::handle<gool::image> img = gool::image::create_from_bytes(
        tool::bytes(reinterpret_cast<const uint8_t*>(png.data()), png.size()), "oracle.png", nullptr);
    ASSERT_TRUE(img);
    tool::handle<gool::bitmap> ink(static_cast<gool::bitmap*>(img->get_drawable(nullptr, {100, 80}).ptr()));
    ASSERT_TRUE(ink);
    int left = 100, top = 80, right = 0, bottom = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x)
        if ((at(ink.ptr(), x, y) >> 24) > 0) {
          left = std::min(left, x), right = std::max(right, x + 1);
          top = std::min(top, y), bottom = std::max(bottom, y + 1);
        }
    std::string narrow(data);
    gool::rectf b = svg(std::u16string(narrow.begin(), narrow.end()))->get_bounds();
    ASSERT_LT(left, right);
    EXPECT_NEAR(b.left, left, 1);
    EXPECT_NEAR(b.top, top, 1);
    EXPECT_NEAR(b.right, right, 1);
    EXPECT_NEAR(b.bottom, bottom, 1);
  }
}

INSTANTIATE_ON_EACH_BACK_END(PathArea);

}  // namespace
}  // namespace mswin::testing
