// Test support for the engine function table: a frame window of the null display showing a
// document parsed from markup, reached only through the table, and helpers that read what
// the table's receivers hand out.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "api/trovex_api.h"
#include "html/dom/document.h"
#include "html/markup/istream.h"
#include "platform/windows/window_fixture.h"

namespace api_test {

class ApiFixture : public mswin::testing::WindowFixture {
protected:
  // Shows the markup in a new window of the size; the window's handle.
  HWND show(const std::string& markup, int width = 400, int height = 300) {
    if (!open_window(width, height)) return nullptr;
    load_markup(markup);
    return window->get_hwnd();
  }
  // A new shown window of the size, without a document; its handle.
  HWND open_window(int width = 400, int height = 300) {
    window = make_frame(width, height);
    if (!window->get_hwnd()) return nullptr;
    ShowWindow(window->get_hwnd(), SW_SHOW);
    return window->get_hwnd();
  }
  // Loads the markup into the window as a document of that URL.
  void load_markup(const std::string& markup, const char* url = "file:///api/page.htm") {
    html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(markup.data()), markup.size()), url, false);
    window->load_document_from_stream(in);
    window->update(false);
    pump();
  }
  // The handle of the element with that id in the shown document (0 when none).
  trovex_handle by_id(const char* id) {
    trovex_handle root = 0, found = 0;
    api->window_root_element(window->get_hwnd(), &root);
    std::string selector = std::string("#") + id;
    struct first_match {
      static int32_t take(trovex_handle h, void* param) {
        *static_cast<trovex_handle*>(param) = h;
        return 1;
      }
    };
    api->element_query_all_a(root, selector.c_str(), first_match::take, &found);
    return found;
  }
  // Runs the call on another thread while this one (the window's) serves its queue; work posted
  // from another thread wakes the window with a message, so the clock needs not move.
  template <class F>
  void from_other_thread(F call) {
    std::atomic<bool> done{false};
    std::thread other([&] {
      call();
      done = true;
    });
    while (!done.load()) pump();
    other.join();
  }
  const trovex_api* api = trovex::get_api();
  tool::handle<d2d::frame_window> window;
};

// What a receiver handed out: every call's text, as UTF-8 or UTF-16.
struct received {
  std::vector<std::string> narrow;
  std::vector<std::u16string> wide;
  std::vector<bool> null_pointer;
  static void take_narrow(const char* text, uint32_t count, void* param) {
    auto* r = static_cast<received*>(param);
    r->narrow.emplace_back(text ? std::string(text, count) : std::string());
    r->null_pointer.push_back(text == nullptr);
  }
  static void take_wide(const trovex_wchar* text, uint32_t count, void* param) {
    auto* r = static_cast<received*>(param);
    r->wide.emplace_back(text ? std::u16string(text, count) : std::u16string());
    r->null_pointer.push_back(text == nullptr);
  }
  size_t calls() const { return null_pointer.size(); }
};

}  // namespace api_test
