// A host written in C drives the engine through the function table alone: windows made from
// creation flags, documents loaded by URL in every path form and from markup bytes, the
// application started, its loop run until the quit the host posted, finished, and a script run
// through the host's own loader; the window operation changes and reports state, activation,
// place and size.
#include "c_host.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "api/global_loader_hook.h"
#include "api_fixture.h"
#include "platform/windows/window.h"
#include "tool/text/text_ops.h"
#include "tool/url/url.h"

namespace {

using api_test::ApiFixture;

// Each window made here reports to the one record in the fixture, so its counts are sums over all
// windows of a test, and the windows must be gone before the record is.
class CHost : public ApiFixture {
protected:
  void TearDown() override {
    for (HWND h : made)
      if (IsWindow(h)) DestroyWindow(h);
    pump();
    // The loader a script run installed serves from this test's record.
    engine_api::set_global_loader_hook(nullptr);
    ApiFixture::TearDown();
  }
  HWND create(uint32_t flags, const trovex_rect* place = nullptr, HWND parent = nullptr) {
    HWND h = c_host_create(api, flags, place, parent, &record);
    if (h) made.push_back(h);
    return h;
  }
  // A failed lookup or cast gives null, which document_url turns into an empty string.
  static mswin::window* engine_window(HWND h) { return dynamic_cast<mswin::window*>(html::view::from_hwnd(h).ptr()); }
  static std::string document_url(HWND h) {
    mswin::window* w = engine_window(h);
    html::document* d = w ? w->get_document() : nullptr;
    return d ? std::string(d->get_url().href.c_str()) : std::string();
  }
  c_host_record record{};
  std::vector<HWND> made;
};

TEST_F(CHost, CreationFlagsBecomeTheWindowsKindStylesAndSettings) {
  HWND owner = create(0x96);
  ASSERT_TRUE(owner);
  // A window of a plain class, not one of the engine's, to show that it too can be the owner. It
  // joins the list so that TearDown destroys it.
  HWND foreign = make_plain_window(u"velko-c-host-foreign", DefWindowProcW, WS_OVERLAPPEDWINDOW);
  made.push_back(foreign);
  // Style bits named in neither mask are not checked: the "debug" row has all masks zero and tests
  // only the kind and the three settings.
  struct flag_case {
    const char* name;
    uint32_t flags;
    HWND parent;
    uint32_t style_set, style_clear, ex_set;
    int kind;
    bool debug, layered, main;
  };
  const uint32_t sizing = WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  const flag_case cases[] = {
      {"none", 0, nullptr, WS_CAPTION, sizing | WS_SYSMENU, 0, 5, false, false, false},
      {"runner's main window", 0x96, nullptr, WS_CAPTION | sizing | WS_SYSMENU, WS_POPUP, 0, 5, false, false, true},
      {"child", 0x001 | 0x200, owner, WS_CHILD, WS_CAPTION, 0, 4, true, false, false},
      {"tool", 0x008, nullptr, 0, 0, WS_EX_TOOLWINDOW, 3, false, false, false},
      {"layered", 0x040, nullptr, WS_POPUP, WS_SYSMENU, WS_EX_LAYERED, 5, false, true, false},
      {"popup", 0x100, nullptr, WS_POPUP, sizing, 0, 5, false, false, false},
      {"debug", 0x200, nullptr, 0, 0, 0, 5, true, false, false},
      {"foreign parent", 0x96, foreign, WS_CAPTION, 0, 0, 5, false, false, true},
  };
  for (const flag_case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND h = create(c.flags, nullptr, c.parent);
    ASSERT_TRUE(h);
    mswin::window* w = engine_window(h);
    ASSERT_TRUE(w);
    auto style = uint32_t(GetWindowLongW(h, GWL_STYLE));
    auto ex_style = uint32_t(GetWindowLongW(h, GWL_EXSTYLE));
    // Every bit of style_set must be present, and below not one bit of style_clear may be, so one
    // stray bit fails the row.
    EXPECT_EQ(style & c.style_set, c.style_set);
    EXPECT_EQ(style & c.style_clear, 0u);
    EXPECT_EQ(ex_style & c.ex_set, c.ex_set);
    EXPECT_EQ(int(w->window_kind), c.kind);
    EXPECT_EQ(w->is_debug_mode(), c.debug);
    EXPECT_EQ(w->is_layered_style(), c.layered);
    EXPECT_EQ(w->is_quit_on_destroy(), c.main);
    if (c.parent) {
      // Flag bit 1 makes the given window a real parent; without it the window becomes the owner.
      // The owner is read with GW_OWNER because GetParent reports owners only for WS_POPUP
      // windows.
      EXPECT_EQ(c.flags & 1 ? GetParent(h) : GetWindow(h, GW_OWNER), c.parent);
    }
  }
}

TEST_F(CHost, ARectangleCountsOnlyWithWidthAndHeight) {
  // The fields are edges, not sizes: the first is 300 by 200, while the second has equal left and
  // right edges, so its width is 0 although its height is 200.
  const trovex_rect given{10, 20, 310, 220}, flat{100, 100, 100, 300};
  HWND placed = create(0, &given), ignored = create(0, &flat), unplaced = create(0);
  ASSERT_TRUE(placed && ignored && unplaced);
  RECT r{}, ignored_rect{}, default_rect{};
  GetWindowRect(placed, &r);
  EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}), std::vector<LONG>({10, 20, 310, 220}));
  GetWindowRect(ignored, &ignored_rect);
  GetWindowRect(unplaced, &default_rect);
  // The flat rectangle must give the same size as no rectangle at all; only sizes are compared,
  // not places.
  EXPECT_EQ(ignored_rect.right - ignored_rect.left, default_rect.right - default_rect.left);
  EXPECT_EQ(ignored_rect.bottom - ignored_rect.top, default_rect.bottom - default_rect.top);
}

