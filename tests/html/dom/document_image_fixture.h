// Test support for document images: pictures whose cells are solid colours, their PNG bytes, a
// view that serves a table of URLs (some left pending) and counts what documents tell it, and a
// behavior that counts the images its element is told of.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "gool/bitmap.h"
#include "gool/resolution_provider.h"
#include "html/behaviors/ctl.h"
#include "html/dom/document.h"
#include "html/dom/image_rec.h"
#include "html/markup/markup_fixture.h"
#include "html/markup/request.h"

namespace image_test {

// The colour of cell (column, row), both 0-based: distinct for every cell of a small grid.
inline gool::argb cell_color(int column, int row) {
  return gool::argb(0xFF000000u | uint32_t(40 * column + 1) << 16 | uint32_t(40 * row + 1) << 8 | 0x33u);
}

// A columns x rows grid of solid cells of cell_w x cell_h pixels.
inline tool::handle<gool::bitmap> cells_bitmap(int columns, int rows, int cell_w, int cell_h) {
  tool::handle<gool::bitmap> b = new gool::bitmap(gool::size{columns * cell_w, rows * cell_h}, true, true);
  tool::tslice<gool::argb> px = b->pixels_for_write();
  for (int y = 0; y < rows * cell_h; ++y)
    for (int x = 0; x < columns * cell_w; ++x) px[size_t(y * columns * cell_w + x)] = cell_color(x / cell_w, y / cell_h);
  return b;
}

inline std::string encoded_png(gool::image* img) {
  tool::array<uint8_t> out;
  gool::image::encode(img, out, gool::format_png, 100);
  return std::string(reinterpret_cast<const char*>(out.data()), out.length());
}

// Serves its table at once, except the URLs in `later`, which stay pending as the network
// leaves them; counts the "complete" notices and refreshes.
class image_view : public markup_test::serving_view {
public:
  std::set<std::string> later;
  std::vector<tool::handle<html::request>> pending;
  std::vector<int> kinds;
  int completes = 0;
  int refreshes = 0;

  bool serve_request(html::request* r) override {
    kinds.push_back(r->kind);
    if (later.count(std::string(r->url.c_str()))) {
      served.push_back(r->url.c_str());
      pending.push_back(r);
      return false;
    }
    serving_view::serve_request(r);
    on_request_complete(r);
    return true;
  }
  void on_document_complete(html::document*) override { ++completes; }
  void refresh_element_area(html::element*, const gool::rect&) override { ++refreshes; }
  int count_served(const std::string& url) const {
    int n = 0;
    for (const std::string& s : served) n += s == url;
    return n;
  }
};

// Counts the images its element is told of.
class image_counter : public html::ctl {
public:
  int told = 0;
  html::image_ref last;
  void on_image_changed(html::view*, html::element*, const html::image_ref& img) override {
    ++told;
    last = img;
  }
};

// Sets the screen resolution for a test and puts the previous one back.
class screen_resolution {
public:
  explicit screen_resolution(int dpi) : saved_(gool::default_resolution_provider().get_resolution()) {
    gool::default_resolution_provider().set_resolution(dpi, dpi);
  }
  ~screen_resolution() { gool::default_resolution_provider().set_resolution(saved_.x, saved_.y); }
  screen_resolution(const screen_resolution&) = delete;
  screen_resolution& operator=(const screen_resolution&) = delete;

private:
  gool::point saved_;
};

}  // namespace image_test
