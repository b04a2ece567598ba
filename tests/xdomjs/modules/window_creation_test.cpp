// Window creation as tables on the testing API's monitors: the five types and
// their style words, lengths of every form at 96 and 144 DPI, the keypad alignments against a
// point and against the parent window, the client area, the states, the errors (none leaves a
// window), a subclass of Window, and a standalone script's window.
#include <winapi_testing.h>

#include "platform/windows/application.h"
#include "xdomjs/modules/window_script_fixture.h"
#include "xdomjs/runtime/bootstrap_context.h"
#include "xdomjs/runtime/standalone_application.h"

namespace {

// Creates windows from script with one parameter object per case and measures the native result
// with Win32 calls. SetUp puts a second, denser monitor beside the primary one and opens the page
// whose window acts as parent. Each case then goes through make(), which evaluates the constructor
// and finds the new window, and drop(), which destroys it before the next. That order matters,
// because make() takes the newest window for the one just made and the error test counts the
// windows that remain. The last test runs a script without a page, whose window has no parent.
class WindowCreation : public WindowScriptFixture {
protected:
  // The dense monitor is added before the page opens, so the page's window sees both from the
  // start. The root font size is fixed at 16px because the em cases are calculated from it.
  void SetUp() override {
    WindowScriptFixture::SetUp();
    winapi_testing::reset_monitors();
    dense = mswin::testing::add_dense_monitor();
    open_page("<html style='font-size: 16px'><body><script>var log = [];</script></body></html>", 300, 200);
  }
  // The monitors are reset last, after the base fixture has finished with its windows, so that the
  // next test does not inherit the dense one.
  void TearDown() override {
    WindowScriptFixture::TearDown();
    winapi_testing::reset_monitors();
  }
  // Makes a window from the parameter object's text; the new window, or null when the
  // constructor threw (its message in error).
  tool::handle<html::view> make(const std::string& options, std::string* error = nullptr) {
    // The value of the try statement is the answer: 'made' on success, otherwise the error as
    // text. The object goes to the undeclared, hence global, name "made", which lets tests look at
    // it in later evaluations.
    std::string answer = eval(("try { made = new Window(" + options + "); 'made' } catch (e) { String(e) }").c_str());
    settle();
    if (answer != "made") {
      if (error) *error = answer;
      return {};
    }
    tool::handle<html::view> v = newest_window();
    // When the newest window is the page's own, nothing was created although the constructor did
    // not throw; null makes the caller's assertion fail instead of measuring the parent.
    return v.ptr() == w.ptr() ? tool::handle<html::view>() : v;
  }
  // Accepts a null handle and a window that is already gone. The handle is released before
  // pumping, so it does not keep the view alive while the remaining messages are handled.
  void drop(tool::handle<html::view>& v) {
    if (v && IsWindow(v->get_hwnd())) DestroyWindow(v->get_hwnd());
    v = nullptr;
    pump();
  }
  static SIZE client_size(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return {r.right - r.left, r.bottom - r.top};
  }
  // The keypad point of the rectangle: 7 8 9 top, 4 5 6 middle, 1 2 3 bottom.
  static POINT anchor(const RECT& r, int keypad) {
    // For 6 the column is 5 % 3 = 2 and the row 2 - 5 / 3 = 1, the middle of the right edge; for 7
    // they are 0 and 0, the top left corner. Halving an odd size drops half a pixel, which is why
    // callers allow a difference of 1.
    int column = (keypad - 1) % 3, row = 2 - (keypad - 1) / 3;
    return {r.left + (r.right - r.left) * column / 2, r.top + (r.bottom - r.top) * row / 2};
  }
  HMONITOR dense = nullptr;
};

TEST_F(WindowCreation, TheFiveTypesAndTheirStyleWords) {
  struct type_case {
    const char* type;
    DWORD style;
    DWORD ex_style;
  };
  const type_case cases[] = {
      {"Window.POPUP_WINDOW", WS_POPUP, WS_EX_TOPMOST},
      {"Window.TOOL_WINDOW", WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE},
      {"Window.FRAME_WINDOW", WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE},
      {"Window.DIALOG_WINDOW", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE},
      {"undefined", WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE},
  };
  for (const type_case& c : cases) {
    tool::handle<html::view> v = make("{type: " + std::string(c.type) + ", html: '<p>t</p>', width: 200, height: 100}");
    ASSERT_TRUE(v) << c.type;
    DWORD style = DWORD(GetWindowLongW(v->get_hwnd(), GWL_STYLE));
    DWORD ex_style = DWORD(GetWindowLongW(v->get_hwnd(), GWL_EXSTYLE));
    // Only the listed bits must be there; others, such as WS_VISIBLE, may be set as well.
    EXPECT_EQ(style & c.style, c.style) << c.type;
    EXPECT_EQ(ex_style & c.ex_style, c.ex_style) << c.type;
    EXPECT_EQ(style & WS_CHILD, 0u) << c.type;
    drop(v);
  }
  // Built directly in C++, because script has no constant for this type.
  html::window_params child(4);
  EXPECT_EQ(child.style, DWORD(WS_CHILD)) << "type 4 has no constant, its record still its styles";
  EXPECT_EQ(child.ex_style, DWORD(WS_EX_CLIENTEDGE));
  html::window_params other(9);
  EXPECT_EQ(other.style, 0u) << "another type leaves the words";
  // The count of 2 is the primary monitor plus the dense one from SetUp.
  EXPECT_EQ(eval("[Window.WINDOW_SHOWN_NA === Window.WINDOW_STATE_NA, Window.screens === Window.monitors, Window.screens].join()"),
            "true,true,2");
}

TEST_F(WindowCreation, LengthsAtTheParentsResolutionAgainstItsWorkArea) {
  struct length_case {
    const char* width;
    const char* height;
    // At 96 DPI a CSS pixel is a device pixel: '20em' is 20 * 16 = 320, 4 inches are 4 * 96 = 384,
    // and '50%' is half of the work area, 960 by 520.
    SIZE at_96;
    // At 144 DPI CSS lengths grow by 144 / 96 = 1.5, so 400 becomes 600 and '20em' 480. The text
    // '400' counts device pixels and stays 400, and '50%' is taken from the dense work area,
    // giving 1280 by 700.
    SIZE at_144;
  };
  // The primary work area is 1920 x 1040, the dense one 2560 x 1400; the page's root font is
  // 16 CSS pixels; a number is CSS pixels, a number as text device pixels.
  const length_case cases[] = {
      {"400", "300", {400, 300}, {600, 450}},
      {"'400'", "'300'", {400, 300}, {400, 300}},
      {"'400px'", "'300px'", {400, 300}, {600, 450}},
      {"'50%'", "'50%'", {960, 520}, {1280, 700}},
      {"'20em'", "'10em'", {320, 160}, {480, 240}},
      {"400px", "300px", {400, 300}, {600, 450}},
      {"new Length(4, 'in')", "new Length(2, 'in')", {384, 192}, {576, 288}},
  };
  // 96 comes first because the parent starts on the primary monitor and is moved only for the
  // second round.
  for (int dpi : {96, 144}) {
    if (dpi == 144) {
      // Moves the parent onto the dense monitor without resizing it. The new windows give no
      // position, so they follow the parent there and take their resolution and percentages from
      // that monitor.
      SetWindowPos(w->get_hwnd(), nullptr, -2000, -1000, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      settle();
    }
    for (const length_case& c : cases) {
      tool::handle<html::view> v =
          make("{html: '<p>l</p>', width: " + std::string(c.width) + ", height: " + std::string(c.height) + "}");
      ASSERT_TRUE(v) << c.width;
      SIZE expected = dpi == 96 ? c.at_96 : c.at_144;
      SIZE got = client_size(v->get_hwnd());
      EXPECT_EQ(got.cx, expected.cx) << c.width << " at " << dpi;
      EXPECT_EQ(got.cy, expected.cy) << c.height << " at " << dpi;
      // MONITOR_DEFAULTTONULL gives null for a window outside every monitor, where the nearest one
      // would hide a misplaced window.
      EXPECT_EQ(MonitorFromWindow(v->get_hwnd(), MONITOR_DEFAULTTONULL) == dense, dpi == 144) << "on the parent's monitor";
      drop(v);
    }
  }
}

TEST_F(WindowCreation, AlignmentsAgainstThePointAndAgainstTheParent) {
  RECT parent{};
  GetWindowRect(w->get_hwnd(), &parent);
  // A positive number puts that keypad point of the new window on (x, y): with 7 its top left
  // corner is at 1000, 800, with 3 its bottom right. A negative one puts it on the same point of
  // the parent's rectangle and ignores x and y, so -5 centres it over the parent. 0 is left out as
  // it names no keypad point.
  for (int a = -9; a <= 9; ++a) {
    if (a == 0) continue;
    tool::handle<html::view> v =
        make("{html: '<p>a</p>', x: 1000, y: 800, width: 120, height: 60, alignment: " + std::to_string(a) + "}");
    ASSERT_TRUE(v) << a;
    RECT r{};
    GetWindowRect(v->get_hwnd(), &r);
    POINT got = anchor(r, a > 0 ? a : -a);
    POINT wanted = a > 0 ? POINT{1000, 800} : anchor(parent, -a);
    EXPECT_NEAR(got.x, wanted.x, 1) << "alignment " << a;
    EXPECT_NEAR(got.y, wanted.y, 1) << "alignment " << a;
    drop(v);
  }
  // Without a point the window is centred on the work area of the parent's monitor.
  tool::handle<html::view> v = make("{html: '<p>a</p>', width: 120, height: 60}");
  RECT r{};
  GetWindowRect(v->get_hwnd(), &r);
  // Half of the primary work area of 1920 by 1040.
  EXPECT_NEAR(anchor(r, 5).x, 960, 1);
  EXPECT_NEAR(anchor(r, 5).y, 520, 1);
  drop(v);
}

// The first rectangle's size is the client area's, whether or not "client" says so: the window
// is grown by its frame once its document is placed.
TEST_F(WindowCreation, TheClientArea) {
  // All three values must give the same result, so "client" has no effect on the size.
  for (const char* client : {"true", "false", "undefined"}) {
    tool::handle<html::view> v =
        make("{html: '<p>c</p>', x: 300, y: 200, width: 200, height: 100, alignment: 7, client: " + std::string(client) + "}");
    ASSERT_TRUE(v) << client;
    SIZE got = client_size(v->get_hwnd());
    EXPECT_EQ(got.cx, 200) << client;
    EXPECT_EQ(got.cy, 100) << client;
    RECT outer{};
    GetWindowRect(v->get_hwnd(), &outer);
    // With alignment 7 the outer top left corner stays on the point, so the added frame extends
    // the window to the right and down.
    EXPECT_EQ(outer.left, 300) << client;
    EXPECT_EQ(outer.top, 200) << client;
    drop(v);
  }
}

TEST_F(WindowCreation, TheStatesItIsShownIn) {
  struct state_case {
    const char* state;
    bool visible;
    // An int, not a bool, to make room for the third answer; true and false in the rows become 1
    // and 0.
    int active;  // -1: either
    bool minimized, maximized;
  };
  const state_case cases[] = {
      {"undefined", true, true, false, false},
      {"Window.WINDOW_SHOWN", true, true, false, false},
      {"Window.WINDOW_HIDDEN", false, false, false, false},
      {"Window.WINDOW_SHOWN_NA", true, false, false, false},
      {"Window.WINDOW_MINIMIZED", true, -1, true, false},
      {"Window.WINDOW_MAXIMIZED", true, true, false, true},
  };
  for (const state_case& c : cases) {
    // The page's window is made active again for each row; otherwise a row that expects no
    // activation could pass or fail because of the window before it.
    SetActiveWindow(w->get_hwnd());
    tool::handle<html::view> v = make("{html: '<p>s</p>', width: 100, height: 80, state: " + std::string(c.state) + "}");
    ASSERT_TRUE(v) << c.state;
    HWND hwnd = v->get_hwnd();
    // A minimized window counts as visible here, since IsWindowVisible looks at the visible style
    // and not at what is on the screen.
    EXPECT_EQ(bool(IsWindowVisible(hwnd)), c.visible) << c.state;
    if (c.active >= 0) EXPECT_EQ(GetActiveWindow() == hwnd, c.active == 1) << c.state;
    EXPECT_EQ(bool(IsIconic(hwnd)), c.minimized) << c.state;
    EXPECT_EQ(bool(IsZoomed(hwnd)), c.maximized) << c.state;
    drop(v);
  }
}

// A value that cannot be converted gives the class's own TypeError, while an error thrown by a
// getter arrives unchanged. A parent given as null is an error, unlike a parent left out, and a
// number is not accepted as html. The getters for caption and parameters throw beside a valid
// html, so failures late in the reading are covered too.
TEST_F(WindowCreation, ErrorsLeaveNoWindow) {
  struct error_case {
    const char* options;
    const char* error;
  };
  const error_case cases[] = {
      {"", "TypeError: invalid window creation parameters"},
      {"'text'", "TypeError: invalid window creation parameters"},
      {"{}", "TypeError: either url or html are required"},
      {"{url: ''}", "TypeError: either url or html are required"},
      {"{html: 12}", "TypeError: either url or html are required"},
      {"{parent: null, html: 'x'}", "TypeError: Window was deleted"},
      {"{parent: {}, html: 'x'}", "TypeError: Window was deleted"},
      {"{type: {valueOf() { throw 1 }}, html: 'x'}", "TypeError: int expected"},
      {"{alignment: Symbol(), html: 'x'}", "TypeError: int expected"},
      {"{html: 'x', width: {}}", "TypeError: Cannot coerce the value to length"},
      {"{html: 'x', height: Symbol()}", "TypeError: Cannot coerce the value to length"},
      {"{get html() { throw new Error('getter') }}", "Error: getter"},
      {"{html: 'x', get caption() { throw new RangeError('late') }}", "RangeError: late"},
      {"{html: 'x', get parameters() { throw new Error('last') }}", "Error: last"},
  };
  for (const error_case& c : cases) {
    std::string error;
    tool::handle<html::view> v = make(c.options, &error);
    EXPECT_FALSE(v) << c.options;
    EXPECT_EQ(error, c.error) << c.options;
    drop(v);
  }
  // make() returns null as soon as the constructor throws, without looking for a window, so only
  // this count shows that none was left behind by any of the rows.
  EXPECT_EQ(html::registered_views().length(), 1u) << "only the page's window";
}

TEST_F(WindowCreation, ParametersCaptionAndRelativeUrls) {
  write_page("next.htm", "<html><head><title>Next</title></head><body><p id=n>next</p></body></html>");
  // An empty file, written only for its URL: replacing the name in it gives the address of
  // next.htm in the same folder.
  std::string own = write_page("own.htm", "");
  eval(("var given = {n: 1}; var base = '" + own + "'; 1").c_str());
  // The page's document is file:///page.htm; a URL of the same folder as written.
  tool::handle<html::view> v = make("{url: base.replace('own.htm', 'next.htm'), parameters: given}");
  ASSERT_TRUE(v);
  // Evaluated in the new window's document, so it shows both that the URL was loaded and that the
  // opener's object can be read from there.
  EXPECT_EQ(eval_in(v.ptr(), "[document.getElementById('n') !== null, Window.this.parameters.n].join()"), "true,1");
  EXPECT_EQ(eval("made.parameters === given"), "true") << "the same object, not a copy";
  drop(v);
  // Without a title or a caption parameter the window gets a fixed text.
  v = make("{html: '<p>t</p>'}");
  WCHAR title[64] = {};
  GetWindowTextW(v->get_hwnd(), title, 64);
  EXPECT_EQ(std::u16string(title), u"(no caption)");
  // The parent was not given, so it is the window whose script called the constructor. The page's
  // own window was not made from a parameter object and has null there.
  EXPECT_EQ(eval("[made === made, made.parent === Window.this, String(Window.this.parameters)].join()"), "true,true,null");
  drop(v);
}

TEST_F(WindowCreation, ASubclassOfWindowIsTheNewWindowsThis) {
  EXPECT_EQ(eval("class Sub extends Window { hello() { return 'hi ' + this.isAlive } };"
                 "var sub = new Sub({html: '<p>s</p>', width: 50, height: 40}); [sub instanceof Sub, sub.hello()].join()"),
            "true,hi true");
  tool::handle<html::view> made = newest_window();
  // The method was defined in the page's context but is called from the new document, which gets
  // the subclass object itself and not a plain Window.
  EXPECT_EQ(eval_in(made.ptr(), "Window.this.hello()"), "hi true") << "the new document's Window.this is the object";
}

TEST_F(WindowCreation, AStandaloneScriptsWindowHasNoParent) {
  // Serves the one script and gives empty bytes for any other URL. The script checks itself and
  // throws if it finds a parent or a Window.this, so a failure shows in the exit code.
  auto loader = [](tool::chars url) {
    static const char* text =
        "var made = new Window({html: '<p>alone</p>', width: 200, height: 100});"
        "if (!made.isAlive || Window.this !== null || made.parent !== null) throw new Error('not alone');";
    return std::string(url.start, url.length) == "this://app/alone.js"
               ? tool::bytes(reinterpret_cast<const uint8_t*>(text), strlen(text))
               : tool::bytes();
  };
  // The page's window from SetUp is already registered, so the test compares with this count and
  // not with 1.
  size_t before = html::registered_views().length();
  EXPECT_EQ(qjs::run_standalone_script(tool::chars("this://app/alone.js"), loader), qjs::standalone_exit_code())
      << "the script ran without an error";
  // The window outlives the run: it is still registered after run_standalone_script has returned.
  EXPECT_EQ(html::registered_views().length(), before + 1);
}

}  // namespace
