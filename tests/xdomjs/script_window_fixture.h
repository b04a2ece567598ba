// A page with scripts in a shown frame window of the null display, for tests that inject input
// through the testing API and read what the page's script made of it: the script's answers as
// text and its "log" array.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "html/markup/istream.h"
#include "platform/windows/window_fixture.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/value_conversion.h"

class ScriptWindowFixture : public mswin::testing::WindowFixture {
protected:
  // Loads the markup as the window's document at the manual clock's pace; the page's scripts
  // have run and its layout has settled when it returns. A test may give a window class of its
  // own, and the document's URL.
  template <class Window = d2d::frame_window>
  void open_page(const std::string& markup, int width = 300, int height = 200, const char* url = "file:///page.htm") {
    winapi_testing::reset_input();
    winapi_testing::clear_debug_output();
    w = make_frame<Window>(width, height);
    ShowWindow(w->get_hwnd(), SW_SHOW);
    SetForegroundWindow(w->get_hwnd());
    html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(markup.data()), markup.size()), url, false);
    w->load_document_from_stream(in);
    w->update(false);
    settle();
  }
  void TearDown() override {
    if (w) w->unload_document(true);
    w.reset();
    winapi_testing::reset_input();
    WindowFixture::TearDown();
  }
  void settle() {
    for (int i = 0; i < 5; ++i) {
      winapi_testing::advance_clock(20);
      pump();
    }
  }
  // The value of the source evaluated in the page, or its exception, as text.
  std::string eval(const char* source) { return eval_in(w.ptr(), source); }
  // The same in the document of any view.
  static std::string eval_in(html::view* v, const char* source) {
    qjs::context* c = v ? qjs::context_of(v->get_document()) : nullptr;
    if (!c) return "no context";
    JSContext* ctx = c->engine_context();
    JSValue result = c->eval_script(tool::chars(source), "test.js");
    if (JS_IsException(result)) result = JS_GetException(ctx);
    tool::string text = qjs::js_to_string(ctx, result);
    JS_FreeValue(ctx, result);
    return text.c_str();
  }
  struct eval_case {
    const char* source;
    const char* expected;
  };
  // Evaluates each case in the page, naming the source of a case that fails.
  void expect_cases(std::initializer_list<eval_case> cases) {
    for (const eval_case& c : cases) EXPECT_EQ(eval(c.source), c.expected) << c.source;
  }
  // The page's "log" array as text, emptied.
  std::string take_log() {
    std::string text = eval("String(log)");
    eval("log = []");
    return text;
  }
  POINT screen(int x, int y) {
    POINT p{x, y};
    ClientToScreen(w->get_hwnd(), &p);
    return p;
  }

  tool::handle<d2d::frame_window> w;
};
