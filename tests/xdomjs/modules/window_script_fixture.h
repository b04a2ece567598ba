// A page with scripts in a shown frame window, for the tests of the Window class: steps that
// run inside the nested loops a script's "modal" starts (each posted to a helper window), the
// dialog a modal run shows, evaluation in any window's document, and pages written to a
// folder of the test's own.
#pragma once

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "html/view/view_registry.h"
#include "xdomjs/script_window_fixture.h"

class WindowScriptFixture : public ScriptWindowFixture {
protected:
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    current() = this;
    helper = make_plain_window(u"velko-window-steps", step_proc, 0);
    windows.push_back(helper);
    folder = std::filesystem::temp_directory_path() /
             ("velko-window-" + std::to_string(GetCurrentProcessId()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    steps.clear();
    for (const tool::handle<html::view>& v : html::registered_views())
      if (v.ptr() != w.ptr() && v->get_hwnd() && IsWindow(v->get_hwnd())) DestroyWindow(v->get_hwnd());
    pump();
    ScriptWindowFixture::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    current() = nullptr;
  }

  // Runs the step from the queue once a loop is pumping (the test's or a modal run's).
  void post_step(std::function<void()> step) {
    steps.push_back(std::move(step));
    PostMessageW(helper, WM_USER, 0, 0);
  }
  // Writes the page into the test's folder; its file URL.
  std::string write_page(const std::string& name, const std::string& markup) {
    std::ofstream(folder / name, std::ios::binary) << markup;
    return "file://" + (folder / name).string();
  }

  // The newest engine window other than the page's own, or null.
  static tool::handle<html::view> newest_window() {
    tool::array<tool::handle<html::view>> views = html::registered_views();
    for (size_t i = views.length(); i-- > 0;)
      if (views[i]->get_hwnd() && IsWindow(views[i]->get_hwnd())) return views[i];
    return {};
  }
  // Lets the view's timers and layout come due inside whatever loop runs.
  static void settle_inside() {
    for (int i = 0; i < 5; ++i) {
      winapi_testing::advance_clock(20);
      pump();
    }
  }
  // A click in the middle of the element of that id in the view's document.
  static bool click_element(html::view* v, const char16_t* id) {
    html::element* e = v && v->get_document() ? v->get_document()->find_by_id(id) : nullptr;
    if (!e) return false;
    gool::point at = e->get_position_in_view(v);
    gool::size size = e->get_size();
    POINT p{at.x + size.width / 2, at.y + size.height / 2};
    ClientToScreen(v->get_hwnd(), &p);
    winapi_testing::advance_clock(1000);
    winapi_testing::click(p);
    settle_inside();
    return true;
  }

  HWND helper = nullptr;
  std::filesystem::path folder;
  std::deque<std::function<void()>> steps;

private:
  static WindowScriptFixture*& current() {
    static WindowScriptFixture* fixture = nullptr;
    return fixture;
  }
  static LRESULT CALLBACK step_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    WindowScriptFixture* f = current();
    if (message != WM_USER || !f) return DefWindowProcW(hwnd, message, wparam, lparam);
    if (f->steps.empty()) return 0;
    auto step = std::move(f->steps.front());
    f->steps.pop_front();
    step();
    return 0;
  }
};
