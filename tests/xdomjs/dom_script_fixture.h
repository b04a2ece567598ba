// A script context of the test thread's runtime with the node and element classes registered,
// and the evaluation helpers the DOM binding tests share. Trees a test gives to scripts must be
// disposed (or their script words cleared) before the context goes.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/dom/element_class.h"
#include "xdomjs/dom/node_class.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/value_conversion.h"

class DomScript : public testing::Test {
protected:
  void SetUp() override {
    // The thread's engine, made again when a test before this one released its last holder.
    qjs::runtime::current().init();
    ctx = JS_NewContext(qjs::runtime::current().engine);
    qjs::init_node_class(ctx);
    qjs::init_element_class(ctx);
    qjs::register_iterator(ctx);
    qjs::register_node_iterator(ctx);
    qjs::register_range(ctx);
  }
  void TearDown() override {
    JS_FreeContext(ctx);
    JS_RunGC(qjs::runtime::current().engine);
  }

  qjs::hvalue eval(const char* text) {
    return qjs::hvalue::adopt(JS_Eval(ctx, text, strlen(text), "dom.js", JS_EVAL_TYPE_GLOBAL));
  }
  // The result's text, or "throws " and the error's text.
  std::string run(const char* text) {
    qjs::hvalue r = eval(text);
    if (!JS_IsException(r.get())) return qjs::js_to_string(ctx, r.get()).c_str();
    qjs::hvalue e = qjs::hvalue::adopt(JS_GetException(ctx));
    return std::string("throws ") + qjs::js_to_string(ctx, e.get()).c_str();
  }
  // Publishes a value (the reference is taken) as a global.
  void publish(const char* name, JSValue v) {
    qjs::hvalue global = qjs::hvalue::adopt(JS_GetGlobalObject(ctx));
    JS_SetPropertyStr(ctx, global.get(), name, v);
  }

  JSContext* ctx = nullptr;
};