TEST_F(CHost, LoadsByEveryPathFormAndFromBytes) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("velko-c-host-" + std::to_string(getpid()));
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "page a.htm") << "<html><body><p id=p>by path</p></body></html>";
  fs::path saved = fs::current_path();
  // Working from the subfolder makes "../page a.htm" and "./../page a.htm" lead to the file. The
  // current folder belongs to the whole process, hence the saved copy.
  fs::current_path(dir / "sub");
  HWND h = create(0x96);
  ASSERT_TRUE(h);
  struct load_case {
    std::string text;
    int32_t answer;
  };
  const load_case cases[] = {
      {"../page a.htm", 1},
      {"./../page a.htm", 1},
      {(dir / "page a.htm").string(), 1},
      {"C:" + (dir / "page a.htm").string(), 1},
      {"file://" + (dir / "page a.htm").string(), 1},
      {"./missing.htm", 0},
  };
  for (const load_case& c : cases) {
    std::string text = c.text;
    // Only the drive form gets backslashes: "C:/tmp/page a.htm" is passed as "C:\tmp\page a.htm".
    if (text.rfind("C:", 0) == 0) std::replace(text.begin(), text.end(), '/', '\\');
    SCOPED_TRACE(text);
    EXPECT_EQ(c_host_load_url(api, h, text.c_str()), c.answer);
    if (c.answer) {
      tool::ustring path = tool::url::to_file_path_a(tool::chars(document_url(h).c_str()));
      // The path forms differ in spelling, so both sides are made canonical and the test asks only
      // whether they name the same file.
      EXPECT_EQ(fs::weakly_canonical(tool::to_utf8_bom(path.to_slice(), false).c_str()),
                fs::weakly_canonical(dir / "page a.htm"));
      // Puts another document in the window, so the next case cannot pass on the URL left by this
      // one.
      c_host_load_markup(api, h, "<html><body>between</body></html>", nullptr);
    }
  }
  // The folder must be left before it is removed, or the process would stay in a deleted
  // directory.
  fs::current_path(saved);
  fs::remove_all(dir);
  EXPECT_EQ(c_host_load_markup(api, h, "<html><body><p id=b>bytes</p></body></html>", "file:///api/base.htm"), 1);
  EXPECT_EQ(document_url(h), "file:///api/base.htm");
  EXPECT_EQ(c_host_load_markup(api, nullptr, "<p>x</p>", nullptr), 0) << "no window";
  EXPECT_EQ(c_host_load_url(api, reinterpret_cast<HWND>(0x1234), "./x.htm"), 0) << "unknown window";
}

TEST_F(CHost, RunsTheApplicationAndItsLoopToTheExitCode) {
  pump();  // nothing queued from earlier windows reaches the loop
  EXPECT_EQ(c_host_start(api, "first", "second"), 1);
  tool::slice<tool::ustring> arguments = app->get_arguments();
  // The two texts passed are the whole list; no program name is put in front.
  ASSERT_EQ(arguments.length, 2u);
  EXPECT_TRUE(arguments[1] == tool::ustring(u"second"));
  // The quit is posted before the loop starts, so the loop finds it waiting and returns its code.
  // The second run shows that a negative code survives the trip through an unsigned parameter and
  // that the first quit is used up.
  EXPECT_EQ(c_host_quit_and_run(api, 7), 7);
  EXPECT_EQ(c_host_quit_and_run(api, -3), -3);
  EXPECT_EQ(c_host_run_script(api, "res:main.js", "globalThis.ran = 1;", &record), 0) << "it ran no loop";
  // The loader counts each request before it compares the URL, so requests it declines count too,
  // and the test asks only for at least one.
  EXPECT_GE(record.loader_calls, 1u) << "the script came through the host's loader";
  EXPECT_EQ(c_host_finish(api), 0);
  EXPECT_EQ(api->application_operation(9, 0, nullptr), 0);
}

