// A script context of the test thread's runtime with the value classes registered as a
// context registers them (the Graphics namespace with Color, Rect, Point and Size; Length,
// Angle and Duration), then the engine's operator intrinsics; and a table runner that answers
// each expression's result as text, or "throws" with the error's kind and message. Over another
// fixture, that fixture is set up first (the classes that need an application take it from there).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "xdomjs/values/angle_class.h"
#include "xdomjs/values/duration_class.h"
#include "xdomjs/values/graphics_class.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/values/length_class.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/value_conversion.h"

template <class Base>
class ValueScriptOver : public Base {
protected:
  void SetUp() override {
    Base::SetUp();
    ctx = JS_NewContext(qjs::runtime::current().engine);
    qjs::register_graphics(ctx);
    qjs::register_length_class(ctx);
    qjs::register_angle_class(ctx);
    qjs::register_duration_class(ctx);
    JS_AddIntrinsicBigFloat(ctx);
    JS_AddIntrinsicBigDecimal(ctx);
    JS_AddIntrinsicOperators(ctx);
    JS_EnableBignumExt(ctx, 1);
  }
  void TearDown() override {
    JS_FreeContext(ctx);
    JS_RunGC(qjs::runtime::current().engine);
    Base::TearDown();
  }

  qjs::hvalue eval(const char* text) {
    return qjs::hvalue::adopt(JS_Eval(ctx, text, strlen(text), "values.js", JS_EVAL_TYPE_GLOBAL));
  }
  // The result's text, or "throws " and the error's text ("TypeError: ...").
  std::string run(const char* text) {
    qjs::hvalue r = eval(text);
    if (!JS_IsException(r.get())) return qjs::js_to_string(ctx, r.get()).c_str();
    qjs::hvalue e = qjs::hvalue::adopt(JS_GetException(ctx));
    return std::string("throws ") + qjs::js_to_string(ctx, e.get()).c_str();
  }

  struct script_case {
    const char* source;
    const char* expected;
  };
  template <size_t N>
  void expect_all(const script_case (&cases)[N]) {
    for (const script_case& c : cases) EXPECT_EQ(run(c.source), c.expected) << c.source;
  }

  JSContext* ctx = nullptr;
};

using ValueScript = ValueScriptOver<testing::Test>;
