// Graphics.Brush: the member tables, the factories and their argument rules, colour stops and
// their errors, and the fills of brushes made by script on a surface of the application.
#include <gtest/gtest.h>

#include "platform/windows/d2d_surface_fixture.h"
#include "value_script_fixture.h"
#include "xdomjs/values/brush_class.h"
#include "xdomjs/values/image_object.h"

namespace {

using mswin::testing::blue;
using mswin::testing::red;
using mswin::testing::white;
using BrushClass = ValueScriptOver<mswin::testing::Direct2DSurfaceFixture>;

// The name filter keeps names equal to their own upper case plus those starting with "create",
// which leaves out built-in function properties such as length and name. The constants run from 0
// to 5 in the listed order, and the type rows further down tie the factories to them: createSolid
// gives 1, linear 2, radial 3 and tile 4. Using new on the class throws the value null, so the
// caught text is "null" and 'made' is never reached. A tile made from nothing or from a plain
// object is still a tile brush.
TEST_F(BrushClass, MembersAndFactories) {
  expect_all({
      {"Object.getOwnPropertyNames(Graphics.Brush).filter(n => n.toUpperCase() == n || n.startsWith('create')).join()",
       "HOLLOW,SOLID,LINEAR,RADIAL,TILE,EXPAND,createLinearGradient,createRadialGradient,createSolid,createTile"},
      {"[0, 1, 2, 3, 4, 5].every((v, i) => Graphics.Brush[['HOLLOW', 'SOLID', 'LINEAR', 'RADIAL', 'TILE', 'EXPAND'][i]] === v)",
       "true"},
      {"var d = Object.getOwnPropertyDescriptor(Graphics.Brush, 'TILE'); [d.writable, d.enumerable, d.configurable].join()",
       "false,false,true"},
      {"['createLinearGradient', 'createRadialGradient', 'createSolid', 'createTile'].map(n => Graphics.Brush[n].length).join()",
       "4,3,1,1"},
      {"Object.getOwnPropertyNames(Graphics.Brush.prototype).join()", "type,addColorStop,constructor"},
      {"[Graphics.Brush.length, Graphics.Brush.prototype.constructor === Graphics.Brush].join()", "2,true"},
      {"try { new Graphics.Brush(); 'made' } catch (e) { String(e) }", "null"},
      {"Object.prototype.toString.call(Graphics.Brush.createSolid())", "[object Brush]"},
      {"[Graphics.Brush.createSolid().type, Graphics.Brush.createSolid('red').type].join()", "1,1"},
      {"Graphics.Brush.createLinearGradient(0, 0, 100).type", "2"},
      {"Graphics.Brush.createRadialGradient(5, 5, 10).type", "3"},
      {"[Graphics.Brush.createTile().type, Graphics.Brush.createTile({}).type].join()", "4,4"},
      {"Graphics.Brush.createLinearGradient(0, Symbol())", "throws TypeError: number expected"},
      {"Graphics.Brush.createSolid({})", "throws TypeError: Cannot coerce value to color"},
      {"Object.getOwnPropertyDescriptor(Graphics.Brush.prototype, 'type').get.call({})",
       "throws TypeError: Graphics.Brush expected"},
  });
}

// addColorStop answers a new script object (h !== g) of the same type, which is what makes calls
// chainable. Its receiver, brush kind, position and colour are each refused with a message of
// their own.
TEST_F(BrushClass, ColourStops) {
  expect_all({
      {"var g = Graphics.Brush.createLinearGradient(0, 0, 100); var h = g.addColorStop(0.5);"
       "[h !== g, h instanceof Graphics.Brush, h.type].join()",
       "true,true,2"},
      {"Graphics.Brush.createSolid().addColorStop(0, 'red')", "throws TypeError: not a gradient brush"},
      {"Graphics.Brush.createTile().addColorStop(0, 'red')", "throws TypeError: not a gradient brush"},
      {"Graphics.Brush.createRadialGradient(1, 1, 1).addColorStop(Symbol(), 'red')", "throws TypeError: number expected"},
      {"Graphics.Brush.createRadialGradient(1, 1, 1).addColorStop(0, {})", "throws TypeError: Cannot coerce value to color"},
      {"Graphics.Brush.prototype.addColorStop.call(1, 0, 'red')", "throws TypeError: Graphics.Brush expected"},
  });
  // Stops are expected in the order they were added, neither sorted nor clamped: position 1 may
  // precede 0, and 2 and -1 are kept as given. A missing colour is opaque black and a missing
  // position is 0.
  struct row {
    const char* source;
    std::vector<gool::color_stop> stops;
  } rows[] = {
      {"Graphics.Brush.createLinearGradient(0, 0, 100).addColorStop(0.5)", {{0xFF000000, 0.5f}}},
      {"Graphics.Brush.createLinearGradient(0, 0, 1).addColorStop(1, 'blue').addColorStop(0, 'white')",
       {{0xFF0000FF, 1}, {0xFFFFFFFF, 0}}},
      {"Graphics.Brush.createRadialGradient(0, 0, 1).addColorStop(2, 'red').addColorStop(-1)", {{0xFFFF0000, 2}, {0xFF000000, -1}}},
      {"Graphics.Brush.createRadialGradient(0, 0, 1).addColorStop()", {{0xFF000000, 0}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.source);
    qjs::hvalue obj = eval(r.source);
    // The cast is unchecked, so every source in the table has to evaluate to a gradient brush. The
    // pointer is raw, and obj stays in scope for as long as b is read.
    auto* b = static_cast<gool::gradient_brush*>(qjs::brush_of(obj.get()));
    ASSERT_TRUE(b);
    // Stops the test on a different count, so the loop below can't index past the brush's stops.
    ASSERT_EQ(b->stops().length(), r.stops.size());
    for (size_t i = 0; i < r.stops.size(); ++i) {
      EXPECT_EQ(b->stops()[i].color, r.stops[i].color) << i;
      EXPECT_EQ(b->stops()[i].position, r.stops[i].position) << i;
    }
  }
}

// Checks what the factories store in the native brush, then the conversion of a brush to a
// tool::value and of a null brush to script.
TEST_F(BrushClass, NativeBrushesAndValues) {
  qjs::hvalue linear = eval("Graphics.Brush.createLinearGradient(1, 2, 3)");
  auto* l = static_cast<gool::linear_brush*>(qjs::brush_of(linear.get()));
  ASSERT_TRUE(l);
  EXPECT_EQ(l->start(), (gool::pointf{1, 2}));
  // The fourth argument was left out and counts as 0, so the end point is (3, 0).
  EXPECT_EQ(l->end(), (gool::pointf{3, 0}));
  EXPECT_EQ(l->get_transform(), gool::affine_matrix{});
  qjs::hvalue radial = eval("Graphics.Brush.createRadialGradient(4, 5, 6)");
  auto* r = static_cast<gool::radial_brush*>(qjs::brush_of(radial.get()));
  ASSERT_TRUE(r);
  // The centre comes first, and the single radius 6 fills both of the last two slots.
  const float expected[6] = {4, 5, 0, 0, 6, 6};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(r->numbers()[i], expected[i]) << i;
  qjs::hvalue solid = eval("Graphics.Brush.createSolid()");
  EXPECT_EQ(static_cast<gool::solid_brush*>(qjs::brush_of(solid.get()))->color(), 0xFF000000u);
  tool::value v = qjs::js_to_value(ctx, solid.get());
  ASSERT_EQ(v.type(), tool::value::t_resource);
  // The value must carry the very brush behind the script object, not a copy, hence the pointer
  // comparison.
  EXPECT_EQ(v.get_resource(), qjs::brush_of(solid.get()));
  qjs::xcontext xc(ctx);
  EXPECT_TRUE(JS_IsNull(qjs::hvalue::adopt(xc.wrap_brush(nullptr)).get()));
}

// Paints with each brush and samples two opposite corners. The 2 x 1 picture repeats every two
// pixels, so x 0 shows its red pixel and x 7 its blue one (7 mod 2 is 1); a tile without a picture
// leaves the white background. For the gradient over 8 pixels the centre of pixel 0 lies at 0.5 /
// 8 = 0.0625, giving about 240 red and 15 blue, and pixel 7 mirrors it. The tolerance of 24
// absorbs rasterizer rounding.
TEST_F(BrushClass, BrushesMadeByScriptFillByTheirPixels) {
  tool::handle<gool::bitmap> picture(new gool::bitmap({2, 1}, true, true));
  picture->pixels_for_write()[0] = red;
  picture->pixels_for_write()[1] = blue;
  qjs::hvalue image = qjs::hvalue::adopt(qjs::new_image_object(ctx, picture.ptr(), tool::string("test:tile")));
  // JS_GetGlobalObject returns a new reference, which adopt takes over so that it is released with
  // the handle.
  qjs::hvalue global = qjs::hvalue::adopt(JS_GetGlobalObject(ctx));
  // JS_SetPropertyStr consumes the value it is given, so it gets a duplicate; passing the handle's
  // own reference would release it twice.
  JS_SetPropertyStr(ctx, global.get(), "picture", image.dup(ctx));
  struct row {
    const char* source;
    gool::argb left, right;  // at x 0 and 7 of an 8 x 2 fill over white
  } rows[] = {
      {"Graphics.Brush.createSolid('red')", red, red},
      {"Graphics.Brush.createTile(picture)", red, blue},
      {"Graphics.Brush.createTile()", white, white},
      // Stops added through the object addColorStop answers change the first object's brush.
      {"var g = Graphics.Brush.createLinearGradient(0, 0, 8); g.addColorStop(0, 'red').addColorStop(1, 'blue'); g", 0xFFF0000F,
       0xFF0F00F0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.source);
    qjs::hvalue obj = eval(r.source);
    gool::brush* b = qjs::brush_of(obj.get());
    ASSERT_TRUE(b);
    tool::handle<gool::bitmap> out = draw(8, 2, white, [&](d2d::graphics& g) {
      tool::handle<gool::path> p = g.create_path();
      p->add_rect({0, 0, 8, 2});
      g.set_fill_brush(b);
      g.draw_path(p.ptr(), true, false);
    });
    EXPECT_TRUE(near(at(out.ptr(), 0, 0), r.left, 24)) << std::hex << at(out.ptr(), 0, 0);
    EXPECT_TRUE(near(at(out.ptr(), 7, 1), r.right, 24)) << std::hex << at(out.ptr(), 7, 1);
  }
}

}  // namespace
