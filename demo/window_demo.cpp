// The window part of the demonstration: a page rendered in a frame window of the Direct2D back
// end on the chosen display (VELKO_DISPLAY: null by default, sdl for a real window), the message
// loop until the window quits, the window's backing image written as a PNG, and then the page
// laid out again at 800x600 and printed as its box tree, with each paragraph's lines.
#include "window_demo.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "box_tree_text.h"
#include "gool/png_encode.h"
#include "html/dom/document.h"
#include "html/markup/name_registries.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/window.h"
#include "winapi_testing.h"

namespace {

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

}  // namespace

int run_window_demo(const char* page_path, const char* png_path) {
  auto* app = dynamic_cast<d2d::application*>(mswin::application::instance());
  if (!app) {
    std::puts("window: no Direct2D back end");
    return 1;
  }
  html::init_name_registries(true);
  html::window_params params = mswin::frame_window_params({0, 0, 1024, 768}, true);
  params.caption = u"velko";
  params.x = params.y = html::window_params::not_given;
  tool::handle<d2d::frame_window> w(new d2d::frame_window(params));
  if (!w->create_window()) {
    std::puts("window: the frame window could not be made");
    return 1;
  }
  HWND hwnd = w->get_hwnd();
  // The client area is the picture's size wherever the frame puts it.
  w->set_window_rect({0, 0, 1024, 768}, true);
  ShowWindow(hwnd, SW_SHOW);
  char* absolute = realpath(page_path, nullptr);
  std::string url = std::string("file://") + (absolute ? absolute : page_path);
  std::free(absolute);
  if (!w->load_url(tool::chars(url.c_str()))) std::printf("window: %s could not be loaded\n", page_path);
  UpdateWindow(hwnd);
  // On a real display the window stays for two seconds; headless it quits at once.
  bool real = std::strcmp(winapi_testing::display_name(), "null") != 0;
  UINT stay_ms = real ? 2000 : 0;
  SetTimer(hwnd, 1, stay_ms, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); });
  int code = app->run_message_loop();
  // What arrived during the loop (images) is painted once more before the picture is taken.
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
  winapi_testing::window_pixels image = winapi_testing::backing_image(hwnd);
  bool written = demo_write_png(image, png_path);
  std::printf("\n%-12s %dx%d frame window on the %s display, %s, loop ended with %d\n", "window", image.width,
              image.height, winapi_testing::display_name(), w->get_graphics_backend_name(), code);
  std::printf("%-12s %s\n", "  page", page_path);
  char* where = written ? realpath(png_path, nullptr) : nullptr;
  std::printf("%-12s %s %s\n", "  image", written ? "wrote" : "could not write", where ? where : png_path);
  std::free(where);
  // The client area at 800x600 lays the document out again, as the box tree shows it.
  w->set_window_rect({0, 0, 800, 600}, true);
  UpdateWindow(hwnd);
  if (html::document* d = w->get_document()) {
    gool::size size = w->get_client_size();
    std::printf("\n%-12s %dx%d\n%s", "box tree", size.width, size.height, box_tree::dump(w.ptr(), d).c_str());
  }
  DestroyWindow(hwnd);
  return written ? 0 : 1;
}
