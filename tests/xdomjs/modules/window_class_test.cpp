// The Window class frame and the call and argument services under it: the class's shape, the statics that need no window, "parent window is closing", and
// the readers of parameter objects, integer arrays and HTML escaping.
#include <winapi_testing.h>

#include "html/css/length.h"
#include "tool/text/html_escape.h"
#include "xdomjs/modules/window_script_fixture.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/xcontext.h"

namespace {

// Checks the Window class from script first and then the C++ services beneath it. Script
// expressions are evaluated in an open page and their results compared as text; the argument
// readers are called directly on values made in that page's context. One test uses a second
// window, whose closing script reports back through Window.share. The HTML escaping at the end is
// a plain function and needs no window.
class WindowClass : public WindowScriptFixture {};

TEST_F(WindowClass, TheClassItsStaticsAndConstants) {
  open_page("<html><body><p id=p>p</p><script>var log = [];</script></body></html>");
  // Parked away from the page, because elementAt(0, 0) is answered from where the cursor is; it
  // has to give null until the mouse is moved over the paragraph further down.
  winapi_testing::set_cursor_pos({1500, 900});
  struct shape_case {
    const char* source;
    const char* answer;
  };
  // Accessors are enumerable and methods are not. In the row of constants equal numbers are no
  // mistake: window states and window types are numbered separately, so full screen and the frame
  // window are both 5, and both NA states are 0.
  const shape_case cases[] = {
      {"Window.this === Window.this && Window.this instanceof Window", "true"},
      {"Object.prototype.toString.call(Window.this)", "[object Window]"},
      {"[Window.length, typeof Window.prototype.modal, Window.prototype.modal.length, Window.prototype.close.length,"
       " Window.prototype.focusable.length].join()",
       "2,function,1,1,2"},
      {"var d = Object.getOwnPropertyDescriptor(Window.prototype, 'isAlive'); [d.enumerable, d.configurable, !!d.get, !!d.set].join()",
       "true,true,true,false"},
      {"var m = Object.getOwnPropertyDescriptor(Window.prototype, 'load'); [m.enumerable, m.writable, m.configurable].join()",
       "false,true,true"},
      {"var g = Object.getOwnPropertyDescriptor(globalThis, 'Window'); [g.enumerable, g.writable, g.configurable].join()",
       "false,false,true"},
      {"var c = Object.getOwnPropertyDescriptor(Window, 'DIALOG_WINDOW'); [c.value, c.enumerable, c.writable].join()",
       "6,true,false"},
      {"[Window.WINDOW_STATE_NA, Window.WINDOW_SHOWN_NA, Window.WINDOW_SHOWN, Window.WINDOW_MINIMIZED,"
       " Window.WINDOW_MAXIMIZED, Window.WINDOW_HIDDEN, Window.WINDOW_FULL_SCREEN, Window.FRAME_WINDOW,"
       " Window.DIALOG_WINDOW, Window.POPUP_WINDOW, Window.TOOL_WINDOW].join()",
       "0,0,1,2,3,4,5,5,6,2,3"},
      {"Window.share === Window.share && typeof Window.share", "object"},
      {"var t = Window.ticks(); Number.isInteger(t) && t >= 0", "true"},
      {"Window.this.document === document && Window.this.parent === null", "true"},
      {"String(Window.this.parameters)", "null"},
      {"Window.elementAt('x', 1)", "null"},
      {"Window.elementAt({valueOf() { throw 1 }}, 1)", "TypeError: int expected"},
      {"new Window.prototype.constructor", "TypeError: invalid window creation parameters"},
      {"Window({html: 'x'})", "TypeError: must be called with new"},
  };
  // eval answers a thrown error with its text, so failing expressions fit in the same table as
  // values.
  for (const shape_case& c : cases) EXPECT_EQ(eval(c.source), c.answer) << c.source;
  EXPECT_EQ(eval("String(Window.elementAt(0, 0))"), "null") << "the cursor is not over the window";
  html::element* p = w->get_document()->find_by_id(u"p");
  gool::point at = p->get_position_in_view(w.ptr());
  // The paragraph's position is relative to the view, so screen() converts it; the 2 added each
  // way puts the cursor inside the box, not on its edge.
  winapi_testing::mouse_move(screen(at.x + 2, at.y + 2));
  settle();
  EXPECT_EQ(eval("Window.elementAt(0, 0) === document.getElementById('p')"), "true");
}

// A script that runs while its window is being destroyed (its document's "close") may not start
// a modal run over it.
TEST_F(WindowClass, AModalRunOverAClosingWindowIsRefused) {
  open_page("<html><body><script>var log = [];</script></body></html>");
  // The handler leaves its result in Window.share because its own window is about to go, while the
  // first page can still read it there. Had the modal run been allowed, the text would be 'ran'.
  eval("var other = new Window({html: \"<html><body><script>document.on('close', () => {"
       " try { Window.this.modal({content: 'late'}); Window.share.said = 'ran' } catch (e) { Window.share.said = String(e) }"
       " });</script></body></html>\", width: 80, height: 60}); 1");
  tool::handle<html::view> other = newest_window();
  DestroyWindow(other->get_hwnd());
  pump();
  EXPECT_EQ(eval("Window.share.said"), "TypeError: parent window is closing");
}

TEST_F(WindowClass, ArgumentServicesReadParameterObjects) {
  open_page("<html><body><script>var log = [];</script></body></html>");
  qjs::context* c = qjs::context_of(w->get_document());
  JSContext* ctx = c->engine_context();
  qjs::xcontext xc(ctx);
  // The script's value is a reference that the caller must release; adopt hands that duty to the
  // hvalue. The properties are one of each kind the readers must cope with: convertible, null, not
  // convertible, and throwing.
  qjs::hvalue options = qjs::hvalue::adopt(c->eval_script(
      tool::chars("({n: '12', nul: null, text: 7, bad: Symbol(), type: '3', len: '50%', list: [1, '2', 3.5], badtext: {toString() { throw 1 }},"
                  " get thrown() { throw new Error('getter') }})"),
      "options.js"));
  ASSERT_TRUE(options.is_object());
  // Borrowed from options, so it is valid only as long as options lives.
  JSValueConst o = options.get();
  EXPECT_EQ(xc.get_int_prop(o, "n"), 12);
  EXPECT_EQ(xc.get_int_prop(o, "nul"), 0) << "ToInt32 of null";
  EXPECT_EQ(xc.get_int_prop(o, "missing"), qjs::xcontext::not_set);
  EXPECT_EQ(xc.get_int_prop(o, "bad"), qjs::xcontext::not_set) << "not convertible";
  // The second argument is the type used when the property is absent, as the empty object below
  // shows. A value that does not convert is an error here, whereas get_int_prop answers not_set
  // for it.
  EXPECT_EQ(xc.get_type_prop(o, 5), 3);
  qjs::hvalue typeless = qjs::hvalue::adopt(c->eval_script(tool::chars("({type: Symbol()})"), "t.js"));
  EXPECT_THROW(xc.get_type_prop(typeless.get(), 5), qjs::om::type_error);
  EXPECT_EQ(xc.get_type_prop(qjs::hvalue::adopt(JS_NewObject(ctx)).get(), 5), 5);
  EXPECT_EQ(xc.get_wstring_prop(o, "text", u"none"), tool::ustring(u"7"));
  EXPECT_EQ(xc.get_wstring_prop(o, "missing", u"none"), tool::ustring(u"none"));
  // A toString that throws gives neither an exception nor the default "x", but a fixed text: the
  // default is for a missing property.
  EXPECT_EQ(xc.get_wstring_prop_or(o, "badtext", tool::ustring(u"x")), tool::ustring(u"[object]"));
  EXPECT_EQ(xc.get_length_prop(o, "len", html::length()).unit(), int32_t(html::length::percent));
  EXPECT_THROW(xc.get_int_prop(o, "thrown"), qjs::exec_exception);
  // The getter's error is still pending in the context after the C++ exception. Taking it clears
  // it, and it must be freed since JS_GetException passes ownership; otherwise it would leak and
  // could show up in a later call.
  JS_FreeValue(ctx, JS_GetException(ctx));
  qjs::hvalue list = qjs::hvalue::adopt(JS_GetPropertyStr(ctx, o, "list"));
  // Each item is converted to an integer: 1 stays, '2' becomes 2 and 3.5 is cut to 3.
  tool::array<int32_t> ints = xc.js_to_int_array(list.get());
  ASSERT_EQ(ints.length(), 3u);
  EXPECT_EQ(ints[1], 2) << "a string that reads as a number";
  EXPECT_EQ(ints[2], 3);
  // An object that is not an array is refused, not read as an empty list.
  EXPECT_THROW(xc.js_to_int_array(o), qjs::om::type_error);
  qjs::hvalue back = qjs::hvalue::adopt(xc.int_array_to_js(ints));
  EXPECT_EQ(qjs::js_to_string(ctx, back.get()), tool::string("1,2,3"));
  EXPECT_EQ(qjs::js_to_string(ctx, qjs::hvalue::adopt(xc.int_array_to_js({})).get()), tool::string(""));
}

TEST(HtmlEscape, NamedAndNumericReferences) {
  struct escape_case {
    const char16_t* text;
    const char16_t* escaped;
  };
  // Markup characters and both quotes get named references, while tab, line feed and carriage
  // return get their decimal codes, so a tab becomes &#9;. Letters and signs outside ASCII stay as
  // they are.
  const escape_case cases[] = {
      {u"", u""},
      {u"\t<", u"&#9;&lt;"},
      {u"a \"b\" & 'c' > d", u"a &quot;b&quot; &amp; &apos;c&apos; &gt; d"},
      {u"line\nnext\r", u"line&#10;next&#13;"},
      {u"é ☃", u"é ☃"},
  };
  for (const escape_case& c : cases) {
    tool::ustring got = tool::html_escape_w(tool::wchars(c.text, std::char_traits<char16_t>::length(c.text)));
    // Built from pointer and length, so a wrong length in the result fails the comparison too.
    EXPECT_EQ(std::u16string(got.c_str(), got.length()), std::u16string(c.escaped));
  }
}

}  // namespace
