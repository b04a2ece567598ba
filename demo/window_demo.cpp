// The window part of the demonstration: a page in a frame window on the chosen display
// (VELKO_DISPLAY: null by default, sdl for a real window), made, loaded and run through the
// engine's function table as any host does. On a real display
// the window takes the mouse and the keys until the user closes it. Headless, a short script of
// input (a hover, a click, Tab, the wheel, a rest and a right click) goes through the window's
// own message routes, with the clock moved on so that transitions and the tooltip's delay run,
// and the window's image (the screen's once popups show) is written as a PNG after each step;
// a last step only lets the clock run, for the page's script timers and animation frames.
// Then the page is laid out again at 800x600 and printed as its box tree, with each
// paragraph's lines.
#include "window_demo.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "api/trovex_api.h"
#include "box_tree_text.h"
#include "gool/png_encode.h"
#include "html/dom/document.h"
#include "html/markup/name_registries.h"
#include "platform/windows/d2d/window.h"
#include "winapi_testing.h"

namespace {

// How long each scripted step lets frames run: the sample page's transitions take 300 ms, and a
// tooltip shows once the pointer has rested for the double-click time and 2 ms.
constexpr DWORD demo_step_ms = 400, demo_rest_ms = 700, demo_frame_ms = 10;

bool demo_write_bytes(void* context, const uint8_t* bytes, size_t count) {
  return std::fwrite(bytes, 1, count, static_cast<std::FILE*>(context)) == count;
}

bool demo_write_png(const winapi_testing::window_pixels& image, const char* path) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  std::vector<const uint8_t*> rows(size_t(image.height));
  for (int y = 0; y < image.height; ++y)
    rows[size_t(y)] = reinterpret_cast<const uint8_t*>(image.pixels.data() + size_t(y) * size_t(image.width));
  bool written = gool::png::encode_rows(rows.data(), uint32_t(image.width), uint32_t(image.height), demo_write_bytes, f);
  return std::fclose(f) == 0 && written;
}

// Writes the window's image, or with `screen` what its monitor shows (popups are windows of
// their own), and prints where; false when it could not be written.
bool demo_snapshot(HWND hwnd, const char* label, const std::string& path, bool screen = false) {
  UpdateWindow(hwnd);
  winapi_testing::window_pixels image = screen ? winapi_testing::screen_image(MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY))
                                               : winapi_testing::backing_image(hwnd);
  bool written = demo_write_png(image, path.c_str());
  char* where = written ? realpath(path.c_str(), nullptr) : nullptr;
  std::printf("%-12s %s %s\n", label, written ? "wrote" : "could not write", where ? where : path.c_str());
  std::free(where);
  return written;
}

void demo_pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The window's frames for a while on the stopped clock: timers, transitions and paints.
void demo_run_frames(DWORD ms) {
  for (DWORD t = 0; t < ms; t += demo_frame_ms) {
    winapi_testing::advance_clock(demo_frame_ms);
    demo_pump();
  }
}

// The screen point at the centre of the element with the id; the client area's centre on a
// page without it.
POINT demo_point(html::view* w, const char16_t* id) {
  gool::size client = w->get_client_size();
  POINT p{client.width / 2, client.height / 2};
  html::document* d = w->get_document();
  if (html::element* e = d ? d->find_by_id(tool::wchars(id)) : nullptr) {
    gool::point at = e->get_position_in_view(w);
    gool::rect box = e->border_box(w);
    p = {at.x + (box.left + box.right) / 2, at.y + (box.top + box.bottom) / 2};
  }
  ClientToScreen(w->get_hwnd(), &p);
  return p;
}

// The point in the image of the window's monitor.
POINT demo_on_monitor(HWND hwnd, POINT p) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY), &info);
  return {p.x - info.rcMonitor.left, p.y - info.rcMonitor.top};
}

// One scripted step: what it does and where, how long frames run after it, and whether its
// image is the screen's (popups are windows of their own).
struct demo_step {
  const char* name;
  enum class act { move, click, right_click, tab, wheel, wait } what;
  const char16_t* target;
  DWORD ms;
  bool screen;
};

// Does the step; the screen point it acted at.
POINT demo_act(html::view* w, const demo_step& s) {
  POINT p = s.target ? demo_point(w, s.target) : POINT{};
  switch (s.what) {
    case demo_step::act::move: winapi_testing::mouse_move(p); break;
    case demo_step::act::click: winapi_testing::click(p); break;
    case demo_step::act::right_click: winapi_testing::click(p, VK_RBUTTON); break;
    case demo_step::act::tab: winapi_testing::press_key(VK_TAB); break;
    // Three notches towards the user.
    case demo_step::act::wheel: winapi_testing::mouse_wheel(-3 * WHEEL_DELTA, false, p); break;
    case demo_step::act::wait: break;
  }
  return p;
}

