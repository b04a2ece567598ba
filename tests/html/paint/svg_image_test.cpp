// SVG files as images: drawn by img elements and backgrounds at their sizes, in the fill of the
// showing element, the bitmaps kept per size and style in a ring of eight, nothing for an empty
// size.
#include <string>

#include "html/dom/document_image_fixture.h"
#include "html/layout/layout_fixture.h"
#include "html/markup/name_registries.h"
#include "html/paint/box_paint_fixture.h"
#include "html/paint/svg_image.h"

namespace mswin::testing {
namespace {

// Two squares side by side: a blue one and one left to the default fill.
const char* const icon_svg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10' viewBox='0 0 2 1'>"
    "<rect width='1' height='1' fill='blue'/><rect x='1' width='1' height='1'/></svg>";

class SvgImage : public BoxPaintFixture {
protected:
  SvgImage() {
    html::init_name_registries(true);
    v->sources["test://img/icon.svg"] = icon_svg;
  }
  tool::handle<gool::bitmap> page(const std::string& body) {
    doc_ = layout_test::lay_out("<html><head><style>html,body{margin:0;padding:0;color:black}</style></head><body>" + body +
                                    "</body></html>",
                                200, 120, v.ptr());
    v->shown = doc_.doc.ptr();
    return paint(200, 120, [&](gool::graphics* g) {
      doc_.doc->draw(doc_.view.ptr(), g, doc_.doc->get_position_in_view(doc_.view.ptr()), true);
    });
  }
  tool::handle<gool::image> icon() {
    const std::string bytes = icon_svg;
    return gool::image::create_from_bytes(tool::bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                                          "test://img/icon.svg", doc_.doc.ptr());
  }

  tool::handle<image_test::image_view> v = new image_test::image_view();
  layout_test::laid_out doc_;
};

TEST_F(SvgImage, ImagesAndBackgroundsInTheShowingElementsFill) {
  ASSERT_NE(app(), nullptr);
  auto b = page("<img src='test://img/icon.svg' style='display:block;fill:red'>"
                "<img src='test://img/icon.svg' style='display:block;width:40px;height:20px'>"
                "<div style='width:60px;height:30px;background:url(test://img/icon.svg) no-repeat;background-size:60px 30px'></div>");
  const struct {
    int x, y;
    gool::argb color;
    const char* what;
  } probes[] = {
      {5, 5, blue, "the blue square at its own size"},  {15, 5, red, "the default fill is the img's"},
      {25, 5, white, "past the image"},                 {10, 20, blue, "the blue square at twice the size"},
      {30, 20, 0xFF000000, "the default fill is the text colour"}, {15, 45, blue, "the background's blue square"},
  };
  for (const auto& p : probes) EXPECT_TRUE(near(at(b.ptr(), p.x, p.y), p.color, 24)) << p.what << std::hex << " " << at(b.ptr(), p.x, p.y);
}

TEST_F(SvgImage, BitmapsAreKeptPerSizeAndStyle) {
  ASSERT_NE(app(), nullptr);
  page("<p#shower style='fill:red'>x</p>");
  tool::handle<gool::image> img = icon();
  ASSERT_TRUE(img);
  EXPECT_TRUE(img->is_vector());
  EXPECT_EQ(img->get_size(), (gool::size{20, 10}));
  tool::handle<gool::bitmap> target(new gool::bitmap({8, 8}, true, true));
  tool::handle<gool::graphics> g = app()->create_bits_graphics(target.ptr(), 0);
  ASSERT_TRUE(g);
  g->current_element = doc_.by_id(u"shower");
  EXPECT_FALSE(img->get_drawable(g.ptr(), {0, 0}));
  tool::handle<gool::image> first = img->get_drawable(g.ptr(), {20, 10});
  ASSERT_TRUE(first);
  EXPECT_EQ(img->get_drawable(g.ptr(), {20, 10}).ptr(), first.ptr());
  for (int w = 21; w <= 28; ++w) EXPECT_TRUE(img->get_drawable(g.ptr(), {w, 10}));
  EXPECT_NE(img->get_drawable(g.ptr(), {20, 10}).ptr(), first.ptr()) << "a ninth size evicts the oldest";
  g->current_element = nullptr;
}

}  // namespace
}  // namespace mswin::testing
