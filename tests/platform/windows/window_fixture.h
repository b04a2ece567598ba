// Engine windows on the null display: the Direct2D application, the manual clock, frame
// windows made from parameters, and the pump that dispatches what the thread's queue holds.
#pragma once

#include <vector>

#include "application_fixture.h"
#include "html/dom/document.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/window.h"
#include "platform/windows/window_classes.h"

namespace mswin::testing {

class WindowFixture : public ApplicationFixture {
protected:
  void SetUp() override {
    ApplicationFixture::SetUp();
    // The built-in tags take their fixed ids before any document or sheet names one.
    html::init_name_registries(true);
    winapi_testing::use_manual_clock(true);
    app = dynamic_cast<d2d::application*>(application::instance());
    ASSERT_NE(app, nullptr);
  }
  void TearDown() override {
    for (HWND hwnd : windows)
      if (IsWindow(hwnd)) DestroyWindow(hwnd);
    windows.clear();
    pump();
    winapi_testing::report_hardware_direct2d(false);
    winapi_testing::use_manual_clock(false);
    app = nullptr;
    ApplicationFixture::TearDown();
  }

  // A shown frame window of the size (client pixels); the test owns it until TearDown.
  template <class Window = d2d::frame_window>
  tool::handle<Window> make_frame(int width = 200, int height = 100) {
    gool::rect client{50, 40, 50 + width, 40 + height};
    tool::handle<Window> w(new Window(frame_window_params(client, true)));
    w->create_window();
    // Without a document the first rectangle takes the size as the outer one: place the
    // client area as asked.
    if (w->get_hwnd()) w->set_window_rect(client, true);
    if (w->get_hwnd()) windows.push_back(w->get_hwnd());
    return w;
  }

  // A shown 300 x 200 frame window with a page of the body (no margin), loaded.
  tool::handle<d2d::frame_window> frame_with_body(const std::string& body) {
    auto w = make_frame(300, 200);
    ShowWindow(w->get_hwnd(), SW_SHOW);
    std::string url = "data:text/html,<html><body style='margin:0'>" + body + "</body></html>";
    EXPECT_TRUE(w->load_url(url.c_str()));
    advance(50);
    return w;
  }

  // A window of a test's own class (registered on first use) with the procedure.
  static HWND make_plain_window(LPCWSTR class_name, WNDPROC proc, DWORD style, RECT r = {100, 100, 300, 200}) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = class_name;
    RegisterClassExW(&wc);  // fails harmlessly once registered
    return CreateWindowExW(0, class_name, u"", style, r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr,
                           nullptr, nullptr, nullptr);
  }

  // The markup parsed as the window's document under the URL, styled and laid out at the
  // window's client size.
  static tool::handle<html::document> show_markup(html::view& w, const char* markup, const char16_t* url) {
    tool::handle<html::document> doc(new html::document(url, html::tag::id_html));
    w.current_document = doc;
    doc->attach_view(&w);
    tool::string narrow_url = tool::string::construct_from_wide(tool::wchars(url));
    html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(markup), strlen(markup)), narrow_url, false);
    html::parse_document(&w, in, doc.ptr());
    doc->number_children();
    doc->update_state_styles(&w);
    doc->layout_as_root(&w, w.get_client_size());
    return doc;
  }

  // Dispatches every message the queue has now; the number dispatched.
  static int pump() {
    MSG msg;
    int n = 0;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      ++n;
    }
    return n;
  }

  // Moves the clock on and dispatches what came due.
  static void advance(DWORD ms) {
    winapi_testing::advance_clock(ms);
    pump();
  }

  // Loads the document into the shown window and shows its element "p" as a popup below its
  // element "a"; the popup element, or null when it did not show.
  static html::element* show_document_popup(html::view& w, const char* document) {
    ShowWindow(w.get_hwnd(), SW_SHOW);
    if (!w.load_url(document)) return nullptr;
    pump();
    html::element* p = w.get_document()->find_by_id(tool::wchars(u"p", 1));
    html::element* a = w.get_document()->find_by_id(tool::wchars(u"a", 1));
    html::popup_placement r;
    r.code = 2;
    if (!p || !a || !w.show_popup(p, a, r)) return nullptr;
    pump();
    return p;
  }

  d2d::application* app = nullptr;
  std::vector<HWND> windows;
};

// Beside the primary monitor (1920 x 1080 at 96 DPI), a 2560 x 1440 one at 144 DPI at negative
// coordinates, its taskbar at the bottom.
inline HMONITOR add_dense_monitor() {
  return winapi_testing::add_monitor({-2560, -1440, 0, 0}, {-2560, -1440, 0, -40}, 144);
}

// The same monitor for every test of a suite.
class DenseMonitorFixture : public WindowFixture {
protected:
  void SetUp() override {
    WindowFixture::SetUp();
    winapi_testing::reset_monitors();
    dense = add_dense_monitor();
  }
  void TearDown() override {
    WindowFixture::TearDown();
    winapi_testing::reset_monitors();
  }
  HMONITOR dense = nullptr;
};

}  // namespace mswin::testing