// Headless: hover the first button, click the second, Tab on to the third, turn the wheel over
// the page's text below the buttons, rest on a titled element until its tooltip shows and
// right-click for the page's context menu, then wait while the page's timers and frames go on;
// the image after each, what the screen shows for the two popups with the point they came
// from. False when an image could not be written.
bool demo_play_script(html::view* w, const std::string& stem) {
  HWND hwnd = w->get_hwnd();
  SetForegroundWindow(hwnd);
  winapi_testing::use_manual_clock(true);
  using act = demo_step::act;
  const demo_step steps[] = {
      {"hover", act::move, u"hover-me", demo_step_ms, false},
      {"click", act::click, u"click-me", demo_step_ms, false},
      {"tab", act::tab, nullptr, demo_step_ms, false},
      {"wheel", act::wheel, u"wheel-here", demo_step_ms, false},
      {"tooltip", act::move, u"rest-here", demo_rest_ms, true},
      {"menu", act::right_click, u"menu-here", demo_step_ms, true},
      {"timers", act::wait, nullptr, demo_step_ms, false},
  };
  bool all = true;
  int n = 0;
  for (const demo_step& s : steps) {
    POINT at = demo_act(w, s);
    demo_run_frames(s.ms);
    std::string label = "  " + std::to_string(++n) + " " + s.name;
    all &= demo_snapshot(hwnd, label.c_str(), stem + "-" + std::to_string(n) + "-" + s.name + ".png", s.screen);
    if (s.screen) {
      at = demo_on_monitor(hwnd, at);
      std::printf("%-12s %ld,%ld\n", "    pointer", long(at.x), long(at.y));
    }
  }
  winapi_testing::use_manual_clock(false);
  return all;
}

// The close button ends the message loop but keeps the window, for the last picture and the
// box tree.
LRESULT demo_host_proc(HWND, UINT message, WPARAM, LPARAM, void*, int* handled) {
  if (message != WM_CLOSE) return 0;
  trovex::get_api()->application_operation(0, 0, nullptr);
  *handled = 1;
  return 0;
}

// The runner's main window: caption, resizable, system menu, owner of the windows parented to it.
constexpr uint32_t demo_window_flags = 0x96;

// The page by its full path, which the table's load takes as a path.
std::u16string demo_page_path(const char* page_path) {
  char* absolute = realpath(page_path, nullptr);
  std::string path = absolute ? absolute : page_path;
  std::free(absolute);
  return std::u16string(path.begin(), path.end());
}

}  // namespace

int run_window_demo(const char* page_path, const char* png_stem) {
  const trovex_api* api = trovex::get_api();
  html::init_name_registries(true);
  HWND hwnd = api->create_window(demo_window_flags, nullptr, demo_host_proc, nullptr, nullptr);
  auto* w = dynamic_cast<d2d::window*>(html::view::from_hwnd(hwnd).ptr());
  if (!w) {
    std::puts("window: the frame window could not be made");
    return 1;
  }
  SetWindowTextW(hwnd, u"velko");
  // The client area is the picture's size wherever the frame puts it.
  w->set_window_rect({0, 0, 1024, 768}, true);
  ShowWindow(hwnd, SW_SHOW);
  if (!api->load_url(hwnd, demo_page_path(page_path).c_str())) std::printf("window: %s could not be loaded\n", page_path);
  UpdateWindow(hwnd);
  // What arrives right after loading (images) is taken in by one turn of the loop.
  SetTimer(hwnd, 1, 0, [](HWND h, UINT, UINT_PTR id, DWORD) {
    KillTimer(h, id);
    trovex::get_api()->application_operation(0, 0, nullptr);
  });
  int code = api->application_operation(1, 0, nullptr);
  bool real = std::strcmp(winapi_testing::display_name(), "null") != 0;
  std::printf("\n%-12s %dx%d frame window on the %s display, %s\n", "window", w->get_client_size().width,
              w->get_client_size().height, winapi_testing::display_name(), w->get_graphics_backend_name());
  std::printf("%-12s %s\n", "  page", page_path);
  InvalidateRect(hwnd, nullptr, FALSE);
  bool written = demo_snapshot(hwnd, "  loaded", std::string(png_stem) + ".png");
  if (real) {
    // The page answers the pointer, the keys and the wheel until the window is closed.
    std::puts("  the window takes the mouse and the keys; close it to go on");
    code = api->application_operation(1, 0, nullptr);
    written &= demo_snapshot(hwnd, "  closed", std::string(png_stem) + "-closed.png");
  } else {
    written &= demo_play_script(w, png_stem);
  }
  std::printf("%-12s %d\n", "  loop ended", code);
  // The client area at 800x600 lays the document out again, as the box tree shows it.
  w->set_window_rect({0, 0, 800, 600}, true);
  UpdateWindow(hwnd);
  if (html::document* d = w->get_document()) {
    gool::size size = w->get_client_size();
    std::printf("\n%-12s %dx%d\n%s", "box tree", size.width, size.height, box_tree::dump(w, d).c_str());
  }
  DestroyWindow(hwnd);
  return written ? 0 : 1;
}
