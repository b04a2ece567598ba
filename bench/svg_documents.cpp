// SVG documents from bytes to pixels, by the engine (an SVG image drawn into a bitmap) and by
// librsvg's C API (a handle drawn into a cairo image surface) in the same run: a sample of the
// system's icons and generated large documents (thousands of paths, gradients, nested
// transforms), at 48 and 512 pixels, cold each time (the bytes are parsed in every iteration).
// A redraw of an image already parsed at a new size is reported apart. The pixels of both sides
// are compared once before timing.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gool/bitmap.h"
#include "gool/image.h"
#include "html/dom/document.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/view/view.h"
#include "platform/windows/d2d/application.h"
#include "ratio_reporter.h"

namespace {

// Sends the same SVG bytes down two routes to a square bitmap, one through the engine and one
// through librsvg, and times both. The engine route shares a single engine_side, whose document is
// handed to each read, while the cold librsvg route creates and frees its handle and surface for
// each drawing. The source texts live in function-level statics, so the benchmarks can pass plain
// pointers to them. main first draws each document once on both sides to compare alpha, then runs
// the benchmarks and prints ratios.
struct svg_file {
  std::string name, bytes;
};

std::vector<svg_file>& icons() {
  static std::vector<svg_file> files = [] {
    std::vector<std::string> paths;
    const char* folder = "/usr/share/icons/Adwaita/scalable";
    // Without this folder the list stays empty, and the comparison before timing covers the large
    // document alone.
    if (std::filesystem::exists(folder))
      for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.path().extension() == ".svg") paths.push_back(e.path().string());
    // Directory iteration has no specified order, so sorting is what makes the sample below the
    // same from run to run.
    std::sort(paths.begin(), paths.end());
    std::vector<svg_file> out;
    // Takes every thirteenth path: from 100 files it reads those at 0, 13, 26 and so on to 91,
    // eight in all.
    for (size_t i = 0; i < paths.size(); i += 13) {
      std::ifstream in(paths[i], std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      out.push_back({paths[i], s.str()});
    }
    return out;
  }();
  return files;
}

// Thousands of small paths in nested transformed groups, half of them filled by gradients.
const std::string& large_document() {
  static const std::string text = [] {
    std::string s = "<svg xmlns='http://www.w3.org/2000/svg' width='512' height='512' viewBox='0 0 512 512'><defs>"
                    "<linearGradient id='l' x1='0' y1='0' x2='1' y2='1'><stop offset='0' stop-color='#204a87'/>"
                    "<stop offset='1' stop-color='#8ae234'/></linearGradient>"
                    "<radialGradient id='r'><stop offset='0' stop-color='#fff'/><stop offset='1' stop-color='#a40000'/>"
                    "</radialGradient></defs>";
    // The 8 by 8 groups sit 64 units apart and so fill the 512 unit view box. With 48 paths in
    // each, the document holds 3,072 paths.
    for (int gy = 0; gy < 8; ++gy)
      for (int gx = 0; gx < 8; ++gx) {
        // The inner group turns about the middle of its 64 unit cell by 0 to 29 degrees. For gx =
        // 5 and gy = 2 the angle is (35 + 6) % 30 = 11.
        s += "<g transform='translate(" + std::to_string(gx * 64) + " " + std::to_string(gy * 64) + ")'><g transform='rotate(" +
             std::to_string((gx * 7 + gy * 3) % 30) + " 32 32)'>";
        for (int i = 0; i < 48; ++i) {
          // Paths stand eight to a row, 8 units apart, in six rows 10 units apart. Path 13 starts
          // at x = 40, y = 10, and as 13 % 4 is 1 it takes the radial gradient.
          int x = (i % 8) * 8, y = (i / 8) * 10;
          const char* fill = i % 4 == 0 ? "url(#l)" : i % 4 == 1 ? "url(#r)" : i % 4 == 2 ? "#3465a4" : "#f57900";
          s += "<path d='M" + std::to_string(x) + " " + std::to_string(y) + "c2 -3 5 -3 6 0s-1 6 -3 7l-3-2z' fill='" + fill +
               "' stroke='#2e3436' stroke-width='0.5'/>";
        }
        s += "</g></g>";
      }
    return s + "</svg>";
  }();
  return text;
}

// A bare view over one document.
class bench_view : public html::view {
public:
  // A plain pointer that owns nothing: engine_side holds the handle that keeps the document alive.
  // It is null until engine_side sets it.
  html::document* doc = nullptr;
  html::document* get_document() const override { return doc; }
};

// The engine's side: a document in a view for the reader to attach SVG documents to.
struct engine_side {
  tool::handle<bench_view> view{new bench_view};
  tool::handle<html::document> doc{new html::document(u"bench://svg.htm", html::tag::id_html)};
  engine_side() {
    mswin::application::instance();
    html::init_name_registries(true);
    view->init_media_vars();
    view->client_size = {512, 512};
    // Set before attach_view, so that get_document() already answers if attaching asks the view
    // for its document.
    view->doc = doc.ptr();
    doc->attach_view(view.ptr());
  }
  // The body runs while both handles are still held, so the document is disposed of with its view
  // alive. The members are then released in reverse order of declaration, doc before view.
  ~engine_side() { doc->dispose_node(nullptr); }
  static engine_side& get() {
    static engine_side s;
    return s;
  }
  tool::handle<gool::image> read(const std::string& bytes) {
    return gool::image::create_from_bytes(tool::bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                                          "bench://x.svg", doc.ptr());
  }
  tool::handle<gool::bitmap> draw(gool::image* img, int size) {
    // A null image gives a null bitmap, which callers must check. The cast below relies on the
    // drawable of an SVG image being a gool::bitmap, and the returned handle is built while b
    // still holds the object.
    tool::handle<gool::image> b = img ? img->get_drawable(nullptr, {size, size}) : nullptr;
    return static_cast<gool::bitmap*>(b.ptr());
  }
};

// librsvg's side: the handle from the bytes, rendered into a transparent cairo surface.
cairo_surface_t* rsvg_draw(const std::string& bytes, int size) {
  GError* error = nullptr;
  RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &error);
  // Bytes that librsvg can't parse give a null surface, after the error object is freed. Otherwise
  // the caller owns the surface and must destroy it.
  if (!h) {
    if (error) g_error_free(error);
    return nullptr;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, double(size), double(size)};
  rsvg_handle_render_document(h, cr, &viewport, nullptr);
  cairo_destroy(cr);
  g_object_unref(h);
  // Cairo requires a flush before the pixels are read directly, as compare_outputs does. The
  // surface outlives the destroyed context because it has its own reference.
  cairo_surface_flush(surface);
  return surface;
}