TEST_F(CHost, WindowOperationsChangeAndReportTheWindow) {
  HWND h = create(0x96);
  ASSERT_TRUE(h);
  // Setting a state is refused with 0 until a document is loaded, which is why the load comes
  // next.
  EXPECT_EQ(c_host_window_operation(api, h, 1, 1, 0, 0, 0), 0) << "no document yet";
  ASSERT_EQ(c_host_load_markup(api, h, "<html><body>x</body></html>", nullptr), 1);
  struct state_case {
    int32_t state, reported;
  };
  // Each state is set with kind 1 and read back with kind 2 after the queue is emptied. The list
  // passes through state 1 again before and after state 4, and ends there for the steps that
  // follow.
  for (state_case c : {state_case{1, 1}, {2, 2}, {3, 3}, {1, 1}, {4, 4}, {1, 1}}) {
    SCOPED_TRACE(c.state);
    EXPECT_EQ(c_host_window_operation(api, h, 1, c.state, 0, 0, 0), 1);
    pump();
    EXPECT_EQ(c_host_window_operation(api, h, 2, 0, 0, 0, 0), c.reported);
  }
  HWND other = create(0x96);
  ASSERT_EQ(c_host_load_markup(api, other, "<html><body>y</body></html>", nullptr), 1);
  // The second window is shown first, so that h has to take the foreground from it.
  c_host_window_operation(api, other, 1, 1, 0, 0, 0);
  EXPECT_EQ(c_host_window_operation(api, h, 3, 1, 0, 0, 0), 1);
  EXPECT_EQ(GetForegroundWindow(), h);
  EXPECT_EQ(c_host_window_operation(api, other, 3, 0, 0, 0, 0), 1);
  EXPECT_EQ(GetActiveWindow(), other);

  // The place travels in the first packed pair and the size in the second, so the right edge is 30
  // + 300 = 330 and the bottom edge is 40 + 200 = 240.
  EXPECT_EQ(c_host_window_operation(api, h, 4, 30, 40, 300, 200), 0);
  RECT r{};
  GetWindowRect(h, &r);
  EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}), std::vector<LONG>({30, 40, 330, 240}));
  // A pair of zeros means "keep": the corner stays at 30, 40 and the edges become 280 and 190. The
  // next call keeps 250 by 150 and moves it, ending at 310 and 220.
  EXPECT_EQ(c_host_window_operation(api, h, 4, 0, 0, 250, 150), 0) << "the place kept";
  GetWindowRect(h, &r);
  EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}), std::vector<LONG>({30, 40, 280, 190}));
  EXPECT_EQ(c_host_window_operation(api, h, 4, 60, 70, 0, 0), 0) << "the size kept";
  GetWindowRect(h, &r);
  EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}), std::vector<LONG>({60, 70, 310, 220}));
  EXPECT_EQ(c_host_window_operation(api, h, 5, 1, 0, 1, 0), 0);
  // An unknown kind on a live window gives -1. The loop below gets -2 even for kind 9, so the
  // window is looked up before the kind is judged.
  EXPECT_EQ(c_host_window_operation(api, h, 9, 0, 0, 0, 0), -1);
  for (uint32_t kind : {1u, 2u, 3u, 4u, 5u, 9u})
    EXPECT_EQ(c_host_window_operation(api, reinterpret_cast<HWND>(0x1234), kind, 0, 0, 0, 0), -2) << kind;

  // Closing asks the window (the host's procedure sees WM_CLOSE); destroying is at once.
  EXPECT_EQ(c_host_window_operation(api, other, 1, 0, 0, 0, 0), 1);
  // The close request reaches the window through the queue, so the count is read only after
  // pumping.
  pump();
  EXPECT_GE(record.close_seen, 1u);
  // With 1 in the second pair the window is gone when the call returns, without pumping, and its
  // old handle then answers -2 like one that never existed.
  EXPECT_EQ(c_host_window_operation(api, h, 1, 0, 0, 1, 0), 1);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(c_host_window_operation(api, h, 2, 0, 0, 0, 0), -2);
}

}  // namespace
