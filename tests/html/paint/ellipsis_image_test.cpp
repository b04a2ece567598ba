// The view's ellipsis glyph in pixels: one image per view, three square dots in a row drawn in
// the colour of the text it ends.
#include "html/style/style.h"
#include "html/view/view.h"
#include "platform/windows/d2d_surface_fixture.h"

namespace mswin::testing {
namespace {

class EllipsisImage : public OnEachBackEnd<BitsSurfaceFixture> {};

TEST_P(EllipsisImage, ThreeDotsInTheTextColour) {
  ASSERT_NE(app(), nullptr);
  tool::handle<html::view> v(new html::view());
  gool::image* dots = v->get_ellipsis_image();
  ASSERT_TRUE(dots);
  EXPECT_EQ(v->get_ellipsis_image(), dots);
  // Six times as wide as high.
  gool::size natural = dots->get_size();
  EXPECT_NEAR(double(natural.width) / std::max(natural.height, 1), 6.0, 1.0);

  tool::handle<html::style> text(new html::style);
  text->color = gool::color_ref(0x0000FF);  // red, as packed colours hold it
  text->fill = text->color;
  tool::handle<gool::bitmap> b = draw(40, 12, white, [&](gool::graphics& g) {
    g.current_style = text.ptr();
    dots->draw(&g, {3, 3, 37, 9}, {}, 255);
    g.current_style = nullptr;
  });
  for (int x : {5, 20, 34}) EXPECT_PIXEL(b.ptr(), x, 6, red);
  for (int x : {1, 13, 27, 39}) EXPECT_PIXEL(b.ptr(), x, 6, white);
  for (int x : {5, 20, 34}) EXPECT_PIXEL(b.ptr(), x, 1, white);
}

INSTANTIATE_ON_EACH_BACK_END(EllipsisImage);

}  // namespace
}  // namespace mswin::testing