void engine_bytes_to_pixels(benchmark::State& state, const std::vector<const std::string*>& docs) {
  engine_side& e = engine_side::get();
  int size = int(state.range(0));
  for (auto _ : state)
    for (const std::string* d : docs) {
      tool::handle<gool::image> img = e.read(*d);
      // The temporary handle from draw() lives to the end of this statement, so the pointer is
      // still valid when it is passed on. Releasing both the image and the bitmap is part of the
      // timed work.
      benchmark::DoNotOptimize(e.draw(img.ptr(), size).ptr());
    }
}

void rsvg_bytes_to_pixels(benchmark::State& state, const std::vector<const std::string*>& docs) {
  int size = int(state.range(0));
  for (auto _ : state)
    for (const std::string* d : docs) {
      cairo_surface_t* s = rsvg_draw(*d, size);
      benchmark::DoNotOptimize(s);
      if (s) cairo_surface_destroy(s);
    }
}

std::vector<const std::string*> icon_texts() {
  std::vector<const std::string*> out;
  // These pointers lead into the static list, so they hold only as long as nobody adds to or
  // reorders icons().
  for (const svg_file& f : icons()) out.push_back(&f.bytes);
  return out;
}

// The list of texts is built as an argument, before the timing loop starts, so reading the icons
// from disk is not timed.
void BM_icons_ours(benchmark::State& s) { engine_bytes_to_pixels(s, icon_texts()); }
void BM_icons_librsvg(benchmark::State& s) { rsvg_bytes_to_pixels(s, icon_texts()); }
void BM_large_ours(benchmark::State& s) { engine_bytes_to_pixels(s, {&large_document()}); }
void BM_large_librsvg(benchmark::State& s) { rsvg_bytes_to_pixels(s, {&large_document()}); }

