// `--gfx gdi` runs a page on the GDI+ back end, headless, with input played first, and its
// window's pictures are the ones the default back end gives, each channel within a tolerance
// but for a small share of edge pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "runner/runner_process.h"
#include "support/png_files.h"

namespace {

constexpr const char* boxes_page =
    "<html style='background:rgb(240,240,250)'><body style='margin:0'>"
    "<div id=b style='margin:10px;width:120px;height:40px;background:rgb(200,30,30);border:3px solid navy'></div>"
    "<div style='margin:10px;width:90px;height:50px;border-radius:12px;"
    "background:linear-gradient(to right,rgb(0,120,0),rgb(250,250,0))'></div>"
    "<p style='margin:10px;font:16px DejaVu Sans;color:black'>Text, shaped: \u05E9\u05DC\u05D5\u05DD</p>"
    "<script>console.log('shown main.htm');"
    "document.getElementById('b').on('click', () => document.getElementById('b').style.background = 'rgb(0,0,200)');"
    "</script></body></html>\n";

// A picture before the click and the window's last one after it.
constexpr const char* steps = "snap shown\nclick 60 30\nwait 50\n";

constexpr int tolerance = 12;
constexpr double differing_share = 0.02;

struct run_pictures {
  std::string output;
  test_support::png_picture shown, clicked;
};

run_pictures run_page(const std::vector<std::string>& switches) {
  runner_test::app_folder folder;
  folder.write("main.htm", boxes_page);
  folder.write("input.txt", steps);
  std::vector<std::string> arguments = switches;
  arguments.push_back("main.htm");
  runner_test::run_result r = folder.run(folder.program(), arguments, {{"VELKO_INPUT", "input.txt"}});
  EXPECT_EQ(r.exit_code, 0) << r.output;
  return {r.output, test_support::read_png(folder.path() / "velko-shown.png"),
          test_support::read_png(folder.path() / "velko-window-1.png")};
}

// The share of pixels with a channel beyond the tolerance; 1 when the sizes differ.
double differing(const test_support::png_picture& a, const test_support::png_picture& b) {
  if (a.width != b.width || a.height != b.height || a.pixels.empty()) return 1;
  size_t n = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i)
    for (int shift = 0; shift < 32; shift += 8)
      if (std::abs(int(a.pixels[i] >> shift & 0xFF) - int(b.pixels[i] >> shift & 0xFF)) > tolerance) {
        ++n;
        break;
      }
  return double(n) / double(a.pixels.size());
}

// Pixels dark in every channel: the text's, as nothing else on the page is.
size_t dark_pixels(const test_support::png_picture& p) {
  size_t n = 0;
  for (uint32_t v : p.pixels) n += (v & 0xFF) < 100 && (v >> 8 & 0xFF) < 100 && (v >> 16 & 0xFF) < 100;
  return n;
}

uint32_t pixel(const test_support::png_picture& p, int x, int y) {
  return p.pixels.empty() ? 0 : p.pixels[size_t(y) * size_t(p.width) + size_t(x)];
}

TEST(RunnerBackend, GdiPlusShowsThePageAsTheDefaultBackEndDoes) {
  run_pictures d2d = run_page({});
  run_pictures gdi = run_page({"--gfx", "gdi"});
  EXPECT_NE(gdi.output.find("info:script: shown main.htm\n"), std::string::npos) << gdi.output;
  EXPECT_EQ(gdi.output.find("did not start"), std::string::npos) << gdi.output;
  struct picture_case {
    const char* name;
    const test_support::png_picture& d2d;
    const test_support::png_picture& gdi;
    uint32_t box;  // inside the first box
  } cases[] = {
      {"shown", d2d.shown, gdi.shown, 0xFFC81E1E},
      {"after the click", d2d.clicked, gdi.clicked, 0xFF0000C8},
  };
  for (const picture_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_LE(differing(c.d2d, c.gdi), differing_share);
    EXPECT_GT(dark_pixels(c.gdi), 100u);
    EXPECT_GT(dark_pixels(c.d2d), 100u);
    EXPECT_EQ(pixel(c.d2d, 60, 30), c.box);
    EXPECT_EQ(pixel(c.gdi, 60, 30), c.box);
  }
}

}  // namespace
