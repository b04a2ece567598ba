// Length: units and printing, arithmetic and comparisons within one unit (exact, saturating)
// and across units (through device pixels of the script's view), morphing, and refusals. The
// standalone cases run without a document or view; the page cases in a view at two resolutions.
#include <gtest/gtest.h>

#include "xdomjs/script_view_fixture.h"
#include "value_script_fixture.h"

namespace {

using LengthValues = ValueScript;

// Quantities keep three decimals, rounded away from zero at the half: 0.0625 reads 0.063 and
// -0.0625 reads -0.063. A product of two lengths keeps the unit, so 2px times 3px is 6px, and a
// morph ratio of 2 stops at the end value. Equality compares values, not object identity.
TEST_F(LengthValues, UnitsPrintingAndArithmeticInOneUnit) {
  const script_case cases[] = {
      {"[Length.px(10), Length.px(1.5), Length.em(-0.25), Length.px(1.5).quantity, Length.em(-0.25).quantity].join()",
       "10px,1.5px,-0.25em,1.5,-0.25"},
      {"[Length.pct(50).units, Length.pct(50), Length.pct(12.5).units, Length.percentOfWidth(30).units,"
       " Length.fx(2), Length.dip(3).units, Length.ch(1).units].join()",
       "50%,50%,12%,width(30%),2*,dip,ch"},
      {"[new Length(5, 'px') == Length.px(5), new Length(5, '').units, new Length(2, '%')].join()", "true,ppx,2%"},
      {"[Length.px(0.0625).quantity, Length.px(-0.0625).quantity].join()", "0.063,-0.063"},
      {"const t = Length.prototype.toString; [t.call(3), t.call('3'), t.call('*'), t.call('auto'), t.call('bogus')].join()",
       "3px,3ppx,1*,auto,"},
      {"[Length.px(-5) < Length.px(3), Length.px(3) < Length.px(-5), Length.px(3) >= 3px].join()", "true,false,true"},
      {"[Length.px(10) + Length.px(5), 10px + 5px, Length.px(10) - 15px, Length.px(10) * 3, 2 * Length.px(4)].join()",
       "15px,15px,-5px,30px,8px"},
      {"[Length.px(2) * Length.px(3), Length.mm(10) / 4, -Length.pt(3), +Length.vw(5)].join()", "6px,2.5mm,-3pt,5vw"},
      {"let l = Length.px(1); l++; let m = Length.em(1); --m; [l, m].join()", "2px,0em"},
      {"[Length.morph(Length.px(10), Length.px(20), 0.5), Length.morph(Length.px(10), Length.px(20), 2),"
       " Length.morph(Length.px(-10), Length.px(10), 0.5), Length.morph(10px, 20px, 0.5, null)].join()",
       "15px,20px,0px,15px"},
      {"['auto' + Length.px(2), 'auto' * Length.px(2), Length.prototype.valueOf.call('auto')].join()", "auto,,0"},
      {"Object.getOwnPropertyDescriptor(Length.prototype, 'quantity').get.call('auto')", "NaN"},
      {"Object.isFrozen(1.5em) && 1.5em == Length.em(1.5)", "true"},
  };
  expect_all(cases);
}

// The limit 2147483.647 is 2^31 - 1 thousandths, and the lower end is its exact negative: -2e6 -
// 2e6 gives -2147483.647. NaN makes a length with empty units rather than an error. Dividing by
// 0.001 still works and saturates, while 0.00001 is refused.
TEST_F(LengthValues, LargeNumbersSaturateAndUnknownUnitsAreRefused) {
  const script_case cases[] = {
      {"[Length.px(1e12).quantity, (Length.px(2e6) + Length.px(2e6)).quantity, (Length.px(-2e6) - 2e6px).quantity].join()",
       "2147483.647,2147483.647,-2147483.647"},
      {"[(Length.px(1e6) * 1e9).quantity, (1e6px / 0.001).quantity, Length.px(0/0).units, (Length.px(1) * (0/0)).units].join()",
       "2147483.647,2147483.647,,"},
      {"new Length(1, 'furlong')", "throws TypeError: unknown length unit: furlong"},
      {"Length(1, 'px')", "throws TypeError: must be called with new"},
      {"Length.prototype.valueOf.call(true)", "throws TypeError: Cannot coerce the value to length"},
      {"Length.px(10) / 0.00001", "throws RangeError: divisor is too small"},
      {"Length.px(1) + Angle.rad(1)", "throws TypeError: Cannot coerce the value to length"},
      {"Length.morph(1px, 2px, 0.5, {})", "throws TypeError: Element expected"},
      {"new Length(1, 'xp')", "throws TypeError: unknown length unit: xp"},
      {"Length.morph(1px, 2px, Symbol())", "throws TypeError: number expected"},
      // Without a view an em measures no pixels: a sum across such units has no number.
      {"(Length.em(1) + Length.px(1)).units", ""},
  };
  expect_all(cases);
}

// A sum across units is returned in the unit of its left operand: 12pt is 16px, so adding 16px
// gives 24pt. Both resolutions use one page, which shows that the conversion follows the view's
// current setting.
TEST(LengthInAView, AcrossUnitsThroughDevicePixelsOfTheView) {
  script_test::scripted_page page("<html><body><p>text</p></body></html>");
  // Set explicitly, so that the numbers do not depend on the resolution the view starts with.
  page.view->set_resolution(96, 96);
  script_test::expect_evals(page, {
      {"String(Length.pt(12) + Length.px(16))", "24pt"},
      {"[Length.pt(12) == Length.px(16), Length.in(1) < Length.px(97), Length.px(10).valueOf()].join()", "true,true,10"},
      {"String(Length.morph(Length.px(10), Length.px(20), 0.5, document.body))", "15px"},
  });
  // Two device pixels now make a CSS pixel. valueOf answers in CSS pixels, so 10px stays 10 while
  // 10ppx, counted in device pixels, becomes 5; the sum of points and pixels is the same as
  // before.
  page.view->set_resolution(192, 192);
  script_test::expect_evals(page, {
      {"[Length.px(10).valueOf(), Length.ppx(10).valueOf(), Length.pt(12) + Length.px(16)].join()", "10,5,24pt"},
      {"String(Length.px(1.5) + Length.px(1.5))", "3px"},
  });
}

}  // namespace