// A parsed image drawn again at a size it has not been drawn at (its bitmaps are dropped).
void BM_redraw_ours(benchmark::State& state) {
  engine_side& e = engine_side::get();
  tool::handle<gool::image> img = e.read(large_document());
  int size = int(state.range(0));
  if (!img) return state.SkipWithError("the engine read no image");
  for (auto _ : state) {
    // Inside the loop because the bitmap kept from the previous pass would otherwise be there to
    // reuse. Parsing stays outside, so a pass covers dropping and drawing only.
    img->drop_caches();
    benchmark::DoNotOptimize(e.draw(img.ptr(), size).ptr());
  }
}

void BM_redraw_librsvg(benchmark::State& state) {
  GError* error = nullptr;
  const std::string& bytes = large_document();
  // Parsed once ahead of the loop, to match the engine's redraw. Creating and destroying the
  // surface stays in the timed part.
  RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &error);
  int size = int(state.range(0));
  for (auto _ : state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, double(size), double(size)};
    rsvg_handle_render_document(h, cr, &viewport, nullptr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  if (h) g_object_unref(h);
}

// The library appends each Arg to the benchmark's name, giving "BM_icons_ours/48". The lookups in
// main use these names and must change along with the sizes here.
BENCHMARK(BM_icons_ours)->Arg(48)->Arg(512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_icons_librsvg)->Arg(48)->Arg(512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_large_ours)->Arg(48)->Arg(512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_large_librsvg)->Arg(48)->Arg(512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_redraw_ours)->Arg(512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_redraw_librsvg)->Arg(512)->Unit(benchmark::kMillisecond);

// Both sides draw the same picture: the share of pixels whose alpha differs by more than 16.
void compare_outputs() {
  engine_side& e = engine_side::get();
  for (int size : {48, 512}) {
    size_t differing = 0, total = 0, ours_drawn = 0, theirs_drawn = 0;
    std::vector<const std::string*> docs = icon_texts();
    docs.push_back(&large_document());
    for (const std::string* d : docs) {
      tool::handle<gool::image> img = e.read(*d);
      tool::handle<gool::bitmap> ours = e.draw(img.ptr(), size);
      cairo_surface_t* theirs = rsvg_draw(*d, size);
      ours_drawn += bool(ours);
      theirs_drawn += theirs != nullptr;
      // A document that only one side drew still counts in that side's tally, but adds no pixels
      // to the comparison.
      if (!ours || !theirs) {
        if (theirs) cairo_surface_destroy(theirs);
        continue;
      }
      const uint8_t* rows = cairo_image_surface_get_data(theirs);
      int stride = cairo_image_surface_get_stride(theirs);
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
          // The engine's pixels are read as rows of exactly size pixels, while cairo's rows are
          // stepped by its stride in bytes. The top byte of each 32-bit pixel is taken as its
          // alpha.
          uint32_t a = ours->pixels()[size_t(y) * size_t(size) + size_t(x)] >> 24;
          uint32_t b = reinterpret_cast<const uint32_t*>(rows + y * stride)[x] >> 24;
          // Subtracting the smaller from the larger keeps the unsigned difference from wrapping.
          // Alphas 200 and 184 differ by 16 and pass, while 200 and 183 count as differing.
          differing += (a > b ? a - b : b - a) > 16;
          ++total;
        }
      cairo_surface_destroy(theirs);
    }
    // If no document was drawn by both sides, total is 0 and the line reports 100 %, which avoids
    // dividing by zero and can't be mistaken for agreement.
    std::printf("outputs at %d px: %zu of %zu documents drawn by the engine, %zu by librsvg; %.2f %% of pixels differ in coverage\n",
                size, ours_drawn, docs.size(), theirs_drawn, total ? 100.0 * double(differing) / double(total) : 100.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Runs ahead of the benchmarks, so the engine setup, the icon files and the large text are
  // already in place when timing begins.
  compare_outputs();
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("icons at 48 px / librsvg", "BM_icons_ours/48", "BM_icons_librsvg/48");
    t.print_ratio("icons at 512 px / librsvg", "BM_icons_ours/512", "BM_icons_librsvg/512");
    t.print_ratio("large document at 48 px / librsvg", "BM_large_ours/48", "BM_large_librsvg/48");
    t.print_ratio("large document at 512 px / librsvg", "BM_large_ours/512", "BM_large_librsvg/512");
    t.print_ratio("redraw at a new size / librsvg", "BM_redraw_ours/512", "BM_redraw_librsvg/512");
  });
}
