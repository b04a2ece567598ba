// Unit literals in script source: lengths, durations and angles as a table; the engine's own
// suffixes still work; the objects are frozen constants shared by every run of the code.
#include "xdomjs/runtime/unit_literals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "quickjs.h"
#include "xdomjs/on_fresh_thread.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/values/value_classes.h"
#include "xdomjs/runtime/value_conversion.h"

namespace {

// Evaluates a literal as global code and inspects the native value behind the resulting object,
// table by table for lengths, durations and angles. The last table compares text instead, for
// syntax errors and object identity. The caller owns the returned value and must free it before
// the context goes.
JSValue eval_units(JSContext* ctx, const char* text) {
  return JS_Eval(ctx, text, strlen(text), "units.js", JS_EVAL_TYPE_GLOBAL);
}

TEST(UnitLiterals, NumbersWithUnitsBecomeValueObjects) {
  on_fresh_thread([] {
    JSContext* ctx = JS_NewContext(qjs::runtime::current().engine);
    struct length_row {
      const char* source;
      int32_t unit;
      int32_t thousandths;
    } lengths[] = {
        {"10px", html::length::px, 10000},     {"1.5em", html::length::em, 1500},
        {"10pct", html::length::percent, 10000}, {"10pc", html::length::pc, 10000},
        {"2ppx", html::length::ppx, 2000},     {"1fr", html::length::flex, 1000},
        {"3vmin", html::length::vmin, 3000},   {"1_000px", html::length::px, 1000000},
    };
    // Amounts are stored in thousandths, so 1.5em is 1500, and 1_000px, with its digit separator,
    // is 1,000,000.
    for (const length_row& r : lengths) {
      JSValue v = eval_units(ctx, r.source);
      html::length l;
      ASSERT_TRUE(qjs::length_of(v, l)) << r.source;
      EXPECT_EQ(l.unit(), r.unit) << r.source;
      EXPECT_EQ(l.stored(), r.thousandths) << r.source;
      JS_FreeValue(ctx, v);
    }
    struct duration_row {
      const char* source;
      uint32_t unit;
      int32_t ms;
    } durations[] = {{"250ms", 1, 250}, {"2s", 0, 2000}, {"3000000000ms", 1, INT32_MAX}, {"1.5s", 0, 1500}};
    // The unit is kept as written while the time is always in milliseconds: 2s keeps its unit and
    // holds 2000. 3000000000ms does not fit in 32 bits and is clamped to INT32_MAX.
    for (const duration_row& r : durations) {
      JSValue v = eval_units(ctx, r.source);
      qjs::duration_value d;
      ASSERT_TRUE(qjs::duration_of(v, d)) << r.source;
      EXPECT_EQ(d.unit, r.unit) << r.source;
      EXPECT_EQ(d.milliseconds, r.ms) << r.source;
      JS_FreeValue(ctx, v);
    }
    struct angle_row {
      const char* source;
      uint32_t unit;
      double radians;
    } angles[] = {{"90deg", 1, 1.5708}, {"0.5turn", 3, 3.1416}, {"1rad", 0, 1.0}, {"100grad", 2, 1.5708}};
    for (const angle_row& r : angles) {
      JSValue v = eval_units(ctx, r.source);
      qjs::angle_value a;
      ASSERT_TRUE(qjs::angle_of(v, a)) << r.source;
      EXPECT_EQ(a.unit, r.unit) << r.source;
      // The table gives four decimals, so the tolerance covers its rounding: 100grad is 100 * pi /
      // 200, about 1.5708.
      EXPECT_NEAR(a.radians, r.radians, 1e-4) << r.source;
      JS_FreeValue(ctx, v);
    }
    struct text_row {
      const char* source;
      const char* expected;
    } texts[] = {
        {"typeof 10n", "bigint"},
        {"7 % 3", "1"},
        {"10pxx", "SyntaxError: expecting ';'"},
        {"10qq", "SyntaxError: invalid number literal"},
        {"function f() { return 10px; } f() === f()", "true"},
        {"Object.isFrozen(10px)", "true"},
        {"'use strict'; const a = 10px; try { a.grown = 1; 'changed' } catch (e) { e.name }", "TypeError"},
    };
    // Calling f twice gives the same object, since a literal is a constant of the code. This is
    // why it has to be frozen: a change made through one use would show in the others.
    for (const text_row& r : texts) {
      JSValue v = eval_units(ctx, r.source);
      // For a thrown error the evaluation returns only a marker, so the error object is fetched to
      // compare its text.
      if (JS_IsException(v)) v = JS_GetException(ctx);
      EXPECT_EQ(std::string(qjs::js_to_string(ctx, v).c_str()), r.expected) << r.source;
      JS_FreeValue(ctx, v);
    }
    JS_FreeContext(ctx);
  });
}

}  // namespace
