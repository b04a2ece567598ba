// A control's content image is painted as the element's picture, as an image element paints its
// own, above the background; the first control that has one wins.
#include <gtest/gtest.h>

#include "html/behaviors/ctl.h"
#include "html/paint/page_paint_fixture.h"

namespace {

class picture_ctl : public html::ctl {
public:
  explicit picture_ctl(gool::image* picture) : picture_(picture) {}
  tool::handle<gool::image> get_content_image(html::view*, html::element*) override { return picture_; }

private:
  tool::handle<gool::image> picture_;
};

class ContentImage : public mswin::testing::PagePaintFixture {};

TEST_F(ContentImage, PaintedAsTheElementsPicture) {
  const gool::argb red = 0xFFFF0000, blue = 0xFF0000FF;
  struct content_case {
    const char* name;
    std::vector<gool::argb> pictures;  // 0: a control without one
    gool::argb shown;
  } cases[] = {
      {"one picture", {red}, red},
      {"the first control that has one", {0, blue, red}, blue},
      {"none: the background shows", {0}, 0xFF808080},
  };
  for (const content_case& c : cases) {
    SCOPED_TRACE(c.name);
    page("<div id=p style='width:20px;height:20px;background:#808080;foreground-repeat:no-repeat'></div>", 40, 40);
    html::element* e = doc_.by_id(u"p");
    ASSERT_TRUE(e);
    for (gool::argb color : c.pictures) {
      tool::handle<gool::bitmap> picture = color ? mswin::testing::box_picture(10, 10, color) : nullptr;
      e->attach_behavior(doc_.view.ptr(), new picture_ctl(picture.ptr()));
    }
    tool::handle<gool::bitmap> shot = repaint(40, 40);
    EXPECT_EQ(at(shot.ptr(), 3, 3), c.shown);
    EXPECT_EQ(at(shot.ptr(), 30, 30), 0xFFFFFFFF) << "nothing outside the element";
  }
}

}  // namespace
