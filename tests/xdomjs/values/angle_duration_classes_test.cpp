// Angle and Duration: construction, units and printing, the operator set (numbers and strings
// on either side), comparisons, and the errors of coercion, construction and division; large
// durations saturate instead of wrapping.
#include <gtest/gtest.h>

#include "value_script_fixture.h"

namespace {

using AngleAndDuration = ValueScript;

// Each row runs a script and compares its printed result, so the unit in the text shows which
// operand the result took it from. A sum keeps the left unit (90deg + 1rad stays deg), ++ adds one
// of the angle's own unit (10grad gives 11grad), and a number times an angle comes out in rad. The
// 1.570796251296997 for 90deg is a single-precision result, one float step below the nearest float
// to pi/2, so computing in doubles or reordering the conversion would change it. The sums are
// compared through Math.fround for the same reason.
TEST_F(AngleAndDuration, AnglesShowInTheirOwnUnitAndComputeInRadians) {
  const script_case cases[] = {
      {"const a = new Angle(90, 'deg'); [a, a.valueOf(), a.quantity, a.units].join()", "90deg,1.570796251296997,90,deg"},
      {"[Angle.rad(1), Angle.grad(50), Angle.turn(0.25), Angle.deg(1e-7), Angle.rad()].join()",
       "1rad,50grad,0.25turn,1e-07deg,0rad"},
      {"const s = Angle.deg(90) + Angle.rad(1); [s.units, s.valueOf() === Math.fround(Angle.deg(90).valueOf() + 1)].join()",
       "deg,true"},
      {"const m = 2 * Angle.deg(90); [m.units, m.valueOf() === Math.fround(2 * Angle.deg(90).valueOf())].join()", "rad,true"},
      {"[Angle.rad(1) == '1rad', Angle.rad(1) == '1', Angle.deg(90) == '90deg', Angle.deg(90) == 90deg].join()",
       "true,false,false,true"},
      {"let g = Angle.grad(10); g++; let d = Angle.deg(90); ++d; [g, d].join()", "11grad,91deg"},
      {"[Angle.rad(2) + '1rad', (Angle.rad(2) - '1rad').valueOf()].join()", "3rad,NaN"},
      {"[-Angle.deg(90), +Angle.turn(1), Angle.rad(3) / 2, Angle.rad(1) * Angle.rad(2)].join()", "-90deg,1turn,1.5rad,2rad"},
      {"[Angle.rad(1) < Angle.rad(2), Angle.rad(2) > Angle.deg(1), Angle.rad(1) <= '1rad', Angle.rad(0/0) == Angle.rad(0/0)].join()",
       "true,true,true,false"},
      {"(Angle.rad(1) / 0.000001).units", "rad"},
      {"Angle.prototype.valueOf.call(2.5)", "2.5"},
      {"Object.prototype.toString.call(Angle.rad(1))", "[object Angle]"},
  };
  expect_all(cases);
}

// A duration holds whole milliseconds from 0 to 2147483647, whatever unit it prints in. Results
// below the range become 0 (100ms - 300ms), results above it stop at the top (2e9 + 2e9 gives
// 2147483647ms, or 2147483.647s when made in seconds), and NaN becomes 0. Fractions are cut, not
// rounded: 9ms / 2 is 4ms and 0.5549s reads 0.554s.
TEST_F(AngleAndDuration, DurationsAreWholeMillisecondsNeverNegative) {
  // The 1.005 rows guard the cut to whole milliseconds: 1.005 * 1000 is 1004.9999999999999 in
  // doubles, so a bare truncation would lose a millisecond. The allowance must stay tiny, since
  // 1.9999999ms still has to read 1ms.
  const script_case cases[] = {
      {"[Duration.s(1.5), Duration.ms(1500), Duration.s(1.5) == Duration.ms(1500)].join()", "1.5s,1500ms,true"},
      {"[Duration.ms(1050).valueOf(), new Duration(1.05, 's'), Duration.s(2), Duration.s(0.005), Duration.s(0)].join()",
       "1050,1.05s,2s,0.005s,0s"},
      {"[Duration.ms(-5).valueOf(), Duration.ms(100) - Duration.ms(300), Duration.ms(5) * -1].join()", "0,0ms,0ms"},
      {"const a = Duration.s(1), b = Duration.s(1); [a < b, a > b, a <= b, a >= b].join()", "false,false,true,true"},
      {"[Duration.prototype.valueOf.call(1.9), Duration.ms(9) / 2, 1s + 250ms, (1s + 250ms).quantity].join()",
       "1,4ms,1.25s,1.25"},
      {"const u = Object.getOwnPropertyDescriptor(Duration.prototype, 'units').get; [u.call('0.25s'), u.call(250)].join()",
       "s,ms"},
      {"const t = Duration.prototype.toString; [t.call('250ms'), t.call('0.25s'), t.call('2deg'), t.call(3e9)].join()",
       "250ms,0.25s,0ms,0ms"},
      // Decimal seconds are not exact in binary, yet they read as the milliseconds they spell.
      {"const text = Duration.prototype.toString;"
       " [text.call('0.554s'), text.call('0.5549s'), text.call('4.35s'), text.call('1.9ms')].join()",
       "0.554s,0.554s,4.35s,1ms"},
      {"[Duration.s(1.005), new Duration(1.005, 's'), 1.005s, 1.005s == '1.005s', Duration.ms(1000) * 1.005,"
       " Duration.ms(1.9999999), Duration.s(4.35).valueOf()].join()",
       "1.005s,1.005s,1.005s,true,1005ms,1ms,4350"},
      {"[Duration.ms(2e9) + Duration.ms(2e9), Duration.ms(1e12), Duration.s(1e300), Duration.ms(2e9) * 1e9].join()",
       "2147483647ms,2147483647ms,2147483.647s,2147483647ms"},
      {"[Duration.ms(0/0), Duration.ms(1) / (0/0), new Duration(-1e300, 'ms'), 3000000000ms].join()",
       "0ms,0ms,0ms,2147483647ms"},
  };
  expect_all(cases);
}

TEST_F(AngleAndDuration, RefusalsNameWhatWasExpected) {
  const script_case cases[] = {
      {"new Angle(90, 'DEG')", "throws TypeError: unknown angle unit: DEG"},
      {"new Duration(1, 'h')", "throws TypeError: unknown duration unit: h"},
      {"try { new Angle(1) } catch (e) { e === null }", "true"},
      {"Angle(1, 'rad')", "throws TypeError: must be called with new"},
      {"Angle.prototype.valueOf.call(true)", "throws TypeError: Cannot coerce the value to angle"},
      {"Duration.prototype.valueOf.call(null)", "throws TypeError: Cannot coerce the value to duration"},
      {"Angle.rad(1) + Duration.ms(1)", "throws TypeError: Cannot coerce the value to angle"},
      {"Angle.rad(1) / 0", "throws RangeError: divisor is too small"},
      {"Angle.rad(1) / 0.00000001", "throws RangeError: divisor is too small"},
      {"Duration.ms(1) / 0.00001", "throws RangeError: divisor is too small"},
      {"-Duration.ms(1)", "throws TypeError: no overloaded operator neg"},
      {"Angle.rad(1) % 2", "throws TypeError: operator %: no function defined"},
      {"Angle.rad({ valueOf() { throw 1; } })", "throws TypeError: number expected"},
      {"class Bad extends Angle { valueOf() { throw 1; } }; Angle.rad(1) * new Bad(1, 'rad')",
       "throws TypeError: number expected"},
  };
  expect_all(cases);
}

}  // namespace
