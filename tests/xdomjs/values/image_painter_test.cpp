// The painter of new Image(w, h, painter) draws into the image: its pixels at device pixels and
// in the units the size was written in, a start colour under it, layers and states it leaves
// open closed, its exception passed on, and a Graphics object it keeps drawing nothing later.
#include <gtest/gtest.h>

#include "platform/windows/application.h"
#include "xdomjs/script_view_fixture.h"

namespace {

class ImagePainter : public testing::Test {
protected:
  void SetUp() override {
    page.eval("var I = Graphics.Image, hex = c => c ? [c.R, c.G, c.B, c.A].join(' ') : String(c);"
              "var red = (x, y, w, h) => g => { g.fillStyle = 'rgb(255, 0, 0)'; g.fillRect(x, y, w, h); };");
  }
  void TearDown() override { mswin::application::release_instance(); }
  script_test::scripted_page page{"<html><body></body></html>"};
};

TEST_F(ImagePainter, DrawsIntoTheImage) {
  const script_test::eval_case cases[] = {
      {"{ let i = new I(20, 10, red(0, 0, 10, 10)); [hex(i.colorAt(5, 5)), hex(i.colorAt(15, 5))].join() }",
       "255 0 0 255,0 0 0 0"},
      {"{ let i = new I(20, 10, 'rgb(0, 0, 255)', red(10, 0, 10, 10)); [hex(i.colorAt(5, 5)), hex(i.colorAt(15, 5))].join() }",
       "0 0 255 255,255 0 0 255"},
      {"{ let i = new I(20, 20, g => { g.save(); g.pushLayer(0, 0, 20, 20, 0.5); red(0, 0, 20, 20)(g); });"
       " let j = new I(20, 20, red(0, 0, 20, 20)); [i.colorAt(5, 5).A, hex(j.colorAt(5, 5))].join() }",
       "127,255 0 0 255"},
      {"{ let kept; let i = new I(4, 4, g => { kept = g; }); kept.fillStyle = 'red'; kept.fillRect(0, 0, 4, 4);"
       " hex(i.colorAt(1, 1)) }",
       "0 0 0 0"},
      {"{ try { new I(4, 4, g => { g.pushLayer(0, 0, 4, 4, 0.5); throw new Error('paint failed'); }) } catch (e) { String(e) } }",
       "Error: paint failed"},
      {"{ let i = new I(8, 8, 'white', none => 0); i.update(red(0, 0, 4, 4)); [hex(i.colorAt(1, 1)), hex(i.colorAt(6, 6))].join() }",
       "255 0 0 255,255 255 255 255"},
  };
  for (const auto& c : cases) EXPECT_EQ(page.eval(c.source), c.expected) << c.source;
}

// Sizes written in DIPs on a 192-dpi view: the painter's units are DIPs, two pixels each.
TEST_F(ImagePainter, UnitsOfTheSize) {
  page.view->set_resolution(192, 192);
  EXPECT_EQ(page.eval("{ let i = new I('10dip', '10dip', red(0, 0, 5, 5));"
                      " [i.width, hex(i.colorAt(9, 9)), hex(i.colorAt(11, 11))].join() }"),
            "20,255 0 0 255,0 0 0 0");
}

}  // namespace
