// Graphics.Path over the application's paths: the member table, construction from SVG path
// data, the argument forms, the arc sweep rules (by bounds and hit tests), combination, the
// fill rule and the trips through native values.
#include <gtest/gtest.h>

#include "platform/windows/d2d_surface_fixture.h"
#include "value_script_fixture.h"
#include "xdomjs/values/path_class.h"

namespace {

// edges(path): the bounds rounded to thousandths, so that tables spell them.
class PathClass : public ValueScriptOver<mswin::testing::Direct2DSurfaceFixture> {
protected:
  // The base SetUp comes first because eval needs its script context.
  void SetUp() override {
    ValueScriptOver::SetUp();
    // Declared as a global function, so the later evaluations of a test can call it. The order is
    // left, top, right, bottom, and join prints a rounded -0 as 0.
    eval("function edges(p) { return p.bounds().map(v => Math.round(v * 1000) / 1000).join(); }");
  }
};

// The member list is compared in order, so a member added or moved in the table has to be changed
// here too. The constructor's name, GraphicsPath, differs from the dotted tag that toString shows.
// Malformed data throws only when it is the single argument.
TEST_F(PathClass, MembersAndConstruction) {
  expect_all({
      {"Path2D === Graphics.Path", "true"},
      {"[Graphics.Path.name, Graphics.Path.length, Path2D.prototype.constructor === Path2D].join()", "GraphicsPath,2,true"},
      {"Object.getOwnPropertyNames(Path2D.prototype).join()",
       "moveTo,lineTo,quadraticCurveTo,bezierCurveTo,arc,arcTo,ellipse,rect,close,closePath,isPointInside,"
       "isPointOnStroke,bounds,box,combine,fillEvenOdd,constructor"},
      {"Object.prototype.toString.call(new Path2D())", "[object Graphics.Path]"},
      {"Graphics.Path()", "throws TypeError: must be called with new"},
      {"class P extends Path2D {}; new P('M1 1L2 2') instanceof P", "true"},
      {"edges(new Path2D('M0 0 L10 10'))", "0,0,10,10"},
      {"edges(new Path2D('M0,0 h10 v10 h-10 z'))", "0,0,10,10"},
      {"new Path2D('M a')", "throws TypeError: wrong path initialization format"},
      // Data beside another argument, or a value that is not a string, is ignored.
      {"edges(new Path2D('M a', 1).moveTo(1, 2).lineTo(3, 4))", "1,2,3,4"},
      {"edges(new Path2D(42).rect(0, 0, 1, 1))", "0,0,1,1"},
      {"Path2D.prototype.bounds.call({})", "throws TypeError: Graphics.Path expected"},
      {"Path2D.prototype.moveTo.call(new Graphics.Rect(0, 0, 1, 1), 1, 1)", "throws TypeError: Graphics.Path expected"},
  });
}

// The rows share variables and must stay in order: p and q come from the first one.
TEST_F(PathClass, BuildingMembersAndArgumentForms) {
  // A building member returns a new script object over the same native path, which is why q sees
  // the line later added to p. Missing coordinates count as 0, and one number serves for both, so
  // moveTo(7) is (7, 7). Curve bounds are those of the curve, not of its control points: a
  // quadratic with its control at y = 20 peaks at 10, and the cubic with both controls at 40 peaks
  // at 0.75 · 40 = 30.
  expect_all({
      {"var p = new Path2D(); var q = p.moveTo(); [q !== p, q instanceof Path2D].join()", "true,true"},
      {"p.lineTo(10, 10); edges(q)", "0,0,10,10"},
      {"edges(new Path2D().moveTo([2, 3]).lineTo(new Graphics.Point(4, 5)))", "2,3,4,5"},
      {"edges(new Path2D().moveTo(7).lineTo(9))", "7,7,9,9"},
      {"new Path2D().moveTo('x', 1)", "throws TypeError: Cannot coerce the value to point"},
      {"new Path2D().moveTo(0, 0).lineTo(Symbol(), 1)", "throws TypeError: Cannot coerce the value to point"},
      {"new Path2D().moveTo(0, 0).arc(Symbol())", "throws TypeError: number expected"},
      {"edges(new Path2D().moveTo(0, 0).quadraticCurveTo([10, 20], [20, 0]))", "0,0,20,10"},
      {"edges(new Path2D().moveTo(0, 0).quadraticCurveTo(10, 20, 20, 0))", "0,0,20,10"},
      {"edges(new Path2D().moveTo(0, 0).bezierCurveTo([0, 40], [20, 40], [20, 0]))", "0,0,20,30"},
      {"edges(new Path2D().moveTo(0, 0).bezierCurveTo(0, 40, 20, 40, 20, 0))", "0,0,20,30"},
      {"edges(new Path2D().moveTo(0, 0).arcTo(10, 0, 10, 10, 5))", "0,0,10,5"},
      {"edges(new Path2D().rect(1, 2, 3, 4))", "1,2,4,6"},
      {"edges(new Path2D().rect(new Graphics.Point(1, 2), new Graphics.Size(3, 4)))", "1,2,4,6"},
      {"new Path2D().rect(1, 2, 3)", "throws TypeError: Cannot coerce paremters to rect"},
      {"new Path2D().rect()", "throws TypeError: Cannot coerce paremters to rect"},
      {"var b = new Path2D('M1 2H5V9Z').box; [b instanceof Graphics.Rect, b.left, b.top, b.right, b.bottom].join()",
       "true,1,2,5,9"},
  });
}

// Equal angles make a full circle clockwise and just the start point counterclockwise. With y
// downwards, the clockwise arc from 0 to pi passes through the bottom, giving y from 0 to 10, and
// the counterclockwise one through the top.
TEST_F(PathClass, ArcSweepRules) {
  // Bounds of the arc about (0, 0) with radius 10 and its start point; y grows downwards.
  expect_all({
      {"edges(new Path2D().arc(0, 0, 10, 0, 0))", "-10,-10,10,10"},
      {"edges(new Path2D().arc(0, 0, 10, 0, 0, true))", "10,0,10,0"},
      {"edges(new Path2D().arc(0, 0, 10, 0, Math.PI))", "-10,0,10,10"},
      {"edges(new Path2D().arc(0, 0, 10, 0, Math.PI, true))", "-10,-10,10,0"},
      {"edges(new Path2D().arc(0, 0, 10, Math.PI, 0))", "-10,-10,10,0"},
      {"edges(new Path2D().arc(0, 0, 10, 0, 3 * Math.PI, true))", "-10,-10,10,10"},
      {"new Path2D().arc(0, 0, 10, 0, 0).isPointInside(0, 5)", "true"},
      {"edges(new Path2D().ellipse(0, 0, 20, 10, Math.PI / 2, 0, 2 * Math.PI))", "-20,-10,20,10"},
      {"edges(new Path2D().ellipse(0, 0, 20, 10, 0, 0, 2 * Math.PI))", "-20,-10,20,10"},
      {"edges(new Path2D().ellipse(0, 0, 20, 10, 0, 0, Math.PI, true))", "-20,0,20,10"},
  });
}

// The paths a, b and h live on from row to row, so the order matters, above all for the fill rule
// set on h.
TEST_F(PathClass, HitTestsCombineAndFillRule) {
  // The points are chosen by region: (7, 7) lies in both squares, (2, 2) only in a and (15, 15)
  // only in b, which tells xor from exclude. The width comes first in isPointOnStroke. Both
  // squares of h run the same way round, so its centre has winding 2: inside by the nonzero rule,
  // outside by even-odd.
  expect_all({
      {"var a = new Path2D('M0 0H10V10H0Z'), b = new Path2D('M5 5H20V20H5Z');"
       "[a.isPointInside(5, 5), a.isPointInside([15, 5]), a.isPointOnStroke(2, 10, 5), a.isPointOnStroke(2, 5, 5)].join()",
       "true,false,true,false"},
      {"edges(a.combine('union', b))", "0,0,20,20"},
      {"edges(a.combine('intersect', b))", "5,5,10,10"},
      {"var x = a.combine('xor', b); [x.isPointInside(7, 7), x.isPointInside(2, 2), x.isPointInside(15, 15)].join()",
       "false,true,true"},
      {"var e = a.combine('exclude', b); [e.isPointInside(7, 7), e.isPointInside(2, 2), e.isPointInside(15, 15)].join()",
       "false,true,false"},
      {"a.combine('union', b) !== a && edges(a)", "0,0,10,10"},
      {"a.combine('Union', b)", "throws TypeError: wrong path combining mode"},
      {"a.combine()", "throws TypeError: wrong path combining mode"},
      {"a.combine('intersect', {}).isPointInside(5, 5)", "false"},
      {"var h = new Path2D('M0 0H20V20H0Z M5 5H15V15H5Z'); h.isPointInside(10, 10)", "true"},
      {"h.fillEvenOdd = true; [h.fillEvenOdd === undefined ? '' : 'defined', h.isPointInside(10, 10), h.isPointInside(2, 2)].join()", ",false,true"},
      {"h.fillEvenOdd = 0; h.isPointInside(10, 10)", "true"},
  });
}

// A path crosses into a native value and back without being copied: the pointer stays the same,
// while the script object around it is a new one.
TEST_F(PathClass, NativeValuesCarryThePath) {
  qjs::hvalue obj = eval("new Path2D('M0 0H4V4Z')");
  gool::path* p = qjs::path_of(obj.get());
  ASSERT_TRUE(p);
  // The value carries the path itself as a resource, not a description of it.
  tool::value v = qjs::js_to_value(ctx, obj.get());
  ASSERT_EQ(v.type(), tool::value::t_resource);
  EXPECT_EQ(v.get_resource(), p);
  qjs::hvalue back = qjs::hvalue::adopt(qjs::value_to_js(ctx, std::move(v)));
  // Compares the identity of the two script objects, which must differ although they share one
  // path.
  EXPECT_NE(JS_VALUE_GET_PTR(back.get()), JS_VALUE_GET_PTR(obj.get()));
  EXPECT_EQ(qjs::path_of(back.get()), p);
  // Starts as undefined so that the null expected below can only have come from the wrap, which
  // reports success for a null path.
  JSValue none = JS_UNDEFINED;
  ASSERT_TRUE(qjs::path_script_wrap(ctx, nullptr, &none));
  EXPECT_TRUE(JS_IsNull(none));
}

}  // namespace
