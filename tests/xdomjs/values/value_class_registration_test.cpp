// The value classes as contexts register them: the document context has the Graphics namespace
// with Color, Rect, Point and Size besides Length, Angle and Duration; the standalone context
// only the last three. The class frame's properties, and operators that work although their
// sets were made before the engine's "Operators" global. Values cross to native values and back.
#include <gtest/gtest.h>

#include "platform/windows/application.h"
#include "xdomjs/script_view_fixture.h"
#include "value_script_fixture.h"
#include "xdomjs/runtime/bootstrap_context.h"
#include "xdomjs/runtime/standalone_application.h"
#include "xdomjs/values/value_classes.h"

namespace {

// Runs a table of scripts against one page, each row a script and the text its result must give.
// Color is reachable both globally and through Graphics, but Rect only as Graphics.Rect, so typeof
// Rect must answer undefined. The helper d packs writable, enumerable and configurable into three
// digits: 001 is configurable only, 000 a fixed prototype.
TEST(ValueClassRegistration, TheDocumentContextHasEveryClassWithItsFrame) {
  script_test::scripted_page page("<html><body></body></html>");
  // Graphics.Rect takes x, y, width and height: the second rectangle starts at 2,2 with size 3 by
  // 3, so the union ends at 5,5. In the string row 'x' is no length and that sum joins as empty
  // text, while '1rad' reads as an angle and adds up to 2rad.
  script_test::expect_evals(page, {
      {"[typeof Length, typeof Angle, typeof Duration, typeof Graphics, typeof Color, typeof Graphics.Rect,"
       " typeof Graphics.Point, typeof Graphics.Size, typeof Rect].join()",
       "function,function,function,function,function,function,function,function,undefined"},
      {"`${10px + 5px} ${1s + 250ms} ${Graphics.Rect(0, 0, 1, 1) | Graphics.Rect(2, 2, 3, 3)}`",
       "15px 1.25s [0.000000,0.000000,5.000000,5.000000]"},
      // "+" hands a string to the value's own function, which reads it as a value of its class.
      {"['x' + 10px, '1rad' + Angle.rad(1)].join()", ",2rad"},
      {"const d = (o, k) => { const p = Object.getOwnPropertyDescriptor(o, k);"
       " return [p.writable, p.enumerable, p.configurable].map(Number).join(''); };"
       " [d(globalThis, 'Angle'), d(globalThis, 'Graphics'), d(globalThis, 'Color'), d(Graphics, 'Color'), d(Graphics, 'Rect'),"
       " d(Angle, 'prototype'), d(Angle.prototype, 'constructor'), d(Angle.prototype, 'toString'), d(Angle, 'deg'),"
       " d(Angle.prototype, Symbol.toStringTag)].join()",
       "001,001,001,001,001,000,101,101,101,001"},
      {"const g = Object.getOwnPropertyDescriptor(Angle.prototype, 'units'); [typeof g.get, g.set, g.enumerable, g.configurable].join()",
       "function,,true,true"},
      {"[Angle.length, Color.length, Graphics.Rect.length, Graphics.length, Angle.deg.length, Graphics.Rect.make.length,"
       " Length.morph.length, Color.morph.length].join()",
       "2,4,2,2,1,10,4,3"},
      {"[Object.prototype.toString.call(new Graphics()), Graphics.prototype.constructor === Graphics].join()",
       "[object Graphics2D],true"},
      {"class Wide extends Graphics.Rect { get area() { return this.width * this.height; } };"
       " [new Wide(0, 0, 2, 3).area, new Wide(0, 0, 2, 3) instanceof Graphics.Rect].join()",
       "6,true"},
      {"Graphics()", "TypeError: must be called with new"},
  });
}

// The script reports through its exit code: 11 when the whole condition holds, 12 when some part
// fails. Its last part compares two separately made durations, which plain object == would find
// unequal, so it passes only if the class's own operator is used.
TEST(ValueClassRegistration, TheStandaloneContextHasTheUnitClassesOnly) {
  mswin::application::instance();
  const char* text =
      "application.quit(typeof Length == 'function' && typeof Angle == 'function' && typeof Duration == 'function' &&"
      " typeof Graphics == 'undefined' && typeof Color == 'undefined' && String(10px + 5px) == '15px' &&"
      " String(90deg + 90deg) == '180deg' && 1s + 250ms == Duration.ms(1250) ? 11 : 12); application.run();";
  // Serves the script for its own URL and empty bytes for another one. Capturing the bare pointer
  // is enough, since a string literal lives as long as the program.
  auto loader = [text](tool::chars url) {
    return tool::chars(url) == tool::chars("this://app/values.js")
               ? tool::bytes(reinterpret_cast<const uint8_t*>(text), strlen(text))
               : tool::bytes();
  };
  EXPECT_EQ(qjs::run_standalone_script(tool::chars("this://app/values.js"), loader), 11);
  // EXPECT_EQ records a failure without leaving the test, so this release is reached after a wrong
  // exit code too.
  mswin::application::release_instance();
}

using ValueClassConversion = ValueScript;

// Angles keep their unit although the payload is in radians: 90deg is about 1.5708 natively and
// prints as 90deg again. Durations come back in seconds, so 250 ms returns as 0.25s.
TEST_F(ValueClassConversion, ValuesCrossToNativeValuesAndBack) {
  struct round_trip {
    const char* source;
    uint32_t type;
    uint32_t units;
    double number;  // the payload as the native value reads it
    const char* back;
  } cases[] = {
      {"Length.em(1.5)", tool::value::t_length, html::length::em, 1.5, "1.5em"},
      {"Length.pct(50)", tool::value::t_length, html::length::percent, 50, "50%"},
      {"Angle.deg(90)", tool::value::t_angle, tool::value::angle_deg, 90 / 57.2957795, "90deg"},
      {"Angle.turn(0.5)", tool::value::t_angle, tool::value::angle_turn, 3.14159265, "0.5turn"},
      {"Duration.ms(250)", tool::value::t_duration, tool::value::duration_s, 0.25, "0.25s"},
      {"Duration.s(1.5)", tool::value::t_duration, tool::value::duration_s, 1.5, "1.5s"},
  };
  for (const round_trip& c : cases) {
    qjs::hvalue v = eval(c.source);
    tool::value native = qjs::js_to_value(ctx, v.get());
    EXPECT_EQ(native.type(), c.type) << c.source;
    EXPECT_EQ(native.units(), c.units) << c.source;
    // A length carries its number as a signed integer of thousandths, so 1.5em has 1500 in its
    // bits; angles and durations are read as doubles.
    double number = native.type() == tool::value::t_length ? int32_t(native.bits()) / 1000.0 : native.raw_double();
    EXPECT_NEAR(number, c.number, 1e-6) << c.source;
    qjs::hvalue back = qjs::hvalue::adopt(qjs::value_to_js(ctx, native));
    EXPECT_EQ(std::string(qjs::js_to_string(ctx, back.get()).c_str()), c.back) << c.source;
  }
  qjs::hvalue color = eval("Graphics.Color('#ff000080')");
  tool::value native = qjs::js_to_value(ctx, color.get());
  EXPECT_EQ(native.type(), tool::value::t_color);
  // Red sits in the low byte, and the top byte holds 255 minus the alpha: 0xFF - 0x80 = 0x7F. The
  // way back has to undo this to print 80 again.
  EXPECT_EQ(native.bits(), 0x7F0000FFu);
  qjs::hvalue back = qjs::hvalue::adopt(qjs::value_to_js(ctx, native));
  EXPECT_EQ(std::string(qjs::js_to_string(ctx, back.get()).c_str()), "#ff000080");
  // Durations beyond the 32-bit range of milliseconds saturate on the way in.
  qjs::hvalue huge = qjs::hvalue::adopt(qjs::value_to_js(ctx, tool::value::make_duration(1e300)));
  // The largest signed 32-bit integer, 2147483647, taken as milliseconds.
  EXPECT_EQ(std::string(qjs::js_to_string(ctx, huge.get()).c_str()), "2147483.647s");
}

}  // namespace
